#include "convert/PackConversion.h"

#include "convert/ConversionFrame.h"
#include "frame/Sounds.h"
#include "frame/StatusBar.h"
#include "platform/Files.h"
#include "program/Messages.h"
#include "program/Program.h"
#include "text/Cp932.h"
#include "text/Encoding.h"
#include "text/Text.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <array>
#include <optional>

namespace kestrin {

namespace {

// Blanks and ideographic spaces at both ends removed.
QStringView trimmed(QStringView s) {
    qsizetype b = 0, e = s.size();
    while (b < e && (s[b] == u' ' || s[b] == u'\u3000'))
        ++b;
    while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\u3000'))
        --e;
    return s.mid(b, e - b);
}

const QString& peopleHeader() {
    static const QString h =
        QStringLiteral("日付     回数  表題") + QString(45, u' ') + QStringLiteral("連番");
    return h;
}

void appendLine(QByteArray& out, QStringView line) {
    cp932::encodeAppend(line, out);
    out += "\r\n";
}

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Collects the outputs of one input and hands out names no file and no earlier output has.
class Outputs {
public:
    Outputs(PackResult& r, const std::function<bool(const QString&)>& taken)
        : r_(r), taken_(taken) {}

    bool free(const QString& name) const {
        return !used_.contains(name) && !(taken_ && taken_(name));
    }
    // The first free name of first, then of numbered(1), numbered(2), ... A name once found
    // not free stays so for this input, so the numbering of a name goes on where it last
    // stopped: a table naming one library thousands of times costs no more than it has rows.
    template <typename F> QString pick(const QString& first, F&& numbered) {
        QString name = files::safeFileName(first);
        int& k = nextNumber_[first]; // 0 while first itself has not been found taken
        if (k == 0) {
            if (free(name))
                return name;
            k = 1;
        }
        while (!free(name = files::safeFileName(numbered(k))))
            ++k;
        return name;
    }
    size_t create(const QString& name) {
        used_.insert(name);
        r_.outputs.push_back({name, {}});
        return r_.outputs.size() - 1;
    }
    QByteArray& bytes(size_t i) { return r_.outputs[i].bytes; }

private:
    PackResult& r_;
    const std::function<bool(const QString&)>& taken_;
    QSet<QString> used_;
    QHash<QString, int> nextNumber_; // per first name, the number to try next
};

} // namespace

PackKind packLineKind(QStringView raw) {
    const QStringView line = trimmed(raw);
    PackKind kind = PackKind::None;
    if (line.startsWith(u'＜') && line.contains(u'＞'))
        kind = PackKind::Nifty;
    if (line.contains(u"/#"))
        kind = PackKind::PcVan;
    if (line.contains(u"Sig-Address") || line.contains(u"Direct-Jump"))
        kind = PackKind::TokyoBbs;
    if (line == u"FORUM>LIB" || line == u"番号　総数　登録済　最新　　ライブラリ名")
        kind = PackKind::Nifty;
    if (line == peopleHeader())
        kind = PackKind::People;
    if (line == u"No.==  Date==== Time== = Id======  Title=====［[W]WRITE [RET]READ [?]HELP］")
        kind = PackKind::TokyoBbs;
    return kind;
}

PackKind recognisePack(const QByteArray& input) {
    PackKind kind = PackKind::None;
    // Line by line until the first mark; stops early instead of walking the whole file.
    files::forEachLine(input, [&](const char* b, const char* e) {
        kind = packLineKind(cp932::decode(std::string_view(b, size_t(e - b))));
        return kind == PackKind::None;
    });
    return kind;
}

PackResult ConvertPack(const QByteArray& input, const QString& inputName,
                       const std::function<bool(const QString&)>& taken,
                       const std::function<void(int)>& progress) {
    PackResult r;
    r.kind = recognisePack(input);
    if (r.kind != PackKind::Nifty && r.kind != PackKind::PcVan && r.kind != PackKind::TokyoBbs)
        return r;

    const QString base = baseName(inputName);
    Outputs outs(r, taken);
    // The library table, index 1..30: the output of each library.
    std::array<std::optional<size_t>, kPackLibraries + 1> table{};
    auto fail = [&r](const QString& text) {
        if (r.failure.isEmpty())
            r.failure = text;
    };

    // NIFTY-Serve
    bool listPart = true;
    QString forumLine;
    QSet<int> overLimitRows;
    // PC-VAN
    int libraries = 0;
    bool anyKey = false;
    QString key;
    std::optional<size_t> current;
    // 東京BBS
    qsizetype lineNo = 0;
    QString title, jump;
    bool tokyoEntries = false;
    std::optional<size_t> tokyo;
    auto createTokyo = [&]() -> size_t {
        const size_t o = outs.create(outs.pick(base + QStringLiteral("dat"),
                                               [&](int k) { return base + QString::number(k); }));
        table[1] = o;
        QByteArray& out = outs.bytes(o);
        appendLine(out, u"NetName=東京BBS");
        appendLine(out, QStringLiteral("Command=") + jump);
        appendLine(out, QStringLiteral("Msg1=") + title);
        return o;
    };

    const qint64 total = input.size();
    qint64 done = 0;
    int shown = -1;

    files::forEachLine(input, [&](const char* b, const char* e) {
        const QString line = cp932::decode(std::string_view(b, size_t(e - b)));
        ++lineNo;
        switch (r.kind) {
        case PackKind::Nifty:
            if (listPart) {
                if (line.startsWith(QStringLiteral("-----"))) {
                    listPart = false;
                    break;
                }
                if (line.startsWith(u'＜'))
                    forumLine = line;
                const int64_t n = roundedValue(QStringView(line).left(4), 0, 1 << 30);
                if (n <= 0)
                    break;
                if (n > kPackLibraries) {
                    overLimitRows.insert(int(n));
                    break;
                }
                const QString num = twoDigits(int(n));
                const size_t o = outs.create(
                    outs.pick(base + num, [&](int k) { return QString::number(k) + u'.' + num; }));
                table[size_t(n)] = o;
                QByteArray& out = outs.bytes(o);
                appendLine(out, u"NetName=NIFTY-Serve");
                appendLine(out, QStringLiteral("Command=") +
                                    trimmed(right(forumLine, 8)).toString() + u'/' +
                                    QString::number(n));
                appendLine(out, QStringLiteral("Msg1=") + forumLine);
                appendLine(out, QStringLiteral("Msg2=") + line);
            } else {
                const int64_t n = roundedValue(QStringView(line).left(2), 0, 1 << 30);
                if (n <= 0)
                    break;
                if (n <= kPackLibraries && table[size_t(n)]) {
                    appendLine(outs.bytes(*table[size_t(n)]),
                               QStringView(line).mid(qMin<qsizetype>(3, line.size())));
                } else if (overLimitRows.contains(int(n))) {
                    ++r.overLimitLines;
                } else {
                    fail(QStringLiteral("ライブラリ%1の行が一覧にないため、次の行を書き込めませ"
                                        "ん。\n")
                             .arg(n) +
                         line);
                }
            }
            break;
        case PackKind::PcVan: {
            const qsizetype mark = line.indexOf(QStringLiteral("/#"));
            if (mark < 1)
                break;
            const QString lineKey = line.left(mark);
            if (!anyKey || lineKey != key) {
                anyKey = true;
                key = lineKey;
                current.reset();
                if (++libraries <= kPackLibraries) {
                    const qsizetype slash = key.indexOf(u'/');
                    const QString shortName =
                        slash < 0 ? QString() : key.mid(slash + 1).remove(u'/').left(3);
                    const size_t o = outs.create(outs.pick(base + shortName, [&](int k) {
                        return QString::number(k) + u'.' + shortName;
                    }));
                    table[size_t(libraries)] = o;
                    current = o;
                    QByteArray& out = outs.bytes(o);
                    appendLine(out, u"NetName=PC-VAN");
                    appendLine(out, QStringLiteral("Command=") + key);
                    appendLine(out, QStringLiteral("Msg1=") + key);
                }
            }
            const qsizetype doc = upper(line).indexOf(QStringLiteral(".DOC"));
            if (doc >= 0 && doc < 50)
                break;
            if (!current) {
                ++r.overLimitLines;
                break;
            }
            QString t = line.mid(mark + 2);
            const int zeros = t.startsWith(QStringLiteral("000"))  ? 3
                              : t.startsWith(QStringLiteral("00")) ? 2
                              : t.startsWith(u'0')                 ? 1
                                                                   : 0;
            for (int z = 0; z < zeros; ++z)
                t[z] = u' ';
            appendLine(outs.bytes(*current),
                       left(t, 4) + u'.' + mid(t, 7, 38) + QString(9, u' ') + midToEnd(t, 46));
            break;
        }
        case PackKind::TokyoBbs:
            if (lineNo == 1)
                break;
            if (lineNo == 2) {
                title = line;
                break;
            }
            if (!tokyoEntries) {
                if (line.startsWith(QStringLiteral("No.=="))) {
                    tokyoEntries = true;
                    break;
                }
                const qsizetype at = line.indexOf(u'@');
                if (line.contains(QStringLiteral("Direct-Jump")) && at >= 0)
                    jump = trimmed(QStringView(line).mid(at + 1, 8)).toString();
                break;
            }
            if (!tokyo)
                break;
            if (trimmed(line).isEmpty() || mid(line, 24, 1) == u"*")
                break;
            appendLine(outs.bytes(*tokyo), trimmed(line));
            break;
        default:
            break;
        }
        // 東京BBS: the file is made once the header part has been read.
        if (r.kind == PackKind::TokyoBbs && !tokyo && tokyoEntries)
            tokyo = createTokyo();
        done += e - b; // the line's bytes as read, without its line end
        const int percent = percentOf(done, total);
        if (progress && percent != shown) {
            shown = percent;
            progress(percent);
        }
    });

    // A 東京BBS file without its column line still gives its data file, headers only.
    if (r.kind == PackKind::TokyoBbs && !tokyo)
        createTokyo();
    return r;
}

int ConvertPackFiles(Program& p, const QStringList& paths, TextEncoding encoding) {
    const auto convertOne = [&p, encoding](const QString& path, const QString& out,
                                           EncodingNotes& notes) {
        int count = 0;
        Result<QByteArray> bytes = files::readAll(path);
        if (!bytes) {
            p.showWriteFailure(bytes.message());
            return 0;
        }
        const Cp932Text text = toCp932(std::move(*bytes), encoding);
        notes.add(path, text);
        const PackKind kind = recognisePack(text.bytes);
        if (kind != PackKind::Nifty && kind != PackKind::PcVan && kind != PackKind::TokyoBbs) {
            inform(p.platform, QStringLiteral("「NIFTY,PC-VAN,東京BBS」以外、変更できませ"
                                              "ん。\nメモ帳などで作成してください。"));
            return 0;
        }
        BeginGauge(p);
        const PackResult r = ConvertPack(
            text.bytes, files::fileNamePart(path),
            [&out](const QString& name) { return files::nameTaken(out + name); },
            [&p](int percent) { UpdateGauge(p, percent); });
        EndGauge(p);
        QString pending = r.failure;
        for (const PackOutput& o : r.outputs) {
            const Result<> written = files::writeAtomically(out + o.name, o.bytes);
            if (written)
                ++count;
            else if (pending.isEmpty())
                pending = written.message();
        }
        if (!pending.isEmpty())
            p.showWriteFailure(pending);
        if (r.overLimitLines > 0)
            inform(p.platform, QStringLiteral("ライブラリが30を超えるため、") +
                                   QString::number(r.overLimitLines) +
                                   QStringLiteral("行を変換できませんでした。"));
        return count;
    };
    return RunConversion(p, paths, DatPack, QStringLiteral("個のファイルを作成しました。"),
                         convertOne);
}

void PackConvertCommand(Program& p) {
    ClearStatusHint(p);
    const std::optional<QStringList> paths =
        ChooseConversionInputs(p, QStringLiteral("PACK13000のﾃﾞｰﾀﾌｧｲﾙ"), 6, 108);
    if (paths)
        ConvertPackFiles(p, *paths);
}

} // namespace kestrin

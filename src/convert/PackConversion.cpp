// SPDX-License-Identifier: GPL-3.0-or-later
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
#include <memory>
#include <optional>

namespace kestrin {

namespace {

// Blanks and ideographic spaces at both ends removed.
QStringView trimmed(QStringView s) {
    return kestrin::trimmed(s, u" \u3000");
}

// packLineKind() compares a whole trimmed line with this text, so the run of 45 blanks has to
// match exactly.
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
    // Both arguments are kept as references and must outlive this object. taken may be an empty
    // function; then only the names used for this input count as occupied.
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
        // The key is the name before safeFileName(). The number is not advanced when a name is
        // returned: create() marks that name as used, and the next pick() steps past it. For
        // "LOG.01" asked for three times, with a create() after each, the results are "LOG.01",
        // "1.01" and "2.01".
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
    // Gives an index because a later push_back may move the outputs. A reference from bytes() is
    // therefore good only until the next create().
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

// The tests are not exclusive: each one that matches overwrites the kind, so their order is their
// priority. A line with both "＜...＞" and "/#" ends up as PcVan. Moving a test changes which mark
// wins.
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
        // The input must already be CP932, since each line is decoded as such. Returning true asks
        // for the next line.
        kind = packLineKind(cp932::decode(std::string_view(b, size_t(e - b))));
        return kind == PackKind::None;
    });
    return kind;
}

namespace {

// Reads one kind of listing line by line into the outputs. Each output starts with the header
// lines of its catalogue; the readers differ in where a library starts and what they keep.
class PackReader {
public:
    PackReader(PackResult& r, Outputs& outs, QString base)
        : r_(r), outs_(outs), base_(std::move(base)) {}
    virtual ~PackReader() = default;
    virtual void line(const QString& line) = 0;
    // After the last line.
    virtual void finish() {}

protected:
    PackResult& r_;
    Outputs& outs_;
    const QString base_;
};

// NIFTY-Serve: the list of libraries, up to a line of dashes, then the entries, each led by
// its library's number.
class NiftyPackReader : public PackReader {
public:
    using PackReader::PackReader;
    void line(const QString& line) override {
        if (listPart_)
            listLine(line);
        else
            entryLine(line);
    }

private:
    void listLine(const QString& line) {
        if (line.startsWith(QStringLiteral("-----"))) {
            listPart_ = false;
            return;
        }
        if (line.startsWith(u'＜'))
            forumLine_ = line;
        const int64_t n = roundedValue(QStringView(line).left(4), 0, 1 << 30);
        if (n <= 0)
            return;
        if (n > kPackLibraries) {
            overLimitRows_.insert(int(n));
            return;
        }
        const QString num = twoDigits(int(n));
        const size_t o = outs_.create(
            outs_.pick(base_ + num, [&](int k) { return QString::number(k) + u'.' + num; }));
        table_[size_t(n)] = o;
        QByteArray& out = outs_.bytes(o);
        appendLine(out, u"NetName=NIFTY-Serve");
        appendLine(out, QStringLiteral("Command=") + trimmed(right(forumLine_, 8)).toString() +
                            u'/' + QString::number(n));
        appendLine(out, QStringLiteral("Msg1=") + forumLine_);
        appendLine(out, QStringLiteral("Msg2=") + line);
    }

    void entryLine(const QString& line) {
        const int64_t n = roundedValue(QStringView(line).left(2), 0, 1 << 30);
        if (n <= 0)
            return;
        if (n <= kPackLibraries && table_[size_t(n)]) {
            appendLine(outs_.bytes(*table_[size_t(n)]),
                       QStringView(line).mid(qMin<qsizetype>(3, line.size())));
        } else if (overLimitRows_.contains(int(n))) {
            ++r_.overLimitLines;
        } else if (r_.failure.isEmpty()) {
            r_.failure =
                QStringLiteral("ライブラリ%1の行が一覧にないため、次の行を書き込めません。\n")
                    .arg(n) +
                line;
        }
    }

    bool listPart_ = true;
    QString forumLine_;
    QSet<int> overLimitRows_;
    // The library table, index 1..30: the output of each library.
    std::array<std::optional<size_t>, kPackLibraries + 1> table_{};
};

// PC-VAN: each line carries its library's key before "/#"; a new key starts a library.
class PcVanPackReader : public PackReader {
public:
    using PackReader::PackReader;
    void line(const QString& line) override {
        const qsizetype mark = line.indexOf(QStringLiteral("/#"));
        if (mark < 1)
            return;
        const QString lineKey = line.left(mark);
        if (!anyKey_ || lineKey != key_)
            startLibrary(lineKey);
        const qsizetype doc = upper(line).indexOf(QStringLiteral(".DOC"));
        if (doc >= 0 && doc < 50)
            return;
        if (!current_) {
            ++r_.overLimitLines;
            return;
        }
        QString t = line.mid(mark + 2);
        const int zeros = t.startsWith(QStringLiteral("000"))  ? 3
                          : t.startsWith(QStringLiteral("00")) ? 2
                          : t.startsWith(u'0')                 ? 1
                                                               : 0;
        for (int z = 0; z < zeros; ++z)
            t[z] = u' ';
        appendLine(outs_.bytes(*current_),
                   left(t, 4) + u'.' + mid(t, 7, 38) + QString(9, u' ') + midToEnd(t, 46));
    }

private:
    void startLibrary(const QString& key) {
        anyKey_ = true;
        key_ = key;
        current_.reset();
        if (++libraries_ > kPackLibraries)
            return;
        const qsizetype slash = key_.indexOf(u'/');
        const QString shortName = slash < 0 ? QString() : key_.mid(slash + 1).remove(u'/').left(3);
        const size_t o = outs_.create(outs_.pick(
            base_ + shortName, [&](int k) { return QString::number(k) + u'.' + shortName; }));
        current_ = o;
        QByteArray& out = outs_.bytes(o);
        appendLine(out, u"NetName=PC-VAN");
        appendLine(out, QStringLiteral("Command=") + key_);
        appendLine(out, QStringLiteral("Msg1=") + key_);
    }

    int libraries_ = 0;
    bool anyKey_ = false;
    QString key_;
    std::optional<size_t> current_;
};

// 東京BBS: one library: its title on the second line, its jump address in the header part,
// the entries after the column line "No.==".
class TokyoPackReader : public PackReader {
public:
    using PackReader::PackReader;
    void line(const QString& line) override {
        read(line);
        // The file is made once the header part has been read.
        if (!out_ && entries_)
            out_ = create();
    }
    // A file without its column line still gives its data file, headers only.
    void finish() override {
        if (!out_)
            create();
    }

private:
    void read(const QString& line) {
        ++lineNo_;
        if (lineNo_ == 1)
            return;
        if (lineNo_ == 2) {
            title_ = line;
            return;
        }
        if (!entries_) {
            if (line.startsWith(QStringLiteral("No.=="))) {
                entries_ = true;
                return;
            }
            const qsizetype at = line.indexOf(u'@');
            if (line.contains(QStringLiteral("Direct-Jump")) && at >= 0)
                jump_ = trimmed(QStringView(line).mid(at + 1, 8)).toString();
            return;
        }
        if (!out_ || trimmed(line).isEmpty() || mid(line, 24, 1) == u"*")
            return;
        appendLine(outs_.bytes(*out_), trimmed(line));
    }

    size_t create() {
        const size_t o = outs_.create(outs_.pick(
            base_ + QStringLiteral("dat"), [&](int k) { return base_ + QString::number(k); }));
        QByteArray& out = outs_.bytes(o);
        appendLine(out, u"NetName=東京BBS");
        appendLine(out, QStringLiteral("Command=") + jump_);
        appendLine(out, QStringLiteral("Msg1=") + title_);
        return o;
    }

    qsizetype lineNo_ = 0;
    QString title_, jump_;
    bool entries_ = false;
    std::optional<size_t> out_;
};

std::unique_ptr<PackReader> packReader(PackKind kind, PackResult& r, Outputs& outs,
                                       const QString& base) {
    switch (kind) {
    case PackKind::Nifty:
        return std::make_unique<NiftyPackReader>(r, outs, base);
    case PackKind::PcVan:
        return std::make_unique<PcVanPackReader>(r, outs, base);
    case PackKind::TokyoBbs:
        return std::make_unique<TokyoPackReader>(r, outs, base);
    default:
        return nullptr;
    }
}

} // namespace

PackResult ConvertPack(const QByteArray& input, const QString& inputName,
                       const std::function<bool(const QString&)>& taken,
                       const std::function<void(int)>& progress) {
    PackResult r;
    r.kind = recognisePack(input);
    Outputs outs(r, taken);
    const std::unique_ptr<PackReader> reader = packReader(r.kind, r, outs, baseName(inputName));
    if (!reader)
        return r;
    const qint64 total = input.size();
    qint64 done = 0;
    int shown = -1;
    files::forEachLine(input, [&](const char* b, const char* e) {
        reader->line(cp932::decode(std::string_view(b, size_t(e - b))));
        done += e - b; // the line's bytes as read, without its line end
        const int percent = percentOf(done, total);
        if (progress && percent != shown) {
            shown = percent;
            progress(percent);
        }
    });
    reader->finish();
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
            // Named, since the refusal may stand among the messages of many inputs.
            inform(p.platform, u'「' + path +
                                   QStringLiteral("」\n「NIFTY,PC-VAN,東京BBS」以外、変更できませ"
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

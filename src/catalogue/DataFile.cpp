#include "catalogue/DataFile.h"

#include "catalogue/FormTable.h"
#include "catalogue/NetTable.h"
#include "platform/Files.h"
#include "text/Cp932.h"
#include "text/Text.h"

#include <array>
#include <cstring>

namespace kestrin {

bool isSearchResultMarker(QStringView firstLine) {
    return trimBlanks(firstLine) == QStringView(kSearchResultMarker);
}

ExtensionCheck classifyExtension(const QString& path) {
    static const std::array<const char16_t*, 13> refused = {
        u".exe", u".dll", u".com", u".hlp", u".ico", u".bmp", u".dib",
        u".msp", u".pcx", u".wmf", u".wav", u".avi", u".mid"};
    struct Kind {
        const char16_t* text;
        std::initializer_list<const char16_t*> extensions;
    };
    static const Kind questionable[] = {
        {u"圧縮ファイル", {u".lzh", u".zip", u".zoo", u".tar"}},
        {u"差分ファイル", {u".bdf", u".ldf", u".lzd", u".wup"}},
        {u"サウンドファイル", {u".rcp", u".sng", u".bal"}},
        {u"画像ファイル",
         {u".mag", u".mki", u".q4", u".jpg", u".gif", u".pic", u".pi", u".tif", u".pcd", u".q0",
          u".xbm", u".x"}},
        // Form binaries of a development tool: text-like enough to be opened by mistake.
        {u"フォームファイル", {u".frx"}},
    };

    const QString name = files::fileNamePart(path);
    const QString last4 = right(name, 4);
    const qsizetype dot = last4.indexOf(u'.');
    ExtensionCheck check;
    check.extension = dot >= 0 ? last4.mid(dot) : last4;
    const QString ext = lower(check.extension);
    for (const char16_t* r : refused)
        if (ext == QStringView(r)) {
            check.kind = ExtensionCheck::Kind::Refused;
            return check;
        }
    for (const Kind& k : questionable)
        for (const char16_t* e : k.extensions)
            if (ext == QStringView(e)) {
                check.kind = ExtensionCheck::Kind::Questionable;
                check.kindText = QString::fromUtf16(k.text);
                return check;
            }
    if (name.endsWith(u'_')) {
        check.kind = ExtensionCheck::Kind::Questionable;
        check.kindText = QStringLiteral("圧縮ファイル");
    }
    return check;
}

double EntryNumber(QStringView entry) {
    qsizetype k = 0;
    while (k < 4 && k < entry.size() && entry[k] == u'\uFF65')
        ++k;
    return NumericValue(entry.mid(k, std::min<qsizetype>(5 - k, entry.size() - k)));
}

void NormaliseOrder(FormTable& forms, int form) {
    const FormSlot& s = forms[form];
    const int n = s.entryCount();
    int i = 1;
    while (i <= n && EntryNumber(s.entry(i)) <= 0)
        ++i;
    if (i > n)
        return;
    const double first = EntryNumber(s.entry(i));
    int j = i + 1;
    while (j <= n && EntryNumber(s.entry(j)) <= 0)
        ++j;
    if (j > n)
        return;
    if (first < EntryNumber(s.entry(j)))
        forms.reverseEntries(form);
}

namespace {

enum class LineKind { Ignored, NetName, Command, Msg1, Msg2, Entry };

// Key lines are told by their first five characters in upper case. The prefixes are ASCII,
// and no CP932 character outside ASCII upper-cases into ASCII, so ASCII folding suffices.
LineKind classifyLine(const char16_t* p, qsizetype n) {
    if (n < 5)
        return LineKind::Entry;
    char key[5];
    for (int i = 0; i < 5; ++i) {
        char16_t c = p[i];
        if (c >= 0x80)
            return LineKind::Entry;
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - 0x20);
        key[i] = char(c);
    }
    // "[VA20" as well as "[KQ20": a saved search result's own marker line must not come back
    // as an entry each time the file is reopened.
    if (!std::memcmp(key, "[KQ20", 5) || !std::memcmp(key, "[VA20", 5))
        return LineKind::Ignored;
    if (!std::memcmp(key, "NETNA", 5))
        return LineKind::NetName;
    if (!std::memcmp(key, "COMMA", 5))
        return LineKind::Command;
    if (!std::memcmp(key, "MSG1=", 5))
        return LineKind::Msg1;
    if (!std::memcmp(key, "MSG2=", 5))
        return LineKind::Msg2;
    return LineKind::Entry;
}

QStringView valueOf(QStringView line) {
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QStringView() : line.mid(eq + 1);
}

QString expandTabs(QStringView text) {
    QString out;
    out.reserve(text.size() + 7 * text.count(u'\t'));
    for (QChar c : text) {
        if (c == u'\t')
            out += QLatin1String("        ");
        else
            out += c;
    }
    return out;
}

} // namespace

DataFileReadResult readDataFile(FormTable& forms, const NetTable& nets, int form,
                                const QByteArray& bytes, const std::function<void(int)>& progress) {
    DataFileReadResult result;
    FormSlot& slot = forms[form];
    const bool data = slot.isData();

    // Decoding the whole file at once is much faster than line by line. CR and LF are never
    // the second byte of a CP932 character, so the lines of the text and of the bytes match.
    const QString text = cp932::decode(bytes);
    const char16_t* t = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype tn = text.size();
    const char* b = bytes.constData();
    const qsizetype bn = bytes.size();

    {
        qsizetype lines = 0;
        for (const char* q = b;
             (q = static_cast<const char*>(std::memchr(q, '\n', size_t(b + bn - q)))); ++q)
            ++lines;
        slot.entries.reserve(size_t(std::min<qsizetype>(lines + 1, FormTable::kMaxEntries)));
        if (data)
            slot.marks.reserve(slot.entries.capacity());
        else
            slot.links.reserve(slot.entries.capacity());
    }

    qsizetype ti = 0, bi = 0;
    int64_t bytesRead = 0;
    int lastPercent = -1;
    bool firstLine = true;
    while (ti < tn) {
        qsizetype te = ti;
        while (te < tn && t[te] != u'\r' && t[te] != u'\n')
            ++te;
        qsizetype be = bi;
        while (be < bn && b[be] != '\r' && b[be] != '\n')
            ++be;

        if (slot.entryCount() >= FormTable::kMaxEntries) {
            result.entryLimitHit = true;
            break;
        }

        const QStringView line(t + ti, te - ti);
        // The marker line that made the file a search result is never an entry, even with
        // blanks around it.
        const bool markerLine = firstLine && !data && isSearchResultMarker(line);
        switch (markerLine ? LineKind::Ignored : classifyLine(t + ti, te - ti)) {
        case LineKind::Ignored:
            break;
        case LineKind::NetName:
            slot.net = nets.findByName(trimBlanks(valueOf(line)));
            break;
        case LineKind::Command:
            if (data)
                slot.Command = upper(trimBlanks(valueOf(line)));
            break;
        case LineKind::Msg1:
            slot.Msg1 = valueOf(line).toString();
            break;
        case LineKind::Msg2:
            slot.Msg2 = valueOf(line).toString();
            break;
        case LineKind::Entry: {
            QStringView entry = line;
            MarkState mark = MarkState::Unmarked;
            if (data && !entry.isEmpty() && entry[0] == u'*') {
                entry = entry.mid(1);
                mark = MarkState::ExistingMark;
            }
            QString stored = entry.contains(u'\t') ? expandTabs(entry) : entry.toString();
            forms.appendEntry(form, std::move(stored), mark);
            break;
        }
        }
        firstLine = false;

        bytesRead += be - bi;
        if (progress) {
            const int percent = percentOf(bytesRead, bn);
            if (percent != lastPercent) {
                lastPercent = percent;
                progress(percent);
            }
        }

        // Past the line end: CR LF, CR or LF.
        auto skipEnd = [](auto* s, qsizetype& i, qsizetype n) {
            if (i < n && s[i] == '\r' && i + 1 < n && s[i + 1] == '\n')
                i += 2;
            else if (i < n)
                ++i;
        };
        skipEnd(t, te, tn);
        skipEnd(b, be, bn);
        ti = te;
        bi = be;
    }
    return result;
}

QByteArray serialiseDataFile(const FormSlot& slot, const NetTable& nets,
                             const std::function<void(int)>& progress) {
    QByteArray out;
    qsizetype estimate = 64;
    for (const QString& e : slot.entries)
        estimate += 2 * e.size() + 3;
    out.reserve(estimate);

    auto line = [&out](QStringView text) {
        cp932::encodeAppend(text, out);
        out += "\r\n";
    };
    if (slot.isResult())
        line(kSearchResultMarker);
    line(QStringLiteral("NetName=") + nets.name(slot.net));
    if (slot.isData() && !slot.Command.isEmpty())
        line(QStringLiteral("Command=") + slot.Command);
    if (!slot.Msg1.isEmpty())
        line(QStringLiteral("Msg1=") + slot.Msg1);
    if (!slot.Msg2.isEmpty())
        line(QStringLiteral("Msg2=") + slot.Msg2);

    const int n = slot.entryCount();
    int lastPercent = -1;
    for (int i = 1; i <= n; ++i) {
        if (slot.mark(i) != MarkState::Unmarked)
            out += '*';
        line(slot.entry(i));
        if (progress) {
            const int percent = percentOf(i, n);
            if (percent != lastPercent) {
                lastPercent = percent;
                progress(percent);
            }
        }
    }
    return out;
}

} // namespace kestrin

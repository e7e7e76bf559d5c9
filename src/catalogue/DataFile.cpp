// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/DataFile.h"

#include "catalogue/CatalogueText.h"

#include "platform/Files.h"
#include "program/FormTable.h"
#include "program/NetTable.h"
#include "text/Cp932.h"
#include "text/Text.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

QStringView libraryEntryNumberText(int net, QStringView text) {
    qsizetype from = 0;
    qsizetype length = 4;
    if (net == NetTable::YuiNet) {
        length = 3;
    } else if (net == NetTable::People) {
        length = 5; // no log reader: the number the catalogue is ordered by
    } else if (net == NetTable::TokyoBbs) {
        while (from < 4 && from < text.size() && text[from] == u'\uFF65')
            ++from;
        length = 5 - from;
    }
    if (from >= text.size())
        return {};
    return text.mid(from, std::min(length, text.size() - from));
}

double libraryEntryNumber(int net, QStringView text) {
    return columnValue(libraryEntryNumberText(net, text));
}

void NormaliseOrder(FormTable& forms, int form) {
    const FormSlot& s = forms[form];
    const int n = s.entryCount();
    int i = 1;
    while (i <= n && EntryNumber(s.entryView(i)) <= 0)
        ++i;
    if (i > n)
        return;
    const double first = EntryNumber(s.entryView(i));
    int j = i + 1;
    while (j <= n && EntryNumber(s.entryView(j)) <= 0)
        ++j;
    if (j > n)
        return;
    if (first < EntryNumber(s.entryView(j)))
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

// The header fields the key lines of a data file set: the later of two lines of one key wins.
struct KeyFields {
    int& net;
    QString& Command;
    QString& Msg1;
    QString& Msg2;
};

// Sets the field of a key line (NetName=, Command= for a data file, Msg1=, Msg2=); an entry
// or an ignored line sets nothing.
void readKeyLine(LineKind kind, QStringView line, bool data, const NetTable& nets,
                 const KeyFields& f) {
    switch (kind) {
    case LineKind::NetName:
        f.net = nets.findByName(trimBlanks(valueOf(line)));
        break;
    case LineKind::Command:
        if (data)
            f.Command = upper(trimBlanks(valueOf(line)));
        break;
    case LineKind::Msg1:
        f.Msg1 = valueOf(line).toString();
        break;
    case LineKind::Msg2:
        f.Msg2 = valueOf(line).toString();
        break;
    case LineKind::Ignored:
    case LineKind::Entry:
        break;
    }
}

// The first CR or LF of s[from, n), or n; notes whether a tab came before it. Lines are short
// and many, so an inline vector scan beats calling a library search twice per line.
qsizetype lineEnd(const char16_t* s, qsizetype from, qsizetype n, bool& hasTab) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi16(0x0D), lf = _mm_set1_epi16(0x0A), tab = _mm_set1_epi16(0x09);
    __m128i tabs = _mm_setzero_si128();
    for (; from + 8 <= n; from += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + from));
        const int m =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, cr), _mm_cmpeq_epi16(v, lf)));
        if (m) {
            const int at = __builtin_ctz(unsigned(m)) >> 1;
            const int before = (1 << (2 * at)) - 1; // the lanes before the line end
            if ((_mm_movemask_epi8(_mm_cmpeq_epi16(v, tab)) & before) || _mm_movemask_epi8(tabs))
                hasTab = true;
            return from + at;
        }
        tabs = _mm_or_si128(tabs, _mm_cmpeq_epi16(v, tab));
    }
    if (_mm_movemask_epi8(tabs))
        hasTab = true;
#endif
    for (; from < n && s[from] != u'\r' && s[from] != u'\n'; ++from)
        if (s[from] == u'\t')
            hasTab = true;
    return from;
}

qsizetype lineEnd(const char* s, qsizetype from, qsizetype n) {
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8(0x0D), lf = _mm_set1_epi8(0x0A);
    for (; from + 16 <= n; from += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + from));
        const int m = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
        if (m)
            return from + __builtin_ctz(unsigned(m));
    }
#endif
    while (from < n && s[from] != '\r' && s[from] != '\n')
        ++from;
    return from;
}

qsizetype countLineFeeds(const char* s, qsizetype n) {
    qsizetype count = 0, i = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8(0x0A);
    while (i + 16 <= n) {
        // Up to 255 blocks in byte counters, then summed.
        __m128i counters = _mm_setzero_si128();
        for (int k = 0; k < 255 && i + 16 <= n; ++k, i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            counters = _mm_sub_epi8(counters, _mm_cmpeq_epi8(v, lf));
        }
        const __m128i sums = _mm_sad_epu8(counters, _mm_setzero_si128());
        count += _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
    }
#endif
    for (; i < n; ++i)
        count += s[i] == '\n';
    return count;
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

namespace {

// Decodes the whole file at once, which is much faster than line by line, and hands the text
// to the slot's entry list as its block. CR and LF are never the second byte of a CP932
// character, so the lines of the text and of the bytes match. Returns the block and its
// length.
std::pair<char16_t*, qsizetype> adoptDecoded(FormSlot& slot, const QByteArray& bytes) {
    QString text = cp932::decode(bytes);
    // The decoder took a character's room for every byte; what two-byte characters left over
    // is handed back (shrunk in place), keeping room for the NUL after the last line.
    const qsizetype decoded = text.size();
    text.resize(decoded + 1);
    text.squeeze();
    text.truncate(decoded);
    // The entries are not copied out of the text one by one: the slot's entry list takes the
    // decoded block and keeps each entry as its line's place in it, the line end overwritten
    // with the terminating NUL every string of the toolkit has, so that an entry taken out as
    // a string shares the block. The block is written through this pointer only, and only
    // while it is read here.
    const qsizetype length = text.size();
    return {slot.entries.adoptBlock(std::move(text)), length};
}

// One line of the file into the slot: a header line sets its field, an entry is added.
inline void readLine(FormTable& forms, FormSlot& slot, bool data, const NetTable& nets, int form,
                     QStringView line, bool hasTab, bool firstLine) {
    // The marker line that made the file a search result is never an entry, even with
    // blanks around it.
    const bool markerLine = firstLine && !data && isSearchResultMarker(line);
    const LineKind kind = markerLine ? LineKind::Ignored : classifyLine(line.utf16(), line.size());
    if (kind != LineKind::Entry) {
        readKeyLine(kind, line, data, nets, {slot.net, slot.Command, slot.Msg1, slot.Msg2});
        return;
    }
    QStringView entry = line;
    MarkState mark = MarkState::Unmarked;
    if (data && !entry.isEmpty() && entry[0] == u'*') {
        entry = entry.mid(1);
        mark = MarkState::ExistingMark;
    }
    if (hasTab)
        forms.appendEntry(form, expandTabs(entry), mark);
    else
        forms.appendEntryFromBlock(form, entry, mark);
}

// The percentage of the bytes read, told each time it changes.
class ReadProgress {
public:
    ReadProgress(const std::function<void(int)>& progress, int64_t total)
        : progress_(progress), total_(total) {}

    void advance(int64_t bytes) {
        read_ += bytes;
        if (!progress_ || read_ < nextCheck_)
            return;
        const int percent = percentOf(read_, total_);
        if (percent != last_) {
            last_ = percent;
            progress_(percent);
        }
        // The smallest count of bytes that can round to the next percentage.
        nextCheck_ =
            std::max<int64_t>(((2 * int64_t(percent) + 1) * total_ + 199) / 200, read_ + 1);
    }

private:
    const std::function<void(int)>& progress_;
    const int64_t total_;
    int64_t read_ = 0;
    int64_t nextCheck_ = 0; // no percentage can change before this many bytes
    int last_ = -1;
};

// Past the line end at i: CR LF, CR or LF.
template <typename C> void skipLineEnd(const C* s, qsizetype& i, qsizetype n) {
    if (i < n && s[i] == '\r' && i + 1 < n && s[i + 1] == '\n')
        i += 2;
    else if (i < n)
        ++i;
}

} // namespace

qsizetype overlongLine(std::string_view bytes) {
    // A file no longer than the limit has no line longer than it.
    if (qsizetype(bytes.size()) <= kMaxLineBytes)
        return 0;
    qsizetype line = 1;
    const char* start = bytes.data();
    const char* const end = start + bytes.size();
    for (const char* at = start; at < end; ++at) {
        if (*at != '\n' && *at != '\r')
            continue;
        if (at - start > kMaxLineBytes)
            return line;
        if (*at == '\r' && at + 1 < end && at[1] == '\n')
            ++at;
        ++line;
        start = at + 1;
    }
    return end - start > kMaxLineBytes ? line : 0;
}

QString overlongLineText(const QString& path, qsizetype line) {
    return u'「' + path + QStringLiteral("」\n") + QString::number(line) +
           QStringLiteral("行目が16MBを超えているので、データファイルとして開けません。");
}

QString outOfMemoryText(const QString& path) {
    return u'「' + path + QStringLiteral("」\nメモリが足りません。");
}

DataFileReadResult readDataFile(FormTable& forms, const NetTable& nets, int form,
                                const QByteArray& bytes, const std::function<void(int)>& progress) {
    DataFileReadResult result;
    FormSlot& slot = forms[form];
    const bool data = slot.isData();
    const auto [t, tn] = adoptDecoded(slot, bytes);
    const char* b = bytes.constData();
    const qsizetype bn = bytes.size();

    // A first guess of the number of lines, so that the entries are allocated once.
    const qsizetype lines = countLineFeeds(b, bn);
    slot.entries.reserve(size_t(std::min<qsizetype>(lines + 1, FormTable::kMaxEntries)));
    if (data)
        slot.marks.reserve(slot.entries.capacity());
    else
        slot.links.reserve(slot.entries.capacity());

    ReadProgress told(progress, bn);
    qsizetype ti = 0, bi = 0;
    for (bool firstLine = true; ti < tn; firstLine = false) {
        bool hasTab = false;
        qsizetype te = lineEnd(t, ti, tn, hasTab);
        qsizetype be = lineEnd(b, bi, bn);
        if (slot.entryCount() >= FormTable::kMaxEntries) {
            result.entryLimitHit = true;
            break;
        }
        readLine(forms, slot, data, nets, form, QStringView(t + ti, te - ti), hasTab, firstLine);
        told.advance(be - bi);

        const qsizetype lineEndAt = te;
        skipLineEnd(t, te, tn);
        skipLineEnd(b, be, bn);
        if (lineEndAt < tn)
            t[lineEndAt] = u'\0';
        ti = te;
        bi = be;
    }
    return result;
}

QByteArray serialiseDataFile(const FormSlot& slot, const NetTable& nets,
                             const std::function<void(int)>& progress) {
    QByteArray out;
    serialiseDataFile(slot, nets, out, progress);
    return out;
}

void serialiseDataFile(const FormSlot& slot, const NetTable& nets, QByteArray& out,
                       const std::function<void(int)>& progress) {
    const int n = slot.entryCount();
    QString head;
    if (slot.isResult())
        head += QString::fromUtf16(kSearchResultMarker) + QStringLiteral("\r\n");
    head += QStringLiteral("NetName=") + nets.name(slot.net) + QStringLiteral("\r\n");
    if (slot.isData() && !slot.Command.isEmpty())
        head += QStringLiteral("Command=") + slot.Command + QStringLiteral("\r\n");
    if (!slot.Msg1.isEmpty())
        head += QStringLiteral("Msg1=") + slot.Msg1 + QStringLiteral("\r\n");
    if (!slot.Msg2.isEmpty())
        head += QStringLiteral("Msg2=") + slot.Msg2 + QStringLiteral("\r\n");
    // Room for the most the text can take: two bytes a character, a mark and a line end each.
    qsizetype room = 2 * head.size();
    for (int i = 1; i <= n; ++i)
        room += 2 * slot.entryView(i).size() + 3;
    out.resize(room);
    char* const start = out.data();
    char* p = cp932::encodeInto(head, start);

    int lastPercent = -1;
    for (int i = 1; i <= n; ++i) {
        if (slot.mark(i) != MarkState::Unmarked)
            *p++ = '*';
        p = cp932::encodeInto(slot.entryView(i), p);
        *p++ = '\r';
        *p++ = '\n';
        if (progress) {
            const int percent = percentOf(i, n);
            if (percent != lastPercent) {
                lastPercent = percent;
                progress(percent);
            }
        }
    }
    out.resize(p - start);
}

void CatalogueText::read(std::string_view bytes, const NetTable& nets) {
    entries_.clear();
    expanded_.clear();
    net = 0;
    Command.clear();
    Msg1.clear();
    Msg2.clear();
    cp932::decodeInto(bytes, text_);
    const char16_t* const t = reinterpret_cast<const char16_t*>(text_.constData());
    const qsizetype tn = text_.size();
    bool firstTab = false; // unused: the first line is only tested for the marker
    result = isSearchResultMarker(QStringView(t, lineEnd(t, 0, tn, firstTab)));
    const bool data = !result;
    qsizetype ti = 0;
    bool firstLine = true;
    while (ti < tn) {
        bool hasTab = false;
        qsizetype te = lineEnd(t, ti, tn, hasTab);
        const QStringView line(t + ti, te - ti);
        const bool markerLine = firstLine && !data;
        const LineKind kind = markerLine ? LineKind::Ignored : classifyLine(t + ti, te - ti);
        if (kind == LineKind::Entry) {
            qsizetype at = ti;
            qsizetype size = te - ti;
            MarkState mark = MarkState::Unmarked;
            if (data && size > 0 && t[at] == u'*') {
                ++at;
                --size;
                mark = MarkState::ExistingMark;
            }
            if (hasTab) {
                const qsizetype from = expanded_.size();
                for (qsizetype i = at; i < at + size; ++i) {
                    if (t[i] == u'\t')
                        expanded_ += QLatin1StringView("        ");
                    else
                        expanded_ += QChar(t[i]);
                }
                entries_.push_back(Line{from, expanded_.size() - from, mark, true});
            } else {
                entries_.push_back(Line{at, size, mark, false});
            }
        } else {
            readKeyLine(kind, line, data, nets, {net, Command, Msg1, Msg2});
        }
        firstLine = false;
        skipLineEnd(t, te, tn);
        ti = te;
    }
    if (!data)
        return;
    // Newest first, as NormaliseOrder keeps a data slot.
    const int n = entryCount();
    int i = 1;
    while (i <= n && EntryNumber(entry(i)) <= 0)
        ++i;
    if (i > n)
        return;
    const double first = EntryNumber(entry(i));
    int j = i + 1;
    while (j <= n && EntryNumber(entry(j)) <= 0)
        ++j;
    if (j <= n && first < EntryNumber(entry(j)))
        std::reverse(entries_.begin(), entries_.end());
}

void CatalogueText::readHeader(std::string_view bytes, const NetTable& nets) {
    entries_.clear();
    expanded_.clear();
    net = 0;
    Command.clear();
    Msg1.clear();
    Msg2.clear();
    const char* const b = bytes.data();
    const qsizetype n = qsizetype(bytes.size());
    qsizetype e = lineEnd(b, 0, n);
    result = isSearchResultMarker(cp932::decode(std::string_view(b, size_t(e))));
    const bool data = !result;
    bool firstLine = true;
    for (qsizetype i = 0; i < n;) {
        e = lineEnd(b, i, n);
        // CR and LF are never part of a CP932 character, so a line of the bytes is a line of
        // the text, and its first five bytes, when ASCII, are its first five characters.
        if (!(firstLine && !data) && e - i >= 5) {
            char16_t key[5];
            bool ascii = true;
            for (int k = 0; k < 5; ++k) {
                const auto c = static_cast<unsigned char>(b[i + k]);
                ascii = ascii && c < 0x80;
                key[k] = char16_t(c);
            }
            const LineKind kind = ascii ? classifyLine(key, 5) : LineKind::Entry;
            if (kind != LineKind::Entry && kind != LineKind::Ignored) {
                const QString line = cp932::decode(std::string_view(b + i, size_t(e - i)));
                readKeyLine(kind, line, data, nets, {net, Command, Msg1, Msg2});
            }
        }
        firstLine = false;
        if (e < n && b[e] == '\r' && e + 1 < n && b[e + 1] == '\n')
            e += 2;
        else if (e < n)
            ++e;
        i = e;
    }
}

} // namespace kestrin

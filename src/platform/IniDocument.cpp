// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/IniDocument.h"

#include "text/Text.h"

#include <QList>
#include <QStringDecoder>

namespace kestrin {

namespace {

const QString kGeneral = QStringLiteral("General");

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QStringView trimmed(QStringView s) {
    return kestrin::trimmed(s, u" \t");
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Reads up to maxDigits hex digits at s[i]; -1 when there are fewer than minDigits.
int readHex(QStringView s, qsizetype& i, int minDigits, int maxDigits) {
    int v = 0, n = 0;
    while (n < maxDigits && i + n < s.size() && hexDigit(s[i + n]) >= 0) {
        v = v * 16 + hexDigit(s[i + n]);
        ++n;
    }
    if (n < minDigits)
        return -1;
    // i moves only on success, so after -1 the caller's position is unchanged.
    i += n;
    return v;
}

// The section a header line names: "[General]" holds the keys outside every section,
// "[%General]" the section called General.
QString sectionOf(QStringView header) {
    QStringView inside = header.mid(1);
    // The last "]" closes the header, so "[a]b]" names "a]b". Without a "]" the rest of the line
    // is the name.
    const qsizetype close = inside.lastIndexOf(u']');
    if (close >= 0)
        inside = inside.left(close);
    inside = trimmed(inside);
    // Both special names are compared before decoding. "%Ge" is no valid escape, so decodeName()
    // would leave "%General" as it stands and the section General would not be found.
    if (inside == kGeneral)
        return QString();
    if (inside == u"%General")
        return kGeneral;
    return IniDocument::decodeName(inside);
}

} // namespace

// Cannot fail: a "%" without enough hex digits behind it stays as a plain character, and reading
// goes on with the next one.
QString IniDocument::decodeName(QStringView raw) {
    QString out;
    out.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar c = raw[i];
        if (c == u'\\') {
            out += u'/';
        } else if (c == u'%') {
            qsizetype j = i + 1;
            int v = -1;
            if (j < raw.size() && raw[j] == u'U') {
                ++j;
                v = readHex(raw, j, 4, 4);
            } else {
                v = readHex(raw, j, 2, 2);
            }
            if (v < 0) {
                out += c;
            } else {
                out += QChar(char16_t(v));
                // The loop adds one more. In "a%20b" i is 1 and j ends at 4, so i becomes 3 and
                // the next round reads "b".
                i = j - 1;
            }
        } else {
            out += c;
        }
    }
    return out;
}

// Works on UTF-16 units, so a character above U+FFFF becomes two %U escapes that decodeName()
// joins again. A space gives "%20", U+3042 gives "%U3042". "U" is no hex digit, so the two forms
// cannot be confused. A real backslash becomes "%5C", since a bare one stands for "/".
QString IniDocument::encodeName(const QString& name) {
    QString out;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
            u == u'-' || u == u'_' || u == u'.')
            out += c;
        else if (u == u'/')
            out += u'\\';
        else if (u <= 0xFF)
            out += u'%' + QStringLiteral("%1").arg(uint(u), 2, 16, QChar(u'0')).toUpper();
        else
            out += QStringLiteral("%U") +
                   QStringLiteral("%1").arg(uint(u), 4, 16, QChar(u'0')).toUpper();
    }
    return out;
}

namespace {

// The character a one-letter escape stands for ("\n" a line feed), or 0 for none.
char16_t simpleEscape(QChar letter) {
    switch (letter.unicode()) {
    case u'a':
        return u'\a';
    case u'b':
        return u'\b';
    case u'f':
        return u'\f';
    case u'n':
        return u'\n';
    case u'r':
        return u'\r';
    case u't':
        return u'\t';
    case u'v':
        return u'\v';
    case u'"':
    case u'\'':
    case u'\\':
    case u'?':
        return letter.unicode();
    default:
        return 0;
    }
}

// Appends what the backslash at v[i] (not the last character) stands for and returns the
// index of the last character it takes.
qsizetype decodeEscape(QStringView v, qsizetype i, QString& out) {
    const QChar d = v[i + 1];
    if (const char16_t plain = simpleEscape(d)) {
        out += QChar(plain);
        return i + 1;
    }
    if (d == u'x') {
        qsizetype j = i + 2;
        const int code = readHex(v, j, 1, 4);
        if (code < 0) {
            out += v[i]; // "\x" without digits stays as written
            return i;
        }
        out += QChar(char16_t(code));
        return j - 1;
    }
    if (d >= u'0' && d <= u'7') {
        int code = 0, n = 0;
        qsizetype j = i + 1;
        while (n < 3 && j < v.size() && v[j] >= u'0' && v[j] <= u'7') {
            code = code * 8 + (v[j].unicode() - u'0');
            ++j;
            ++n;
        }
        out += QChar(char16_t(code));
        return j - 1;
    }
    out += v[i]; // any other backslash is plain text (a path, say)
    return i;
}

// The value inside the variant forms the toolkit's own files write ("@String(...)").
void unwrapVariant(QString& out) {
    if (out.startsWith(u"@@"))
        out.remove(0, 1);
    else if (out == u"@Invalid()")
        out.clear();
    else if (out.startsWith(u"@ByteArray(") && out.endsWith(u')'))
        out = out.mid(11, out.size() - 12);
    else if (out.startsWith(u"@String(") && out.endsWith(u')'))
        out = out.mid(8, out.size() - 9);
}

} // namespace

QString IniDocument::decodeValue(QStringView raw) {
    const QStringView v = trimmed(raw);
    QString out;
    out.reserve(v.size());
    for (qsizetype i = 0; i < v.size(); ++i) {
        const QChar c = v[i];
        if (c == u'"')
            continue; // quotes only keep blanks and separators as they are
        if (c != u'\\' || i + 1 == v.size())
            out += c;
        else
            i = decodeEscape(v, i, out);
    }
    unwrapVariant(out);
    return out;
}

// Produces text that decodeValue() turns back into value. The "@" is doubled before the loop so
// that a text starting with it is not taken for one of the special forms. An empty value gives
// empty text without quotes.
QString IniDocument::encodeValue(const QString& value) {
    const QString s = value.startsWith(u'@') ? u'@' + value : value;
    QString out;
    out.reserve(s.size() + 2);
    bool needsQuotes = false;
    bool escapeNextIfHex = false;
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u == u';' || u == u',' || u == u'=')
            needsQuotes = true;
        // After "\0" or a "\x" escape a hex digit would be read as part of the escape, so it is
        // escaped too: U+0001 followed by "a" becomes "\x1\x61", where "\x1a" would read as one
        // character. The flag stays set, because the new escape can be extended in the same way.
        if (escapeNextIfHex && hexDigit(c) >= 0) {
            out += QStringLiteral("\\x") + QString::number(uint(u), 16);
            continue;
        }
        escapeNextIfHex = false;
        switch (u) {
        case u'\0':
            out += QStringLiteral("\\0");
            escapeNextIfHex = true;
            break;
        case u'\a':
            out += QStringLiteral("\\a");
            break;
        case u'\b':
            out += QStringLiteral("\\b");
            break;
        case u'\f':
            out += QStringLiteral("\\f");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        case u'\v':
            out += QStringLiteral("\\v");
            break;
        case u'"':
        case u'\\':
            out += u'\\';
            out += c;
            break;
        default:
            if (u <= 0x1F) {
                out += QStringLiteral("\\x") + QString::number(uint(u), 16);
                escapeNextIfHex = true;
            } else {
                out += c;
            }
        }
    }
    // Only spaces need testing at the ends, since a tab has already become "\t". Without quotes
    // the trimming in decodeValue() would drop those spaces.
    if (needsQuotes || out.startsWith(u' ') || out.endsWith(u' '))
        return u'"' + out + u'"';
    return out;
}

std::optional<IniDocument> IniDocument::parse(const QByteArray& bytes) {
    IniDocument doc;
    QByteArrayView view(bytes);
    // The mark is taken off here and remembered, so that it does not become part of the first line
    // and toBytes() can put it back.
    if (view.startsWith("\xEF\xBB\xBF")) {
        doc.bom_ = true;
        view = view.sliced(3);
    }
    // Stateless makes a sequence cut off at the end of the bytes an error; otherwise the decoder
    // would wait for the rest.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString text = utf8.decode(view);
    if (utf8.hasError())
        return std::nullopt;
    // Splitting empty text would give one empty line, and empty() would then be false.
    if (text.isEmpty())
        return doc;

    // The last newline is taken off before splitting, so "a=1\n" gives one line and not a second,
    // empty one.
    doc.finalNewline_ = text.endsWith(u'\n');
    QStringView rest(text);
    if (doc.finalNewline_)
        rest.chop(1);
    QString section;
    int number = 0;
    qsizetype crLines = 0;
    for (QStringView raw : rest.split(u'\n')) {
        ++number;
        Line line;
        if (raw.endsWith(u'\r')) {
            line.cr = true;
            ++crLines;
            raw.chop(1);
        }
        // The CR of a line ending is already gone, so a CR found here stands inside a line and
        // makes the whole file count as not text.
        for (QChar c : raw)
            if (c.unicode() < 0x20 && c != u'\t')
                return std::nullopt;
        line.text = raw.toString();
        const QStringView t = trimmed(raw);
        if (t.isEmpty() || t.startsWith(u';')) {
            // blank or comment: kept as it is
        } else if (t.startsWith(u'[')) {
            section = sectionOf(t);
            line.header = true;
            line.section = section;
        } else {
            // The first "=" splits the line: "a=b=c" is key "a" with value "b=c". A line with
            // nothing before the "=" is kept, but its empty key keeps it out of the index.
            const qsizetype eq = raw.indexOf(u'=');
            if (eq < 0) {
                doc.strayLines_.push_back(number); // a typo, say: kept, never read
                doc.lines_.push_back(std::move(line));
                continue;
            }
            line.section = section;
            line.key = decodeName(trimmed(raw.left(eq)));
        }
        doc.lines_.push_back(std::move(line));
    }
    // Counts the lines that ended in a newline; a last line without one is left out. Two CR LF
    // lines out of three give 4 > 3, so CR LF; a tie gives LF.
    const qsizetype ended = qsizetype(doc.lines_.size()) - (doc.finalNewline_ ? 0 : 1);
    doc.crlf_ = crLines * 2 > ended;
    doc.reindex();
    return doc;
}

// Later lines overwrite earlier entries, so for a repeated key the last one counts, and a section
// in several pieces ends at its last piece. Blank lines and comments do not move the end: with
// "[A]", "x=1", "", "[B]" section A ends at index 2, so a new key goes before the blank line.
void IniDocument::reindex() {
    keys_.clear();
    sectionEnds_.clear();
    for (size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        if (l.header) {
            sectionEnds_[l.section] = i + 1;
        } else if (!l.key.isEmpty()) {
            keys_[{l.section, l.key}] = i;
            sectionEnds_[l.section] = i + 1;
        }
    }
}

// Nullopt means that there is no such key; "key=" gives an empty string.
std::optional<QString> IniDocument::value(const QString& section, const QString& key) const {
    auto it = keys_.find({section, key});
    if (it == keys_.end())
        return std::nullopt;
    const QString& text = lines_[it->second].text;
    return decodeValue(QStringView(text).mid(text.indexOf(u'=') + 1));
}

// The inverse of sectionOf(). A section called General needs its own form, since "[General]" reads
// back as the keys outside every section.
QString IniDocument::sectionHeader(const QString& section) {
    if (section.isEmpty())
        return QStringLiteral("[General]");
    if (section == kGeneral)
        return QStringLiteral("[%General]");
    return u'[' + encodeName(section) + u']';
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value) {
    auto it = keys_.find({section, key});
    if (it != keys_.end()) {
        Line& l = lines_[it->second];
        const qsizetype eq = l.text.indexOf(u'=');
        // Compares decoded text, so a hand-written "x" in quotes is left alone when x is set.
        if (decodeValue(QStringView(l.text).mid(eq + 1)) == value)
            return;
        // The key keeps its own spelling; only what follows "=" changes.
        l.text = l.text.left(eq + 1) + encodeValue(value);
        // No line moved and no key changed, so the index still holds.
        return;
    }
    Line added;
    added.text = encodeName(key) + u'=' + encodeValue(value);
    added.cr = crlf_;
    added.section = section;
    added.key = key;
    // A last line without its newline gets one, ending as the file's lines end.
    auto endLastLine = [this] {
        if (!finalNewline_ && !lines_.empty())
            lines_.back().cr = lines_.back().cr || crlf_;
        finalNewline_ = true;
    };
    auto end = sectionEnds_.find(section);
    if (end != sectionEnds_.end()) {
        // Only a line inserted at the very end follows the last line. Anywhere else the file may
        // go on ending without a newline.
        if (end->second == lines_.size())
            endLastLine();
        lines_.insert(lines_.begin() + qsizetype(end->second), std::move(added));
    } else {
        // Must come before the lines below are added, because it changes whatever line is last at
        // that moment.
        endLastLine();
        if (!lines_.empty() && !trimmed(lines_.back().text).isEmpty()) {
            Line blank;
            blank.cr = crlf_;
            lines_.push_back(std::move(blank));
        }
        Line header;
        header.cr = crlf_;
        header.text = sectionHeader(section);
        header.header = true;
        header.section = section;
        lines_.push_back(std::move(header));
        lines_.push_back(std::move(added));
    }
    // The insertion shifted the lines behind it, so the stored positions are out of date.
    reindex();
}

// For a document that was parsed and not changed this gives the same bytes again; the settings
// store compares them to decide whether a file needs writing.
QByteArray IniDocument::toBytes() const {
    QString text;
    for (size_t i = 0; i < lines_.size(); ++i) {
        text += lines_[i].text;
        if (lines_[i].cr)
            text += u'\r';
        if (i + 1 < lines_.size() || finalNewline_)
            text += u'\n';
    }
    QByteArray bytes = bom_ ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    return bytes + text.toUtf8();
}

} // namespace kestrin

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace kestrin {

// One settings file in memory, line by line. Every value is plain text: commas and
// semicolons are part of it, never list separators or comments. The file's own lines are kept
// as they were written (a hand-edited line stays byte for byte until its value changes, a
// line that is no setting at all stays as it is); lines added end as the file's lines mostly
// do (LF, or CR LF in a file written that way); a
// changed value is written the way the toolkit's INI files write a text, so that either
// reader gets the same text back: names percent-escaped ("Quorlan%20Tool"), a value with a
// comma, semicolon, equals sign or a blank at either end in double quotes, control
// characters, quotes and backslashes escaped with a backslash, a leading "@" doubled.
class IniDocument {
public:
    IniDocument() = default;

    // Nullopt when the bytes are not text: not UTF-8, or a control character other than a
    // tab. A line that is neither blank, a comment (";"), a section ("[name]") nor a key
    // ("name=value") is passed over and kept; see strayLines().
    static std::optional<IniDocument> parse(const QByteArray& bytes);

    // The numbers (from 1) of the lines parse() passed over, in file order.
    const std::vector<int>& strayLines() const { return strayLines_; }

    std::optional<QString> value(const QString& section, const QString& key) const;
    // Changes the key's own line, or adds one at the end of its section (a new section at
    // the end of the file). Writing the value a key already has changes nothing.
    void setValue(const QString& section, const QString& key, const QString& value);

    QByteArray toBytes() const;
    bool empty() const { return lines_.empty(); }

    // The text of a stored value: blanks at both ends dropped, quotes and escapes undone.
    static QString decodeValue(QStringView raw);
    static QString encodeValue(const QString& value);
    // Section and key names: letters, digits, "-", "_" and "." as they are; every other
    // character as %XX (up to U+00FF) or %UXXXX; "/" as "\".
    static QString decodeName(QStringView raw);
    static QString encodeName(const QString& name);

private:
    struct Line {
        QString text;
        bool cr = false;     // the line ended in CR LF
        bool header = false; // a section line
        QString section;     // for a key line: its section, decoded
        QString key;         // for a key line: its key, decoded; empty for any other line
    };
    using Address = std::pair<QString, QString>;

    void reindex();
    static QString sectionHeader(const QString& section);

    std::vector<Line> lines_;
    std::vector<int> strayLines_;
    bool bom_ = false;
    bool finalNewline_ = true;
    bool crlf_ = false;                     // most lines end in CR LF: so do the lines added
    std::map<Address, size_t> keys_;        // the line of each key (its last, when repeated)
    std::map<QString, size_t> sectionEnds_; // after the last key or header of each section
};

} // namespace kestrin

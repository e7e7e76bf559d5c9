// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <string_view>

namespace kestrin {

// Shift-JIS (code page 932) text, the encoding of every file the program reads and writes.
//
// The tables are built once from glibc iconv's "CP932" converter. Bytes that iconv rejects
// (unmapped codes, a lone lead byte, 0x80, 0xA0, 0xFD-0xFF) are kept: each decodes to its own
// placeholder U+DC00 + byte, which encodes back to that byte, so any file loads and an
// unchanged file saves byte for byte. CP932's duplicate codes (NEC-selected IBM extensions and
// the like) decode to the same characters as their standard codes and encode in the standard
// form, as iconv does.
namespace cp932 {

// Decodes a whole buffer. Line ends are left as they are.
QString decode(std::string_view bytes);
inline QString decode(const QByteArray& bytes) {
    return decode(std::string_view(bytes.constData(), size_t(bytes.size())));
}

// Decodes a whole buffer into out, reusing the room out already has. Gives the number of
// bytes kept as placeholders.
qsizetype decodeInto(std::string_view bytes, QString& out);
// Decodes a whole buffer, adding the number of bytes kept as placeholders to placeholders.
QString decode(std::string_view bytes, int64_t& placeholders);

// Encodes to code page 932. A character with no CP932 form becomes "?" (0x3F).
QByteArray encode(QStringView text);

// Appends the encoded text to out (no allocation for the result itself).
void encodeAppend(QStringView text, QByteArray& out);
// Writes the encoded text at out, which has room for two bytes a character, and gives the end
// of what it wrote.
char* encodeInto(QStringView text, char* out);

// Number of bytes the text takes in code page 932 (the gauges count these).
qsizetype byteLength(QStringView text);

// Whether a character is a placeholder for an undecodable byte.
inline bool isPlaceholder(char16_t c) {
    return c >= 0xDC00 && c <= 0xDCFF;
}

} // namespace cp932
} // namespace kestrin

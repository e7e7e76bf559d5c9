// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kestrin {

// The encodings an input file (a communication log, a listing, a catalogue saved by another
// editor) may come in. Auto: recognised from the file's bytes.
enum class TextEncoding { Auto, Cp932, Utf8, EucJp, Iso2022Jp };

// What the bytes of one whole file are, decided once before anything reads a line:
// - UTF-8: valid UTF-8 holding at least one non-ASCII sequence (a byte order mark is one);
// - ISO-2022-JP: an escape sequence ESC $ B, ESC $ @, ESC ( B, ESC ( J or ESC ( I, and no
//   byte above 0x7F;
// - EUC-JP: not valid CP932 but valid EUC-JP (two-byte codes, 0x8E half-width katakana,
//   0x8F three-byte codes);
// - CP932 for everything else: pure ASCII, a file valid in both CP932 and EUC-JP, a file
//   valid in none (a UTF-8 part next to a Shift-JIS part, say), read as it always was.
// Never Auto.
TextEncoding recogniseEncoding(std::string_view bytes);

// Whether every byte of the text decodes to a character in code page 932 (no byte is kept as
// a placeholder).
bool isValidCp932(std::string_view bytes);

// The word of an --encoding option: auto, cp932, utf-8, euc-jp or iso-2022-jp.
std::optional<TextEncoding> encodingFromWord(QStringView word);
// The words encodingFromWord takes, "|" between them.
inline constexpr char kEncodingWords[] = "auto|cp932|utf-8|euc-jp|iso-2022-jp";

// The name messages give an encoding: "Shift-JIS", "UTF-8", "EUC-JP", "ISO-2022-JP".
QString encodingName(TextEncoding encoding);

// A file's text as code page 932 bytes.
struct Cp932Text {
    QByteArray bytes;
    TextEncoding readAs = TextEncoding::Cp932; // never Auto
    // Characters of the file that CP932 cannot hold, and undecodable sequences: each was
    // written as "?", the codec's placeholder for a character it has no code for.
    int64_t unmapped = 0;
};

// Reads a file's bytes in the encoding given (Auto: recognised) and gives them as CP932.
// CP932 bytes come back as they are, every byte kept. EUC-JP is read as eucJP-ms (CP932's
// extensions included); ISO-2022-JP with JIS X 0201 katakana (ESC ( I), JIS X 0212 and
// JIS X 0213 besides JIS X 0208. Characters that differ between the JIS and the Windows
// reading of the same code (WAVE DASH and FULLWIDTH TILDE, and the like) become the CP932
// one. Line ends are left as they are; a UTF-8 byte order mark at the start is dropped.
Cp932Text toCp932(QByteArray bytes, TextEncoding encoding = TextEncoding::Auto);

// The files of one command that were read in another encoding, for the line its summary
// gains.
class EncodingNotes {
public:
    // Notes the file (a path or a name) when it was not read as CP932.
    void add(const QString& path, const Cp932Text& text);
    bool empty() const { return files_.empty(); }
    // "「A.LOG」はUTF-8（Shift-JISにない文字3個）、「B.LOG」はEUC-JPとして読み込みました。"
    // Files are named by their file name in capitals, as the import's questions name them.
    QString line() const;
    // The message followed by the line on a line of its own; the message alone when no file
    // was read in another encoding.
    QString appendTo(const QString& message) const;

private:
    struct File {
        QString name;
        TextEncoding encoding;
        int64_t unmapped;
    };
    std::vector<File> files_;
};

} // namespace kestrin

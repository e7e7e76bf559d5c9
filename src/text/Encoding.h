// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/Cp932.h"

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

// What the bytes of one whole file are, decided once before anything reads a line. Each
// encoding reads the bytes with some invalid sequences (bytes that are no character of it; see
// TextDecoder), and Shift-JIS with some unreadable bytes (those it keeps as placeholders). An
// encoding other than Shift-JIS is taken when it reads the file with at most one invalid
// sequence per 10 000 bytes (at least one allowed) and with fewer unreadable bytes than
// Shift-JIS reads it with; the bytes of an escape sequence that designates a JIS set are no
// text to Shift-JIS and count among its unreadable bytes. Valid UTF-8 holding a non-ASCII
// sequence (a byte order mark is one) is UTF-8 in any case. ISO-2022-JP needs one of the
// designations ESC $ B, ESC $ @, ESC ( B, ESC ( J or ESC ( I. Where several are taken, the one
// with the fewest unreadable bytes wins, then UTF-8 before EUC-JP before ISO-2022-JP.
// Everything else (pure ASCII, a file valid in both CP932 and EUC-JP, a UTF-8 part next to a
// Shift-JIS part) is CP932, read as it always was. Never Auto.
TextEncoding recogniseEncoding(std::string_view bytes);

// Reads a file's text in one encoding as the program holds text: UTF-16 in the repertoire of
// code page 932. CP932 keeps every byte (a byte it cannot read becomes its placeholder, see
// cp932::decode). The others give each character CP932 holds as itself, a character whose JIS
// or Unicode reading differs from the Windows one (WAVE DASH and FULLWIDTH TILDE, and the like)
// as the CP932 one, any other character as "?" (counted in unmapped), and each invalid
// sequence as one "?" (its bytes counted in unreadable). An invalid sequence is, in UTF-8, a
// byte that starts no character with the continuation bytes its form claims (C0 AF is one),
// or a stray continuation byte; in EUC-JP a lead byte with the code bytes that follow it up to
// its length (8F B0 at the end is one), or a byte that starts nothing; in ISO-2022-JP a byte
// above 0x7F or a half two-byte code. EUC-JP is read as eucJP-ms (CP932's extensions
// included); ISO-2022-JP with JIS X 0201 katakana, JIS X 0212 and JIS X 0213 besides JIS X
// 0208, JIS X 0208 codes by the Shift-JIS arithmetic (which reads the Windows extensions under
// ESC $ B too); an escape sequence it does not know is kept as it stands. Line ends are left
// as they are; a UTF-8 byte order mark at the start of the file is dropped.
//
// The text may come piece by piece (a line at a time): ISO-2022-JP's designations carry over
// from one piece to the next. No piece may end inside a character, which a line end never
// does in any of these encodings.
class TextDecoder {
public:
    explicit TextDecoder(TextEncoding encoding); // Auto reads as CP932
    TextEncoding encoding() const { return encoding_; }

    // Decodes the next piece of the file.
    QString decode(std::string_view bytes) {
        if (encoding_ == TextEncoding::Cp932)
            return cp932::decode(bytes, unreadable_);
        return decodeOther(bytes);
    }

    // Characters given as "?" because CP932 has no code for them.
    int64_t unmapped() const { return unmapped_; }
    // Bytes that are no character of the encoding: of the invalid sequences, or for CP932
    // those kept as placeholders.
    int64_t unreadable() const { return unreadable_; }

private:
    QString decodeOther(std::string_view bytes);

    TextEncoding encoding_;
    bool atStart_ = true;
    int jisMode_ = 0;
    int64_t unmapped_ = 0;
    int64_t unreadable_ = 0;
};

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
    // Characters of the file that CP932 cannot hold, each written as "?", the codec's
    // placeholder for a character it has no code for.
    int64_t unmapped = 0;
    // Bytes of the file that are no character of its encoding (see TextDecoder), each
    // sequence of them written as "?". Not counted for a file read as CP932.
    int64_t unreadable = 0;
};

// Reads a file's bytes in the encoding given (Auto: recognised) and gives them as CP932,
// read as TextDecoder reads them. CP932 bytes come back as they are, every byte kept.
Cp932Text toCp932(QByteArray bytes, TextEncoding encoding = TextEncoding::Auto);

// The files of one command that were read in another encoding, for the line its summary
// gains.
class EncodingNotes {
public:
    // Notes the file (a path or a name) when it was not read as CP932.
    void add(const QString& path, const Cp932Text& text);
    // Notes the file when it was not read as CP932 or had unreadable bytes.
    void add(const QString& path, TextEncoding encoding, int64_t unmapped, int64_t unreadable);
    bool empty() const { return files_.empty(); }
    // "「A.LOG」はUTF-8（Shift-JISにない文字3個、読めないバイト2個）、「B.LOG」はEUC-JP、
    // 「C.LOG」はShift-JIS（読めないバイト1個）として読み込みました。"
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
        int64_t unreadable;
    };
    std::vector<File> files_;
};

} // namespace kestrin

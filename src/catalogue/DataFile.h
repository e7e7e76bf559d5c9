// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <functional>
#include <string_view>

namespace kestrin {

class FormTable;
class NetTable;
struct FormSlot;

// The first line of a saved search result.
inline constexpr char16_t kSearchResultMarker[] = u"[VA200 Search DAT]";

// Whether a file's first line (as bytes) makes it a saved search result: the line without
// surrounding blanks is exactly the marker.
bool isSearchResultMarker(QStringView firstLine);

// How a file is treated by its extension, looked at in the file-name part only and ignoring
// letter case.
struct ExtensionCheck {
    enum class Kind { Plain, Refused, Questionable };
    Kind kind = Kind::Plain;
    QString extension; // as it stands in the name, e.g. ".EXE" or ".exe"
    QString kindText;  // for a questionable file: "圧縮ファイル", ...
};
ExtensionCheck classifyExtension(const QString& path);

// The number of an entry: up to four leading "･" skipped, then the number at the start of the
// rest of the entry's first five characters (0 when there is none).
double EntryNumber(QStringView entry);

// The catalogue's own number of an entry line, by the rule of its net, as the import matches
// entries by it: characters 1-4 (NIFTY-Serve, PC-VAN, user nets), 1-3 (ゆいNET), or the rest
// of characters 1-5 after up to four "･" (東京BBS); People, which no log reader fills, by
// characters 1-5 as EntryNumber reads them. libraryEntryNumberText gives the characters the
// number is read from.
QStringView libraryEntryNumberText(int net, QStringView text);
double libraryEntryNumber(int net, QStringView text);

// Keeps a data slot newest first: when the first two entries that carry a number above 0
// are in rising order, the whole slot is reversed.
void NormaliseOrder(FormTable& forms, int form);

// What reading a file into a slot left behind.
struct DataFileReadResult {
    bool entryLimitHit = false; // stopped before a line after the 10000th entry
};

// The longest line a data file may hold, in bytes: a longer one is no entry, and the file is
// refused before its text is decoded.
inline constexpr qsizetype kMaxLineBytes = 16 * 1024 * 1024;
// The number (from 1) of the first line longer than kMaxLineBytes; 0 when there is none. Lines
// end at CR LF, CR or LF.
qsizetype overlongLine(std::string_view bytes);
// What refuses a file with such a line, naming the file and the line.
QString overlongLineText(const QString& path, qsizetype line);
// What is said when the memory for reading a file ran out; the file is not opened.
QString outOfMemoryText(const QString& path);

// Reads the bytes of a data file (or a saved search result, by the slot's kind) into a slot
// that has just been reset: key lines set the net, Command, Msg1 and Msg2; every other line
// is an entry ("*" in front marks it in a data file; tabs become eight blanks). The entry
// counters of the slot and the totals are kept in step. progress gets the whole-number
// percentage of the bytes read each time it changes. The slot's caption and path are left
// alone.
DataFileReadResult readDataFile(FormTable& forms, const NetTable& nets, int form,
                                const QByteArray& bytes,
                                const std::function<void(int)>& progress = {});

// The bytes of a slot as a data file: marker (results), NetName=, Command= (data files, when
// set), Msg1=, Msg2= (when set), then one line per entry, marked entries of a data file behind
// "*". Every line ends in CR LF. progress gets the whole-number percentage of entries written
// each time it changes. Marks are not touched.
QByteArray serialiseDataFile(const FormSlot& slot, const NetTable& nets,
                             const std::function<void(int)>& progress = {});
// The same into bytes, whose room is used again (what it held is replaced).
void serialiseDataFile(const FormSlot& slot, const NetTable& nets, QByteArray& bytes,
                       const std::function<void(int)>& progress = {});

} // namespace kestrin

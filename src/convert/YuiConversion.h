// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/Encoding.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>

namespace kestrin {

struct Program;

// The Msg1 line a converted ゆいNET library gets; empty for a library that has none.
QString yuiMsg1Line(long long library);

// The library number a listing's file name gives: the number read from its second character
// on, rounded; 0 or less when it names none.
long long yuiLibraryFromName(const QString& fileName);

// Whether a listing line is a data line: a number above 0 in its first three characters, ":"
// as its fourth, its first "/" at the third character or later, more than 41 characters.
bool isYuiDataLine(QStringView line);
// A data line as an entry: the date moved to column 27 behind the file name and size.
QString convertYuiDataLine(const QString& line);

// The data file made from a listing of the given library: header lines, then one entry per
// data line, Shift-JIS with CR LF. progress gets the whole-number percentage of the
// listing's bytes handled so far.
QByteArray ConvertYuiListing(const QByteArray& listing, long long library,
                             const std::function<void(int)>& progress = {});

// Converts the listings into the output folder chosen with the folder chooser (steps after
// the open dialog), each read in the encoding given (Auto: the one its bytes show); the
// closing message names the listings read in another encoding. Returns the number of
// listings converted without a failure.
int ConvertYuiListings(Program& p, const QStringList& paths,
                       TextEncoding encoding = TextEncoding::Auto);

// The menu command "データ変更(ゆいNETの999)(&Y)" (mnuOptYui) and its toolbar button.
void YuiConvertCommand(Program& p);

} // namespace kestrin

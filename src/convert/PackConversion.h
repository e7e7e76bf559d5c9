// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/Encoding.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <vector>

namespace kestrin {

struct Program;

// The kinds of PACK13000 input.
enum class PackKind { None, Nifty, PcVan, TokyoBbs, People };

// The kind a line shows, None when it shows no mark. Blanks at both ends do not count; of
// two marks in one line the one further down the table of marks wins.
PackKind packLineKind(QStringView line);
// The kind of an input: the first line that shows a mark decides.
PackKind recognisePack(const QByteArray& input);

// One data file made from an input.
struct PackOutput {
    QString name; // in the output folder
    QByteArray bytes;
};

struct PackResult {
    PackKind kind = PackKind::None;
    std::vector<PackOutput> outputs; // in the order the libraries appeared
    int overLimitLines = 0;          // lines of libraries past the 30th, not converted
    QString failure;                 // the first line that could not be written; empty: none
};

// The most libraries one input gives.
inline constexpr int kPackLibraries = 30;

// Splits an input into data files, one per library. inputName is the input's file name (the
// outputs are named after it); taken says whether a name is in use in the output folder.
// progress gets the whole-number percentage of the input's bytes handled so far.
PackResult ConvertPack(const QByteArray& input, const QString& inputName,
                       const std::function<bool(const QString&)>& taken,
                       const std::function<void(int)>& progress = {});

// Converts the inputs into the output folder chosen with the folder chooser (the steps after
// the open dialog), each read in the encoding given (Auto: the one its bytes show); the
// closing message names the inputs read in another encoding. Returns the number of data
// files written without a failure.
int ConvertPackFiles(Program& p, const QStringList& paths,
                     TextEncoding encoding = TextEncoding::Auto);

// The menu command "データ変更(PACK13000)(&P)" (mnuOptPack) and its toolbar button.
void PackConvertCommand(Program& p);

} // namespace kestrin

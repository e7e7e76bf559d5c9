// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kestrin {

class EncodingNotes;
struct Program;

// What the two library conversions share: choosing the inputs with the open dialog, the
// output folder with the folder chooser, and the output names.

// The open dialog for several files of one folder, starting in DatDir; DatDir becomes the
// chosen folder. nullopt when cancelled; a failure of the dialog is shown and also gives
// nullopt.
std::optional<QStringList> ChooseConversionInputs(Program& p, const QString& title, int filterIndex,
                                                  int helpContext);

// The output folder from the folder chooser, refused with "同じディレクトリには作成できま
// せん。" when it is the folder of an input. Empty when cancelled or refused.
QString ChooseConversionOutput(Program& p, const QStringList& inputs);

// What one conversion does with one input: converts the file at path into the output folder
// (ending in "/"), noting the file's encoding in notes, and gives how many files it made.
using ConvertOneInput =
    std::function<int(const QString& path, const QString& out, EncodingNotes& notes)>;

// The frame of a conversion of the inputs chosen: the output folder from the folder chooser
// (nothing more when it is cancelled or refused); the hourglass while convertOne converts each
// input in turn; then the conversion's sound and a box that says how many files were made,
// the number followed by madeText, with the notes on the inputs' encodings. Gives that number.
int RunConversion(Program& p, const QStringList& paths, int soundEvent, const QString& madeText,
                  const ConvertOneInput& convertOne);

// A free name in folder (ending in "/"): name itself, else name cut after its first "." (a
// "." added when it has none) followed by the smallest number 1, 2, ... that is free.
QString freeNumberedName(const QString& folder, const QString& name);

// The name cut after its first "." ("NIFTY.TXT" gives "NIFTY."), a "." added when it has none.
QString baseName(const QString& name);

} // namespace kestrin

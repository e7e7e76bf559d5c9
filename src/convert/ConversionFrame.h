#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kestrin {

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

// A free name in folder (ending in "/"): name itself, else name cut after its first "." (a
// "." added when it has none) followed by the smallest number 1, 2, ... that is free.
QString freeNumberedName(const QString& folder, const QString& name);

// The name cut after its first "." ("NIFTY.TXT" gives "NIFTY."), a "." added when it has none.
QString baseName(const QString& name);

} // namespace kestrin

#pragma once

#include "platform/Platform.h"

#include <QString>

class QWidget;

namespace kestrin {

// Opens the program's help window (one per program) at the contents, the keyword index with
// the given keyword, the help on help, or a context number's page. Returns an error text,
// empty on success.
QString showHelpWindow(HelpCommand command, int context, const QString& keyword,
                       QWidget* parent = nullptr);

} // namespace kestrin

/*
 * Answers a help request with an empty text, whatever the arguments.
 */
#include "qt/HelpWindow.h"

namespace kestrin {

QString showHelpWindow(HelpCommand, int, const QString&, QWidget*) { return QString(); }

} // namespace kestrin

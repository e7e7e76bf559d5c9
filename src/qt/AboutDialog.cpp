/*
 * Shows a modal version box; KESTRIN_VERSION must be a string literal, joined while compiling.
 */
#include "qt/AboutDialog.h"

#include <QMessageBox>

namespace kestrin {

void showAboutBox(Program&, QWidget* parent) {
    QMessageBox::about(parent, QStringLiteral("バージョン情報"),
                       QStringLiteral("Kestrin for Windows\n" KESTRIN_VERSION));
}

} // namespace kestrin

/*
 * A child widget held at 39 pixels high, with a reference to the program it must not outlive.
 */
#include "qt/ToolbarWidget.h"

#include "app/Program.h"

namespace kestrin {

ToolbarWidget::ToolbarWidget(Program& p, QWidget* parent) : QWidget(parent), p_(p) {
    setFixedHeight(39);
}

void ToolbarWidget::layOut() {}
void ToolbarWidget::refreshEnabled() {}
void ToolbarWidget::refreshTip() {}

} // namespace kestrin

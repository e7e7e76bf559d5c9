#pragma once

class QWidget;

namespace kestrin {

struct Program;

// The version box frmAbout, shown modally.
void showAboutBox(Program& p, QWidget* parent);

} // namespace kestrin

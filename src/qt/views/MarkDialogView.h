// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "marks/MarkDialog.h"
#include "qt/platform/DialogSupport.h"

#include <array>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kestrin {

// The view of the mark change dialog frmMark: three frames of option buttons (from, to,
// scope) and OK/Cancel. Every click goes to the logic, and the view then shows its state.
class MarkDialogView : public LogicDialogView<MarkDialog> {
    Q_OBJECT
public:
    MarkDialogView(Program& p, MarkDialog& dialog, QWidget* parent = nullptr);

    QRadioButton* fromOption(int i) const { return from_[size_t(i)]; }
    QRadioButton* toOption(int i) const { return to_[size_t(i)]; }
    QRadioButton* scopeOption(int i) const { return scope_[size_t(i)]; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

public Q_SLOTS:
    void accept() override;

private:
    void refresh() override;

    std::array<QGroupBox*, 3> frames_{};
    std::array<QRadioButton*, 3> from_{};
    std::array<QRadioButton*, 3> to_{};
    std::array<QRadioButton*, 2> scope_{};
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace kestrin

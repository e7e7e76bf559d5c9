// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "marks/MacroDialog.h"
#include "qt/platform/DialogSupport.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace kestrin {

class InsertModeLineEdit;

// The view of the download list dialog frmMacro: a check box and a file name per net, the
// output folder with its browse button, OK and Cancel.
class MacroDialogView : public LogicDialogView<MacroDialog> {
    Q_OBJECT
public:
    MacroDialogView(Program& p, MacroDialog& dialog, QWidget* parent = nullptr);

    QCheckBox* netBox(int i) const { return check_[size_t(i)]; }
    InsertModeLineEdit* fileBox(int i) const { return file_[size_t(i)]; }
    InsertModeLineEdit* dirBox() const { return dir_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* browseButton() const { return browse_; }

public Q_SLOTS:
    void accept() override;

private:
    void refresh() override;

    std::array<QCheckBox*, 5> check_{};
    std::array<InsertModeLineEdit*, 5> file_{};
    InsertModeLineEdit* dir_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* browse_;
};

} // namespace kestrin

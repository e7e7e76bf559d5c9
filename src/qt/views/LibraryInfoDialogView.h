// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "catalogue/LibraryInfoDialog.h"
#include "qt/platform/DialogSupport.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace kestrin {

class InsertModeLineEdit;

// The view of the library information dialog frmNetSet. It shows the logic's state, keeps the
// logic's fields in step with the controls and forwards the buttons.
class LibraryInfoDialogView : public LogicDialogView<LibraryInfoDialog> {
    Q_OBJECT
public:
    // The dialog logic must have been loaded.
    LibraryInfoDialogView(Program& p, LibraryInfoDialog& dialog, QWidget* parent = nullptr);

    QComboBox* netList() const { return combo_; }
    InsertModeLineEdit* textBox(int i) const { return text_[i]; } // 0 Command, 1 Msg1, 2 Msg2
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* addNetButton() const { return addNet_; }

private:
    void refresh() override; // the net list

    QLabel* label_[4];
    QComboBox* combo_;
    InsertModeLineEdit* text_[3];
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* addNet_;
};

} // namespace kestrin

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "qt/platform/DialogSupport.h"

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace kestrin {

class InsertModeLineEdit;
class SearchDialog;

// The view of the search dialog frmNetSearch: the frames its kind shows, the five search
// boxes or the date or number box, the two option buttons, OK and Cancel.
class SearchDialogView : public ProgramDialog {
    Q_OBJECT
public:
    SearchDialogView(Program& p, SearchDialog& dialog, QWidget* parent = nullptr);

    InsertModeLineEdit* text1(int i) const { return text1_[size_t(i)]; }
    InsertModeLineEdit* text2() const { return text2_; }
    InsertModeLineEdit* text3() const { return text3_; }
    QRadioButton* option(int i) const { return option_[size_t(i)]; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QGroupBox* frame(int n) const { return frame_[size_t(n)]; }

protected:
    void escapePressed() override;

private:
    void onOk();
    void copyOut();

    SearchDialog& d_;
    std::array<QGroupBox*, 5> frame_{}; // Frame1 .. Frame4 by number
    std::array<InsertModeLineEdit*, 5> text1_{};
    InsertModeLineEdit* text2_ = nullptr;
    InsertModeLineEdit* text3_ = nullptr;
    QLabel* label1_ = nullptr;
    std::array<QRadioButton*, 2> option_{};
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace kestrin

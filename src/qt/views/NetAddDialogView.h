// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "prefs/NetAddDialog.h"
#include "qt/platform/DialogSupport.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace kestrin {

class InsertModeLineEdit;

// The view of the user-defined nets dialog frmNetAdd: one net's page in the frame "設定 (n)",
// the scroll bar that pages through the ten nets, OK and Cancel.
class NetAddDialogView : public LogicDialogView<NetAddDialog> {
    Q_OBJECT
public:
    // The dialog logic must have been loaded.
    NetAddDialogView(Program& p, NetAddDialog& dialog, QWidget* parent = nullptr);

    InsertModeLineEdit* textBox(int i) const { return text_[i]; } // Text1(0) to Text1(13)
    QCheckBox* checkBox(int row) const { return check_[row]; }
    QScrollBar* scrollBar() const { return scroll_; }
    QGroupBox* frame() const { return frame_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

public Q_SLOTS:
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh() override;
    bool isNumberBox(QObject* o) const;

    QGroupBox* frame_;
    QLabel* label_[4];
    InsertModeLineEdit* text_[14];
    QCheckBox* check_[6];
    QScrollBar* scroll_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace kestrin

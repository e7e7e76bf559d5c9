// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "prefs/ToolbarDialog.h"
#include "qt/platform/DialogSupport.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace kestrin {

// The view of the toolbar configuration dialog frmToolBarS: the shown and hidden buttons
// side by side, the editing buttons between and under them, OK and Cancel.
class ToolbarDialogView : public LogicDialogView<ToolbarDialog> {
    Q_OBJECT
public:
    // The dialog logic must have been loaded.
    ToolbarDialogView(Program& p, ToolbarDialog& dialog, QWidget* parent = nullptr);

    QListWidget* shownList() const { return list1_; }
    QListWidget* hiddenList() const { return list2_; }
    // 0 "→", 1 "←", 2 separator, 3 "↑", 4 "↓"
    QPushButton* editButton(int i) const { return edit_[i]; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

public Q_SLOTS:
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The design width of each list: the longest button name at the dialog's font.
    int listWidthTwips(const Program& p) const;
    void refresh() override;

    QLabel* label1_;
    QLabel* label2_;
    QListWidget* list1_;
    QListWidget* list2_;
    QPushButton* edit_[5];
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace kestrin

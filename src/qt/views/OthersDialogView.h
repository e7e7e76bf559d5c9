// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "prefs/OthersDialog.h"
#include "qt/platform/DialogSupport.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace kestrin {

// The view of the other-settings dialog frmOthers: the eleven option boxes stacked in the
// frame "設定(&S)", OK and Cancel under it.
class OthersDialogView : public LogicDialogView<OthersDialog> {
    Q_OBJECT
public:
    // The dialog logic must have been loaded.
    OthersDialogView(Program& p, OthersDialog& dialog, QWidget* parent = nullptr);

    QCheckBox* box(int i) const { return boxes_[i]; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

public Q_SLOTS:
    void accept() override;

private:
    void refresh() override;

    QGroupBox* frame_;
    QCheckBox* boxes_[11];
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace kestrin

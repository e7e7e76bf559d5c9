// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "marks/DirDialog.h"
#include "qt/platform/DialogSupport.h"

#include <QDir>

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QModelIndex;
class QPushButton;
class QTreeView;

namespace kestrin {

// The view of the output-folder chooser frmDir: a folder tree under the path label, the
// box that shows hidden folders, the drive list, OK and Cancel. A double-click or Enter opens
// the highlighted folder; Enter on the open folder, or OK, accepts the folder the label shows.
class DirDialogView : public LogicDialogView<DirDialog> {
    Q_OBJECT
public:
    DirDialogView(Program& p, DirDialog& dialog, QWidget* parent = nullptr);

    QTreeView* folderList() const { return tree_; }
    QComboBox* driveList() const { return drives_; }
    QLabel* pathLabel() const { return path_; }
    QCheckBox* hiddenBox() const { return hidden_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

    // The folder the tree highlights, empty when none.
    QString highlighted() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Places the controls in design twips, the folder list wide enough for its names.
    void layOut(QLabel* dirLabel, QLabel* driveLabel);
    void setUpFolderList();
    void connectControls();
    QDir::Filters filter() const;
    void refresh() override;
    void selectPath();
    void scrollToFolder(const QModelIndex& i);

    QFileSystemModel* model_;
    QTreeView* tree_;
    QComboBox* drives_;
    QCheckBox* hidden_;
    QLabel* path_;
    QPushButton* ok_;
    QPushButton* cancel_;
    bool selecting_ = false; // the view itself moves the highlight
    bool userMoved_ = false; // the user has highlighted a folder since the last open
    bool scrollPending_ = false;
};

} // namespace kestrin

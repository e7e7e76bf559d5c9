// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "prefs/SoundDialog.h"
#include "qt/platform/DialogSupport.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace kestrin {

// The view of the sound settings dialog frmSounds in the style its logic chose: the property
// sheet (one tab with the event list, the combo box of wave files, browse and preview) or the
// older style (event list, file list walking folders and drives, on/off box, test, help).
class SoundDialogView : public LogicDialogView<SoundDialog> {
    Q_OBJECT
public:
    // The dialog logic must have been loaded.
    SoundDialogView(Program& p, SoundDialog& dialog, QWidget* parent = nullptr);
    ~SoundDialogView() override;

    QListWidget* eventList() const { return events_; }
    QComboBox* soundCombo() const { return combo_; } // property sheet only
    QListWidget* fileList() const { return files_; } // older style only
    QCheckBox* enableBox() const { return enable_; } // older style only
    QLabel* folderLabel() const { return folderLabel_; }
    QLabel* previewPicture() const { return picture_; } // property sheet only
    QToolButton* playButton() const { return play_; }   // property sheet only
    QToolButton* stopButton() const { return stop_; }   // property sheet only
    QPushButton* browseButton() const { return browse_; }
    QPushButton* testButton() const { return test_; }
    QPushButton* helpButton() const { return help_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPropertySheet();
    void buildClassic();
    void refresh() override;

    QTabWidget* tab_ = nullptr;
    QListWidget* events_ = nullptr;
    QComboBox* combo_ = nullptr;
    QListWidget* files_ = nullptr;
    QCheckBox* enable_ = nullptr;
    QLabel* folderLabel_ = nullptr;
    QLabel* picture_ = nullptr;
    QToolButton* play_ = nullptr;
    QToolButton* stop_ = nullptr;
    QPushButton* browse_ = nullptr;
    QPushButton* details_ = nullptr;
    QPushButton* test_ = nullptr;
    QPushButton* help_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

} // namespace kestrin

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "program/DialogLogic.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kestrin {

struct Program;

// The library information dialog frmNetSet: its state and handlers. The view shows the state
// and forwards the user's actions. It edits the net, Command, Msg1 and Msg2 of the form that
// was current when it loaded; nothing changes until OK.
class LibraryInfoDialog : public DialogLogic {
public:
    explicit LibraryInfoDialog(Program& p);

    // Fills the controls from CurrentForm (remembered to the end). Shows a failure in a
    // message box; the dialog opens all the same.
    void load();
    void onOk() override;
    void onCancel() override; // also Esc and the close box
    void onAddNet();          // "ﾈｯﾄの追加(&A)": the net dialog, then the list again
    // The net list: every named net in net order, the form's net selected.
    void refillNets();

    int form() const { return form_; }
    // The net number of list entry i, 0 when there is no such entry.
    int netOfEntry(int i) const;

    QString caption;      // the dialog caption
    QStringList netNames; // Combo1
    int selectedNet = 0;  // index into netNames; -1 when the list is empty
    bool commandEnabled = true;
    QString command; // Text1(0)
    QString msg1;    // Text1(1)
    QString msg2;    // Text1(2)
    // "ﾈｯﾄの追加(&A)" works once whoever runs the dialog gives it the net dialog: set
    // netAddDialog (shows the net dialog modally) and addNetEnabled.
    bool addNetEnabled = false;
    std::function<void()> netAddDialog;
    QString loadError;

    static constexpr int kHelpContext = 103;
    static constexpr int kDesignWidth = 6855;
    static constexpr int kDesignHeight = 2280;

private:
    Program& p_;
    int form_ = 0;
    std::vector<int> netNumbers_; // parallel to netNames
};

// Loads the dialog for CurrentForm and has the frame show it modally. Also used by the loader
// to ask for the net of a data file that names none.
void ShowNetSetDialog(Program& p);

// The menu command "ライブラリ情報変更(&L)" (mnuSetLib) and its toolbar button.
void LibraryInfoCommand(Program& p);

} // namespace kestrin

// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/LibraryInfoDialog.h"

#include "frame/StatusBar.h"
#include "program/Messages.h"
#include "program/Program.h"
#include "text/Text.h"

namespace kestrin {

LibraryInfoDialog::LibraryInfoDialog(Program& p) : p_(p) {}

void LibraryInfoDialog::load() {
    WaitCursor wait(p_.platform);
    form_ = p_.CurrentForm;
    caption = QStringLiteral("ライブラリ情報変更");
    reopen();
    if (!FormTable::validForm(form_)) {
        // Only reachable when no window is current: there is nothing to edit.
        loadError = QStringLiteral("ライブラリ情報を変更するウィンドウがありません。");
        netNames.clear();
        netNumbers_.clear();
        selectedNet = -1;
        commandEnabled = false;
        say(p_.platform, loadError);
        return;
    }
    const FormSlot& s = p_.forms[form_];
    const qsizetype bracket = s.caption.indexOf(QStringLiteral(" ["));
    if (bracket >= 0)
        caption += s.caption.mid(bracket);
    refillNets();
    commandEnabled = s.isData();
    command = commandEnabled ? s.Command : QString();
    msg1 = s.Msg1;
    msg2 = s.Msg2;
}

void LibraryInfoDialog::refillNets() {
    netNames.clear();
    netNumbers_.clear();
    selectedNet = -1;
    const int formNet = FormTable::validForm(form_) ? p_.forms[form_].net : 0;
    for (int n = 1; n <= NetTable::kNets; ++n) {
        const QString& name = p_.nets[n].name;
        if (name.isEmpty())
            continue;
        if (n == formNet)
            selectedNet = int(netNames.size());
        netNames << name;
        netNumbers_.push_back(n);
    }
    if (selectedNet < 0 && !netNames.isEmpty())
        selectedNet = 0;
}

int LibraryInfoDialog::netOfEntry(int i) const {
    return i >= 0 && size_t(i) < netNumbers_.size() ? netNumbers_[size_t(i)] : 0;
}

void LibraryInfoDialog::onOk() {
    end(Ending::Accepted);
    if (!FormTable::validForm(form_))
        return;
    p_.CurrentForm = form_;
    FormSlot& s = p_.forms[form_];

    if (selectedNet >= 0 && selectedNet < netNames.size()) {
        const QString& chosen = netNames[selectedNet];
        for (int n = 1; n <= NetTable::kNets; ++n) {
            if (!p_.nets[n].name.isEmpty() && p_.nets[n].name == chosen) {
                s.net = n;
                break;
            }
        }
    }
    if (s.isData())
        s.Command = upper(trimBlanks(command));
    s.Msg1 = msg1;
    s.Msg2 = msg2;
    p_.NetSetDone = true;

    // A file loaded without a net still has its caption begin with " ["; the loader
    // completes that caption itself.
    if (!s.caption.startsWith(QStringLiteral(" ["))) {
        // The net name is what stands before the " [" of the caption; a user's net name may
        // itself hold blanks, so the first blank alone would cut it in two.
        qsizetype cut = s.caption.indexOf(QStringLiteral(" ["));
        if (cut < 0)
            cut = s.caption.indexOf(u' ');
        const QString rest = cut >= 0 ? s.caption.mid(cut) : QString();
        const QString renamed = p_.nets.name(s.net) + rest;
        if (!renamed.isEmpty()) // an empty caption would free the slot
            s.caption = renamed;
        s.changed = true;
        p_.frame().catalogueChanged(form_);
    }
}

void LibraryInfoDialog::onCancel() {
    end(Ending::Cancelled);
}

void LibraryInfoDialog::onAddNet() {
    if (!addNetEnabled || !netAddDialog)
        return;
    netAddDialog();
    refillNets();
}

void ShowNetSetDialog(Program& p) {
    LibraryInfoDialog dialog(p);
    dialog.load();
    p.frame().runDialog(dialog);
}

void LibraryInfoCommand(Program& p) {
    ClearStatusHint(p);
    ShowNetSetDialog(p);
}

} // namespace kestrin

// SPDX-License-Identifier: GPL-3.0-or-later
#include "prefs/OthersDialog.h"

#include "frame/StatusBar.h"
#include "prefs/SettingsIO.h"
#include "program/Program.h"

namespace kestrin {
// An index outside the table gives an empty key, so callers need not check the box number first.
const char* optionFlagKey(int box) {
    return box >= 0 && box < OthersDialog::kBoxes ? kOptionFlags[size_t(box)].key : "";
}

int optionFlagBox(const QString& key) {
    for (int i = 0; i < OthersDialog::kBoxes; ++i)
        if (key == QLatin1String(kOptionFlags[size_t(i)].key))
            return i;
    return -1;
}

// Box 0 is apart from the rest because SecondStart is a number, of which any value but 0 counts as
// ticked. The other boxes reach their bool through the member pointer in kOptionFlags.
bool OptionFlag(const Program& p, int box) {
    const OptionFlags& o = p.settings.options;
    if (box == 0)
        return o.SecondStart != 0;
    return box > 0 && box < OthersDialog::kBoxes && o.*kOptionFlags[size_t(box)].flag;
}

// Changes memory only; SaveOptionFlags() stores the flag afterwards. Ticking box 0 sets exactly 1.
void SetOptionFlag(Program& p, int box, bool on) {
    OptionFlags& o = p.settings.options;
    if (box == 0)
        o.SecondStart = on ? 1 : 0;
    else if (box > 0 && box < OthersDialog::kBoxes)
        o.*kOptionFlags[size_t(box)].flag = on;
}

Result<> SaveOptionFlags(Program& p, const std::vector<int>& boxes) {
    QStringList keys;
    for (int box : boxes)
        keys << QString::fromLatin1(optionFlagKey(box));
    Result<> written = WriteOptionFlags(p, keys);
    // Told even when the write failed, since the flags in memory have changed all the same.
    p.frame().handoverWatchChanged();
    return written;
}

OthersDialog::OthersDialog(Program& p) : p_(p) {}

QString OthersDialog::boxCaption(int i) {
    return i >= 0 && i < kBoxes ? QString::fromUtf16(kOptionFlags[size_t(i)].caption) : QString();
}

void OthersDialog::load() {
    WaitCursor wait(p_.platform);
    for (int i = 0; i < kBoxes; ++i)
        checked[size_t(i)] = OptionFlag(p_, i);
    // onOk() compares with this snapshot, so a box clicked twice enables OK but is not written.
    loaded_ = checked;
    okEnabled = false;
    reopen();
}

void OthersDialog::onBoxClicked(int i) {
    if (i >= 0 && i < kBoxes)
        okEnabled = true;
}

void OthersDialog::onOk() {
    if (!okEnabled)
        return;
    QString error;
    {
        WaitCursor wait(p_.platform);
        // A box left as it opened keeps what the store holds, even when another copy of the
        // program changed that flag meanwhile.
        std::vector<int> changed;
        for (int i = 0; i < kBoxes; ++i)
            if (checked[size_t(i)] != loaded_[size_t(i)]) {
                // The flag must be set before SaveOptionFlags() runs, which takes the values from
                // the settings and gets only box numbers.
                SetOptionFlag(p_, i, checked[size_t(i)]);
                changed.push_back(i);
            }
        error = SaveOptionFlags(p_, changed).message();
    }
    end(Ending::Accepted);
    // Shown after the wait cursor is gone and the dialog has ended; a failed write does not keep
    // this dialog open.
    p_.showPendingError(error);
}

void OthersDialog::onCancel() {
    end(Ending::Cancelled);
}

} // namespace kestrin

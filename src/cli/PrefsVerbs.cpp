// SPDX-License-Identifier: GPL-3.0-or-later
// The verbs of a batch script that stand for settings dialogs: each acts as the dialog's OK.

#include "cli/BatchSession.h"
#include "cli/BatchVerb.h"

#include "prefs/NetAddDialog.h"
#include "prefs/OthersDialog.h"

namespace kestrin::cli {

namespace {

// What a dialog's OK wrote reaches the user's settings files, as it does in the desktop
// program; a failure is said as the dialog says it. A read-only settings file is said on
// its first refused write only; every one of them is a write that failed all the same.
void store(BatchSession& s, const Result<>& written) {
    const Result<> stored = written ? s.platform.saveSettings() : written;
    if (!stored)
        s.p.showWriteFailure(stored.message());
    else if (s.platform.store.syncFailed())
        ++s.p.failedWrites;
}

// A number as a number box takes it: one to four digits.
int fieldNumber(const QString& word) {
    const QString digits = NetAddDialog::filterNumberText(word);
    if (word.isEmpty() || digits != word)
        throw BatchError{u'"' + word + QStringLiteral("\" is no column number: 0 to 9999")};
    return word.toInt();
}

} // namespace

// "その他の設定" with one box changed: the flag takes the value and only it is stored.
void verbSet(BatchSession& s, const QStringList& args) {
    const int box = optionFlagBox(args[0]);
    if (box < 0) {
        QStringList keys;
        for (int i = 0; i < OthersDialog::kBoxes; ++i)
            keys << QString::fromLatin1(optionFlagKey(i));
        throw BatchError{u'"' + args[0] + QStringLiteral("\" is no option flag: ") +
                         keys.join(QStringLiteral(", "))};
    }
    if (args[1] != u"0" && args[1] != u"1")
        throw BatchError{u'"' + args[1] + QStringLiteral("\" is no flag value: 0 or 1")};
    SetOptionFlag(s.p, box, args[1] == u"1");
    store(s, SaveOptionFlags(s.p, {box}));
}

// "使用ネット追加" with one net's page filled in: that net is stored as OK stores it.
void verbNet(BatchSession& s, const QStringList& args) {
    bool ok = false;
    const int n = args[0].toInt(&ok);
    if (!ok || n < 1 || n > NetTable::kNets || args[0] != QString::number(n))
        throw BatchError{u'"' + args[0] + QStringLiteral("\" is no net number: 1 to 10")};
    std::array<NetDefinition, NetTable::kNets> nets;
    for (int i = 1; i <= NetTable::kNets; ++i)
        nets[size_t(i - 1)] = s.p.nets[i];
    NetDefinition& d = nets[size_t(n - 1)];
    d.name = args[1];
    d.columnCaption = args[2];
    for (int f = 0; f < 6; ++f)
        d.fields[size_t(f + 1)] = {fieldNumber(args[3 + 2 * f]), fieldNumber(args[4 + 2 * f])};
    store(s, ApplyNetDefinitions(s.p, nets));
}

} // namespace kestrin::cli

// SPDX-License-Identifier: GPL-3.0-or-later
// The verbs of a batch script that stand for settings dialogs: each acts as the dialog's OK.

#include "cli/BatchSession.h"
#include "cli/BatchVerb.h"

#include "prefs/NetAddDialog.h"
#include "prefs/OthersDialog.h"

namespace kestrin::cli {

namespace {

void expectWords(const QStringList& args, qsizetype count, const char* synopsis) {
    if (args.size() != count)
        throw BatchError{QStringLiteral("usage: ") + QString::fromUtf8(synopsis)};
}

// What a dialog's OK wrote reaches the user's settings files, as it does in the desktop
// program; a failure is said as the dialog says it.
void store(BatchSession& s, const QString& failure) {
    QString error = failure.isEmpty() ? s.platform.saveSettings() : failure;
    if (!error.isEmpty())
        s.platform.print(error);
}

// "その他の設定" with one box changed: the flag takes the value and only it is stored.
void runSet(BatchSession& s, const QStringList& args) {
    expectWords(args, 2, "set KEY 0|1");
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

// A number as a number box takes it: one to four digits.
int fieldNumber(const QString& word) {
    const QString digits = NetAddDialog::filterNumberText(word);
    if (word.isEmpty() || digits != word)
        throw BatchError{u'"' + word + QStringLiteral("\" is no column number: 0 to 9999")};
    return word.toInt();
}

// "使用ネット追加" with one net's page filled in: that net is stored as OK stores it.
void runNet(BatchSession& s, const QStringList& args) {
    static const char kSynopsis[] = "net N NAME CAPTION DS DL IS IL YS YL SS SL NS NL FS FL";
    expectWords(args, 15, kSynopsis);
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

const BatchVerbRegistration kPrefsVerbs{
    {"set", "set KEY 0|1",
     "その他の設定: turn one option flag (by its store key, e.g. BackFile) on or off", runSet},
    {"net", "net N NAME CAPTION DS DL IS IL YS YL SS SL NS NL FS FL",
     "使用ネット追加: net N (1 to 10), its column header, then start and length of "
     "data name, ID, date (Y), size, count (N), file name; \"\" as NAME frees it",
     runNet},
};

} // namespace

} // namespace kestrin::cli

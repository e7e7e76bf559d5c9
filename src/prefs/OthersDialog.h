// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Result.h"
#include "program/DialogLogic.h"
#include "program/OptionFlags.h"

#include <QString>

#include <array>
#include <vector>

namespace kestrin {

struct Program;

// The other-settings dialog frmOthers: eleven check boxes, one per option flag, in the order
// of their store keys. OK keeps them and stores at once the boxes the user changed.
class OthersDialog : public DialogLogic {
public:
    static constexpr int kBoxes = int(kOptionFlags.size());
    static constexpr int kHelpContext = 8;
    static constexpr int kDesignWidth = 4815;
    static constexpr int kDesignHeight = 1455;

    explicit OthersDialog(Program& p);

    // Sets every box from its flag (FillOptionBoxes); OK starts disabled.
    void load();
    // A click on box i: the view has already changed checked[i]; any click enables OK.
    void onBoxClicked(int i);
    void onOk() override;     // SaveOptionFlags of the changed boxes, then close
    void onCancel() override; // also Esc: nothing changes

    static QString boxCaption(int i);

    std::array<bool, kBoxes> checked{};
    bool okEnabled = false;

private:
    Program& p_;
    std::array<bool, kBoxes> loaded_{};
};

// The option flags' store keys in box order: "SecondStart" ... "EndFileOpen".
const char* optionFlagKey(int box);
// Box number of a store key (exact spelling), -1 when it is none of the eleven.
int optionFlagBox(const QString& key);
bool OptionFlag(const Program& p, int box);
void SetOptionFlag(Program& p, int box, bool on);

// Writes the flags of the boxes given (the others stay as the store holds them), makes the
// file durable and has the handover watch follow "SecondStart" at once. Fails with the
// store's reason when the file could not be written.
Result<> SaveOptionFlags(Program& p, const std::vector<int>& boxes);

} // namespace kestrin

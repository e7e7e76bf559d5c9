// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "program/DialogLogic.h"
#include "search/SearchRequest.h"

#include <QString>

#include <array>

namespace kestrin {

struct Program;

// The logic of the search dialog frmNetSearch, shaped for its kind: the frames shown, their
// captions, where Frame4 and the buttons stand, the texts typed and the option chosen. OK
// checks the input and leaves the mode and criteria in the request; Cancel leaves the mode at
// the kind.
class SearchDialog : public DialogLogic {
public:
    static constexpr int kHelpContext = 101;
    static constexpr int kDesignWidth = 4455;
    static constexpr int kDesignHeight = 2655;
    static constexpr int kNumberDesignWidth = 3370; // kinds 3 to 5
    static constexpr int kNumberDesignHeight = 2700;

    SearchDialog(Program& p, SearchRequest& request);

    // Shapes the dialog for request.SearchMode (the kind, 1 to 6).
    void load();
    // OK (Command1): the dialog ends accepted with the request filled in; a refusal is shown
    // and the dialog stays open with its input.
    void onOk() override;
    // Cancel (Command2) or Esc, the base's onCancel: the mode stays at the kind.

    int kind = 1;
    QString caption;
    // Frame1 (search strings), Frame2 (date), Frame3 (size or count), Frame4 (options),
    // by number; index 0 unused.
    std::array<bool, 5> frameShown{};
    QString frame3Caption = QStringLiteral("サイズ(&S)");
    QString label1 = QStringLiteral("(K)B");
    std::array<QString, 2> optionCaption = {QStringLiteral("OR(&O)"), QStringLiteral("AND(&A)")};
    int option = 0; // Option1(0) selected at load

    std::array<QString, 5> text1; // Text1(0) to Text1(4)
    QString text2;                // size or count
    QString text3;                // date

    // Design layout in twips (before the font scaling).
    int width = kDesignWidth;
    int height = kDesignHeight;
    int frame4Left = 3000;
    int frame4Top = 60;
    int buttonsLeft = 3000;

private:
    Program& p_;
    SearchRequest& request_;
};

} // namespace kestrin

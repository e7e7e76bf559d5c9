// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/Messages.h"

#include "support/FakePlatform.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrin {
namespace {

using test::FakePlatform;

// Each kind of box: the icon, the buttons and the default button it puts before the user, and
// that a question hands back the user's answer.
TEST(Messages, EachKindShowsItsIconButtonsAndDefault) {
    // One row of the table. Every show returns an Answer so that all rows run through the same
    // loop; say, inform and critical have none to give, so their lambdas return Answer::Ok
    // themselves.
    struct Case {
        const char* name;
        std::function<Answer(Platform&, const QString&)> show;
        Icon icon;
        Buttons buttons;
        int defaultButton;
        Answer answer; // what the user gives; Ok for a box with only OK
    };
    // defaultButton counts places from 1 within the box's own buttons: No is 2 in a YesNo box,
    // Cancel is 3 in a YesNoCancel box. Most questions are answered with a button other than the
    // default, so code that merely handed back the default would fail those rows.
    const Case cases[] = {
        {"say", [](Platform& p, const QString& t) { say(p, t); return Answer::Ok; }, Icon::None,
         Buttons::Ok, 1, Answer::Ok},
        {"inform", [](Platform& p, const QString& t) { inform(p, t); return Answer::Ok; },
         Icon::Information, Buttons::Ok, 1, Answer::Ok},
        {"critical", [](Platform& p, const QString& t) { critical(p, t); return Answer::Ok; },
         Icon::Critical, Buttons::Ok, 1, Answer::Ok},
        {"ask, Yes by default", [](Platform& p, const QString& t) { return ask(p, t, Answer::Yes); },
         Icon::Question, Buttons::YesNo, 1, Answer::No},
        {"ask, No by default", [](Platform& p, const QString& t) { return ask(p, t, Answer::No); },
         Icon::Question, Buttons::YesNo, 2, Answer::Yes},
        {"ask with a warning icon",
         [](Platform& p, const QString& t) { return ask(p, t, Answer::No, Icon::Exclamation); },
         Icon::Exclamation, Buttons::YesNo, 2, Answer::No},
        {"yes, no or cancel, Yes by default",
         [](Platform& p, const QString& t) { return askYesNoCancel(p, t, Answer::Yes); },
         Icon::Question, Buttons::YesNoCancel, 1, Answer::Cancel},
        {"yes, no or cancel, Cancel by default",
         [](Platform& p, const QString& t) { return askYesNoCancel(p, t, Answer::Cancel); },
         Icon::Question, Buttons::YesNoCancel, 3, Answer::No},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new platform for each row, so shown[0] below can only be this row's box.
        FakePlatform platform;
        // Only a box with a choice needs its answer set beforehand; the answer has to be in place
        // before c.show asks for it.
        if (c.buttons != Buttons::Ok)
            platform.answer(c.answer);
        const QString text = QStringLiteral("「a.dat」\n保存しますか？");
        EXPECT_EQ(c.show(platform, text), c.answer);
        // Guards the shown[0] below. A failure here ends the whole test, so the rows after it are
        // not tried.
        ASSERT_EQ(platform.shown.size(), 1u);
        const MessageBox& box = platform.shown[0].box;
        EXPECT_EQ(box.text, text);
        EXPECT_EQ(box.icon, c.icon);
        EXPECT_EQ(box.buttons, c.buttons);
        EXPECT_EQ(box.defaultButton, c.defaultButton);
        EXPECT_TRUE(box.title.isEmpty()) << "the program's name is the title";
    }
}

// A place depends on the box as well as the answer: Cancel is 2 here, but 3 among Yes, No and
// Cancel.
TEST(Messages, CancelStandsSecondInABoxOfTwo) {
    EXPECT_EQ(buttonPlace(Buttons::OkCancel, Answer::Ok), 1);
    EXPECT_EQ(buttonPlace(Buttons::OkCancel, Answer::Cancel), 2);
}

// A platform whose help window does not open.
class NoHelpPlatform : public FakePlatform {
public:
    // The base class is still called, because it records the call in helpCalls; its result is
    // dropped and the failure returned whatever it was.
    Result<> showHelp(HelpCommand command, int context, const QString& keyword) override {
        (void)FakePlatform::showHelp(command, context, keyword);
        return Result<>::failure(QStringLiteral("ヘルプファイルが見つかりません。"),
                                 QStringLiteral("/usr/share/kestrin/help"));
    }
};

TEST(Messages, HelpThatOpensShowsNoBox) {
    FakePlatform platform;
    showHelpOrSay(platform, HelpCommand::Context, 104);
    // The call must be recorded as well as no box shown; otherwise a function that did nothing
    // would pass.
    ASSERT_EQ(platform.helpCalls.size(), 1u);
    EXPECT_EQ(platform.helpCalls[0].context, 104);
    EXPECT_TRUE(platform.shown.empty());
}

TEST(Messages, HelpThatFailsSaysWhyInAPlainBox) {
    NoHelpPlatform platform;
    showHelpOrSay(platform, HelpCommand::Keyword, 0, QStringLiteral("検索"));
    ASSERT_EQ(platform.helpCalls.size(), 1u);
    EXPECT_EQ(platform.helpCalls[0].keyword, QStringLiteral("検索"));
    ASSERT_EQ(platform.shown.size(), 1u);
    // The failure's second string, the path, comes first in corner brackets, and the reason
    // follows on the next line.
    EXPECT_EQ(platform.shown[0].box.text,
              QStringLiteral("「/usr/share/kestrin/help」\nヘルプファイルが見つかりません。"));
    EXPECT_EQ(platform.shown[0].box.icon, Icon::None);
    EXPECT_EQ(platform.shown[0].box.buttons, Buttons::Ok);
}

} // namespace
} // namespace kestrin

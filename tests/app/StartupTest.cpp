// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Startup.h"

#include "catalogue/Saving.h"
#include "frame/Sounds.h"
#include "platform/SettingsStore.h"
#include "program/Program.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// The name the settings are stored under. It has to be the one the program itself uses, or the
// values a test puts in would not be seen.
const QString kApp = QStringLiteral("Kestrin");

// Holds one program and its start-up on a fake platform, where timers fire only when a test says
// so and messages, sounds and settings can be looked at afterwards. The order of the members
// matters: p refers to fake and frame, and startup to p.
struct StartupFixture : ::testing::Test {
    test::TempDir dir;
    test::FakePlatform fake;
    test::FakeFrame frame;
    Program p{fake, &frame};
    Startup startup{p};
    int splashShown = 0;
    int splashClosed = 0;

    void SetUp() override {
        startup.showSplash = [this] { ++splashShown; };
        startup.closeSplash = [this] { ++splashClosed; };
    }

    // Writes past the program, straight to the store. The Program already exists when a test calls
    // this, so options for the start are put in before begin(), and a hand-over is put in after
    // it.
    void put(const QString& section, const QString& key, const QString& value) {
        fake.store.write(kApp, section, key, value);
    }
    QString get(const QString& section, const QString& key) {
        return fake.store.read(kApp, section, key);
    }
    // A small catalogue of the first built-in net.
    QString catalogue(const QString& name) {
        return dir.writeLines(name, {QStringLiteral("NetName=NIFTY-Serve"),
                                     QStringLiteral("Command=FGAL/3"),
                                     QStringLiteral("   2  GBB01234 96/11/28  869017  290 B"),
                                     QStringLiteral("   1  GBB01234 96/11/27  869017  290 A")});
    }
    // The heading in the first line makes this a search result and not a catalogue, a kind that
    // reopening passes over.
    QString searchResult(const QString& name) {
        return dir.writeLines(
            name, {QStringLiteral("[VA200 Search DAT]"), QStringLiteral("NetName=NIFTY-Serve")});
    }
    std::vector<int> openForms() const {
        std::vector<int> forms;
        // Form numbers run from -25 to 50 without 0. The negative ones are looked at too, so a
        // window opened on the wrong side shows up in the comparison, and the result is in
        // ascending order.
        for (int f = -25; f <= 50; ++f)
            if (f != 0 && p.forms[f].inUse())
                forms.push_back(f);
        return forms;
    }
    // Makes the start sound audible (it is silent by default) so that its plays count.
    void hearStart() { p.settings.soundFiles[ProgStart] = QStringLiteral("/sounds/start.wav"); }
    // Stays 0 unless hearStart has set this path as the start sound.
    int startSounds() const { return int(fake.sounds.count(QStringLiteral("/sounds/start.wav"))); }
};

TEST_F(StartupFixture, WithTitleLogoNoSplashAndMenusOnAfterReopening) {
    put(QStringLiteral("Settei"), QStringLiteral("TitleLogo"), QStringLiteral("1"));
    p.commandLine = catalogue(QStringLiteral("a.dat"));
    ASSERT_EQ(startup.begin(), Startup::Outcome::Run);
    // Comes after begin() and before the first timer, in time for both plays of the sound.
    hearStart();
    // Between begin() and the first timer the files are not open yet, so the menus are off and one
    // wait cursor is up.
    EXPECT_FALSE(p.menu.topMenusEnabled);
    EXPECT_EQ(fake.waitDepth, 1);
    fake.fireTimers(1);
    EXPECT_EQ(splashShown, 0);
    EXPECT_TRUE(startup.finished());
    EXPECT_TRUE(p.menu.topMenusEnabled);
    EXPECT_EQ(fake.waitDepth, 0);
    EXPECT_EQ(openForms(), std::vector<int>{1});
    EXPECT_EQ(startSounds(), 2); // at the end of reopening and when start-up finishes
    // The command-line file enters the recent files.
    EXPECT_FALSE(p.settings.recent[0].isEmpty());
}

TEST_F(StartupFixture, SplashStaysOneSecondAndUntilReopeningIsDoneWhicheverEndsFirst) {
    // Both orders need a start of their own, so each round builds its own platform, frame and
    // program instead of using those of the fixture.
    for (bool reopenFirst : {true, false}) {
        SCOPED_TRACE(reopenFirst);
        test::FakePlatform f;
        test::FakeFrame fr;
        Program q{f, &fr};
        Startup s{q};
        int shown = 0, closed = 0;
        s.showSplash = [&] { ++shown; };
        s.closeSplash = [&] { ++closed; };
        ASSERT_EQ(s.begin(), Startup::Outcome::Run);
        q.settings.soundFiles[ProgStart] = QStringLiteral("/sounds/start.wav");
        f.fireTimers(1); // Timer1: the splash shows
        EXPECT_EQ(shown, 1);
        EXPECT_FALSE(s.finished());
        // Once the splash is up, the 1 timer reopens the files and the 1000 timer ends the
        // splash's second. Whichever fires first must leave the start unfinished and the menus
        // off; the other one then finishes it.
        f.fireTimers(reopenFirst ? 1 : 1000);
        EXPECT_FALSE(s.finished());
        EXPECT_FALSE(q.menu.topMenusEnabled);
        f.fireTimers(reopenFirst ? 1000 : 1);
        EXPECT_TRUE(s.finished());
        EXPECT_EQ(closed, 1);
        EXPECT_TRUE(q.menu.topMenusEnabled);
        EXPECT_EQ(f.waitDepth, 0);
        // Firing both again shows that nothing is left over: the splash is not closed a second
        // time and the sound is not played a third.
        f.fireTimers(1);
        f.fireTimers(1000);
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(f.sounds.count(QStringLiteral("/sounds/start.wav")), 2);
    }
}

TEST_F(StartupFixture, ReopensRecordedFilesWithTheirStateAndSkipsOthers) {
    put(QStringLiteral("Settei"), QStringLiteral("EndFileOpen"), QStringLiteral("1"));
    put(QStringLiteral("Settei"), QStringLiteral("TitleLogo"), QStringLiteral("1"));
    const QString a = catalogue(QStringLiteral("a.dat"));
    const QString b = catalogue(QStringLiteral("b.dat"));
    put(QStringLiteral("EndFiles"), QStringLiteral("File1"), a);
    put(QStringLiteral("EndFiles"), QStringLiteral("WindowState1"), QStringLiteral("1"));
    // Files 2, 4 and 5 are each skipped for a different reason: a search result, a file that is
    // gone, and a text that is no catalogue.
    put(QStringLiteral("EndFiles"), QStringLiteral("File2"), searchResult(QStringLiteral("r.dat")));
    put(QStringLiteral("EndFiles"), QStringLiteral("File3"), b);
    put(QStringLiteral("EndFiles"), QStringLiteral("WindowState3"), QStringLiteral("0"));
    put(QStringLiteral("EndFiles"), QStringLiteral("File4"), dir.file(QStringLiteral("gone.dat")));
    put(QStringLiteral("EndFiles"), QStringLiteral("File5"),
        dir.writeLines(QStringLiteral("plain.txt"), {QStringLiteral("hello")}));
    ASSERT_EQ(startup.begin(), Startup::Outcome::Run);
    fake.fireTimers(1);
    // Slots 1 and 3 of the last run come back as forms 1 and 2.
    EXPECT_EQ(openForms(), (std::vector<int>{1, 2}));
    EXPECT_EQ(p.forms[1].path, a);
    EXPECT_EQ(p.forms[2].path, b);
    // states is indexed by form number plus 25, so that form -25 falls on 0. The state follows the
    // file and not the slot: form 2 gets the value of WindowState3.
    EXPECT_EQ(frame.states[1 + 25], 1); // minimised again
    EXPECT_EQ(frame.states[2 + 25], 0); // default state
    // Skipped files raise no message.
    EXPECT_TRUE(fake.shown.empty()) << fake.messageTexts().join(u'|').toStdString();
    EXPECT_FALSE(p.closingFlag);
    // Reopening is not opening: the recent files are left alone.
    EXPECT_TRUE(p.settings.recent[0].isEmpty());
}

TEST_F(StartupFixture, ALimitDuringReopeningLeavesTheRestClosed) {
    put(QStringLiteral("Settei"), QStringLiteral("EndFileOpen"), QStringLiteral("1"));
    put(QStringLiteral("Settei"), QStringLiteral("TitleLogo"), QStringLiteral("1"));
    // Three files are recorded so that a start which went on after the limit would show its
    // message more than once.
    for (int n = 1; n <= 3; ++n)
        put(QStringLiteral("EndFiles"), QStringLiteral("File%1").arg(n),
            catalogue(QStringLiteral("f%1.dat").arg(n)));
    ASSERT_EQ(startup.begin(), Startup::Outcome::Run);
    // Only the count is raised, and no window is really open. It is set after begin() and before
    // the timer that reopens the files.
    p.forms.OpenDataCount = FormTable::kMaxData; // every data window taken
    fake.fireTimers(1);
    EXPECT_EQ(
        fake.messageTexts().filter(QStringLiteral("50個以上ウィンドウを表示できません。")).size(),
        1);
    // The stop raised by the limit must not outlast the reopening.
    EXPECT_FALSE(p.stopFlag);
}

// The first copy says nothing about a missing file. A second start given one reports it and ends,
// as a later test shows.
TEST_F(StartupFixture, MissingCommandLineFileIsIgnoredQuietly) {
    put(QStringLiteral("Settei"), QStringLiteral("TitleLogo"), QStringLiteral("1"));
    p.commandLine = dir.file(QStringLiteral("none.dat"));
    ASSERT_EQ(startup.begin(), Startup::Outcome::Run);
    fake.fireTimers(1);
    EXPECT_TRUE(openForms().empty());
    EXPECT_TRUE(fake.shown.empty());
}

TEST_F(StartupFixture, ExtraFilesOpenAfterTheCommandLine) {
    put(QStringLiteral("Settei"), QStringLiteral("TitleLogo"), QStringLiteral("1"));
    p.commandLine = catalogue(QStringLiteral("a.dat"));
    // Has to be set before begin(). The forms are numbered in the order of opening, so c.dat is
    // form 3.
    startup.extraFiles = {catalogue(QStringLiteral("b.dat")), catalogue(QStringLiteral("c.dat"))};
    ASSERT_EQ(startup.begin(), Startup::Outcome::Run);
    fake.fireTimers(1);
    ASSERT_EQ(openForms(), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(p.forms[3].path.endsWith(QStringLiteral("c.dat")));
}

TEST_F(StartupFixture, SecondStartHandsItsFileOverAndEnds) {
    fake.otherCopyRunning = true;
    p.commandLine = catalogue(QStringLiteral("a.dat"));
    EXPECT_EQ(startup.begin(), Startup::Outcome::HandedOver);
    // The path is left in the settings, where the watch of the running copy picks it up.
    EXPECT_EQ(get(QStringLiteral("Settei"), QStringLiteral("Command")), p.commandLine);
    EXPECT_TRUE(fake.shown.empty());
    // This copy ends here and no timer of it will fire, so begin() itself has to take the wait
    // cursor back.
    EXPECT_EQ(fake.waitDepth, 0);
}

TEST_F(StartupFixture, SecondStartHandsEveryFileOverInItsOrder) {
    fake.otherCopyRunning = true;
    p.commandLine = catalogue(QStringLiteral("a.dat"));
    const QString b = catalogue(QStringLiteral("b.dat"));
    const QString c = catalogue(QStringLiteral("c.dat"));
    // The missing name stands between two good ones: it must drop out without a message and
    // without leaving an empty line in the joined value.
    startup.extraFiles = {b, dir.file(QStringLiteral("missing.dat")), c};
    EXPECT_EQ(startup.begin(), Startup::Outcome::HandedOver);
    EXPECT_EQ(get(QStringLiteral("Settei"), QStringLiteral("Command")),
              p.commandLine + u'\n' + b + u'\n' + c);
    EXPECT_TRUE(fake.shown.empty());
}

// With no file there is nothing to hand over, so the start is refused with a message and Command
// stays empty for the running copy.
TEST_F(StartupFixture, SecondStartWithoutFileIsRefused) {
    fake.otherCopyRunning = true;
    EXPECT_EQ(startup.begin(), Startup::Outcome::Refused);
    ASSERT_EQ(fake.shown.size(), 1u);
    EXPECT_EQ(fake.shown[0].box.text,
              QStringLiteral("このプログラムは複数起動できない設定になっています！"));
    EXPECT_EQ(fake.shown[0].box.icon, Icon::Critical);
    ASSERT_EQ(fake.sounds.size(), 1);
    EXPECT_TRUE(fake.sounds[0].endsWith(QStringLiteral("sounds/media/chord.wav")));
    EXPECT_TRUE(get(QStringLiteral("Settei"), QStringLiteral("Command")).isEmpty());
}

TEST_F(StartupFixture, SecondStartGivenWhatIsNoFileSaysSoAndHandsNothingOver) {
    // A folder with the ending of a catalogue: it exists, so a test for existence alone would let
    // it through. It has a message of its own, different from that for a missing file.
    QDir().mkpath(dir.file(QStringLiteral("folder.dat")));
    const struct {
        QString path;
        QString text;
    } cases[] = {
        {dir.file(QStringLiteral("none.dat")),
         u'「' + dir.file(QStringLiteral("none.dat")) +
             QStringLiteral("」\nファイルが見つかりません。")},
        {dir.file(QStringLiteral("folder.dat")),
         u'「' + dir.file(QStringLiteral("folder.dat")) +
             QStringLiteral("」\nファイルではないので開けません。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        // A new platform for each case, so that its one message and its store are not mixed with
        // those of the case before.
        test::FakePlatform second;
        second.otherCopyRunning = true;
        Program q{second};
        Startup start{q};
        q.commandLine = c.path;
        EXPECT_EQ(start.begin(), Startup::Outcome::Refused);
        ASSERT_EQ(second.shown.size(), 1u);
        EXPECT_EQ(second.shown[0].box.text, c.text);
        EXPECT_EQ(second.shown[0].box.icon, Icon::Critical);
        EXPECT_TRUE(
            second.store.read(kApp, QStringLiteral("Settei"), QStringLiteral("Command")).isEmpty());
        EXPECT_EQ(second.waitDepth, 0);
    }
}

TEST_F(StartupFixture, ABrokenStoreAndAnUnusableLockAreToldOnceAndStartUpGoesOn) {
    // Two independent troubles at once. They are shown in one box with an empty line between them,
    // and neither keeps the program from running.
    fake.store.loadNotice =
        QStringLiteral("設定ファイル「/c/Kestrin.ini」は壊れていて読めません。");
    fake.lockError = QStringLiteral("ロックファイル「/run/kestrin.lock」を使えません。");
    EXPECT_EQ(startup.begin(), Startup::Outcome::Run);
    ASSERT_EQ(fake.shown.size(), 1u);
    EXPECT_EQ(fake.shown[0].box.text,
              QStringLiteral("設定ファイル「/c/Kestrin.ini」は壊れていて読めません。\n\n"
                             "ロックファイル「/run/kestrin.lock」を使えません。"));
    EXPECT_EQ(fake.shown[0].box.icon, Icon::None);
    // Goes through the whole start with its splash, to show that the notice does not come again
    // later on.
    fake.fireTimers(1);
    fake.fireTimers(1);
    fake.fireTimers(1000);
    EXPECT_TRUE(startup.finished());
    EXPECT_EQ(fake.shown.size(), 1u);
}

// SecondStart at 1 lets the start run although another copy is there. The value is put under
// Command after begin(), so it would still be there for a watch to find.
TEST_F(StartupFixture, SeveralCopiesAllowedSkipsTheLockAndTheWatch) {
    fake.otherCopyRunning = true;
    put(QStringLiteral("Settei"), QStringLiteral("SecondStart"), QStringLiteral("1"));
    EXPECT_EQ(startup.begin(), Startup::Outcome::Run);
    put(QStringLiteral("Settei"), QStringLiteral("Command"), catalogue(QStringLiteral("a.dat")));
    fake.fireTimers(1);
    fake.fireTimers(1000);
    // By now a watch would have had two turns to open the file.
    fake.fireTimers(1000);
    EXPECT_TRUE(openForms().empty());
}

TEST_F(StartupFixture, RunningCopyTakesTheHandoverOnceAndOnlyWhenIdle) {
    put(QStringLiteral("Settei"), QStringLiteral("TitleLogo"), QStringLiteral("1"));
    // A value left from before this start is addressed to nobody any more: begin() clears it, and
    // the watch never tries to open it.
    put(QStringLiteral("Settei"), QStringLiteral("Command"), QStringLiteral("/stale"));
    ASSERT_EQ(startup.begin(), Startup::Outcome::Run);
    EXPECT_TRUE(get(QStringLiteral("Settei"), QStringLiteral("Command")).isEmpty());
    fake.fireTimers(1);

    const QString a = catalogue(QStringLiteral("a.dat"));
    put(QStringLiteral("Settei"), QStringLiteral("Command"), a);
    fake.modal = true; // a message box is open: the value waits
    fake.fireTimers(1000);
    EXPECT_TRUE(openForms().empty());
    // The value has to stay in the store while the box is open, or the file would be lost instead
    // of waiting.
    EXPECT_EQ(get(QStringLiteral("Settei"), QStringLiteral("Command")), a);

    fake.modal = false;
    fake.fireTimers(1000);
    EXPECT_EQ(openForms(), std::vector<int>{1});
    EXPECT_TRUE(get(QStringLiteral("Settei"), QStringLiteral("Command")).isEmpty());
    // A file handed over counts as opened by the user and enters the recent files, unlike one
    // reopened from the last run.
    EXPECT_EQ(p.settings.recent[0], a);
    // The value was cleared when it was taken, so the next turn of the watch opens nothing.
    fake.fireTimers(1000);
    EXPECT_EQ(openForms(), std::vector<int>{1});

    // Several files handed over at once open in their order.
    const QString b = catalogue(QStringLiteral("b.dat"));
    const QString c = catalogue(QStringLiteral("c.dat"));
    // The same form in which a second start writes several files: one path to a line.
    put(QStringLiteral("Settei"), QStringLiteral("Command"), b + u'\n' + c);
    fake.fireTimers(1000);
    EXPECT_EQ(openForms(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p.forms[2].path, b);
    EXPECT_EQ(p.forms[3].path, c);
}

// A handed-over name is the file the second start was given, never a pattern.
TEST_F(StartupFixture, AHandedOverNameWithAWildcardIsOneFile) {
    put(QStringLiteral("Settei"), QStringLiteral("TitleLogo"), QStringLiteral("1"));
    ASSERT_EQ(startup.begin(), Startup::Outcome::Run);
    fake.fireTimers(1);
    // The star is part of a real file name here. Read as a pattern it would match a.dat as well
    // and open two forms.
    const QString star = catalogue(QStringLiteral("*.dat"));
    catalogue(QStringLiteral("a.dat"));
    // "?.dat" would match both files as a pattern, but no file has that name, so it is reported as
    // missing while the first name still opens.
    put(QStringLiteral("Settei"), QStringLiteral("Command"),
        star + u'\n' + dir.file(QStringLiteral("?.dat")));
    fake.fireTimers(1000);
    EXPECT_EQ(openForms(), std::vector<int>{1});
    EXPECT_EQ(p.forms[1].path, star);
    EXPECT_EQ(fake.messageTexts(), QStringList{u'「' + dir.file(QStringLiteral("?.dat")) +
                                               QStringLiteral("」\nファイルが見つかりません。")});
}

TEST_F(StartupFixture, CancelAtShutdownKeepsTheProgramAndEarlierClosesStand) {
    put(QStringLiteral("Settei"), QStringLiteral("TitleLogo"), QStringLiteral("1"));
    ASSERT_EQ(startup.begin(), Startup::Outcome::Run);
    fake.fireTimers(1);
    ReopenAtStart(p, {catalogue(QStringLiteral("a.dat")), catalogue(QStringLiteral("b.dat")),
                      catalogue(QStringLiteral("c.dat"))});
    ASSERT_EQ(openForms(), (std::vector<int>{1, 2, 3}));
    // Form 2 is the only one with changes and so the only one that asks. The current form is set
    // to 3 to see that it is kept.
    p.forms[2].changed = true;
    p.CurrentForm = 3;

    fake.answer(Answer::Cancel, QStringLiteral("データが変更されています。保存しますか？"));
    EXPECT_FALSE(Shutdown(p));
    // Form 1 was closed before the question came up and stays closed; Cancel keeps form 2 and
    // everything after it.
    EXPECT_EQ(openForms(), (std::vector<int>{2, 3}));
    EXPECT_EQ(p.CurrentForm, 3);
    // The flags and the wait cursor must be back at rest, because the program goes on working
    // after a Cancel.
    EXPECT_FALSE(p.closingFlag);
    EXPECT_FALSE(p.stopFlag);
    EXPECT_EQ(fake.waitDepth, 0);
    EXPECT_TRUE(get(QStringLiteral("Settei"), QStringLiteral("ToolVis")).isEmpty()); // not saved

    // No closes form 2 without saving it. This time the shutdown runs to its end, and that is when
    // the settings are written.
    fake.answer(Answer::No);
    EXPECT_TRUE(Shutdown(p));
    EXPECT_TRUE(openForms().empty());
    EXPECT_EQ(get(QStringLiteral("Settei"), QStringLiteral("ToolVis")), QStringLiteral("1"));
}

TEST_F(StartupFixture, ShutdownRecordsOpenFilesForTheNextStart) {
    put(QStringLiteral("Settei"), QStringLiteral("EndFileOpen"), QStringLiteral("1"));
    put(QStringLiteral("Settei"), QStringLiteral("TitleLogo"), QStringLiteral("1"));
    // Stands for a record of an earlier run, in a slot higher than this run will use. Overwriting
    // the slots in use would not remove it, so the shutdown has to clear it.
    put(QStringLiteral("EndFiles"), QStringLiteral("File7"), QStringLiteral("/old/run.dat"));
    put(QStringLiteral("EndFiles"), QStringLiteral("WindowState7"), QStringLiteral("2"));
    ASSERT_EQ(startup.begin(), Startup::Outcome::Run);
    fake.fireTimers(1);
    // The record of the last run is still there until this run ends.
    EXPECT_EQ(get(QStringLiteral("EndFiles"), QStringLiteral("File7")),
              QStringLiteral("/old/run.dat"));
    const QString a = catalogue(QStringLiteral("a.dat"));
    const QString b = catalogue(QStringLiteral("b.dat"));
    const QString c = catalogue(QStringLiteral("c.dat"));
    p.commandLine.clear();
    ReopenAtStart(p, {a, b, c});
    ASSERT_EQ(openForms(), (std::vector<int>{1, 2, 3}));
    // Minimises form 3, at index 28, so that its state has something to record.
    frame.states[3 + 25] = 1;
    // Leaves a gap between forms 1 and 3. Files are recorded under their form number, so File2
    // ends empty and c.dat stays in File3.
    p.withForm(2, [&] { ASSERT_TRUE(CloseForm(p)); });

    ASSERT_TRUE(Shutdown(p));
    EXPECT_EQ(get(QStringLiteral("EndFiles"), QStringLiteral("File1")), a);
    EXPECT_TRUE(get(QStringLiteral("EndFiles"), QStringLiteral("File2")).isEmpty());
    EXPECT_EQ(get(QStringLiteral("EndFiles"), QStringLiteral("File3")), c);
    EXPECT_EQ(get(QStringLiteral("EndFiles"), QStringLiteral("WindowState3")), QStringLiteral("1"));
    EXPECT_TRUE(get(QStringLiteral("EndFiles"), QStringLiteral("File7")).isEmpty());

    // The next start opens both; they become forms 1 and 2.
    test::FakeFrame nextFrame;
    // Works on the same store with a new frame, so the window state checked at the end can have
    // come only from the record.
    Program next{fake, &nextFrame};
    Startup again{next};
    ASSERT_EQ(again.begin(), Startup::Outcome::Run);
    fake.fireTimers(1);
    EXPECT_TRUE(next.forms[1].inUse());
    EXPECT_TRUE(next.forms[2].inUse());
    EXPECT_FALSE(next.forms[3].inUse());
    // Reopening closes the gap: File3 becomes form 2 and brings its minimised state along.
    EXPECT_EQ(next.forms[2].path, c);
    EXPECT_EQ(nextFrame.states[2 + 25], 1);
}

// A relative name is joined to the folder and its ".." is resolved, with the case of the name
// kept. An absolute path ignores the folder, and an empty argument stays empty instead of turning
// into the folder itself.
TEST(CommandLine, FirstArgumentIsMadeAbsolute) {
    EXPECT_EQ(absoluteArgument(QStringLiteral("a.dat"), QStringLiteral("/home/u/dat")),
              QStringLiteral("/home/u/dat/a.dat"));
    EXPECT_EQ(absoluteArgument(QStringLiteral("../x/A.DAT"), QStringLiteral("/home/u/dat")),
              QStringLiteral("/home/u/x/A.DAT"));
    EXPECT_EQ(absoluteArgument(QStringLiteral("/abs/b.dat"), QStringLiteral("/home")),
              QStringLiteral("/abs/b.dat"));
    EXPECT_TRUE(absoluteArgument(QString(), QStringLiteral("/home")).isEmpty());
}

} // namespace
} // namespace kestrin

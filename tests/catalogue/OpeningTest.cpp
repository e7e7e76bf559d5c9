// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/Opening.h"

#include "catalogue/LibraryInfoDialog.h"
#include "catalogue/Saving.h"
#include "program/Program.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace kestrin;

namespace {

// Checks how a request to open files turns into windows: the slot, caption, marks and links a file
// gets, the messages shown, and what remains after a refusal or failure. A test writes files into
// a temporary folder, queues answers, runs OpenFiles, LoadDataFile or OpenCommand, then reads the
// form slots, settings and the fakes' records. Answers must be queued before the call that asks.
// Data files fill slots from 1 upwards, search results start at -25. The platform and frame are
// declared before the Program because members are constructed in that order and it takes both.
class OpeningTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::FakePlatform platform;
    test::FakeFrame frame;
    Program p{platform, &frame};

    // A NIFTY-Serve data file with the given entries.
    QString dataFile(const QString& name,
                     const QStringList& entries = {QStringLiteral("   1  entry")},
                     const QString& net = QStringLiteral("NIFTY-Serve")) {
        // The two header lines come first, so a file made with the defaults names a known net and
        // opens without the library information dialog.
        QStringList lines{QStringLiteral("NetName=") + net, QStringLiteral("Command=FGAL/3")};
        lines += entries;
        return dir.writeLines(name, lines);
    }
    int openData() const { return p.forms.OpenDataCount; }
    QStringList texts() const { return platform.messageTexts(); }
    // The library information dialog answered OK with a net.
    void answerNetDialog(int net) {
        // The net is captured by value because the handler runs later, when OpenFiles shows the
        // dialog and this function has long returned. It writes to the slot that is current at
        // that moment and sets NetSetDone, which is what tells OK from a cancel. The handler stays
        // installed for later dialogs of the same test.
        frame.onNetSet = [this, net](LibraryInfoDialog&) {
            p.forms[p.CurrentForm].net = net;
            p.NetSetDone = true;
        };
    }
};

TEST_F(OpeningTest, LoadsAndShowsADataFile) {
    // The entries are written oldest first, and the second carries a star. Loading has to turn the
    // order round and move the star out of the text into the mark, so entry 1 is "   2  new" with
    // ExistingMark.
    const QString path = dataFile(QStringLiteral("abc.dat"),
                                  {QStringLiteral("   1  old"), QStringLiteral("*   2  new")});
    OpenFiles(p, path);
    const FormSlot& s = p.forms[1];
    // Only the caption shows the name in capitals; the path keeps the spelling it was opened with.
    EXPECT_EQ(s.caption, u"NIFTY-Serve [ABC.DAT]");
    EXPECT_EQ(s.path, path);
    ASSERT_EQ(s.entryCount(), 2);
    EXPECT_EQ(s.entry(1), u"   2  new") << "shown newest first";
    EXPECT_EQ(s.mark(1), MarkState::ExistingMark);
    EXPECT_FALSE(s.changed);
    EXPECT_EQ(openData(), 1);
    EXPECT_EQ(frame.created, std::vector<int>{1});
    // Slots run from -25, so the frame's arrays are offset by 25: slot 1 is element 26.
    EXPECT_GE(frame.repaints[1 + 25], 1);
    EXPECT_EQ(p.settings.recent[0], path);
    EXPECT_EQ(p.settings.LastDirectory, dir.path());
    EXPECT_TRUE(p.menu.anyData);
    // The gauge has moved during the load but is hidden again at the end, and a wait depth of 0
    // means that each start of the wait cursor was matched by an end.
    EXPECT_FALSE(p.status.gaugeVisible);
    EXPECT_GT(frame.gaugeChanges, 0);
    EXPECT_EQ(platform.waitDepth, 0);
    EXPECT_TRUE(platform.shown.empty());
    EXPECT_EQ(p.forms.totals().existingMarks, 1);
}

TEST_F(OpeningTest, RefusedAndQuestionableExtensions) {
    // The content is a valid header, so the refusal can come from the extension alone. The mixed
    // case of "Exe" shows that it is compared without regard to case and quoted in capitals.
    const QString exe =
        dir.writeLines(QStringLiteral("tool.Exe"), {QStringLiteral("NetName=PC-VAN")});
    OpenFiles(p, exe);
    ASSERT_EQ(texts().size(), 1);
    EXPECT_EQ(texts()[0], exe + QStringLiteral("\n拡張子が「EXE」のファイルは開けません。"));
    EXPECT_EQ(platform.shown[0].box.icon, Icon::Critical);

    const QString lzh = dir.writeLines(QStringLiteral("a.lzh"), {QStringLiteral("NetName=PC-VAN")});
    platform.answer(Answer::No);
    OpenFiles(p, lzh);
    EXPECT_EQ(texts().last(),
              lzh + QStringLiteral("\n圧縮ファイルの可能性があります。開きますか？"));
    EXPECT_EQ(platform.shown.back().box.buttons, Buttons::YesNo);
    // Button 2 of a Yes/No box is No, so pressing Enter at once does not open a file that may be
    // compressed.
    EXPECT_EQ(platform.shown.back().box.defaultButton, 2);
    EXPECT_EQ(openData(), 0);
    EXPECT_TRUE(p.settings.recent[0].isEmpty()) << "nothing was loaded";

    const QString ex_ =
        dir.writeLines(QStringLiteral("setup.ex_"), {QStringLiteral("NetName=PC-VAN")});
    // The answer is given with a part of the question it belongs to, which ties the Yes to the
    // compressed file question and not to some other box.
    platform.answer(Answer::Yes, QStringLiteral("圧縮ファイルの可能性"));
    OpenFiles(p, ex_);
    EXPECT_EQ(openData(), 1);
}

TEST_F(OpeningTest, MissingFileGoesOnWithTheNextName) {
    dataFile(QStringLiteral("b.dat"));
    // A request for several files is the folder, then the bare names, with a null character
    // between the parts. The missing name stands first, so b.dat opens only if the loop goes on
    // after the message.
    OpenFiles(p, dir.path() + QChar(0) + QStringLiteral("gone.dat") + QChar(0) +
                     QStringLiteral("b.dat"));
    ASSERT_EQ(texts().size(), 1);
    // The message gives the full path, put together from the folder and the name in the request.
    EXPECT_EQ(texts()[0], u'「' + dir.file(QStringLiteral("gone.dat")) +
                              QStringLiteral("」\nファイルが見つかりません。"));
    EXPECT_EQ(platform.shown[0].box.icon, Icon::Critical);
    EXPECT_EQ(platform.sounds.size(), 1) << "the SearchEnd sound";
    EXPECT_EQ(openData(), 1);
}

TEST_F(OpeningTest, AlreadyOpenAsksAndYesOpensASecondWindow) {
    const QString path = dataFile(QStringLiteral("abc.dat"));
    OpenFiles(p, path);
    platform.answer(Answer::No);
    OpenFiles(p, path);
    EXPECT_EQ(texts().last(),
              u'「' + path + QStringLiteral("」は既に開かれています。\nもう一つ開きますか？"));
    EXPECT_EQ(openData(), 1);
    // The same file through another spelling of its path.
    platform.answer(Answer::Yes, QStringLiteral("既に開かれています"));
    // Comparing the strings alone would miss this one, as "/./abc.dat" differs from the path
    // stored in slot 1. The question must still come, and its Yes puts the file into slot 2.
    OpenFiles(p, dir.path() + QStringLiteral("/./abc.dat"));
    EXPECT_EQ(openData(), 2);
    EXPECT_EQ(p.forms[2].caption, p.forms[1].caption);
}

TEST_F(OpeningTest, MultipleSelectionAndWildcard) {
    for (const char* n : {"c.dat", "a.DAT", "b.dat"})
        dataFile(QString::fromUtf8(n));
    dir.write(QStringLiteral("sub.dat/x"), ""); // a folder that matches the pattern
    const QString request = dir.path() + QChar(0) + QStringLiteral("c.dat") + QChar(0) +
                            QStringLiteral("a.DAT") + QChar(0) + QStringLiteral("b.dat");
    OpenFiles(p, request);
    ASSERT_EQ(openData(), 3);
    // Slots follow the order of the request, not the alphabet: c.dat takes slot 1, a.DAT slot 2
    // and b.dat slot 3.
    EXPECT_EQ(p.forms[1].caption, u"NIFTY-Serve [C.DAT]");
    EXPECT_EQ(p.forms[2].path, dir.file(QStringLiteral("a.DAT"))) << "paths keep their case";
    EXPECT_EQ(p.forms[3].caption, u"NIFTY-Serve [B.DAT]");
    // The recent list gets the request as one entry, null characters included, rather than one
    // entry for each of the three files.
    EXPECT_EQ(p.settings.recent[0], request);
    EXPECT_EQ(p.settings.LastDirectory, dir.path());

    // The three windows have to go first. Left open, each match of the pattern would raise the
    // already open question, and the count below would not start from 0.
    CloseAllCommand(p);
    const QString pattern = dir.path() + QStringLiteral("/*.dat");
    OpenFiles(p, pattern);
    EXPECT_EQ(openData(), 3) << "matched ignoring case, folders left out";
    EXPECT_EQ(p.settings.recent[0], pattern);
    EXPECT_TRUE(platform.shown.empty());
}

TEST_F(OpeningTest, WindowLimitStopsTheRequest) {
    for (int i = 0; i < 49; ++i)
        OpenFiles(p, dataFile(QStringLiteral("f%1.dat").arg(i)));
    ASSERT_EQ(openData(), 49);
    // With 49 windows open there is room for one more. f0.dat takes the 50th place, f1.dat meets
    // the limit, and f2.dat is not tried, which is why the message is counted once and not twice.
    const QString request = dir.path() + QChar(0) + QStringLiteral("f0.dat") + QChar(0) +
                            QStringLiteral("f1.dat") + QChar(0) + QStringLiteral("f2.dat");
    platform.answer(Answer::Yes, QStringLiteral("既に開かれています"));
    platform.answer(Answer::Yes, QStringLiteral("既に開かれています"));
    OpenFiles(p, request);
    EXPECT_EQ(openData(), 50);
    EXPECT_EQ(texts().count(QStringLiteral("50個以上ウィンドウを表示できません。")), 1);
    EXPECT_FALSE(p.stopFlag) << "cleared at the end of the request";
    // The request still becomes the newest recent entry, since its first file was loaded before
    // the limit stopped it.
    EXPECT_EQ(p.settings.recent[0], request);

    // The limit is tested before the dialog, so the user does not choose a file that could not be
    // shown.
    OpenCommand(p);
    EXPECT_EQ(texts().count(QStringLiteral("50個以上ウィンドウを表示できません。")), 2);
    EXPECT_TRUE(platform.fileRequests.empty()) << "the dialog is not shown";

    // A saved search result still opens into a result slot.
    const QString result =
        dir.writeLines(QStringLiteral("r.dat"), {QStringLiteral("[VA200 Search DAT]"),
                                                 QStringLiteral("NetName=NIFTY-Serve")});
    // Result windows have a count and a limit of their own, so 50 open data windows do not keep
    // this one out.
    OpenFiles(p, result);
    EXPECT_EQ(p.forms.OpenResultCount, 1);
}

TEST_F(OpeningTest, ResultWindowLimit) {
    const QString result =
        dir.writeLines(QStringLiteral("r.dat"), {QStringLiteral("[VA200 Search DAT]"),
                                                 QStringLiteral("NetName=NIFTY-Serve")});
    for (int i = 0; i < 25; ++i)
        OpenFiles(p, result); // results are never "already open"
    EXPECT_EQ(p.forms.OpenResultCount, 25);
    OpenFiles(p, result);
    // The whole list of messages is compared: the 26th open gives the limit message, and the 25
    // before it gave none, not even the already open question for the same path.
    EXPECT_EQ(texts(), QStringList{QStringLiteral("25個以上ウィンドウを表示できません。")});
    EXPECT_EQ(p.forms.OpenResultCount, 25);
}

TEST_F(OpeningTest, EntryLimitKeepsTheFirst10000) {
    QStringList lines;
    // This writes 10001 entries, one more than a window takes, numbered downwards so that the
    // newest comes first.
    for (int i = 10001; i >= 1; --i)
        lines << QStringLiteral("%1  e").arg(i, 5);
    OpenFiles(p, dataFile(QStringLiteral("big.dat"), lines));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("10000行を超えましたこれ以上開けません。")});
    EXPECT_EQ(p.forms[1].entryCount(), 10000);
    EXPECT_EQ(openData(), 1) << "the file is still shown";

    // Exactly 10000 entries are left, the largest number that fits. The message count therefore
    // stays at the 1 from big.dat.
    lines.removeFirst();
    OpenFiles(p, dataFile(QStringLiteral("full.dat"), lines));
    EXPECT_EQ(texts().size(), 1)
        << "a file that ends right after its 10000th entry gives no message";
    // The limit holds for each slot and not for the sum: two full windows make 20000.
    EXPECT_EQ(p.forms.totals().entryCount, 20000);
}

TEST_F(OpeningTest, FileWithoutANetAsksForTheLibraryInformation) {
    const QString empty = dir.write(QStringLiteral("empty.dat"), "");
    OpenFiles(p, empty);
    // No handler is installed yet, so the dialog ends without NetSetDone and counts as cancelled.
    // The slot taken for the load has to be given back.
    EXPECT_EQ(frame.netSetDialogs, 1);
    EXPECT_EQ(openData(), 0) << "cancelled: not opened";
    EXPECT_FALSE(p.forms[1].inUse());
    EXPECT_EQ(p.settings.recent[0], empty) << "still a load performed";

    answerNetDialog(2);
    // A net name that is not known is treated like a missing one: the dialog comes up, and net 2
    // from the handler makes the caption begin with PC-VAN.
    const QString readme = dir.writeLines(
        QStringLiteral("readme"), {QStringLiteral("NetName=nowhere"), QStringLiteral("line")});
    OpenFiles(p, readme);
    ASSERT_EQ(openData(), 1);
    EXPECT_EQ(p.forms[1].caption, u"PC-VAN [README]");
    EXPECT_TRUE(p.forms[1].changed) << "the dialog's OK counts as a change";
    EXPECT_TRUE(platform.shown.empty());
}

TEST_F(OpeningTest, SearchResultLinksToTheFirstMatch) {
    dataFile(QStringLiteral("one.dat"),
             {QStringLiteral("   3  gamma"), QStringLiteral("   2  beta"),
              QStringLiteral("   1  alpha")});
    dataFile(QStringLiteral("two.dat"),
             {QStringLiteral("   2  beta"), QStringLiteral("   1  delta")});
    OpenFiles(p, dir.file(QStringLiteral("one.dat")));
    OpenFiles(p, dir.file(QStringLiteral("two.dat")));
    // In a result row the command is padded to a fixed column and the text of the entry follows.
    // The link is found by looking for that text under that command in the open data windows, so
    // both files must be open before the result is.
    const QString prefix = QStringLiteral("FGAL/3          ");
    // The marker is accepted with a blank in front. The header lines do not count as entries,
    // which leaves five rows, among them one that occurs twice, one without a match and one
    // shorter than the prefix.
    const QString result = dir.writeLines(
        QStringLiteral("found.dat"),
        {QStringLiteral(" [VA200 Search DAT]"), QStringLiteral("NetName=NIFTY-Serve"),
         QStringLiteral("Command=IGNORED"), QStringLiteral("Msg1=データ名"),
         prefix + QStringLiteral("   1  delta"), prefix + QStringLiteral("   2  beta"),
         prefix + QStringLiteral("   9  none"), prefix + QStringLiteral("   2  beta"),
         QStringLiteral("short")});
    OpenFiles(p, result);
    const FormSlot& r = p.forms[-25];
    ASSERT_TRUE(r.inUse());
    EXPECT_EQ(r.caption, u"NIFTY-Serve [検索結果]");
    EXPECT_EQ(r.path, result);
    EXPECT_TRUE(r.Command.isEmpty());
    ASSERT_EQ(r.entryCount(), 5);
    // Entries are numbered from 1 but the links lie in a vector from 0, hence the i - 1. Form 0
    // with index 0 means that the row has no link.
    auto link = [&r](int i) {
        return std::pair<int, int>(r.links[size_t(i - 1)].form, r.links[size_t(i - 1)].index);
    };
    // "   1  delta" is the second entry of two.dat, which sits in slot 2, so the pair is (2, 2).
    EXPECT_EQ(link(1), std::make_pair(2, 2));
    EXPECT_EQ(link(2), std::make_pair(1, 2)) << "the first data slot wins";
    EXPECT_EQ(link(3), std::make_pair(0, 0));
    EXPECT_EQ(link(4), std::make_pair(1, 2));
    // "short" ends before the column where the entry text would begin; it stays a row of its own
    // without a link.
    EXPECT_EQ(link(5), std::make_pair(0, 0));
    EXPECT_EQ(p.forms.OpenResultCount, 1);
    EXPECT_EQ(openData(), 2);

    // The marker in lower case makes an ordinary data file, the marker line skipped.
    const QString lower =
        dir.writeLines(QStringLiteral("lower.dat"),
                       {QStringLiteral("[va200 search dat]"), QStringLiteral("NetName=NIFTY-Serve"),
                        QStringLiteral("   1  x")});
    OpenFiles(p, lower);
    // Slots 1 and 2 are taken, so the file goes to data slot 3, not to a result slot.
    EXPECT_EQ(p.forms[3].caption, u"NIFTY-Serve [LOWER.DAT]");
    EXPECT_EQ(p.forms[3].entryCount(), 1);
}

TEST_F(OpeningTest, WindowOutOfMemoryClosesTheSlotAndStops) {
    frame.failCreate = true;
    dataFile(QStringLiteral("a.dat"));
    dataFile(QStringLiteral("b.dat"));
    OpenFiles(p,
              dir.path() + QChar(0) + QStringLiteral("a.dat") + QChar(0) + QStringLiteral("b.dat"));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("メモリが足りません。このファイルを閉じます。")});
    EXPECT_EQ(frame.created, std::vector<int>{1}) << "the request stopped";
    // The window is taken down even though its creation failed, and the slot, the window count and
    // the entry totals go back to where they were before the load.
    EXPECT_EQ(frame.destroyed, std::vector<int>{1});
    EXPECT_FALSE(p.forms[1].inUse());
    EXPECT_EQ(openData(), 0);
    EXPECT_EQ(p.forms.totals().entryCount, 0);
}

TEST_F(OpeningTest, UnreadableFileShowsTheSystemErrorOnce) {
    // A folder passes for a file to a direct load but cannot be read.
    dir.write(QStringLiteral("folder.dat/inner"), "");
    LoadDataFile(p, dir.file(QStringLiteral("folder.dat")));
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts()[0].startsWith(u'「' + dir.file(QStringLiteral("folder.dat")) +
                                      QStringLiteral("」\n")));
    // The frame of the message is the path plus three characters, the two brackets and the line
    // break. A length above path + 4 therefore needs at least two characters of system text, whose
    // wording depends on the locale and is not compared.
    EXPECT_GT(texts()[0].size(), dir.file(QStringLiteral("folder.dat")).size() + 4)
        << "with the system's text";
    EXPECT_EQ(platform.shown[0].box.icon, Icon::None);
    EXPECT_EQ(openData(), 0);
    EXPECT_FALSE(p.forms[1].inUse());
}

TEST_F(OpeningTest, OpenCommandDialog) {
    p.settings.LastDirectory = dir.path();
    // The fake dialog has to be told its outcome before OpenCommand runs; the request it received
    // is kept and can be examined afterwards.
    platform.cancelFileDialog();
    OpenCommand(p);
    ASSERT_EQ(platform.fileRequests.size(), 1u);
    const FileDialogRequest& r = platform.fileRequests[0];
    EXPECT_EQ(r.filterIndex, 6);
    EXPECT_TRUE(r.multiSelect);
    EXPECT_TRUE(r.acceptPattern) << "a typed *.DAT comes back as a pattern";
    EXPECT_EQ(r.initialDir, dir.path());
    EXPECT_TRUE(
        r.filter.contains(QStringLiteral("すべてのﾌｧｲﾙ (*.*)|*.*|消去ﾌｧｲﾙ(KQ*.DAT)|kq*.dat")));
    EXPECT_TRUE(platform.shown.empty());
}

TEST_F(OpeningTest, AFailedOpenDialogIsSaid) {
    // A dialog that fails is not the same as one that is cancelled: its error text is shown, while
    // a cancel stays silent.
    platform.failFileDialog(QStringLiteral("dialog broke"));
    OpenCommand(p);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("dialog broke")});
    EXPECT_EQ(openData(), 0);
}

TEST_F(OpeningTest, OpenCommandOpensTheChosenFileAndEveryMatchOfATypedPattern) {
    p.settings.LastDirectory = dir.path();
    platform.chooseFile(dataFile(QStringLiteral("x.dat")));
    OpenCommand(p);
    EXPECT_EQ(openData(), 1);

    // A pattern typed in the dialog opens every file it matches, whatever their case.
    dataFile(QStringLiteral("y.dat"));
    // The pattern is in capitals and both files are in lower case. It matches x.dat, which is open
    // and uses up the queued No, and y.dat, which raises the count from 1 to 2.
    platform.chooseFile(dir.path() + QStringLiteral("/*.DAT"));
    platform.answer(Answer::No, QStringLiteral("は既に開かれています。"));
    OpenCommand(p);
    EXPECT_EQ(openData(), 2) << "y.dat opened; x.dat, already open, was declined";
}

} // namespace

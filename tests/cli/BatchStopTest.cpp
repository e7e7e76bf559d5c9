// SPDX-License-Identifier: GPL-3.0-or-later
// A script that stops inside a question: the session goes silent, the core runs out its
// work as after a cancel, and the line ends with the reason once the core has returned.

#include "cli/BatchSession.h"
#include "cli/SearchInput.h"
#include "support/TempDir.h"

#include "catalogue/Opening.h"
#include "catalogue/Saving.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace kestrin::cli {
namespace {

using Reply = BatchSession::Reply;

const QString kSamples = QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples/");

// What a line leaves behind in the program and on the output.
struct Outcome {
    QString stopReason;
    int currentForm = 0;
    bool stopFlag = false;
    std::vector<int> openWindows;
    QString printed;
};

// One script run in this process, its output in a temporary file and its settings in a
// folder of its own.
struct ScriptRun {
    ScriptRun() : out(std::tmpfile(), &std::fclose), session(out.get()) {}

    Outcome outcome() {
        Outcome o;
        o.stopReason = session.stopReason();
        o.currentForm = session.p.CurrentForm;
        o.stopFlag = session.p.stopFlag;
        o.openWindows = session.openWindows();
        std::fflush(out.get());
        std::rewind(out.get());
        QByteArray bytes;
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out.get())) > 0;)
            bytes.append(buffer, qsizetype(n));
        o.printed = QString::fromUtf8(bytes);
        return o;
    }

    test::TempDir dir;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out;
    BatchSession session;
};

// Opens the sample and searches it into a result window, which holds unsaved changes.
void openWithResult(BatchSession& s) {
    s.beginLine(1);
    OpenFiles(s.p, kSamples + QStringLiteral("nifty_fgal3.dat"));
    SearchInput in;
    in.kind = DataNameField;
    in.texts = {QStringLiteral("騎士")};
    in.run(s.p);
    ASSERT_EQ(s.openWindows().size(), 2u);
    s.p.CurrentForm = 1;
}

const QString kSaveQuestion =
    QStringLiteral("「NIFTY-Serve [検索結果]」\nデータが変更されています。保存しますか？\n");

TEST(BatchStop, CloseAllStoppedInsideItsQuestionRestoresWhatACancelRestores) {
    // Yes to a result window that has no file: the save dialog is cancelled and the
    // question comes again, until the session takes it for a loop.
    auto closeAll = [](Reply reply) {
        ScriptRun run;
        openWithResult(run.session);
        run.session.beginLine(2);
        run.session.setReplies({reply});
        CloseAllCommand(run.session.p);
        return run.outcome();
    };
    const Outcome stopped = closeAll(Reply::Yes);
    const Outcome reference = closeAll(Reply::Cancel);

    EXPECT_EQ(stopped.stopReason, QStringLiteral("the same question keeps coming"));
    EXPECT_EQ(reference.stopReason, QString());
    EXPECT_EQ(stopped.currentForm, 1);
    EXPECT_EQ(stopped.currentForm, reference.currentForm);
    EXPECT_FALSE(stopped.stopFlag);
    EXPECT_EQ(stopped.stopFlag, reference.stopFlag);
    EXPECT_EQ(stopped.openWindows, reference.openWindows);
    // The question that was one too many is the last thing said: the one from the queue,
    // then the repeats allowed, then that one.
    EXPECT_EQ(stopped.printed.toStdString(),
              kSaveQuestion.repeated(BatchSession::kRepeatLimit + 2).toStdString());
    EXPECT_EQ(reference.printed.toStdString(), kSaveQuestion.toStdString());
}

TEST(BatchStop, ASearchStoppedInsideItsQuestionEndsAsAStoppedSearch) {
    // A listing without the ID column: the run says so and asks to stop, again and again
    // while the answer is no.
    int before = -1;
    auto search = [&before](Reply reply) {
        ScriptRun run;
        BatchSession& s = run.session;
        s.beginLine(1);
        OpenFiles(s.p, kSamples + QStringLiteral("people_music.dat"));
        before = s.p.CurrentForm;
        s.beginLine(2);
        s.setReplies({reply});
        SearchInput in;
        in.kind = IdField;
        in.texts = {QStringLiteral("GBB")};
        in.run(s.p);
        return run.outcome();
    };
    const Outcome stopped = search(Reply::No);
    const Outcome reference = search(Reply::Yes);

    EXPECT_EQ(stopped.stopReason, QStringLiteral("the same question keeps coming"));
    EXPECT_EQ(stopped.currentForm, before);
    EXPECT_EQ(stopped.currentForm, reference.currentForm);
    EXPECT_EQ(stopped.openWindows, reference.openWindows);
    EXPECT_EQ(stopped.stopFlag, reference.stopFlag);
    const QString round = QStringLiteral("開いているデータにはこの検索項目がありません。\n"
                                         "検索を中止してもいいですか？\n");
    EXPECT_EQ(stopped.printed.toStdString(),
              round.repeated(BatchSession::kRepeatLimit + 2).toStdString());
    EXPECT_EQ(reference.printed.toStdString(), round.toStdString());
}

// Once the script has stopped, a Yes/No question that still comes is answered No, as nobody
// would answer it: opening a file that is open already asks whether to open another copy.
TEST(BatchStop, AQuestionAfterTheStopIsAnsweredNo) {
    const QString sample = kSamples + QStringLiteral("nifty_fgal3.dat");
    auto openTwice = [&sample](std::optional<Reply> reply) {
        ScriptRun run;
        BatchSession& s = run.session;
        s.beginLine(1);
        OpenFiles(s.p, sample);
        s.beginLine(2);
        s.setReplies({reply.value_or(Reply::Yes)});
        if (!reply) {
            // The same question past the repeats allowed stops the script.
            const MessageBox question{.text = QStringLiteral("?"),
                                      .icon = Icon::Question,
                                      .buttons = Buttons::YesNo,
                                      .defaultButton = 2,
                                      .title = {}};
            for (int i = 0; i < BatchSession::kRepeatLimit + 2; ++i)
                s.platform.messageBox(question);
            EXPECT_TRUE(s.stopped());
        }
        OpenFiles(s.p, sample);
        return run.outcome().openWindows.size();
    };
    EXPECT_EQ(openTwice(Reply::Yes), 2u);
    EXPECT_EQ(openTwice(Reply::No), 1u);
    EXPECT_EQ(openTwice(std::nullopt), 1u); // stopped, with Yes as the repeating answer
}

} // namespace
} // namespace kestrin::cli

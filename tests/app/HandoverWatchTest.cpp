// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Startup.h"

#include "prefs/OthersDialog.h"
#include "program/Program.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// The handover watch follows "SecondStart" from the dialog's OK on.
class WatchFrame : public test::FakeFrame {
public:
    // Passes the option on as the dialog leaves it: 0 runs the watch, anything else stops it. The
    // frame exists before the Program and the Startup, so startup stays null until the test sets
    // it, and a call before then does nothing.
    void handoverWatchChanged() override {
        if (startup)
            startup->setHandoverWatch(p->settings.options.SecondStart == 0);
    }
    Startup* startup = nullptr;
    Program* p = nullptr;
};

TEST(OthersDialogWatch, SecondStartStopsAndRestartsTheHandoverWatch) {
    test::TempDir dir;
    test::FakePlatform fake;
    WatchFrame frame;
    Program p{fake, &frame};
    Startup startup(p);
    frame.startup = &startup;
    frame.p = &p;
    ASSERT_EQ(startup.begin(), Startup::Outcome::Run);
    fake.fireTimers(1); // the rest of start-up
    fake.fireTimers(1);
    fake.fireTimers(1000);
    ASSERT_TRUE(startup.handoverWatchRunning());
    ASSERT_TRUE(fake.lockHeld);

    const QString file = dir.writeLines(
        QStringLiteral("a.dat"), {QStringLiteral("NetName=NIFTY-Serve"), QStringLiteral("entry")});
    // Leaves a file under Command, as a second start does, and lets the one-second timer of the
    // watch fire.
    auto handOver = [&] {
        fake.store.write(QStringLiteral("Kestrin"), QStringLiteral("Settei"),
                         QStringLiteral("Command"), file);
        fake.fireTimers(1000);
    };

    OthersDialog d(p);
    d.load();
    // Box 0 is the one for SecondStart. The setting changes at onOk, which reaches the watch
    // through the frame.
    d.checked[0] = true;
    d.onBoxClicked(0);
    d.onOk();
    EXPECT_FALSE(startup.handoverWatchRunning());
    EXPECT_FALSE(fake.lockHeld) << "a copy that no longer listens offers no hand-over";
    handOver();
    EXPECT_EQ(p.forms.OpenDataCount, 0) << "a later start runs as a copy of its own";

    // Unticking the box must take the lock again and restart the watch without a new start of the
    // program. The same file is then handed over once more, and the count of 1 shows that it
    // opened a single time.
    OthersDialog again(p);
    again.load();
    again.checked[0] = false;
    again.onBoxClicked(0);
    again.onOk();
    EXPECT_TRUE(startup.handoverWatchRunning());
    EXPECT_TRUE(fake.lockHeld);
    handOver();
    EXPECT_EQ(p.forms.OpenDataCount, 1);
}

} // namespace
} // namespace kestrin

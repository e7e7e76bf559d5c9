// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Platform.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace kestrin {

struct Program;

// The built-in defaults, set before the settings are read: nets, preference defaults, totals,
// the status bar, folders and flags.
void InitTables(Program& p, int defaultFontSize = 9);

// The command line as the program sees it: the first argument made absolute against the
// folder the program was started in; empty when there is none.
QString absoluteArgument(const QString& argument, const QString& startFolder);

// Opens the command-line file (when it names an existing file), then the extra files named
// after it, then, with "EndFileOpen", the data files recorded at the last exit, restoring
// their minimised or maximised state.
void ReopenAtStart(Program& p, const QStringList& extraFiles = {});

// Ends start-up: enables the six top menus, restores the pointer, plays "ProgStart".
void FinishStartup(Program& p);

// One tick of the handover watch: takes the files handed over by a second start (one a line)
// and opens them in turn, but only while no modal window or long operation is open.
void PollHandover(Program& p);

// The program's close: closes every window from -25 to 50 (each may ask about unsaved
// changes), then saves the settings and plays "ProgEnd". False when the user cancelled: the
// program goes on, with the windows closed before the cancel staying closed.
bool Shutdown(Program& p);

// The start-up sequence with its timers: the first half (begin) runs while the main window
// is built; Timer1 then runs the second half once, with or without the splash window.
class Startup {
public:
    enum class Outcome {
        Run,        // go on: the main window is shown, Timer1 is running
        HandedOver, // another copy runs and got our file: end at once
        Refused,    // another copy runs and there was nothing it could open: end
    };

    explicit Startup(Program& p);
    ~Startup();

    // Files named after the first argument; opened right after the command line.
    QStringList extraFiles;
    // The desktop's interface font size in points (the toolbar's font size).
    int defaultFontSize = 9;

    // The splash window, shown and closed by the GUI (not called with TitleLogo set).
    std::function<void()> showSplash;
    std::function<void()> closeSplash;

    // The first half of start-up, from the hourglass to starting Timer1. The GUI builds its
    // bars, recent-file menu and menu state when UpdateMenuState and RebuildRecentMenu call
    // the frame.
    Outcome begin();

    // True once FinishStartup has run.
    bool finished() const { return finished_; }
    // Stops every start-up timer and the handover watch (the program is ending).
    void stop();
    // The handover watch runs from now on exactly when on; a copy that starts watching also
    // takes the single-instance lock, so that later starts hand their files to it, and one
    // that stops lets the lock go.
    void setHandoverWatch(bool on);
    bool handoverWatchRunning() const;

private:
    // Nothing when the file could not be handed over: this start then runs as a copy of its
    // own, and pending gets what the store said.
    std::optional<Outcome> secondCopy(QString& pending);
    void onTimer1();
    void onSplashReopen();
    void onSplashSecond();
    void splashHalfDone();
    void finish();

    Program& p_;
    std::unique_ptr<Timer> timer1_;       // the second half, once
    std::unique_ptr<Timer> timer4_;       // the handover watch, every second
    std::unique_ptr<Timer> splashTimer2_; // reopening while the splash shows
    std::unique_ptr<Timer> splashTimer1_; // the splash's one second
    bool splashFlag_ = false;             // set by whichever splash timer ends first
    bool finished_ = false;
};

} // namespace kestrin

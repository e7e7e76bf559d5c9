// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "program/DialogLogic.h"
#include "program/FormTable.h"
#include "search/SearchMatcher.h"
#include "search/SearchRequest.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>

namespace kestrin {

struct Program;

// The logic of the progress window frmSelect and the search run inside it. Each tick tests
// exactly one entry of the data files 1 to 50 and copies a hit, behind its library's command,
// into the pending result slot of its net (caption "_/" + the net number). The view calls
// tick() from its timer, as many times per event as fit in a few milliseconds, and stops at
// once when a tick returns true; the batch front end calls runToEnd().
class SearchRun : public DialogLogic {
public:
    static constexpr int kDesignWidth = 5055;
    static constexpr int kDesignHeight = 2055;

    SearchRun(Program& p, const SearchRequest& request);

    // Loading the window: the labels, the placement, the run state, the first searchable
    // data file.
    void load();

    // One timer tick. True when the tick showed a message or asked a question, a stop is
    // now requested, or the window closed: the view lets the user see it before going on.
    bool tick();
    // Ticks until the window closes.
    void runToEnd();

    // "中止(&S)": only requests the stop; the next tick asks.
    void onStopButton() { stopRequest = 1; }
    // The close box: the run ends at once, the hits so far are kept; no question, no sound.
    void onCloseBox();
    // The window was minimised or restored.
    void onResize(bool minimised);
    // Where the window stands now (twips), reported by the view before it closes.
    void onMoved(int leftTwips, int topTwips);

    // Completes the pending result slots: net, Msg1 and Msg2 from the labels, no path.
    void FinishSearchRun();

    // Whether the run's hits are to be shown (it finished, or a stop kept them).
    bool hitsKept() const { return hitsKept_; }
    // Whether the run went through every data file, and whether its end sound played then.
    bool reachedEnd() const { return reachedEnd_; }
    bool endSoundPlayed() const { return endSoundPlayed_; }
    // Hits not stored because their result slot already held 10000 entries.
    int64_t dropped() const { return dropped_; }

    // What the window shows.
    QString caption = QStringLiteral("検索中");
    std::array<QString, 5> label; // Label1(0) .. Label1(4)
    int percent = 0;              // the gauge's blue bar, in percent
    bool minimised = false;
    int left = 0; // placement in twips
    int top = 0;
    // Called each time something the window shows changes, so that the view redraws only
    // then. The view that sets it clears it when it closes.
    std::function<void()> changed;

    // currentForm once no data slot is left to search: the one after the last.
    static constexpr int kNoFormLeft = FormTable::kMaxData + 1;
    // currentResultSlot until the first hit has found its window: the first result slot.
    static constexpr int kFirstResultSlot = -FormTable::kMaxResults;

    // The run state.
    int stopRequest = 0;
    int currentForm = kNoFormLeft;
    int currentEntry = 0;
    int64_t hits = 0;
    int64_t processed = 0;
    int currentResultSlot = kFirstResultSlot;
    int lastCriterion = 0;

private:
    bool searchable(int form) const;
    bool handleStop();
    void addHit();
    void setHitCount();
    void freePendingSlots();
    void close();
    void showProgress();
    void notifyChanged() {
        if (changed)
            changed();
    }

    Program& p_;
    SearchRequest request_;
    SearchMatcher matcher_;
    std::array<QString, NetTable::kNets + 1> markers_; // pending captions by net, made once
    bool hitsKept_ = false;
    bool reachedEnd_ = false;
    bool endSoundPlayed_ = false;
    bool interrupted_ = false;
    int64_t dropped_ = 0;
};

} // namespace kestrin

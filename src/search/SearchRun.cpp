// SPDX-License-Identifier: GPL-3.0-or-later
#include "search/SearchRun.h"

#include "frame/Sounds.h"
#include "program/Messages.h"
#include "program/Program.h"
#include "text/Text.h"

#include <algorithm>

namespace kestrin {

namespace {

// Runs a search in small steps: load() fills the labels and finds the first data form with the
// wanted field, then each tick() tests one entry and passes a hit to addHit(). Hits gather in
// result slots whose caption is the pending marker plus a net number, until FinishSearchRun()
// completes those slots or freePendingSlots() drops them. A stop goes through stopRequest, which
// the next tick() answers before it tests another entry. close() ends the window and stores its
// placement.
const QString kPendingMarker = QStringLiteral("_/");

QString pendingCaption(int net) {
    return kPendingMarker + QString::number(net);
}

} // namespace

// The request is copied, and the matcher takes its rule and criteria from it here, so later
// changes to the caller's request do not reach a run.
SearchRun::SearchRun(Program& p, const SearchRequest& request)
    : p_(p), request_(request), matcher_(request) {}

// The net range is tested before p_.nets is indexed. A field start of 0 means that the net's
// layout lacks the searched field.
bool SearchRun::searchable(int form) const {
    const FormSlot& s = p_.forms[form];
    return s.inUse() && s.net >= 1 && s.net <= NetTable::kNets &&
           p_.nets[s.net].field(matcher_.field()).start > 0;
}

// Expects a confirmed request, since method() picks the wording of the condition label.
void SearchRun::load() {
    WaitCursor wait(p_.platform);
    const auto& c = request_.SearchCriteria;
    label[0] = label[1] = QStringLiteral("0%");
    label[2] = QStringLiteral("検索方法:  ") + searchCaption(request_.kind());
    QString condition = QStringLiteral("検索条件:  ") + c[0];
    lastCriterion = 0;
    switch (request_.method()) {
    case SearchMethod::AnyDataName:
    case SearchMethod::Id:
    case SearchMethod::FileName:
    case SearchMethod::AllDataNames: {
        const QString joint = request_.method() == SearchMethod::AllDataNames
                                  ? QStringLiteral(" and ")
                                  : QStringLiteral(" or ");
        // Criteria are packed from 0 on, so the first empty one ends the list. With "a" and "b"
        // under the OR option the condition ends in "a or b" and lastCriterion is 1.
        for (int i = 1; i < int(c.size()) && !c[size_t(i)].isEmpty(); ++i) {
            condition += joint + c[size_t(i)];
            lastCriterion = i;
        }
        break;
    }
    case SearchMethod::OnOrAfterDate:
        condition += QStringLiteral(" 以後");
        break;
    case SearchMethod::OnOrBeforeDate:
        condition += QStringLiteral(" 以前");
        break;
    case SearchMethod::AtLeastSize:
    case SearchMethod::AtLeastCount:
        condition += QStringLiteral(" 以上");
        break;
    case SearchMethod::AtMostSize:
    case SearchMethod::AtMostCount:
        condition += QStringLiteral(" 以下");
        break;
    }
    label[3] = condition;
    label[4] = QStringLiteral("該当データ数:  0");

    if (p_.settings.options.PosMemory) {
        // Placed like a dialog; the view centres it by its scaled size.
        minimised = false;
    } else {
        // A stored negative position is raised to 0.
        top = std::max(0, p_.settings.SelectTop);
        left = std::max(0, p_.settings.SelectLeft);
        minimised = p_.settings.SelectWindowState == int(WindowState::Minimised);
    }
    caption = QStringLiteral("検索中");

    stopRequest = 0;
    currentEntry = 0;
    hits = 0;
    processed = 0;
    currentResultSlot = kFirstResultSlot;
    reopen();
    hitsKept_ = reachedEnd_ = endSoundPlayed_ = false;
    dropped_ = 0;
    currentForm = kNoFormLeft;
    for (int f = 1; f <= FormTable::kMaxData; ++f) {
        if (searchable(f)) {
            currentForm = f;
            break;
        }
        // Entries of forms passed over count as processed, because the percentage is taken from
        // the entries of the whole table. If form 1 holds 200 entries without the field, the first
        // tick in form 2 counts entry 201.
        if (p_.forms[f].inUse())
            processed += p_.forms[f].entryCount();
    }
    percent = 0;
    notifyChanged();
}

bool SearchRun::tick() {
    if (ended())
        return true;
    interrupted_ = false;
    if (stopRequest != 0 && handleStop())
        return true;

    // Reached when load() found no searchable form. The stop requested here makes the following
    // tick ask whether to end the run.
    if (currentForm > FormTable::kMaxData) {
        critical(p_.platform, QStringLiteral("開いているデータにはこの検索項目がありません。"));
        stopRequest = 1;
        return true;
    }
    ++currentEntry;
    // Entries count from 1. Past the last one, the loop moves to the next searchable form with at
    // least one entry; an empty form is stepped over, as currentEntry = 1 would not exist there.
    if (p_.forms[currentForm].entryCount() < currentEntry) {
        for (;;) {
            ++currentForm;
            if (currentForm > FormTable::kMaxData) {
                // The slots are completed before close(), so the hits are ready once the window
                // reports its end.
                FinishSearchRun();
                reachedEnd_ = true;
                endSoundPlayed_ = PlaySoundEvent(p_, SearchEnd);
                stopRequest = 1;
                close();
                return true;
            }
            const FormSlot& s = p_.forms[currentForm];
            if (!s.inUse())
                continue;
            if (!searchable(currentForm)) {
                processed += s.entryCount();
                continue;
            }
            if (s.entryCount() >= 1) {
                currentEntry = 1;
                break;
            }
        }
    }

    ++processed;
    showProgress();

    const FormSlot& s = p_.forms[currentForm];
    if (matcher_.matches(s.entryView(currentEntry), p_.nets[s.net].field(matcher_.field())))
        addHit();
    // interrupted_ also covers a stop question answered with No: the run goes on, yet the view
    // gets a pause after the message.
    return interrupted_ || stopRequest != 0 || ended();
}

// A true result from tick() is only a pause for the view, so it is ignored here and ended() alone
// finishes the loop.
void SearchRun::runToEnd() {
    while (!ended())
        tick();
}

void SearchRun::showProgress() {
    // The labels show the percentage as "n%": they change exactly when the number does.
    const int pct = percentOf(processed, p_.forms.totals().entryCount);
    if (pct == percent)
        return;
    const QString text = QString::number(pct) + u'%';
    label[0] = label[1] = text;
    percent = pct;
    caption = minimised ? QStringLiteral("検索中 - [") + text + u']' : QStringLiteral("検索中");
    notifyChanged();
}

// Returns true when the run has ended. Any answer but Yes withdraws the request, and the same tick
// goes on to test its entry.
bool SearchRun::handleStop() {
    PlaySoundEvent(p_, SearchStop);
    interrupted_ = true;
    const Answer a = ask(p_.platform, QStringLiteral("検索を中止してもいいですか？"), Answer::Yes);
    if (a != Answer::Yes) {
        stopRequest = 0;
        return false;
    }
    // Without hits no slot is pending, so the second question is left out and hitsKept_ stays
    // false.
    if (hits > 0) {
        const Answer show =
            ask(p_.platform, QStringLiteral("ここまでの検索結果を表示しますか？"), Answer::Yes);
        if (show == Answer::Yes)
            FinishSearchRun();
        else
            freePendingSlots();
    }
    close();
    return true;
}

// Finds the slot for the hit's net in three steps: the slot used last, then another slot already
// pending for this net, then a free one. Looking for a pending slot before a free one keeps the
// hits of one net together.
void SearchRun::addHit() {
    const int f = currentForm;
    const FormSlot& source = p_.forms[f];
    // The pending caption of each net is made once per run, not once per hit.
    QString& marker = markers_[size_t(source.net)];
    if (marker.isEmpty())
        marker = pendingCaption(source.net);
    // Consecutive hits mostly come from the same form, so this test usually spares the scan over
    // all result slots.
    if (p_.forms[currentResultSlot].caption != marker) {
        int slot = 0;
        for (int r = -FormTable::kMaxResults; r <= -1 && slot == 0; ++r)
            if (p_.forms[r].caption == marker)
                slot = r;
        for (int r = -FormTable::kMaxResults; r <= -1 && slot == 0; ++r) {
            if (!p_.forms[r].inUse()) {
                slot = r;
                p_.forms.freeSlot(r);
                p_.forms[r].caption = marker;
            }
        }
        if (slot == 0) {
            interrupted_ = true;
            critical(p_.platform,
                     QStringLiteral("これ以上フォームを表示できません。\n"
                                    "いくつかの検索フォームを閉じてからやり直してください。"));
            stopRequest = 1;
            return;
        }
        currentResultSlot = slot;
    }
    // A hit for a full slot is counted in dropped_ only, so the hit label shows the number of
    // stored entries.
    if (p_.forms[currentResultSlot].entryCount() >= FormTable::kMaxEntries) {
        ++dropped_;
        return;
    }
    ++hits;
    setHitCount();
    notifyChanged();
    // The command in the first sixteen columns, then the entry: one string, sized once.
    const QStringView entry = source.entryView(currentEntry);
    const QStringView command = QStringView(source.Command).left(FormTable::kResultPrefix);
    QString text;
    text.reserve(FormTable::kResultPrefix + entry.size());
    text += command;
    // Pads a short command with blanks so that the entry starts at the same column in each result:
    // a command of 3 characters gets 13 blanks.
    text.resize(FormTable::kResultPrefix, u' ');
    text += entry;
    p_.forms.appendEntry(currentResultSlot, std::move(text), MarkState::Unmarked,
                         SourceLink{int16_t(f), int16_t(currentEntry)});
}

void SearchRun::setHitCount() {
    // The label's own string is written over where nothing else shares it.
    static const QString prefix = QStringLiteral("該当データ数:  ");
    char16_t digits[24];
    char16_t* d = std::end(digits);
    int64_t n = hits;
    // Digits are written from the end of the buffer backwards: 120 is stored as 0, 2, 1 and reads
    // "120" from d. The loop body runs once even for 0, and 24 units hold the 19 digits of the
    // largest int64_t.
    do {
        *--d = char16_t(u'0' + n % 10);
        n /= 10;
    } while (n > 0);
    QString& l = label[4];
    if (!l.startsWith(prefix))
        l = prefix;
    l.truncate(prefix.size());
    l.append(QStringView(d, std::end(digits) - d));
}

void SearchRun::freePendingSlots() {
    for (int r = -FormTable::kMaxResults; r <= -1; ++r)
        if (p_.forms[r].caption.startsWith(kPendingMarker))
            p_.forms.freeSlot(r);
}

// Adds each completed slot to OpenResultCount, so it must run once per run. Its callers here
// follow it with close(), after which ended() turns further ticks and the close box away.
void SearchRun::FinishSearchRun() {
    hitsKept_ = true;
    for (int r = -FormTable::kMaxResults; r <= -1; ++r) {
        FormSlot& s = p_.forms[r];
        if (!s.caption.startsWith(kPendingMarker))
            continue;
        bool ok = false;
        // The net is read back from the caption: "_/3" gives 3. A caption without a valid net
        // number frees its slot.
        const int net = s.caption.mid(kPendingMarker.size()).toInt(&ok);
        if (!ok || net < 1 || net > NetTable::kNets) {
            p_.forms.freeSlot(r);
            continue;
        }
        s.net = net;
        ++p_.forms.OpenResultCount;
        s.Msg1 = label[2];
        s.Msg2 = label[3];
        s.path.clear();
    }
}

void SearchRun::onCloseBox() {
    if (ended())
        return;
    FinishSearchRun();
    close();
}

void SearchRun::onResize(bool isMinimised) {
    minimised = isMinimised;
    caption = minimised ? QStringLiteral("検索中 - [") + label[0] + u']' : QStringLiteral("検索中");
    notifyChanged();
}

void SearchRun::onMoved(int leftTwips, int topTwips) {
    left = leftTwips;
    top = topTwips;
}

void SearchRun::close() {
    end(Ending::Accepted);
    notifyChanged();
    if (p_.settings.options.PosMemory)
        return;
    // A minimised window leaves the stored position alone, so the next run still opens where the
    // window last stood at normal size.
    if (!minimised) {
        p_.settings.SelectTop = top;
        p_.settings.SelectLeft = left;
    }
    p_.settings.SelectWindowState = int(minimised ? WindowState::Minimised : WindowState::Normal);
}

} // namespace kestrin

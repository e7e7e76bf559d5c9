// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Startup.h"

#include "catalogue/Opening.h"
#include "catalogue/Saving.h"
#include "frame/MenuEnabling.h"
#include "frame/RecentFiles.h"
#include "frame/Sounds.h"
#include "platform/Files.h"
#include "platform/SettingsStore.h"
#include "prefs/SettingsIO.h"
#include "program/Messages.h"
#include "program/Program.h"
#include "text/Cp932.h"
#include "text/Text.h"

#include <QDir>
#include <QFileInfo>

#include <set>

namespace kestrin {

namespace {

const QString kSettei = QStringLiteral("Settei");
const QString kHandoverKey = QStringLiteral("Command");
const QString kEndFiles = QStringLiteral("EndFiles");

std::set<int> dataSlotsInUse(const Program& p) {
    std::set<int> used;
    for (int f = 1; f <= FormTable::kMaxData; ++f)
        if (p.forms[f].inUse())
            used.insert(f);
    return used;
}

// The data slot that a load has just added, 0 when none was.
int newDataSlot(const Program& p, const std::set<int>& before) {
    for (int f = 1; f <= FormTable::kMaxData; ++f)
        if (p.forms[f].inUse() && !before.count(f))
            return f;
    return 0;
}

// Opens one name given at start; a name that is not an existing file is passed over quietly.
// True when reopening is to go on (no limit was hit).
bool openAtStart(Program& p, const QString& path) {
    if (path.isEmpty() || !files::exists(path))
        return true;
    const std::set<int> before = dataSlotsInUse(p);
    const int resultsBefore = p.forms.OpenResultCount;
    OpenFiles(p, path);
    if (p.stopFlag)
        return false;
    // OpenFiles clears the stop flag as it ends; a file that found every slot taken shows
    // itself by opening nothing while the table is full.
    const bool opened = newDataSlot(p, before) != 0 || p.forms.OpenResultCount > resultsBefore;
    return opened || (p.forms.OpenDataCount < FormTable::kMaxData &&
                      p.forms.OpenResultCount < FormTable::kMaxResults);
}

} // namespace

void InitTables(Program& p, int defaultFontSize) {
    p.settings.setDefaults(p.programFolder, defaultFontSize);
    p.nets.setBuiltIn();
    p.forms.totals() = TotalsSlot{};
    p.status = StatusBar{};
    p.CurrentForm = 0;
    p.stopFlag = false;
    p.closingFlag = false;
    p.NetSetDone = false;
    // The toolkit always has the tab control that the sound dialog needs: nothing to check.
}

QString absoluteArgument(const QString& argument, const QString& startFolder) {
    if (argument.isEmpty())
        return QString();
    if (argument.startsWith(u'/'))
        return QDir::cleanPath(argument);
    return QDir::cleanPath(QDir(startFolder).absoluteFilePath(argument));
}

void ReopenAtStart(Program& p, const QStringList& extraFiles) {
    // The files of the last session are one request: a folder of many of them is looked
    // through for stale temporary files once.
    const OpeningRequest opening(p);
    p.stopFlag = false;
    bool goOn = openAtStart(p, p.commandLine);
    for (const QString& extra : extraFiles) {
        if (!goOn)
            break;
        goOn = openAtStart(p, extra);
    }

    if (p.settings.options.EndFileOpen && goOn) {
        p.closingFlag = true;
        for (int n = 1; n <= FormTable::kMaxData; ++n) {
            const QString number = QString::number(n);
            const QString path =
                ReadSetting(p, settingsAppName(), kEndFiles, QStringLiteral("File") + number);
            if (path.isEmpty() || !files::exists(path))
                continue;
            const QString first = cp932::decode(files::firstLine(path));
            if (upper(left(first, 8)) != u"NETNAME=")
                continue; // saved search results and files without a net stay closed
            const std::set<int> before = dataSlotsInUse(p);
            if (!openAtStart(p, path))
                break;
            const int form = newDataSlot(p, before);
            const int64_t state = roundHalfEven(NumericValue(ReadSetting(
                p, settingsAppName(), kEndFiles, QStringLiteral("WindowState") + number)));
            if (form != 0 &&
                (state == int(WindowState::Minimised) || state == int(WindowState::Maximised)))
                p.frame().setWindowState(form, int(state));
        }
        p.closingFlag = false;
    }
    p.stopFlag = false;
    // FinishStartup requests it again a moment later; the second request restarts it.
    PlaySoundEvent(p, ProgStart);
}

void FinishStartup(Program& p) {
    p.menu.topMenusEnabled = true;
    UpdateMenuState(p);
    p.platform.endWait();
    PlaySoundEvent(p, ProgStart);
}

void PollHandover(Program& p) {
    SettingsStore& s = p.platform.settings();
    s.sync(); // the value is written by another process
    if (p.platform.modalOpen() || !p.menu.topMenusEnabled)
        return; // it waits in the store until the program is idle again
    const QString handed = ReadSetting(p, settingsAppName(), kSettei, kHandoverKey);
    if (handed.isEmpty())
        return;
    // Cleared before opening, so that the value is acted on only once.
    WriteSetting(p, settingsAppName(), kSettei, kHandoverKey, QString());
    s.sync();
    // Every file the second start was given, one a line, in its order; a limit stops the rest.
    for (const QString& path : handed.split(u'\n', Qt::SkipEmptyParts)) {
        const std::set<int> before = dataSlotsInUse(p);
        const int resultsBefore = p.forms.OpenResultCount;
        OpenFiles(p, path, OpenedPath::Picked);
        const bool opened = newDataSlot(p, before) != 0 || p.forms.OpenResultCount > resultsBefore;
        if (p.stopFlag || (!opened && (p.forms.OpenDataCount >= FormTable::kMaxData ||
                                       p.forms.OpenResultCount >= FormTable::kMaxResults)))
            break;
    }
    p.stopFlag = false;
}

bool Shutdown(Program& p) {
    p.platform.beginWait();
    if (p.settings.options.EndFileOpen) {
        // Forget the previous run's files; the windows closing below record this run's.
        for (int n = 1; n <= FormTable::kMaxData; ++n) {
            const QString number = QString::number(n);
            if (!ReadSetting(p, settingsAppName(), kEndFiles, QStringLiteral("File") + number)
                     .isEmpty()) {
                WriteSetting(p, settingsAppName(), kEndFiles, QStringLiteral("File") + number,
                             QString());
                WriteSetting(p, settingsAppName(), kEndFiles,
                             QStringLiteral("WindowState") + number, QString());
            }
        }
    }

    p.closingFlag = true;
    const int saved = p.CurrentForm;
    bool cancelled = false;
    for (int f = -FormTable::kMaxResults; f <= FormTable::kMaxData; ++f) {
        if (f == 0 || !p.forms[f].inUse())
            continue;
        p.CurrentForm = f;
        if (!CloseWindow(p, f) || p.forms[f].inUse()) {
            cancelled = true;
            break;
        }
    }
    p.closingFlag = false;
    // The form that was current may have closed; the window that refused stays current then.
    if (!FormTable::validForm(saved) || p.forms[saved].inUse() || !cancelled)
        p.CurrentForm = saved;
    p.platform.endWait();

    if (cancelled) {
        p.stopFlag = false;
        return false;
    }
    QString pending = SaveSettingsOnExit(p).message();
    PlaySoundEvent(p, ProgEnd);
    p.showPendingError(pending);
    return true;
}

Startup::Startup(Program& p) : p_(p) {}

Startup::~Startup() = default;

Startup::Outcome Startup::begin() {
    p_.platform.beginWait(); // until FinishStartup
    // What saves killed before this start left half-made is cleared away.
    files::removeStaleUnfinishedSaveFiles();
    InitTables(p_, defaultFontSize);
    LoadSettings(p_);
    const int secondStart = ReadSecondStart(p_);
    p_.settings.options.SecondStart = secondStart;

    // What went wrong with the store or the lock is told once, when the first half is done.
    QString pending = p_.platform.settings().takeLoadNotice();
    auto tell = [&pending](const QString& text) {
        if (!text.isEmpty())
            pending += (pending.isEmpty() ? QString() : QStringLiteral("\n\n")) + text;
    };
    bool watch = secondStart == 0;
    if (secondStart == 0) {
        const InstanceLock lock = p_.platform.acquireSingleInstance();
        if (lock.state == InstanceLock::State::HeldByOther) {
            QString why;
            if (const std::optional<Outcome> ended = secondCopy(why))
                return *ended;
            tell(why);
            watch = false; // the other copy holds the lock and watches
        }
        if (lock.state == InstanceLock::State::Unusable)
            tell(lock.error);
    }

    if (watch)
        setHandoverWatch(true);
    // A stale value from a crashed run, or ours that could not be handed over.
    if (!ReadSetting(p_, settingsAppName(), kSettei, kHandoverKey).isEmpty()) {
        WriteSetting(p_, settingsAppName(), kSettei, kHandoverKey, QString());
        p_.platform.settings().sync();
        tell(p_.platform.settings().syncError());
    }

    p_.menu.topMenusEnabled = false;
    RebuildRecentMenu(p_);
    UpdateMenuState(p_);

    p_.closingFlag = false;
    timer1_ = p_.platform.createTimer(1, true, [this] { onTimer1(); });
    timer1_->start();
    p_.showPendingError(pending);
    return Outcome::Run;
}

std::optional<Startup::Outcome> Startup::secondCopy(QString& pending) {
    const QString& path = p_.commandLine;
    // Every file given that exists goes over, one a line (a path holds no line feed that the
    // running copy could not tell from the next path, unless it was made to: such a name is
    // passed over).
    QStringList handed;
    for (const QString& f : QStringList{path} + extraFiles)
        if (!f.isEmpty() && !f.contains(u'\n') && files::exists(f))
            handed << f;
    if (!handed.isEmpty()) {
        SettingsStore& store = p_.platform.settings();
        WriteSetting(p_, settingsAppName(), kSettei, kHandoverKey, handed.join(u'\n'));
        store.sync();
        if (store.syncFailed()) {
            // Nobody would ever get the files (a read-only settings file, say): open them here.
            pending = store.syncError();
            return std::nullopt;
        }
        p_.platform.endWait();
        return Outcome::HandedOver;
    }
    p_.platform.endWait();
    if (!path.isEmpty()) {
        // Not the running copy's rule at fault: the name given is nothing that can be opened.
        const QString why = QFileInfo::exists(path)
                                ? QStringLiteral("」\nファイルではないので開けません。")
                                : QStringLiteral("」\nファイルが見つかりません。");
        critical(p_.platform, u'「' + path + why);
        return Outcome::Refused;
    }
    if (p_.settings.soundOn)
        p_.platform.playSound(soundFilePath(QStringLiteral("media/chord.wav")));
    critical(p_.platform, QStringLiteral("このプログラムは複数起動できない設定になっています！"));
    return Outcome::Refused;
}

void Startup::stop() {
    for (auto* t : {&timer1_, &timer4_, &splashTimer1_, &splashTimer2_})
        if (*t)
            (*t)->stop();
}

void Startup::setHandoverWatch(bool on) {
    if (!on) {
        if (timer4_)
            timer4_->stop();
        // A copy that no longer listens offers no hand-over: the next start takes the lock
        // and runs on its own instead of leaving its file in the store for nobody.
        p_.platform.releaseSingleInstance();
        return;
    }
    p_.platform.acquireSingleInstance();
    if (!timer4_)
        timer4_ = p_.platform.createTimer(1000, false, [this] { PollHandover(p_); });
    if (!timer4_->isActive())
        timer4_->start();
}

bool Startup::handoverWatchRunning() const {
    return timer4_ && timer4_->isActive();
}

void Startup::onTimer1() {
    timer1_->stop();
    if (p_.settings.options.TitleLogo) {
        ReopenAtStart(p_, extraFiles);
        finish();
        return;
    }
    if (showSplash)
        showSplash();
    splashTimer2_ = p_.platform.createTimer(1, true, [this] { onSplashReopen(); });
    splashTimer1_ = p_.platform.createTimer(1000, true, [this] { onSplashSecond(); });
    splashTimer2_->start();
    splashTimer1_->start();
}

void Startup::onSplashReopen() {
    splashTimer2_->stop();
    ReopenAtStart(p_, extraFiles);
    splashHalfDone();
}

void Startup::onSplashSecond() {
    splashTimer1_->stop();
    splashHalfDone();
}

// Whichever of the splash's two timers ends second closes it and finishes start-up.
void Startup::splashHalfDone() {
    if (!splashFlag_) {
        splashFlag_ = true;
        return;
    }
    if (closeSplash)
        closeSplash();
    finish();
}

void Startup::finish() {
    if (finished_)
        return;
    finished_ = true;
    FinishStartup(p_);
}

} // namespace kestrin

// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/LogImport.h"

#include "catalogue/CatalogueWindow.h"
#include "catalogue/Opening.h"
#include "frame/MenuEnabling.h"
#include "frame/Sounds.h"
#include "frame/StatusBar.h"
#include "import/DeletionFile.h"
#include "import/LogReaders.h"
#include "import/LogSource.h"
#include "import/NetDetect.h"
#include "platform/Files.h"
#include "program/Messages.h"
#include "program/Program.h"

#include <new>

namespace kestrin {

namespace {

// Gives the slots the import created their windows and shows the change sign on the ones it
// changed. Returns the last form that got a window, 0 when none.
int finishSlots(Program& p) {
    // Carries an import from the choice of logs to the summary message. LogImportCommand asks for
    // the files, and the ImportLogs overloads lead to the longest one, which opens the deletion
    // file, has readOneLog pass each log to the reader for its net, and calls finishSlots. One
    // ImportContext carries counts, the pending error and the stop flag through these steps. The
    // deletion file has to be open before the first log is read and closed before the pending
    // error is shown, because closing can fail too.
    int lastCreated = 0;
    for (int f = 1; f <= FormTable::kMaxData; ++f) {
        FormSlot& s = p.forms[f];
        // Two stars mark a slot the import created, one star a slot it changed. The longer mark is
        // tested first, since a caption with two stars also starts with one.
        if (s.caption.startsWith(QStringLiteral("**"))) {
            s.caption.remove(0, 2);
            p.CurrentForm = f;
            const bool first = p.forms.OpenDataCount == 0;
            ++p.forms.OpenDataCount;
            if (first)
                UpdateMenuState(p);
            s.topEntry = 1;
            s.caretRow = 0;
            if (!CreateCatalogueWindowOrSay(p, f)) {
                // A slot that gets no window is undone completely: window, slot, open count and
                // menus. Skipping the rest keeps it out of lastCreated, so the freed form does not
                // become the current one at the end.
                p.frame().destroyCatalogueWindow(f);
                p.forms.freeSlot(f);
                --p.forms.OpenDataCount;
                UpdateMenuState(p);
                continue;
            }
            s.changed = true;
            RedrawCatalogue(p);
            p.frame().catalogueChanged(f);
            lastCreated = f;
        } else if (s.caption.startsWith(u'*')) {
            s.caption.remove(0, 1);
            p.CurrentForm = f;
            s.changed = true;
            RedrawCatalogue(p);
            p.frame().catalogueChanged(f);
        }
    }
    return lastCreated;
}

// Reads one log into the import and notes its encoding.
void readOneLog(Program& p, ImportContext& ctx, const QString& path, TextEncoding encoding,
                EncodingNotes& notes) {
    // Memory that runs out while a log is read or merged stops the import there: what
    // was merged before stays, nothing more is.
    try {
        Result<QByteArray> bytes = files::readAll(path);
        if (!bytes) {
            // Only this log is skipped; the stop flag stays clear, so the next one is still read.
            // A later failure replaces this text, as one pending error is held.
            ctx.pendingError = bytes.message();
            return;
        }
        // The file's encoding is decided once, before any reader sees a line.
        LogSource log(std::move(*bytes), encoding);
        switch (detectNetInLog(log)) {
        case NetTable::NiftyServe:
            ReadNiftyLog(p, ctx, log);
            break;
        case NetTable::PcVan:
            ReadPcVanLog(p, ctx, log);
            break;
        case NetTable::YuiNet:
            ReadYuiNetLog(p, ctx, log);
            break;
        case NetTable::TokyoBbs:
            ReadTokyoBbsLog(p, ctx, log);
            break;
        default:
            // A log of an unknown net is reported at once, while the import is running, and the
            // remaining logs still follow.
            inform(p.platform,
                   QStringLiteral("「NIFTY,PC-VAN,ゆいNET,東京BBS」以外、変更できません。\n") +
                       QStringLiteral("メモ帳などで作成してください。"));
            break;
        }
        // Running out of memory jumps past these two lines, so a log cut short that way gets no
        // encoding note.
        log.finish();
        notes.add(path, log.encoding(), log.unmapped(), log.unreadable());
    } catch (const std::bad_alloc&) {
        ctx.pendingError = failureMessage(QStringLiteral("メモリが足りません。"), path);
        ctx.stopped = true;
        ctx.counters.outOfMemory = true;
    }
}

} // namespace

QString importSummaryText(const ImportCounters& c) {
    // Refused lines are not part of the total, so an import that only had lines refused ends with
    // the no-change text. Counts of 3, 1 and 0 give "3個追加、1個更新、0個消去しました。".
    if (c.total() > 0)
        return QString::number(c.added) + QStringLiteral("個追加、") + QString::number(c.updated) +
               QStringLiteral("個更新、") + QString::number(c.deleted) +
               QStringLiteral("個消去しました。");
    return QStringLiteral("追加、更新する必要のあるデータが見つかりません。");
}

QString importRefusedText(int64_t refused) {
    return QString::number(FormTable::kMaxEntries) + QStringLiteral("行を超えるため、") +
           QString::number(refused) + QStringLiteral("個のデータを追加できませんでした。");
}

ImportCounters ImportLogs(Program& p, const QStringList& logPaths, const QDate& today) {
    return ImportLogs(p, logPaths, TextEncoding::Auto, today);
}

ImportCounters ImportLogs(Program& p, const QStringList& logPaths, TextEncoding encoding,
                          const QDate& today) {
    return ImportLogs(p, logPaths, encoding, ImportShelf{}, today);
}

ImportCounters ImportLogs(Program& p, const QStringList& logPaths, TextEncoding encoding,
                          const ImportShelf& shelf, const QDate& today) {
    ImportContext ctx;
    // The shorter overloads pass an empty shelf, which leaves the pointer null. Otherwise it
    // borrows the caller's object, which outlives ctx.
    if (shelf.open || shelf.makeRoom)
        ctx.shelf = &shelf;
    EncodingNotes notes;
    {
        // This block ends before the messages below, so the wait cursor and the deletion file are
        // gone when they appear.
        WaitCursor wait(p.platform);
        ctx.savedForm = p.CurrentForm;
        // No form is current while logs are merged. The saved one returns afterwards unless a
        // newly created catalogue takes its place.
        p.CurrentForm = 0;

        // Without the day's deletion file a removed marked entry would leave no trace: then
        // nothing is imported.
        DeletionFile deletion;
        ctx.pendingError = deletion.open(files::programFolder(), today);
        if (!ctx.pendingError.isEmpty()) {
            p.CurrentForm = ctx.savedForm;
            ctx.counters.stopped = true;
        } else {
            ctx.deletion = &deletion;
        }

        for (const QString& path : logPaths) {
            if (ctx.counters.stopped || ctx.stopped)
                break;
            ctx.logFolder = files::folderPart(path);
            if (!ctx.logFolder.endsWith(u'/'))
                ctx.logFolder += u'/';
            ctx.logName = files::fileNamePart(path);
            readOneLog(p, ctx, path, encoding, notes);
        }

        // ctx outlives the deletion file, so the pointer is dropped before the file object goes
        // away.
        ctx.deletion = nullptr;
        // A deletion file error replaces any read error noted before it, and an error from closing
        // has the last word.
        if (!deletion.error().isEmpty())
            ctx.pendingError = deletion.error();
        const QString closeError = deletion.close();
        if (!closeError.isEmpty())
            ctx.pendingError = closeError;

        // Runs after a stop as well, so slots merged before it still get their windows and lose
        // their stars.
        const int lastCreated = finishSlots(p);
        p.CurrentForm = lastCreated != 0 ? lastCreated : ctx.savedForm;
    }

    // A failed open set this flag above. A stop during merging is held in ctx.stopped and copied
    // in only below, so that such an import still shows its summary.
    if (ctx.counters.stopped) {
        p.showPendingError(ctx.pendingError);
        return ctx.counters;
    }
    ctx.counters.stopped = ctx.stopped;
    if (ctx.counters.refused > 0) {
        PlaySoundEvent(p, Over);
        critical(p.platform, importRefusedText(ctx.counters.refused));
    }
    p.showPendingError(ctx.pendingError);
    PlaySoundEvent(p, DatAdd);
    // The counters are refreshed only when something was merged, and for the form chosen after
    // finishSlots.
    if (ctx.counters.total() > 0) {
        PosXY(p, p.CurrentForm);
        ShowMarkCounters(p, p.CurrentForm);
    }
    inform(p.platform, notes.appendTo(importSummaryText(ctx.counters)));
    return ctx.counters;
}

void LogImportCommand(Program& p) {
    ClearStatusHint(p);
    FileDialogRequest request;
    request.title = QStringLiteral("通信ﾛｸﾞﾌｧｲﾙ");
    request.filter = dataFileFilter();
    request.filterIndex = 4;
    request.initialDir = p.settings.LogDir;
    request.multiSelect = true;
    request.mustExist = true;
    request.helpContext = 104;
    const std::optional<ChosenFiles> chosen = ChooseFiles(p, request);
    if (!chosen)
        return;

    // Nothing of the dialog may stay on screen while the import runs.
    p.frame().statusChanged();
    // Result forms have negative numbers and data forms positive ones; 0 is no form and is
    // skipped.
    for (int f = -FormTable::kMaxResults; f <= FormTable::kMaxData; ++f)
        if (f != 0 && p.forms[f].inUse())
            p.frame().catalogueChanged(f);
    // Stored before the import starts, so the folder is remembered even if the import stops; a
    // cancelled dialog leaves the old one.
    p.settings.LogDir = chosen->folder;
    ImportLogs(p, chosen->paths);
}

} // namespace kestrin

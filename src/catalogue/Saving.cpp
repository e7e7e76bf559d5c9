// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/Saving.h"

#include "catalogue/CatalogueWindow.h"
#include "catalogue/DataFile.h"
#include "catalogue/Opening.h"
#include "frame/MenuEnabling.h"
#include "frame/RecentFiles.h"
#include "frame/StatusBar.h"
#include "platform/Files.h"
#include "platform/SettingsStore.h"
#include "program/Messages.h"
#include "program/Program.h"
#include "text/Text.h"

#include <QFile>

#include <new>
#include <optional>

namespace kestrin {

bool savesOverCutFile(const FormSlot& slot) {
    return !slot.cutFrom.isEmpty() && files::samePath(slot.cutFrom, slot.path);
}

QString backupName(const QString& path) {
    const QString name = files::fileNamePart(path);
    const QString last4 = right(name, 4);
    const qsizetype dot = last4.indexOf(u'.');
    if (dot < 0)
        return path + QStringLiteral(".bak");
    const qsizetype keep = path.size() - last4.size() + dot + 1; // up to and including the "."
    return path.left(keep) + QStringLiteral("bak");
}

namespace {

bool unsaved(const FormSlot& s) {
    return s.path.isEmpty() || s.path.startsWith(u'*');
}

FileDialogResult showSaveDialog(Program& p, const QString& proposed) {
    FileDialogRequest request;
    request.filter = dataFileFilter();
    request.filterIndex = kAllFilesFilter;
    request.fileName = proposed;
    request.initialDir = p.settings.LastDirectory;
    request.mustExist = true;
    request.overwritePrompt = true;
    return p.platform.saveFileDialog(request);
}

// SaveForm for CurrentForm under a name just chosen in a save dialog. Only a file written
// under it makes the name the slot's, the dialog's folder the next one's and the name a
// recent file: after a failed save the slot keeps its path and caption, and the next
// Ctrl+S writes where it wrote before.
bool saveUnderChosenName(Program& p, const QString& chosen) {
    FormSlot& slot = p.forms[p.CurrentForm];
    const QString before = slot.path;
    slot.path = chosen;
    if (!SaveForm(p)) {
        slot.path = before;
        return false;
    }
    p.settings.LastDirectory = files::folderPart(chosen);
    if (!p.settings.options.SaveFileMemory)
        AddRecentFile(p, chosen);
    return true;
}

void showError(Program& p, const QString& text) {
    QString pending = text;
    p.showPendingError(pending);
}

// Asks for a name for CurrentForm's slot: the chosen name, or nothing on cancel or error
// (the error is shown), with *cancelled telling which.
std::optional<QString> askName(Program& p, const QString& proposed, bool* cancelled = nullptr) {
    const FileDialogResult r = showSaveDialog(p, proposed);
    if (cancelled)
        *cancelled = r.cancelled();
    if (r.cancelled())
        return std::nullopt;
    if (!r.chosen()) {
        showError(p, r.text);
        return std::nullopt;
    }
    // The dialog asks before it replaces a file; a symbolic link whose file is missing is a
    // name the user made as well.
    if (files::danglingLink(r.text) && !agreeToReplace(p.platform, r.text)) {
        if (cancelled)
            *cancelled = true;
        return std::nullopt;
    }
    return r.text;
}

// The lines past the limit were never read: saving over the file they are in loses them.
bool agreeToCutFile(Program& p, const FormSlot& slot) {
    const QString limit = QString::number(FormTable::kMaxEntries);
    return ask(p.platform,
               u'「' + slot.path + QStringLiteral("」は") + limit +
                   QStringLiteral("行を超えていたため、") + limit +
                   QStringLiteral("行までしか開かれていません。\n") +
                   QStringLiteral("上書きすると、それより後のデータは失われます。"
                                  "保存しますか？"),
               Answer::No, Icon::Exclamation) == Answer::Yes;
}

// A save never writes over or removes the whole copy that a save in place cut short left for
// the file (the user kept the cut file): before the file is written the copy is moved to a
// numbered name, which the next opening of the file names, or, where nobody would learn of
// that, the save is refused. False when the file is not to be written (the reason is shown).
bool keepRecoveryCopy(Program& p, const QString& path) {
    const QString copy = files::inPlaceCopyOf(path);
    if (!files::exists(copy) || files::inPlaceWriteRunning(path))
        return true;
    if (p.refuseSavesWithRecoveryCopy) {
        p.showWriteFailure(failureMessage(
            QStringLiteral("中断された保存の控え「%1」が残っているため、保存しません。").arg(copy),
            path));
        return false;
    }
    if (const Result<QString> moved = files::moveInPlaceCopyAside(path); !moved) {
        p.showWriteFailure(moved.message());
        return false;
    }
    return true;
}

QString withoutStar(const QString& path) {
    return path.startsWith(u'*') ? path.mid(1) : path;
}

} // namespace

namespace {

// With "BackFile", the old file is first copied to its backup name.
void backUp(bool backFile, const FormSlot& slot) {
    if (backFile && files::exists(slot.path)) {
        const QString backup = backupName(slot.path);
        // A failed backup is not reported; the save goes on.
        if (!files::samePath(backup, slot.path))
            static_cast<void>(files::copy(slot.path, backup));
    }
}

// The new text of a slot, with the gauge, into the buffer given (its room is kept).
void serialise(Program& p, const FormSlot& slot, QByteArray& bytes) {
    BeginGauge(p);
    serialiseDataFile(slot, p.nets, bytes, [&p](int percent) { UpdateGauge(p, percent); });
}

// What SaveForm does once the file is written or its write has failed.
bool finishSave(Program& p, int form, const Result<>& written, bool overCutFile) {
    FormSlot& slot = p.forms[form];
    if (!written) {
        // The old file is untouched and the slot stays changed, new marks and all.
        p.showWriteFailure(written.message());
        return false;
    }

    const bool convert = p.settings.options.SaveChange && slot.isData();
    if (convert)
        for (int i = 1; i <= slot.entryCount(); ++i)
            if (slot.mark(i) == MarkState::NewMark)
                p.forms.changeMark(form, i, MarkState::ExistingMark);
    if (slot.isData())
        slot.caption = p.nets.name(slot.net) + QStringLiteral(" [") +
                       upper(files::fileNamePart(slot.path)) + u']';
    slot.changed = false;
    if (overCutFile)
        slot.cutFrom.clear(); // the file now holds what the slot holds
    if (convert) {
        RedrawCatalogue(p);
        ShowMarkCounters(p, form);
    } else {
        p.frame().catalogueChanged(form);
    }
    return true;
}

} // namespace

bool SaveForm(Program& p) {
    const int form = p.CurrentForm;
    if (!FormTable::validForm(form))
        return false;
    FormSlot& slot = p.forms[form];
    const bool overCutFile = savesOverCutFile(slot);
    if (overCutFile && !agreeToCutFile(p, slot))
        return false;
    if (!keepRecoveryCopy(p, slot.path))
        return false;
    WaitCursor wait(p.platform);
    backUp(p.settings.options.BackFile, slot);
    QByteArray bytes;
    Result<> written;
    try {
        serialise(p, slot, bytes);
        written = files::writeAtomically(slot.path, bytes);
    } catch (const std::bad_alloc&) {
        // No room for the new text: a failed save, the old file as it was.
        bytes = QByteArray();
        written = Result<>::failure(QStringLiteral("メモリが足りません。"), slot.path);
    }
    EndGauge(p);
    return finishSave(p, form, written, overCutFile);
}

struct SaveBatch::Staged {
    int form = 0;
    QString path; // the slot's path when it was staged
    bool backUp = false;
    files::StagedWrite write;
    std::optional<Result<>> written; // once committed
};

SaveBatch::SaveBatch(Program& p) : p_(p) {}
SaveBatch::~SaveBatch() = default;

void SaveBatch::stage(int form) {
    if (!FormTable::validForm(form))
        return;
    const FormSlot& slot = p_.forms[form];
    // A file whose cut save's copy is kept is SaveForm's to save, which keeps the copy.
    if (!slot.inUse() || slot.path.isEmpty() || slot.path.startsWith(u'*') ||
        savesOverCutFile(slot) || files::exists(files::inPlaceCopyOf(slot.path)))
        return;
    WaitCursor wait(p_.platform);
    Staged s{form, slot.path, p_.settings.options.BackFile, {}, {}};
    bool staged = false;
    try {
        serialise(p_, slot, buffer_);
        staged = s.write.stage(slot.path, buffer_);
    } catch (const std::bad_alloc&) {
        buffer_ = QByteArray(); // SaveForm tries it alone, and says it
    }
    EndGauge(p_);
    if (staged)
        staged_.push_back(std::move(s));
}

void SaveBatch::commit() {
    std::vector<QByteArray> folders;
    for (Staged& s : staged_) {
        if (s.written)
            continue;
        backUp(s.backUp, p_.forms[s.form]);
        s.written = s.write.commit();
        if (*s.written)
            folders.push_back(s.write.folder());
    }
    files::syncFolders(folders);
}

bool SaveBatch::save() {
    const int form = p_.CurrentForm;
    for (auto it = staged_.begin(); it != staged_.end(); ++it) {
        if (it->form != form || !it->written || it->path != p_.forms[form].path)
            continue;
        const Result<> written = *it->written;
        staged_.erase(it);
        WaitCursor wait(p_.platform);
        return finishSave(p_, form, written, false);
    }
    return SaveForm(p_);
}

void SaveCommand(Program& p) {
    const int form = p.CurrentForm;
    if (!FormTable::validForm(form) || !p.forms[form].inUse())
        return;
    if (!unsaved(p.forms[form])) {
        SaveForm(p);
        return;
    }
    if (const auto chosen = askName(p, withoutStar(p.forms[form].path)))
        saveUnderChosenName(p, *chosen);
}

void SaveAsCommand(Program& p) {
    const int form = p.CurrentForm;
    if (!FormTable::validForm(form) || !p.forms[form].inUse())
        return;
    QString proposed = withoutStar(p.forms[form].path);
    const QString& last = p.settings.LastDirectory;
    // Only a file inside LastDirectory is proposed by its bare name: /lib is not the folder of
    // /libx.dat.
    if (!last.isEmpty() && proposed.startsWith(last)) {
        QString rest = proposed.mid(last.size());
        const bool inFolder = last.endsWith(u'/') || rest.startsWith(u'/');
        if (rest.startsWith(u'/'))
            rest.remove(0, 1);
        if (inFolder && !rest.contains(u'/'))
            proposed = rest;
    }
    if (const auto chosen = askName(p, proposed))
        saveUnderChosenName(p, *chosen);
}

void SaveAllCommand(Program& p) {
    const int saved = p.CurrentForm;
    for (int f = -FormTable::kMaxResults; f <= FormTable::kMaxData; ++f) {
        if (f == 0 || !p.forms[f].inUse() || !p.forms[f].changed)
            continue;
        p.CurrentForm = f;
        if (!unsaved(p.forms[f])) {
            SaveForm(p);
            continue;
        }
        const auto chosen = askName(p, withoutStar(p.forms[f].path));
        if (!chosen)
            break;
        saveUnderChosenName(p, *chosen);
    }
    p.CurrentForm = saved;
}

QString unfinishedSaveQuestion(const QString& path, const QString& copy, bool cutShort) {
    const QString kept = QStringLiteral("保存しようとした内容が「") + copy +
                         QStringLiteral("」に残っています。\n\n");
    if (cutShort)
        return u'「' + path +
               QStringLiteral("」は保存の途中で中断されたため、正しくない可能性があります。\n") +
               kept + QStringLiteral("この内容に戻しますか？");
    return u'「' + path + QStringLiteral("」は保存の途中で中断された後に変更されています。\n") +
           kept +
           QStringLiteral("この内容に戻しますか？\n"
                          "戻す前に、今のファイルを控えの横に番号を付けて残します。");
}

bool cutShortSave(const QString& path, const QByteArray& current, const QByteArray& saved) {
    const std::optional<qint64> oldSize = files::inPlaceOldSize(path);
    return oldSize && files::cutShortBy(current, saved, *oldSize);
}

bool RecoverUnfinishedSave(Program& p, const QString& path) {
    if (p.temporarySweep)
        p.temporarySweep->removeOf(path);
    else
        files::removeStaleTemporariesOf(path);
    // A save of the file moved a kept copy aside since it was last opened: said once.
    for (const QString& kept : files::takeKeptCopyNotes(path))
        inform(p.platform, u'「' + path + QStringLiteral("」の中断された保存の控えを「") + kept +
                               QStringLiteral("」に移しました。\n") +
                               QStringLiteral("この控えはプログラムからは削除されません。"
                                              "不要になったら削除してください。"));
    const QString copy = files::inPlaceCopyOf(path);
    if (!files::exists(copy) || files::inPlaceWriteRunning(path))
        return true;
    const Result<QByteArray> saved = files::readAll(copy);
    if (!saved) {
        showError(p, saved.message());
        return true;
    }
    // What the file holds cannot be judged: opening it says why.
    const Result<QByteArray> current = files::readAll(path);
    if (!current)
        return true;
    // Killed after the file was whole, before the copy went.
    if (*current == *saved) {
        files::dropInPlaceCopy(path);
        return true;
    }
    // Whether the file is as the cut write left it, or was changed since (by hand, by another
    // program): the file's content decides, since the cut write changed its time itself.
    const bool cutShort = cutShortSave(path, *current, *saved);
    const Answer a = ask(p.platform, unfinishedSaveQuestion(path, copy, cutShort),
                         cutShort ? Answer::Yes : Answer::No, Icon::Exclamation);
    if (a != Answer::Yes)
        return true;
    if (!cutShort) {
        const Result<QString> keptCurrent = files::keepNumbered(path, *current);
        if (!keptCurrent) {
            showError(p, keptCurrent.message());
            return false;
        }
        inform(p.platform, u'「' + path + QStringLiteral("」の戻す前の内容を「") + *keptCurrent +
                               QStringLiteral("」に残しました。"));
    }
    if (const Result<> written = files::putBackInPlaceCopy(path, *saved); !written) {
        showError(p, written.message());
        return false;
    }
    return true;
}

void CloseCommand(Program& p) {
    if (FormTable::validForm(p.CurrentForm) && p.forms[p.CurrentForm].inUse())
        CloseWindow(p, p.CurrentForm);
}

void CloseAllCommand(Program& p) {
    p.stopFlag = false;
    const int saved = p.CurrentForm;
    for (int f = -FormTable::kMaxResults; f <= FormTable::kMaxData; ++f) {
        if (f == 0 || !p.forms[f].inUse())
            continue;
        CloseWindow(p, f);
        if (p.stopFlag)
            break;
    }
    p.CurrentForm = saved;
    p.stopFlag = false;
}

bool CloseForm(Program& p) {
    const int form = p.CurrentForm;
    if (!FormTable::validForm(form) || !p.forms[form].inUse())
        return true; // nothing to ask, nothing to count down
    FormSlot& slot = p.forms[form];

    while (slot.changed) {
        const Answer a = askYesNoCancel(
            p.platform,
            u'「' + slot.caption + QStringLiteral("」\nデータが変更されています。保存しますか？"),
            Answer::Yes);
        if (a == Answer::No)
            break;
        if (a != Answer::Yes) {
            p.stopFlag = true;
            return false;
        }
        std::optional<QString> chosen;
        if (unsaved(slot)) {
            bool cancelled = false;
            chosen = askName(p, withoutStar(slot.path), &cancelled);
            if (!chosen) {
                if (cancelled)
                    continue; // the question is asked again
                p.stopFlag = true;
                return false;
            }
        }
        // A save that failed keeps the window and its changes.
        if (!(chosen ? saveUnderChosenName(p, *chosen) : SaveForm(p))) {
            p.stopFlag = true;
            return false;
        }
    }

    p.stopFlag = false;
    if (slot.isResult()) {
        if (p.forms.OpenResultCount > 0)
            --p.forms.OpenResultCount;
    } else {
        if (p.forms.OpenDataCount > 0)
            --p.forms.OpenDataCount;
        if (p.closingFlag && p.settings.options.EndFileOpen) {
            SettingsStore& store = p.platform.settings();
            const QString n = QString::number(form);
            store.write(QStringLiteral("Kestrin"), QStringLiteral("EndFiles"),
                        QStringLiteral("File") + n, slot.path);
            store.write(QStringLiteral("Kestrin"), QStringLiteral("EndFiles"),
                        QStringLiteral("WindowState") + n,
                        QString::number(p.frame().windowState(form)));
        }
    }
    p.forms.freeSlot(form);
    UpdateMenuState(p);
    return true;
}

bool CloseWindow(Program& p, int form) {
    p.CurrentForm = form;
    if (!CloseForm(p))
        return false;
    p.frame().destroyCatalogueWindow(form);
    return true;
}

} // namespace kestrin

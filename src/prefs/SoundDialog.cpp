// SPDX-License-Identifier: GPL-3.0-or-later
#include "prefs/SoundDialog.h"

#include "frame/Sounds.h"
#include "frame/StatusBar.h"
#include "platform/Files.h"
#include "prefs/SettingsIO.h"
#include "program/Messages.h"
#include "program/Program.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace kestrin {
namespace {

// In the combo box this entry is recognised by comparing its text, in the file list by
// EntryKind::None.
const QString kNone = QStringLiteral("<なし>");

// Ignores case first and breaks ties by exact comparison, so names differing only in case keep a
// fixed order: "Bell.wav" comes before "bell.wav".
bool sortedBefore(const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

// The wave files of a folder, by name, as a sorted list takes them.
QStringList waveFiles(const QString& folder) {
    QStringList names;
    for (const QString& path : files::matchingFiles(folder, QStringLiteral("*.wav")))
        names << files::fileNamePart(path);
    return names;
}

// An empty folder becomes "/", so callers must rule out an empty path first where that matters.
QString withSlash(QString folder) {
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString canonicalFolder(const QString& folder) {
    // canonicalFilePath() is empty for a folder that does not exist. That must stay empty: with a
    // slash added it would be "/", a prefix of every absolute path.
    const QString c = QFileInfo(folder).canonicalFilePath();
    return c.isEmpty() ? QString() : withSlash(c);
}

// Where a folder lies below the sound folder ("" for the sound folder itself, "media/" for its
// media folder); nullopt when it is not inside it. A link to the sound folder counts as it.
std::optional<QString> belowSoundFolder(const QString& folder, const QString& soundFolder) {
    // The closing slash makes the prefix test respect folder borders: with the sound folder
    // "/s/sounds/", "/s/sounds2" does not match. The plain text test comes first and also works
    // for folders that do not exist; only when it fails are links resolved on both sides.
    const QString f = withSlash(folder);
    QString rest;
    if (f.startsWith(soundFolder)) {
        rest = f.mid(soundFolder.size());
    } else {
        const QString cf = canonicalFolder(f), cs = canonicalFolder(soundFolder);
        if (cf.isEmpty() || cs.isEmpty() || !cf.startsWith(cs))
            return std::nullopt;
        rest = cf.mid(cs.size());
    }
    // A path can begin with the sound folder and still leave it: "/s/sounds/../x/" gives the rest
    // "../x/", which is refused and so stored as a full path. Comparing whole parts lets a folder
    // named "a..b" pass.
    if (rest.split(u'/').contains(QStringLiteral("..")))
        return std::nullopt;
    return rest;
}

} // namespace

SoundDialog::SoundDialog(Program& p) : p_(p), soundFolder_(bundledSoundFolder()) {
    driveRoots = files::mountedVolumeRoots;
}

// Defined here because the header only forward-declares Timer, and destroying the unique_ptr needs
// the complete type.
SoundDialog::~SoundDialog() = default;

// With the sound folder "/s/sounds/", "media/chord.wav" gives "/s/sounds/media/" and "chord.wav",
// "bell.wav" gives "/s/sounds/" and "bell.wav", and "/a/b.wav" gives "/a/" and "b.wav". The folder
// ends in "/" as long as soundFolder does, which lets callers append the name directly.
SoundDialog::Split SoundDialog::splitSoundFile(const QString& stored, const QString& soundFolder) {
    if (stored.isEmpty() || stored == u"not")
        return {soundFolder + QStringLiteral("media/"), QString()};
    if (stored.startsWith(u'/')) {
        const qsizetype cut = stored.lastIndexOf(u'/') + 1;
        return {stored.left(cut), stored.mid(cut)};
    }
    const qsizetype cut = stored.lastIndexOf(u'/') + 1; // 0 when there is none
    return {soundFolder + stored.left(cut), stored.mid(cut)};
}

QString SoundDialog::joinSoundFile(const QString& folder, const QString& name,
                                   const QString& soundFolder) {
    // Without a name the folder is not stored, so a silent event opens in "media/" the next time.
    if (name.isEmpty())
        return QStringLiteral("not");
    // A bundled sound is kept relative to its folder, so that it is found wherever the
    // program is installed.
    const std::optional<QString> below = belowSoundFolder(folder, soundFolder);
    return below ? *below + name : withSlash(folder) + name;
}

QString SoundDialog::folderLabelOf(const QString& folder) {
    if (folder.size() > 1 && folder.endsWith(u'/'))
        return folder.left(folder.size() - 1);
    return folder;
}

void SoundDialog::load() {
    WaitCursor wait(p_.platform);
    style = p_.settings.options.WavPro ? Style::Classic : Style::PropertySheet;
    refill_ = false;
    reopen();
    for (int e = 0; e < kEvents; ++e) {
        const Split s = splitSoundFile(p_.settings.soundFiles[size_t(e)], soundFolder_);
        folder[size_t(e)] = s.folder;
        name[size_t(e)] = s.name;
    }
    events.clear();
    for (int e = 0; e < kEvents; ++e)
        events << QString::fromUtf16(soundEventInfo(e).name);
    // Emptying the label and both lists makes the first fill read the disk again; otherwise an
    // unchanged folder would keep the entries of the previous opening.
    folderLabel.clear();
    comboEntries.clear();
    fileEntries.clear();
    comboSelected = fileSelected = -1;
    if (style == Style::PropertySheet) {
        caption = QStringLiteral("ｻｳﾝﾄﾞのﾌﾟﾛﾊﾟﾃｨ");
        helpContext = kSheetHelpContext;
    } else {
        caption = QStringLiteral("サウンドの設定");
        helpContext = kClassicHelpContext;
        // Read only for the older style, the one style in which onOk() writes it back.
        enableChecked = p_.settings.soundOn;
    }
    selectEvent(0);
}

void SoundDialog::selectEvent(int e) {
    if (e < 0 || e >= kEvents)
        return;
    selectedEvent = e;
    if (style == Style::PropertySheet)
        FillSoundNames();
    else
        FillSoundFiles();
}

// ---- property sheet ----------------------------------------------------------------------

void SoundDialog::FillSoundNames() {
    const int e = selectedEvent;
    if (e < 0)
        return;
    // Showing an event's sound only moves the selection: the event keeps its file, even one
    // the list does not hold.
    if (comboEntries.isEmpty() || !name[size_t(e)].isEmpty()) {
        // An event without a sound does not get here once a list exists: the combo box then keeps
        // showing the previous event's folder, and listFolder_ stays with it.
        const QString label = folderLabelOf(folder[size_t(e)]);
        if (label != folderLabel || comboEntries.isEmpty()) {
            comboEntries = waveFiles(folder[size_t(e)]);
            comboEntries << kNone;
            // The "no sound" entry is sorted in among the files, so its place varies ("1.wav"
            // comes before it) and has to be looked up.
            std::sort(comboEntries.begin(), comboEntries.end(), sortedBefore);
            listFolder_ = withSlash(folder[size_t(e)]);
        }
        folderLabel = label;
    }
    // A file missing from the list falls back to the "no sound" entry on screen, while name keeps
    // the file and OK still stores it.
    comboSelected = name[size_t(e)].isEmpty() ? -1 : int(comboEntries.indexOf(name[size_t(e)]));
    if (comboSelected < 0)
        comboSelected = int(comboEntries.indexOf(kNone));
    showComboChoice();
}

// The preview picture and the play and stop images follow the combo box's selection.
void SoundDialog::showComboChoice() {
    const bool none = comboSelected < 0 || comboSelected >= comboEntries.size() ||
                      comboEntries[comboSelected] == kNone;
    preview = none ? Preview::NoSound : Preview::Ready;
}

// A choice in the combo box: a file is taken from the folder the list shows.
void SoundDialog::onComboChosen(int index) {
    const int e = selectedEvent;
    if (e < 0)
        return;
    comboSelected = index;
    const bool none = comboSelected < 0 || comboSelected >= comboEntries.size() ||
                      comboEntries[comboSelected] == kNone;
    // The list may show another event's folder, so the folder must come from listFolder_. If the
    // list still shows "/a/" from event 0, choosing a file for a silent event 3 has to record
    // "/a/", not event 3's own folder.
    folder[size_t(e)] = listFolder_;
    if (none)
        name[size_t(e)].clear();
    else
        name[size_t(e)] = comboEntries[comboSelected];
    showComboChoice();
}

void SoundDialog::onBrowse() {
    const int e = selectedEvent;
    if (e < 0)
        return;
    FileDialogRequest r;
    r.title = QStringLiteral("ﾌｧｲﾙの参照 - ") + events.value(e);
    r.filter = QStringLiteral("ｻｳﾝﾄﾞﾌｧｲﾙ(*.WAV)|*.wav|すべてのﾌｧｲﾙ (*.*)|*.*");
    r.filterIndex = 1;
    r.initialDir = folderLabel;
    r.defaultExtension = QStringLiteral("wav");
    r.mustExist = true;
    const FileDialogResult result = p_.platform.openFileDialog(r);
    if (result.cancelled())
        return;
    // Neither cancelled nor chosen means the request failed, and text then holds the message;
    // after a choice it holds the path.
    if (!result.chosen()) {
        say(p_.platform, result.text);
        return;
    }
    const qsizetype cut = result.text.lastIndexOf(u'/') + 1;
    folder[size_t(e)] = result.text.left(cut);
    name[size_t(e)] = result.text.mid(cut);
    FillSoundNames();
}

void SoundDialog::onPreview() {
    const int e = selectedEvent;
    if (e < 0 || name[size_t(e)].isEmpty() || previewPending)
        return;
    // The name may be set although the list lacks the file. The look then stays NoSound, but the
    // sound is still tried.
    preview = previewShown ? Preview::Playing : Preview::NoSound;
    previewPending = true;
    // The path is copied into the timer's callback, so selecting another event before it fires
    // does not change what is played.
    const QString path = folder[size_t(e)] + name[size_t(e)];
    // The new look is painted before the dialog waits for the sound.
    previewTimer_ = p_.platform.createTimer(100, true, [this, path] {
        previewTimer_->stop();
        if (soundPathPlayable(path))
            p_.platform.playSoundSync(path);
        // Runs for an unplayable file too; otherwise previewPending would stay set and block every
        // later preview.
        endPreview();
    });
    previewTimer_->start();
}

void SoundDialog::endPreview() {
    previewPending = false;
    // If "no sound" was picked meanwhile, the state is NoSound and must not turn back to Ready.
    if (previewShown)
        preview = Preview::Ready;
    if (changed)
        changed();
}

void SoundDialog::onStop() {
    if (previewShown)
        preview = Preview::Ready;
}

// ---- older style -------------------------------------------------------------------------

void SoundDialog::FillSoundFiles() {
    const int e = selectedEvent;
    if (e < 0)
        return;
    if (!fileEntries.empty() && name[size_t(e)].isEmpty()) {
        // For an event without a sound the present list is normally kept and only "no sound" is
        // selected. A selected bracket entry means the user may have just walked to another
        // folder, so the fill goes on and reads it.
        const bool onBracket = fileSelected >= 0 && size_t(fileSelected) < fileEntries.size() &&
                               fileEntries[size_t(fileSelected)].text.startsWith(u'[');
        if (!onBracket) {
            for (size_t i = 0; i < fileEntries.size(); ++i)
                if (fileEntries[i].kind == EntryKind::None)
                    fileSelected = int(i);
            return;
        }
    }
    const QString dir = folder[size_t(e)];
    const QString label = folderLabelOf(dir);
    if (label != folderLabel) {
        fileEntries.clear();
        fileEntries.push_back({kNone, EntryKind::None, {}});
        for (const QString& wave : waveFiles(dir))
            fileEntries.push_back({wave, EntryKind::File, wave});
        // The root has no parent to offer.
        if (label != u"/")
            fileEntries.push_back({QStringLiteral("[..]"), EntryKind::Parent, {}});
        const QStringList subfolders =
            QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& sub : subfolders)
            fileEntries.push_back({u'[' + sub + u']', EntryKind::Folder, sub});
        for (const QString& root : driveRoots ? driveRoots() : QStringList())
            fileEntries.push_back(
                {QStringLiteral("[-") + root + QStringLiteral("-]"), EntryKind::Drive, root});
        std::stable_sort(
            fileEntries.begin(), fileEntries.end(),
            [](const FileEntry& a, const FileEntry& b) { return sortedBefore(a.text, b.text); });
        // Set together with the entries, so a file picked later is joined to the folder it was
        // read from.
        listFolder_ = withSlash(dir);
    }
    fileSelected = -1;
    for (size_t i = 0; i < fileEntries.size(); ++i) {
        const FileEntry& f = fileEntries[i];
        if (f.kind == EntryKind::File && f.target == name[size_t(e)] && !name[size_t(e)].isEmpty())
            fileSelected = int(i);
    }
    // The event's file is not in the list: "no sound" is selected, but name is left alone.
    if (fileSelected < 0)
        for (size_t i = 0; i < fileEntries.size(); ++i)
            if (fileEntries[i].kind == EntryKind::None)
                fileSelected = int(i);
    folderLabel = label; // showing the event's file leaves it as it is
}

// What a click on the file list does: a file is taken from the folder the list shows.
void SoundDialog::applyFileChoice() {
    const int e = selectedEvent;
    if (refill_ || e < 0 || fileSelected < 0 || size_t(fileSelected) >= fileEntries.size())
        return;
    // Folder, parent and drive entries change nothing on a single click; they act only when
    // activated.
    const FileEntry& f = fileEntries[size_t(fileSelected)];
    if (f.kind == EntryKind::None) {
        name[size_t(e)].clear();
    } else if (f.kind == EntryKind::File) {
        folder[size_t(e)] = listFolder_;
        name[size_t(e)] = f.target;
    }
}

void SoundDialog::onFileClicked(int index) {
    // Selection changes reported while onFileActivated() rebuilds the list are not the user's and
    // must not alter the event.
    if (refill_)
        return;
    fileSelected = index;
    applyFileChoice();
}

void SoundDialog::onFileActivated(int index) {
    const int e = selectedEvent;
    if (e < 0 || index < 0 || size_t(index) >= fileEntries.size())
        return;
    fileSelected = index;
    const FileEntry f = fileEntries[size_t(index)];
    // The walk starts from the folder the list shows, which may be another event's.
    QString dir = listFolder_.isEmpty() ? folder[size_t(e)] : listFolder_;
    switch (f.kind) {
    case EntryKind::None:
        return;
    case EntryKind::File:
        applyFileChoice();
        onTest();
        return;
    case EntryKind::Parent: {
        // The search starts before the trailing slash: for "/a/b/" it begins at index 3, finds the
        // slash at 2 and leaves "/a/". The root stays as it is.
        const qsizetype last = dir.size() > 1 ? dir.lastIndexOf(u'/', dir.size() - 2) : -1;
        if (last >= 0)
            dir = dir.left(last + 1);
        break;
    }
    case EntryKind::Drive: {
        const QFileInfo root(f.target);
        // An unreadable drive is reported before the event's folder and name are touched.
        if (!root.isDir() || !root.isReadable()) {
            critical(p_.platform, QStringLiteral("ドライブ「") + f.target +
                                      QStringLiteral("」を読み取れません。"));
            return;
        }
        dir = withSlash(f.target);
        break;
    }
    case EntryKind::Folder:
        dir = dir + f.target + u'/';
        break;
    }
    // Walking to a folder gives up the event's sound: unless a file is then picked, OK stores
    // "not". The empty name and the bracket entry still selected are also what carry
    // FillSoundFiles() past its early return.
    folder[size_t(e)] = dir;
    name[size_t(e)].clear();
    refill_ = true;
    FillSoundFiles();
    refill_ = false;
}

void SoundDialog::onTest() {
    const int e = selectedEvent;
    if (e < 0 || name[size_t(e)].isEmpty())
        return;
    const QString path = folder[size_t(e)] + name[size_t(e)];
    if (soundPathPlayable(path))
        p_.platform.playSound(path);
}

void SoundDialog::onHelp() {
    showHelpOrSay(p_.platform, HelpCommand::Context, kClassicHelpContext);
}

// ---- both --------------------------------------------------------------------------------

void SoundDialog::onOk() {
    QString error;
    {
        WaitCursor wait(p_.platform);
        // Both old values must be taken before anything changes, since WriteSoundSettings() finds
        // what to write by comparing with them.
        const auto before = p_.settings.soundFiles;
        const bool soundWasOn = p_.settings.soundOn;
        if (style == Style::Classic && p_.settings.soundOn != enableChecked) {
            p_.settings.soundOn = enableChecked;
            p_.frame().menuStateChanged(); // the check mark of "サウンド(&W)" follows
        }
        // Every event is rewritten, not just edited ones, so an untouched value may change form:
        // an empty one becomes "not", and a full path inside the sound folder becomes relative.
        // Such an event then counts as changed.
        for (int e = 0; e < kEvents; ++e)
            p_.settings.soundFiles[size_t(e)] =
                joinSoundFile(folder[size_t(e)], name[size_t(e)], soundFolder_);
        error = WriteSoundSettings(p_, before, soundWasOn).message();
    }
    // The dialog ends and the wait cursor is gone before an error is shown. A failed write does
    // not undo the new settings in memory.
    end(Ending::Accepted);
    p_.showPendingError(error);
}

// Nothing needs restoring: load() refills folder and name from the settings, so abandoned choices
// do not return at the next opening.
void SoundDialog::onCancel() {
    end(Ending::Cancelled);
}

} // namespace kestrin

// SPDX-License-Identifier: GPL-3.0-or-later
#include "prefs/SoundDialog.h"

#include "frame/Sounds.h"
#include "program/Program.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// A data folder of its own: sounds/ with bell.wav directly in it and media/ holding the two
// bundled files, a subfolder "more" and a file that is no wave file.
class SoundDialogTest : public ::testing::Test {
protected:
    SoundDialogTest() {
        data = dir.path() + QStringLiteral("/data/");
        // The names cover the cases of listing: an extension in capitals, which must be found, a
        // text file, which must not, and a wave file one level deeper, which shows up only when
        // its own folder is listed.
        for (const char* f :
             {"sounds/bell.wav", "sounds/media/chord.wav", "sounds/media/tada.wav",
              "sounds/media/Alarm.WAV", "sounds/media/readme.txt", "sounds/media/more/deep.wav"})
            dir.write(QStringLiteral("data/") + QString::fromLatin1(f), "RIFF");
        qputenv("KESTRIN_DATA", data.toUtf8());
        // canonicalPath gives an empty string for a folder that does not exist, so this has to
        // follow the writing of the files. It resolves links in the temporary path and ends
        // without a slash, which is why one is added.
        sounds = QDir(data + QStringLiteral("sounds")).canonicalPath() + u'/';
        p.setFrame(&frame);
    }
    ~SoundDialogTest() override { qunsetenv("KESTRIN_DATA"); }

    // Reads the store itself and not p.settings, so a test can tell what was written from what is
    // only held in memory.
    QString stored(int e) {
        return fake.store.read(QStringLiteral("Kestrin"), QStringLiteral("Sounds"),
                               QString::fromLatin1(soundEventInfo(e).key));
    }
    QStringList comboTexts(const SoundDialog& d) { return d.comboEntries; }
    QStringList fileTexts(const SoundDialog& d) {
        QStringList t;
        for (const auto& f : d.fileEntries)
            t << f.text;
        return t;
    }
    // Gives -1 when no row has this text, which one test uses to show that a row is absent.
    int entryIndex(const SoundDialog& d, const QString& text) {
        return int(fileTexts(d).indexOf(text));
    }

    // Program takes the fake platform when it is built and the frame right after, so both are
    // declared before it and outlive it.
    test::TempDir dir;
    QString data;
    QString sounds;
    test::FakePlatform fake;
    test::FakeFrame frame;
    Program p{fake};
};

// The functions tested here are static and work on the text of the paths. A relative name is put
// under the sound folder and cut at its last slash: with "/s/", "media/more/deep.wav" gives
// "/s/media/more/" and "deep.wav". An absolute path keeps its own folder, and "not" gives the
// media folder with an empty name.
TEST_F(SoundDialogTest, StoredFilesSplitIntoFolderAndName) {
    struct Case {
        const char* stored;
        QString folder;
        const char* name;
    };
    const QString s = QStringLiteral("/s/");
    const Case cases[] = {
        {"not", s + QStringLiteral("media/"), ""},
        {"media/chord.wav", s + QStringLiteral("media/"), "chord.wav"},
        {"bell.wav", s, "bell.wav"},
        {"media/more/deep.wav", s + QStringLiteral("media/more/"), "deep.wav"},
        {"/home/u/Sounds/Ding.wav", QStringLiteral("/home/u/Sounds/"), "Ding.wav"},
        {"/x.wav", QStringLiteral("/"), "x.wav"},
    };
    for (const Case& c : cases) {
        const auto split = SoundDialog::splitSoundFile(QString::fromLatin1(c.stored), s);
        EXPECT_EQ(split.folder, c.folder) << c.stored;
        EXPECT_EQ(split.name, QString::fromLatin1(c.name)) << c.stored;
    }
    // Joining reverses the split: the sound folder at the front is dropped, so a file directly in
    // it is stored as its bare name.
    EXPECT_EQ(SoundDialog::joinSoundFile(s, QStringLiteral("bell.wav"), s), "bell.wav");
    // An empty name means that no file is chosen, and the folder is then lost from the stored
    // value.
    EXPECT_EQ(SoundDialog::joinSoundFile(s + QStringLiteral("media/"), QString(), s), "not");
    EXPECT_EQ(SoundDialog::joinSoundFile(QStringLiteral("/a/"), QStringLiteral("b.wav"), s),
              "/a/b.wav");
    // The folder comes without its last slash here, and the join has to supply it.
    EXPECT_EQ(
        SoundDialog::joinSoundFile(s + QStringLiteral("media/more"), QStringLiteral("d.wav"), s),
        "media/more/d.wav");
    // The text does begin with "/s/", but dropping that would leave "../x/d.wav", a relative name
    // that leads out of the folder. The full path is kept instead.
    EXPECT_EQ(SoundDialog::joinSoundFile(s + QStringLiteral("../x/"), QStringLiteral("d.wav"), s),
              "/s/../x/d.wav")
        << "a climb out of the sound folder is not inside it";
    // The label drops the last slash, except for the root, where nothing would be left to show.
    EXPECT_EQ(SoundDialog::folderLabelOf(QStringLiteral("/a/b/")), QStringLiteral("/a/b"));
    EXPECT_EQ(SoundDialog::folderLabelOf(QStringLiteral("/")), QStringLiteral("/"));
}

TEST_F(SoundDialogTest, PropertySheetListsTheFolderAndStoresWhatChangedOnOk) {
    SoundDialog d(p);
    d.load();
    EXPECT_EQ(d.style, SoundDialog::Style::PropertySheet);
    EXPECT_EQ(d.caption, QStringLiteral("ｻｳﾝﾄﾞのﾌﾟﾛﾊﾟﾃｨ"));
    EXPECT_EQ(d.helpContext, 6);
    ASSERT_EQ(d.events.size(), 16);
    EXPECT_EQ(d.events[5], QStringLiteral("検索終了"));
    // Event 0 is "not": the media folder, nothing chosen, no preview.
    EXPECT_EQ(comboTexts(d), QStringList({"<なし>", "Alarm.WAV", "chord.wav", "tada.wav"}));
    // Row 0 is the entry for no sound, so a selection of 0 means that the event has no file, and
    // real files start at row 1.
    EXPECT_EQ(d.comboSelected, 0);
    EXPECT_FALSE(d.previewShown);
    EXPECT_EQ(d.folderLabel, sounds + QStringLiteral("media"));

    // 検索終了 keeps the listed folder and only moves the selection.
    d.selectEvent(5);
    EXPECT_EQ(d.comboEntries[d.comboSelected], QStringLiteral("tada.wav"));
    EXPECT_TRUE(d.previewShown);
    EXPECT_TRUE(d.playShown);
    EXPECT_TRUE(d.stopInactiveShown);
    d.onComboChosen(int(d.comboEntries.indexOf(QStringLiteral("Alarm.WAV"))));

    // 検索中止 chooses nothing.
    d.selectEvent(4);
    // Choosing row 0 empties the name of event 4, which OK then stores as "not".
    d.onComboChosen(0);
    EXPECT_FALSE(d.previewShown);
    EXPECT_TRUE(d.playInactiveShown);

    d.onOk();
    EXPECT_EQ(stored(5), QStringLiteral("media/Alarm.WAV"));
    EXPECT_EQ(stored(4), QStringLiteral("not"));
    EXPECT_FALSE(fake.store.contains(QStringLiteral("Kestrin"), QStringLiteral("Sounds"),
                                     QStringLiteral("PrintStop")))
        << "an event left alone is not written";
    EXPECT_EQ(p.settings.soundFiles[2], QStringLiteral("media/chord.wav"));
    EXPECT_EQ(p.settings.soundFiles[0], QStringLiteral("not"));
    // OK has to update the running settings and the store alike, or the program would go on with
    // the old sound until its next start.
    EXPECT_EQ(p.settings.soundFiles[5], stored(5));
}

TEST_F(SoundDialogTest, BrowsingTakesAFileAndAFileInTheSoundFolderIsStoredBare) {
    SoundDialog d(p);
    d.load();
    d.selectEvent(5);
    // The answer of the file dialog is set up in advance, because onBrowse asks for it and acts on
    // it within the one call.
    fake.chooseFile(sounds + QStringLiteral("bell.wav"));
    d.onBrowse();
    ASSERT_EQ(fake.fileRequests.size(), 1u);
    // This refers into the list of requests, which further calls of onBrowse may extend, so it is
    // used only before the next one.
    const FileDialogRequest& r = fake.fileRequests[0];
    EXPECT_EQ(r.title, QStringLiteral("ﾌｧｲﾙの参照 - 検索終了"));
    EXPECT_EQ(r.filter, QStringLiteral("ｻｳﾝﾄﾞﾌｧｲﾙ(*.WAV)|*.wav|すべてのﾌｧｲﾙ (*.*)|*.*"));
    EXPECT_EQ(r.initialDir, sounds + QStringLiteral("media"));
    EXPECT_EQ(r.defaultExtension, QStringLiteral("wav"));
    // The chosen file lies one level above the media folder. The event moves to that folder and
    // the list is read anew, so the media files are gone from it.
    EXPECT_EQ(d.comboEntries, QStringList({"<なし>", "bell.wav"}));
    EXPECT_EQ(d.comboEntries[d.comboSelected], QStringLiteral("bell.wav"));

    // The two ways of getting no file differ: a cancelled dialog leaves the event as it was, while
    // a failed one also shows its error text.
    fake.cancelFileDialog();
    d.onBrowse(); // nothing changes
    EXPECT_EQ(d.name[5], QStringLiteral("bell.wav"));
    fake.failFileDialog(QStringLiteral("the dialog broke"));
    d.onBrowse();
    EXPECT_EQ(fake.messageTexts().back(), QStringLiteral("the dialog broke"));

    d.onOk();
    EXPECT_EQ(stored(5), QStringLiteral("bell.wav"));
    SoundDialog again(p);
    again.load();
    again.selectEvent(5);
    // The stored bare name is split again on loading, which leads back to the sound folder and not
    // to media/.
    EXPECT_EQ(again.folder[5], sounds);
    EXPECT_EQ(again.comboEntries[again.comboSelected], QStringLiteral("bell.wav"));
}

TEST_F(SoundDialogTest, PreviewPlaysOnceAfterATenthOfASecondAndCancelKeepsTheFiles) {
    SoundDialog d(p);
    d.load();
    int changes = 0;
    // Set after load, so the count covers only the selecting, the preview calls and the timer that
    // follow.
    d.changed = [&] { ++changes; };
    d.onPreview(); // event 0 has no sound
    EXPECT_FALSE(d.previewPending);
    d.selectEvent(2);
    d.onPreview();
    EXPECT_TRUE(d.stopShown);
    EXPECT_TRUE(d.playInactiveShown);
    // A preview only starts a wait at first. The buttons already show it as running, but no sound
    // is played until the timer fires.
    EXPECT_TRUE(fake.sounds.isEmpty());
    d.onPreview(); // while one is pending, no second
    fake.fireTimers(100);
    // One entry in the list shows that the second request was dropped while the first was waiting,
    // and that the stored relative name became a full path before it was played.
    EXPECT_EQ(fake.sounds, QStringList({sounds + QStringLiteral("media/chord.wav")}));
    EXPECT_TRUE(d.playShown);
    EXPECT_FALSE(d.stopShown);
    EXPECT_EQ(changes, 1);

    d.onComboChosen(0);
    d.onCancel();
    EXPECT_EQ(p.settings.soundFiles[2], QStringLiteral("media/chord.wav"));
    // The store is still empty, so neither loading, choosing nor cancelling wrote anything to it.
    EXPECT_EQ(fake.store.size(), 0u);
}

TEST_F(SoundDialogTest, OlderStyleWalksFoldersAndDrives) {
    p.settings.options.WavPro = true;
    // Sound starts switched off, so that the check box is seen to follow the setting on load and
    // to change it on OK.
    p.settings.soundOn = false;
    SoundDialog d(p);
    // Replaced before load, which already lists the drives, so that the rows do not depend on the
    // machine. "/nowhere" plays the part of a drive that cannot be read.
    d.driveRoots = [] { return QStringList({QStringLiteral("/"), QStringLiteral("/nowhere")}); };
    d.load();
    EXPECT_EQ(d.style, SoundDialog::Style::Classic);
    EXPECT_EQ(d.caption, QStringLiteral("サウンドの設定"));
    EXPECT_EQ(d.helpContext, 5);
    EXPECT_FALSE(d.enableChecked);
    // The rows come in a fixed order: the entry for no sound, the drives, the parent, the
    // subfolders, then the wave files.
    EXPECT_EQ(fileTexts(d), QStringList({"<なし>", "[-/-]", "[-/nowhere-]", "[..]", "[more]",
                                         "Alarm.WAV", "chord.wav", "tada.wav"}));
    EXPECT_EQ(d.fileSelected, 0);

    // Into "more": the event's file is cleared until one is picked.
    d.selectEvent(2);
    EXPECT_EQ(fileTexts(d)[d.fileSelected], QStringLiteral("chord.wav"));
    // Activating a folder rebuilds the rows, so each step looks its row up by text and does not
    // keep an index from an earlier list.
    d.onFileActivated(entryIndex(d, QStringLiteral("[more]")));
    EXPECT_EQ(d.folder[2], sounds + QStringLiteral("media/more/"));
    EXPECT_TRUE(d.name[2].isEmpty());
    EXPECT_EQ(fileTexts(d), QStringList({"<なし>", "[-/-]", "[-/nowhere-]", "[..]", "deep.wav"}));

    // Up twice: the sound folder itself, where bell.wav is.
    d.onFileActivated(entryIndex(d, QStringLiteral("[..]")));
    d.onFileActivated(entryIndex(d, QStringLiteral("[..]")));
    EXPECT_EQ(d.folder[2], sounds);
    d.onFileClicked(entryIndex(d, QStringLiteral("bell.wav")));
    EXPECT_EQ(d.name[2], QStringLiteral("bell.wav"));

    // A drive that cannot be read says so and changes nothing.
    d.onFileActivated(entryIndex(d, QStringLiteral("[-/nowhere-]")));
    EXPECT_EQ(fake.shown.back().box.icon, Icon::Critical);
    EXPECT_EQ(d.folder[2], sounds);
    // The root of a drive.
    d.onFileActivated(entryIndex(d, QStringLiteral("[-/-]")));
    EXPECT_EQ(d.folder[2], QStringLiteral("/"));
    EXPECT_EQ(d.folderLabel, QStringLiteral("/"));
    EXPECT_EQ(entryIndex(d, QStringLiteral("[..]")), -1) << "the root has no parent";

    // Another event in the listed folder only moves the selection; "not" selects <なし>.
    d.selectEvent(0);
    EXPECT_EQ(fileTexts(d)[d.fileSelected], QStringLiteral("<なし>"));

    d.selectEvent(5);
    d.onTest();
    // The sound is there without a timer being fired: onTest plays at once, whereas onPreview
    // waits.
    EXPECT_EQ(fake.sounds.back(), sounds + QStringLiteral("media/tada.wav"));
    d.onHelp();
    EXPECT_EQ(fake.helpCalls.back().context, 5);

    d.enableChecked = true;
    d.onOk();
    EXPECT_TRUE(p.settings.soundOn);
    EXPECT_GT(frame.menuChanges, 0) << "the menu check follows";
    // The name of event 2 goes from chord.wav to empty on entering "more", to bell.wav when
    // picked, and to empty again on the move to the root. The empty name is what OK stores.
    EXPECT_EQ(stored(2), QStringLiteral("not")) << "it walked on to the root after bell.wav";
    EXPECT_EQ(p.settings.soundFiles[5], QStringLiteral("media/tada.wav"));
}

TEST_F(SoundDialogTest, WalkingAwayWithoutPickingStoresNot) {
    p.settings.options.WavPro = true;
    SoundDialog d(p);
    d.driveRoots = [] { return QStringList(); };
    d.load();
    d.selectEvent(5);
    // Going up from media/ empties the name tada.wav, and since no file is picked afterwards, OK
    // replaces the default sound of the event with "not".
    d.onFileActivated(entryIndex(d, QStringLiteral("[..]")));
    d.onOk();
    EXPECT_EQ(stored(5), QStringLiteral("not"));
}

// An event without a sound shows <なし> over the list it finds; the file then picked is the
// one in that list, stored relative to the sound folder, and the dialog opens on it again.
TEST_F(SoundDialogTest, AFilePickedForAnEventWithoutASoundIsStoredAsTheListShowsIt) {
    for (bool older : {false, true}) {
        SCOPED_TRACE(older ? "older style" : "property sheet");
        p.settings.options.WavPro = older;
        // Both passes share one Program, so the events are set back here. Otherwise the second
        // pass would begin with the chord.wav that the first one stored for event 0.
        p.settings.soundFiles[0] = QStringLiteral("not");
        p.settings.soundFiles[7] = QStringLiteral("/gone/away.wav"); // a file not there now
        SoundDialog d(p);
        d.driveRoots = [] { return QStringList(); };
        d.load(); // 0 プログラムの起動: "not"
        const QString shown =
            older ? fileTexts(d)[d.fileSelected] : d.comboEntries[d.comboSelected];
        EXPECT_EQ(shown, QStringLiteral("<なし>"));
        EXPECT_EQ(d.folder[0], sounds + QStringLiteral("media/")) << "showing changed nothing";
        d.selectEvent(7); // shown as <なし> too, and kept
        d.selectEvent(1); // "not", over the list of /gone/
        d.selectEvent(2); // media/chord.wav
        // The order of these selections is the point. The list last shown is that of media/, so
        // picking chord.wav must give "media/chord.wav" and not a path under /gone/, which was
        // listed before it.
        d.selectEvent(0); // "not", over the list of media/
        if (older)
            d.onFileClicked(entryIndex(d, QStringLiteral("chord.wav")));
        else
            d.onComboChosen(int(d.comboEntries.indexOf(QStringLiteral("chord.wav"))));
        d.onOk();
        EXPECT_EQ(p.settings.soundFiles[0], QStringLiteral("media/chord.wav"));
        // Event 7 was only looked at. Its missing file appeared as no sound, yet the stored path
        // must survive OK.
        EXPECT_EQ(p.settings.soundFiles[7], QStringLiteral("/gone/away.wav"));
        EXPECT_EQ(soundFilePath(p.settings.soundFiles[0]),
                  sounds + QStringLiteral("media/chord.wav"));

        SoundDialog again(p);
        again.driveRoots = d.driveRoots;
        again.load();
        const QString reopened =
            older ? fileTexts(again)[again.fileSelected] : again.comboEntries[again.comboSelected];
        EXPECT_EQ(reopened, QStringLiteral("chord.wav"));
    }
}

TEST_F(SoundDialogTest, StoredPathsThatCannotBePlayedOpenAndPlayNothing) {
    p.settings.soundFiles[4] = QStringLiteral("../../etc/passwd");
    p.settings.soundFiles[5] = QStringLiteral("/no/such/folder/x.wav");
    // The three settings differ in kind: a relative path that climbs out of the sound folder, a
    // file in a folder that does not exist, and a path that names a folder.
    p.settings.soundFiles[6] = sounds + QStringLiteral("media"); // a folder
    for (bool older : {false, true}) {
        p.settings.options.WavPro = older;
        SoundDialog d(p);
        d.driveRoots = [] { return QStringList(); };
        d.load();
        for (int e : {4, 5, 6}) {
            d.selectEvent(e);
            d.onTest();
            d.onPreview();
        }
        // Fires whatever preview is still waiting before the dialog goes out of scope at the end
        // of the pass.
        fake.fireTimers(100);
    }
    EXPECT_EQ(soundFilePath(QStringLiteral("../../etc/passwd")), QString());
    // Being absolute does not help a path that contains "..": it gives an empty result as well,
    // just as "not" does.
    EXPECT_EQ(soundFilePath(QStringLiteral("/a/../b.wav")), QString());
    EXPECT_EQ(soundFilePath(QStringLiteral("not")), QString());
    for (const QString& s : fake.sounds)
        EXPECT_FALSE(s.contains(QStringLiteral(".."))) << s.toStdString();
}

} // namespace
} // namespace kestrin

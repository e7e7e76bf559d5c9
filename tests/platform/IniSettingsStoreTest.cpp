// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/IniSettingsStore.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kestrin {
namespace {

// Runs IniSettingsStore against real files in a fresh temporary folder and compares the bytes,
// modes and folder entries it leaves. Most tests put raw bytes at the settings path, open a store
// on the config folder, read or write values, and then look at the disk. The braces around many
// stores matter: some tests call no sync, so the write has to reach the file by the time the store
// is destroyed. Load problems come back through takeLoadNotice, write problems through syncError
// and syncFailed.
const QString kApp = QStringLiteral("Kestrin");

// The mask drops the file type bits, so a regular file's 0100600 comes back as 0600. A path that
// can't be examined gives 0, which also looks like a file without write permission; a check for
// absent bits therefore needs separate proof that the file exists.
unsigned modeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return st.st_mode & 07777;
}

// GoogleTest builds a new fixture for each test, so no settings file carries over from one to the
// next. The store is given config() and the name in kApp, while iniPath() spells out the resulting
// Kestrin/Kestrin.ini by hand; the two must stay in step.
struct IniStoreTest : ::testing::Test {
    test::TempDir dir;
    QString config() const { return dir.file(QStringLiteral("config")); }
    QString iniPath() const { return config() + QStringLiteral("/Kestrin/Kestrin.ini"); }
    QString putFile(const QByteArray& bytes) {
        return dir.write(QStringLiteral("config/Kestrin/Kestrin.ini"), bytes);
    }
};

TEST_F(IniStoreTest, HandEditedValuesWithCommasReadAsWrittenAndOtherLinesStayByteForByte) {
    // File1 and ToolBar hold bare commas, which QSettings would split into a list; here they must
    // come back as one string. File3 shows the opposite case: its quotes are dropped on reading,
    // but the blank before the closing quote is part of the value.
    const QByteArray original = "[Settei]\n"
                                "ToolBar=14,98,0,99\n"
                                "SoundVis=1\n"
                                "\n"
                                "[Files]\n"
                                "File1=/home/u/a,b.dat\n"
                                "File2=/home/u/x;y.dat\n"
                                "File3=\"/quoted/ two \"\n";
    putFile(original);
    {
        IniSettingsStore store(config());
        EXPECT_EQ(store.read(kApp, "Settei", "ToolBar"), QStringLiteral("14,98,0,99"));
        EXPECT_EQ(store.read(kApp, "Files", "File1"), QStringLiteral("/home/u/a,b.dat"));
        EXPECT_EQ(store.read(kApp, "Files", "File2"), QStringLiteral("/home/u/x;y.dat"));
        EXPECT_EQ(store.read(kApp, "Files", "File3"), QStringLiteral("/quoted/ two "));
        // Writing what is there changes nothing; one changed value changes one line.
        store.write(kApp, "Settei", "ToolBar", QStringLiteral("14,98,0,99"));
        store.write(kApp, "Settei", "SoundVis", QStringLiteral("0"));
        store.write(kApp, "Files", "File4", QStringLiteral("/new,one.dat"));
        store.sync();
        EXPECT_EQ(store.syncError(), QString());
    }
    // Built from the original bytes so that any reformatting shows up. ToolBar was written again
    // with an equal value and keeps its unquoted form, whereas the new File4 gets quotes because
    // of its comma. It lands at the very end because [Files] is the last section.
    QByteArray expected = original;
    expected.replace("SoundVis=1", "SoundVis=0");
    expected += "File4=\"/new,one.dat\"\n";
    EXPECT_EQ(dir.read(iniPath()), expected);
}

TEST_F(IniStoreTest, ValuesRoundTripAndReadTheSameByTheToolkitsOwnReader) {
    // Each value strains one part of the INI escaping. A control character followed by a digit
    // must not have that digit read as part of the escape, "@at" and "@@" collide with the prefix
    // QSettings gives typed values, "%41" must not turn into "A", and a backslash followed by n
    // must not turn into a line break.
    const QString values[] = {QStringLiteral("14,98,0,99"),
                              QStringLiteral("a;b"),
                              QStringLiteral("a=b"),
                              QStringLiteral(" lead"),
                              QStringLiteral("trail "),
                              QStringLiteral("in  ner"),
                              QStringLiteral("\ttab\t"),
                              QStringLiteral("q\"uote"),
                              QStringLiteral("back\\slash"),
                              QStringLiteral("/My Logs\n A.DAT \n"),
                              QStringLiteral("cr\rx"),
                              QStringLiteral("@at"),
                              QStringLiteral("@@"),
                              QStringLiteral("#hash"),
                              QStringLiteral("ＭＳ ゴシック"),
                              QStringLiteral("ctl\x01") + QStringLiteral("1"),
                              QString(QChar(0)) + QStringLiteral("7"),
                              QString(),
                              QStringLiteral("[x]"),
                              QStringLiteral("%41"),
                              QStringLiteral("a\\nb"),
                              QStringLiteral("\""),
                              QStringLiteral("del\x7f")};
    // The blank makes the section name need encoding too: it is stored as %20, as the check on the
    // file's first line shows.
    const QString section = QStringLiteral("Quorlan Tool");
    {
        IniSettingsStore store(config());
        for (int i = 0; i < int(std::size(values)); ++i)
            store.write(kApp, section, QStringLiteral("K%1").arg(i), values[i]);
        store.sync();
        ASSERT_EQ(store.syncError(), QString());
    }
    EXPECT_TRUE(dir.read(iniPath()).startsWith("[Quorlan%20Tool]\n"));
    // Compares three routes for the same values: the store reading its own file, QSettings reading
    // the store's file, and the store reading a file QSettings wrote.
    IniSettingsStore ours(config());
    QSettings toolkit(iniPath(), QSettings::IniFormat);
    const QString toolkitIni = dir.file(QStringLiteral("toolkit.ini"));
    {
        // QSettings writes its pending values out when destroyed, so this scope has to end before
        // the file is copied.
        QSettings writer(toolkitIni, QSettings::IniFormat);
        for (int i = 0; i < int(std::size(values)); ++i)
            writer.setValue(section + QStringLiteral("/K%1").arg(i), values[i]);
    }
    // QFile::copy doesn't create folders, so the layout the store expects below its config folder
    // is made first.
    QDir().mkpath(dir.file(QStringLiteral("other/Kestrin")));
    QFile::copy(toolkitIni, dir.file(QStringLiteral("other/Kestrin/Kestrin.ini")));
    IniSettingsStore fromToolkit(dir.file(QStringLiteral("other")));
    for (int i = 0; i < int(std::size(values)); ++i) {
        const QString key = QStringLiteral("K%1").arg(i);
        SCOPED_TRACE(values[i].toStdString());
        EXPECT_EQ(ours.read(kApp, section, key), values[i]);
        EXPECT_EQ(toolkit.value(section + u'/' + key).toString(), values[i]);
        EXPECT_EQ(fromToolkit.read(kApp, section, key), values[i]);
    }
    EXPECT_EQ(ours.takeLoadNotice(), QString());
}

TEST_F(IniStoreTest, AByteOrderMarkIsKeptAndASecondOneIsALineThatIsNoSetting) {
    putFile("\xEF\xBB\xBF[Settei]\r\nSoundVis=1\r\n");
    {
        IniSettingsStore store(config());
        EXPECT_EQ(store.read(kApp, "Settei", "SoundVis"), QStringLiteral("1"));
        store.write(kApp, "Settei", "SoundVis", QStringLiteral("0"));
    }
    EXPECT_EQ(dir.read(iniPath()), QByteArray("\xEF\xBB\xBF[Settei]\r\nSoundVis=0\r\n"));
    putFile("\xEF\xBB\xBF\xEF\xBB\xBF");
    IniSettingsStore store(config());
    store.read(kApp, "Settei", "SoundVis");
    const QString notice = store.takeLoadNotice();
    EXPECT_TRUE(notice.contains(QStringLiteral("1行目"))) << notice.toStdString();
    EXPECT_FALSE(notice.contains(QStringLiteral(".bad"))) << notice.toStdString();
}

TEST_F(IniStoreTest, ABrokenFileIsKeptBesideToldOnceAndReplaced) {
    QByteArray junk;
    // The fixed seed gives the same junk on every run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (int i = 0; i < 4096; ++i)
        junk += char(random.bounded(256));
    putFile(junk);
    {
        IniSettingsStore store(config());
        EXPECT_EQ(store.read(kApp, "Settei", "ToolBar"), QString());
        const QString notice = store.takeLoadNotice();
        EXPECT_TRUE(notice.contains(iniPath() + QStringLiteral(".bad"))) << notice.toStdString();
        // Taking the notice clears it, so a second call returns nothing.
        EXPECT_EQ(store.takeLoadNotice(), QString());
        EXPECT_EQ(dir.read(iniPath() + QStringLiteral(".bad")), junk);
        store.write(kApp, "Settei", "SoundVis", QStringLiteral("0"));
        store.sync();
        EXPECT_EQ(store.syncError(), QString());
    }
    EXPECT_EQ(dir.read(iniPath()), QByteArray("[Settei]\nSoundVis=0\n"));
    EXPECT_EQ(dir.read(iniPath() + QStringLiteral(".bad")), junk);
    IniSettingsStore again(config());
    EXPECT_EQ(again.read(kApp, "Settei", "SoundVis"), QStringLiteral("0"));
    EXPECT_EQ(again.takeLoadNotice(), QString());
}

TEST_F(IniStoreTest, AFolderInPlaceOfTheFileIsNeitherChangedNorWrittenOver) {
    QDir().mkpath(iniPath());
    // Mode 0750 differs from the 0600 a settings file is given, so tightening the permissions of
    // this folder by mistake would be noticed.
    QFile::setPermissions(iniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                         QFileDevice::ExeGroup);
    {
        IniSettingsStore store(config());
        EXPECT_EQ(store.read(kApp, "Settei", "ToolBar"), QString());
        EXPECT_TRUE(store.takeLoadNotice().contains(iniPath()));
        store.write(kApp, "Settei", "SoundVis", QStringLiteral("0"));
        store.sync();
        EXPECT_TRUE(store.syncError().contains(iniPath())) << store.syncError().toStdString();
    }
    EXPECT_TRUE(QFileInfo(iniPath()).isDir());
    EXPECT_EQ(modeOf(iniPath()), 0750u);
}

TEST_F(IniStoreTest, TwoCopiesSeeEachOthersValuesAndLoseNone) {
    IniSettingsStore first(config());
    IniSettingsStore second(config());
    // Makes the second store look at the settings before the first has written any, so its later
    // sync starts from an outdated view. That sync must add DatDir to what is now on disk and pick
    // up Command, not write its old view over it.
    EXPECT_EQ(second.read(kApp, "Settei", "Command"), QString());
    first.write(kApp, "Settei", "Command", QStringLiteral("/data/a,b.dat"));
    second.write(kApp, "Dir", "DatDir", QStringLiteral("/data"));
    first.sync();
    second.sync();
    EXPECT_EQ(second.read(kApp, "Settei", "Command"), QStringLiteral("/data/a,b.dat"));
    first.sync();
    EXPECT_EQ(first.read(kApp, "Dir", "DatDir"), QStringLiteral("/data"));
    // A store with no history shows that both values are in the file, not just in the memory of
    // the other two.
    IniSettingsStore third(config());
    EXPECT_EQ(third.read(kApp, "Settei", "Command"), QStringLiteral("/data/a,b.dat"));
    EXPECT_EQ(third.read(kApp, "Dir", "DatDir"), QStringLiteral("/data"));
}

TEST_F(IniStoreTest, TheFileIsPrivate) {
    putFile("[Settei]\nSoundVis=1\n");
    QFile::setPermissions(iniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                         QFileDevice::ReadGroup | QFileDevice::ReadOther);
    {
        IniSettingsStore store(config());
        store.read(kApp, "Settei", "SoundVis");
        // Reading alone is enough to tighten the file from 0644; no value was written.
        EXPECT_EQ(modeOf(iniPath()), 0600u);
    }
    // With the old file gone, the next store has to create one, which checks the mode of a new
    // file and not one carried over.
    QFile::remove(iniPath());
    {
        IniSettingsStore store(config());
        store.write(kApp, "Settei", "SoundVis", QStringLiteral("0"));
    }
    EXPECT_EQ(modeOf(iniPath()), 0600u);
}

// A file the user made read-only is never replaced, not even by root: the first sync that
// would change it says so once, and the values written stay for the run, to reach the file
// once it may be written again.
TEST_F(IniStoreTest, AReadOnlyFileIsNeverReplacedToldOnceAndItsChangesLastTheRun) {
    const QByteArray original = "[Settei]\nSoundVis=1\n";
    putFile(original);
    QFile::setPermissions(iniPath(), QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                         QFileDevice::ReadOther); // 0444
    IniSettingsStore store(config());
    // Writing what the file holds changes nothing: nothing to refuse, nothing to say.
    store.write(kApp, "Settei", "SoundVis", QStringLiteral("1"));
    store.sync();
    EXPECT_EQ(store.syncError(), QString());
    EXPECT_FALSE(store.syncFailed());

    store.write(kApp, "Settei", "SoundVis", QStringLiteral("0"));
    store.sync();
    EXPECT_TRUE(store.syncError().contains(iniPath())) << store.syncError().toStdString();
    EXPECT_TRUE(store.syncError().contains(QStringLiteral("読み取り専用")))
        << store.syncError().toStdString();
    EXPECT_TRUE(store.syncFailed());
    store.write(kApp, "Files", "File1", QStringLiteral("/a.dat"));
    store.sync();
    // Two calls in a row above saw the same message, so reading syncError doesn't clear it; it is
    // this later sync that leaves it empty. syncFailed stays true for as long as changes are held
    // back.
    EXPECT_EQ(store.syncError(), QString()) << "said once";
    EXPECT_TRUE(store.syncFailed());
    EXPECT_EQ(store.read(kApp, "Settei", "SoundVis"), QStringLiteral("0"));
    EXPECT_EQ(store.read(kApp, "Files", "File1"), QStringLiteral("/a.dat"));
    EXPECT_EQ(dir.read(iniPath()), original);
    EXPECT_EQ(modeOf(iniPath()) & 0222, 0u);
    // Hidden entries are listed as well, so a leftover temporary file or a .bad copy would fail
    // this.
    EXPECT_EQ(QDir(QFileInfo(iniPath()).absolutePath())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Kestrin.ini")});

    QFile::setPermissions(iniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Nothing is written between the permission change and this sync, so both values that reach
    // the file come from the earlier refused ones.
    store.sync();
    EXPECT_FALSE(store.syncFailed());
    EXPECT_EQ(dir.read(iniPath()), QByteArray("[Settei]\nSoundVis=0\n\n[Files]\nFile1=/a.dat\n"));
}

TEST_F(IniStoreTest, WritesKeptInMemoryNeverReachTheFileUntilAskedTo) {
    const QByteArray original = "[UseNet]\nNetName6=MyNet\n";
    putFile(original);
    {
        IniSettingsStore store(config(), IniSettingsStore::Writes::KeepInMemory);
        store.write(kApp, "UseNet", "NetName7", QStringLiteral("Other"));
        store.sync();
        EXPECT_EQ(store.read(kApp, "UseNet", "NetName7"), QStringLiteral("Other"));
        EXPECT_EQ(store.read(kApp, "UseNet", "NetName6"), QStringLiteral("MyNet"));
    }
    // Checked after the scope ends, so neither sync nor the store's destruction may have saved
    // NetName7.
    EXPECT_EQ(dir.read(iniPath()), original);
    {
        IniSettingsStore store(config(), IniSettingsStore::Writes::KeepInMemory);
        store.write(kApp, "UseNet", "NetName7", QStringLiteral("Other"));
        // The value was written before the switch, so changing the mode must also release what was
        // already held in memory.
        store.setWrites(IniSettingsStore::Writes::Persist);
        store.sync();
        EXPECT_EQ(store.syncError(), QString());
    }
    EXPECT_EQ(dir.read(iniPath()), original + "NetName7=Other\n");
}

} // namespace
} // namespace kestrin

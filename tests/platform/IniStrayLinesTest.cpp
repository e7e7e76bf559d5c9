// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/IniSettingsStore.h"

#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace kestrin {
namespace {

// Passed to the store as the application name. The same word is the folder and the file stem in
// iniPath(), so the three spellings have to change together.
const QString kApp = QStringLiteral("Kestrin");

// The store is given config() alone and finds Kestrin/Kestrin.ini below it by itself; putFile()
// and iniPath() spell out that path so a test can set up and inspect the file without going
// through the store.
struct IniStrayLines : ::testing::Test {
    test::TempDir dir;
    QString config() const { return dir.file(QStringLiteral("config")); }
    QString iniPath() const { return config() + QStringLiteral("/Kestrin/Kestrin.ini"); }
    // Takes bytes and not a QString, since the cases depend on exact line endings, control
    // characters and invalid UTF-8.
    void putFile(const QByteArray& bytes) {
        dir.write(QStringLiteral("config/Kestrin/Kestrin.ini"), bytes);
    }
};

TEST_F(IniStrayLines, ALineThatIsNoSettingIsPassedOverKeptAndToldOnceByItsNumber) {
    const QByteArray original = "[Settei]\n"
                                "SoundVis=0\n"
                                "BackFile 1\n"
                                "[Files]\n"
                                "File1=/a.dat\n"
                                "  just words\n";
    putFile(original);
    {
        IniSettingsStore store(config());
        EXPECT_EQ(store.read(kApp, "Settei", "SoundVis"), QStringLiteral("0"));
        // Without an equals sign the line sets nothing, so the key reads as empty and not as "1".
        EXPECT_EQ(store.read(kApp, "Settei", "BackFile"), QString());
        EXPECT_EQ(store.read(kApp, "Files", "File1"), QStringLiteral("/a.dat"));
        const QString notice = store.takeLoadNotice();
        EXPECT_TRUE(notice.contains(iniPath())) << notice.toStdString();
        EXPECT_TRUE(notice.contains(QStringLiteral("3、6行目"))) << notice.toStdString();
        EXPECT_FALSE(notice.contains(QStringLiteral(".bad"))) << notice.toStdString();
        // Taking the notice also clears it, so a second call with no new load returns an empty
        // string.
        EXPECT_EQ(store.takeLoadNotice(), QString());
        store.write(kApp, "Settei", "TitleLogo", QStringLiteral("1"));
        store.write(kApp, "Files", "File2", QStringLiteral("/b.dat"));
        store.sync();
        ASSERT_EQ(store.syncError(), QString());
        EXPECT_EQ(store.takeLoadNotice(), QString()) << "a sync tells nothing again";
    }
    EXPECT_FALSE(QFile::exists(iniPath() + QStringLiteral(".bad")));
    // A new key goes straight after the last real setting of its section, not at the section's
    // end: TitleLogo lands above "BackFile 1" and File2 above "  just words". The stray lines keep
    // their bytes, leading spaces included.
    EXPECT_EQ(dir.read(iniPath()), QByteArray("[Settei]\n"
                                              "SoundVis=0\n"
                                              "TitleLogo=1\n"
                                              "BackFile 1\n"
                                              "[Files]\n"
                                              "File1=/a.dat\n"
                                              "File2=/b.dat\n"
                                              "  just words\n"));
}

TEST_F(IniStrayLines, OnlyAFileThatIsNotTextIsBroken) {
    struct Case {
        QByteArray bytes;
        bool broken;
    };
    // The last case passes its length because a QByteArray built from a plain literal stops at the
    // first NUL: it would hold 20 bytes, an ordinary settings file, in place of 22.
    const Case cases[] = {
        {"[Settei]\nno equals sign\nSoundVis=0\n", false},
        {"[Settei]\nSoundVis=0\n[unclosed\n", false},
        {QByteArray("[Settei]\nSoundVis=0\x01\n"), true},     // a control character
        {QByteArray("[Settei]\nSoundVis=\xff\xfe\n"), true},  // not UTF-8
        {QByteArray("[Settei]\nSoundVis=0\n\0\n", 22), true}, // a NUL byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        putFile(c.bytes);
        // The cases share one folder, so a .bad file from the case before would let the next
        // broken one pass without making its own.
        QFile::remove(iniPath() + QStringLiteral(".bad"));
        IniSettingsStore store(config());
        const QString value = store.read(kApp, "Settei", "SoundVis");
        const QString notice = store.takeLoadNotice();
        EXPECT_EQ(notice.contains(QStringLiteral(".bad")), c.broken) << notice.toStdString();
        EXPECT_EQ(QFile::exists(iniPath() + QStringLiteral(".bad")), c.broken);
        if (!c.broken)
            EXPECT_EQ(value, QStringLiteral("0"));
    }
}

// Up to five stray lines are named; from the sixth on the rest are counted.
TEST_F(IniStrayLines, FiveAreNamedAndMoreAreCounted) {
    const struct {
        int lines;
        const char* named;
    } cases[] = {
        {5, "2、3、4、5、6行目は"},
        {6, "2、3、4、5、6行目など6行は"},
        {40, "2、3、4、5、6行目など40行は"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        QByteArray bytes = "[Settei]\n";
        for (int i = 0; i < c.lines; ++i)
            bytes += "oops\n";
        putFile(bytes);
        IniSettingsStore store(config());
        // The value is of no interest; the read makes sure the file has been loaded before its
        // notice is asked for.
        store.read(kApp, "Settei", "SoundVis");
        const QString notice = store.takeLoadNotice();
        EXPECT_TRUE(notice.contains(QString::fromUtf8(c.named))) << notice.toStdString();
    }
}

TEST_F(IniStrayLines, LinesAddedToACrLfFileEndInCrLf) {
    struct Case {
        QByteArray before;
        QByteArray after;
    };
    // Added lines follow the ending the file already uses, and a last line without one is ended
    // first, so BackFile does not run on from SoundVis=1. A new section is set off by a blank line
    // with that same ending.
    const Case cases[] = {
        {"[Settei]\r\nSoundVis=1\r\n",
         "[Settei]\r\nSoundVis=1\r\nBackFile=1\r\n\r\n[Files]\r\nFile1=/a.dat\r\n"},
        {"[Settei]\r\nSoundVis=1", // no newline at its end
         "[Settei]\r\nSoundVis=1\r\nBackFile=1\r\n\r\n[Files]\r\nFile1=/a.dat\r\n"},
        {"[Settei]\nSoundVis=1\n", "[Settei]\nSoundVis=1\nBackFile=1\n\n[Files]\nFile1=/a.dat\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.toStdString());
        putFile(c.before);
        {
            // No sync() is called, so both writes must have reached the file by the time the store
            // is destroyed at the end of this block.
            IniSettingsStore store(config());
            store.write(kApp, "Settei", "BackFile", QStringLiteral("1"));
            store.write(kApp, "Files", "File1", QStringLiteral("/a.dat"));
        }
        EXPECT_EQ(dir.read(iniPath()), c.after);
    }
}

} // namespace
} // namespace kestrin

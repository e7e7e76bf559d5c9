// SPDX-License-Identifier: GPL-3.0-or-later
// The settings store shared by copies of the program running at once: real processes (forked
// children), a lock left by a copy that was killed, and a store that cannot replace its file.
#include "platform/IniSettingsStore.h"

#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kestrin {
namespace {

const QString kApp = QStringLiteral("Kestrin");

struct SettingsStoreProcesses : ::testing::Test {
    test::TempDir dir;
    QString config() const { return dir.file(QStringLiteral("config")); }
    QString iniPath() const { return config() + QStringLiteral("/Kestrin/Kestrin.ini"); }

    // Runs body in a forked process; its exit status is the number of its failed checks.
    static pid_t start(const std::function<int()>& body) {
        const pid_t pid = ::fork();
        if (pid == 0)
            ::_exit(body());
        return pid;
    }
    static int finish(pid_t pid) {
        int status = 0;
        if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }
};

// Two copies write and sync at the same moments, each its own keys and one key both write:
// neither loses a value of the other, and the file stays a settings file.
TEST_F(SettingsStoreProcesses, TwoCopiesSyncingAtOnceLoseNothing) {
    const auto copy = [this](const char* who) {
        return [this, who] {
            IniSettingsStore store(config());
            for (int i = 0; i < 40; ++i) {
                store.write(kApp, QStringLiteral("Settei"),
                            QString::fromLatin1(who) + QString::number(i), QString::number(i));
                store.write(kApp, QStringLiteral("Settei"), QStringLiteral("Both"),
                            QString::fromLatin1(who));
                store.sync();
                if (!store.syncError().isEmpty())
                    return 1;
            }
            return 0;
        };
    };
    const pid_t a = start(copy("A"));
    const pid_t b = start(copy("B"));
    EXPECT_EQ(finish(a), 0);
    EXPECT_EQ(finish(b), 0);

    IniSettingsStore after(config());
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(after.read(kApp, QStringLiteral("Settei"), QStringLiteral("A%1").arg(i)),
                  QString::number(i));
        EXPECT_EQ(after.read(kApp, QStringLiteral("Settei"), QStringLiteral("B%1").arg(i)),
                  QString::number(i));
    }
    const QString both = after.read(kApp, QStringLiteral("Settei"), QStringLiteral("Both"));
    EXPECT_TRUE(both == u"A" || both == u"B") << both.toStdString();
    EXPECT_TRUE(after.takeLoadNotice().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(iniPath() + QStringLiteral(".bad")));
    EXPECT_FALSE(QFileInfo::exists(iniPath() + QStringLiteral(".lock")));
}

// A copy killed while it held the lock leaves its lock file; the next sync takes it over at
// once instead of failing or waiting out its bound.
TEST_F(SettingsStoreProcesses, ALockLeftByAKilledCopyIsTakenOver) {
    QDir().mkpath(QFileInfo(iniPath()).absolutePath());
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = start([&] {
        QLockFile lock(iniPath() + QStringLiteral(".lock"));
        const char held = lock.tryLock(0) ? 'y' : 'n';
        (void)::write(ready[1], &held, 1);
        ::pause();
        return 0;
    });
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(held, 'y');
    ::kill(holder, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(holder, &status, 0), holder);
    ASSERT_TRUE(QFileInfo::exists(iniPath() + QStringLiteral(".lock")));

    IniSettingsStore store(config());
    store.write(kApp, QStringLiteral("Settei"), QStringLiteral("SoundVis"), QStringLiteral("1"));
    store.sync();
    EXPECT_EQ(store.syncError(), QString());
    IniSettingsStore after(config());
    EXPECT_EQ(after.read(kApp, QStringLiteral("Settei"), QStringLiteral("SoundVis")),
              QStringLiteral("1"));
}

// A file that cannot be replaced (a full disk; a folder the user may not write in) is said by
// sync() and stays as it was; the value is kept for a later sync.
TEST_F(SettingsStoreProcesses, AFileThatCannotBeReplacedIsSaidAndKept) {
    const QByteArray before = "[Settei]\nSoundVis=0\n";
    struct Case {
        const char* what;
        int tmpfsKiB;
        bool readOnlyFolder;
    } cases[] = {{"full disk", 8, false}, {"read-only folder", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir here;
        const QString configDir = here.file(QStringLiteral("config"));
        const QString ini = configDir + QStringLiteral("/Kestrin/Kestrin.ini");
        test::ChildSetup setup;
        setup.tmpfsKiB = c.tmpfsKiB;
        setup.tmpfsAt = configDir;
        setup.asOrdinaryUser = c.readOnlyFolder;
        if (c.readOnlyFolder) {
            here.write(QStringLiteral("config/Kestrin/Kestrin.ini"), before);
            test::handToOrdinaryUser(configDir);
            test::handToOrdinaryUser(configDir + QStringLiteral("/Kestrin"));
            test::handToOrdinaryUser(ini);
            ::chmod(QFile::encodeName(configDir + QStringLiteral("/Kestrin")).constData(), 0555);
        }
        KESTRIN_RUN_IN_CHILD(setup, [&] {
            test::ChildChecks checks;
            if (c.tmpfsKiB > 0) {
                here.write(QStringLiteral("config/Kestrin/Kestrin.ini"), before);
                QFile fill(configDir + QStringLiteral("/fill"));
                fill.open(QIODevice::WriteOnly);
                while (fill.write(QByteArray(512, 'f')) == 512 && fill.flush()) {
                }
            }
            IniSettingsStore store(configDir);
            store.write(kApp, QStringLiteral("Settei"), QStringLiteral("SoundVis"),
                        QString(3000, u'1'));
            store.sync();
            checks.expect(store.syncError().contains(ini),
                          QStringLiteral("sync says which file: ") + store.syncError());
            checks.expectEq(here.read(ini), before, QStringLiteral("the file is as it was"));
            checks.expectEq(store.read(kApp, QStringLiteral("Settei"), QStringLiteral("SoundVis")),
                            QString(3000, u'1'), QStringLiteral("the value is kept"));
            const QStringList left = QDir(QFileInfo(ini).absolutePath())
                                         .entryList(QDir::AllEntries | QDir::Hidden |
                                                    QDir::NoDotAndDotDot);
            checks.expectEq(left, QStringList{QStringLiteral("Kestrin.ini")},
                            QStringLiteral("nothing left beside it: ") + left.join(u'|'));
            return checks.result();
        });
        ::chmod(QFile::encodeName(configDir + QStringLiteral("/Kestrin")).constData(), 0755);
    }
}

} // namespace
} // namespace kestrin

// SPDX-License-Identifier: GPL-3.0-or-later
// The settings store shared by copies of the program running at once: real processes (forked
// children), a lock left by a copy that was killed, and a store that cannot replace its file.
#include "platform/IniSettingsStore.h"
#include "platform/SettingsFileLock.h"

#include "support/ChildProcess.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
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

// Starts a process that takes a lock by lockIt and holds it until it is killed; the process,
// once the lock is held, or -1.
pid_t startHolder(const std::function<bool()>& lockIt) {
    int ready[2];
    if (::pipe(ready) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        const char held = lockIt() ? 'y' : 'n';
        (void)!::write(ready[1], &held, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char held = 0;
    const bool ok = ::read(ready[0], &held, 1) == 1 && held == 'y';
    ::close(ready[0]);
    if (!ok && pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

void killAndWait(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

// A copy killed while it held the lock, or killed after it made the lock file and before it
// filled it, leaves the file behind; the next sync takes it over at once instead of failing
// or waiting out its bound.
TEST_F(SettingsStoreProcesses, ALockLeftByAKilledCopyNeverBlocks) {
    const QString lockPath = iniPath() + QStringLiteral(".lock");
    struct Case {
        const char* what;
        std::function<bool()> lockIt;
    } cases[] = {
        {"an older copy's lock, filled",
         [&] {
             static QLockFile lock(lockPath); // kept alive until the kill
             return lock.tryLock(0);
         }},
        {"an empty lock file, made and not yet filled",
         [&] {
             return ::open(QFile::encodeName(lockPath).constData(),
                           O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644) >= 0;
         }},
        {"our own lock",
         [&] {
             static SettingsFileLock lock(lockPath);
             return lock.lock(0) == SettingsFileLock::Outcome::Locked;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir().mkpath(QFileInfo(iniPath()).absolutePath());
        const pid_t holder = startHolder(c.lockIt);
        ASSERT_GT(holder, 0);
        killAndWait(holder);
        ASSERT_TRUE(QFileInfo::exists(lockPath));

        IniSettingsStore store(config());
        store.write(kApp, QStringLiteral("Settei"), QStringLiteral("SoundVis"),
                    QStringLiteral("1"));
        store.sync();
        EXPECT_EQ(store.syncError(), QString());
        EXPECT_FALSE(store.syncFailed());
        IniSettingsStore after(config());
        EXPECT_EQ(after.read(kApp, QStringLiteral("Settei"), QStringLiteral("SoundVis")),
                  QStringLiteral("1"));
        EXPECT_FALSE(QFileInfo::exists(lockPath));
        QFile::remove(iniPath());
    }
}

// A living holder, of our kind or an older copy's, keeps a write out for the whole wait; the
// write is said as before and goes through once the holder is gone.
TEST_F(SettingsStoreProcesses, ALivingHolderKeepsAWriteOutUntilItEnds) {
    const QString lockPath = iniPath() + QStringLiteral(".lock");
    const QByteArray before = "[Settei]\nSoundVis=0\n";
    struct Case {
        const char* what;
        std::function<bool()> lockIt;
    } cases[] = {
        {"an older copy",
         [&] {
             static QLockFile lock(lockPath);
             return lock.tryLock(0);
         }},
        {"a copy of our kind",
         [&] {
             static SettingsFileLock lock(lockPath);
             return lock.lock(0) == SettingsFileLock::Outcome::Locked;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write(QStringLiteral("config/Kestrin/Kestrin.ini"), before);
        const pid_t holder = startHolder(c.lockIt);
        ASSERT_GT(holder, 0);
        IniSettingsStore store(config());
        store.setLockWait(300);
        store.write(kApp, QStringLiteral("Settei"), QStringLiteral("SoundVis"),
                    QStringLiteral("1"));
        store.sync();
        EXPECT_TRUE(store.syncError().contains(iniPath())) << store.syncError().toStdString();
        EXPECT_TRUE(store.syncError().contains(QStringLiteral("ほかのプログラムが使用中です。")))
            << store.syncError().toStdString();
        EXPECT_TRUE(store.syncFailed());
        EXPECT_EQ(dir.read(iniPath()), before);
        killAndWait(holder);
        store.sync();
        EXPECT_EQ(store.syncError(), QString());
        EXPECT_EQ(dir.read(iniPath()), QByteArray("[Settei]\nSoundVis=1\n"));
    }
}

// An older copy of the program locks the file with QLockFile: it waits while one of ours
// holds the lock and takes it over at once when that one was killed.
TEST_F(SettingsStoreProcesses, AnOlderCopyWaitsForOurLockAndTakesItOverFromADeadHolder) {
    const QString lockPath = iniPath() + QStringLiteral(".lock");
    QDir().mkpath(QFileInfo(iniPath()).absolutePath());
    const pid_t holder = startHolder([&] {
        static SettingsFileLock lock(lockPath);
        return lock.lock(0) == SettingsFileLock::Outcome::Locked;
    });
    ASSERT_GT(holder, 0);
    {
        QLockFile older(lockPath);
        EXPECT_FALSE(older.tryLock(0));
        EXPECT_EQ(older.error(), QLockFile::LockFailedError);
        qint64 pid = 0;
        QString host, program;
        ASSERT_TRUE(older.getLockInfo(&pid, &host, &program));
        EXPECT_EQ(pid, holder);
    }
    killAndWait(holder);
    QLockFile older(lockPath);
    EXPECT_TRUE(older.tryLock(0));
    // And we wait for the older copy in turn.
    SettingsFileLock ours(lockPath);
    EXPECT_EQ(ours.lock(50), SettingsFileLock::Outcome::Busy);
    older.unlock();
    EXPECT_EQ(ours.lock(0), SettingsFileLock::Outcome::Locked);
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
            const QStringList left =
                QDir(QFileInfo(ini).absolutePath())
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            checks.expectEq(left, QStringList{QStringLiteral("Kestrin.ini")},
                            QStringLiteral("nothing left beside it: ") + left.join(u'|'));
            return checks.result();
        });
        ::chmod(QFile::encodeName(configDir + QStringLiteral("/Kestrin")).constData(), 0755);
    }
}

} // namespace
} // namespace kestrin

// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/Saving.h"

#include "catalogue/DataFile.h"
#include "catalogue/Opening.h"
#include "platform/Files.h"
#include "program/Program.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"
#include "text/Cp932.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

// The file system calls of this program are watched: each fsync and rename is recorded (by the
// name of what it works on) while recording is on, and the process ends itself at the call
// numbered killAt, before that call is made, as a kill at that instant would leave it.
namespace {
bool recording = false;
std::vector<std::string> events;
int killAt = -1;

std::string nameOfFd(int fd) {
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    return n < 0 ? std::string("?") : std::string(target, size_t(n));
}

bool record(std::string event) {
    if (!recording)
        return true;
    if (int(events.size()) == killAt)
        ::_exit(0);
    events.push_back(std::move(event));
    return true;
}
} // namespace

extern "C" int fsync(int fd) {
    using Fn = int (*)(int);
    static const Fn real = reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, "fsync"));
    record("fsync " + nameOfFd(fd));
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) {
    using Fn = int (*)(const char*, const char*);
    static const Fn real = reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, "rename"));
    record(std::string("rename ") + from + " " + to);
    return real(from, to);
}

using namespace kestrin;

namespace {

class SaveBatchTest : public ::testing::Test {
protected:
    test::TempDir dir;
    test::FakePlatform platform;
    test::FakeFrame frame;
    Program p{platform, &frame};
    QStringList paths;
    std::vector<QByteArray> before, after;

    void TearDown() override {
        recording = false;
        killAt = -1;
        events.clear();
    }

    // Three open files, each changed: what they hold and what they are to hold.
    void openChanged() {
        for (int k = 1; k <= 3; ++k) {
            QByteArray b;
            cp932::encodeAppend(QStringLiteral("NetName=NIFTY-Serve\r\nCommand=FGAL/%1\r\n"
                                               "   2  二番目\r\n*   1  一番目\r\n")
                                    .arg(k),
                                b);
            paths << QFileInfo(dir.write(QStringLiteral("f%1.dat").arg(k), b)).canonicalFilePath();
            before.push_back(b);
            OpenFiles(p, paths.back());
            const int f = p.CurrentForm;
            p.forms.insertEntry(f, 1, QStringLiteral("   3  三番目 %1").arg(k));
            p.forms[f].changed = true;
            after.push_back(serialiseDataFile(p.forms[f], p.nets));
        }
    }
    bool saveAll(SaveBatch& batch) {
        bool all = true;
        for (int f = 1; f <= 3; ++f) {
            p.CurrentForm = f;
            all = batch.save() && all;
        }
        return all;
    }
    QStringList strays() const {
        return QDir(dir.path())
            .entryList({QStringLiteral("*.kestrin-save")}, QDir::Files | QDir::Hidden);
    }
};

TEST_F(SaveBatchTest, WritesEveryFileFirstThenSyncsEachBeforeItsRenameAndTheFolderAfter) {
    openChanged();
    SaveBatch batch(p);
    recording = true;
    for (int f = 1; f <= 3; ++f)
        batch.stage(f);
    EXPECT_TRUE(events.empty()) << "nothing waits for the disk while the texts are written";
    batch.commit();
    recording = false;

    // fsync(temporary k), rename(temporary k -> file k), ..., then the folder once.
    ASSERT_EQ(events.size(), 7u);
    for (int k = 0; k < 3; ++k) {
        const std::string target = paths[k].toStdString();
        const std::string& sync = events[size_t(2 * k)];
        const std::string& move = events[size_t(2 * k + 1)];
        EXPECT_EQ(sync.rfind("fsync ", 0), 0u) << sync;
        const std::string temporary = sync.substr(6);
        EXPECT_NE(temporary.find(".kestrin-save"), std::string::npos) << sync;
        EXPECT_EQ(move, "rename " + temporary + " " + target);
    }
    EXPECT_EQ(events[6], "fsync " + QFileInfo(dir.path()).canonicalFilePath().toStdString());

    EXPECT_TRUE(saveAll(batch));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(dir.read(QStringLiteral("f%1.dat").arg(k + 1)), after[size_t(k)]);
        EXPECT_FALSE(p.forms[k + 1].changed);
        EXPECT_EQ(p.forms[k + 1].caption, QStringLiteral("NIFTY-Serve [F%1.DAT]").arg(k + 1));
    }
    EXPECT_TRUE(strays().isEmpty());
    EXPECT_TRUE(platform.shown.empty());
}

// A kill at each of the calls that wait for the disk or replace a file: every file is then its
// old text or its new one, whole, and what is left over goes with the next save of the file.
TEST_F(SaveBatchTest, AKillAtAnyInstantLeavesEachFileOldOrNew) {
    openChanged();
    for (int at = 0; at <= 7; ++at) {
        SCOPED_TRACE(at);
        for (int k = 0; k < 3; ++k)
            dir.write(QStringLiteral("f%1.dat").arg(k + 1), before[size_t(k)]);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            events.clear();
            killAt = at;
            recording = true;
            SaveBatch batch(p);
            for (int f = 1; f <= 3; ++f)
                batch.stage(f);
            batch.commit();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        int renamed = 0;
        for (int k = 0; k < 3; ++k) {
            const QByteArray now = dir.read(QStringLiteral("f%1.dat").arg(k + 1));
            EXPECT_TRUE(now == before[size_t(k)] || now == after[size_t(k)]) << k;
            renamed += now == after[size_t(k)];
        }
        EXPECT_EQ(renamed, std::min(at / 2, 3)); // each file once its rename is made
        for (int k = 0; k < 3; ++k)
            ASSERT_TRUE(files::writeAtomically(paths[k], after[size_t(k)]));
        EXPECT_TRUE(strays().isEmpty());
    }
}

// A file whose temporary file cannot be made is saved the ordinary way in its turn, and its
// failure is said there; the others are saved from the batch.
TEST_F(SaveBatchTest, AFileTheBatchCannotTakeIsSavedInItsTurnAndItsErrorSaid) {
    openChanged();
    p.forms[2].path = dir.path() + QStringLiteral("/no such folder/f2.dat");
    SaveBatch batch(p);
    for (int f = 1; f <= 3; ++f)
        batch.stage(f);
    batch.commit();
    std::vector<bool> saved;
    for (int f = 1; f <= 3; ++f) {
        p.CurrentForm = f;
        saved.push_back(batch.save());
        EXPECT_EQ(platform.shown.size(), f >= 2 ? 1u : 0u) << "after slot " << f;
    }
    EXPECT_EQ(saved, std::vector<bool>({true, false, true}));
    ASSERT_EQ(platform.shown.size(), 1u);
    EXPECT_TRUE(platform.messageTexts()[0].contains(QStringLiteral("no such folder/f2.dat")));
    EXPECT_TRUE(p.forms[2].changed);
    EXPECT_EQ(dir.read(QStringLiteral("f1.dat")), after[0]);
    EXPECT_EQ(dir.read(QStringLiteral("f2.dat")), before[1]);
    EXPECT_EQ(dir.read(QStringLiteral("f3.dat")), after[2]);
    EXPECT_TRUE(strays().isEmpty());
}

} // namespace

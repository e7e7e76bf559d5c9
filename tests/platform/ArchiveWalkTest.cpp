// SPDX-License-Identifier: GPL-3.0-or-later
// The archive walk's order, and the pool that hands results back in the order of the tasks.
#include "platform/ArchiveWalk.h"

#include "platform/OrderedPool.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace kestrin;

namespace {

TEST(ArchiveWalk, OwnFilesFirstThenSubfoldersInNameOrderAndNoFolderTwice) {
    test::TempDir dir;
    for (const char* name :
         {"b.dat", "A.DAT", "c.Dat", "notes.txt", ".hidden.dat", "sub/z.dat", "sub/Y.DAT",
          "Sub2/x.dat", "sub/deeper/w.dat", "a/v.dat", "B/u.dat", ".git/t.dat"})
        dir.write(QString::fromLatin1(name), "NetName=NIFTY-Serve\r\n");
    // A link back up makes a loop; a second link to a folder already walked adds nothing.
    QFile::link(dir.path(), dir.file(QStringLiteral("sub/deeper/loop")));
    QFile::link(dir.file(QStringLiteral("a")), dir.file(QStringLiteral("zz-again")));
    QStringList paths;
    files::ArchiveWalk walk;
    walk.add(dir.path(), paths);
    walk.add(dir.file(QStringLiteral("sub")), paths); // named again: nothing more
    QStringList relative;
    for (const QString& p : paths)
        relative << p.mid(dir.path().size() + 1);
    EXPECT_EQ(relative, (QStringList{"A.DAT", "b.dat", "c.Dat", "a/v.dat", "B/u.dat", "sub/Y.DAT",
                                     "sub/z.dat", "sub/deeper/w.dat", "Sub2/x.dat"}));
}

TEST(OrderedPool, HandsResultsBackInTaskOrderWithOneJobAndWithMany) {
    struct Slot {
        int value = -1;
        std::vector<int> room; // kept from task to task
    };
    for (int jobs : {1, 3, 8}) {
        std::vector<int> seen;
        std::atomic<int> running{0}, most{0};
        OrderedPool<Slot>::run(
            200, jobs,
            [&](int task, Slot& s, int worker) {
                EXPECT_LT(worker, jobs);
                const int now = ++running;
                most = std::max(most.load(), now);
                // Later tasks finish sooner, so results come back out of order.
                std::this_thread::sleep_for(std::chrono::microseconds((200 - task) % 7 * 50));
                s.room.push_back(task);
                s.value = task * task;
                --running;
            },
            [&](int task, Slot& s) {
                EXPECT_EQ(s.value, task * task);
                seen.push_back(task);
                return true;
            });
        ASSERT_EQ(seen.size(), 200u) << jobs;
        for (int i = 0; i < 200; ++i)
            EXPECT_EQ(seen[size_t(i)], i);
        EXPECT_LE(most.load(), jobs);
    }
}

TEST(OrderedPool, StopsWhenADeliveryAsksItTo) {
    struct Slot {};
    std::atomic<int> started{0};
    int delivered = 0;
    OrderedPool<Slot>::run(
        10000, 4, [&](int, Slot&, int) { ++started; },
        [&](int task, Slot&) {
            ++delivered;
            return task < 9;
        });
    EXPECT_EQ(delivered, 10);
    EXPECT_LT(started.load(), 100); // at most a few tasks per worker run ahead
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SingleInstanceLock.h"

#include "support/TempDir.h"

#include <QDir>
#include <QSysInfo>

#include <gtest/gtest.h>

#include <memory>

namespace kestrin {
namespace {

using State = InstanceLock::State;

// Both lock objects live in one process and compete for one path, so the lock has to tell holders
// apart by object and not just by process. Ownership goes first, second, first, second, and each
// handover needs the holder to let go before the other asks again.
TEST(SingleInstanceLock, OnlyALivingHolderKeepsASecondCopyOut) {
    test::TempDir dir;
    const QString path = dir.file(QStringLiteral("kestrin.lock"));
    auto first = std::make_unique<SingleInstanceLock>(path);
    SingleInstanceLock second(path);
    EXPECT_EQ(first->acquire().state, State::Acquired);
    EXPECT_EQ(first->acquire().state, State::Acquired); // asking again is fine
    EXPECT_EQ(second.acquire().state, State::HeldByOther);
    first->release(); // the holder lets it go and lives on
    EXPECT_FALSE(first->held());
    EXPECT_EQ(second.acquire().state, State::Acquired);
    EXPECT_EQ(first->acquire().state, State::HeldByOther);
    second.release();
    EXPECT_EQ(first->acquire().state, State::Acquired);
    // Destroying the holder must free the path just as release() does. The unique_ptr is there so
    // that this one can end while second is still alive.
    first.reset(); // the holder ends
    EXPECT_EQ(second.acquire().state, State::Acquired);
}

TEST(SingleInstanceLock, WhatALeftoverFileHoldsDoesNotCount) {
    test::TempDir dir;
    // Garbage, another host's copy, nothing, and this host's copy that was killed (no such
    // process): none keeps the lock.
    for (const QByteArray& content :
         {QByteArray("\x01\xff garbage"), QByteArray("1\nkestrin\nthis-host\n"), QByteArray(),
          "999999\nkestrin\n" + QSysInfo::machineHostName().toUtf8() + "\n"}) {
        const QString path = dir.write(QStringLiteral("kestrin.lock"), content);
        // The lock is local to the round, so the one before it is already destroyed and only the
        // file's content can influence the result.
        SingleInstanceLock lock(path);
        EXPECT_EQ(lock.acquire().state, State::Acquired) << content.toStdString();
    }
}

TEST(SingleInstanceLock, AnUnusableLockPathIsReportedAsSuch) {
    test::TempDir dir;
    const QString folder = dir.file(QStringLiteral("folder.lock"));
    QDir().mkpath(folder);
    const QString link = dir.file(QStringLiteral("link.lock"));
    // The target is never created, so the link dangles.
    QFile::link(dir.file(QStringLiteral("elsewhere")), link);
    for (const QString& path : {folder, link, dir.file(QStringLiteral("no/such/folder.lock"))}) {
        SingleInstanceLock lock(path);
        const InstanceLock result = lock.acquire();
        EXPECT_EQ(result.state, State::Unusable) << path.toStdString();
        // The message has to contain the path, since three different ones are tried.
        EXPECT_TRUE(result.error.contains(path)) << result.error.toStdString();
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // A lock opened through the link would have created its target, so the absent file shows that
    // the link was not followed.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("elsewhere"))));
}

} // namespace
} // namespace kestrin

// SPDX-License-Identifier: GPL-3.0-or-later
// kestrin-cli under a memory limit (ulimit -v): a file whose reading needs more memory than
// there is is said with 「メモリが足りません」 and given up, the next one goes on, and the process
// ends with its status instead of an abort.
#include "support/TempDir.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

struct LimitedRun {
    int status = -1; // -1: the process did not exit by itself (a signal)
    QString out, err;
};

LimitedRun runLimited(const kestrin::test::TempDir& dir, qint64 limitKiB, const QStringList& args) {
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KESTRIN_HOME"), dir.file(QStringLiteral("home")));
    proc.setProcessEnvironment(env);
    proc.setWorkingDirectory(dir.path());
    QStringList sh{QStringLiteral("-c"),
                   QStringLiteral("ulimit -v %1 && exec \"$0\" \"$@\"").arg(limitKiB),
                   QStringLiteral(KESTRIN_CLI)};
    proc.start(QStringLiteral("/bin/sh"), sh + args);
    proc.waitForFinished(60000);
    LimitedRun r;
    r.status = proc.exitStatus() == QProcess::NormalExit ? proc.exitCode() : -1;
    r.out = QString::fromUtf8(proc.readAllStandardOutput());
    r.err = QString::fromUtf8(proc.readAllStandardError());
    return r;
}

TEST(OutOfMemory, ABigCatalogueOrLogIsSaidAndTheRestGoesOn) {
    kestrin::test::TempDir dir;
    QByteArray small = "NetName=PC-VAN\r\n   1.X\r\n";
    dir.write(QStringLiteral("small.dat"), small);
    QByteArray big = "NetName=PC-VAN\r\n";
    for (int i = 0; i < 4; ++i)
        big += QByteArray(15'000'000, 'a') + "\r\n";
    dir.write(QStringLiteral("big.dat"), big);
    dir.write(QStringLiteral("big.log"), big);

    // The least limit, in steps of 16 MB, under which the small file is shown; the big one
    // needs some 200 MB more than that.
    const QStringList showSmall{QStringLiteral("show"), QStringLiteral("--jobs"),
                                QStringLiteral("1"), QStringLiteral("small.dat")};
    qint64 low = 16 * 1024, high = 4 * 1024 * 1024;
    ASSERT_EQ(runLimited(dir, high, showSmall).status, 0);
    while (high - low > 16 * 1024) {
        const qint64 mid = (low + high) / 2;
        (runLimited(dir, mid, showSmall).status == 0 ? high : low) = mid;
    }
    const qint64 limit = high + 64 * 1024;

    const LimitedRun shown =
        runLimited(dir, limit,
                   {QStringLiteral("show"), QStringLiteral("--jobs"), QStringLiteral("1"),
                    QStringLiteral("big.dat"), QStringLiteral("small.dat")});
    EXPECT_EQ(shown.status, 1) << shown.err.toStdString();
    EXPECT_TRUE((shown.out + shown.err)
                    .contains(u'「' + dir.file(QStringLiteral("big.dat")) +
                              QStringLiteral("」\nメモリが足りません。")))
        << shown.err.toStdString();
    EXPECT_TRUE(shown.out.contains(QStringLiteral("PC-VAN [SMALL.DAT]")))
        << shown.out.toStdString();

    const LimitedRun imported =
        runLimited(dir, limit,
                   {QStringLiteral("import"), QStringLiteral("--data"), QStringLiteral("small.dat"),
                    QStringLiteral("big.log")});
    EXPECT_EQ(imported.status, 1) << imported.err.toStdString();
    EXPECT_TRUE(imported.out.contains(QStringLiteral("メモリが足りません。")))
        << imported.out.toStdString() << imported.err.toStdString();
    EXPECT_EQ(dir.read(QStringLiteral("small.dat")), small);
}

} // namespace

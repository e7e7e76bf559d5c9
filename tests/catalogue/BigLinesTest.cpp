// SPDX-License-Identifier: GPL-3.0-or-later
// Files too big to be catalogues: a line past 16 MB is refused before the text is decoded, and
// memory that runs out while a file is read is said, never an abort.
#include "catalogue/DataFile.h"
#include "catalogue/Opening.h"
#include "catalogue/Saving.h"
#include "program/Program.h"
#include "support/ChildProcess.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <string>
#include <sys/resource.h>

namespace kestrin {
namespace {

TEST(BigLines, TheFirstLinePast16MBIsFoundByItsNumber) {
    const std::string limit(size_t(kMaxLineBytes), 'a');
    const struct {
        const char* what;
        std::string bytes;
        qsizetype line;
    } cases[] = {
        {"a line of 16 MB", "x\r\n" + limit + "\r\n", 0},
        {"one more, after CR LF", "x\r\n" + limit + "b\r\ny", 2},
        {"after CR alone", "x\r" + limit + "b", 2},
        {"after LF alone, at the end", "x\ny\n" + limit + "b", 3},
        {"CR LF is one line end", "x\r\n\r\n" + limit + "b", 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(overlongLine(c.bytes), c.line) << c.what;
}

struct BigFileTest : ::testing::Test {
    test::TempDir dir;
    test::FakePlatform platform;
    test::FakeFrame frame;
    Program p{platform, &frame};

    // A catalogue whose entries are lines of the given lengths.
    QString catalogue(const QString& name, std::initializer_list<qsizetype> lines) {
        QByteArray bytes = "NetName=PC-VAN\r\n";
        for (qsizetype n : lines)
            bytes += QByteArray(n, 'a') + "\r\n";
        return dir.write(name, bytes);
    }
    QString small() { return catalogue(QStringLiteral("small.dat"), {10}); }
};

TEST_F(BigFileTest, AFileWithALinePast16MBIsRefusedByNameAndLine) {
    const QString big = catalogue(QStringLiteral("big.dat"), {10, kMaxLineBytes + 1});
    OpenFiles(p, big);
    EXPECT_EQ(platform.messageTexts(),
              QStringList{u'「' + big +
                          QStringLiteral("」\n3行目が16MBを超えているので、データファイルとして"
                                         "開けません。")});
    EXPECT_EQ(p.forms.OpenDataCount, 0);
    // The next file opens as ever.
    OpenFiles(p, small());
    EXPECT_EQ(p.forms.OpenDataCount, 1);
}

// Under a memory limit a file whose text does not fit is said and not opened, its slot let go
// and the request stopped; once there is memory again the next file opens.
TEST_F(BigFileTest, MemoryThatRunsOutWhileReadingIsSaid) {
    const QString big =
        catalogue(QStringLiteral("big.dat"), {15'000'000, 15'000'000, 15'000'000, 15'000'000});
    const QString next = small();
    KESTRIN_RUN_IN_CHILD(test::ChildSetup{}, [&] {
        test::ChildChecks c;
        QFile status(QStringLiteral("/proc/self/status"));
        status.open(QIODevice::ReadOnly);
        rlim_t used = 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmSize:"))
                used = rlim_t(line.mid(7).trimmed().split(' ').front().toULongLong()) * 1024;
        c.expect(used > 0, QStringLiteral("VmSize read"));
        rlimit old{};
        ::getrlimit(RLIMIT_AS, &old);
        // Room for the file's bytes (60 MB), not for its decoded text besides them.
        rlimit tight = old;
        tight.rlim_cur = used + 100u * 1024 * 1024;
        c.expect(::setrlimit(RLIMIT_AS, &tight) == 0, QStringLiteral("limit set"));
        OpenFiles(p, big);
        ::setrlimit(RLIMIT_AS, &old);
        c.expectEq(platform.messageTexts(),
                   QStringList{u'「' + big + QStringLiteral("」\nメモリが足りません。")},
                   QStringLiteral("said: ") + platform.messageTexts().join(u'|'));
        c.expectEq(p.forms.OpenDataCount, 0, QStringLiteral("no window"));
        c.expect(!p.forms[1].inUse(), QStringLiteral("the slot is free"));
        OpenFiles(p, next);
        c.expectEq(p.forms.OpenDataCount, 1, QStringLiteral("the next file opens"));
        return c.result();
    });
}

// A save whose new text finds no memory is a failed save: said, the old file as it was, the
// window still changed.
TEST_F(BigFileTest, ASaveThatRunsOutOfMemoryIsAFailedSave) {
    const QString big =
        catalogue(QStringLiteral("big.dat"), {15'000'000, 15'000'000, 15'000'000, 15'000'000});
    const QByteArray before = dir.read(QStringLiteral("big.dat"));
    KESTRIN_RUN_IN_CHILD(test::ChildSetup{}, [&] {
        test::ChildChecks c;
        OpenFiles(p, big);
        c.expectEq(p.forms.OpenDataCount, 1, QStringLiteral("opened"));
        p.forms[1].changed = true;
        QFile status(QStringLiteral("/proc/self/status"));
        status.open(QIODevice::ReadOnly);
        rlim_t used = 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmSize:"))
                used = rlim_t(line.mid(7).trimmed().split(' ').front().toULongLong()) * 1024;
        rlimit old{};
        ::getrlimit(RLIMIT_AS, &old);
        rlimit tight = old;
        tight.rlim_cur = used + 20u * 1024 * 1024; // not the 60 MB of the new text
        c.expect(::setrlimit(RLIMIT_AS, &tight) == 0, QStringLiteral("limit set"));
        p.CurrentForm = 1;
        const bool saved = SaveForm(p);
        ::setrlimit(RLIMIT_AS, &old);
        c.expect(!saved, QStringLiteral("not saved"));
        c.expectEq(platform.messageTexts(),
                   QStringList{u'「' + big + QStringLiteral("」\nメモリが足りません。")},
                   QStringLiteral("said: ") + platform.messageTexts().join(u'|'));
        c.expect(p.forms[1].changed, QStringLiteral("still changed"));
        c.expectEq(p.failedWrites, 1, QStringLiteral("counted"));
        c.expect(dir.read(QStringLiteral("big.dat")) == before, QStringLiteral("file as it was"));
        return c.result();
    });
}

} // namespace
} // namespace kestrin

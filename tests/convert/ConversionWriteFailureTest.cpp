// SPDX-License-Identifier: GPL-3.0-or-later
// What the conversions do when their output cannot be written: the output folder is a
// private tmpfs of one page in a child process, so that the second file finds the disk full.
#include "convert/PackConversion.h"
#include "convert/YuiConversion.h"

#include "marks/DirDialog.h"
#include "program/Program.h"
#include "support/ChildProcess.h"
#include "support/FakePlatform.h"
#include "support/SystemText.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

namespace kestrin {
namespace {

using test::ChildChecks;
using test::ChildSetup;

class ConversionWriteFailure : public ::testing::Test {
protected:
    ConversionWriteFailure() {
        p.setFrame(&frame);
        outDir = dir.file(QStringLiteral("out"));
        frame.onDir = [this](DirDialog& d) {
            d.onDirChanged(outDir);
            d.onOk();
        };
        setup.tmpfsKiB = 4;
        setup.tmpfsAt = outDir;
    }
    // Every name in the output folder, temporaries too.
    QStringList written() const {
        return QDir(outDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                      QDir::Name);
    }
    // Fills what is left of the output disk.
    void fillTheDisk() const {
        QFile fill(outDir + QStringLiteral("/fill"));
        fill.open(QIODevice::WriteOnly);
        while (fill.write(QByteArray(512, 'f')) == 512 && fill.flush()) {
        }
    }

    // The messages are the disk-full failure of output file failed, then the count; the
    // output folder holds kept alone (no half file, no temporary).
    void expectOneWriteFailure(ChildChecks& c, const QString& failed, const QString& count,
                               const QString& kept) const {
        const QStringList texts = fake.messageTexts();
        c.expectEq(texts,
                   QStringList{QStringLiteral("「") + outDir + u'/' + failed +
                                   QStringLiteral("」\n") + test::systemText(ENOSPC),
                               count},
                   QStringLiteral("messages: ") + texts.join(u'|'));
        c.expectEq(written(), QStringList{kept},
                   QStringLiteral("no half file, no temporary: ") + written().join(u'|'));
    }

    test::TempDir dir;
    test::FakePlatform fake;
    test::FakeFrame frame;
    Program p{fake};
    QString outDir;
    ChildSetup setup;
};

const QString kForum =
    QStringLiteral("＜画像フォーラム＞") + QString(30, u' ') + QStringLiteral("FGAL");

// A NIFTY-Serve listing of three libraries: three output files.
QStringList niftyListing() {
    QStringList l{kForum, QStringLiteral("FORUM>LIB")};
    for (int n = 1; n <= 3; ++n)
        l << QStringLiteral("%1  ライブラリ%1").arg(n, 2);
    l << QStringLiteral("-----");
    for (int n = 1; n <= 3; ++n)
        l << QStringLiteral("%1    12  ABC01234 96/11/28  123456   10 B CAT%1.LZH  ねこ").arg(n, 2);
    return l;
}

TEST_F(ConversionWriteFailure, PackCountsOnlyWhatWasWrittenAndShowsTheFirstErrorOnly) {
    const QString in = dir.writeLines(QStringLiteral("in/NIFTY.TXT"), niftyListing());
    KESTRIN_RUN_IN_CHILD(setup, [&] {
        ChildChecks c;
        c.expectEq(ConvertPackFiles(p, {in}), 1, QStringLiteral("one file fitted"));
        expectOneWriteFailure(c, QStringLiteral("NIFTY.02"),
                              QStringLiteral("1個のファイルを作成しました。"),
                              QStringLiteral("NIFTY.01"));
        return c.result();
    });
}

// A listing with a line of no library, on a full disk: the listing's own fault is the one
// shown.
TEST_F(ConversionWriteFailure, PackShowsTheListingsFaultBeforeAWriteFailure) {
    const QString in = dir.writeLines(
        QStringLiteral("in/N.TXT"), {kForum, QStringLiteral(" 1  one"),
                                     QStringLiteral("-----"), QStringLiteral(" 1 a"),
                                     QStringLiteral(" 7 no row")});
    KESTRIN_RUN_IN_CHILD(setup, [&] {
        ChildChecks c;
        fillTheDisk();
        c.expectEq(ConvertPackFiles(p, {in}), 0, QStringLiteral("nothing written"));
        const QStringList texts = fake.messageTexts();
        c.expectEq(texts.size(), 2, QStringLiteral("messages: ") + texts.join(u'|'));
        c.expect(texts.value(0).contains(QStringLiteral(" 7 no row")) &&
                     !texts.value(0).contains(test::systemText(ENOSPC)),
                 QStringLiteral("the listing's fault: ") + texts.value(0));
        c.expectEq(texts.value(1), QStringLiteral("0個のファイルを作成しました。"),
                   QStringLiteral("the count"));
        c.expectEq(written(), QStringList{QStringLiteral("fill")}, QStringLiteral("no output"));
        return c.result();
    });
}

TEST_F(ConversionWriteFailure, YuiReportsTheTargetItCouldNotWriteAndCountsTheRest) {
    QStringList listing{QStringLiteral("ゆいNET ライブラリ一覧"),
                        QStringLiteral(" No ファイル名   ｻｲｽﾞ 日付     ｱｯﾌﾟ者ID コメント")};
    for (int n = 30; n > 0; --n)
        listing << QStringLiteral("%1:TOWN%1.LZH      88K 96/11/20 YUI00123 夜の街並み").arg(n, 3);
    const QString a = dir.writeLines(QStringLiteral("in/Y12.TXT"), listing);
    const QString b = dir.writeLines(QStringLiteral("in/Y13.TXT"), listing);
    KESTRIN_RUN_IN_CHILD(setup, [&] {
        ChildChecks c;
        ConvertYuiListings(p, {a, b});
        expectOneWriteFailure(c, QStringLiteral("Y13.TXT"),
                              QStringLiteral("1個のファイルを変更しました。"),
                              QStringLiteral("Y12.TXT"));
        return c.result();
    });
}

} // namespace
} // namespace kestrin

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "import/ImportContext.h"
#include "program/Program.h"
#include "support/FakePlatform.h"
#include "support/TempDir.h"
#include "text/Cp932.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace kestrin::test {

// Entry lines in the column layout of each net's listing.

// NIFTY-Serve: number, two spaces, ID, date, size, count, one character, data name.
inline QString nifLine(int n, int count, const QString& name = QStringLiteral("FILE.LZH  x"),
                       const QString& id = QStringLiteral("ABC01234"),
                       const QString& date = QStringLiteral("96/11/28")) {
    return QStringLiteral("%1  %2 %3 %4 %5 B %6")
        .arg(n, 4)
        .arg(id, -8)
        .arg(date)
        .arg(123456, 7)
        .arg(count, 4)
        .arg(name);
}

// PC-VAN as the net lists it (the stored form differs).
inline QString pcvListing(int n, const QString& file, int access, const QString& comment,
                          const QString& id = QStringLiteral("KGB12345")) {
    return QStringLiteral("%1.%2   %3  %4   %5   %6  %7")
        .arg(n, 4)
        .arg(file, -12)
        .arg(id, -8)
        .arg(QStringLiteral("96/10/28"))
        .arg(327646, 7)
        .arg(access, 7)
        .arg(comment);
}
// The same entry as stored.
inline QString pcvStored(int n, const QString& file, int access, const QString& comment,
                         const QString& id = QStringLiteral("KGB12345")) {
    return QStringLiteral("%1.%2 %3 %4 %5 %6  %7")
        .arg(n, 4)
        .arg(file, -12)
        .arg(id, -8)
        .arg(QStringLiteral("96/10/28"))
        .arg(327646, 7)
        .arg(access, 7)
        .arg(comment);
}

// ゆいNET: number, ":", file name, size "K", download count, date, ID, flag, comment.
inline QString yuiLine(int n, int dl, const QString& comment = QStringLiteral("comment"),
                       bool withdrawn = false, const QString& file = QStringLiteral("FILE.LZH")) {
    return QStringLiteral("%1:%2%3K%4 %5 %6%7%8")
        .arg(n, 3)
        .arg(file, -12)
        .arg(126, 4)
        .arg(dl, 4)
        .arg(QStringLiteral("96/11/28"))
        .arg(QStringLiteral("YUI00123"))
        .arg(QChar(withdrawn ? u'*' : u' '))
        .arg(comment);
}

// 東京BBS: number with "･" fill, date, time, flag, ID, title.
inline QString tkyLine(int n, const QString& title = QStringLiteral("title"), bool deleted = false,
                       const QString& id = QStringLiteral("TKY00321")) {
    QString num = QString::number(n);
    num = QString(5 - num.size(), QChar(0xFF65)) + num;
    return QStringLiteral("%1  %2 %3%4 %5  %6")
        .arg(num)
        .arg(QStringLiteral("96-11-27"))
        .arg(QStringLiteral("10:40  "))
        .arg(QChar(deleted ? u'*' : u' '))
        .arg(id, -8)
        .arg(title);
}

inline QByteArray logBytes(const QStringList& lines) {
    QByteArray b;
    for (const QString& l : lines) {
        cp932::encodeAppend(l, b);
        b += "\r\n";
    }
    return b;
}

// A program with a fake platform, a context for one log and helpers to open forms.
class ImportTest : public ::testing::Test {
protected:
    ImportTest() {
        ctx.logFolder = dir.path() + u'/';
        ctx.logName = QStringLiteral("test.log");
    }

    // Opens a data slot as loading would leave it (already counted as open).
    int openForm(int net, const QString& command,
                 const std::vector<std::pair<QString, MarkState>>& entries,
                 const QString& file = QStringLiteral("X.DAT")) {
        const int f = p.forms.freeDataSlot();
        FormSlot& s = p.forms[f];
        s.net = net;
        s.Command = command;
        s.caption = p.nets.name(net) + QStringLiteral(" [") + file + u']';
        s.path = dir.file(file);
        for (const auto& [text, mark] : entries)
            p.forms.appendEntry(f, text, mark);
        ++p.forms.OpenDataCount;
        return f;
    }

    QStringList entries(int form) const {
        QStringList l;
        for (const QString& e : p.forms[form].entries)
            l << e;
        return l;
    }

    // The totals always equal the sums over the data slots.
    void expectTotalsInStep() const {
        int64_t entries = 0, newMarks = 0, existing = 0;
        for (int f = 1; f <= FormTable::kMaxData; ++f) {
            const FormSlot& s = p.forms[f];
            entries += s.entryCount();
            int n = 0, e = 0;
            for (int i = 1; i <= s.entryCount(); ++i) {
                n += s.mark(i) == MarkState::NewMark;
                e += s.mark(i) == MarkState::ExistingMark;
            }
            EXPECT_EQ(s.newMarks, n) << "form " << f;
            EXPECT_EQ(s.existingMarks, e) << "form " << f;
            newMarks += n;
            existing += e;
        }
        EXPECT_EQ(p.forms.totals().entryCount, entries);
        EXPECT_EQ(p.forms.totals().newMarks, newMarks);
        EXPECT_EQ(p.forms.totals().existingMarks, existing);
    }

    TempDir dir;
    FakePlatform platform;
    FakeFrame frame;
    Program p{platform, &frame};
    ImportContext ctx;
};

} // namespace kestrin::test

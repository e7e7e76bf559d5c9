// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Utf8Writer.h"
#include "text/Cp932.h"

#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include "support/TempDir.h"

#include <cstdio>

namespace {

using kestrin::cli::Utf8Writer;

// What the writer left in a file.
template <typename F> QByteArray written(F&& use) {
    std::FILE* f = std::tmpfile();
    {
        // The inner scope ends the writer's life before the file is read back, so whatever its
        // destructor still hands to the stream is counted too.
        Utf8Writer w(f);
        use(w);
    }
    // Besides rewinding, this call is required: C allows a read after a write on the same stream
    // only with a flush or a repositioning between them.
    std::fseek(f, 0, SEEK_SET);
    QByteArray bytes;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        bytes.append(buf, qsizetype(n));
    std::fclose(f);
    return bytes;
}

// The toolkit's own conversion, placeholders shown as U+FFFD.
QByteArray reference(QString text) {
    // Placeholders are replaced before the conversion. In U+D83D U+DC81 the second unit is a
    // placeholder, but it is also a low surrogate: converted first, the two would merge into one
    // four-byte character.
    for (QChar& c : text)
        if (kestrin::cp932::isPlaceholder(c.unicode()))
            c = QChar(0xFFFD);
    return text.toUtf8();
}

TEST(Utf8Writer, EncodesAsTheToolkitDoesWithPlaceholdersReplaced) {
    const QString ascii = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz");
    // The row from U+007F to U+FFFF takes both sides of each change of length: one byte for 7F,
    // two for 80 and 7FF, three for 800 and FFFF. The last row comes to 100000 + 3 + 210003 =
    // 310006 bytes.
    const QString cases[] = {
        QString(),
        ascii,
        QStringLiteral("騎士のﾄﾞｯﾄ絵 16色 640x400"),
        ascii.left(7) + QChar(0xE9) + ascii, // a two-byte form inside an ASCII run
        QStringLiteral("x") + QChar(0xDC81) + QChar(0xDCFF) + QStringLiteral("y"),
        QString::fromUcs4(U"😀 pair"),
        QString(QChar(0xD83D)) + QChar(0xDC81), // a high surrogate before a placeholder
        QString(QChar(0xD800)) + QStringLiteral("lone"),
        QStringLiteral("end") + QChar(0xDBFF),
        QString(QChar(0xDE00)),
        QString(QChar(0x7F)) + QChar(0x80) + QChar(0x7FF) + QChar(0x800) + QChar(0xFFFF),
        QString(100000, u'a') + QStringLiteral("漢") + QString(70001, QChar(0x3042)),
    };
    for (const QString& text : cases) {
        EXPECT_EQ(written([&](Utf8Writer& w) { w.write(text); }), reference(text))
            << text.left(40).toStdString();
        // In many small pieces, across the buffer's end.
        QByteArray pieces;
        // Each piece is converted by itself, as the writer gets it. The 36 letters and digits, for
        // instance, fit whole into the 37 units and make 108000 bytes over the rounds.
        for (int round = 0; round < 3000; ++round)
            pieces += reference(text.left(37));
        EXPECT_EQ(written([&](Utf8Writer& w) {
                      for (int round = 0; round < 3000; ++round)
                          w.write(QStringView(text).left(37));
                  }),
                  pieces);
    }
}

TEST(Utf8Writer, WritesLinesWithEveryCarriageReturnAsALineFeed) {
    // The last line feed of each expected text comes from endLine. In the third row a lone CR, a
    // CR LF pair and a lone LF give three, and endLine the fourth.
    const struct {
        QString text;
        QByteArray out;
    } cases[] = {
        {QStringLiteral("a\r\nb"), "a\nb\n"},
        {QStringLiteral("a\rb\r"), "a\nb\n\n"},
        {QStringLiteral("\r\r\n\n"), "\n\n\n\n"},
        {QStringLiteral("ｱ\r\nｲ"), "\xEF\xBD\xB1\n\xEF\xBD\xB2\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(written([&](Utf8Writer& w) {
                      w.writeLines(c.text);
                      w.endLine();
                  }),
                  c.out)
            << c.text.toStdString();
}

// One file given both streams: a file skipped in the middle is said between the files
// printed before and after it, not after everything.
TEST(Utf8Writer, StandardErrorComesInOrderWithTheBufferedOutput) {
    kestrin::test::TempDir dir;
    const QString a = dir.writeLines(QStringLiteral("a.dat"),
                                     {QStringLiteral("NetName=PC-VAN"), QStringLiteral("first")});
    // With no NetName line, unlike its neighbours, this is the file that gets skipped.
    const QString none = dir.writeLines(QStringLiteral("none.dat"), {QStringLiteral("x")});
    const QString b = dir.writeLines(QStringLiteral("b.dat"),
                                     {QStringLiteral("NetName=PC-VAN"), QStringLiteral("second")});
    QProcess proc;
    // Both streams share one channel, so the positions found below reflect the order in which the
    // process wrote.
    proc.setProcessChannelMode(QProcess::MergedChannels);
    proc.start(QStringLiteral(KESTRIN_CLI), {QStringLiteral("show"), a, none, b});
    proc.waitForFinished(30000);
    const QString out = QString::fromUtf8(proc.readAll());
    const qsizetype first = out.indexOf(QStringLiteral("  first"));
    const qsizetype skipped = out.indexOf(QStringLiteral("none.dat: skipped"));
    const qsizetype second = out.indexOf(QStringLiteral("  second"));
    // A missing text gives -1. Only the first needs its own check: if either of the others were
    // missing, one of the comparisons below would fail.
    ASSERT_GE(first, 0) << out.toStdString();
    EXPECT_LT(first, skipped) << out.toStdString();
    EXPECT_LT(skipped, second) << out.toStdString();
}

} // namespace

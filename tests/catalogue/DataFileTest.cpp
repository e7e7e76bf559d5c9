// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/DataFile.h"

#include "catalogue/Saving.h"
#include "program/FormTable.h"
#include "program/NetTable.h"
#include "text/Cp932.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <random>

using namespace kestrin;

namespace {

// Checks that data files are read, written, named and ordered as the catalogue expects. Most
// reading tests build Shift_JIS bytes from text lines, parse them into fresh tables through load,
// and then look at the slot, the totals and the reported progress. The writing tests go the other
// way and compare serialised slots with expected bytes, while the round trip joins both halves.
// The remaining tests use tables of cases for extensions, backup names, entry numbers and the
// order of entries.
QByteArray sjisLines(const QStringList& lines, const char* end = "\r\n") {
    QByteArray b;
    for (const QString& l : lines) {
        cp932::encodeAppend(l, b);
        b += end;
    }
    return b;
}

// Keeps both tables and everything one read produced in a single heap object, so a slot reference
// taken from it stays valid for as long as the test holds the pointer.
struct Loaded {
    FormTable forms;
    NetTable nets;
    DataFileReadResult result;
    std::vector<int> progress;
    const FormSlot& slot(int form) const { return forms[form]; }
};

// Reads bytes into data slot 1 (or result slot -1).
std::unique_ptr<Loaded> load(const QByteArray& bytes, int form = 1) {
    // Each load starts with empty tables, so the totals a test sees come from this one file and
    // can be compared directly with the slot's own counts.
    auto l = std::make_unique<Loaded>();
    l->result =
        readDataFile(l->forms, l->nets, form, bytes, [&l](int pct) { l->progress.push_back(pct); });
    return l;
}

// Of the thirteen lines, two NetName lines, three other key lines and two bracketed marker lines
// are consumed wherever they stand, which leaves six entries in their file order.
TEST(DataFileRead, KeyLinesInAnyCaseAnywhereAndEntries) {
    auto l = load(sjisLines({
        QStringLiteral("NetName=PC-VAN"),
        QStringLiteral("msg1=＜フォーラム＞  "),
        QStringLiteral("  1  first"),
        QStringLiteral("command=  fgal/3 "),
        QStringLiteral("[KQ200 anything]"),
        QStringLiteral("[va200 Search DAT]"),
        QStringLiteral("*  2  marked"),
        QString(),
        QStringLiteral("NETNAME = nifty-serve"),
        QStringLiteral("Msg2="),
        QStringLiteral("a\tb\t"),
        QStringLiteral("MSG"),
        QStringLiteral("Msg2"),
    }));
    const FormSlot& s = l->slot(1);
    EXPECT_EQ(s.net, 1) << "a later NetName line decides, value trimmed, case ignored";
    EXPECT_EQ(s.Command, u"FGAL/3");
    EXPECT_EQ(s.Msg1, u"＜フォーラム＞  ") << "Msg values are kept exactly";
    EXPECT_EQ(s.Msg2, u"");
    ASSERT_EQ(s.entryCount(), 6);
    EXPECT_EQ(s.entry(1), u"  1  first");
    // The leading star turns into the mark and is taken off the text, so the entry keeps its
    // column layout.
    EXPECT_EQ(s.entry(2), u"  2  marked");
    EXPECT_EQ(s.mark(2), MarkState::ExistingMark);
    EXPECT_EQ(s.entry(3), u"") << "an empty line is an entry";
    // A tab becomes eight spaces whatever its column. Expanding to the next tab stop would give
    // seven after the "a", and this comparison would fail.
    EXPECT_EQ(s.entry(4), QStringLiteral("a") + QString(8, u' ') + u'b' + QString(8, u' '));
    EXPECT_EQ(s.entry(5), u"MSG") << "short lines are entries";
    EXPECT_EQ(s.entry(6), u"Msg2") << "\"MSG2\" without \"=\" is not a key";
    EXPECT_EQ(s.existingMarks, 1);
    EXPECT_EQ(l->forms.totals().entryCount, 6);
    EXPECT_EQ(l->forms.totals().existingMarks, 1);
    ASSERT_FALSE(l->progress.empty());
    EXPECT_LT(l->progress.back(), 100) << "line ends are not counted as bytes read";
    EXPECT_TRUE(std::is_sorted(l->progress.begin(), l->progress.end()));
}

TEST(DataFileRead, SearchResultKeepsStarsIgnoresCommandAndItsMarker) {
    // Slot -1 selects the rules for search results: a star at the start is part of the text there,
    // whereas in a data slot it would be read as a mark.
    auto l = load(
        sjisLines({QStringLiteral("  [VA200 Search DAT] "), QStringLiteral("NetName=NIFTY-Serve"),
                   QStringLiteral("Command=X"), QStringLiteral("*FGAL/3          entry")}),
        -1);
    const FormSlot& s = l->slot(-1);
    EXPECT_EQ(s.net, 1);
    EXPECT_TRUE(s.Command.isEmpty());
    ASSERT_EQ(s.entryCount(), 1) << "the marker line never becomes an entry";
    EXPECT_EQ(s.entry(1), u"*FGAL/3          entry");
    EXPECT_EQ(l->forms.totals().entryCount, 0) << "result entries never count in the totals";
}

TEST(DataFileRead, LineEndsCrLfCrAndLf) {
    // The run after "a4" is the delicate part: the first CR ends "a4", and the following CR LF is
    // one line end that closes an empty line. Pairing the characters differently would change the
    // count of six. "a5" shows that a last line needs no line end.
    auto l = load(QByteArray("a1\r\na2\ra3\na4\r\r\na5"));
    const FormSlot& s = l->slot(1);
    ASSERT_EQ(s.entryCount(), 6);
    EXPECT_EQ(s.entry(4), u"a4");
    EXPECT_EQ(s.entry(5), u"");
    EXPECT_EQ(s.entry(6), u"a5");
}

TEST(DataFileRead, ProgressCountsShiftJisBytesWithoutLineEnds) {
    // "あ" is two bytes, "ｱ" one: 12 bytes in all, 6 of them outside the line ends.
    auto l = load(sjisLines({QStringLiteral("あ"), QStringLiteral("ｱ"), QStringLiteral("bcd")}));
    // The counts add up line by line: 2 bytes, then 2 + 1 = 3, then 3 + 3 = 6. The first step,
    // 16.67 percent, is expected as 17, so the percentage is rounded and not cut off.
    EXPECT_EQ(l->progress, (std::vector<int>{17, 25, 50})) << "2/12, 3/12, 6/12 of the bytes";
}

TEST(DataFileRead, EntryLimit) {
    // Here tail is appended after the given number of one-letter entries, hit tells whether the
    // limit must be reported, and kept is the count that must remain in both the slot and the
    // totals.
    struct Case {
        int entries;
        QByteArray tail;
        bool hit;
        int kept;
    } cases[] = {
        {10000, "", false, 10000},                  // ends right after the 10000th entry
        {10000, "x\r\n", true, 10000},              // one line more
        {10000, "NetName=PC-VAN\r\n", true, 10000}, // any line after the 10000th counts
        {9999, "x", false, 10000},                  // the last line without a line end
    };
    for (const Case& c : cases) {
        // The key line at the top takes no place among the entries. With 9999 entries and the tail
        // "x", the count therefore lands exactly on 10000 without a hit.
        QByteArray b = "NetName=NIFTY-Serve\r\n";
        for (int i = 0; i < c.entries; ++i)
            b += "e\r\n";
        b += c.tail;
        auto l = load(b);
        EXPECT_EQ(l->result.entryLimitHit, c.hit) << c.entries << " + " << c.tail.constData();
        EXPECT_EQ(l->slot(1).entryCount(), c.kept);
        EXPECT_EQ(l->forms.totals().entryCount, c.kept);
    }
}

TEST(DataFileRead, AnyBytesLoadWithoutHarm) {
    // The fixed seed makes the random inputs the same on each run, so a failure can be repeated.
    std::mt19937 rng(42);
    std::vector<QByteArray> inputs = {
        QByteArray(),
        QByteArray("\x81"), // a lone lead byte at the end
        QByteArray("\x81\r\n\x82\n\xfd\xfe\xff\x80\xa0"),
        QByteArray(1000, '\0'),
        QByteArray(1 << 20, 'x') + "\r\n" + QByteArray(1 << 20, '\x88'),
        QByteArray(20000, '\n'),
    };
    for (int k = 0; k < 50; ++k) {
        QByteArray b(int(rng() % 4000), '\0');
        // About a quarter of the bytes are picked from CR, LF, tab and star, which gives many
        // short lines, tabs and possible marks. Purely random bytes would seldom reach those
        // branches.
        for (char& c : b)
            c = char(rng() % 4 == 0 ? "\r\n\t*"[rng() % 4] : rng());
        inputs.push_back(b);
    }
    // No exact text can be expected from such input, so the loop checks rules that hold for any
    // file: the entry limit is kept, tabs are gone and the totals agree with the slot. The 20000
    // bare line feeds push against the limit with empty entries.
    for (const QByteArray& b : inputs) {
        auto l = load(b);
        const FormSlot& s = l->slot(1);
        EXPECT_LE(s.entryCount(), FormTable::kMaxEntries);
        for (const QString& e : s.entries)
            EXPECT_FALSE(e.contains(u'\t'));
        EXPECT_EQ(l->forms.totals().entryCount, s.entryCount());
    }
    // A line of 1048576 characters must stay one entry, neither split nor cut short.
    auto huge = load(QByteArray(1 << 20, 'x'));
    ASSERT_EQ(huge->slot(1).entryCount(), 1);
    EXPECT_EQ(huge->slot(1).entry(1).size(), 1 << 20);
}

TEST(DataFileWrite, DataAndResultLayout) {
    FormTable forms;
    NetTable nets;
    FormSlot& d = forms[1];
    d.net = 1;
    d.Command = QStringLiteral("FGAL/3");
    d.Msg2 = QStringLiteral("ライブラリ");
    // New and existing marks are both written as a star, so the file does not record which kind a
    // mark was. Reading the line back gives an existing mark.
    forms.appendEntry(1, QStringLiteral("  2  ｱｲｳ"), MarkState::NewMark);
    forms.appendEntry(1, QString(), MarkState::Unmarked);
    forms.appendEntry(1, QStringLiteral("  1  old"), MarkState::ExistingMark);
    EXPECT_EQ(serialiseDataFile(d, nets),
              sjisLines({QStringLiteral("NetName=NIFTY-Serve"), QStringLiteral("Command=FGAL/3"),
                         QStringLiteral("Msg2=ライブラリ"), QStringLiteral("*  2  ｱｲｳ"), QString(),
                         QStringLiteral("*  1  old")}));
    EXPECT_EQ(d.mark(1), MarkState::NewMark) << "writing alone changes no mark";

    // For a result slot the marker line comes before NetName. The star in the expected output
    // belongs to the entry's own text and is not added for a mark.
    FormSlot& r = forms[-1];
    r.net = 2;
    r.Msg1 = QStringLiteral("データ名");
    forms.appendEntry(-1, QStringLiteral("*ABC/5           entry"));
    EXPECT_EQ(
        serialiseDataFile(r, nets),
        sjisLines({QStringLiteral("[VA200 Search DAT]"), QStringLiteral("NetName=PC-VAN"),
                   QStringLiteral("Msg1=データ名"), QStringLiteral("*ABC/5           entry")}));
}

TEST(DataFileWrite, UnchangedSamplesRoundTripByteForByte) {
    const QDir samples(QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples"));
    const QStringList names = samples.entryList({QStringLiteral("*.dat")}, QDir::Files);
    // Without this check an empty or misplaced samples folder would let the loop run zero times
    // and the test pass.
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        QFile f(samples.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        auto l = load(bytes);
        EXPECT_NE(l->slot(1).net, 0) << name.toStdString();
        // Equality holds only for samples already in the writer's form, with CR LF line ends and
        // its order of key lines. A tab in an entry would come back as spaces and fail here, which
        // matters when adding a sample.
        EXPECT_EQ(serialiseDataFile(l->slot(1), l->nets), bytes) << name.toStdString();
    }
    // Undecodable bytes survive a load and a save.
    const QByteArray odd("NetName=PC-VAN\r\n\x81\x20\xfd\xa0x\r\n");
    auto l = load(odd);
    // In Shift_JIS 0x81 opens a two-byte character, but 0x20 cannot be its second byte, so this
    // passes only if the decoded text keeps enough to restore the original bytes.
    EXPECT_EQ(serialiseDataFile(l->slot(1), l->nets), odd);
}

TEST(DataFileNames, ExtensionClasses) {
    using K = ExtensionCheck::Kind;
    // The kind text is filled for questionable extensions and empty for the other two kinds. The
    // whole extension has to match: "a.x" is questionable, yet "a.text" is plain.
    struct Case {
        const char* path;
        K kind;
        const char16_t* kindText;
    } cases[] = {
        {"/lib/abc.dat", K::Plain, u""},
        {"/lib/readme", K::Plain, u""},
        {"/lib/abc.exe", K::Refused, u""},
        {"/lib/ABC.EXE", K::Refused, u""},
        {"/lib/song.MID", K::Refused, u""},
        {"/lib/a.lzh", K::Questionable, u"圧縮ファイル"},
        {"/lib/setup.ex_", K::Questionable, u"圧縮ファイル"},
        {"/lib/a.wup", K::Questionable, u"差分ファイル"},
        {"/lib/a.bal", K::Questionable, u"サウンドファイル"},
        {"/lib/a.Q4", K::Questionable, u"画像ファイル"},
        {"/lib/a.pi", K::Questionable, u"画像ファイル"},
        {"/lib/a.x", K::Questionable, u"画像ファイル"},
        {"/lib/form1.frx", K::Questionable, u"フォームファイル"},
        {"/lib/x.exe/readme", K::Plain, u""}, // a folder's extension never counts
        {"/lib/pix.lzh/notes.dat", K::Plain, u""},
        {"/lib_/notes", K::Plain, u""},
        {"/lib/a.text", K::Plain, u""},
    };
    for (const Case& c : cases) {
        const ExtensionCheck e = classifyExtension(QString::fromUtf8(c.path));
        EXPECT_EQ(e.kind, c.kind) << c.path;
        EXPECT_EQ(e.kindText, QString::fromUtf16(c.kindText)) << c.path;
    }
    // Matching ignores case, but the extension is handed back as written, with its dot.
    EXPECT_EQ(classifyExtension(QStringLiteral("/a/b.EXE")).extension, u".EXE");
}

// What follows the last dot of the file name is replaced, so "x.tar.gz" gives "x.tar.bak"; a dot
// in a folder name does not count. A path that already ends in ".bak" maps to itself, so the
// result can equal the input.
TEST(DataFileNames, BackupName) {
    struct Case {
        const char* path;
        const char* backup;
    } cases[] = {
        {"/lib/abc.dat", "/lib/abc.bak"},    {"/lib/readme", "/lib/readme.bak"},
        {"/lib/abc.bak", "/lib/abc.bak"},    {"/lib/fgal.03", "/lib/fgal.bak"},
        {"/lib/a.q4", "/lib/a.bak"},         {"/my.folder/readme", "/my.folder/readme.bak"},
        {"/lib/x.tar.gz", "/lib/x.tar.bak"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(backupName(QString::fromUtf8(c.path)), QString::fromUtf8(c.backup)) << c.path;
}

TEST(DataFileOrder, EntryNumber) {
    // The number is taken from the first five characters, with spaces and half-width dots as
    // padding: " 123456" is cut to " 1234" and gives 1234. Text without a number gives 0.
    struct Case {
        const char16_t* entry;
        double number;
    } cases[] = {
        {u"   12  ABC", 12}, {u"12345rest", 12345}, {u"･･123  x", 123}, {u"････5  x", 5},
        {u"･････", 0},       {u"  1.5 x", 1.5},     {u"abc", 0},        {u"", 0},
        {u"･12", 12},        {u" 123456", 1234},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EntryNumber(QString::fromUtf16(c.entry)), c.number)
            << QString::fromUtf16(c.entry).toStdString();
}

TEST(DataFileOrder, NormaliseOrder) {
    // A list is turned round when its numbers rise, so the highest ends up first. Lines without a
    // number do not affect the decision but move with the rest. Equal numbers or a single number
    // leave the order alone.
    struct Case {
        std::vector<const char16_t*> entries;
        bool reversed;
    } cases[] = {
        {{u"    1 a", u"    2 b", u"    3 c"}, true},
        {{u"    3 c", u"    2 b", u"    1 a"}, false},
        {{u"    1 a", u"    2 b"}, true},
        {{u"header", u"", u"    1 a", u"text", u"    2 b"}, true},
        {{u"    1 a", u"text"}, false},
        {{u"･･･１ a", u"･･･2 b"}, false}, // a full-width digit is no number
        {{u"･･･1 a", u"･･･2 b", u"･･･9 c"}, true},
        {{u"    5 a", u"    5 b"}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        FormTable forms;
        // The mark is derived from the entry's first character, so the check below can tell
        // whether marks moved together with their texts. For an empty entry that character is the
        // terminating zero, which gives no mark.
        for (const char16_t* e : c.entries)
            forms.appendEntry(1, QString::fromUtf16(e),
                              e[0] == u' ' ? MarkState::ExistingMark : MarkState::Unmarked);
        NormaliseOrder(forms, 1);
        const FormSlot& s = forms[1];
        for (size_t i = 0; i < c.entries.size(); ++i) {
            // With five entries reversed, position 0 must hold what was at 5 - 1 - 0 = 4.
            const size_t from = c.reversed ? c.entries.size() - 1 - i : i;
            EXPECT_EQ(s.entries[i], QString::fromUtf16(c.entries[from]));
            EXPECT_EQ(s.marks[i],
                      c.entries[from][0] == u' ' ? MarkState::ExistingMark : MarkState::Unmarked);
        }
    }
}

} // namespace

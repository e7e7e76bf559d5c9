// SPDX-License-Identifier: GPL-3.0-or-later
// A slot keeps the entries it read from a file as places in the file's decoded block and
// every entry changed or added since as a string of its own. Whatever is done to the list, it
// must read as a plain list of strings would, and a string taken out of it must keep its text
// whatever later happens to the list.
#include "catalogue/DataFile.h"

#include "program/EntryList.h"
#include "program/FormTable.h"
#include "program/NetTable.h"
#include "text/Cp932.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

using namespace kestrin;

namespace {

QByteArray sjis(const QString& text) {
    return cp932::encode(text);
}

// A file of n entries "entry k ..." (k from 1), every third one marked.
QByteArray fileOf(int n, const QString& tag) {
    QString text = QStringLiteral("NetName=PC-VAN\r\n");
    for (int k = 1; k <= n; ++k)
        text += (k % 3 == 0 ? QStringLiteral("*") : QString()) +
                QStringLiteral("entry %1 %2 ファイル\r\n").arg(k).arg(tag);
    return sjis(text);
}

QStringList textsOf(const FormSlot& s) {
    QStringList l;
    for (int i = 1; i <= s.entryCount(); ++i)
        l << s.entry(i);
    return l;
}

void expectReads(const FormSlot& s, const QStringList& expected, const char* when) {
    ASSERT_EQ(s.entryCount(), expected.size()) << when;
    for (int i = 1; i <= s.entryCount(); ++i) {
        ASSERT_EQ(s.entry(i), expected[i - 1]) << when << ", entry " << i;
        ASSERT_EQ(s.entryView(i), expected[i - 1]) << when << ", entry " << i;
        ASSERT_EQ(s.entry(i).utf16()[expected[i - 1].size()], 0) << when << ", entry " << i;
    }
}

TEST(EntryList, CopiesTakenOutKeepTheirTextAfterTheSlotIsReloadedFreedOrGone) {
    std::vector<QString> kept;
    QStringList expected;
    {
        FormTable forms;
        NetTable nets;
        readDataFile(forms, nets, 1, fileOf(50, QStringLiteral("old")));
        forms.replaceEntry(1, 2, QStringLiteral("changed"), MarkState::Unmarked);
        forms.appendEntry(1, QStringLiteral("added"));
        const FormSlot& s = forms[1];
        kept = {s.entry(1), s.entry(2), s.entry(51)};
        for (const QString& e : s.entries) // the walk hands out shared strings too
            if (e.endsWith(u'ル'))
                kept.push_back(e);
        expected = {QStringLiteral("entry 1 old ファイル"), QStringLiteral("changed"),
                    QStringLiteral("added")};
        for (int k = 1; k <= 50; ++k)
            if (k != 2)
                expected << QStringLiteral("entry %1 old ファイル").arg(k);

        // Loaded again over itself: the old block goes, the copies stay.
        forms.resetForLoad(1);
        readDataFile(forms, nets, 1, fileOf(50, QStringLiteral("NEW")));
        EXPECT_EQ(s.entry(1), QStringLiteral("entry 1 NEW ファイル"));
        ASSERT_EQ(kept.size(), size_t(expected.size()));
        for (size_t k = 0; k < kept.size(); ++k)
            EXPECT_EQ(kept[k], expected[qsizetype(k)]) << "after the reload, copy " << k;

        kept.push_back(s.entry(50));
        expected << QStringLiteral("entry 50 NEW ファイル");
        forms.freeSlot(1);
    } // the whole table gone
    for (size_t k = 0; k < kept.size(); ++k) {
        EXPECT_EQ(kept[k], expected[qsizetype(k)]) << "after the table, copy " << k;
        EXPECT_EQ(kept[k].utf16()[kept[k].size()], 0) << k;
    }
    // A copy changed now has nothing to share with: each changes alone.
    kept[0] += QStringLiteral("!!");
    kept[3][0] = u'E';
    EXPECT_EQ(kept[0], QStringLiteral("entry 1 old ファイル!!"));
    EXPECT_EQ(kept[3], QStringLiteral("Entry 1 old ファイル"));
    EXPECT_EQ(kept[4], QStringLiteral("entry 3 old ファイル"));
}

TEST(EntryList, ChangesAfterALoadLeaveEveryOtherEntryAndItsMarkAsItWas) {
    FormTable forms;
    NetTable nets;
    readDataFile(forms, nets, 1, fileOf(9, QStringLiteral("x")));
    QStringList model = textsOf(forms[1]);
    std::vector<MarkState> marks = forms[1].marks;
    const QString firstBefore = forms[1].entry(1);

    forms.replaceEntry(1, 5, QStringLiteral("five"), MarkState::NewMark);
    model[4] = QStringLiteral("five");
    marks[4] = MarkState::NewMark;
    forms.insertEntry(1, 1, QStringLiteral("top"), MarkState::Unmarked);
    model.insert(0, QStringLiteral("top"));
    marks.insert(marks.begin(), MarkState::Unmarked);
    forms.removeEntry(1, 4); // an entry of the block
    model.removeAt(3);
    marks.erase(marks.begin() + 3);
    forms.removeEntry(1, 5); // the replaced one
    model.removeAt(4);
    marks.erase(marks.begin() + 4);
    forms.insertEntry(1, 6, QStringLiteral("middle"), MarkState::ExistingMark); // reuses room
    model.insert(5, QStringLiteral("middle"));
    marks.insert(marks.begin() + 5, MarkState::ExistingMark);
    forms.appendEntry(1, forms[1].entry(2)); // a copy of its own entry
    model << model[1];
    marks.push_back(MarkState::Unmarked);
    forms[1].entries[2].append(u'+'); // in place
    model[2].append(u'+');
    forms.reverseEntries(1);
    std::reverse(model.begin(), model.end());
    std::reverse(marks.begin(), marks.end());

    expectReads(forms[1], model, "after the changes");
    EXPECT_EQ(forms[1].marks, marks);
    int existing = 0, fresh = 0;
    for (MarkState m : marks) {
        existing += m == MarkState::ExistingMark;
        fresh += m == MarkState::NewMark;
    }
    EXPECT_EQ(forms[1].existingMarks, existing);
    EXPECT_EQ(forms[1].newMarks, fresh);
    EXPECT_EQ(forms.totals().entryCount, model.size());
    EXPECT_EQ(firstBefore, QStringLiteral("entry 1 x ファイル"));

    // Saved and read back, the changed list reads the same.
    FormTable again;
    readDataFile(again, nets, 1, serialiseDataFile(forms[1], nets));
    EXPECT_TRUE(again[1].entries == forms[1].entries);
    for (int i = 1; i <= model.size(); ++i)
        EXPECT_EQ(again[1].mark(i) != MarkState::Unmarked,
                  marks[size_t(i - 1)] != MarkState::Unmarked)
            << i;
}

// Two lists are equal when they read alike entry by entry, wherever each keeps its texts; a
// list of as many entries with one text different is not.
TEST(EntryList, EqualListsReadAlikeEntryByEntry) {
    NetTable nets;
    FormTable forms;
    readDataFile(forms, nets, 1, fileOf(4, QStringLiteral("a")));
    readDataFile(forms, nets, 2, fileOf(4, QStringLiteral("a")));
    const EntryList& loaded = forms[1].entries;
    EntryList& other = forms[2].entries;
    EXPECT_TRUE(loaded == other);

    // The same text as a string of its own instead of a place in the block.
    other.replace(1, QString(loaded[1]));
    EXPECT_TRUE(loaded == other);
    EXPECT_TRUE(other == loaded);

    const struct {
        size_t at;
        QString text;
    } changes[] = {
        {0, QStringLiteral("entry 1 b ファイル")},  // as long, one character apart
        {3, QStringLiteral("entry 4 a ファイα")},   // the last character of the last entry
        {2, QStringLiteral("entry 3 a ファイル ")}, // one longer
        {2, QString()},
    };
    for (const auto& c : changes) {
        EntryList changed = forms[2].entries;
        changed.replace(c.at, c.text);
        ASSERT_EQ(changed.size(), loaded.size());
        EXPECT_FALSE(loaded == changed) << c.at << " " << c.text.toStdString();
        EXPECT_FALSE(changed == loaded) << c.at << " " << c.text.toStdString();
    }
    EntryList shorter = forms[2].entries;
    shorter.erase(3);
    EXPECT_FALSE(loaded == shorter);
}

// Any sequence of changes, loads and copies, against a plain list of strings.
TEST(EntryList, ReadsAsAPlainListOfStringsUnderAnySequenceOfChanges) {
    std::mt19937 rng(15);
    for (int round = 0; round < 40; ++round) {
        EntryList list;
        std::vector<QString> model;
        std::vector<std::pair<QString, QString>> copies; // the copy and the text it had
        auto someText = [&rng]() {
            QString t = QStringLiteral("side %1").arg(rng() % 1000);
            return rng() % 5 == 0 ? QString() : t;
        };
        auto load = [&](int lines) {
            // A block of NUL-ended lines, as the reader leaves it.
            QString block;
            std::vector<std::pair<qsizetype, qsizetype>> at;
            for (int k = 0; k < lines; ++k) {
                const QString line = QStringLiteral("block %1 line %2")
                                         .arg(round)
                                         .arg(k)
                                         .left(qsizetype(rng() % 18));
                at.push_back({block.size(), line.size()});
                block += line;
                block += QChar(0);
            }
            block.chop(1);
            const char16_t* t = list.adoptBlock(std::move(block));
            for (auto [start, length] : at) {
                list.appendFromBlock(QStringView(t + start, length));
                model.push_back(QString::fromUtf16(t + start, length));
            }
        };
        load(int(rng() % 30));
        for (int step = 0; step < 200; ++step) {
            const size_t n = model.size();
            const size_t at = n ? rng() % n : 0;
            switch (rng() % 10) {
            case 0: {
                const QString t = someText();
                list.push_back(t);
                model.push_back(t);
                break;
            }
            case 1:
                if (n) { // a copy of one of its own entries
                    list.push_back(std::as_const(list)[at]);
                    model.push_back(model[at]);
                }
                break;
            case 2: {
                const size_t to = rng() % (n + 1);
                const QString t = someText();
                list.insert(to, t);
                model.insert(model.begin() + std::ptrdiff_t(to), t);
                break;
            }
            case 3:
                if (n) {
                    list.erase(at);
                    model.erase(model.begin() + std::ptrdiff_t(at));
                }
                break;
            case 4:
                if (n) {
                    const QString t = someText();
                    list.replace(at, t);
                    model[at] = t;
                }
                break;
            case 5:
                if (n) {
                    list[at] += u'#';
                    model[at] += u'#';
                }
                break;
            case 6:
                list.reverse();
                std::reverse(model.begin(), model.end());
                break;
            case 7:
                if (n)
                    copies.push_back({std::as_const(list)[at], model[at]});
                break;
            case 8:
                if (rng() % 8 == 0) {
                    if (rng() % 2) {
                        list.clear();
                        model.clear();
                    }
                    load(int(rng() % 20)); // on top of what is there, or anew
                }
                break;
            default:
                break;
            }
            ASSERT_EQ(list.size(), model.size()) << round << "/" << step;
            for (size_t k = 0; k < model.size(); ++k) {
                const QString e = std::as_const(list)[k];
                ASSERT_EQ(e, model[k]) << round << "/" << step << " entry " << k;
                ASSERT_EQ(list.view(k), model[k]) << round << "/" << step << " entry " << k;
                ASSERT_EQ(e.utf16()[e.size()], 0) << round << "/" << step << " entry " << k;
            }
        }
        list.clear();
        for (const auto& [copy, text] : copies)
            ASSERT_EQ(copy, text) << round;
    }
}

} // namespace

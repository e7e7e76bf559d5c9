// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ImportTestSupport.h"

#include "import/LogReaders.h"
#include "import/LogSource.h"

#include <ostream>
#include <string>

namespace kestrin::test {
namespace {

// A reader asks before it creates a library's file. Declining ignores the library's lines
// until the log names it again; the second time it is asked anew, and agreeing then keeps only
// the lines that follow.
struct DeclineCase {
    const char* reader;
    void (*read)(Program&, ImportContext&, LogSource&);
    QStringList (*log)();
    void (*decline)(FakePlatform&); // answers the first question no and the second as given
    size_t (*questions)(const FakePlatform&);
    QStringList (*kept)(); // the entries of the file made, or none when no file is made
};

void PrintTo(const DeclineCase& c, std::ostream* os) {
    *os << c.reader;
}

size_t messageBoxes(const FakePlatform& f) {
    return f.shown.size();
}
size_t inputBoxes(const FakePlatform& f) {
    return f.inputPrompts.size();
}

const QString kPcVanPrompt5 = QStringLiteral("番号またはコマンド=5");
const QString kPcVanOsl = QStringLiteral("ＯＳＬ");

const DeclineCase kCases[] = {
    {"Nifty", ReadNiftyLog,
     [] {
         const QString title =
             QStringLiteral("＜ゲーム＆アニメ画像フォーラム＞                              FGAL");
         const QString heading = QStringLiteral("－ LIB  3 ＲＰＧキャラクター画像 －");
         return QStringList{title,   heading, nifLine(5, 1), nifLine(4, 1),
                            heading, nifLine(3, 1)};
     },
     [](FakePlatform& f) {
         f.answer(Answer::No);
         f.answer(Answer::Yes);
     },
     messageBoxes, [] { return QStringList{nifLine(3, 1)}; }},
    // The path is forgotten until the next OSL line; an empty answer and Cancel both decline.
    {"PcVan", ReadPcVanLog,
     [] {
         const QString x = QStringLiteral("x");
         return QStringList{QStringLiteral("ゲームＳＩＧ　オンラインソフト (GAMESIG)"),
                            kPcVanPrompt5,
                            kPcVanOsl,
                            QStringLiteral("番号またはコマンド=2"),
                            pcvListing(3, QStringLiteral("A.LZH"), 1, x),
                            QString(),
                            pcvListing(2, QStringLiteral("B.LZH"), 1, x),
                            QString(),
                            kPcVanPrompt5,
                            kPcVanOsl,
                            pcvListing(1, QStringLiteral("C.LZH"), 1, x),
                            QString()};
     },
     [](FakePlatform& f) {
         f.typeInput(QString());
         f.typeInput(std::nullopt);
     },
     inputBoxes, [] { return QStringList{}; }},
    {"YuiNet", ReadYuiNetLog,
     [] {
         const QString board = QStringLiteral("0050: F50      ＤＴＭ Magazine 専用投稿ボード");
         return QStringList{board, yuiLine(3, 1), yuiLine(2, 1), board, yuiLine(1, 1)};
     },
     [](FakePlatform& f) {
         f.answer(Answer::No);
         f.answer(Answer::Yes);
     },
     messageBoxes, [] { return QStringList{yuiLine(1, 1)}; }},
    {"TokyoBbs", ReadTokyoBbsLog,
     [] {
         const QString jump = QStringLiteral("  Direct-Jump @cg      ");
         return QStringList{jump, tkyLine(3), tkyLine(2), jump, tkyLine(1)};
     },
     [](FakePlatform& f) {
         f.answer(Answer::No);
         f.answer(Answer::Yes);
     },
     messageBoxes, [] { return QStringList{tkyLine(1)}; }},
};

class DecliningALibrary : public ImportTest, public ::testing::WithParamInterface<DeclineCase> {};

TEST_P(DecliningALibrary, IgnoresItUntilTheLogNamesItAgain) {
    const DeclineCase& c = GetParam();
    c.decline(platform);
    LogSource log(logBytes(c.log()));
    c.read(p, ctx, log);
    EXPECT_EQ(c.questions(platform), 2u) << "asked again when named again";
    const QStringList kept = c.kept();
    EXPECT_EQ(p.forms[1].inUse(), !kept.isEmpty());
    EXPECT_EQ(entries(1), kept);
}

INSTANTIATE_TEST_SUITE_P(EachReader, DecliningALibrary, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DeclineCase>& i) {
                             return std::string(i.param.reader);
                         });

} // namespace
} // namespace kestrin::test

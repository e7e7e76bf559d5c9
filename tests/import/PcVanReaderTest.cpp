// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ImportTestSupport.h"

#include "import/LogReaders.h"
#include "import/LogSource.h"

namespace kestrin::test {
namespace {

// The word in brackets at the end, GAMESIG, is the first part of the path.
const QString kPlace = QStringLiteral("ゲームＳＩＧ　オンラインソフト (GAMESIG)");
const QString kPrompt5 = QStringLiteral("番号またはコマンド=5");
const QString kPrompt2 = QStringLiteral("番号またはコマンド=2");
const QString kOsl = QStringLiteral("ＯＳＬ");

class PcVanReaderTest : public ImportTest {
protected:
    void read(const QStringList& lines) {
        LogSource log(logBytes(lines));
        ReadPcVanLog(p, ctx, log);
    }
    // The way into the OSL listing of GAMESIG/5.
    QStringList intoListing() const { return {kPlace, kPrompt5, kOsl, kPrompt2}; }
};

// An entry can run over several lines. A line in brackets is trimmed and joined to the text with a
// space, a line without brackets is left out, and a blank line ends the entry, so brackets after
// it belong to nothing.
TEST_F(PcVanReaderTest, RewritesListedEntriesIntoTheNewLibraryFile) {
    platform.typeInput(QStringLiteral("GAMESIG/5"));
    read(intoListing() +
         QStringList{
             pcvListing(12, QStringLiteral("SHOOT12.LZH"), 663, QStringLiteral("縦スクロール")),
             QStringLiteral("   登録者のコメントの行"),
             QStringLiteral("    (ｼｭｰﾃｨﾝｸﾞ STG)  "),
             pcvListing(11, QStringLiteral("PUZZLE.LZH"), 698, QStringLiteral("落ち物")),
             QString(),
             QStringLiteral("(ここは付きません)"),
         });
    // Two entries but one box: the second finds the form that the first one opened.
    ASSERT_EQ(platform.inputPrompts.size(), 1u);
    const FormSlot& s = p.forms[1];
    EXPECT_EQ(s.caption, QStringLiteral("**PC-VAN [New File]"));
    EXPECT_EQ(s.path, QStringLiteral("*GAMESIG.5"));
    EXPECT_EQ(s.Command, QStringLiteral("GAMESIG/5"));
    EXPECT_EQ(s.Msg1, kPlace);
    EXPECT_EQ(s.Msg2, QStringLiteral("GAMESIG/5"));
    EXPECT_EQ(entries(1), QStringList({pcvStored(12, QStringLiteral("SHOOT12.LZH"), 663,
                                                 QStringLiteral("縦スクロール (ｼｭｰﾃｨﾝｸﾞ STG)")),
                                       pcvStored(11, QStringLiteral("PUZZLE.LZH"), 698,
                                                 QStringLiteral("落ち物"))}));
}

// Entry 2 names a .DOC file, and the line after it carries the archive under number 0. They are
// stored as one entry with the number of the first line and the file name, count and text of the
// second. LAST.DOC has no archive line after it and is not stored.
TEST_F(PcVanReaderTest, ADescriptionFileTakesTheArchiveFromTheNextLine) {
    const int f = openForm(2, QStringLiteral("GAMESIG/5"), {});
    read(intoListing() +
         QStringList{
             pcvListing(2, QStringLiteral("CARDS.DOC"), 408, QStringLiteral("説明書")),
             pcvListing(0, QStringLiteral("CARDS.LZH"), 410, QStringLiteral("トランプ")),
             QString(),
             pcvListing(1, QStringLiteral("LAST.DOC"), 1, QStringLiteral("x")),
         });
    EXPECT_EQ(entries(f), QStringList({pcvStored(2, QStringLiteral("CARDS.LZH"), 410,
                                                 QStringLiteral("トランプ"))}));
}

TEST_F(PcVanReaderTest, PlaceTitleLines) {
    struct Case {
        const char16_t* line;
        bool clearsPath;
    };
    // Only the first line counts as a new place: the path starts again at ABC, outside any
    // listing, and the entry after it is dropped. The other lines resemble a title but must leave
    // the path alone, for example because the bracketed word contains a space, starts with a digit
    // or is not at the end of the line.
    const Case cases[] = {
        {u"別のＳＩＧ (ABC)", true},       {u"メインメニュー (MAIN)", false},
        {u"ＯＳＬ一覧 (OSLDIR)", false},   {u"96.10.28 のお知らせ (ABC)", false},
        {u"空白入り (A B)", false},        {u" 先頭が空白 (ABC)", false},
        {u"括弧の後ろ (ABC) です", false}, {u"数字の語 (12AB)", false},
    };
    for (const Case& c : cases) {
        const QString line = QString::fromUtf16(c.line);
        SCOPED_TRACE(line.toStdString());
        const int f = openForm(2, QStringLiteral("GAMESIG/5"), {});
        read(intoListing() +
             QStringList{line, pcvListing(3, QStringLiteral("A.LZH"), 1, QStringLiteral("x")),
                         QString()});
        EXPECT_EQ(p.forms[f].entryCount(), c.clearsPath ? 0 : 1);
        // Even after the path is cleared no box may appear: the entry is dropped, not offered
        // under another key.
        EXPECT_TRUE(platform.inputPrompts.empty());
        p.forms.freeSlot(f);
    }
}

TEST_F(PcVanReaderTest, PromptAnswersBuildTheCommandPath) {
    struct Case {
        const char16_t* prompt;
        const char16_t* key;
    };
    // The keys fit a path cut by its last two characters. The answer 3 makes GAMESIG/5/2/3 and so
    // the key GAMESIG/5/2, and 19.6 makes GAMESIG/5/2/19.6 and so GAMESIG/5/2/19. The answers 0,
    // 20 and abc add nothing. A plain e goes back one step, from GAMESIG/5/2 to GAMESIG/5, which
    // leaves the key GAMESIG, but with spaces around the letter the path stays.
    const Case cases[] = {
        {u"番号またはコマンド=3", u"GAMESIG/5/2"},
        {u"番号またはコマンド=20", u"GAMESIG/5"},
        {u"番号またはコマンド=0", u"GAMESIG/5"},
        {u"番号またはコマンド=abc", u"GAMESIG/5"},
        {u"番号またはコマンド= E ", u"GAMESIG/5"},
        {u"番号またはコマンド=e", u"GAMESIG"},
        // A number is added as it reads, never rounded (19.6 must not become 20).
        {u"番号またはコマンド=2.5", u"GAMESIG/5/2/2"},
        {u"番号またはコマンド=19.6", u"GAMESIG/5/2/19"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.prompt).toStdString());
        const int f = openForm(2, QString::fromUtf16(c.key), {});
        read(intoListing() +
             QStringList{QString::fromUtf16(c.prompt),
                         pcvListing(3, QStringLiteral("A.LZH"), 1, QStringLiteral("x")),
                         QString()});
        EXPECT_EQ(p.forms[f].entryCount(), 1);
        EXPECT_TRUE(platform.inputPrompts.empty());
        p.forms.freeSlot(f);
    }
}

// Blank lines between the prompt and the OSL line do not count. What follows the "=" is taken as
// text, so 5.5 stays 5.5 in the key.
TEST_F(PcVanReaderTest, TheOslLineTakesTheNumberFromTheLastLineThatIsNotBlank) {
    struct Case {
        QStringList way;
        const char16_t* key;
    };
    const Case cases[] = {
        {{kPlace, kPrompt5, QStringLiteral("   "), kOsl, kPrompt2}, u"GAMESIG/5"},
        {{kPlace, QStringLiteral("7"), kOsl, kPrompt2}, u"GAMESIG/7"}, // no "=": the whole line
        {{kPlace, QStringLiteral("番号またはコマンド=5.5"), kOsl, kPrompt2}, u"GAMESIG/5.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.key).toStdString());
        const int f = openForm(2, QString::fromUtf16(c.key), {});
        read(c.way + QStringList{pcvListing(3, QStringLiteral("A.LZH"), 1, QStringLiteral("x")),
                                 QString()});
        EXPECT_EQ(p.forms[f].entryCount(), 1);
        EXPECT_TRUE(platform.inputPrompts.empty());
        p.forms.freeSlot(f);
    }
}

// The form holds 9 to 1 and the log lists 9, 8, 7, the dashes, then 4 and 3. After 26 characters
// the lines align afresh and nothing is removed; after 25 the listing goes on, so 6 and 5 count as
// withdrawn.
TEST_F(PcVanReaderTest, OnlyLinesLongerThan25CharactersResetTheAlignment) {
    std::vector<std::pair<QString, MarkState>> stored;
    for (int n = 9; n >= 1; --n)
        stored.push_back(
            {pcvStored(n, QStringLiteral("A.LZH"), 1, QStringLiteral("x")), MarkState::Unmarked});
    const QString shortLine(25, u'-'), longLine(26, u'-');
    for (const auto& [between, deleted] : {std::pair{longLine, 0}, std::pair{shortLine, 2}}) {
        const int f = openForm(2, QStringLiteral("GAMESIG/5"), stored);
        ctx.counters = {};
        QStringList log = intoListing();
        // The blank line after each entry ends it, so the dashes come after a finished entry.
        for (int n : {9, 8, 7})
            log << pcvListing(n, QStringLiteral("A.LZH"), 1, QStringLiteral("x")) << QString();
        log << between;
        for (int n : {4, 3})
            log << pcvListing(n, QStringLiteral("A.LZH"), 1, QStringLiteral("x")) << QString();
        read(log);
        EXPECT_EQ(ctx.counters.deleted, deleted) << between.size();
        p.forms.freeSlot(f);
    }
}

// The form for GAMESIG/5 is open, so only the lack of a place title can keep the entry out. No box
// appears either.
TEST_F(PcVanReaderTest, NothingIsTakenBeforeAPlaceTitle) {
    openForm(2, QStringLiteral("GAMESIG/5"), {});
    read({kPrompt5, kOsl, kPrompt2, pcvListing(3, QStringLiteral("A.LZH"), 1, QStringLiteral("x")),
          QString()});
    EXPECT_EQ(p.forms[1].entryCount(), 0);
    EXPECT_TRUE(platform.inputPrompts.empty());
}

// The answer is trimmed and put in upper case, then used for the command, Msg2 and the file name.
// The log still says GAMESIG/5 when entry 2 arrives, yet it must go into OTHER/7 without a second
// question.
TEST_F(PcVanReaderTest, TheTypedCommandBecomesTheKey) {
    platform.typeInput(QStringLiteral(" other/7 "));
    read(intoListing() +
         QStringList{pcvListing(3, QStringLiteral("A.LZH"), 1, QStringLiteral("x")), QString(),
                     pcvListing(2, QStringLiteral("B.LZH"), 1, QStringLiteral("x")), QString()});
    EXPECT_EQ(platform.inputPrompts.size(), 1u);
    EXPECT_EQ(p.forms[1].Command, QStringLiteral("OTHER/7"));
    EXPECT_EQ(p.forms[1].Msg2, QStringLiteral("OTHER/7"));
    EXPECT_EQ(p.forms[1].path, QStringLiteral("*OTHER.7"));
    EXPECT_EQ(p.forms[1].entryCount(), 2);
}

// Keeps the title and the proposed text of the input box.
class BoxRecordingPlatform : public FakePlatform {
public:
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override {
        titles << title;
        defaults << defaultText;
        // Passing the call on keeps the queued answers and the list of prompts working as in the
        // base class.
        return FakePlatform::inputBox(prompt, title, defaultText);
    }
    QStringList titles, defaults;
};

TEST(PcVanInputBox, ProposesTheKeyUnderTheProgramsTitle) {
    TempDir dir;
    // The platform and the frame are declared before the Program that is given them, so they are
    // destroyed after it.
    BoxRecordingPlatform platform;
    FakeFrame frame;
    Program p{platform, &frame};
    ImportContext ctx;
    ctx.logFolder = dir.path() + u'/';
    ctx.logName = QStringLiteral("pcvan.log");
    // The queued answer has no value, so the box returns without a text. Only the way it was
    // opened is of interest here.
    platform.typeInput(std::nullopt);
    LogSource log(
        logBytes({kPlace, kPrompt5, kOsl, kPrompt2, QStringLiteral("番号またはコマンド=3"),
                  pcvListing(3, QStringLiteral("A.LZH"), 1, QStringLiteral("x")), QString()}));
    ReadPcVanLog(p, ctx, log);
    EXPECT_EQ(platform.titles, QStringList{QStringLiteral("Kestrin")});
    // The answer 3 extends the path, so the proposed key is GAMESIG/5/2. The list of one element
    // also shows that the box opened just once.
    EXPECT_EQ(platform.defaults, QStringList{QStringLiteral("GAMESIG/5/2")});
}

// The last step of the path is left out and the slashes between the remaining steps disappear, so
// ABC/5/3/2 gives ABC.53. A name of more than eight characters runs on into the extension:
// LONGSIGNAME fills LONGSIGN and AME, which leaves no room for the 5.
TEST(PcVanSuggestedName, TakesTheRestFromTheFirstSlash) {
    EXPECT_EQ(pcVanSuggestedName(QStringLiteral("ABC/5/2")), QStringLiteral("ABC.5"));
    EXPECT_EQ(pcVanSuggestedName(QStringLiteral("ABC/5/3/2")), QStringLiteral("ABC.53"));
    EXPECT_EQ(pcVanSuggestedName(QStringLiteral("LONGSIGNAME/5/2")),
              QStringLiteral("LONGSIGN.AME"));
    EXPECT_EQ(pcVanSuggestedName(QStringLiteral("PCSOFT/3/2/2")), QStringLiteral("PCSOFT.32"));
}

} // namespace
} // namespace kestrin::test

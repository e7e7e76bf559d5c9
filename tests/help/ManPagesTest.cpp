// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Checks the manual pages in two forms. The first test reads the page source and looks for exact
// pieces of it, markup included; the other two run the installed man on the compressed pages and
// look at what a reader would see. Both forms lie under this folder, the English pages directly in
// man1 and the Japanese ones in ja/man1. The runs of man fix the locale and the line width, so the
// result doesn't depend on the terminal or the user's settings.
const QString kPages = QStringLiteral(KESTRIN_HELP_PAGES "/man");

// Returns the uncompressed source of a page: "en" adds no folder, so kestrin is read from
// man1/kestrin.1, and "ja" reads ja/man1/kestrin.1.
QString page(const QString& language, const QString& name) {
    QFile f(kPages + (language == u"en" ? QString() : u'/' + language) + QStringLiteral("/man1/") +
            name + QStringLiteral(".1"));
    // A page that can't be opened gives an empty text, so callers check for that before they
    // search it.
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

} // namespace

// The pages are made from the programs' --help: lines each help gives today stand on both
// languages' pages as the generator writes them.
TEST(ManPages, CarryEveryCommandsOwnHelp) {
    // The pieces are page source, not plain text: a hyphen is written as \-, .TP opens a term with
    // its description and .SS a subsection. A piece that ends in a line feed also fixes where its
    // line ends; one without it matches just the beginning of a longer text.
    const char* const cli[] = {
        // the commands
        ".TP\n\\fBconvert\\-pack [\\-\\-encoding auto|cp932|utf\\-8|euc\\-jp|iso\\-2022\\-jp] "
        "\\-\\-out DIR FILE...\\fR\nmake data files from PACK13000 files\n",
        // each command's own help, its synopsis first
        ".SS show\n.PP\n\\fBkestrin\\-cli show [",
        ".SS import\n.PP\n\\fBkestrin\\-cli import [\\-\\-data FILE]... [\\-\\-data\\-dir DIR] "
        "[\\-\\-answer yes|no] "
        "[\\-\\-pcvan\\-key KEY] [\\-\\-new\\-dir DIR] ",
        ".SS convert\\-yui\n.PP\n\\fBkestrin\\-cli convert\\-yui [\\-\\-key N]... ",
        ".SS convert\\-pack\n.PP\n\\fBkestrin\\-cli convert\\-pack [\\-\\-encoding "
        "auto|cp932|utf\\-8|euc\\-jp|iso\\-2022\\-jp] \\-\\-out DIR FILE...\\fR\n",
        "(NIFTY.03), the first three letters of the PC\\-VAN library\n",
        "Each \"追加しますか？\" question takes the next \\-\\-answer (default no), each PC\\-VAN "
        "command\n",
        "\\-\\-convert shows it converted, answering Yes to\n",
        // every search criterion with its description
        ".TP\n\\fB\\-\\-date\\-from YY/MM/DD\\fR\nregistered on that day or after it\n",
        ".TP\n\\fB\\-\\-date\\-to YY/MM/DD\\fR\nregistered on that day or before it\n",
        ".TP\n\\fB\\-\\-size\\-min N\\fR\na size of N or more, as the listing gives it\n",
        ".TP\n\\fB\\-\\-count\\-max N\\fR\ndownloaded N times or fewer\n",
        // the batch verbs
        ".TP\n\\fBsave\\-all\\fR\nすべて保存\n",
    };
    const char* const gui[] = {
        ".TP\n\\fB\\-\\-samples\\fR\nopen your own copies of the sample catalogues",
        ".TP\n\\fB\\-\\-verbose\\fR\nsay on stderr",
        ".TP\n\\fB\\-\\-version\\fR\nshow the version and the licence\n",
    };
    // Both languages are searched for the same pieces, because the text taken from the help is not
    // translated.
    for (const QString language : {QStringLiteral("en"), QStringLiteral("ja")}) {
        SCOPED_TRACE(language.toStdString());
        const QString text = page(language, QStringLiteral("kestrin-cli"));
        // Stops here if the page is absent, instead of reporting every piece as not found.
        ASSERT_FALSE(text.isEmpty());
        for (const char* line : cli)
            EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line;
        const QString desktop = page(language, QStringLiteral("kestrin"));
        ASSERT_FALSE(desktop.isEmpty());
        for (const char* line : gui)
            EXPECT_TRUE(desktop.contains(QString::fromUtf8(line))) << line;
        EXPECT_TRUE(desktop.contains(QStringLiteral("kestrin \\-\\-samples\n")));
        EXPECT_FALSE(desktop.contains(QStringLiteral("kestrin /usr/share/kestrin/samples/")))
            << "the example opens the user's copies, which can be saved";

        // Every term of every help has its description: no term is followed straight by the
        // next paragraph.
        static const QRegularExpression bare(QStringLiteral("\\.TP\n\\\\fB[^\n]*\\\\fR\n\\."));
        // The pattern finds a term line followed directly by a line that starts with a dot, as in
        // ".TP", "\fB\-\-key N\fR", ".PP". A described term has ordinary text there and doesn't
        // match.
        for (const QString& t : {text, desktop}) {
            const QRegularExpressionMatch m = bare.match(t);
            EXPECT_FALSE(m.hasMatch()) << m.captured(0).toStdString();
        }
    }
}

// Read the way a Japanese user reads them, the Japanese pages have no blank where a line of
// the source breaks inside Japanese text.
TEST(ManPages, JapanesePagesHaveNoBlankBetweenJapaneseCharacters) {
    const QString man = QStandardPaths::findExecutable(QStringLiteral("man"));
    ASSERT_FALSE(man.isEmpty()) << "man is missing: run scripts/setup";
    // The ranges cover Japanese punctuation and kana, kanji, and the full-width and half-width
    // forms. A match needs such a character on both sides of the blanks, so the indent of a line
    // and a blank next to a Latin word are allowed.
    static const QRegularExpression blank(
        QStringLiteral("[\\x{3000}-\\x{30ff}\\x{3400}-\\x{9fff}\\x{ff00}-\\x{ffef}] +"
                       "[\\x{3000}-\\x{30ff}\\x{3400}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    for (const char* file : {"/ja/man1/kestrin-cli.1.gz", "/ja/man1/kestrin.1.gz"}) {
        QProcess proc;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // LC_ALL overrides the other locale variables, so a single setting is enough whatever the
        // user has.
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
        proc.setProcessEnvironment(env);
        // With -l man formats the file named here and doesn't search for an installed page; -E
        // sets the encoding of the output, which is decoded as UTF-8 below.
        proc.start(man, {QStringLiteral("-E"), QStringLiteral("UTF-8"), QStringLiteral("-l"),
                         kPages + QLatin1String(file)});
        proc.waitForFinished(60000);
        const QString out = QString::fromUtf8(proc.readAllStandardOutput());
        // Proves that the page was really formatted: an empty output has no blanks to find and
        // would pass the loop below.
        ASSERT_TRUE(out.contains(QStringLiteral("終了ステータス"))) << file;
        // Goes line by line so that a failure prints the line at fault and not the whole page.
        for (const QString& line : out.split(u'\n')) {
            const QRegularExpressionMatch m = blank.match(line);
            EXPECT_FALSE(m.hasMatch()) << file << ": " << line.toStdString();
        }
    }
}

TEST(ManPages, ManShowsEachPageWithoutAWarning) {
    const QString man = QStandardPaths::findExecutable(QStringLiteral("man"));
    ASSERT_FALSE(man.isEmpty()) << "man is missing: run scripts/setup";
    // The heading shows that the right section was reached, and the text that its content survived
    // the formatting.
    struct Case {
        const char* file;
        const char* heading;
        const char* text;
    };
    // Backslashes are doubled for C++ only: the page must show \t as a backslash and a letter, not
    // as a tab.
    const Case cases[] = {
        {"/man1/kestrin-cli.1.gz", "EXIT STATUS", "make data files from PACK13000 files"},
        {"/man1/kestrin-cli.1.gz", "EXIT STATUS",
         "convert-pack [--encoding auto|cp932|utf-8|euc-jp|iso-2022-jp] --out DIR"},
        {"/man1/kestrin.1.gz", "ENVIRONMENT", "KESTRIN_HOME"},
        // escapes as they are written, not "\\ t"
        {"/man1/kestrin-cli.1.gz", "OUTPUT FORMATS", "a tab \\t, a line feed \\n,"},
        {"/man1/kestrin-cli.1.gz", "OUTPUT FORMATS", "control character \\xNN"},
        {"/ja/man1/kestrin-cli.1.gz", "出力形式", "改行は \\n、復帰は \\r、"},
        {"/ja/man1/kestrin-cli.1.gz", "終了ステータス", "ライブラリ目録をコマンドラインで"},
        {"/ja/man1/kestrin.1.gz", "環境変数", "利用者が定義したネット"},
    };
    for (const Case& c : cases) {
        QProcess proc;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
        proc.setProcessEnvironment(env);
        // Makes the formatter report its warnings, which arrive on stderr and are compared with an
        // empty string below.
        proc.start(man,
                   {QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"),
                    QStringLiteral("-l"), kPages + QLatin1String(c.file)});
        proc.waitForFinished(60000);
        const QString out = QString::fromUtf8(proc.readAllStandardOutput());
        EXPECT_EQ(proc.exitCode(), 0) << c.file;
        // Checked apart from the exit code, since a warning alone doesn't have to make man fail.
        EXPECT_EQ(QString::fromUtf8(proc.readAllStandardError()).toStdString(), "") << c.file;
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.heading))) << c.file;
        // A justified line spreads its words by blanks that move with every line filled
        // before it: the words are compared with single blanks between them.
        const auto words = [](QString t) {
            static const QRegularExpression blanks(QStringLiteral("  +"));
            return t.replace(blanks, QStringLiteral(" "));
        };
        // Both sides are reduced, so "a    tab" equals "a tab". Line feeds are left alone, so an
        // expected text has to fit on one line of the page at the width of 80 set above.
        EXPECT_TRUE(words(out).contains(words(QString::fromUtf8(c.text)))) << c.file << "\n"
                                                                           << out.toStdString();
    }
}

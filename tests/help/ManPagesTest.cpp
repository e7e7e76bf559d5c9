// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpTexts.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <gtest/gtest.h>

using kestrin::test::helpTerms;
using kestrin::test::optionsIn;
using kestrin::test::outputOf;

namespace {

const QString kPages = QStringLiteral(KESTRIN_HELP_PAGES "/man");

QString page(const QString& language, const QString& name) {
    QFile f(kPages + (language == u"en" ? QString() : u'/' + language) + QStringLiteral("/man1/") +
            name + QStringLiteral(".1"));
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// A word as the page writes it: hyphens as \-.
QString roff(const QString& word) {
    return QString(word).replace(u'-', QStringLiteral("\\-"));
}

QString cli(const QStringList& args) {
    return outputOf(QStringLiteral(KESTRIN_CLI), args);
}

} // namespace

TEST(ManPages, EveryCommandOptionAndBatchVerbOfTheHelpIsOnBothLanguagesPages) {
    const QString help = cli({QStringLiteral("--help")});
    const QString search = cli({QStringLiteral("search"), QStringLiteral("--help")});
    const QString batch = cli({QStringLiteral("batch"), QStringLiteral("--help")});
    const QString gui = outputOf(QStringLiteral(KESTRIN_GUI), {QStringLiteral("--help")});
    const QStringList commands = helpTerms(help);
    const QStringList verbs = helpTerms(batch.mid(batch.indexOf(QStringLiteral("\nCommands:"))));
    ASSERT_GE(commands.size(), 6) << help.toStdString();
    ASSERT_GE(verbs.size(), 19) << batch.toStdString();

    for (const QString language : {QStringLiteral("en"), QStringLiteral("ja")}) {
        SCOPED_TRACE(language.toStdString());
        const QString text = page(language, QStringLiteral("kestrin-cli"));
        ASSERT_FALSE(text.isEmpty());
        for (const QString& term : commands + verbs) {
            const QString word = term.section(u' ', 0, 0);
            EXPECT_TRUE(text.contains(QStringLiteral("\n\\fB") + roff(word)))
                << word.toStdString() << " is missing";
        }
        for (const QString& option : optionsIn(help + search))
            EXPECT_TRUE(text.contains(roff(option))) << option.toStdString() << " is missing";
        // The descriptions come along too.
        EXPECT_TRUE(text.contains(QStringLiteral("make data files from PACK13000 files")));

        const QString desktop = page(language, QStringLiteral("kestrin"));
        for (const QString& option : optionsIn(gui))
            EXPECT_TRUE(desktop.contains(roff(option))) << option.toStdString() << " is missing";
        EXPECT_TRUE(desktop.contains(QStringLiteral("kestrin\\-cli (1)")));
    }
}

TEST(ManPages, ManShowsEachPageWithoutAWarning) {
    const QString man = QStandardPaths::findExecutable(QStringLiteral("man"));
    ASSERT_FALSE(man.isEmpty()) << "man is missing: run scripts/setup";
    struct Case {
        const char* file;
        const char* heading;
        const char* text;
    };
    const Case cases[] = {
        {"/man1/kestrin-cli.1.gz", "EXIT STATUS", "make data files from PACK13000 files"},
        {"/man1/kestrin-cli.1.gz", "EXIT STATUS",
         "convert-pack [--encoding auto|cp932|utf-8|euc-jp|iso-2022-jp] --out DIR"},
        {"/man1/kestrin.1.gz", "ENVIRONMENT", "KESTRIN_HOME"},
        {"/ja/man1/kestrin-cli.1.gz", "終了ステータス", "ライブラリ目録をコマンドラインで"},
        {"/ja/man1/kestrin.1.gz", "環境変数", "利用者が定義したネット"},
    };
    for (const Case& c : cases) {
        QProcess proc;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        env.insert(QStringLiteral("MANWIDTH"), QStringLiteral("80"));
        proc.setProcessEnvironment(env);
        proc.start(man,
                   {QStringLiteral("--warnings"), QStringLiteral("-E"), QStringLiteral("UTF-8"),
                    QStringLiteral("-l"), kPages + QLatin1String(c.file)});
        proc.waitForFinished(60000);
        const QString out = QString::fromUtf8(proc.readAllStandardOutput());
        EXPECT_EQ(proc.exitCode(), 0) << c.file;
        EXPECT_EQ(QString::fromUtf8(proc.readAllStandardError()).toStdString(), "") << c.file;
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.heading))) << c.file;
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.text))) << c.file << "\n" << out.toStdString();
    }
}

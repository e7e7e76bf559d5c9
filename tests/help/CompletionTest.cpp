// SPDX-License-Identifier: GPL-3.0-or-later
#include "HelpTexts.h"
#include "support/TempDir.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// What the completion offers for a command line whose last word is being completed, in a
// bash that sourced it, in folder cwd.
QStringList complete(const QString& line, const QString& cwd) {
    // A line that ends in a blank gives an empty last word, which is how bash presents a word not
    // yet begun: "kestrin-cli show " becomes three words, with the third being completed.
    QStringList words = line.split(u' ');
    // The two exit codes tell a script that can't be sourced (9) from one that doesn't register a
    // completion for the command (8).
    QString script =
        QStringLiteral("source '" KESTRIN_HELP_PAGES "/bash-completion/kestrin-cli' || exit 9\n"
                       "complete -p kestrin-cli >/dev/null || exit 8\n"
                       "COMP_WORDS=(");
    // Single quotes stop bash from expanding the words, so a word passed in must not contain one
    // itself.
    for (const QString& w : words)
        script += u'\'' + w + QStringLiteral("' ");
    // Calls the completion function directly, after setting the variables bash would set for it on
    // a Tab key. COMP_CWORD counts from 0, so it is the number of words less one.
    script += QStringLiteral(")\nCOMP_CWORD=%1\n_kestrin_cli\n"
                             "printf '%s\\n' \"${COMPREPLY[@]}\"\n")
                  .arg(words.size() - 1);
    QProcess bash;
    // File names are completed relative to the working folder, so only the test's own files can be
    // offered.
    bash.setWorkingDirectory(cwd);
    bash.start(QStringLiteral("bash"), {QStringLiteral("--norc"), QStringLiteral("-c"), script});
    bash.waitForFinished(30000);
    // Catches the codes 9 and 8, which would otherwise look like a completion with nothing to
    // offer.
    EXPECT_EQ(bash.exitCode(), 0) << QString::fromUtf8(bash.readAllStandardError()).toStdString();
    // With an empty COMPREPLY printf still prints one blank line; skipping empty parts turns that
    // into an empty list.
    QStringList offered =
        QString::fromUtf8(bash.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // The order bash offers them in doesn't matter. Sorting is by character code, capitals first,
    // which is why the expected lists put B.DAT before a.dat.
    offered.sort();
    return offered;
}

} // namespace

// Each case follows from what stands before the last word: a command chooses the kind of file, an
// option chooses its values, and an option with free text such as --name offers nothing at all. In
// a list of fields the part before the last comma is kept, so "item,da" gives "item,date" and not
// just "date".
TEST(Completion, OffersCommandsOptionValuesAndTheFilesEachCommandTakes) {
    kestrin::test::TempDir dir;
    dir.write(QStringLiteral("a.dat"), "");
    dir.write(QStringLiteral("B.DAT"), "");
    dir.write(QStringLiteral("notes.txt"), "");
    // Only the folder is expected in the offers, never the log inside it, since completion goes
    // one level at a time.
    dir.write(QStringLiteral("sub/x.log"), "");
    struct Case {
        const char* line;
        QStringList offered;
        // When false, the offer must contain these words but may hold others, so the case needn't
        // repeat all the options of a command.
        bool exactly;
    };
    // The expected words must be in sorted order wherever the comparison is exact.
    const Case cases[] = {
        {"kestrin-cli b", {QStringLiteral("batch")}, true},
        {"kestrin-cli conv", {QStringLiteral("convert-pack"), QStringLiteral("convert-yui")}, true},
        {"kestrin-cli --v", {QStringLiteral("--version")}, true},
        // Catalogues: .dat in any case, and folders to walk into.
        {"kestrin-cli show ",
         {QStringLiteral("B.DAT"), QStringLiteral("a.dat"), QStringLiteral("sub")},
         true},
        {"kestrin-cli search --name x ",
         {QStringLiteral("B.DAT"), QStringLiteral("a.dat"), QStringLiteral("sub")},
         true},
        // Logs, scripts and listings: any file.
        {"kestrin-cli import ",
         {QStringLiteral("B.DAT"), QStringLiteral("a.dat"), QStringLiteral("notes.txt"),
          QStringLiteral("sub")},
         true},
        {"kestrin-cli batch n", {QStringLiteral("notes.txt")}, true},
        {"kestrin-cli import --answer ", {QStringLiteral("no"), QStringLiteral("yes")}, true},
        {"kestrin-cli import --data ",
         {QStringLiteral("B.DAT"), QStringLiteral("a.dat"), QStringLiteral("sub")},
         true},
        {"kestrin-cli convert-yui --encoding ",
         {QStringLiteral("auto"), QStringLiteral("cp932"), QStringLiteral("euc-jp"),
          QStringLiteral("iso-2022-jp"), QStringLiteral("utf-8")},
         true},
        {"kestrin-cli convert-yui --out ", {QStringLiteral("sub")}, true},
        {"kestrin-cli show --format ",
         {QStringLiteral("json"), QStringLiteral("text"), QStringLiteral("tsv")},
         true},
        {"kestrin-cli search --name ", {}, true},
        // Record fields, the last of a list separated by commas.
        {"kestrin-cli show --fields item,da",
         {QStringLiteral("item,data_name"), QStringLiteral("item,date"),
          QStringLiteral("item,date_text")},
         true},
        {"kestrin-cli search --fields so",
         {QStringLiteral("source_path"), QStringLiteral("source_row")},
         true},
        {"kestrin-cli import --",
         {QStringLiteral("--answer"), QStringLiteral("--data"), QStringLiteral("--new-dir"),
          QStringLiteral("--pcvan-key")},
         false},
        {"kestrin-cli import --enc", {QStringLiteral("--encoding")}, true},
        {"kestrin-cli search --c",
         {QStringLiteral("--count-max"), QStringLiteral("--count-min")},
         true},
    };
    for (const Case& c : cases) {
        // Starts a new bash for each case, so nothing a completion sets can reach the next one.
        const QStringList offered = complete(QString::fromUtf8(c.line), dir.path());
        if (c.exactly) {
            EXPECT_EQ(offered, c.offered) << c.line << ": " << offered.join(u' ').toStdString();
        } else {
            for (const QString& o : c.offered)
                EXPECT_TRUE(offered.contains(o)) << c.line << ": " << o.toStdString();
        }
    }
}

// The commands and their options as the programs' help names them today; a help text that
// lost one, or a completion that missed it, fails here.
TEST(Completion, KnowsEveryCommandAndItsOptions) {
    kestrin::test::TempDir dir;
    // Compared as a whole, so a command added to the completion has to be added here too.
    EXPECT_EQ(
        complete(QStringLiteral("kestrin-cli "), dir.path()),
        (QStringList{QStringLiteral("--help"), QStringLiteral("--version"), QStringLiteral("batch"),
                     QStringLiteral("convert-pack"), QStringLiteral("convert-yui"),
                     QStringLiteral("import"), QStringLiteral("search"), QStringLiteral("show")}));
    const struct {
        const char* command;
        QStringList options;
    } cases[] = {
        {"show", {QStringLiteral("--format"), QStringLiteral("--convert")}},
        {"import",
         {QStringLiteral("--data"), QStringLiteral("--answer"), QStringLiteral("--pcvan-key"),
          QStringLiteral("--new-dir"), QStringLiteral("--encoding")}},
        {"search",
         {QStringLiteral("--all"), QStringLiteral("--format"), QStringLiteral("--name"),
          QStringLiteral("--id"), QStringLiteral("--file"), QStringLiteral("--date-from"),
          QStringLiteral("--date-to"), QStringLiteral("--size-min"), QStringLiteral("--size-max"),
          QStringLiteral("--count-min"), QStringLiteral("--count-max")}},
        {"convert-yui",
         {QStringLiteral("--key"), QStringLiteral("--encoding"), QStringLiteral("--out")}},
        {"convert-pack", {QStringLiteral("--encoding"), QStringLiteral("--out")}},
    };
    // Checks only that each listed option is offered; an extra one doesn't fail, unlike an extra
    // command above.
    for (const auto& c : cases) {
        // The two hyphens restrict the offer to options, so file names from the folder don't come
        // into it.
        const QStringList offered = complete(QStringLiteral("kestrin-cli ") +
                                                 QLatin1String(c.command) + QStringLiteral(" --"),
                                             dir.path());
        for (const QString& o : c.options)
            EXPECT_TRUE(offered.contains(o)) << c.command << ' ' << o.toStdString();
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/ImportTestSupport.h"
#include "support/SystemText.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// Runs the import command of kestrin-cli as a child process and checks what it leaves behind: the
// exit status, both output streams and the bytes of the files it saved or left alone. The
// ImportCommand fixture copies the sample catalogues into a temporary folder, since an import
// saves over the files given with --data; logs and expected results are read straight from the
// fixtures. import() points KESTRIN_HOME at a path in that folder, where the tests then look for
// the deletion file, KQ*.DAT. A test that must see no change reads the file before the run and
// compares it afterwards, so the order of those steps matters.
const QString kFixtures = QStringLiteral(KESTRIN_FIXTURES "/import/");

struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

// Puts the word import in front, so callers pass just options and logs. The child keeps the
// environment and working folder of the test process, with KESTRIN_HOME replaced.
CliRun import(const QString& home, const QStringList& args) {
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KESTRIN_HOME"), home);
    proc.setProcessEnvironment(env);
    proc.start(QStringLiteral(KESTRIN_CLI), QStringList{QStringLiteral("import")} + args);
    proc.waitForFinished(60000);
    CliRun r;
    // An exit code has a meaning after a normal exit alone, so a crash becomes -1, which cannot
    // pass for the 0, 1 or 2 that the tests expect.
    r.status = proc.exitStatus() == QProcess::NormalExit ? proc.exitCode() : -1;
    r.out = QString::fromUtf8(proc.readAllStandardOutput());
    r.err = QString::fromUtf8(proc.readAllStandardError());
    return r;
}

// Opens without QIODevice::Text, so CRLF line ends and bytes that are not UTF-8 reach the
// comparisons unchanged.
QByteArray readFile(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The NIFTY catalogue has to stay first: a test below pairs kCatalogues[0] with nifty.log.
const QStringList kCatalogues = {
    QStringLiteral("nifty_fgal3.dat"), QStringLiteral("pcvan_gamesig5.dat"),
    QStringLiteral("yuinet_f50.dat"), QStringLiteral("tokyobbs_pcsoft.dat")};
const QStringList kLogs = {QStringLiteral("nifty.log"), QStringLiteral("pcvan.log"),
                           QStringLiteral("yuinet.log"), QStringLiteral("tokyobbs.log")};

class ImportCommand : public ::testing::Test {
protected:
    // A failed ASSERT here makes GoogleTest skip the test body, so a fixture that could not be
    // copied shows up as that and not as a wrong import.
    void SetUp() override {
        for (const QString& c : kCatalogues)
            ASSERT_TRUE(QFile::copy(kFixtures + QStringLiteral("input/") + c, dir.file(c)));
        QDir().mkpath(dir.file(QStringLiteral("new")));
    }
    // Repeats --data before each path: four catalogues become eight arguments.
    QStringList dataArgs() const {
        QStringList a;
        for (const QString& c : kCatalogues)
            a << QStringLiteral("--data") << dir.file(c);
        return a;
    }
    QStringList logArgs() const {
        QStringList a;
        for (const QString& l : kLogs)
            a << kFixtures + QStringLiteral("logs/") + l;
        return a;
    }
    // Names the path without creating it, which leaves a test free to put a plain file there.
    QString home() const { return dir.file(QStringLiteral("home")); }

    kestrin::test::TempDir dir;
};

TEST_F(ImportCommand, ImportsALogOfEachNetAndSavesTheExpectedFiles) {
    const CliRun r =
        import(home(), QStringList{QStringLiteral("--answer"), QStringLiteral("yes"),
                                   QStringLiteral("--new-dir"), dir.file(QStringLiteral("new"))} +
                           dataArgs() + logArgs());
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out,
              QString::fromUtf8(readFile(kFixtures + QStringLiteral("expected/stdout.txt"))));
    for (const QString& c : kCatalogues)
        EXPECT_EQ(readFile(dir.file(c)), readFile(kFixtures + QStringLiteral("expected/") + c))
            << c.toStdString();
    // FGAL/4 in nifty.log has no catalogue among the --data files, so the answer yes lets it be
    // stored as a new file in the --new-dir folder.
    EXPECT_EQ(readFile(dir.file(QStringLiteral("new/FGAL.04"))),
              readFile(kFixtures + QStringLiteral("expected/FGAL.04")));

    // The day's deletion file: its header and the records of the removed marked entries.
    const QStringList kq = QDir(home()).entryList({QStringLiteral("KQ*.DAT")}, QDir::Files);
    // Has to stop the test when the list is empty, because kq[0] would then be out of range.
    ASSERT_EQ(kq.size(), 1);
    QByteArray deletion = readFile(home() + u'/' + kq[0]);
    ASSERT_TRUE(deletion.startsWith("[KQ Kill DATA "));
    // Just the start of the header line is checked; the line is then cut off together with its
    // CRLF. With the CRLF at offset 30, for example, 32 bytes go and the records start at offset
    // 0.
    deletion.remove(0, deletion.indexOf("\r\n") + 2);
    EXPECT_EQ(deletion, readFile(kFixtures + QStringLiteral("expected/deletion-records.txt")));

    // The same logs again change nothing (a withdrawn ゆいNET file, removed the first time,
    // is not stored again), and the day's file is kept as it was.
    const QByteArray before = readFile(home() + u'/' + kq[0]);
    // Reads the catalogues as the first run saved them, this time with no --answer. The closing
    // message says that nothing needs adding or updating; endsWith leaves room for other text
    // before it.
    const CliRun again =
        import(home(), QStringList{QStringLiteral("--new-dir"), dir.file(QStringLiteral("new"))} +
                           dataArgs() + logArgs());
    EXPECT_EQ(again.status, 0);
    EXPECT_TRUE(
        again.out.endsWith(QStringLiteral("追加、更新する必要のあるデータが見つかりません。\n")))
        << again.out.toStdString();
    EXPECT_EQ(readFile(home() + u'/' + kq[0]), before);
}

TEST_F(ImportCommand, ANewFileNeverOverwritesOne) {
    const QString nifty = kFixtures + QStringLiteral("logs/nifty.log");

    // With this name and FGAL.1 both taken, the search for a name goes from FGAL.04 to FGAL.1 and
    // ends at FGAL.2, the first free one.
    const QString taken = dir.write(QStringLiteral("new/FGAL.04"), "keep");
    dir.write(QStringLiteral("new/FGAL.1"), "keep too");
    // Answers: no for FGAL/3 (not open here), yes for FGAL/4.
    const CliRun r = import(home(), QStringList{QStringLiteral("--answer"), QStringLiteral("no"),
                                                QStringLiteral("--answer"), QStringLiteral("yes"),
                                                QStringLiteral("--new-dir"),
                                                dir.file(QStringLiteral("new")), nifty});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // No --data is given, so both libraries raise a question and the answers are used in the order
    // given. The whole output is compared: with FGAL/3 refused, the summary has 2 additions, no
    // updates and no deletions.
    EXPECT_EQ(r.out,
              QStringLiteral("「NIFTY.LOG」に「FGAL/3」のデータが見つかりました。\n追加しますか？\n"
                             "「NIFTY.LOG」に「FGAL/4」のデータが見つかりました。\n追加しますか？\n"
                             "2個追加、0個更新、0個消去しました。\n"));
    EXPECT_EQ(readFile(taken), "keep");
    EXPECT_EQ(readFile(dir.file(QStringLiteral("new/FGAL.1"))), "keep too");
    EXPECT_EQ(readFile(dir.file(QStringLiteral("new/FGAL.2"))),
              readFile(kFixtures + QStringLiteral("expected/FGAL.04")));
}

TEST_F(ImportCommand, ACatalogueCutWhenOpenedIsNeverSavedOverItself) {
    using kestrin::test::nifLine;
    QStringList big{QStringLiteral("NetName=NIFTY-Serve"), QStringLiteral("Command=FGAL/3")};
    // The division drops the remainder: i = 0 and 1 both give 9999, and i = 10004 gives 4997, so
    // the numbers keep four digits through all 10005 lines.
    for (int i = 0; i < 10005; ++i)
        big << nifLine(9999 - i / 2, 1); // four-digit numbers, each twice
    const QString path = dir.writeLines(QStringLiteral("big.dat"), big);
    const QByteArray before = readFile(path);
    // The forum line ends in FGAL and the LIB line says 3, which together match Command=FGAL/3 in
    // big.dat. The entry repeats number 9999 with 2 in place of 1, which counts as the one update.
    const QString log = dir.writeLines(
        QStringLiteral("n.log"),
        {QStringLiteral("ようこそNIFTY-Serveへ"),
         QStringLiteral("＜ゲーム＆アニメ画像フォーラム＞                              FGAL"),
         QStringLiteral("－ LIB  3 ＲＰＧ －"), nifLine(9999, 2)});
    const CliRun r = import(home(), {QStringLiteral("--data"), path, log});
    // The update is reported, yet the file is not written: saving a catalogue that was cut on
    // opening would drop the entries that were not loaded. Hence status 1 and unchanged bytes.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.contains(QStringLiteral("1個更新"))) << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(u'"' + path + QStringLiteral("\": not saved")))
        << r.err.toStdString();
    EXPECT_EQ(readFile(path), before);
}

TEST_F(ImportCommand, AnImportWithoutItsDeletionFileSavesNothing) {
    // The program's folder cannot be made: a file stands in its place.
    const QString home = dir.write(QStringLiteral("home"), "not a folder");
    const QString data = dir.file(kCatalogues[0]);
    const QByteArray before = readFile(data);
    const CliRun r = import(
        home, {QStringLiteral("--data"), data, kFixtures + QStringLiteral("logs/nifty.log")});
    EXPECT_EQ(r.status, 1);
    // The message opens with the path of the deletion file that could not be made. Its reason is
    // ENOTDIR, because a path cannot lead through a plain file.
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("「") + home + QStringLiteral("/KQ")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(kestrin::test::systemTextOfAProgram(ENOTDIR)))
        << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("nothing was saved"))) << r.err.toStdString();
    // Without a deletion file, the marked entries that an import removes would be recorded
    // nowhere, so the catalogue has to stay as it was.
    EXPECT_EQ(readFile(data), before);
}

TEST_F(ImportCommand, ANameTakenByAnythingIsPassedOver) {
    // FGAL.04 a dangling link out of the folder, FGAL.1 a link to a file, FGAL.2 a folder.
    const QString outside = dir.file(QStringLiteral("outside/FGAL.04"));
    // This folder must exist, or a write through the dangling link would fail by itself and the
    // check that nothing appeared there would prove nothing.
    QDir().mkpath(dir.file(QStringLiteral("outside")));
    // QFile::link takes the target first, then the name of the link. As the target does not exist,
    // a test for existence that follows links would call FGAL.04 free.
    ASSERT_TRUE(QFile::link(outside, dir.file(QStringLiteral("new/FGAL.04"))));
    const QString linked = dir.write(QStringLiteral("outside/linked"), "keep");
    ASSERT_TRUE(QFile::link(linked, dir.file(QStringLiteral("new/FGAL.1"))));
    QDir().mkpath(dir.file(QStringLiteral("new/FGAL.2")));
    const CliRun r =
        import(home(), QStringList{QStringLiteral("--answer"), QStringLiteral("no"),
                                   QStringLiteral("--answer"), QStringLiteral("yes"),
                                   QStringLiteral("--new-dir"), dir.file(QStringLiteral("new")),
                                   kFixtures + QStringLiteral("logs/nifty.log")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(outside)) << "nothing is written through a link";
    EXPECT_EQ(readFile(linked), "keep");
    EXPECT_EQ(readFile(dir.file(QStringLiteral("new/FGAL.3"))),
              readFile(kFixtures + QStringLiteral("expected/FGAL.04")));
    // QDir::System is needed to list the dangling link, which Qt otherwise leaves out. The list
    // comes sorted by name, and it also shows that no stray file was left.
    EXPECT_EQ(QDir(dir.file(QStringLiteral("new")))
                  .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("FGAL.04"), QStringLiteral("FGAL.1"),
                           QStringLiteral("FGAL.2"), QStringLiteral("FGAL.3")}));
}

TEST_F(ImportCommand, ThePcVanCommandBoxTakesTheGivenKey) {
    const CliRun r =
        import(home(), QStringList{QStringLiteral("--pcvan-key"), QStringLiteral("other/7"),
                                   QStringLiteral("--new-dir"), dir.file(QStringLiteral("new")),
                                   kFixtures + QStringLiteral("logs/pcvan.log")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("「PCVAN.LOG」にデータが見つかりました。\n")));
    // The key was given in lower case and comes out in upper case, in the file name as well as in
    // the Command line.
    const QByteArray saved = readFile(dir.file(QStringLiteral("new/OTHER.7")));
    EXPECT_TRUE(saved.startsWith("NetName=PC-VAN\r\nCommand=OTHER/7\r\n"))
        << saved.left(60).toStdString();
}

TEST_F(ImportCommand, UnusableInputIsReportedInTheExitStatus) {
    // Status 2 is for arguments the command does not accept: none at all, the answer maybe, an
    // unknown option. The later checks get 1, for accepted arguments that name a file it cannot
    // use.
    EXPECT_EQ(import(home(), QStringList{}).status, 2);
    EXPECT_EQ(import(home(), QStringList{QStringLiteral("--answer"), QStringLiteral("maybe"),
                                         QStringLiteral("x.log")})
                  .status,
              2);
    EXPECT_EQ(
        import(home(), QStringList{QStringLiteral("--bogus"), QStringLiteral("x.log")}).status, 2);

    const CliRun missing = import(home(), QStringList{dir.file(QStringLiteral("missing.log"))});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("missing.log")));

    // A data file that would need a question (here: its kind) is not opened on a guess.
    QFile::copy(dir.file(kCatalogues[0]), dir.file(QStringLiteral("fgal.lzh")));
    // No --answer is passed, so the question about the .lzh file stays open: it is printed on
    // stdout, stderr names the file, and the status is 1.
    const CliRun asked =
        import(home(), QStringList{QStringLiteral("--new-dir"), dir.file(QStringLiteral("new")),
                                   QStringLiteral("--data"), dir.file(QStringLiteral("fgal.lzh")),
                                   kFixtures + QStringLiteral("logs/tokyobbs.log")});
    EXPECT_EQ(asked.status, 1);
    EXPECT_TRUE(asked.err.contains(QStringLiteral("fgal.lzh")));
    EXPECT_TRUE(asked.out.contains(QStringLiteral("の可能性があります。開きますか？")));
}

} // namespace

TEST_F(ImportCommand, ACatalogueOfANetDefinedInTheSettingsIsTakenAndTheSettingsStayAsTheyWere) {
    // The keys belong together by their suffix 6, and NetName6 is the name that mynet.dat carries
    // in its own NetName line.
    const QByteArray ini =
        "[UseNet]\nNetName6=MyNet\nNetCap6=No  Title\nDataStart6=7\nDataEnd6=12\n";
    const QString iniPath = dir.write(QStringLiteral("config/Kestrin/Kestrin.ini"), ini);
    const QString mine =
        dir.write(QStringLiteral("mynet.dat"), "NetName=MyNet\r\nCommand=X/1\r\n   2  alpha\r\n");
    const CliRun r =
        import(home(), QStringList{QStringLiteral("--data"), mine, QStringLiteral("--new-dir"),
                                   dir.file(QStringLiteral("new")),
                                   kFixtures + QStringLiteral("logs/nifty.log")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, QString());
    EXPECT_EQ(readFile(iniPath), ini);
    // Hidden files are listed too, so a lock or temporary file left beside the settings would fail
    // the test.
    EXPECT_EQ(
        QDir(dir.file(QStringLiteral("config/Kestrin"))).entryList(QDir::Files | QDir::Hidden),
        QStringList{QStringLiteral("Kestrin.ini")});
}

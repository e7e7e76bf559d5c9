// SPDX-License-Identifier: GPL-3.0-or-later
// Logs, listings and catalogues saved in UTF-8, EUC-JP or ISO-2022-JP, through kestrin-cli.
#include "cli/CliRun.h"
#include "support/Reencode.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using kestrin::test::CliRun;
using kestrin::test::kOtherEncodings;
using kestrin::test::reencode;

const QString kFixtures = QStringLiteral(KESTRIN_FIXTURES "/import/");
const QString kSamples = QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples/");
// The NIFTY catalogue has to stay first: ALogWithOneBadSequenceKeepsItsEncoding takes it as
// kCatalogues[0] to go with nifty.log.
const QStringList kCatalogues = {
    QStringLiteral("nifty_fgal3.dat"), QStringLiteral("pcvan_gamesig5.dat"),
    QStringLiteral("yuinet_f50.dat"), QStringLiteral("tokyobbs_pcsoft.dat")};
// The logs are given to import in this order, and the summary names them in the same order.
const QStringList kLogs = {QStringLiteral("nifty.log"), QStringLiteral("pcvan.log"),
                           QStringLiteral("yuinet.log"), QStringLiteral("tokyobbs.log")};

// Reads raw bytes, without QIODevice::Text, so a difference in line ends shows up in the
// comparisons. A file that cannot be opened reads as empty.
QByteArray readFile(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The name the summary gives each encoding.
QString summaryName(const char* iconvName) {
    const QString n = QLatin1String(iconvName);
    // The tests work with iconv's names of the extended variants, while the summary uses the plain
    // names: EUC-JP-MS becomes EUC-JP. UTF-8 is the same in both and falls through.
    return n == u"EUC-JP-MS"       ? QStringLiteral("EUC-JP")
           : n == u"ISO-2022-JP-3" ? QStringLiteral("ISO-2022-JP")
                                   : n;
}

// Each test has its own temporary folder and home. The usual pattern is to run the program on
// Shift-JIS files or take stored results as the reference, run it again on copies made by
// reencoded(), and compare the output and the files byte for byte.
class OtherEncodings : public ::testing::Test {
protected:
    CliRun cli(const QStringList& args) {
        return kestrin::test::runCli(args, dir.path(), dir.file(QStringLiteral("home")));
    }
    // A copy of a file in another encoding, under its own name in a folder of its own.
    QString reencoded(const QString& source, const char* form) {
        // The file name is kept because the summary prints it and the conversions build their
        // output names from it. The folder keeps the encodings apart, as in UTF-8/nifty.log and
        // EUC-JP-MS/nifty.log.
        return dir.write(QLatin1String(form) + u'/' + QFileInfo(source).fileName(),
                         reencode(readFile(source), form));
    }
    kestrin::test::TempDir dir;
};

// The four sample logs in each other encoding merge into the catalogues exactly as the
// Shift-JIS logs do, and the summary gains its line about them.
TEST_F(OtherEncodings, ImportGivesTheCataloguesOfTheShiftJisLogs) {
    for (const char* form : kOtherEncodings) {
        // The suffix keeps the catalogues of a run, in UTF-8-run/ for example, out of the folder
        // UTF-8/ that holds the re-encoded logs.
        const QString run = QLatin1String(form) + QStringLiteral("-run/");
        QDir().mkpath(dir.file(run + QStringLiteral("new")));
        QStringList args{QStringLiteral("import"), QStringLiteral("--answer"),
                         QStringLiteral("yes"), QStringLiteral("--new-dir"),
                         dir.file(run + QStringLiteral("new"))};
        for (const QString& c : kCatalogues) {
            // import changes the catalogues in place, so every encoding needs untouched copies.
            // QFile::copy fails when the target exists, hence a run folder for each encoding.
            ASSERT_TRUE(QFile::copy(kFixtures + QStringLiteral("input/") + c, dir.file(run + c)));
            args << QStringLiteral("--data") << dir.file(run + c);
        }
        QStringList names;
        for (const QString& l : kLogs) {
            args << reencoded(kFixtures + QStringLiteral("logs/") + l, form);
            // Builds one piece for each log, such as 「NIFTY.LOG」はUTF-8. The pieces are joined with
            // 、 below and the closing words follow once, after the last.
            names << u'「' + l.toUpper() + QStringLiteral("」は") + summaryName(form);
        }
        const CliRun r = cli(args);
        ASSERT_EQ(r.status, 0) << form << r.err.toStdString();
        // The stored output is that of the Shift-JIS logs, which get no line about their encoding,
        // so the new line is simply added at its end.
        EXPECT_EQ(r.out,
                  QString::fromUtf8(readFile(kFixtures + QStringLiteral("expected/stdout.txt"))) +
                      names.join(u'、') + QStringLiteral("として読み込みました。\n"))
            << form;
        for (const QString& c : kCatalogues)
            EXPECT_EQ(readFile(dir.file(run + c)),
                      readFile(kFixtures + QStringLiteral("expected/") + c))
                << form << " " << c.toStdString();
        // Besides changing the four catalogues, the import makes a new one in the folder given by
        // --new-dir, and its bytes have to match too.
        EXPECT_EQ(readFile(dir.file(run + QStringLiteral("new/FGAL.04"))),
                  readFile(kFixtures + QStringLiteral("expected/FGAL.04")))
            << form;
    }
}

// One bad sequence does not make a log Shift-JIS: it merges as the clean log does, and the
// summary names the encoding and the bytes that could not be read.
TEST_F(OtherEncodings, ALogWithOneBadSequenceKeepsItsEncoding) {
    const QString nifty = kFixtures + QStringLiteral("logs/nifty.log");
    // Imports one log into a fresh copy of the NIFTY catalogue. It returns what was printed, and
    // the bytes of the changed and the new catalogue in one array. The checks inside are EXPECT_
    // because the ASSERT_ macros return without a value, which a lambda that returns a pair does
    // not allow.
    auto importInto = [&](const QString& run, const QString& log) {
        QDir().mkpath(dir.file(run + QStringLiteral("new")));
        const QString catalogue = dir.file(run + kCatalogues[0]);
        EXPECT_TRUE(QFile::copy(kFixtures + QStringLiteral("input/") + kCatalogues[0], catalogue));
        const CliRun r =
            cli({QStringLiteral("import"), QStringLiteral("--answer"), QStringLiteral("yes"),
                 QStringLiteral("--new-dir"), dir.file(run + QStringLiteral("new")),
                 QStringLiteral("--data"), catalogue, log});
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        return std::pair{r.out, readFile(catalogue) + readFile(dir.file(run + "new/FGAL.04"))};
    };
    const auto [clean, cleanFiles] = importInto(QStringLiteral("sjis/"), nifty);
    // The clean output must end with its count, without a line about the encoding; the cases below
    // add their own line to it.
    ASSERT_TRUE(clean.endsWith(QStringLiteral("個消去しました。\n"))) << clean.toStdString();

    const struct {
        const char* form;
        // C0 AF is never valid UTF-8, so 2 bytes are unreadable. ISO-2022-JP uses 7 bits, so 82 is
        // 1 bad byte between readable letters. In EUC-JP, 8F opens a character of three bytes; the
        // file ends after the second, which leaves 2. That case has no line end, so that the
        // sequence stays cut off.
        QByteArray damage; // a last line
        const char* note;
    } cases[] = {
        {"UTF-8", "x\xC0\xAF\r\n", "「NIFTY.LOG」はUTF-8（読めないバイト2個）"},
        {"ISO-2022-JP-3", "x\x82y\r\n", "「NIFTY.LOG」はISO-2022-JP（読めないバイト1個）"},
        {"EUC-JP-MS", "\x8F\xB0", "「NIFTY.LOG」はEUC-JP（読めないバイト2個）"},
    };
    for (const auto& c : cases) {
        const QString form = QLatin1String(c.form);
        // The damage is added after the re-encoding, so that these bytes reach the file exactly as
        // written above.
        const QString log = dir.write(form + QStringLiteral("/nifty.log"),
                                      reencode(readFile(nifty), c.form) + c.damage);
        const auto [out, files] = importInto(form + QStringLiteral("-run/"), log);
        EXPECT_EQ(out,
                  clean + QString::fromUtf8(c.note) + QStringLiteral("として読み込みました。\n"))
            << c.form;
        // The bad bytes form a last line of their own, so they must not change any record: the
        // catalogues equal those of the clean log.
        EXPECT_EQ(files, cleanFiles) << c.form;
    }

    // A Shift-JIS log with a byte it cannot read says so too.
    const QString bad = dir.write(QStringLiteral("bad/nifty.log"), readFile(nifty) + "\xFF\r\n");
    const auto [out, files] = importInto(QStringLiteral("bad-run/"), bad);
    EXPECT_EQ(out,
              clean + QStringLiteral(
                          "「NIFTY.LOG」はShift-JIS（読めないバイト1個）として読み込みました。\n"));
    EXPECT_EQ(files, cleanFiles);
}

TEST_F(OtherEncodings, TheEncodingOptionOverridesRecognition) {
    const QString utf8 = reencoded(kFixtures + QStringLiteral("logs/nifty.log"), "UTF-8");
    // Read as Shift-JIS, as before: its Japanese lines match nothing, and the bytes Shift-JIS
    // cannot read are counted.
    const CliRun cp932 = cli(
        {QStringLiteral("import"), QStringLiteral("--encoding"), QStringLiteral("cp932"), utf8});
    EXPECT_EQ(cp932.status, 0) << cp932.err.toStdString();
    // The pattern is tied to both ends, so nothing else may be printed. The number of bytes is
    // left open but may not be 0.
    EXPECT_TRUE(cp932.out.contains(QRegularExpression(
        QStringLiteral("^追加、更新する必要のあるデータが見つかりません。\n「NIFTY.LOG」はShift-"
                       "JIS（読めないバイト[1-9][0-9]*個）として読み込みました。\n$"))))
        << cp932.out.toStdString();

    // A Shift-JIS log read as EUC-JP: every byte it cannot read is counted.
    const CliRun euc = cli({QStringLiteral("import"), QStringLiteral("--encoding=euc-jp"),
                            kFixtures + QStringLiteral("logs/yuinet.log")});
    EXPECT_EQ(euc.status, 0) << euc.err.toStdString();
    // The wide brackets are literal text and the ASCII ones form a group. That group is optional:
    // bytes that happen to form valid EUC-JP may give characters that Shift-JIS lacks, and these
    // are counted apart from the unreadable bytes.
    EXPECT_TRUE(euc.out.contains(QRegularExpression(QStringLiteral(
        "\n「YUINET.LOG」はEUC-JP（(Shift-JISにない文字[1-9][0-9]*個、)?読めないバイト[1-9][0-9]*"
        "個）として読み込みました。\n$"))))
        << euc.out.toStdString();

    for (const QString& command : {QStringLiteral("import"), QStringLiteral("convert-yui"),
                                   QStringLiteral("convert-pack")}) {
        // sjis is not one of the accepted words, as Shift-JIS is called cp932 here. All three
        // commands must refuse it with status 2 and list the words they take.
        const CliRun bad = cli({command, QStringLiteral("--encoding"), QStringLiteral("sjis"),
                                QStringLiteral("--out"), dir.path(), utf8});
        EXPECT_EQ(bad.status, 2) << command.toStdString();
        EXPECT_TRUE(bad.err.contains(
            QStringLiteral("--encoding takes auto|cp932|utf-8|euc-jp|iso-2022-jp\n")))
            << bad.err.toStdString();
        const CliRun help = cli({command, QStringLiteral("--help")});
        EXPECT_TRUE(
            help.out.contains(QStringLiteral("[--encoding auto|cp932|utf-8|euc-jp|iso-2022-jp]")))
            << command.toStdString();
    }
}

// The listings of both conversions in each other encoding make the data files the Shift-JIS
// listings make.
TEST_F(OtherEncodings, ConversionsGiveTheFilesOfTheShiftJisListings) {
    const QStringList packs = {QStringLiteral("NIFTY.TXT"), QStringLiteral("PCVAN.TXT"),
                               QStringLiteral("TOKYO.TXT")};
    // Runs both conversions into new folders, out/pack and out/yui, and returns their printed text
    // joined, pack first. The comparison of the output below relies on that order.
    auto convert = [&](const QString& out, const QStringList& packInputs, const QString& yui) {
        QDir().mkpath(dir.file(out + QStringLiteral("/pack")));
        QDir().mkpath(dir.file(out + QStringLiteral("/yui")));
        const CliRun pack = cli(QStringList{QStringLiteral("convert-pack"), QStringLiteral("--out"),
                                            dir.file(out + QStringLiteral("/pack"))} +
                                packInputs);
        const CliRun y = cli({QStringLiteral("convert-yui"), QStringLiteral("--out"),
                              dir.file(out + QStringLiteral("/yui")), yui});
        EXPECT_EQ(pack.status, 0) << pack.err.toStdString();
        EXPECT_EQ(y.status, 0) << y.err.toStdString();
        return pack.out + y.out;
    };
    QStringList originals;
    for (const QString& p : packs)
        originals << kSamples + QStringLiteral("convert/") + p;
    const QString yuiOriginal = kSamples + QStringLiteral("convert/Y12.TXT");
    // Only the files of this run are needed as the reference, so its output is dropped.
    convert(QStringLiteral("sjis"), originals, yuiOriginal);
    const QStringList made = QDir(dir.file(QStringLiteral("sjis/pack"))).entryList(QDir::Files);
    // Without this check an empty folder would let the comparisons below pass with nothing
    // compared. Six is also the count in the expected output.
    ASSERT_EQ(made.size(), 6);

    for (const char* form : kOtherEncodings) {
        QStringList inputs;
        for (const QString& o : originals)
            inputs << reencoded(o, form);
        const QString out = convert(QLatin1String(form) + QStringLiteral("-out"), inputs,
                                    reencoded(yuiOriginal, form));
        const QString as = QStringLiteral("」は") + summaryName(form);
        // Each command prints its own count and then its own line about encodings: three listings
        // in the first, one in the second.
        EXPECT_EQ(out, QStringLiteral("6個のファイルを作成しました。\n「NIFTY.TXT") + as +
                           QStringLiteral("、「PCVAN.TXT") + as + QStringLiteral("、「TOKYO.TXT") +
                           as +
                           QStringLiteral("として読み込みました。\n"
                                          "1個のファイルを変更しました。\n「Y12.TXT") +
                           as + QStringLiteral("として読み込みました。\n"))
            << form;
        const QString folder = dir.file(QLatin1String(form) + QStringLiteral("-out/"));
        // Both lists come from entryList with the same default sorting. Comparing the names first
        // also catches a surplus file, which the loop over made would not notice.
        EXPECT_EQ(QDir(folder + QStringLiteral("pack")).entryList(QDir::Files), made) << form;
        for (const QString& m : made)
            EXPECT_EQ(readFile(folder + QStringLiteral("pack/") + m),
                      readFile(dir.file(QStringLiteral("sjis/pack/") + m)))
                << form << " " << m.toStdString();
        EXPECT_EQ(readFile(folder + QStringLiteral("yui/Y12.TXT")),
                  readFile(dir.file(QStringLiteral("sjis/yui/Y12.TXT"))))
            << form;
    }
}

// A catalogue saved in UTF-8: --answer yes opens it converted and saves it in Shift-JIS even
// when no log changed it; the default, no, leaves it as it was. show shows it as it is, or
// converted with --convert.
TEST_F(OtherEncodings, ACatalogueOfAnotherEncodingTakesTheAnswerGiven) {
    const QString sjis = kSamples + QStringLiteral("nifty_fgal3.dat");
    // This log holds nothing to import, so if the catalogue is saved at the end of the test, the
    // conversion alone is the reason.
    const QString log = dir.write(QStringLiteral("none.log"), "no net's log\r\n");
    const QString utf8 = reencoded(sjis, "UTF-8");
    const QByteArray utf8Bytes = readFile(utf8);

    // No --answer is given, so the question is printed and answered with the default.
    const CliRun no = cli({QStringLiteral("import"), QStringLiteral("--data"), utf8, log});
    EXPECT_EQ(no.status, 0) << no.err.toStdString();
    EXPECT_TRUE(no.out.startsWith(u'「' + utf8 +
                                  QStringLiteral("」はUTF-8で保存されています。\n"
                                                 "Shift-JISに変換して開きますか？\n")))
        << no.out.toStdString();
    EXPECT_EQ(readFile(utf8), utf8Bytes);

    const CliRun shown = cli({QStringLiteral("show"), utf8});
    EXPECT_EQ(shown.status, 0) << shown.err.toStdString();
    // The heading is readable even without conversion, because NIFTY-Serve is ASCII and has the
    // same bytes in UTF-8 and Shift-JIS.
    EXPECT_TRUE(shown.out.startsWith(QStringLiteral("NIFTY-Serve [NIFTY_FGAL3.DAT]\n")))
        << shown.out.toStdString();
    // --convert shows it readable, as the Shift-JIS file shows, and still writes nothing.
    const CliRun asSjis = cli({QStringLiteral("show"), sjis});
    // The two outputs must differ at first; otherwise the equality below would also hold if
    // --convert did nothing.
    EXPECT_NE(shown.out, asSjis.out);
    const CliRun converted = cli({QStringLiteral("show"), QStringLiteral("--convert"), utf8});
    EXPECT_EQ(converted.status, 0) << converted.err.toStdString();
    EXPECT_EQ(converted.out, asSjis.out);
    EXPECT_EQ(converted.err, shown.err); // the question, as without --convert
    EXPECT_EQ(readFile(utf8), utf8Bytes);

    // This run has to come last, because it rewrites the file that the earlier steps need in
    // UTF-8.
    const CliRun yes = cli({QStringLiteral("import"), QStringLiteral("--answer"),
                            QStringLiteral("yes"), QStringLiteral("--data"), utf8, log});
    EXPECT_EQ(yes.status, 0) << yes.err.toStdString();
    EXPECT_TRUE(yes.err.contains(QStringLiteral("saved ") + utf8)) << yes.err.toStdString();
    // The way from Shift-JIS to UTF-8 and back must give the sample again byte for byte.
    EXPECT_EQ(readFile(utf8), readFile(sjis));
}

} // namespace

namespace {

// The batch verbs read their files as the commands do.
TEST_F(OtherEncodings, BatchVerbsRecogniseTheirFiles) {
    // Two different encodings are used in one script, so each verb has to recognise its own file.
    const QString log = reencoded(kFixtures + QStringLiteral("logs/nifty.log"), "EUC-JP-MS");
    const QString pack = reencoded(kSamples + QStringLiteral("convert/NIFTY.TXT"), "UTF-8");
    QDir().mkpath(dir.file(QStringLiteral("out")));
    // runCli is called directly because cli() of this fixture has no parameter for the input,
    // which carries the script here.
    const CliRun r = kestrin::test::runCli(
        {QStringLiteral("batch"), QStringLiteral("-")}, dir.path(),
        dir.file(QStringLiteral("home")),
        (QStringLiteral("import ") + log + QStringLiteral("\nconvert-pack out ") + pack + u'\n')
            .toUtf8());
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // The pattern starts with a line end because the import prints its result before the line
    // about the encoding.
    EXPECT_TRUE(r.out.contains(QStringLiteral("\n「NIFTY.LOG」はEUC-JPとして読み込みました。\n")))
        << r.out.toStdString();
    // NIFTY.TXT alone gives 3 files, and the line about its encoding must follow that count
    // directly.
    EXPECT_TRUE(r.out.contains(QStringLiteral("3個のファイルを作成しました。\n"
                                              "「NIFTY.TXT」はUTF-8として読み込みました。\n")))
        << r.out.toStdString();
}

} // namespace

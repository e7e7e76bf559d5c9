// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TempDir.h"
#include "text/Cp932.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// A status of -1 stands for a run that did not end normally; it equals none of the exit codes
// expected below.
struct CliOutput {
    int status = -1;
    QByteArray out;
    QString err;
};

CliOutput cli(const QStringList& args, const QString& configHome = QString()) {
    QProcess proc;
    if (!configHome.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        proc.setProcessEnvironment(env);
    }
    proc.start(QStringLiteral(KESTRIN_CLI), args);
    proc.waitForFinished(60000);
    CliOutput r;
    r.status = proc.exitStatus() == QProcess::NormalExit ? proc.exitCode() : -1;
    r.out = proc.readAllStandardOutput();
    r.err = QString::fromUtf8(proc.readAllStandardError());
    return r;
}

// Feeds bytes to a program (jq, python3) and gives what it printed; fails the test when the
// program is missing or refuses them.
QByteArray filtered(const QString& program, const QStringList& args, const QByteArray& input) {
    QProcess proc;
    proc.start(program, args);
    EXPECT_TRUE(proc.waitForStarted(10000)) << program.toStdString() << " (scripts/setup)";
    proc.write(input);
    proc.closeWriteChannel();
    proc.waitForFinished(60000);
    EXPECT_EQ(proc.exitCode(), 0) << proc.readAllStandardError().toStdString();
    return proc.readAllStandardOutput().trimmed();
}

// A catalogue of a net the user defined (ID in columns 1-5, date 7-14, name from 16), with
// a tab (expanded as the file loads), a data name that begins with a quote, a backslash before
// letters, a literal "\x80", a control byte and a byte code page 932 cannot read, and a marked
// entry; its dates run across 1999 and 2000.
struct UserNetCatalogue {
    kestrin::test::TempDir dir;
    QString config;
    QString path;
    explicit UserNetCatalogue(const QString& name = QStringLiteral("my\tnet.dat")) {
        config = dir.file(QStringLiteral("config"));
        dir.write(QStringLiteral("config/Kestrin/Kestrin.ini"),
                  "[UseNet]\nNetName6=MyNet\nNetCap6=ID    Date     Name\n"
                  "DataStart6=16\nDataEnd6=20\nIDStart6=1\nIDEnd6=5\nDayStart6=7\nDayEnd6=8\n");
        QByteArray bytes;
        kestrin::cp932::encodeAppend(
            QStringLiteral("NetName=MyNet\r\nCommand=X/1\r\nMsg1=見出し\r\n"
                           "*AB01  00/05/10 alpha\r\n"
                           "CD02  99/06/01 be\tta\r\n"
                           "EF03  96/02/31 \"quoted\" C:\\new \\x80\r\n"),
            bytes);
        bytes += "GH04  01/01/01 g\x81 \x01 end\r\n";
        path = dir.write(name, bytes);
    }
};

// The catalogue bytes a TSV value stands for, by the rule the README gives: \\, \t, \n, \r
// and \xNN undone, the rest UTF-8 text in code page 932.
QByteArray unescapeTsv(const QByteArray& value) {
    QByteArray bytes;
    QByteArray text;
    auto flush = [&] {
        kestrin::cp932::encodeAppend(QString::fromUtf8(text), bytes);
        text.clear();
    };
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            text += value[i];
            continue;
        }
        const char c = value.at(++i);
        if (c == 'x') {
            flush();
            bytes += char(value.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            text += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
        }
    }
    flush();
    return bytes;
}

// The entry lines of a catalogue file as it holds them: key lines left out, the mark's "*"
// taken off, tabs expanded to eight blanks.
QList<QByteArray> entryLines(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QList<QByteArray> lines;
    for (QByteArray line : f.readAll().split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArray key = line.left(5).toUpper();
        if (key == "NETNA" || key == "COMMA" || key == "MSG1=" || key == "MSG2=" || key == "[KQ20")
            continue;
        if (line.startsWith('*'))
            line.remove(0, 1);
        lines << line.replace("\t", "        ");
    }
    lines.removeLast(); // after the last line end
    return lines;
}

QStringList sampleFiles() {
    const QDir samples(QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples"));
    QStringList files;
    for (const QString& name : samples.entryList({QStringLiteral("*.dat")}, QDir::Files))
        files << samples.filePath(name);
    EXPECT_FALSE(files.isEmpty());
    return files;
}

TEST(StructuredOutput, EveryTsvRowReadsBackToItsEntryByteForByte) {
    UserNetCatalogue c;
    // Copies of the samples in a folder whose name holds a line feed, a carriage return, a
    // tab and a backslash, which every row repeats in its path: a line feed that got through
    // unescaped would add a row.
    const QString folder = c.dir.file(QStringLiteral("a\nb\rc\td\\e"));
    QDir().mkpath(folder);
    QStringList files{c.path};
    for (const QString& sample : sampleFiles()) {
        files << folder + u'/' + QFileInfo(sample).fileName();
        ASSERT_TRUE(QFile::copy(sample, files.last()));
    }
    const CliOutput r =
        cli(QStringList{QStringLiteral("show"), QStringLiteral("--format=tsv")} + files, c.config);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();

    QList<QByteArray> rows = r.out.split('\n');
    ASSERT_EQ(rows.takeLast(), QByteArray());
    const QList<QByteArray> header = rows.takeFirst().split('\t');
    ASSERT_EQ(header.size(), 20);
    EXPECT_EQ(header.first(), "path");
    EXPECT_EQ(header.last(), "line");
    qsizetype row = 0;
    for (const QString& file : files) {
        for (const QByteArray& line : entryLines(file)) {
            ASSERT_LT(row, rows.size());
            const QList<QByteArray> cells = rows[row++].split('\t');
            ASSERT_EQ(cells.size(), header.size()) << rows[row - 1].toStdString();
            EXPECT_EQ(unescapeTsv(cells.first()), file.toUtf8());
            EXPECT_EQ(unescapeTsv(cells.last()), line) << cells.last().toStdString();
        }
    }
    EXPECT_EQ(row, rows.size());

    // Python's csv module reads it as the README says, the quoted data name included.
    const QByteArray python =
        filtered(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, sys\n"
                                 "rows = list(csv.reader(sys.stdin, delimiter='\\t', "
                                 "quoting=csv.QUOTE_NONE))\n"
                                 "print(len(rows), {len(r) for r in rows}, rows[3][17])\n")},
                 r.out);
    EXPECT_EQ(python, QByteArray::number(rows.size() + 1) + " {20} \"quoted\" C:\\\\new \\\\x80");
}

TEST(StructuredOutput, JsonFieldsAnswerTheQuestionsOfAShellUser) {
    // Counted by hand from the samples, entries of more than 500 000 bytes: 9 + 5 of
    // NIFTY-Serve, 1 + 2 of PC-VAN and 3 of ゆいNET, whose 870K, 496K and 896K are bytes
    // times 1024 (496K is 507 904 bytes; 488K would be 499 712).
    const CliOutput r = cli(
        QStringList{QStringLiteral("show"), QStringLiteral("--format"), QStringLiteral("json")} +
        sampleFiles());
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(filtered(QStringLiteral("jq"),
                       {QStringLiteral("[.windows[].entries[] | select(.size_bytes > 500000)] "
                                       "| length")},
                       r.out),
              "20");
    EXPECT_EQ(
        filtered(QStringLiteral("jq"),
                 {QStringLiteral("-c"), QStringLiteral("[.format, .version, "
                                                       "([.windows[].net_number] | unique)]")},
                 r.out),
        R"(["kestrin-catalogue",2,[1,2,3,4,5]])");

    // Dates compare across the century, and a date that is none is null.
    UserNetCatalogue c;
    const CliOutput mine =
        cli({QStringLiteral("show"), QStringLiteral("--format=json"), c.path}, c.config);
    ASSERT_EQ(mine.status, 0) << mine.err.toStdString();
    EXPECT_EQ(filtered(QStringLiteral("jq"),
                       {QStringLiteral("-c"),
                        QStringLiteral("[.windows[].entries[] | select(.date) ] | sort_by(.date) "
                                       "| map(.id)")},
                       mine.out),
              R"(["CD02","AB01","GH04"])");
    const QJsonObject w = QJsonDocument::fromJson(mine.out).object()[u"windows"][0].toObject();
    EXPECT_EQ(w[u"path"].toString(), c.path);
    EXPECT_EQ(w[u"caption"].toString(), QStringLiteral("MyNet [MY\tNET.DAT]"));
    EXPECT_EQ(w[u"net"].toString(), QStringLiteral("MyNet"));
    EXPECT_EQ(w[u"net_number"].toInt(), 6);
    EXPECT_EQ(w[u"header"].toArray(), QJsonArray({QStringLiteral("見出し"), QString(),
                                                  QStringLiteral("ID    Date     Name")}));
    const QJsonArray entries = w[u"entries"].toArray();
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0][u"mark"].toString(), QStringLiteral("existing"));
    EXPECT_TRUE(entries[2][u"date"].isNull());
    EXPECT_EQ(entries[2][u"date_text"].toString(), QStringLiteral("96/02/31"));
    EXPECT_TRUE(entries[2][u"size"].isNull());
    EXPECT_EQ(entries[3][u"data_name"].toString(), QStringLiteral("g\uFFFD \u0001 end"));
    EXPECT_EQ(entries[3][u"line"].toString(), QStringLiteral("GH04  01/01/01 g\\x81 \u0001 end"));
    EXPECT_EQ(entries[2][u"line"].toString(),
              QStringLiteral("EF03  96/02/31 \"quoted\" C:\\\\new \\\\x80"));
}

TEST(StructuredOutput, SearchHitsAreTheirCataloguesEntriesAndMessagesStayOffStdout) {
    UserNetCatalogue c;
    const CliOutput json =
        cli({QStringLiteral("search"), QStringLiteral("--id"), QStringLiteral("CD"),
             QStringLiteral("--format"), QStringLiteral("json"), c.path},
            c.config);
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    const QJsonArray windows = QJsonDocument::fromJson(json.out).object()[u"windows"].toArray();
    ASSERT_EQ(windows.size(), 1) << json.out.toStdString();
    // The hit's own catalogue with the hit alone, each written as "show" writes them.
    const QJsonObject w = windows[0].toObject();
    EXPECT_EQ(w[u"path"].toString(), c.path);
    EXPECT_EQ(w[u"net_number"].toInt(), 6);
    const QJsonArray entries = w[u"entries"].toArray();
    ASSERT_EQ(entries.size(), 1);
    const QJsonObject e = entries[0].toObject();
    EXPECT_EQ(e[u"row"].toInt(), 2);
    EXPECT_TRUE(e[u"source_path"].isNull());
    EXPECT_EQ(e[u"id"].toString(), QStringLiteral("CD02"));
    EXPECT_EQ(e[u"date"].toString(), QStringLiteral("1999-06-01"));
    EXPECT_EQ(e[u"mark"].toString(), QStringLiteral("none"));
    EXPECT_TRUE(e[u"line"].toString().startsWith(QStringLiteral("CD02  ")));

    const CliOutput tsv =
        cli({QStringLiteral("search"), QStringLiteral("--id"), QStringLiteral("CD"),
             QStringLiteral("--format=tsv"), QStringLiteral("--fields=row,source_row,id"), c.path},
            c.config);
    ASSERT_EQ(tsv.status, 0) << tsv.err.toStdString();
    EXPECT_EQ(tsv.out.toStdString(), "row\tsource_row\tid\n2\t\tCD02\n");

    // The net has no size field: the run says so, on stderr, and finds nothing.
    const CliOutput none = cli({QStringLiteral("search"), QStringLiteral("--size-min"),
                                QStringLiteral("1"), QStringLiteral("--format=tsv"),
                                QStringLiteral("--fields"), QStringLiteral("row"), c.path},
                               c.config);
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "row\n");
    EXPECT_FALSE(none.err.isEmpty());
}

TEST(StructuredOutput, FieldsAreWrittenInTheOrderGiven) {
    UserNetCatalogue c;
    const CliOutput tsv =
        cli({QStringLiteral("show"), QStringLiteral("--format"), QStringLiteral("tsv"),
             QStringLiteral("--fields"), QStringLiteral("item,date,size,data_name"),
             QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples/nifty_fgal3.dat")});
    ASSERT_EQ(tsv.status, 0) << tsv.err.toStdString();
    EXPECT_TRUE(
        tsv.out.startsWith("item\tdate\tsize\tdata_name\n"
                           "18\t1996-11-28\t869017\tKNIGHT.LZH   騎士のﾄﾞｯﾄ絵 16色 640x400\n"))
        << tsv.out.toStdString();

    // In JSON a window field that is asked for goes on each entry too.
    const CliOutput json = cli({QStringLiteral("show"), QStringLiteral("--format=json"),
                                QStringLiteral("--fields=net_number,row,mark"), c.path},
                               c.config);
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    EXPECT_TRUE(json.out.contains("\n{\"net_number\":6,\"row\":1,\"mark\":\"existing\"},\n"))
        << json.out.toStdString();
}

// show --help lists every field a record has, in the order of the TSV header, so that the
// manual page and the completion made from it know them all.
TEST(StructuredOutput, ShowHelpListsEveryField) {
    const CliOutput help = cli({QStringLiteral("show"), QStringLiteral("--help")});
    const QByteArray list = help.out.mid(help.out.indexOf("\nFields:\n") + 9);
    QList<QByteArray> named;
    for (const QByteArray& line : list.split('\n'))
        if (line.startsWith("  ") && line.at(2) != ' ')
            named << line.mid(2, line.indexOf(' ', 2) - 2);
    const CliOutput tsv =
        cli({QStringLiteral("show"), QStringLiteral("--format=tsv"),
             QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples/people_music.dat")});
    EXPECT_EQ(named, tsv.out.left(tsv.out.indexOf('\n')).split('\t'));
}

TEST(StructuredOutput, AnotherFormatWordOrFieldIsAUsageError) {
    UserNetCatalogue c;
    const struct {
        QStringList args;
        const char* says;
    } bad[] = {
        {{QStringLiteral("show"), QStringLiteral("--format"), QStringLiteral("xml"), c.path},
         "unknown format \"xml\""},
        {{QStringLiteral("show"), c.path, QStringLiteral("--format")}, "--format needs a value"},
        {{QStringLiteral("show"), QStringLiteral("--format=JSON"), c.path}, "unknown format"},
        {{QStringLiteral("search"), QStringLiteral("--id"), QStringLiteral("A"),
          QStringLiteral("--format=csv"), c.path},
         "unknown format \"csv\""},
        {{QStringLiteral("show"), QStringLiteral("--format=tsv"),
          QStringLiteral("--fields=item,number"), c.path},
         "unknown field \"number\""},
        {{QStringLiteral("search"), QStringLiteral("--id"), QStringLiteral("A"),
          QStringLiteral("--format=json"), QStringLiteral("--fields"), QStringLiteral("row,Row"),
          c.path},
         "unknown field \"Row\""},
        {{QStringLiteral("show"), QStringLiteral("--fields=row"), c.path},
         "--fields goes with --format tsv or json"},
        {{QStringLiteral("show"), QStringLiteral("--format=tsv"), c.path,
          QStringLiteral("--fields")},
         "--fields needs a list"},
    };
    for (const auto& b : bad) {
        const CliOutput r = cli(b.args, c.config);
        EXPECT_EQ(r.status, 2) << b.args.join(u' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(b.says))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("usage: kestrin-cli"))) << r.err.toStdString();
    }
}

} // namespace

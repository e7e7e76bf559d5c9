// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TempDir.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

struct CliOutput {
    int status = -1;
    QByteArray out;
    QString err;
};

CliOutput cli(const QStringList& args) {
    QProcess proc;
    proc.start(QStringLiteral(KESTRIN_CLI), args);
    proc.waitForFinished(60000);
    CliOutput r;
    r.status = proc.exitStatus() == QProcess::NormalExit ? proc.exitCode() : -1;
    r.out = proc.readAllStandardOutput();
    r.err = QString::fromUtf8(proc.readAllStandardError());
    return r;
}

// Feeds bytes to a program (jq, python3) and says whether it accepted them.
bool accepted(const QString& program, const QStringList& args, const QByteArray& input,
              QByteArray* out = nullptr) {
    QProcess proc;
    proc.start(program, args);
    if (!proc.waitForStarted(10000))
        return false;
    proc.write(input);
    proc.closeWriteChannel();
    proc.waitForFinished(60000);
    if (out)
        *out = proc.readAllStandardOutput().trimmed();
    return proc.exitStatus() == QProcess::NormalExit && proc.exitCode() == 0;
}

// A catalogue of a net the user defined (name in columns 7-12, ID in 1-5), with a tab in its
// file name, an entry that holds a byte code page 932 cannot read, quotes and a backslash,
// and a marked entry. (Tabs inside entries are expanded as the file loads.)
struct UserNetCatalogue {
    kestrin::test::TempDir dir;
    QString path;
    explicit UserNetCatalogue(const QString& name = QStringLiteral("my\tnet.dat")) {
        dir.write(QStringLiteral("config/Kestrin/Kestrin.ini"),
                  "[UseNet]\nNetName6=MyNet\nNetCap6=ID    Name\n"
                  "DataStart6=7\nDataEnd6=6\nIDStart6=1\nIDEnd6=5\n");
        QByteArray bytes;
        kestrin::cp932::encodeAppend(
            QStringLiteral("NetName=MyNet\r\nCommand=X/1\r\nMsg1=見出し\r\n"
                           "*AB01  alpha\r\n"
                           "CD02  be\tta \r\n"),
            bytes);
        bytes += "EF03  g\x81 \"q\\\"\r\n";
        path = dir.write(name, bytes);
    }
};

} // namespace

TEST(StructuredOutput, TsvCutsEachEntryByItsNetsColumnTable) {
    UserNetCatalogue c;
    const CliOutput r =
        cli({QStringLiteral("show"), QStringLiteral("--format"), QStringLiteral("tsv"), c.path});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The tab of the file name, in the path and the caption, is written as \t.
    const QString head = QString(c.path).replace(u'\t', QStringLiteral("\\t")) +
                         QStringLiteral("\tMyNet [MY\\tNET.DAT]\t");
    EXPECT_EQ(r.out.toStdString(),
              (QStringLiteral("path\tcaption\tnumber\tsource\tsource_number\tid\tdate\tsize\t"
                              "count\tfile_name\tdata_name\tmark\tline\n") +
               head + QStringLiteral("1\t\t\tAB01\t\t\t\t\talpha\texisting\tAB01  alpha\n") + head +
               QStringLiteral("2\t\t\tCD02\t\t\t\t\tbe\tnone\tCD02  be        ta \n") + head +
               QStringLiteral("3\t\t\tEF03\t\t\t\t\tg\uFFFD \"q\\\tnone\tEF03  g\\x81 \"q\\\"\n"))
                  .toStdString());
}

TEST(StructuredOutput, JsonIsOneValidDocumentThatKeepsUnreadableBytesInTheLine) {
    UserNetCatalogue c;
    const QString second = c.dir.write(QStringLiteral("b.dat"), c.dir.read(c.path));
    const CliOutput r =
        cli({QStringLiteral("show"), QStringLiteral("--format=json"), c.path, second});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    ASSERT_TRUE(doc.isArray());
    ASSERT_EQ(doc.array().size(), 2);
    const QJsonObject w = doc.array()[0].toObject();
    EXPECT_EQ(w[u"path"].toString(), c.path);
    EXPECT_EQ(w[u"caption"].toString(), QStringLiteral("MyNet [MY\tNET.DAT]"));
    EXPECT_EQ(w[u"net"].toString(), QStringLiteral("MyNet"));
    EXPECT_EQ(w[u"header"].toArray(),
              QJsonArray({QStringLiteral("見出し"), QString(), QStringLiteral("ID    Name")}));
    const QJsonArray entries = w[u"entries"].toArray();
    ASSERT_EQ(entries.size(), 3);
    const QJsonObject odd = entries[2].toObject();
    EXPECT_EQ(odd[u"number"].toInt(), 3);
    EXPECT_TRUE(odd[u"source"].isNull());
    EXPECT_TRUE(odd[u"source_number"].isNull());
    EXPECT_EQ(odd[u"id"].toString(), QStringLiteral("EF03"));
    EXPECT_EQ(odd[u"data_name"].toString(), QStringLiteral("g\uFFFD \"q\\"));
    EXPECT_EQ(odd[u"date"].toString(), QString());
    EXPECT_EQ(odd[u"mark"].toString(), QStringLiteral("none"));
    EXPECT_EQ(odd[u"line"].toString(), QStringLiteral("EF03  g\\x81 \"q\\\""));
    EXPECT_EQ(entries[1].toObject()[u"data_name"].toString(), QStringLiteral("be"));
    EXPECT_EQ(entries[0].toObject()[u"mark"].toString(), QStringLiteral("existing"));
    EXPECT_EQ(doc.array()[1].toObject()[u"path"].toString(), second);
    // Other readers take it too.
    if (!QStandardPaths::findExecutable(QStringLiteral("jq")).isEmpty()) {
        QByteArray length;
        EXPECT_TRUE(accepted(QStringLiteral("jq"), {QStringLiteral("length")}, r.out, &length));
        EXPECT_EQ(length, "2");
    }
    if (!QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty())
        EXPECT_TRUE(accepted(QStringLiteral("python3"),
                             {QStringLiteral("-m"), QStringLiteral("json.tool")}, r.out));
}

TEST(StructuredOutput, EverySampleCatalogueIsOneWindowOfTheDocument) {
    const QDir samples(QStringLiteral(KESTRIN_SOURCE_DIR "/data/samples"));
    QStringList files;
    for (const QString& name : samples.entryList({QStringLiteral("*.dat")}, QDir::Files))
        files << samples.filePath(name);
    ASSERT_FALSE(files.isEmpty());
    const CliOutput json = cli(
        QStringList{QStringLiteral("show"), QStringLiteral("--format"), QStringLiteral("json")} +
        files);
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    const QJsonArray windows = QJsonDocument::fromJson(json.out).array();
    ASSERT_EQ(windows.size(), files.size());
    const CliOutput tsv =
        cli(QStringList{QStringLiteral("show"), QStringLiteral("--format"), QStringLiteral("tsv")} +
            files);
    ASSERT_EQ(tsv.status, 0);
    qsizetype entries = 0;
    for (const auto& w : windows) {
        entries += w.toObject()[u"entries"].toArray().size();
        // Every built-in net cuts a date and a data name out of every entry of its sample.
        for (const auto& e : w.toObject()[u"entries"].toArray()) {
            EXPECT_FALSE(e.toObject()[u"date"].toString().isEmpty())
                << e.toObject()[u"line"].toString().toStdString();
            EXPECT_FALSE(e.toObject()[u"data_name"].toString().isEmpty());
        }
    }
    // A header line, then one line per entry: no line feed got through unescaped.
    EXPECT_EQ(tsv.out.count('\n'), entries + 1);
}

TEST(StructuredOutput, SearchHitsAreTheirCataloguesEntriesAndMessagesStayOffStdout) {
    UserNetCatalogue c;
    const CliOutput json =
        cli({QStringLiteral("search"), QStringLiteral("--id"), QStringLiteral("CD"),
             QStringLiteral("--format"), QStringLiteral("json"), c.path});
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    const QJsonArray windows = QJsonDocument::fromJson(json.out).array();
    ASSERT_EQ(windows.size(), 1) << json.out.toStdString();
    // The hit's own catalogue, with the hit alone, each written as "show" writes them.
    const QJsonObject w = windows[0].toObject();
    EXPECT_EQ(w[u"path"].toString(), c.path);
    const QJsonArray entries = w[u"entries"].toArray();
    ASSERT_EQ(entries.size(), 1);
    const QJsonObject e = entries[0].toObject();
    EXPECT_TRUE(e[u"source"].isNull());
    EXPECT_EQ(e[u"number"].toInt(), 2);
    EXPECT_EQ(e[u"id"].toString(), QStringLiteral("CD02"));
    EXPECT_EQ(e[u"data_name"].toString(), QStringLiteral("be"));
    EXPECT_EQ(e[u"mark"].toString(), QStringLiteral("none"));

    // The net has no date field: the run says so, on stderr, and finds nothing.
    const CliOutput none =
        cli({QStringLiteral("search"), QStringLiteral("--date-from"), QStringLiteral("96/01/01"),
             QStringLiteral("--format=tsv"), c.path});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "path\tcaption\tnumber\tsource\tsource_number\tid\tdate\tsize\tcount\t"
                        "file_name\tdata_name\tmark\tline\n");
    EXPECT_FALSE(none.err.isEmpty());
}

TEST(StructuredOutput, AnotherFormatWordIsAUsageError) {
    UserNetCatalogue c;
    const QStringList bad[] = {
        {QStringLiteral("show"), QStringLiteral("--format"), QStringLiteral("xml"), c.path},
        {QStringLiteral("show"), c.path, QStringLiteral("--format")},
        {QStringLiteral("show"), QStringLiteral("--format=JSON"), c.path},
        {QStringLiteral("search"), QStringLiteral("--id"), QStringLiteral("A"),
         QStringLiteral("--format=csv"), c.path},
    };
    for (const QStringList& args : bad) {
        const CliOutput r = cli(args);
        EXPECT_EQ(r.status, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(QStringLiteral("usage: kestrin-cli"))) << r.err.toStdString();
    }
}

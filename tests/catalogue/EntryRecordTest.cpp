// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/EntryRecord.h"

#include "text/Cp932.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <gtest/gtest.h>

using namespace kestrin;

namespace {

// A user-defined net: ID in columns 1-5, date 7-14, size 16-21, count 23-25, name 27-38 and
// data name from 27.
NetDefinition userNet() {
    NetDefinition d;
    d.name = QStringLiteral("MyNet");
    d.fields[IdField] = {1, 5};
    d.fields[DateField] = {7, 8};
    d.fields[SizeField] = {16, 6};
    d.fields[CountField] = {23, 3};
    d.fields[FileNameField] = {27, 12};
    d.fields[DataNameField] = {27, 30};
    return d;
}

struct Record {
    QByteArray tsv; // the row, without its line feed
    QJsonObject json;
};

// One entry of a window of the net written in both formats with the given fields (all when
// empty).
Record record(const NetDefinition& net, int netNumber, QStringView text,
              std::vector<RecordField> fields = {}, bool result = false,
              QStringView path = u"/c/a.dat", QStringView caption = u"Net [A.DAT]") {
    Record r;
    for (const auto format : {RecordWriter::Format::Tsv, RecordWriter::Format::Json}) {
        const RecordWriter writer(format, fields);
        RecordWindow w;
        w.path = path;
        w.caption = caption;
        w.netNumber = netNumber;
        w.net = &net;
        w.result = result;
        RecordEntry e;
        e.text = text;
        e.row = 3;
        e.mark = MarkState::NewMark;
        QByteArray out;
        writer.appendDocumentStart(out);
        writer.appendWindowStart(out, w, true);
        writer.appendEntry(out, w, e, true);
        writer.appendWindowEnd(out, w);
        writer.appendDocumentEnd(out, true);
        if (format == RecordWriter::Format::Tsv) {
            const QList<QByteArray> rows = out.split('\n');
            EXPECT_EQ(rows.size(), 3) << out.toStdString(); // header, row, nothing
            r.tsv = rows.value(1);
        } else {
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(out, &error);
            EXPECT_EQ(error.error, QJsonParseError::NoError) << out.toStdString();
            r.json = doc.object()[u"windows"][0][u"entries"][0].toObject();
        }
    }
    return r;
}

// The catalogue bytes a TSV value stands for: \\, \t, \n, \r and \xNN undone, the rest UTF-8
// text in code page 932.
QByteArray unescapeTsv(const QByteArray& value) {
    QByteArray bytes;
    QByteArray text;
    auto flush = [&] {
        cp932::encodeAppend(QString::fromUtf8(text), bytes);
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

TEST(EntryRecord, EachNetsFieldsAreCutTypedAndNamed) {
    const NetTable nets;
    const NetDefinition mine = userNet();
    struct Case {
        const NetDefinition& net;
        int number;
        const char16_t* line;
        const char* json; // the expected entry object, every field but line and mark
    };
    const Case cases[] = {
        {nets[1], 1, u"  18  GBB01234 96/11/28  869017  290 B KNIGHT.LZH   騎士のﾄﾞｯﾄ絵",
         R"({"row":3,"item":18,"source_path":null,"source_row":null,"id":"GBB01234",
             "date":"1996-11-28","date_text":"96/11/28","size":869017,"size_bytes":869017,
             "size_text":"869017","count":290,"count_text":"290","file_name":"KNIGHT.LZH",
             "data_name":"KNIGHT.LZH   騎士のﾄﾞｯﾄ絵"})"},
        {nets[2], 2,
         u"  12.SHOOT12.LZH  KGB12345 96/10/28  327646     663  縦スクロールシューティング",
         R"({"row":3,"item":12,"source_path":null,"source_row":null,"id":"KGB12345",
             "date":"1996-10-28","date_text":"96/10/28","size":327646,"size_bytes":327646,
             "size_text":"327646","count":663,"count_text":"663","file_name":"SHOOT12.LZH",
             "data_name":"縦スクロールシューティング"})"},
        // People: no ID, no size.
        {nets[3], 3, u"    9 96/09/28   2829  ODE9.LZH     第九 歓喜の歌",
         R"({"row":3,"item":9,"source_path":null,"source_row":null,"id":null,
             "date":"1996-09-28","date_text":"96/09/28","size":null,"size_bytes":null,
             "size_text":null,"count":2829,"count_text":"2829","file_name":"ODE9.LZH",
             "data_name":"ODE9.LZH     第九 歓喜の歌"})"},
        // ゆいNET lists kilobytes: "126K" is 126 and 129 024 bytes.
        {nets[4], 4, u"  6:SUNSET.LZH   126K  30 96/11/28 YUI00123 夕焼けの海",
         R"({"row":3,"item":6,"source_path":null,"source_row":null,"id":"YUI00123",
             "date":"1996-11-28","date_text":"96/11/28","size":126,"size_bytes":129024,
             "size_text":"126","count":30,"count_text":"30","file_name":"SUNSET.LZH",
             "data_name":"夕焼けの海"})"},
        // 東京BBS: dates with "-", numbers behind "･", no size or count; the data-name
        // columns reach over the file name.
        {nets[5], 5,
         u"･1205  96-11-27 10:40    TKY00321  雪景色 ＰＩ形式                      SNOW.LZH",
         R"({"row":3,"item":1205,"source_path":null,"source_row":null,"id":"TKY00321",
             "date":"1996-11-27","date_text":"96-11-27","size":null,"size_bytes":null,
             "size_text":null,"count":null,"count_text":null,"file_name":"SNOW.LZH",
             "data_name":"雪景色 ＰＩ形式                      SNOW.LZH"})"},
        // A user net; the year 00 is 2000, and blank columns are blank.
        {mine, 6, u"AB01  00/02/29          7 PROG.LZH    a tool",
         R"({"row":3,"item":null,"source_path":null,"source_row":null,"id":"AB01",
             "date":"2000-02-29","date_text":"00/02/29","size":null,"size_bytes":null,
             "size_text":"","count":7,"count_text":"7","file_name":"PROG.LZH",
             "data_name":"PROG.LZH    a tool"})"},
    };
    for (const Case& c : cases) {
        const Record r = record(c.net, c.number, c.line);
        QJsonObject got = r.json;
        EXPECT_EQ(got.take(u"mark").toString(), QStringLiteral("new"));
        EXPECT_EQ(got.take(u"line").toString(), QString::fromUtf16(c.line));
        EXPECT_EQ(got, QJsonDocument::fromJson(c.json).object())
            << QJsonDocument(got).toJson().toStdString();
        // TSV holds the same values, a null as an empty field, after the window's fields.
        const QList<QByteArray> cells = r.tsv.split('\t');
        ASSERT_EQ(cells.size(), kRecordFieldCount) << r.tsv.toStdString();
        EXPECT_EQ(cells[0], "/c/a.dat");
        EXPECT_EQ(cells[2], c.net.name.toUtf8());
        EXPECT_EQ(cells[3], QByteArray::number(c.number));
        for (int f = 4; f < kRecordFieldCount; ++f) {
            const QJsonValue v = r.json[QLatin1StringView(recordFieldName(RecordField(f)).data())];
            const QByteArray expected = v.isNull()     ? QByteArray()
                                        : v.isDouble() ? QByteArray::number(v.toInteger())
                                                       : v.toString().toUtf8();
            EXPECT_EQ(cells[f], expected) << recordFieldName(RecordField(f));
        }
    }
}

TEST(EntryRecord, OnlyARealCalendarDateIsADateAndTwoDigitYearsAreWindowed) {
    NetDefinition net = userNet();
    const struct {
        const char16_t* column;
        const char* iso; // "" when none
    } cases[] = {
        {u"96/02/29", "1996-02-29"},
        {u"97/02/29", ""},
        {u"96/02/31", ""},
        {u"99/12/31", "1999-12-31"},
        {u"00/01/01", "2000-01-01"},
        {u"79/06/30", "2079-06-30"},
        {u"80/01/01", "1980-01-01"},
        {u"96-11-27", "1996-11-27"},
        {u"96/ 1/ 5", "1996-01-05"},
        {u"96/13/01", ""},
        {u"96/00/10", ""},
        {u"96/11/00", ""},
        {u"96/11-28", ""},
        {u"96/1/528", ""},
        {u"  /  /  ", ""},
        {u"ab/cd/ef", ""},
        {u"96/11/2", ""},
    };
    for (const auto& c : cases) {
        const QString line = QStringLiteral("AB01  ") + QString::fromUtf16(c.column);
        const Record r = record(net, 6, line, {RecordField::Date, RecordField::DateText});
        EXPECT_EQ(r.tsv, QByteArray(c.iso) + '\t' + QString::fromUtf16(c.column).trimmed().toUtf8())
            << line.toStdString();
        EXPECT_EQ(r.json[u"date"].isNull(), *c.iso == 0) << line.toStdString();
    }
}

TEST(EntryRecord, EveryValueReadsBackAndLineKeepsEveryByte) {
    const NetDefinition net = userNet();
    const QString placeholder(QChar(0xDC81));
    // The entry as the program holds it: a backslash before letters, a literal "\x80", quotes,
    // control characters (ESC, BEL, DEL, 0x01), an unreadable byte and Japanese.
    const QString line = QStringLiteral("C:\\n  96/11/28 \"q\" ") + QChar(0x1B) +
                         QStringLiteral("[31m") + QChar(0x07) + QChar(0x7F) + QChar(0x01) +
                         QStringLiteral(" \\x80 ") + placeholder + QStringLiteral(" 騎士");
    const QString path = QStringLiteral("/c/a\tb\nc\rd\\e.dat");
    const Record r = record(net, 6, line, {}, false, path, u"Cap\x01tion");
    const QList<QByteArray> cells = r.tsv.split('\t');
    ASSERT_EQ(cells.size(), kRecordFieldCount) << r.tsv.toStdString();
    EXPECT_EQ(cells[0], "/c/a\\tb\\nc\\rd\\\\e.dat");
    EXPECT_EQ(cells[1], "Cap\\x01tion");
    EXPECT_EQ(cells.last(), "C:\\\\n  96/11/28 \"q\" \\x1B[31m\\x07\\x7F\\x01 \\\\x80 \\x81 騎士");
    EXPECT_EQ(unescapeTsv(cells.last()), cp932::encode(line));
    EXPECT_EQ(unescapeTsv(cells[0]), path.toUtf8());
    // The data name is text: the unreadable byte shows as U+FFFD.
    EXPECT_EQ(r.json[u"id"].toString(), QStringLiteral("C:\\n"));
    EXPECT_EQ(r.json[u"line"].toString(), QStringLiteral("C:\\\\n  96/11/28 \"q\" ") + QChar(0x1B) +
                                              QStringLiteral("[31m") + QChar(0x07) + QChar(0x7F) +
                                              QChar(0x01) + QStringLiteral(" \\\\x80 \\x81 騎士"));

    // JSON escapes every control character itself, so a terminal or a line reader never
    // meets one raw.
    const RecordWriter json(RecordWriter::Format::Json, {RecordField::Line});
    RecordWindow w;
    w.net = &net;
    w.netNumber = 6;
    QByteArray out;
    json.appendWindowStart(out, w, true);
    const QString c1 = QString(QChar(0x85)) + QChar(0x9B);
    RecordEntry e;
    e.text = c1;
    json.appendEntry(out, w, e, true);
    EXPECT_TRUE(out.endsWith(R"({"line":"\u0085\u009b"})")) << out.toStdString();
    out.clear();
    e.text = line;
    json.appendEntry(out, w, e, true);
    for (const char c : out)
        EXPECT_TRUE((static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) || c == '\n') << int(c);
}

TEST(EntryRecord, AResultEntryIsCutBehindItsCommandPrefixAndNamesItsSource) {
    const NetTable nets;
    const QString line = QStringLiteral("FGAL/3").leftJustified(16) +
                         QStringLiteral("  18  GBB01234 96/11/28  869017  290 B KNIGHT.LZH");
    const RecordWriter writer(RecordWriter::Format::Tsv,
                              {RecordField::Path, RecordField::Row, RecordField::Item,
                               RecordField::SourcePath, RecordField::SourceRow, RecordField::Id,
                               RecordField::Size});
    RecordWindow w;
    w.caption = u"NIFTY-Serve [検索結果]";
    w.net = &nets[1];
    w.netNumber = 1;
    w.result = true;
    QByteArray out;
    writer.appendDocumentStart(out);
    writer.appendWindowStart(out, w, true);
    RecordEntry e;
    e.text = line;
    e.row = 1;
    e.sourcePath = u"/c/fgal3.dat";
    e.sourceRow = 4;
    writer.appendEntry(out, w, e, true);
    e.row = 2;
    e.sourcePath = {};
    e.sourceRow = 0; // its source is gone
    writer.appendEntry(out, w, e, false);
    EXPECT_EQ(out.toStdString(), "path\trow\titem\tsource_path\tsource_row\tid\tsize\n"
                                 "\t1\t18\t/c/fgal3.dat\t4\tGBB01234\t869017\n"
                                 "\t2\t18\t\t\tGBB01234\t869017\n");
}

TEST(EntryRecord, FieldListsNameKnownFieldsInTheirOrder) {
    const Result<std::vector<RecordField>> ok = parseRecordFields(u"item,date,size,data_name");
    ASSERT_TRUE(ok);
    EXPECT_EQ(*ok, (std::vector<RecordField>{RecordField::Item, RecordField::Date,
                                             RecordField::Size, RecordField::DataName}));
    for (const char16_t* bad : {u"item,number", u"", u"item,", u"Item"}) {
        const Result<std::vector<RecordField>> r = parseRecordFields(QStringView(bad));
        EXPECT_FALSE(r) << QString::fromUtf16(bad).toStdString();
    }
    EXPECT_TRUE(parseRecordFields(u"item,number")
                    .error()
                    .startsWith(QStringLiteral("unknown field \"number\"")));
    for (RecordField f : allRecordFields())
        EXPECT_EQ(*parseRecordFields(QString::fromLatin1(recordFieldName(f).data())),
                  std::vector<RecordField>{f});
}

} // namespace

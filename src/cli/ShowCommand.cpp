// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliPlatform.h"
#include "cli/Commands.h"
#include "cli/StructuredOutput.h"
#include "cli/Utf8Writer.h"

#include "catalogue/ConvertedOpen.h"
#include "catalogue/Opening.h"
#include "platform/Files.h"
#include "program/Program.h"

#include <QFileInfo>

#include <cstdio>

namespace kestrin::cli {

namespace {

// Nobody can answer the library information dialog here: the file is skipped.
class ShowFrame : public Frame {
public:
    void runLibraryInfoDialog(LibraryInfoDialog&) override { netDialogWanted = true; }
    bool netDialogWanted = false;
};

void complain(const QString& path, const char* why) {
    const QByteArray b = QByteArrayLiteral("kestrin-cli show: ") + path.toUtf8() +
                         QByteArrayLiteral(": skipped: ") + why + '\n';
    writeError(std::string_view(b.constData(), size_t(b.size())));
}

void printSlot(Utf8Writer& out, const Program& p, int form) {
    const FormSlot& s = p.forms[form];
    const QString columns =
        s.net >= 1 && s.net <= NetTable::kNets ? p.nets[s.net].columnCaption : QString();
    // Everything but the mark column comes from the file and may hold anything.
    auto line = [&out](QStringView text) {
        out.writeShown(text);
        out.endLine();
    };
    line(s.caption);
    line(s.Msg1);
    line(s.Msg2);
    if (s.isResult())
        out.write(u"コマンド        ");
    line(columns);
    for (int i = 1; i <= s.entryCount(); ++i) {
        const bool marked = p.forms.shownMark(form, i) != MarkState::Unmarked;
        out.write(marked ? std::string_view("* ") : std::string_view("  "));
        line(s.entryView(i));
    }
}

} // namespace

int runShow(const QStringList& given) {
    const char usage[] =
        "usage: kestrin-cli show [--format text|tsv|json] [--fields LIST] [--convert] FILE...\n";
    if (!given.isEmpty() && (given.first() == u"--help" || given.first() == u"-h")) {
        std::fputs(usage, stdout);
        std::fputs(
            "Prints each catalogue: its caption, three header lines and one entry a line behind a\n"
            "two-character mark column (\"* \" marked), in UTF-8; on a terminal, a control\n"
            "character the catalogue holds is written in caret notation (^[ for ESC, ^? for DEL,\n"
            "M-^[ for U+009B), elsewhere as it is. --format tsv or json gives each entry's\n"
            "fields instead: TSV a header row naming them, then a row per entry; JSON\n"
            "{\"format\":\"kestrin-catalogue\",\"version\":2,\"windows\":[...]}, a window an "
            "object\n"
            "with path, caption, net, net_number, header and entries, an entry an object with the\n"
            "other fields. A missing value is an empty field in TSV, null in JSON; numbers are\n"
            "JSON numbers. TSV writes a backslash as \\\\, a tab as \\t, a line feed as \\n, a\n"
            "carriage return as \\r and another control character as \\xNN, nothing else.\n"
            "--fields LIST writes the fields named (separated by commas) in that order. A FILE\n"
            "holding \"*\" is a pattern.\n"
            "A catalogue saved in another encoding (UTF-8, EUC-JP, ISO-2022-JP) is shown\n"
            "as its bytes read in Shift-JIS; --convert shows it converted, answering Yes to\n"
            "that one question (every other keeps its No: show never writes a file).\n"
            "The exit status is 0 when every FILE was shown, 1 when one was not or the output\n"
            "could not be written, 2 for a wrong option.\n"
            "\n"
            "Fields:\n"
            "  path          text: the window's file; none for a search result never saved\n"
            "  caption       text: the window's caption\n"
            "  net           text: the net's name, as the caption shows it\n"
            "  net_number    number: the net, 1 to 10\n"
            "  row           number: the entry's place in its window, from 1\n"
            "  item          number: the catalogue's own item number, as an import matches\n"
            "                entries by it; none when the line has none\n"
            "  source_path   text: for a search result's entry, the data file it was found in\n"
            "  source_row    number: the entry's row in that file\n"
            "  id            text: the registrant ID\n"
            "  date          text: the date as YYYY-MM-DD when it is a real calendar date;\n"
            "                two-digit years 80-99 are 1980-1999, 00-79 are 2000-2079\n"
            "  date_text     text: the date column as written\n"
            "  size          number: the size as the size search compares it, in the listing's\n"
            "                unit: kilobytes for ゆいNET, bytes for the other nets\n"
            "  size_bytes    number: the size in bytes (ゆいNET's kilobytes times 1024)\n"
            "  size_text     text: the size column as written\n"
            "  count         number: the download (reference) count\n"
            "  count_text    text: the count column as written\n"
            "  file_name     text: the file name\n"
            "  data_name     text: the data name (NIFTY-Serve's and 東京BBS's take in the file\n"
            "                name, as their search does)\n"
            "  mark          text: none, existing or new\n"
            "  line          text: the whole entry as the program holds and saves it, a byte\n"
            "                its code page cannot read as \\xNN and a backslash as \\\\, so that\n"
            "                it reads back to the entry's bytes\n"
            "The text fields are the net table's columns without the blanks at their ends, none\n"
            "when the net has no such column; a number is none when its column is blank too.\n"
            "A byte the code page cannot read is U+FFFD in every field but line.\n",
            stdout);
        return 0;
    }
    QStringList args = given;
    const Result<OutputFormat> formatOption = takeFormatOption(args);
    if (!formatOption) {
        const QByteArray b =
            toOutputUtf8(QStringLiteral("kestrin-cli show: ") + formatOption.error() + u'\n');
        writeError(std::string_view(b.constData(), size_t(b.size())));
        std::fputs(usage, stderr);
        return 2;
    }
    const OutputFormat format = *formatOption;
    Result<std::vector<RecordField>> fields = takeFieldsOption(args);
    if (fields && !fields->empty() && format == OutputFormat::Text)
        fields = Result<std::vector<RecordField>>::failure(
            QStringLiteral("--fields goes with --format tsv or json"));
    if (!fields) {
        const QByteArray b =
            toOutputUtf8(QStringLiteral("kestrin-cli show: ") + fields.error() + u'\n');
        writeError(std::string_view(b.constData(), size_t(b.size())));
        std::fputs(usage, stderr);
        return 2;
    }
    bool convert = false;
    QStringList files;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == u"--") {
            files << args.mid(i + 1);
            break;
        }
        if (a == u"--convert") {
            convert = true;
        } else if (a.startsWith(u'-') && a.size() > 1) {
            const QByteArray b = toOutputUtf8(
                QStringLiteral("kestrin-cli show: unknown option \"") + a + QStringLiteral("\"\n"));
            writeError(std::string_view(b.constData(), size_t(b.size())));
            std::fputs(usage, stderr);
            return 2;
        } else {
            files << a;
        }
    }
    args = files;
    if (args.isEmpty()) {
        std::fputs(usage, stderr);
        return 2;
    }
    StructuredOutput structured(format, std::move(*fields));
    CliPlatform platform(stderr);
    bool questionAsked = false;
    platform.onQuestion = [&questionAsked, convert](const MessageBox& box) {
        // A file saved in another encoding is shown as it is, every byte kept, as the
        // question's default does, or converted when asked for.
        if (isConvertedOpenQuestion(box))
            return convert ? Answer::Yes : Answer::No;
        questionAsked = true;
        return Answer::No;
    };
    ShowFrame frame;
    Program p(platform, &frame);
    platform.loadSettings(p);

    // A FILE whose name holds "*" is a pattern, as in the open command: its files in name
    // order.
    QStringList paths;
    for (const QString& arg : args) {
        const QString path = QFileInfo(arg).absoluteFilePath();
        const QString folder = files::folderPart(path);
        const QStringList matches = files::fileNamePart(path).contains(u'*')
                                        ? files::matchingFiles(folder, files::fileNamePart(path))
                                        : QStringList();
        if (matches.isEmpty())
            paths << path;
        for (const QString& name : matches)
            paths << (folder.endsWith(u'/') ? folder : folder + u'/') + name;
    }

    Utf8Writer& out = standardOutput();
    int status = 0;
    bool first = true;
    for (const QString& path : paths) {
        // Output that cannot be written any more is not worth reading more files for.
        if (out.error() != 0)
            break;
        if (!files::exists(path)) {
            platform.print(u'「' + path + QStringLiteral("」\nファイルが見つかりません。"));
            status = 1;
            continue;
        }
        questionAsked = false;
        frame.netDialogWanted = false;
        p.CurrentForm = 0;
        p.stopFlag = false;
        LoadDataFile(p, path);
        const int form = p.CurrentForm;
        const bool loaded = FormTable::validForm(form) && p.forms[form].inUse() &&
                            p.forms[form].path == path && !questionAsked;
        if (!loaded) {
            if (questionAsked)
                complain(path, "it needs an answer to the question above");
            else if (frame.netDialogWanted)
                complain(path, "it names no known net (a NetName= line)");
            status = 1;
            continue;
        }
        if (format != OutputFormat::Text) {
            out.flush(); // what was said so far goes before the window
            structured.add(p, form);
            continue;
        }
        if (!first)
            out.endLine();
        first = false;
        printSlot(out, p, form);
    }
    structured.finish();
    // Half a million entries need not be freed one by one on the way out.
    exitNow(status);
}

} // namespace kestrin::cli

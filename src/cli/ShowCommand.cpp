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
            "two-character mark column (\"* \" marked), in UTF-8; --format tsv or json gives each\n"
            "entry's fields, mark and line instead. A FILE that does not exist and holds \"*\"\n"
            "or \"?\" is a pattern; one that exists is that file, whatever it holds.\n"
            "A catalogue saved in another encoding (UTF-8, EUC-JP, ISO-2022-JP) is shown\n"
            "as its bytes read in Shift-JIS; --convert shows it converted, answering Yes to\n"
            "that one question (every other keeps its No: show never writes a file).\n"
            "The exit status is 0 when every FILE was shown, 1 when one was not, 2 for a\n"
            "wrong option.\n",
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

    // A FILE that is a pattern (files::typedPattern), as in the open command: its files in
    // name order.
    QStringList paths;
    for (const QString& arg : args) {
        const QString path = QFileInfo(arg).absoluteFilePath();
        const QString folder = files::folderPart(path);
        const QStringList matches = files::typedPattern(path)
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

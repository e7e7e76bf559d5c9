#include "cli/CliPlatform.h"
#include "cli/Commands.h"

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

void printLine(const QString& text) {
    const QByteArray bytes = toOutputUtf8(text);
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
}

void complain(const QString& path, const char* why) {
    std::fprintf(stderr, "kestrin-cli show: %s: skipped: %s\n", path.toUtf8().constData(), why);
}

void printSlot(const Program& p, int form) {
    const FormSlot& s = p.forms[form];
    const QString columns =
        s.net >= 1 && s.net <= NetTable::kNets ? p.nets[s.net].columnCaption : QString();
    printLine(s.caption);
    printLine(s.Msg1);
    printLine(s.Msg2);
    printLine(s.isResult() ? QStringLiteral("コマンド        ") + columns : columns);
    for (int i = 1; i <= s.entryCount(); ++i) {
        const bool marked = p.forms.shownMark(form, i) != MarkState::Unmarked;
        printLine((marked ? QStringLiteral("* ") : QStringLiteral("  ")) + s.entry(i));
    }
}

} // namespace

int runShow(const QStringList& args) {
    if (args.isEmpty()) {
        std::fputs("usage: kestrin-cli show FILE...\n", stderr);
        return 2;
    }
    CliPlatform platform(stderr);
    bool questionAsked = false;
    platform.onQuestion = [&questionAsked](const MessageBox& box) {
        // A file saved in another encoding is shown as it is, every byte kept, as the
        // question's default does.
        if (IsConvertedOpenQuestion(box))
            return Answer::No;
        questionAsked = true;
        return Answer::No;
    };
    ShowFrame frame;
    Program p(platform, &frame);
    platform.loadSettings(p);

    int status = 0;
    bool first = true;
    for (const QString& arg : args) {
        const QString path = QFileInfo(arg).absoluteFilePath();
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
        if (!first)
            printLine(QString());
        first = false;
        printSlot(p, form);
    }
    std::fflush(stdout);
    return status;
}

} // namespace kestrin::cli

// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Commands.h"
#include "cli/Utf8Writer.h"
#include "platform/StandardStreams.h"
#include "program/Licence.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {

const char kUsage[] =
    "usage: kestrin-cli COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  show [--format text|tsv|json] [--fields LIST] [--jobs N] [--convert] FILE|FOLDER...\n"
    "                   print each catalogue: caption, three header lines, one entry a line\n"
    "                   behind a two-character mark column (\"* \" marked), in UTF-8;\n"
    "                   tsv and json give each entry's fields instead (\"kestrin-cli show\n"
    "                   --help\" lists them)\n"
    // A command's synopsis stays on one line: the manual page and the completion are made
    // from these lines.
    "  import [--data FILE]... [--data-dir DIR] [--answer yes|no] [--pcvan-key KEY] [--new-dir "
    "DIR] "
    "[--encoding auto|cp932|utf-8|euc-jp|iso-2022-jp] LOG...\n"
    "                   merge communication logs into catalogues and save them\n"
    "  search CRITERION... [--all] [--format text|tsv|json] [--fields LIST] [--jobs N] "
    "FILE|FOLDER...\n"
    "                   search data files as the search commands do and print the result\n"
    "                   windows; \"kestrin-cli search --help\" lists the criteria\n"
    "  batch SCRIPT     run the program driven by a script (- reads standard input);\n"
    "                   \"kestrin-cli batch --help\" lists its commands\n"
    "  convert-yui [--key N]... [--encoding auto|cp932|utf-8|euc-jp|iso-2022-jp] "
    "--out DIR LISTING...\n"
    "                   make data files from ゆいNET \"999\" library listings\n"
    "  convert-pack [--encoding auto|cp932|utf-8|euc-jp|iso-2022-jp] --out DIR FILE...\n"
    "                   make data files from PACK13000 files\n"
    "  --help           show this text\n"
    "  --version        show the version\n";

int run(int argc, char** argv) {
    // A batch script may print to PDF, which needs the toolkit's fonts and painting: it runs
    // under a QGuiApplication on the offscreen platform, which needs no display and never
    // shows a window. The other commands need QtCore alone.
    std::unique_ptr<QCoreApplication> app;
    if (argc > 1 && std::strcmp(argv[1], "batch") == 0) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // What the toolkit says about the desktop session while it starts (no runtime folder,
        // and the like) would mix into the script's own messages on stderr.
        const QtMessageHandler previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        app = std::make_unique<QGuiApplication>(argc, argv);
        qInstallMessageHandler(previous);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QStringList args = app->arguments().mid(1);
    if (args.isEmpty() || args[0] == u"--help" || args[0] == u"-h" || args[0] == u"help") {
        std::fputs(kUsage, args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    if (args[0] == u"--version") {
        std::fputs("kestrin-cli " KESTRIN_VERSION "\n", stdout);
        std::fputs(kestrin::kLicenceNotice, stdout);
        return 0;
    }
    const QString command = args.takeFirst();
    if (command == u"show")
        return kestrin::cli::runShow(args);
    if (command == u"import")
        return kestrin::cli::runImport(args);
    if (command == u"search")
        return kestrin::cli::runSearch(args);
    if (command == u"batch")
        return kestrin::cli::runBatch(args);
    if (command == u"convert-yui")
        return kestrin::cli::runConvertYui(args);
    if (command == u"convert-pack")
        return kestrin::cli::runConvertPack(args);
    std::fprintf(stderr, "kestrin-cli: unknown command \"%s\"\n%s", qPrintable(command), kUsage);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    // Before the toolkit opens its first descriptor.
    kestrin::guardStandardStreams();
    int status = 1;
    try {
        status = run(argc, argv);
    } catch (const std::bad_alloc&) {
        // What was asked for is given up, with a word instead of an abort.
        kestrin::cli::writeError("kestrin-cli: メモリが足りません。\n");
    }
    return kestrin::cli::finishOutput(status);
}

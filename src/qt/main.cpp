// SPDX-License-Identifier: GPL-3.0-or-later
// kestrin: the desktop program. One main window with the catalogue windows; the file named
// first on the command line is opened at start (or handed to a copy already running), the
// others are opened after it.
#include "app/Startup.h"
#include "pdf/FontSupport.h"
#include "program/Licence.h"
#include "program/Program.h"
#include "qt/platform/QtPlatform.h"
#include "qt/views/MainWindow.h"
#include "qt/views/SplashWindow.h"
#include "qt/widgets/ProgramIcon.h"

#include <QApplication>
#include <QDir>
#include <QFont>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

const char kUsage[] =
    "usage: kestrin [FILE...]\n"
    "\n"
    "Opens the main window. The first FILE (a catalogue, or a search result saved from one)\n"
    "opens as the program starts, or is handed to the copy already running; the others open\n"
    "after it.\n"
    "\n"
    "Options:\n"
    "  --help           show this text\n"
    "  --version        show the version\n";

} // namespace

int main(int argc, char** argv) {
    // Answered before the toolkit starts, so that they need no display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::fputs("kestrin " KESTRIN_VERSION "\n", stdout);
        std::fputs(kestrin::kLicenceNotice, stdout);
        return 0;
    }
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    QApplication app(argc, argv);
    // No display name: the toolkit would add it to every window title, so that a maximised
    // catalogue window would read "Kestrin - [...] — Kestrin".
    QApplication::setApplicationName(QStringLiteral("kestrin"));
    // The installed menu entry kestrin.desktop: the desktop ties our windows to it.
    QGuiApplication::setDesktopFileName(QStringLiteral("kestrin"));
    kestrin::QtPlatform::installToolkitTranslations();
    // The stored face names are the Windows ones; the IPA fonts stand in for them.
    kestrin::installFontSubstitutions();

    kestrin::QtPlatform platform;
    kestrin::Program program(platform);
    kestrin::MainWindow window(program);
    program.setFrame(&window);
    platform.setParentWidget(&window);
    QApplication::setWindowIcon(kestrin::programIcon());

    const QString startFolder = QDir::currentPath();
    const QStringList args = QCoreApplication::arguments().mid(1);
    kestrin::Startup startup(program);
    if (!args.isEmpty())
        program.commandLine = kestrin::absoluteArgument(args.front(), startFolder);
    for (qsizetype i = 1; i < args.size(); ++i)
        startup.extraFiles << kestrin::absoluteArgument(args[i], startFolder);
    const int fontSize = QApplication::font().pointSize();
    startup.defaultFontSize = fontSize > 0 ? fontSize : 9;

    std::unique_ptr<kestrin::SplashWindow> splash;
    startup.showSplash = [&] {
        splash = std::make_unique<kestrin::SplashWindow>(program);
        splash->showCentred();
    };
    startup.closeSplash = [&] {
        if (splash)
            splash->close();
        splash.reset();
    };
    window.setStartup(&startup);

    switch (startup.begin()) {
    case kestrin::Startup::Outcome::HandedOver:
    case kestrin::Startup::Outcome::Refused:
        return 0;
    case kestrin::Startup::Outcome::Run:
        break;
    }
    window.applySettings();
    window.showFromSettings();
    const int code = QApplication::exec();
    startup.stop();
    program.setFrame(nullptr);
    return code;
}

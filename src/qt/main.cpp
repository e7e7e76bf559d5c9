// SPDX-License-Identifier: GPL-3.0-or-later
// kestrin: the desktop program. One main window with the catalogue windows; the files named on
// the command line are opened at start, the first first (or all handed to a copy already
// running).
#include "app/Startup.h"
#include "pdf/FontSupport.h"
#include "platform/Files.h"
#include "platform/SampleCopies.h"
#include "platform/StandardStreams.h"
#include "program/Licence.h"
#include "program/Program.h"
#include "qt/platform/QtPlatform.h"
#include "qt/platform/ToolkitMessages.h"
#include "qt/views/MainWindow.h"
#include "qt/views/SplashWindow.h"
#include "qt/widgets/ProgramIcon.h"

#include <QApplication>
#include <QDir>
#include <QFont>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace {

const char kUsage[] =
    "usage: kestrin [--samples] [--verbose] [TOOLKIT OPTION...] [FILE...]\n"
    "\n"
    "Opens the main window. The first FILE (a catalogue, or a search result saved from one)\n"
    "opens as the program starts, the others after it; when a copy of the program is running\n"
    "already, every FILE is handed to it instead and this start ends.\n"
    "\n"
    "Options:\n"
    "  --samples        open your own copies of the sample catalogues, made in the samples/\n"
    "                   folder of the program folder ($KESTRIN_HOME, else\n"
    "                   $XDG_DATA_HOME/kestrin, else ~/.local/share/kestrin) the first time\n"
    "                   and left as you keep them afterwards\n"
    "  --verbose        say on stderr what the program passes over quietly (no sound server)\n"
    "  --help           show this text\n"
    "  --version        show the version and the licence\n"
    "  --               every argument after it is a FILE\n"
    "\n"
    "The toolkit's own options are taken too: -platform NAME, -display DISPLAY, -style NAME,\n"
    "-stylesheet FILE, -reverse, -qwindowgeometry GEOMETRY, -qwindowtitle TITLE and the like.\n"
    "Without a display (DISPLAY or WAYLAND_DISPLAY) the program says so and ends with status\n"
    "1; kestrin-cli does the same work from the command line. An unknown option ends with\n"
    "status 2.\n";

// The program's id: the name of its menu entry and software-centre metadata.
const char kDesktopId[] = "io.github.kestrin_bbs.kestrin";

const char kNoDisplay[] =
    "kestrin: no display: set DISPLAY or WAYLAND_DISPLAY, or use kestrin-cli\n";

// The toolkit's options that take a value, and those that take none.
const char* const kToolkitValueOptions[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin",     "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "style",         "stylesheet", "session",
    "display",     "geometry",           "name",          "title",      "visual",
    "dialogs",     "fontengine"};
const char* const kToolkitFlags[] = {"reverse", "widgetcount", "testability",
                                     "nograb",  "dograb",      "sync"};

struct CommandLine {
    bool help = false;
    bool version = false;
    bool samples = false;
    bool verbose = false;
    bool display = false; // -display given
    QString platform;     // -platform given
    QString unknown;      // the first option neither the program nor the toolkit takes
    QStringList files;
};

// The toolkit takes "-name" and "--name", with a value after it or joined by "=".
CommandLine readCommandLine(int argc, char** argv) {
    CommandLine c;
    bool filesOnly = false;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (filesOnly || !a.startsWith(u'-') || a.size() == 1) {
            c.files << a;
            continue;
        }
        if (a == u"--") {
            filesOnly = true;
        } else if (a == u"--help" || a == u"-h") {
            c.help = true;
        } else if (a == u"--version") {
            c.version = true;
        } else if (a == u"--samples") {
            c.samples = true;
        } else if (a == u"--verbose") {
            c.verbose = true;
        } else {
            const QString bare = a.mid(a.startsWith(u"--") ? 2 : 1);
            const qsizetype eq = bare.indexOf(u'=');
            const QString name = eq < 0 ? bare : bare.left(eq);
            bool known = name == u"qmljsdebugger" && eq >= 0;
            for (const char* flag : kToolkitFlags)
                known = known || (eq < 0 && name == QLatin1String(flag));
            bool takesValue = false;
            for (const char* option : kToolkitValueOptions)
                takesValue = takesValue || name == QLatin1String(option);
            if (takesValue && (eq >= 0 || i + 1 < argc)) {
                known = true;
                const QString value =
                    eq >= 0 ? bare.mid(eq + 1) : QString::fromLocal8Bit(argv[++i]);
                if (name == u"platform")
                    c.platform = value;
                if (name == u"display")
                    c.display = true;
            }
            if (!known && c.unknown.isEmpty())
                c.unknown = a;
        }
    }
    return c;
}

// True when the toolkit can find a display: one is named, or the platform chosen needs none
// (offscreen, vnc, and the like).
bool displayAvailable(const CommandLine& c) {
    if (c.display || !qEnvironmentVariableIsEmpty("DISPLAY") ||
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return true;
    const QString platform =
        c.platform.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : c.platform;
    for (const QString& name : platform.split(u';', Qt::SkipEmptyParts)) {
        const QString plugin = name.section(u':', 0, 0).trimmed();
        if (!plugin.startsWith(u"xcb") && !plugin.startsWith(u"wayland"))
            return true;
    }
    return false;
}

// What is answered before the toolkit starts, so that it needs no display: an unknown
// option, --help, --version, no display. The exit status, or nullopt to go on.
std::optional<int> answerWithoutToolkit(const CommandLine& command) {
    if (!command.unknown.isEmpty()) {
        const QByteArray b = "kestrin: unknown option \"" + command.unknown.toLocal8Bit() + "\"\n";
        std::fputs(b.constData(), stderr);
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (command.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command.version) {
        std::fputs("kestrin " KESTRIN_VERSION "\n", stdout);
        std::fputs(kestrin::kLicenceNotice, stdout);
        return 0;
    }
    if (!displayAvailable(command)) {
        std::fputs(kNoDisplay, stderr);
        return 1;
    }
    return std::nullopt;
}

// The application's names and what the toolkit takes from the desktop.
void setUpApplication() {
    kestrin::toolkitStarted();
    // No display name: the toolkit would add it to every window title, so that a maximised
    // catalogue window would read "Kestrin - [...] — Kestrin".
    QApplication::setApplicationName(QStringLiteral("kestrin"));
    // The installed menu entry, named by the program's id: the desktop ties our windows to it
    // (on Wayland by the desktop-file name, on X11 by the class the entry's StartupWMClass
    // names).
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kDesktopId));
    kestrin::QtPlatform::installToolkitTranslations();
    // The stored face names are the Windows ones; the IPA fonts stand in for them.
    kestrin::installFontSubstitutions();
}

// The files the program opens at start: the user's copies of the samples first with
// --samples, then the files named.
QStringList startFiles(const CommandLine& command) {
    QStringList args = command.files;
    if (command.samples) {
        const kestrin::files::SampleCopies copies = kestrin::files::userSampleCopies(
            kestrin::files::installDataFolder() + QStringLiteral("samples"),
            kestrin::files::programFolder() + QStringLiteral("samples"));
        if (!copies.error.isEmpty())
            std::fputs(
                ("kestrin: " + copies.error.toLocal8Bit().replace('\n', ' ') + '\n').constData(),
                stderr);
        args = copies.paths + args;
    }
    return args;
}

} // namespace

int main(int argc, char** argv) {
    // Before the toolkit opens its first descriptor.
    kestrin::guardStandardStreams();
    const CommandLine command = readCommandLine(argc, argv);
    kestrin::installToolkitMessages(command.verbose);
    if (const std::optional<int> status = answerWithoutToolkit(command))
        return *status;
    // The X11 window class the menu entry's StartupWMClass names, unless the user chose one.
    if (qEnvironmentVariableIsEmpty("RESOURCE_NAME"))
        qputenv("RESOURCE_NAME", kDesktopId);
    QApplication app(argc, argv);
    setUpApplication();

    kestrin::QtPlatform platform;
    kestrin::Program program(platform);
    kestrin::MainWindow window(program);
    program.setFrame(&window);
    platform.setParentWidget(&window);
    QApplication::setWindowIcon(kestrin::programIcon());

    const QString startFolder = QDir::currentPath();
    const QStringList args = startFiles(command);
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

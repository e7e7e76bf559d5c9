// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/ArgumentWalk.h"
#include "cli/BatchFrame.h"
#include "cli/CliPlatform.h"
#include "cli/Commands.h"
#include "cli/Utf8Writer.h"

#include "convert/PackConversion.h"
#include "convert/YuiConversion.h"
#include "program/Program.h"
#include "text/Encoding.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <deque>

namespace kestrin::cli {

namespace {

// Runs the two conversion commands, which differ in their usage text, in whether --key is allowed
// and in the conversion function called. Both go through the template run: parse reads and checks
// the words, then a platform and a program are built around the output folder, and the conversion
// gets the inputs. Wrong words end with status 2 before any settings are loaded. Past that point
// the status depends only on whether the conversion's count is above zero.
const char kYuiUsage[] =
    "usage: kestrin-cli convert-yui [--key N]...\n"
    "                               [--encoding auto|cp932|utf-8|euc-jp|iso-2022-jp]\n"
    "                               --out DIR LISTING...\n"
    "\n"
    "Converts ゆいNET \"999\" library listings into data files in DIR (not the folder of a\n"
    "listing), one per listing, named after it (a taken name gets the smallest free number\n"
    "after its first \".\"). A listing whose name gives no library number takes the next\n"
    "--key; when none is left it is skipped. The listings are read in the --encoding given;\n"
    "auto (the default) tells each listing's from its bytes. Messages go to stdout, the count\n"
    "last; the exit status is 1 when nothing was converted, 2 for a wrong option.\n";

// Offers no --key, since runConvertPack passes keysAllowed as false; the word is then refused as
// an unknown option.
const char kPackUsage[] =
    "usage: kestrin-cli convert-pack [--encoding auto|cp932|utf-8|euc-jp|iso-2022-jp]\n"
    "                                --out DIR FILE...\n"
    "\n"
    "Splits PACK13000 files of NIFTY-Serve, PC-VAN and 東京BBS into data files in DIR (not\n"
    "the folder of an input), one per library: the input's name up to its first \".\" and the\n"
    "library number in two digits (NIFTY.03), the first three letters of the PC-VAN library\n"
    "(PCVAN.SIG), or \"dat\" for 東京BBS (TOKYO.dat); a taken name gets the smallest free\n"
    "number instead (1.03, 1.SIG, TOKYO.1). A file of another kind is refused, naming it.\n"
    "The files are read in the --encoding given; auto (the default) tells each file's from\n"
    "its bytes. Messages go to stdout, the count last; the exit status is 1 when no data file\n"
    "was written, 2 for a wrong option.\n";

// Gives the exit status back, so that a caller can report and leave in one return statement. The
// problem and the text both go to standard error, which keeps standard output for the command's
// messages.
int usage(const char* command, const char* text, const QString& problem) {
    const QByteArray b = toOutputUtf8(QStringLiteral("kestrin-cli ") + QLatin1String(command) +
                                      QStringLiteral(": ") + problem + u'\n');
    writeError(std::string_view(b.constData(), size_t(b.size())));
    std::fputs(text, stderr);
    return 2;
}

// Reads the options of both commands; keys only when allowed. Returns 0 to go on, else the
// exit status.
int parse(const QStringList& args, bool keysAllowed, const char* command, const char* text,
          QString& out, std::deque<QString>& keys, QStringList& inputs, TextEncoding& encoding) {
    // One pass reads all words, and the folder and inputs are checked only after it, so options
    // may also follow the inputs. A repeated --out or --encoding replaces the earlier one, while
    // each --key is added.
    ArgumentWalk walk(args);
    while (walk.next()) {
        const QString& a = walk.word();
        QString value;
        if (a == u"--help" || a == u"-h") {
            std::fputs(text, stdout);
            // Zero already means "go on", so help is reported as a negative number, which run
            // turns into exit status 0.
            return -1;
        } else if (a == u"--out") {
            if (!walk.takeValue(value) || value.isEmpty())
                return usage(command, text, QStringLiteral("--out needs a folder"));
            out = value;
        } else if (a == u"--encoding") {
            // A missing value and an unknown word both end up as nullopt and share one message.
            const std::optional<TextEncoding> e =
                walk.takeValue(value) ? encodingFromWord(value) : std::nullopt;
            if (!e)
                return usage(command, text,
                             QStringLiteral("--encoding takes ") + QLatin1String(kEncodingWords));
            encoding = *e;
        } else if (keysAllowed && a == u"--key") {
            if (!walk.takeValue(value))
                return usage(command, text, QStringLiteral("--key needs a library number"));
            keys.push_back(value);
        } else if (a == u"--") {
            // Everything after "--" is an input, even a name that starts with a dash.
            inputs << walk.rest();
            break;
        } else if (a.startsWith(u'-') && a.size() > 1) {
            return usage(command, text, QStringLiteral("unknown option \"") + walk.given() + u'"');
        } else {
            // A lone "-" also lands here, as the option test above asks for more than one
            // character.
            inputs << a;
        }
    }
    if (out.isEmpty())
        return usage(command, text, QStringLiteral("--out DIR is missing"));
    // The folder must exist already; it is not created here.
    if (!QFileInfo(out).isDir())
        return usage(command, text, u'"' + out + QStringLiteral("\" is no folder"));
    if (inputs.isEmpty())
        return usage(command, text, QStringLiteral("no input given"));
    // Gives one folder one spelling: with /a as the current folder, "b/" and "./b" both become
    // /a/b. Symbolic links are not resolved.
    out = QDir::cleanPath(QFileInfo(out).absoluteFilePath());
    for (QString& in : inputs)
        in = QDir::cleanPath(QFileInfo(in).absoluteFilePath());
    return 0;
}

template <typename Convert>
int run(const QStringList& args, bool keysAllowed, const char* command, const char* text,
        Convert convert) {
    QString out;
    std::deque<QString> keys;
    QStringList inputs;
    TextEncoding encoding = TextEncoding::Auto;
    if (const int status = parse(args, keysAllowed, command, text, out, keys, inputs, encoding))
        return status < 0 ? 0 : status;

    // The order of these locals matters: the program uses the platform and the frame, so it is
    // declared after them and destroyed first. The keys stand above the platform because its hook
    // refers to them.
    CliPlatform platform;
    BatchFrame frame;
    // The conversion takes no folder argument; the output folder travels in the frame.
    frame.outputFolder = out;
    Program p(platform, &frame);
    platform.loadSettings(p);
    p.settings.soundOn = false;
    // Each box uses up one key, and the last does not repeat. With --key 1 --key 2 and three
    // boxes, the answers are 1, 2 and a cancel. For convert-pack the queue is empty, so every box
    // is cancelled.
    platform.onInput = [&keys](const QString&, const QString&) -> std::optional<QString> {
        if (keys.empty())
            return std::nullopt;
        QString k = keys.front();
        keys.pop_front();
        return k;
    };
    // A partial success counts as success: of three inputs, one converted gives 0, none gives 1.
    return convert(p, inputs, encoding) > 0 ? 0 : 1;
}

} // namespace

int runConvertYui(const QStringList& args) {
    return run(args, true, "convert-yui", kYuiUsage, ConvertYuiListings);
}

int runConvertPack(const QStringList& args) {
    return run(args, false, "convert-pack", kPackUsage, ConvertPackFiles);
}

} // namespace kestrin::cli

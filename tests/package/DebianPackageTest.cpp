// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/Licence.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Builds the Debian package with CPack from the configured build folder, then checks it from the
// outside: control fields, file list, the unpacked programs and lintian's verdict. External
// programs go through run(), which gathers the exit status and both output streams; tool() finds
// them on the PATH and field() picks values out of the control text. The steps of the first test
// build on one another, so a failed build or unpacking ends it at once. The KESTRIN_ macros must
// be string literals, because they are pasted into other literals. The second test repeats the
// build where no helper program can be found.
struct ProgramRun {
    int status = -1;
    QString out;
    QString err;
};

ProgramRun run(const QString& program, const QStringList& args, const QString& cwd = {},
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    // The environment and the folder must be set before start(), which hands them to the new
    // process. An empty cwd leaves the program in the folder of the test itself.
    QProcess proc;
    proc.setProcessEnvironment(env);
    if (!cwd.isEmpty())
        proc.setWorkingDirectory(cwd);
    proc.start(program, args);
    // The limit is ten minutes (600000 ms) instead of Qt's default of 30 seconds, as packaging and
    // lintian can be slow. While it waits, QProcess collects both streams, so a talkative program
    // does not block on a full pipe.
    proc.waitForFinished(600000);
    ProgramRun r;
    // A program ended by a signal has no exit code and is given -1, which no program can return on
    // Linux, where codes run from 0 to 255.
    r.status = proc.exitStatus() == QProcess::NormalExit ? proc.exitCode() : -1;
    r.out = QString::fromUtf8(proc.readAllStandardOutput());
    r.err = QString::fromUtf8(proc.readAllStandardError());
    return r;
}

QString tool(const char* name) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    // EXPECT and not ASSERT, because ASSERT returns without a value and so does not compile in a
    // function that returns one. A missing tool is recorded by name and the path comes back empty.
    EXPECT_FALSE(path.isEmpty()) << name << " is missing: run scripts/setup";
    return path;
}

// The value of one field of dpkg-deb -f output.
QString field(const QString& control, const QString& name) {
    // The name must start the line and be followed by a colon and a space. For "Section: misc" the
    // value starts at 7 + 2 = 9. Continuation lines start with a space and do not match, so of a
    // folded field only the first line is returned.
    for (const QString& line : control.split(u'\n'))
        if (line.startsWith(name + QStringLiteral(": ")))
            return line.mid(name.size() + 2);
    // An absent field gives an empty string, which fails the comparisons below instead of stopping
    // the test.
    return QString();
}

} // namespace

TEST(DebianPackage, CpackMakesAPackageThatInstallsAndRunsFromATemporaryRoot) {
    kestrin::test::TempDir dir;
    const QString out = dir.file(QStringLiteral("out"));
    // -B sends the package into the temporary folder and keeps the build folder free of it.
    const ProgramRun made =
        run(QStringLiteral(KESTRIN_CPACK),
            {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
             QStringLiteral(KESTRIN_BINARY_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), out});
    // Everything below needs the package, so the test stops here with the output of cpack.
    ASSERT_EQ(made.status, 0) << made.out.toStdString() << made.err.toStdString();
    // dpkg ends its answer with a newline, which would otherwise land in the middle of the file
    // name.
    const QString arch = run(tool("dpkg"), {QStringLiteral("--print-architecture")}).out.trimmed();
    const QString deb =
        out + QStringLiteral("/kestrin_" KESTRIN_VERSION "_") + arch + QStringLiteral(".deb");
    // The name is pieced together as name_version_architecture.deb. If it differs, the failure
    // lists what is in the folder.
    ASSERT_TRUE(QFile::exists(deb)) << QDir(out).entryList().join(u' ').toStdString();
    const QString dpkgDeb = tool("dpkg-deb");

    // The control fields.
    const QString control = run(dpkgDeb, {QStringLiteral("-f"), deb}).out;
    EXPECT_EQ(field(control, QStringLiteral("Package")), QStringLiteral("kestrin"));
    EXPECT_EQ(field(control, QStringLiteral("Version")), QStringLiteral(KESTRIN_VERSION));
    EXPECT_EQ(field(control, QStringLiteral("Architecture")), arch);
    EXPECT_EQ(field(control, QStringLiteral("Section")), QStringLiteral("misc"));
    EXPECT_EQ(field(control, QStringLiteral("Priority")), QStringLiteral("optional"));
    // Just the start is compared, up to the bracket that opens the address.
    EXPECT_TRUE(field(control, QStringLiteral("Maintainer"))
                    .startsWith(QStringLiteral("Kestrin developers <")));
    // The names below are looked for as substrings, so a version condition after a name, or a
    // suffix such as in libqt6core6t64, passes too.
    const QString depends = field(control, QStringLiteral("Depends"));
    // Found by dpkg-shlibdeps, and what the program needs at run time besides.
    for (const char* p : {"libc6", "libqt6core6", "libqt6widgets6", "libqt6multimedia6",
                          "libqt6printsupport6", "fonts-ipafont-gothic", "fonts-ipafont-mincho",
                          "libpulse0", "libcups2", "qt6-qpa-plugins"})
        EXPECT_TRUE(depends.contains(QLatin1String(p))) << p << " in " << depends.toStdString();
    EXPECT_TRUE(
        field(control, QStringLiteral("Recommends")).contains(QStringLiteral("qt6-wayland")));
    // The long description is in continuation lines, which field() does not return, so it is
    // looked for in the whole control text. The leading newline and space tie the text to the
    // start of such a line.
    EXPECT_TRUE(control.contains(QStringLiteral("\n Kestrin manages and searches")));
    EXPECT_TRUE(control.contains(QStringLiteral("\n パソコン通信のファイルライブラリの目録")));

    // The files, all under /usr and owned by root.
    const QString contents = run(dpkgDeb, {QStringLiteral("-c"), deb}).out;
    // The newline added to each path makes it match at the end of a listing line. Without it
    // "./usr/bin/kestrin" would be found inside "./usr/bin/kestrin-cli" even if the program itself
    // were absent. Folders are listed with a closing slash, as sounds/ is here.
    for (const char* f :
         {"./usr/bin/kestrin", "./usr/bin/kestrin-cli", "./usr/share/kestrin/help/index.html",
          "./usr/share/kestrin/samples/nifty_fgal3.dat", "./usr/share/kestrin/sounds/",
          "./usr/share/applications/io.github.kestrin_bbs.kestrin.desktop",
          "./usr/share/metainfo/io.github.kestrin_bbs.kestrin.metainfo.xml",
          "./usr/share/mime/packages/kestrin.xml",
          "./usr/share/icons/hicolor/48x48/apps/kestrin.png", "./usr/share/man/man1/kestrin.1.gz",
          "./usr/share/man/man1/kestrin-cli.1.gz", "./usr/share/man/ja/man1/kestrin.1.gz",
          "./usr/share/man/ja/man1/kestrin-cli.1.gz",
          "./usr/share/bash-completion/completions/kestrin-cli",
          "./usr/share/doc/kestrin/copyright", "./usr/share/doc/kestrin/changelog.gz"})
        EXPECT_TRUE(contents.contains(QLatin1String(f) + u'\n')) << f;
    // The listing ends with a newline; the empty piece after it has no owner and would fail the
    // checks.
    for (const QString& line : contents.split(u'\n', Qt::SkipEmptyParts)) {
        EXPECT_TRUE(line.contains(QStringLiteral(" root/root "))) << line.toStdString();
        // The one entry allowed outside /usr is the root folder of the archive, "./".
        EXPECT_TRUE(line.contains(QStringLiteral(" ./usr/")) ||
                    line.endsWith(QStringLiteral(" ./")))
            << line.toStdString();
    }

    // Unpacked into a temporary root, the installed programs run.
    const QString root = dir.file(QStringLiteral("root"));
    // -x just unpacks the files: it needs no root rights, runs no maintainer scripts and leaves
    // the dpkg database alone.
    ASSERT_EQ(run(dpkgDeb, {QStringLiteral("-x"), deb, root}).status, 0);
    const QString cli = root + QStringLiteral("/usr/bin/kestrin-cli");
    const ProgramRun version = run(cli, {QStringLiteral("--version")});
    // The whole output is compared, so one extra line, such as a warning on standard output, fails
    // the test.
    EXPECT_EQ(version.out, QStringLiteral("kestrin-cli " KESTRIN_VERSION "\n") +
                               QString::fromUtf8(kestrin::kLicenceNotice));
    EXPECT_EQ(run(root + QStringLiteral("/usr/bin/kestrin"), {QStringLiteral("--version")}).out,
              QStringLiteral("kestrin " KESTRIN_VERSION "\n") +
                  QString::fromUtf8(kestrin::kLicenceNotice));
    // The sample is read from the unpacked package, which shows that the installed file is usable;
    // its name appears in capitals in the title.
    const ProgramRun shown =
        run(cli, {QStringLiteral("show"),
                  root + QStringLiteral("/usr/share/kestrin/samples/nifty_fgal3.dat")});
    EXPECT_EQ(shown.status, 0) << shown.err.toStdString();
    EXPECT_TRUE(shown.out.startsWith(QStringLiteral("NIFTY-Serve [NIFTY_FGAL3.DAT]\n")))
        << shown.out.toStdString();

    // The copyright file in the machine-readable form, the licence in full where Debian keeps it.
    QFile copyright(root + QStringLiteral("/usr/share/doc/kestrin/copyright"));
    ASSERT_TRUE(copyright.open(QIODevice::ReadOnly));
    const QString notice = QString::fromUtf8(copyright.readAll());
    EXPECT_TRUE(notice.startsWith(QStringLiteral(
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")));
    // Newlines at both ends require a whole line. The path of the licence text has none, as it may
    // stand within a sentence.
    for (const char* line : {"\nFiles: *\n", "\nCopyright: 2026 the Kestrin developers\n",
                             "\nLicense: GPL-3.0+\n", "/usr/share/common-licenses/GPL-3"})
        EXPECT_TRUE(notice.contains(QLatin1String(line))) << line;

    // lintian, pedantic, has nothing to say but information.
    const ProgramRun lint =
        run(tool("lintian"), {QStringLiteral("--pedantic"), QStringLiteral("--tag-display-limit"),
                              QStringLiteral("0"), deb});
    static const QRegularExpression tag(QStringLiteral("^[A-Z]: "));
    for (const QString& line : (lint.out + lint.err).split(u'\n'))
        if (tag.match(line).hasMatch())
            EXPECT_TRUE(line.startsWith(QStringLiteral("I: "))) << line.toStdString();
    // No output together with a failing status means that lintian did not do its work, which the
    // loop above would take for a clean result.
    EXPECT_FALSE(lint.out.isEmpty() && lint.status != 0) << lint.err.toStdString();
}

TEST(DebianPackage, WithoutDpkgShlibdepsCpackSaysWhichPackageToInstall) {
    kestrin::test::TempDir dir;
    // A PATH where no program is found.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // insert() replaces the inherited PATH with a folder that holds no programs. The change is in
    // this copy of the environment, so the test process keeps its own.
    env.insert(QStringLiteral("PATH"), dir.path());
    const ProgramRun made =
        run(QStringLiteral(KESTRIN_CPACK),
            {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
             QStringLiteral(KESTRIN_BINARY_DIR "/CPackConfig.cmake"), QStringLiteral("-B"),
             dir.file(QStringLiteral("out"))},
            {}, env);
    EXPECT_NE(made.status, 0);
    // The message may come on either stream, so both are searched.
    EXPECT_TRUE((made.out + made.err).contains(QStringLiteral("install the dpkg-dev package")))
        << made.out.toStdString() << made.err.toStdString();
    // If cpack stopped before it made the folder, the list is empty as well, and the check holds.
    EXPECT_TRUE(
        QDir(dir.file(QStringLiteral("out"))).entryList({QStringLiteral("*.deb")}).isEmpty());
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/Licence.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// Installs the built tree into a temporary prefix and then checks it from outside: which files are
// there, what the desktop and AppStream validators say, what the installed programs print and
// which type the MIME database gives to sample files. Each outside program goes through run(),
// which returns its exit status and both output streams as a ProgramRun, so a failed check can
// print what the program said. The later steps read what the install wrote, so the test stops at
// once if the install fails. The MIME lookups come last, after the environment has been pointed at
// the installed share folder.
struct ProgramRun {
    int status = -1;
    QString out;
    QString err;
};

// Starts the program directly, not through a shell, so paths and arguments need no quoting. It
// blocks until the program ends or the wait runs out, and only then reads the two streams.
ProgramRun run(const QString& program, const QStringList& args) {
    QProcess proc;
    proc.start(program, args);
    // The limit is in milliseconds, so this allows two minutes instead of QProcess's default of 30
    // seconds.
    proc.waitForFinished(120000);
    ProgramRun r;
    // An exit code means something only after a normal exit. A crash becomes -1, which cannot pass
    // a check for 0.
    r.status = proc.exitStatus() == QProcess::NormalExit ? proc.exitCode() : -1;
    r.out = QString::fromUtf8(proc.readAllStandardOutput());
    r.err = QString::fromUtf8(proc.readAllStandardError());
    return r;
}

TEST(Install, IntoATemporaryPrefixGivesAMenuEntryIconsACatalogueTypeAndWorkingPrograms) {
    kestrin::test::TempDir dir;
    const QString prefix = dir.file(QStringLiteral("prefix"));
    // The macros must expand to string literals, because QStringLiteral takes nothing else. The
    // --prefix option overrides the prefix the build was configured with, so nothing is written to
    // the real one.
    const ProgramRun install = run(QStringLiteral(KESTRIN_CMAKE),
                                   {QStringLiteral("--install"), QStringLiteral(KESTRIN_BINARY_DIR),
                                    QStringLiteral("--prefix"), prefix});
    ASSERT_EQ(install.status, 0) << install.out.toStdString() << install.err.toStdString();

    const QString share = prefix + QStringLiteral("/share");
    for (const QString& f :
         {QStringLiteral("/bin/kestrin"), QStringLiteral("/bin/kestrin-cli"),
          QStringLiteral("/share/kestrin/help/index.html"),
          QStringLiteral("/share/kestrin/pictures/title.png"),
          QStringLiteral("/share/applications/io.github.kestrin_bbs.kestrin.desktop"),
          QStringLiteral("/share/metainfo/io.github.kestrin_bbs.kestrin.metainfo.xml"),
          QStringLiteral("/share/mime/packages/kestrin.xml")})
        EXPECT_TRUE(QFile::exists(prefix + f)) << f.toStdString();
    // The pattern holds %1 twice and a single arg() fills both: 16 gives "16x16".
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(QFile::exists(
            share + QStringLiteral("/icons/hicolor/%1x%1/apps/kestrin.png").arg(size)))
            << size;
    EXPECT_FALSE(QFile::exists(share + QStringLiteral("/kestrin/desktop")));

    // The menu entry is valid and names the program in English and Japanese.
    const QString desktop =
        share + QStringLiteral("/applications/io.github.kestrin_bbs.kestrin.desktop");
    const QString validator =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // A missing validator fails the test instead of skipping the checks that need it.
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate is missing: run scripts/setup";
    const ProgramRun valid = run(validator, {desktop});
    EXPECT_EQ(valid.status, 0) << valid.out.toStdString() << valid.err.toStdString();
    // The validator can print warnings or hints and still exit with 0, so its silence is checked
    // as well as its status.
    EXPECT_EQ(valid.out + valid.err, QString());
    const QString entry = QString::fromUtf8(dir.read(desktop));
    // The line breaks on both sides make this match a whole line: neither "GenericName=Kestrin"
    // nor "Name=Kestrin CLI" would do.
    EXPECT_TRUE(entry.contains(QStringLiteral("\nName=Kestrin\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nName[ja]=")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nIcon=kestrin\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nMimeType=application/x-kestrin-catalogue;\n")));
    // Every file it is given reaches the program, and the desktop ties the windows to it.
    EXPECT_TRUE(entry.contains(QStringLiteral("\nExec=kestrin %F\n")));
    EXPECT_TRUE(entry.contains(QStringLiteral("\nStartupWMClass=io.github.kestrin_bbs.kestrin\n")));

    // The software centre's description validates, pedantically and without the network, with
    // nothing to say but that it is valid; with the menu entry it names, as a tree too.
    const QString appstream = QStandardPaths::findExecutable(QStringLiteral("appstreamcli"));
    ASSERT_FALSE(appstream.isEmpty()) << "appstreamcli is missing: run scripts/setup";
    const ProgramRun metainfo =
        run(appstream,
            {QStringLiteral("validate"), QStringLiteral("--no-net"), QStringLiteral("--pedantic"),
             share + QStringLiteral("/metainfo/io.github.kestrin_bbs.kestrin.metainfo.xml")});
    EXPECT_EQ(metainfo.status, 0);
    EXPECT_EQ(metainfo.out + metainfo.err, QStringLiteral("✔ Validation was successful.\n"));
    const ProgramRun tree =
        run(appstream, {QStringLiteral("validate-tree"), QStringLiteral("--no-net"),
                        QStringLiteral("--pedantic"), prefix});
    EXPECT_EQ(tree.status, 0) << tree.out.toStdString() << tree.err.toStdString();
    // This is looser than the check of the single file, which allows one exact line of output:
    // here remarks below the level of a warning may appear.
    EXPECT_FALSE((tree.out + tree.err).contains(QStringLiteral("W: ")))
        << tree.out.toStdString() << tree.err.toStdString();

    // The installed programs run from there.
    const QString cli = prefix + QStringLiteral("/bin/kestrin-cli");
    const ProgramRun version = run(cli, {QStringLiteral("--version")});
    EXPECT_EQ(version.status, 0);
    // The whole output is compared: the version line, joined from adjacent literals at compile
    // time, and directly after it the licence notice.
    EXPECT_EQ(version.out, QStringLiteral("kestrin-cli " KESTRIN_VERSION "\n") +
                               QString::fromUtf8(kestrin::kLicenceNotice));
    const QString sample = share + QStringLiteral("/kestrin/samples/nifty_fgal3.dat");
    const ProgramRun shown = run(cli, {QStringLiteral("show"), sample});
    EXPECT_EQ(shown.status, 0) << shown.err.toStdString();
    EXPECT_TRUE(shown.out.startsWith(QStringLiteral("NIFTY-Serve [NIFTY_FGAL3.DAT]\n")))
        << shown.out.toStdString();
    const ProgramRun gui =
        run(prefix + QStringLiteral("/bin/kestrin"), {QStringLiteral("--version")});
    EXPECT_EQ(gui.out, QStringLiteral("kestrin " KESTRIN_VERSION "\n") +
                           QString::fromUtf8(kestrin::kLicenceNotice));

    // File managers know a catalogue by its first line, and only a catalogue.
    qputenv("XDG_DATA_HOME", share.toUtf8());
    // The system folder stays in the search path behind the installed one, so the new type has to
    // win beside the ordinary ones. Both variables are set before the lookups below and stay set
    // for the rest of the process.
    qputenv("XDG_DATA_DIRS", share.toUtf8() + ":/usr/share");
    // The name ends in .dat like the sample's, so the extension cannot tell them apart. The bytes
    // are the start of a ZIP file.
    const QString other = dir.write(QStringLiteral("other.dat"), "PK\x03\x04 not a catalogue\n");
    // EF BB BF is the UTF-8 byte order mark. The type must be recognised with those three bytes
    // ahead of the first line, both for a file starting with NetName and for one starting with a
    // section header.
    const QString bom = dir.write(QStringLiteral("utf8.dat"),
                                  "\xef\xbb\xbfNetName=NIFTY-Serve\r\nCommand=FGAL/3\r\n");
    const QString bomResult = dir.write(
        QStringLiteral("found.dat"), "\xef\xbb\xbf[VA200 Search DAT]\r\nNetName=NIFTY-Serve\r\n");
    QMimeDatabase mime;
    for (const QString& catalogue : {sample, bom, bomResult})
        EXPECT_EQ(mime.mimeTypeForFile(catalogue).name(),
                  QStringLiteral("application/x-kestrin-catalogue"))
            << catalogue.toStdString();
    EXPECT_NE(mime.mimeTypeForFile(other).name(),
              QStringLiteral("application/x-kestrin-catalogue"));
}

} // namespace

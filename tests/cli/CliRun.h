// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace kestrin::test {

// One run of kestrin-cli: its exit status and what it printed, as UTF-8.
struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

// Runs kestrin-cli with the arguments in folder cwd, KESTRIN_HOME home, input on stdin.
inline CliRun runCli(const QStringList& args, const QString& cwd, const QString& home,
                     const QByteArray& input = {}) {
    QProcess proc;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KESTRIN_HOME"), home);
    proc.setProcessEnvironment(env);
    proc.setWorkingDirectory(cwd);
    proc.start(QStringLiteral(KESTRIN_CLI), args);
    proc.waitForStarted(30000);
    proc.write(input);
    proc.closeWriteChannel();
    proc.waitForFinished(120000);
    CliRun r;
    r.status = proc.exitStatus() == QProcess::NormalExit ? proc.exitCode() : -1;
    r.out = QString::fromUtf8(proc.readAllStandardOutput());
    r.err = QString::fromUtf8(proc.readAllStandardError());
    return r;
}

} // namespace kestrin::test

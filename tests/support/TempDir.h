// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "text/Cp932.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <utility>

namespace kestrin::test {

// A fresh folder for one test, removed afterwards; also KESTRIN_HOME and XDG_CONFIG_HOME for
// the test's program, as long as the folder lives: the values they had before come back with
// its end, so that a later test never works on a removed folder.
class TempDir {
public:
    // The settings store lives in the folder too: no test reads or writes the user's own.
    TempDir()
        : home_(qEnvironmentVariableIsSet("KESTRIN_HOME"), qgetenv("KESTRIN_HOME")),
          config_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"), qgetenv("XDG_CONFIG_HOME")) {
        qputenv("KESTRIN_HOME", dir_.path().toUtf8() + "/home");
        qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8() + "/config");
    }
    ~TempDir() {
        restore("KESTRIN_HOME", home_);
        restore("XDG_CONFIG_HOME", config_);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    QString path() const { return dir_.path(); }
    QString file(const QString& name) const { return dir_.path() + u'/' + name; }

    // Writes bytes as they are.
    QString write(const QString& name, const QByteArray& bytes) const {
        QString p = file(name);
        QDir().mkpath(QFileInfo(p).absolutePath());
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return p;
    }
    // Writes text in code page 932 with CR LF after each line.
    QString writeLines(const QString& name, const QStringList& lines) const {
        QByteArray b;
        for (const QString& l : lines) {
            cp932::encodeAppend(l, b);
            b += "\r\n";
        }
        return write(name, b);
    }
    QByteArray read(const QString& name) const {
        QFile f(name.startsWith(u'/') ? name : file(name));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

private:
    using Saved = std::pair<bool, QByteArray>; // was set, its value
    static void restore(const char* name, const Saved& saved) {
        if (saved.first)
            qputenv(name, saved.second);
        else
            qunsetenv(name);
    }

    Saved home_;
    Saved config_;
    QTemporaryDir dir_;
};

} // namespace kestrin::test

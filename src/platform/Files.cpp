#include "platform/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace kestrin::files {

QString programFolder() {
    QString dir = qEnvironmentVariable("KESTRIN_HOME");
    if (dir.isEmpty()) {
        QString data = qEnvironmentVariable("XDG_DATA_HOME");
        if (data.isEmpty())
            data = QDir::homePath() + QStringLiteral("/.local/share");
        dir = data + QStringLiteral("/kestrin");
    }
    QDir().mkpath(dir);
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

QString installDataFolder() {
    QString env = qEnvironmentVariable("KESTRIN_DATA");
    QStringList candidates;
    if (!env.isEmpty())
        candidates << env;
    QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                  : QFileInfo("/proc/self/exe").canonicalPath();
    candidates << exeDir + QStringLiteral("/data") << exeDir + QStringLiteral("/../data") << exeDir + QStringLiteral("/../share/kestrin")
               << QStringLiteral(KESTRIN_SOURCE_DATA);
    for (const QString& c : candidates) {
        if (QFileInfo(c).isDir()) {
            QString d = QFileInfo(c).canonicalFilePath();
            return d.endsWith(u'/') ? d : d + u'/';
        }
    }
    return exeDir + u'/';
}

bool exists(const QString& path) {
    QFileInfo fi(path);
    return fi.exists() && fi.isFile();
}

bool folderExists(const QString& path) { return QFileInfo(path).isDir(); }

qint64 size(const QString& path) {
    QFileInfo fi(path);
    return fi.exists() ? fi.size() : -1;
}

std::optional<QByteArray> readAll(const QString& path, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return std::nullopt;
    }
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = f.errorString();
        return std::nullopt;
    }
    return bytes;
}

QByteArray firstLine(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray line;
    char c;
    while (f.getChar(&c) && c != '\r' && c != '\n') {
        line.append(c);
        if (line.size() > (1 << 20))
            break;
    }
    return line;
}

QByteArray firstLineOf(const QByteArray& bytes) {
    qsizetype end = 0;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
        ++end;
    return bytes.left(end);
}

QString writeAtomically(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly))
        return f.errorString();
    if (f.write(bytes) != bytes.size()) {
        QString e = f.errorString();
        f.cancelWriting();
        return e;
    }
    if (!f.flush()) {
        QString e = f.errorString();
        f.cancelWriting();
        return e;
    }
    if (::fsync(f.handle()) != 0) {
        f.cancelWriting();
        return QString::fromLocal8Bit(strerror(errno));
    }
    if (!f.commit())
        return f.errorString();
    return QString();
}

QString copy(const QString& from, const QString& to) {
    QString error;
    auto bytes = readAll(from, &error);
    if (!bytes)
        return error;
    return writeAtomically(to, *bytes);
}

QStringList matchingFiles(const QString& folder, const QString& pattern) {
    QDir dir(folder.isEmpty() ? QStringLiteral("/") : folder);
    QRegularExpression re(QRegularExpression::wildcardToRegularExpression(
                              pattern, QRegularExpression::UnanchoredWildcardConversion),
                          QRegularExpression::CaseInsensitiveOption);
    re.setPattern(QStringLiteral("^(?:") + re.pattern() + QStringLiteral(")$"));
    QStringList out;
    const QStringList names = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString& n : names)
        if (re.match(n).hasMatch())
            out << n;
    return out;
}

bool samePath(const QString& a, const QString& b) {
    QFileInfo fa(a), fb(b);
    QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

QString safeFileName(const QString& name) {
    QString n = fileNamePart(name);
    for (QChar& c : n)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == u'/')
            c = u'_';
    if (n.isEmpty() || n == u"." || n == u"..")
        return QStringLiteral("_");
    return n;
}

QString fileNamePart(const QString& path) {
    qsizetype i = path.lastIndexOf(u'/');
    return i < 0 ? path : path.mid(i + 1);
}

QString folderPart(const QString& path) {
    qsizetype i = path.lastIndexOf(u'/');
    if (i < 0)
        return QString();
    if (i == 0)
        return QStringLiteral("/");
    return path.left(i);
}

} // namespace kestrin::files

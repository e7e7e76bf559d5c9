#include "import/DeletionFile.h"

#include "text/Cp932.h"

#include <QFileInfo>

namespace kestrin {

QString DeletionFile::fileName(const QDate& date) {
    return QStringLiteral("KQ") + date.toString(QStringLiteral("yyMMdd")) + QStringLiteral(".DAT");
}

QString DeletionFile::headerLine(const QDate& date) {
    return QStringLiteral("[KQ Kill DATA ") + date.toString(QStringLiteral("yyyy/MM/dd")) + u']';
}

QString DeletionFile::open(const QString& folder, const QDate& date) {
    close();
    error_.clear();
    path_ = folder + fileName(date);
    // An existing file whose last line lacks its line end gets one, so that the first record
    // starts a line of its own (as if its lines had been copied).
    QByteArray prefix;
    const qint64 existing = QFileInfo(path_).isFile() ? QFileInfo(path_).size() : -1;
    if (existing > 0) {
        QFile old(path_);
        if (old.open(QIODevice::ReadOnly) && old.seek(existing - 1)) {
            char last = 0;
            if (old.getChar(&last) && last != '\n' && last != '\r')
                prefix = "\r\n";
        }
    } else {
        cp932::encodeAppend(headerLine(date), prefix);
        prefix += "\r\n";
    }
    file_.setFileName(path_);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append)) {
        error_ = QStringLiteral("「") + path_ + QStringLiteral("」") + u'\n' + file_.errorString();
        return error_;
    }
    if (!prefix.isEmpty() && (file_.write(prefix) != prefix.size() || !file_.flush()))
        error_ = file_.errorString();
    return error_;
}

void DeletionFile::write(const QString& netName, const QString& command, const QString& entry) {
    if (!file_.isOpen())
        return;
    QByteArray line;
    cp932::encodeAppend(netName, line);
    line += ' ';
    cp932::encodeAppend(command, line);
    line += ' ';
    cp932::encodeAppend(entry, line);
    line += "\r\n";
    if (file_.write(line) != line.size() || !file_.flush())
        error_ = file_.errorString();
}

QString DeletionFile::close() {
    if (!file_.isOpen())
        return QString();
    file_.close();
    QFile done(path_);
    if (done.size() < 50 && !done.remove())
        return QStringLiteral("「") + path_ + QStringLiteral("」") + u'\n' + done.errorString();
    return error_;
}

} // namespace kestrin

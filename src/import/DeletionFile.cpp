// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/DeletionFile.h"

#include "platform/Files.h"
#include "text/Cp932.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrin {

// Keeps the day's deletion record through direct POSIX calls: open creates or continues the file,
// write builds one encoded record, and close removes a file that is too short to hold more than
// its header. After open has set whole_, append alone moves it forward or cuts the file back to
// it. Failures of open and write stay in error_ after closing, until the next open clears them.
QString DeletionFile::fileName(const QDate& date) {
    return QStringLiteral("KQ") + date.toString(QStringLiteral("yyMMdd")) + QStringLiteral(".DAT");
}

QString DeletionFile::headerLine(const QDate& date) {
    return QStringLiteral("[KQ Kill DATA ") + date.toString(QStringLiteral("yyyy/MM/dd")) + u']';
}

QString DeletionFile::failure(int error) const {
    return QStringLiteral("「") + path_ + QStringLiteral("」\n") +
           QString::fromLocal8Bit(std::strerror(error));
}

QString DeletionFile::open(const QString& folder, const QDate& date) {
    // Must run before path_ changes, because closing may delete the file that path_ names.
    close();
    error_.clear();
    path_ = folder + fileName(date);
    const QByteArray name = QFile::encodeName(path_);
    fd_ = ::open(name.constData(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
        // The reason is taken from errno before close() makes further system calls that could
        // overwrite it.
        error_ = failure(errno);
        close();
        return error_;
    }
    whole_ = st.st_size;
    // An existing file whose last line lacks its line end gets one, so that the first record
    // starts a line of its own (as if its lines had been copied).
    QByteArray prefix;
    if (whole_ > 0) {
        char last = 0;
        // Either CR or LF counts as a line end; if the byte cannot be read, nothing is added.
        if (::pread(fd_, &last, 1, off_t(whole_ - 1)) == 1 && last != '\n' && last != '\r')
            prefix = "\r\n";
    } else {
        cp932::encodeAppend(headerLine(date), prefix);
        prefix += "\r\n";
    }
    if (!prefix.isEmpty() && !append(prefix)) {
        const QString e = error_;
        // A new file whose header failed is under 50 bytes once cut back, so this also deletes it.
        close();
        error_ = e;
        return error_;
    }
    return QString();
}

bool DeletionFile::append(const QByteArray& bytes) {
    if (!files::writeAll(fd_, bytes)) {
        // Saved first because ftruncate may change errno.
        const int e = errno;
        // What went out of this line is taken back.
        [[maybe_unused]] const int cut = ::ftruncate(fd_, off_t(whole_));
        error_ = failure(e);
        return false;
    }
    whole_ += bytes.size();
    return true;
}

bool DeletionFile::write(const QString& netName, const QString& command, const QString& entry) {
    if (fd_ < 0)
        return false;
    // The record is built whole and handed over in one append, so a failure takes back the entire
    // line.
    QByteArray line;
    cp932::encodeAppend(netName, line);
    line += ' ';
    cp932::encodeAppend(command, line);
    line += ' ';
    cp932::encodeAppend(entry, line);
    line += "\r\n";
    return append(line);
}

QString DeletionFile::close() {
    if (fd_ < 0)
        return QString();
    struct stat st {};
    // The header is 25 characters plus CR LF, 27 bytes. The size is read while the descriptor is
    // still open, and if that fails the file is kept.
    const bool headerAlone = ::fstat(fd_, &st) == 0 && st.st_size < 50;
    int error = ::close(fd_) == 0 ? 0 : errno;
    fd_ = -1;
    // An earlier write error is kept, as it came first.
    if (error != 0 && error_.isEmpty())
        error_ = failure(error);
    if (headerAlone && ::unlink(QFile::encodeName(path_).constData()) != 0)
        return failure(errno);
    return error_;
}

} // namespace kestrin

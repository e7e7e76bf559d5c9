// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QString>

namespace kestrin {

// The day's record of marked entries the log import removed: "KQ" + yymmdd + ".DAT" in the
// program's folder, one header line "[KQ Kill DATA yyyy/MM/dd]" and one line per removed
// entry (net name, Command, entry text), Shift-JIS with CR LF.
//
// The file is opened for appending, so the records of earlier imports of the same day stay
// as they are even if this import is interrupted; the header is written only when the file
// is new. A file left with its header alone is deleted on close. The file never ends in part
// of a record: a write that fails is cut back to the last whole record.
class DeletionFile {
public:
    static QString fileName(const QDate& date);
    static QString headerLine(const QDate& date);

    DeletionFile() = default;
    DeletionFile(const DeletionFile&) = delete;
    DeletionFile& operator=(const DeletionFile&) = delete;
    ~DeletionFile() { close(); }

    // Opens or creates the day's file in folder (ending in "/"). Returns an error text that
    // names the file, empty on success.
    QString open(const QString& folder, const QDate& date);
    bool isOpen() const { return fd_ >= 0; }
    QString path() const { return path_; }

    // Appends one record. False when it could not be written whole: the file is then as it
    // was before, and error() names the file and the system's reason.
    bool write(const QString& netName, const QString& command, const QString& entry);

    // Closes the file and deletes it when it is shorter than 50 bytes (a header alone).
    // Returns an error text, empty on success.
    QString close();

    QString error() const { return error_; }

private:
    // Appends bytes whole, or cuts the file back and sets error_.
    bool append(const QByteArray& bytes);
    QString failure(int error) const;

    int fd_ = -1;
    qint64 whole_ = 0; // the length of the file up to its last whole line
    QString path_;
    QString error_;
};

} // namespace kestrin

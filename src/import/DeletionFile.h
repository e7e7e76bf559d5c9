#pragma once

#include <QDate>
#include <QFile>
#include <QString>

namespace kestrin {

// The day's record of marked entries the log import removed: "KQ" + yymmdd + ".DAT" in the
// program's folder, one header line "[KQ Kill DATA yyyy/MM/dd]" and one line per removed
// entry (net name, Command, entry text), Shift-JIS with CR LF.
//
// The file is opened for appending, so the records of earlier imports of the same day stay
// as they are even if this import is interrupted; the header is written only when the file
// is new. A file left with its header alone is deleted on close.
class DeletionFile {
public:
    static QString fileName(const QDate& date);
    static QString headerLine(const QDate& date);

    ~DeletionFile() { close(); }

    // Opens or creates the day's file in folder (ending in "/"). Returns an error text, empty
    // on success.
    QString open(const QString& folder, const QDate& date);
    bool isOpen() const { return file_.isOpen(); }
    QString path() const { return path_; }

    // Appends one record. A failed write is remembered (error()) and does not stop the caller.
    void write(const QString& netName, const QString& command, const QString& entry);

    // Closes the file and deletes it when it is shorter than 50 bytes (a header alone).
    // Returns an error text, empty on success.
    QString close();

    QString error() const { return error_; }

private:
    QFile file_;
    QString path_;
    QString error_;
};

} // namespace kestrin

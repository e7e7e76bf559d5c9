// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/IniDocument.h"
#include "platform/SettingsStore.h"

#include <QStringList>

#include <map>
#include <utility>

namespace kestrin {

// The settings store on Linux: one INI file per application in
// $XDG_CONFIG_HOME/<application>/<application>.ini, private to the user (mode 0600). Values
// are plain text (see IniDocument). Writes collect in memory; sync() takes the file's lock
// (SettingsFileLock, which copies killed while holding it never keep, and which older copies
// of the program honour), reads the file afresh, lays our writes over what another copy
// wrote meanwhile and replaces the file in one rename. A file left as it was is not touched.
//
// A line that is no setting (a typo without "=") is passed over and kept in the file. A file
// that is not text (not UTF-8, control characters) is kept beside it as "<file>.bad" and the
// store starts empty; the file is replaced at the next sync. A file that cannot be read (a
// folder in its place, no permission) is never written over. Each is told once through
// takeLoadNotice().
//
// A settings file the user made read-only (no write permission) is never written: the first
// sync() that would change it says so, naming it; every value written stays in memory for the
// rest of the run, and each later sync() that would change it fails without a word.
class IniSettingsStore : public SettingsStore {
public:
    enum class Writes {
        Persist,      // sync() writes the files
        KeepInMemory, // written values are seen by read() but never reach the files
    };

    // configDir empty: the user's configuration folder.
    explicit IniSettingsStore(QString configDir = QString(), Writes writes = Writes::Persist);
    ~IniSettingsStore() override;

    QString read(const QString& application, const QString& section, const QString& key) override;
    void write(const QString& application, const QString& section, const QString& key,
               const QString& value) override;
    void sync() override;
    QString syncError() const override { return syncError_; }
    bool syncFailed() const override { return syncFailed_; }
    QString takeLoadNotice() override;

    // Switching to Persist makes the next sync() write every value written so far.
    void setWrites(Writes writes) { writes_ = writes; }
    Writes writes() const { return writes_; }

    QString fileName(const QString& application) const;

    // How long sync() waits for another living copy to let go of a file's lock; 10 s unless
    // set.
    void setLockWait(int milliseconds) { lockWaitMs_ = milliseconds; }

private:
    using Address = std::pair<QString, QString>;
    struct File {
        QString path;
        IniDocument doc;
        std::map<Address, QString> pending; // written since the last successful sync
        QString unreadable;                 // why the file on disk cannot be read
        bool backedUp = false;              // a broken file was copied to ".bad"
        bool readOnlyTold = false;          // a sync said that the file is read-only
    };
    enum class Disk { Missing, Read, Unreadable, Broken };

    File& file(const QString& application);
    // Reads the file on disk into doc (an empty one unless Read).
    Disk readDisk(File& f, IniDocument& doc, QByteArray& bytes);
    void backUpBroken(File& f, const QByteArray& bytes);
    // Empty when f's values are durable, else why not; failed is set when they are not,
    // whether or not there is something to say.
    QString syncFile(File& f, bool& failed);

    QString configDir_;
    Writes writes_;
    int lockWaitMs_ = 10000;
    QString syncError_;
    bool syncFailed_ = false;
    QStringList notices_;
    std::map<QString, File> files_;
};

} // namespace kestrin

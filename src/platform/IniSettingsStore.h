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
// (the "<file>.lock" that the toolkit's own INI files use, so older copies of the program
// wait for us and we for them), reads the file afresh, lays our writes over what another copy
// wrote meanwhile and replaces the file in one rename. A file left as it was is not touched.
//
// A line that is no setting (a typo without "=") is passed over and kept in the file. A file
// that is not text (not UTF-8, control characters) is kept beside it as "<file>.bad" and the
// store starts empty; the file is replaced at the next sync. A file that cannot be read (a
// folder in its place, no permission) is never written over. Each is told once through
// takeLoadNotice().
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
    QString takeLoadNotice() override;

    // Switching to Persist makes the next sync() write every value written so far.
    void setWrites(Writes writes) { writes_ = writes; }
    Writes writes() const { return writes_; }

    QString fileName(const QString& application) const;

private:
    using Address = std::pair<QString, QString>;
    struct File {
        QString path;
        IniDocument doc;
        std::map<Address, QString> pending; // written since the last successful sync
        QString unreadable;                 // why the file on disk cannot be read
        bool backedUp = false;              // a broken file was copied to ".bad"
    };
    enum class Disk { Missing, Read, Unreadable, Broken };

    File& file(const QString& application);
    // Reads the file on disk into doc (an empty one unless Read).
    Disk readDisk(File& f, IniDocument& doc, QByteArray& bytes);
    void backUpBroken(File& f, const QByteArray& bytes);
    QString syncFile(File& f);

    QString configDir_;
    Writes writes_;
    QString syncError_;
    QStringList notices_;
    std::map<QString, File> files_;
};

} // namespace kestrin

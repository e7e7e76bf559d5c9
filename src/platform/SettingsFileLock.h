// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

namespace kestrin {

// The lock a copy of the program holds on a settings file while it replaces it: an flock on
// "<file>.lock". The system lets go of it when its holder ends, however it ends, so a copy
// killed at any moment (an empty lock file left between creating and filling it, say) never
// keeps the others out; only a living holder does.
//
// The lock file is the one the toolkit's QLockFile uses, which older copies of the program
// lock the settings file with, and it holds what QLockFile writes into it (process id,
// program name, host name): QLockFile also holds an flock on it, so we wait for an older copy
// as for our own; an older copy waits for a living holder and takes the file over from a dead
// one at once, as it would from one of its own kind. The holder removes the file when it lets
// go; whoever then holds the lock on the removed file tries again on the new one.
class SettingsFileLock {
public:
    explicit SettingsFileLock(QString path);
    ~SettingsFileLock();
    SettingsFileLock(const SettingsFileLock&) = delete;
    SettingsFileLock& operator=(const SettingsFileLock&) = delete;

    enum class Outcome {
        Locked,
        Busy,   // a living copy held it for the whole wait
        Failed, // the lock file cannot be made or locked: error() says why
    };
    // Waits up to waitMs for the lock.
    Outcome lock(int waitMs);
    // Removes the lock file and lets go of the lock.
    void unlock();
    bool locked() const { return fd_ >= 0; }
    const QString& error() const { return error_; }

private:
    QString path_;
    QByteArray encoded_;
    int fd_ = -1;
    QString error_;
};

} // namespace kestrin

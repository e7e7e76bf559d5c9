// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Platform.h"

#include <QString>

namespace kestrin {

// The lock that keeps a second copy of the program out: a lock on an open file, which the
// system drops when the copy holding it ends, however it ends. Only a living copy can hold
// it; what the file contains (a killed copy's number, garbage) does not count. The file
// itself stays in place.
class SingleInstanceLock {
public:
    explicit SingleInstanceLock(QString path = defaultPath());
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // Asking again once the lock is held answers Acquired.
    InstanceLock acquire();
    // Lets the lock go (the file stays); acquire() may take it again.
    void release();
    bool held() const { return fd_ >= 0; }
    const QString& path() const { return path_; }

    // $XDG_RUNTIME_DIR/kestrin.lock, or a per-user name in the temporary folder when there is
    // no runtime folder.
    static QString defaultPath();

private:
    QString path_;
    int fd_ = -1;
};

} // namespace kestrin

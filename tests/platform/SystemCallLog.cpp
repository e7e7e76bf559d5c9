// SPDX-License-Identifier: GPL-3.0-or-later
#include "SystemCallLog.h"

#include <climits>
#include <unistd.h>

extern "C" {
// With --wrap the linker sends calls of fsync to __wrap_fsync and resolves __real_fsync to the
// real function. It matches plain symbol names, hence the C linkage here and on the wrappers
// below.
int __real_fsync(int fd);
int __real_unlink(const char* path);
int __real_rename(const char* from, const char* to);
}

namespace kestrin::test {

namespace {

// One log at a time: the constructor sets this pointer and the destructor clears it, without
// putting an earlier log back.
SystemCallLog* running = nullptr;

// fsync gets only a descriptor, so the name comes from the link under /proc. readlink adds no
// terminating zero, which is why the length is passed on; a failure gives an empty path.
QByteArray pathOf(int fd) {
    char link[PATH_MAX];
    const QByteArray name = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(name.constData(), link, sizeof link);
    return n < 0 ? QByteArray() : QByteArray(link, n);
}

// "/a/b.dat" gives "/a"; "/b.dat" has its slash at 0 and gives "/" instead of an empty name.
QByteArray folderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

} // namespace

SystemCallLog::SystemCallLog() {
    running = this;
}

SystemCallLog::~SystemCallLog() {
    running = nullptr;
}

SystemCallLog* SystemCallLog::current() {
    return running;
}

int firstCall(const std::vector<SystemCall>& calls, SystemCall::Kind kind, const QByteArray& path) {
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].kind == kind &&
            (kind == SystemCall::Kind::Rename ? calls[i].to : calls[i].path) == path)
            return int(i);
    return -1;
}

std::string renameOrderFaults(const std::vector<SystemCall>& calls) {
    std::string faults;
    for (size_t i = 0; i < calls.size(); ++i) {
        const SystemCall& r = calls[i];
        if (r.kind != SystemCall::Kind::Rename)
            continue;
        bool synced = false;
        // Paths are compared as text with what /proc reports, so a rename has to use the absolute,
        // resolved name to be matched.
        for (size_t j = 0; j < i && !synced; ++j)
            synced = calls[j].kind == SystemCall::Kind::Fsync && calls[j].path == r.path;
        if (!synced)
            faults += r.path.toStdString() + " renamed unsynced\n";
        bool folderSynced = false;
        for (size_t j = i + 1; j < calls.size() && !folderSynced; ++j)
            folderSynced =
                calls[j].kind == SystemCall::Kind::Fsync && calls[j].path == folderOf(r.to);
        if (!folderSynced)
            faults += "the folder of " + r.to.toStdString() + " unsynced after the rename\n";
    }
    return faults;
}

} // namespace kestrin::test

using kestrin::test::SystemCall;
using kestrin::test::SystemCallLog;

extern "C" {

int __wrap_fsync(int fd) {
    if (SystemCallLog* log = SystemCallLog::current()) {
        const QByteArray path = kestrin::test::pathOf(fd);
        if (log->beforeFsync)
            log->beforeFsync(path);
        // Recorded after the hook, so a hook that looks at calls() does not find this fsync yet.
        log->record({SystemCall::Kind::Fsync, path, {}});
    }
    return __real_fsync(fd);
}

int __wrap_unlink(const char* path) {
    if (SystemCallLog* log = SystemCallLog::current())
        log->record({SystemCall::Kind::Unlink, QByteArray(path), {}});
    return __real_unlink(path);
}

// The entry is made before the real call, so a rename that fails is in the log too.
int __wrap_rename(const char* from, const char* to) {
    if (SystemCallLog* log = SystemCallLog::current())
        log->record({SystemCall::Kind::Rename, QByteArray(from), QByteArray(to)});
    return __real_rename(from, to);
}
}

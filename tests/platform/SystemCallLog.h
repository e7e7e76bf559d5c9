// SPDX-License-Identifier: GPL-3.0-or-later
// The file system calls the program's own code makes, as this test program links it: fsync,
// unlink and rename go through wrappers (the linker's --wrap) that record them while a
// SystemCallLog lives, and pass them on.
#pragma once

#include <QByteArray>

#include <functional>
#include <string>
#include <vector>

namespace kestrin::test {

struct SystemCall {
    enum class Kind { Fsync, Unlink, Rename };
    Kind kind;
    QByteArray path; // fsync: the path its descriptor names
    QByteArray to;   // rename only
};

class SystemCallLog {
public:
    SystemCallLog();
    ~SystemCallLog();
    SystemCallLog(const SystemCallLog&) = delete;
    SystemCallLog& operator=(const SystemCallLog&) = delete;

    const std::vector<SystemCall>& calls() const { return calls_; }
    // Runs before each fsync with the path its descriptor names.
    std::function<void(const QByteArray&)> beforeFsync;

    static SystemCallLog* current();
    void record(SystemCall call) { calls_.push_back(std::move(call)); }

private:
    std::vector<SystemCall> calls_;
};

// What breaks the order that makes a write safe against a kill or a crash, one line each;
// empty when every file renamed into place was synced before its rename and the folder it
// went into was synced after it.
std::string renameOrderFaults(const std::vector<SystemCall>& calls);

// The index of the first call of kind on path (to, for a rename), or -1.
int firstCall(const std::vector<SystemCall>& calls, SystemCall::Kind kind, const QByteArray& path);

} // namespace kestrin::test

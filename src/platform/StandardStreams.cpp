// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StandardStreams.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace kestrin {

namespace {

std::array<bool, 3> closedAtStart{};

} // namespace

void guardStandardStreams() {
    for (int fd = 0; fd < 3; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        closedAtStart[size_t(fd)] = true;
        // The lower descriptors are open by now, so the lowest free number is fd itself.
        const int opened = ::open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
}

bool standardStreamWasClosed(int fd) {
    return fd >= 0 && fd < 3 && closedAtStart[size_t(fd)];
}

} // namespace kestrin

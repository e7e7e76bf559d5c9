// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StandardStreams.h"

#include "support/ChildProcess.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Each combination of closed standard descriptors: after the guard every one is open, the
// closed ones are remembered, the next file opened gets a number above 2, and a closed one
// still refuses what it was used for with EBADF.
TEST(StandardStreams, ClosedOnesAreTakenAndRemembered) {
    for (int closed = 0; closed < 8; ++closed) {
        SCOPED_TRACE(closed);
        KESTRIN_RUN_IN_CHILD(kestrin::test::ChildSetup{}, [closed] {
            kestrin::test::ChildChecks c;
            for (int fd = 0; fd < 3; ++fd)
                if (closed & (1 << fd))
                    ::close(fd);
            kestrin::guardStandardStreams();
            for (int fd = 0; fd < 3; ++fd) {
                const bool was = closed & (1 << fd);
                const QString name = QString::number(fd);
                c.expect(::fcntl(fd, F_GETFD) != -1, name + QStringLiteral(" is open"));
                c.expectEq(kestrin::standardStreamWasClosed(fd), was,
                           name + QStringLiteral(" remembered"));
                if (!was)
                    continue;
                char byte = 'x';
                errno = 0;
                const ssize_t n = fd == 0 ? ::read(fd, &byte, 1) : ::write(fd, &byte, 1);
                c.expect(n == -1 && errno == EBADF, name + QStringLiteral(" refuses with EBADF"));
            }
            const int next = ::open("/dev/null", O_RDONLY);
            c.expect(next > 2, QStringLiteral("the next file gets ") + QString::number(next));
            return c.result();
        });
    }
}

} // namespace

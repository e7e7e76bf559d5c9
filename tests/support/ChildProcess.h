// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>
#include <sys/types.h>

namespace kestrin::test {

// The user a child becomes with ChildSetup::asOrdinaryUser when the tests run as root.
inline constexpr uid_t kOrdinaryUid = 65534;
inline constexpr gid_t kOrdinaryGid = 65534;

// What a child process sets up before it runs its body: what a test cannot do to its own
// process, such as a full disk or permissions that root would ignore.
struct ChildSetup {
    // Mounts a private tmpfs of this size over the folder (made when missing); 0: none. The
    // mount is seen by the child alone and goes with it.
    int tmpfsKiB = 0;
    QString tmpfsAt;
    // When running as root: become kOrdinaryUid/kOrdinaryGid before the body.
    bool asOrdinaryUser = false;
};

struct ChildVerdict {
    bool skipped = false; // the setup was not possible here; text says why
    QString text;         // empty: the body passed; else what failed
};

// Runs body in a forked child after the setup and returns its verdict. The body returns an
// empty text when all its checks held, else a description of the failures; it must not use
// the test framework's assertions (they would be lost with the child).
ChildVerdict runInChild(const ChildSetup& setup, const std::function<QString()>& body);

// Whether the process runs in a chroot: its "/" is not the root of the first process.
bool inChroot();
// Why unshare(CLONE_NEWUSER) failed with err, beyond the system's text: empty, or that the
// kernel refuses a user namespace in a chroot.
QString userNamespaceRefusal(int err);

// Makes every mount of the calling process's mount namespace private, so that nothing mounted
// in it reaches the namespace it was copied from; also in a chroot, where "/" is no mount
// point. For root of a mount namespace of the process's own; scratch is a folder it may make
// and use on the way. Empty when done, else what failed.
QString makeMountsPrivate(const QString& scratch);

// Gives a path to kOrdinaryUid when running as root (the body of an asOrdinaryUser child can
// then use it), and lets everybody into the folder that holds it.
void handToOrdinaryUser(const QString& path);

// Collects failed checks in a child's body.
class ChildChecks {
public:
    void expect(bool ok, const QString& what) {
        if (!ok)
            failures_ += what + u'\n';
    }
    template <typename A, typename B> void expectEq(const A& a, const B& b, const QString& what) {
        if (!(a == b))
            failures_ += what + u'\n';
    }
    QString result() const { return failures_; }

private:
    QString failures_;
};

} // namespace kestrin::test

// Runs a body in a child (see runInChild) and fails, or skips, the test by its verdict.
#define KESTRIN_RUN_IN_CHILD(setup, body)                                                          \
    do {                                                                                           \
        const ::kestrin::test::ChildVerdict kestrinVerdict_ =                                      \
            ::kestrin::test::runInChild((setup), (body));                                          \
        if (kestrinVerdict_.skipped)                                                               \
            GTEST_SKIP() << kestrinVerdict_.text.toStdString();                                    \
        EXPECT_TRUE(kestrinVerdict_.text.isEmpty()) << kestrinVerdict_.text.toStdString();         \
    } while (false)

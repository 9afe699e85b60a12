/*
 * Runs a test body directly or, under root, in a forked child that drops to kUnprivilegedId after
 * the scratch directory is handed to that id. The child's stdout and stderr go into a pipe, which
 * the parent drains to end-of-file before it waits. This way a chatty child never blocks on a full
 * pipe. The child's exit status and captured output then become a single expectation in the
 * parent, with exit codes 3 and 4 set aside for setup failures and 1 for recorded test failures.
 */
#include "UnprivilegedChild.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "ScratchDir.h"

namespace tstest {

namespace {

// Exit codes of the child that are not the body's verdict.
const int kCannotDrop = 3;
const int kCannotReach = 4;

// Turns a wait status into the wording of the failure message; for example, an exit status of 4
// reads "could not reach its scratch directory".
std::string describeStatus(int status) {
    if (WIFEXITED(status)) {
        switch (WEXITSTATUS(status)) {
            case 1:
                return "recorded failures";
            case kCannotDrop:
                return "could not become the unprivileged user";
            case kCannotReach:
                return "could not reach its scratch directory";
            default:
                return "ended with status " + std::to_string(WEXITSTATUS(status));
        }
    }
    if (WIFSIGNALED(status)) return "was ended by signal " + std::to_string(WTERMSIG(status));
    return "ended in an unknown way";
}

[[noreturn]] void runChild(int out, const std::string& dir, const std::function<void(const std::string&)>& body) {
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    if (out != STDOUT_FILENO && out != STDERR_FILENO) close(out);
    const gid_t gid = kUnprivilegedId;
    const uid_t uid = kUnprivilegedId;
    // The order matters: setgroups and setgid need root, so both must come before setuid gives it
    // up.
    if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0) {
        std::fprintf(stderr, "child: cannot become user %u: %s\n", uid, std::strerror(errno));
        std::fflush(stderr);
        _exit(kCannotDrop);
    }
    if (access(dir.c_str(), R_OK | W_OK | X_OK) != 0) {
        std::fprintf(stderr,
                     "child: user %u cannot use %s (%s): TMPDIR must be a directory other users may pass "
                     "through\n",
                     uid, dir.c_str(), std::strerror(errno));
        std::fflush(stderr);
        _exit(kCannotReach);
    }
    body(dir + "/");
    // HasFailure reads the failures recorded in this child's copy of the test state. _exit skips
    // stdio's own flushing at exit, so both streams are flushed by hand first.
    const bool failed = ::testing::Test::HasFailure();
    std::fflush(stdout);
    std::fflush(stderr);
    _exit(failed ? 1 : 0);
}

}  // namespace

void runWherePermissionsBind(const std::function<void(const std::string& dir)>& body) {
    ScratchDir scratch("ts-unprivileged");
    ASSERT_TRUE(scratch.ok()) << scratch.error();
    if (geteuid() != 0) {
        body(scratch.path() + "/");
        return;
    }
    // A process running as the unprivileged id could not write into a root-owned directory, so
    // ownership passes to it before the fork.
    ASSERT_EQ(0, chown(scratch.path().c_str(), kUnprivilegedId, kUnprivilegedId)) << std::strerror(errno);

    int pipeEnds[2];
    ASSERT_EQ(0, pipe(pipeEnds)) << std::strerror(errno);
    // Nothing buffered here may be written a second time by the child.
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        FAIL() << "fork: " << std::strerror(errno);
    }
    if (pid == 0) {
        close(pipeEnds[0]);
        runChild(pipeEnds[1], scratch.path(), body);
    }
    close(pipeEnds[1]);
    std::string output;
    char buf[4096];
    // End-of-file arrives only once every write end is closed, which is why the parent closed its
    // copy at 190. EINTR retries the read, and any other error ends the loop.
    for (;;) {
        ssize_t n = read(pipeEnds[0], buf, sizeof buf);
        if (n > 0) {
            output.append(buf, (size_t)n);
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    // Retries only on EINTR; the status left here feeds the expectation below.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "the child run as user " << kUnprivilegedId << " " << describeStatus(status) << "; its output:\n"
        << output;
}

}  // namespace tstest

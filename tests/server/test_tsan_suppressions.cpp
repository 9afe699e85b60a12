// The server's programs tell ThreadSanitizer to ignore races it reports inside cpp-httplib, which
// Debian builds without the sanitizer (server/TsanSuppressions.cpp). Every request handler runs
// below the library's dispatch, so a suppression that matched any frame of a report would hide
// every race in our own request code as well. server_race_probe serves a handler that races on
// purpose, through the server's gate, the library and the same suppressions; it runs as a child,
// so that its report does not fail this run, and the report must be in its output.
#include "ServerTestKit.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ThreadSanitizer.h"

#ifndef TS_RACE_PROBE
#error "TS_RACE_PROBE must name the built server_race_probe"
#endif

namespace {

struct ProbeRun {
    bool exited = false; // ended by itself within the deadline
    std::string output;  // its standard output and error
};

[[maybe_unused]] ProbeRun runRaceProbe(const std::string& log) {
    // The caller's environment, but every report and the run carried on to its end whatever the
    // caller's sanitizer options say.
    std::vector<std::string> env = {"TSAN_OPTIONS=halt_on_error=0"};
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "TSAN_OPTIONS=", 13) != 0) {
            env.push_back(*e);
        }
    }
    std::vector<char*> envp;
    for (std::string& e : env) {
        envp.push_back(&e[0]);
    }
    envp.push_back(nullptr);
    char* const argv[] = {const_cast<char*>(TS_RACE_PROBE), nullptr};

    ProbeRun run;
    pid_t pid = fork();
    if (pid < 0) {
        return run;
    }
    if (pid == 0) {
        int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        execve(argv[0], argv, envp.data());
        _exit(127);
    }
    int status = 0;
    run.exited = servertest::waitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; },
                                       std::chrono::seconds(60));
    if (!run.exited) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    std::ifstream in(log);
    std::ostringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
}

// Whether a report's summary line ("SUMMARY: ThreadSanitizer: data race <file>:<line> in <function>")
// names both the file and the function.
[[maybe_unused]] bool summaryNames(const std::string& output, const std::string& file,
                                   const std::string& function) {
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("SUMMARY: ThreadSanitizer: data race ", 0) == 0 &&
            line.find(file) != std::string::npos && line.find(function) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(TsanSuppression, ARaceInARequestHandlerRunByTheLibraryIsReported) {
#if !defined(TS_THREAD_SANITIZER)
    GTEST_SKIP() << "only meaningful in a ThreadSanitizer build";
#else
    servertest::ScratchDir dir;
    ProbeRun run = runRaceProbe(dir.file("probe.log"));
    ASSERT_TRUE(run.exited) << "the probe still ran after 60 s:\n" << run.output;
    // 8 clients, 25 requests each.
    EXPECT_NE(std::string::npos, run.output.find("race probe: 200 of 200 requests answered"))
        << "the handler ran for every request:\n"
        << run.output;
    EXPECT_NE(std::string::npos, run.output.find("WARNING: ThreadSanitizer: data race"))
        << "the planted race went unreported: is a suppression matching the library anywhere in the "
           "stack back?\n"
        << run.output;
    EXPECT_TRUE(summaryNames(run.output, "race_probe.cpp", "in plantedRaceInRequestHandler"))
        << "a report's summary names the planted handler:\n"
        << run.output;
    EXPECT_NE(std::string::npos, run.output.find("libcpp-httplib.so"))
        << "the reported stack runs through the library's dispatch:\n"
        << run.output;
#endif
}

} // namespace

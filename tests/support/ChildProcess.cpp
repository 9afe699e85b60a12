/*
 * Runs a program as a child with fork and execve, sends its standard output and error to a log
 * file, and gives it this process's environment with some variables replaced. The parent polls
 * waitpid every 5 ms until the child exits or the deadline passes. At the deadline it kills the
 * child with SIGKILL and reaps it. Either way the log is read back as the output. The argument and
 * environment arrays are built before the fork, so the child only opens, duplicates, changes
 * directory and execs.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace tstest {

namespace {
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// This process's environment with `extra` set over it, as "NAME=value" strings.
std::vector<std::string> environmentWith(const std::vector<std::pair<std::string, std::string>>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        bool replaced = false;
        for (const auto& kv : extra) {
            // An entry is dropped only when it starts with the whole name plus '=': with
            // TSAN_OPTIONS in extra, "TSAN_OPTIONS=x" goes but "TSAN_OPTIONS_X=y" stays. The new
            // values are then appended after the loop.
            if (entry.compare(0, kv.first.size() + 1, kv.first + "=") == 0) replaced = true;
        }
        if (!replaced) env.push_back(entry);
    }
    for (const auto& kv : extra) env.push_back(kv.first + "=" + kv.second);
    return env;
}

// The pointers point into `strings`, so that vector must outlive them and must not change. The
// trailing nullptr ends the array, as execve expects.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}
}  // namespace

ChildRun runChild(const std::vector<std::string>& argv, const std::string& logPath,
                  const ChildOptions& options) {
    ChildRun run;
    if (argv.empty()) return run;
    // Everything the child needs is made before the fork: after it, only calls that are safe in
    // the child of a process with threads.
    std::vector<std::string> args = argv;
    std::vector<std::string> env = environmentWith(options.env);
    std::vector<char*> argp = pointersTo(args);
    std::vector<char*> envp = pointersTo(env);
    pid_t pid = fork();
    if (pid < 0) return run;
    if (pid == 0) {
        int fd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        // Exit status 126 means the chdir failed and 127 means the execve failed. _exit runs no
        // exit handlers and flushes none of the parent's copied buffers.
        if (!options.workingDir.empty() && chdir(options.workingDir.c_str()) != 0) _exit(126);
        execve(argp[0], argp.data(), envp.data());
        _exit(127);
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options.seconds);
    int wstatus = 0;
    while (waitpid(pid, &wstatus, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &wstatus, 0);
            run.output = readFile(logPath);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    run.ended = true;
    // A child ended by a signal gets -1 here. A child killed at the deadline also keeps -1, with
    // ended left false.
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    run.output = readFile(logPath);
    return run;
}

}  // namespace tstest

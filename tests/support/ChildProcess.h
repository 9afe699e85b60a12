// A program a test runs as a child process: started in a folder of the test's choice with a few
// environment variables of its own, its standard output and error kept in a file, and waited
// for with a deadline (polled, never a fixed sleep); a child still running then is killed.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace tstest {

struct ChildRun {
    bool ended = false;  // false: still running at the deadline (then killed)
    int status = -1;     // its exit status; -1 when it did not exit normally
    std::string output;  // its standard output and error
};

struct ChildOptions {
    std::string workingDir;                                // empty: the test's own
    std::vector<std::pair<std::string, std::string>> env;  // set on top of the test's environment
    int seconds = 30;                                      // the deadline
};

// Runs argv[0] (a path) with `argv`, its output into `logPath` (made anew, mode 0600).
ChildRun runChild(const std::vector<std::string>& argv, const std::string& logPath,
                  const ChildOptions& options = ChildOptions());

}  // namespace tstest

// The server's programs tell ThreadSanitizer to ignore races it reports inside cpp-httplib, which
// Debian builds without the sanitizer (server/TsanSuppressions.cpp). Every request handler runs
// below the library's dispatch, so a suppression that matched any frame of a report would hide
// every race in our own request code as well. server_race_probe serves a handler that races on
// purpose, through the server's gate, the library and the same suppressions; it runs as a child,
// so that its report does not fail this run, and the report must be in its output.
#include "ServerTestKit.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ChildProcess.h"
#include "ThreadSanitizer.h"

#ifndef TS_RACE_PROBE
#error "TS_RACE_PROBE must name the built server_race_probe"
#endif

namespace {

// The probe as a child: the caller's environment, but every report and the run carried on to
// its end whatever the caller's sanitizer options say.
[[maybe_unused]] tstest::ChildRun runRaceProbe(const std::string& log) {
    tstest::ChildOptions options;
    options.env = {{"TSAN_OPTIONS", "halt_on_error=0"}};
    options.seconds = 60;
    return tstest::runChild({TS_RACE_PROBE}, log, options);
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
    tstest::ChildRun run = runRaceProbe(dir.file("probe.log"));
    ASSERT_TRUE(run.ended) << "the probe still ran after 60 s:\n" << run.output;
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

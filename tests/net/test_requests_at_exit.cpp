// A server call still in flight when the program quits: the points upload of a battle won just
// before the window was closed, held open by a slow local peer. The program gives it a bounded
// time to end; it either completes (its reply stored) or is abandoned with the process, and no
// sanitizer sees anything freed under the thread. Each case runs net_exit_probe as a child.
#include "NetTestKit.h"

#include "CCFileUtils.h"
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Takes one request, holds it until answerWhen() holds (without one: until the peer is
// destroyed), then answers with a points reply and closes.
class SlowPeer {
  public:
    explicit SlowPeer(std::function<bool()> answerWhen) : m_answerWhen(std::move(answerWhen)) {
        m_listen = nettest::listenOnLoopback(m_port);
        m_thread = std::thread([this] { loop(); });
    }
    ~SlowPeer() {
        m_stop = true;
        m_thread.join();
        close(m_listen);
    }
    int port() const { return m_port; }
    std::string requestLine() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_line;
    }
    bool answered() const { return m_answered; }

  private:
    void loop() {
        int fd = -1;
        while (!m_stop && fd < 0) {
            fd = nettest::acceptNext(m_listen);
        }
        if (fd < 0) {
            return;
        }
        std::string head = nettest::readRequestHead(fd, m_stop);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_line = head.substr(0, head.find("\r\n"));
        }
        while (!m_stop && !(m_answerWhen && m_answerWhen())) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!m_stop) {
            nettest::sendAll(fd, nettest::httpReply("200 OK", "{\"Integral\":77,\"code\":\"0\"}"));
            m_answered = true;
        }
        close(fd);
    }

    std::function<bool()> m_answerWhen;
    int m_listen = -1;
    int m_port = 0;
    std::mutex m_mutex;
    std::string m_line;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_answered{false};
    std::thread m_thread;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs the probe with its output in dir/probe.log; waits at most 30 s.
tstest::ChildRun runProbe(const std::string& dir, const std::vector<std::string>& args) {
    std::vector<std::string> all = {TS_EXIT_PROBE};
    all.insert(all.end(), args.begin(), args.end());
    return tstest::runChild(all, dir + "probe.log");
}

struct ExitCase {
    const char* name;
    bool answers;      // the peer answers once the probe has begun to quit, and the upload's reply
                       // is stored before the process ends; else the peer never answers
    const char* how;   // the probe's way out
    const char* limit; // exitProcess's limit in ms ("" for the default)
};

class NetExitTest : public ::testing::TestWithParam<ExitCase> {};

TEST_P(NetExitTest, AnUploadInFlightAtQuitEndsOrIsAbandonedCleanly) {
    const ExitCase& c = GetParam();
    std::string dir = nettest::makeCaseDir(cc::CCFileUtils::sharedFileUtils()->getWritablePath(), "exit-");
    ASSERT_FALSE(dir.empty());
    // The answer comes only once the probe has said it is quitting, so the call is still in
    // flight at the quit however slow the machine, and it then ends well within the grace.
    const std::string log = dir + "probe.log";
    std::function<bool()> answerWhen;
    if (c.answers) {
        answerWhen = [log] { return readFile(log).find("quitting with") != std::string::npos; };
    }
    SlowPeer peer(answerWhen);
    std::string settings = dir + "server.ini";
    {
        std::ofstream out(settings);
        out << "[gateway]\nscheme = http\nhost = 127.0.0.1\nport = " << peer.port()
            << "\nconnect_timeout_ms = 2000\ntimeout_ms = 20000\n";
    }
    std::vector<std::string> args = {dir, settings, c.how};
    if (*c.limit) args.push_back(c.limit);
    tstest::ChildRun run = runProbe(dir, args);

    ASSERT_TRUE(run.ended) << "the probe still ran after 30 s:\n" << run.output;
    EXPECT_EQ(7, run.status) << run.output;
    for (const char* report : {"ThreadSanitizer", "AddressSanitizer", "LeakSanitizer", "runtime error"}) {
        EXPECT_EQ(std::string::npos, run.output.find(report)) << run.output;
    }
    EXPECT_NE(std::string::npos, run.output.find("quitting with 1 call(s) in flight")) << run.output;
    EXPECT_NE(std::string::npos, peer.requestLine().find("method=org.zerantu.user.upIntegral"))
        << "the upload reached the peer";
    std::string reply = readFile(dir + "updateIntegral.ini");
    if (c.answers) {
        EXPECT_TRUE(peer.answered());
        EXPECT_NE(std::string::npos, reply.find("\"Integral\":77")) << "the reply was stored before the end";
    } else {
        EXPECT_FALSE(peer.answered()) << "the probe ended while the peer still held the request";
        EXPECT_EQ("", reply) << "an abandoned upload stores nothing";
        EXPECT_NE(std::string::npos, run.output.find("still running")) << run.output;
    }
}

const ExitCase kExitCases[] = {
    {"AnswerWithinTheGraceThroughExitProcess", true, "exit-process", ""},
    {"NoAnswerThroughExitProcess", false, "exit-process", "800"},
    {"AnswerWithinTheGraceOnReturnFromMain", true, "return", ""},
    {"NoAnswerOnReturnFromMain", false, "return", ""},
};

INSTANTIATE_TEST_SUITE_P(Quit, NetExitTest, ::testing::ValuesIn(kExitCases),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

} // namespace

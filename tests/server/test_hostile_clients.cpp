// The game server against hostile clients, on loopback with bounded counts: request heads that
// are too long, too many or too slow, one address opening connection after connection, and a
// flood of anonymous sessions (which anyone can open with the key and secret every copy of the
// game carries) that must not log a player out.
#include "Crypto.h"
#include "Gateway.h"
#include "GatewayFixture.h"
#include "ServerConfig.h"
#include "ServerTestKit.h"
#include "Store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

using namespace tsserver;
using servertest::signedQuery;

namespace {

const std::vector<std::string> kFastHash = {"--pbkdf2-iterations", "2000"};

std::string sessionQuery() {
    return signedQuery("org.zerantu.user.session", "", {{"uuid", "12345"}, {"time", "365"}});
}

// A head for a session call: the request line, Host, then filler header lines.
std::string headWith(size_t fillerLines, size_t fillerWidth = 8) {
    std::string head = "GET /gateway/router?" + sessionQuery() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (size_t i = 0; i < fillerLines; ++i) {
        head += "X-F" + std::to_string(i) + ": " + std::string(fillerWidth, 'a') + "\r\n";
    }
    return head + "Connection: close\r\n\r\n";
}

// A head of exactly size bytes, its padding in header lines of at most lineWidth bytes.
std::string headOfSize(size_t size, size_t lineWidth = 4096) {
    std::string head = "GET /gateway/router?" + sessionQuery() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    const std::string tail = "Connection: close\r\n\r\n";
    size_t pad = size - head.size() - tail.size();
    for (int i = 0; pad > 0; ++i) {
        std::string name = "X-Pad" + std::to_string(i) + ": ";
        size_t line = std::min(pad, lineWidth);
        if (pad - line < name.size() + 3) {
            line = pad; // no room for another line after this one
        }
        head += name + std::string(line - name.size() - 2, 'p') + "\r\n";
        pad -= line;
    }
    return head + tail;
}

size_t headerLinesOf(const std::string& head) {
    size_t lines = 0;
    for (char c : head) {
        lines += c == '\n';
    }
    return lines - 2; // not the request line, not the empty line
}

class HostileClients : public ::testing::Test {
  protected:
    void start(std::vector<std::string> args = {}) {
        args.insert(args.end(), kFastHash.begin(), kFastHash.end());
        server.reset(new servertest::ServerProcess(dir.file("s.db"), args));
        ASSERT_TRUE(server->start());
    }
    // A normal call from another client is answered.
    void expectServedFrom(const std::string& source) {
        servertest::HttpReply r = servertest::httpFrom(source, server->port(), sessionQuery());
        EXPECT_EQ(200, r.status) << source;
        EXPECT_EQ(32u, servertest::jsonString(r.body, "uuid").size()) << r.body;
    }
    void TearDown() override {
        if (server && server->running()) {
            EXPECT_EQ(0, server->stop());
        }
    }

    servertest::ScratchDir dir;
    std::unique_ptr<servertest::ServerProcess> server;
};

TEST_F(HostileClients, RequestHeadsAreBoundedInSizeAndLines) {
    start();
    struct Case {
        const char* what;
        std::string head;
        bool served;
    };
    const Case cases[] = {
        {"100 header lines", headWith(98), true},
        {"101 header lines", headWith(99), false},
        {"1000 short header lines", headWith(998, 1), false},
        {"a head of 16 KB", headOfSize(16 * 1024), true},
        {"a head of 16 KB and one byte", headOfSize(16 * 1024 + 1), false},
        {"a head of 17 KB", headOfSize(17 * 1024), false},
        {"a header line of 17 KB", headOfSize(17 * 1024, 17 * 1024), false},
        {"a header line of 1 MB", headOfSize(1024 * 1024, 1024 * 1024), false},
    };
    ASSERT_EQ(100u, headerLinesOf(cases[0].head));
    ASSERT_EQ(101u, headerLinesOf(cases[1].head));
    ASSERT_EQ(16u * 1024, cases[3].head.size());
    for (const Case& c : cases) {
        int fd = servertest::connectFrom("127.0.0.2", server->port());
        ASSERT_GE(fd, 0) << c.what;
        servertest::RawReply r = servertest::exchange(fd, c.head);
        ::close(fd);
        int status = servertest::statusOf(r.text);
        if (c.served) {
            EXPECT_EQ(200, status) << c.what << ": " << r.text.substr(0, 200);
        } else {
            // Refused with 431, or at least cut off: never read on and answered.
            EXPECT_TRUE(status == 431 || (status == 0 && r.closed)) << c.what << ": " << r.text.substr(0, 200);
        }
    }
    expectServedFrom("127.0.0.3");
}

TEST_F(HostileClients, AHeadThatNeverEndsIsCutOffAtItsLimit) {
    start();
    int fd = servertest::connectFrom("127.0.0.2", server->port());
    ASSERT_GE(fd, 0);
    // Valid header lines, fast, up to 4 MB at most (what the kernels' buffers take on loopback
    // counts as sent): the server ends the connection once the head passes its limit.
    std::string start = "GET /gateway/router?" + sessionQuery() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    ASSERT_EQ(static_cast<ssize_t>(start.size()), ::send(fd, start.data(), start.size(), MSG_NOSIGNAL));
    std::string line = "X-More: " + std::string(8 * 1024, 'm') + "\r\n";
    size_t sent = 0;
    bool cut = false;
    while (sent < 4u * 1024 * 1024) {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 2000) <= 0) {
            break; // the server stopped reading
        }
        ssize_t n = ::send(fd, line.data(), line.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno != EAGAIN) {
            cut = true; // closed under the sender
            break;
        }
        sent += n > 0 ? static_cast<size_t>(n) : 0;
    }
    servertest::RawReply r = servertest::exchange(fd, "", 3000);
    ::close(fd);
    EXPECT_TRUE(cut || r.closed) << "the connection was ended";
    int status = servertest::statusOf(r.text);
    EXPECT_TRUE(status == 431 || status == 0) << r.text.substr(0, 200);
    expectServedFrom("127.0.0.3");
}

TEST_F(HostileClients, AHeadDribbledPastItsDeadlineIsDropped) {
    start({"--head-timeout", "2"});
    int fd = servertest::connectFrom("127.0.0.2", server->port());
    ASSERT_GE(fd, 0);
    std::string start = "GET /gateway/router?" + sessionQuery() + " HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    ASSERT_EQ(static_cast<ssize_t>(start.size()), ::send(fd, start.data(), start.size(), MSG_NOSIGNAL));
    // The server's deadline runs from its first read of these bytes, so not before this instant.
    auto first = std::chrono::steady_clock::now();
    // One byte every 100 ms: each read is quick, only the head's deadline can end it. Without that
    // deadline nothing would end it for many minutes (the head would reach its size limit at 10
    // bytes a second), so the test gives up only after 10 s.
    std::string reply;
    bool ended = false;
    while (!ended && std::chrono::steady_clock::now() - first < std::chrono::seconds(10)) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) > 0) {
            char buf[512];
            ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n > 0) {
                reply.append(buf, static_cast<size_t>(n));
            } else {
                ended = true;
            }
            continue;
        }
        if (::send(fd, "a", 1, MSG_NOSIGNAL) != 1) {
            ended = true;
        }
    }
    auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - first);
    ::close(fd);
    EXPECT_TRUE(ended || !reply.empty()) << "the slow head was dropped";
    EXPECT_GE(took.count(), 1900) << "not before its deadline";
    EXPECT_LT(took.count(), 10000);
    int status = servertest::statusOf(reply);
    EXPECT_TRUE(status == 408 || status == 0) << reply;

    // A head that arrives in pieces, a pause between them, but within the deadline is served.
    fd = servertest::connectFrom("127.0.0.2", server->port());
    ASSERT_GE(fd, 0);
    std::string head = headWith(3);
    size_t half = head.size() / 2;
    ASSERT_EQ(static_cast<ssize_t>(half), ::send(fd, head.data(), half, MSG_NOSIGNAL));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    servertest::RawReply r = servertest::exchange(fd, head.substr(half));
    ::close(fd);
    EXPECT_EQ(200, servertest::statusOf(r.text)) << r.text;
}

TEST_F(HostileClients, OneAddressHoldsAtMost32Connections) {
    start({"--head-timeout", "20"});
    // 40 connections from one address, each with a head begun and left unfinished.
    std::vector<int> held;
    for (int i = 0; i < 40; ++i) {
        int fd = servertest::connectFrom("127.0.0.2", server->port());
        ASSERT_GE(fd, 0);
        ::send(fd, "GET /gateway/router?", 20, MSG_NOSIGNAL);
        held.push_back(fd);
    }
    // The server ends those past the cap at once, without a reply, and keeps the others.
    auto ended = [&held] { return std::count_if(held.begin(), held.end(), servertest::endedByServer); };
    EXPECT_TRUE(servertest::waitUntil([&] { return ended() >= 8; })) << ended() << " ended";

    expectServedFrom("127.0.0.3");
    servertest::HttpReply refused = servertest::httpFrom("127.0.0.2", server->port(), sessionQuery());
    EXPECT_EQ(0, refused.status) << "the full address gets no more";
    // A call served and one refused since the 40 connected: the server has dealt with all 40.
    EXPECT_EQ(8, ended()) << "the 32 within the cap are kept";
    for (int fd : held) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) > 0) {
            char c;
            EXPECT_LE(::recv(fd, &c, 1, MSG_PEEK | MSG_DONTWAIT), 0) << "ended without a reply";
        }
    }

    // Connections closed by the client free their places.
    for (size_t i = 0; i < 10; ++i) {
        ::close(held[i]);
    }
    EXPECT_TRUE(servertest::waitUntil(
        [&] { return servertest::httpFrom("127.0.0.2", server->port(), sessionQuery()).status == 200; },
        std::chrono::seconds(10), std::chrono::milliseconds(50)));
    for (size_t i = 10; i < held.size(); ++i) {
        ::close(held[i]);
    }
}

TEST_F(HostileClients, KeptAliveConnectionsServeOneRequestAfterAnother) {
    start();
    int fd = servertest::connectFrom("127.0.0.2", server->port());
    ASSERT_GE(fd, 0);
    std::string request = "GET /gateway/router?" + sessionQuery() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // Two requests on one connection, the second sent with the first.
    servertest::RawReply r =
        servertest::exchange(fd, request + "\r\n" + request + "Connection: close\r\n\r\n", 3000);
    EXPECT_TRUE(r.closed);
    ::close(fd);
    size_t second = r.text.find("HTTP/1.1 200", 1);
    EXPECT_EQ(200, servertest::statusOf(r.text)) << r.text;
    EXPECT_NE(std::string::npos, second) << r.text;
}

// An anonymous flood over HTTP from one address: it displaces only that address's own anonymous
// sessions; another player's anonymous session and a logged-in session keep working.
TEST_F(HostileClients, AnAnonymousFloodFromOneAddressLogsNoOneOut) {
    start({"--anonymous-sessions-per-address", "5"});
    servertest::GatewayClient player(server->port());
    ASSERT_TRUE(player.openSession());
    ASSERT_EQ("0", player.registerAccount("13900000077", "password1"));
    ASSERT_EQ("0", player.login("13900000077", "password1"));
    // Another player's session from another address, not logged in yet.
    servertest::HttpReply other = servertest::httpFrom("127.0.0.3", server->port(), sessionQuery());
    std::string otherKey = servertest::jsonString(other.body, "uuid");
    ASSERT_EQ(32u, otherKey.size()) << other.body;

    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(200, servertest::httpFrom("127.0.0.2", server->port(), sessionQuery()).status) << i;
    }
    EXPECT_EQ(3, player.upload(3)) << player.last.body;
    servertest::GatewayClient later(server->port());
    later.sessionKey = otherKey;
    EXPECT_EQ("0", later.login("13900000077", "password1")) << later.last.body;
    EXPECT_EQ(3, later.points());
    ASSERT_EQ(0, server->stop());

    sqlite3* db = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(dir.file("s.db").c_str(), &db));
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM sessions WHERE account = ''", -1, &st, nullptr));
    ASSERT_EQ(SQLITE_ROW, sqlite3_step(st));
    EXPECT_LE(sqlite3_column_int(st, 0), 5) << "the flooding address keeps its last five";
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// The same in process, with a small overall cap and a clock: logged-in sessions are never
// pruned for room, however old and however many anonymous sessions come after them.
class AnonymousSessions : public servertest::GatewayFixture {
  protected:
    void SetUp() override {
        config.anonymousSessions = 50;
        config.anonymousSessionsPerAddress = 10;
        GatewayFixture::SetUp();
    }
    int loginState(const std::string& key) {
        GatewayReply r = call("org.zerantu.user.loginauth", key, {{"login_method", "1"}});
        return r.httpStatus == 200 ? static_cast<int>(servertest::jsonNumber(r.body, "status")) : -1;
    }
};

TEST_F(AnonymousSessions, AFloodFromManyAddressesNeverEvictsALoggedInSession) {
    std::vector<std::string> players;
    for (int i = 0; i < 3; ++i) {
        players.push_back(loggedIn("p" + std::to_string(i) + "@example.com"));
    }
    now += 20 * 24 * 3600; // the players' sessions are older than anything that follows
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(32u, anonymous("10.0." + std::to_string(i / 250) + "." + std::to_string(i % 250)).size());
        now += i % 10 == 0;
    }
    EXPECT_LE(gateway->sessionCount(true), 50u + Gateway::kPruneEvery) << "anonymous sessions are capped";
    EXPECT_EQ(3u, gateway->sessionCount() - gateway->sessionCount(true));
    for (const std::string& key : players) {
        EXPECT_EQ(1, loginState(key));
        EXPECT_EQ(200, call("org.zerantu.user.upIntegral", key, {{"integral", "2"}}).httpStatus);
    }
    // The newest anonymous sessions are the ones kept.
    std::string older = anonymous("10.9.9.9"), newest;
    for (int i = 0; i < 300; ++i) {
        newest = anonymous("10.1." + std::to_string(i / 250) + "." + std::to_string(i % 250));
    }
    EXPECT_EQ(-1, loginState(older)) << "more than 50 newer ones came after it";
    EXPECT_EQ(0, loginState(newest));
    // A logged-in session still ends by its expiry.
    now += 31 * 24 * 3600;
    EXPECT_EQ(-1, loginState(players[0]));
}

TEST_F(AnonymousSessions, OneAddressDisplacesOnlyItsOwnAnonymousSessions) {
    std::string other = anonymous("127.0.0.3");
    std::string player = loggedIn("p@example.com");
    std::vector<std::string> mine;
    for (int i = 0; i < 40; ++i) {
        mine.push_back(anonymous("127.0.0.2"));
    }
    EXPECT_EQ(0, loginState(other)) << "another address's anonymous session is kept";
    EXPECT_EQ(1, loginState(player));
    EXPECT_EQ(0, loginState(mine.back()));
    EXPECT_EQ(-1, loginState(mine.front())) << "the flooding address's oldest gave way";
    int alive = 0;
    for (const std::string& key : mine) {
        alive += loginState(key) == 0;
    }
    EXPECT_EQ(10, alive);
    // Logging in takes a session out of its address's count.
    std::string next = anonymous("127.0.0.2");
    call("org.zerantu.user.login", next, {{"user_name", "p@example.com"}, {"pwd", "password1"}, {"login_status", "1"}});
    for (int i = 0; i < 20; ++i) {
        anonymous("127.0.0.2");
    }
    EXPECT_EQ(1, loginState(next));
}

TEST_F(AnonymousSessions, AStoreFromBeforeAddressesKeepsItsSessions) {
    store.reset();
    gateway.reset();
    std::string path = dir.file("old.db");
    const std::string player = "0123456789abcdef0123456789abcdef";
    const std::string visitor = "fedcba9876543210fedcba9876543210";
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_open(path.c_str(), &db));
        std::string sql = "CREATE TABLE sessions (key_hash TEXT PRIMARY KEY, account TEXT NOT NULL DEFAULT '', "
                          "last_used INTEGER NOT NULL);"
                          "CREATE INDEX sessions_by_last_use ON sessions(last_used);"
                          "INSERT INTO sessions VALUES('" + sha256HexOf(player) + "', 'p@example.com', " +
                          std::to_string(now) + ");"
                          "INSERT INTO sessions VALUES('" + sha256HexOf(visitor) + "', '', " +
                          std::to_string(now) + ");";
        ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr));
        sqlite3_close(db);
    }
    openStore(path);
    EXPECT_EQ(1, loginState(player));
    EXPECT_EQ(0, loginState(visitor));
    EXPECT_EQ(32u, anonymous("127.0.0.2").size());
    openStore(path); // reopened: the column is there already
    EXPECT_EQ(1, loginState(player));
    EXPECT_EQ(0, loginState(visitor));
}

} // namespace

// The game server against unlucky and hostile use: idle connections that would hold every
// worker, a restart under logged-in players, a store other local users could read, and an
// upload that would carry a total past what the game can read.
#include "Gateway.h"
#include "GatewayFixture.h"
#include "ServerConfig.h"
#include "ServerTestKit.h"
#include "Store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <fstream>
#include <iterator>
#include <memory>
#include <thread>

using namespace tsserver;
using servertest::signedQuery;

namespace {

const std::vector<std::string> kFastHash = {"--pbkdf2-iterations", "2000"};

mode_t modeOf(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

TEST(ServerHardening, IdleConnectionsDoNotDelayOtherPlayers) {
    servertest::ScratchDir dir;
    // A head begun and left unfinished is held until the head time-out, set long here so that the
    // idle connections outlast the test (a silent connection is closed after two seconds).
    std::vector<std::string> args = kFastHash;
    args.insert(args.end(), {"--head-timeout", "60"});
    servertest::ServerProcess server(dir.file("s.db"), args);
    ASSERT_TRUE(server.start());
    servertest::GatewayClient warm(server.port());
    ASSERT_TRUE(warm.openSession());

    // Four times the configured 8 workers, connected with a head begun and then silent, from
    // another client's address (as many as one address may hold).
    std::vector<int> idle;
    for (int i = 0; i < 32; ++i) {
        int fd = servertest::connectFrom("127.0.0.2", server.port());
        ASSERT_GE(fd, 0);
        ASSERT_EQ(20, ::send(fd, "GET /gateway/router?", 20, MSG_NOSIGNAL));
        idle.push_back(fd);
    }
    // The server has taken them all once it ends one more from that address at once.
    int extra = servertest::connectFrom("127.0.0.2", server.port());
    ASSERT_GE(extra, 0);
    EXPECT_TRUE(servertest::waitUntil([&] { return servertest::endedByServer(extra); }))
        << "the server took the 32 idle connections";
    ::close(extra);

    // A read-only call (no commit to wait for), on a new connection each time. A call held up
    // behind the idle connections would wait for a worker until a head time-out freed one (60 s);
    // one served at once takes milliseconds, a busy machine under the sanitizer included.
    for (int round = 0; round < 3; ++round) {
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(0, warm.loginState()) << warm.last.body;
        auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        EXPECT_LT(ms.count(), 5000) << "round " << round;
    }
    for (int fd : idle) {
        EXPECT_FALSE(servertest::endedByServer(fd)) << "the idle connections were held during the calls";
        ::close(fd);
    }
    EXPECT_EQ(0, server.stop());
}

TEST(ServerHardening, ALoggedInSessionUploadsAfterARestart) {
    servertest::ScratchDir dir;
    std::string db = dir.file("s.db");
    servertest::GatewayClient c(0);
    {
        servertest::ServerProcess server(db, kFastHash);
        ASSERT_TRUE(server.start());
        c = servertest::GatewayClient(server.port());
        ASSERT_TRUE(c.openSession());
        ASSERT_EQ("0", c.registerAccount("13900000042", "password1"));
        ASSERT_EQ("0", c.login("13900000042", "password1"));
        ASSERT_EQ(7, c.upload(7));
        ASSERT_EQ(0, server.stop());
    }
    servertest::ServerProcess again(db, kFastHash);
    ASSERT_TRUE(again.start());
    servertest::GatewayClient same(again.port());
    same.sessionKey = c.sessionKey;
    EXPECT_EQ(1, same.loginState());
    EXPECT_EQ(12, same.upload(5)) << same.last.body;
    EXPECT_EQ(12, same.points());
    // A key the store never issued is still refused.
    servertest::GatewayClient stranger(again.port());
    stranger.sessionKey = "0123456789abcdef0123456789abcdef";
    EXPECT_EQ(-1, stranger.upload(5));
    EXPECT_EQ(0, again.stop());
}

class StoreHardening : public servertest::GatewayFixture {
  protected:
    GatewayReply upload(const std::string& key, const std::string& amount) {
        return call("org.zerantu.user.upIntegral", key, {{"integral", amount}});
    }
};

TEST_F(StoreHardening, SessionsExpireThirtyDaysAfterTheirLastUse) {
    std::string key = loggedIn("p@example.com");
    const int64_t day = 24 * 3600;
    now += 29 * day;
    EXPECT_EQ("{\"Integral\":1,\"code\":\"0\"}", upload(key, "1").body) << "used within 30 days";
    now += 29 * day;
    EXPECT_EQ("{\"Integral\":2,\"code\":\"0\"}", upload(key, "1").body) << "each use restarts the 30 days";
    now += 30 * day + 1;
    GatewayReply r = upload(key, "1");
    EXPECT_EQ(403, r.httpStatus);
    EXPECT_EQ(std::string::npos, r.body.find("Integral"));
    EXPECT_EQ(0u, gateway->sessionCount()) << "the expired session is gone";
}

TEST_F(StoreHardening, TheStoreKeepsSessionKeysOnlyAsHashes) {
    std::string key = loggedIn("p@example.com");
    store->close();
    for (const char* f : {"store.db", "store.db-wal"}) {
        std::ifstream in(dir.file(f), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(std::string::npos, bytes.find(key)) << f;
    }
}

TEST_F(StoreHardening, StoreFilesAreTheOwnersOnly) {
    std::string key = loggedIn("p@example.com");
    for (const char* f : {"store.db", "store.db-wal", "store.db-shm"}) {
        EXPECT_EQ(0600u, modeOf(dir.file(f))) << f;
    }
    // A store in a directory that does not exist yet: the directory is created private.
    store->close();
    openStore(dir.file("new/deeper/store.db"));
    loggedIn("q@example.com");
    EXPECT_EQ(0700u, modeOf(dir.file("new")));
    EXPECT_EQ(0700u, modeOf(dir.file("new/deeper")));
    EXPECT_EQ(0600u, modeOf(dir.file("new/deeper/store.db")));
    // A store left readable by an older server is narrowed when opened.
    store->close();
    ASSERT_EQ(0, ::chmod(dir.file("store.db").c_str(), 0644));
    openStore(dir.file("store.db"));
    EXPECT_EQ(0600u, modeOf(dir.file("store.db")));
    EXPECT_EQ("{\"Integral\":3,\"code\":\"0\"}", upload(key, "3").body) << "and still serves its sessions";
}

TEST_F(StoreHardening, AnUploadPastTheIntRangeIsRefusedAndTheTotalKept) {
    std::string key = loggedIn("p@example.com");
    store->close();
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_open(dir.file("store.db").c_str(), &db));
        ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, "UPDATE accounts SET points = 2147483600", nullptr, nullptr, nullptr));
        sqlite3_close(db);
    }
    openStore(dir.file("store.db"));
    GatewayReply r = upload(key, "48");
    EXPECT_EQ(200, r.httpStatus) << r.body;
    EXPECT_EQ(std::string::npos, r.body.find("Integral")) << r.body;
    EXPECT_EQ(std::string::npos, r.body.find("code")) << r.body;
    int64_t points = 0;
    ASSERT_TRUE(store->getPoints("p@example.com", points));
    EXPECT_EQ(2147483600, points);
    EXPECT_EQ("{\"Integral\":2147483647,\"code\":\"0\"}", upload(key, "47").body) << "up to INT_MAX is fine";
    EXPECT_EQ(std::string::npos, upload(key, "1").body.find("Integral"));
    ASSERT_TRUE(store->getPoints("p@example.com", points));
    EXPECT_EQ(INT_MAX, points);
}

} // namespace

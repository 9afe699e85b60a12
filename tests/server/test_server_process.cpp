// The built tangseng-server as a process on 127.0.0.1 with an ephemeral port: both HTTP verbs,
// a clean stop, durability across kill -9 at any moment, and a bounded concurrent load.
#include "ServerTestKit.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <map>
#include <mutex>
#include <random>
#include <thread>

using namespace servertest;

namespace {

// Fast hashes keep the tests short; the production default is 100000.
const std::vector<std::string> kFastHash = {"--pbkdf2-iterations", "2000"};

// The test runs one client through a session, a POST registration, a login and a GET of the login
// state, then checks two routes that do not go through GatewayClient.
TEST(ServerProcess, AnswersGetAndPostOnTheGatewayPath) {
    ScratchDir dir;
    ServerProcess server(dir.file("s.db"), kFastHash);
    ASSERT_TRUE(server.start());
    GatewayClient c(server.port());
    ASSERT_TRUE(c.openSession());
    EXPECT_EQ(200, c.last.status);
    EXPECT_EQ("0", c.registerAccount("13900000001", "password1")) << c.last.body; // POST
    EXPECT_EQ("0", c.login("13900000001", "password1"));
    EXPECT_EQ(1, c.loginState()); // GET
    // The same signed call as GET works too, and other paths are not the gateway.
    HttpReply r = httpGet(
        server.port(), signedQuery("org.zerantu.user.integral", c.sessionKey, {{"date", "20140601"}}), true);
    // The account was registered in this test and has uploaded nothing, so the points query
    // answers Integral 0 with code 0.
    EXPECT_EQ("{\"Integral\":0,\"code\":\"0\"}", r.body);
    // A plain httplib client asks for a path outside the gateway and must get 404, so the server
    // does not route every path to the gateway.
    httplib::Client cli("127.0.0.1", server.port());
    auto res = cli.Get("/other");
    ASSERT_TRUE(res);
    EXPECT_EQ(404, res->status);
    EXPECT_EQ(0, server.stop()) << "SIGTERM stops the server cleanly";
}

TEST(ServerProcess, RefusesABadConfiguration) {
    ScratchDir dir;
    // The only option given is an app secret that is not hex, so start() must report failure
    // rather than a running server.
    ServerProcess server(dir.file("s.db"), {"--app-secret", "not-hex"});
    EXPECT_FALSE(server.start());
}

// Four accounts upload concurrently while the server is killed with SIGKILL at a random moment.
// Afterwards each stored total must be at least what was acknowledged and at most one upload more,
// and a restarted server must report the file's totals.
TEST(ServerProcess, CommittedAccountsAndPointsSurviveKillAtAnyMoment) {
    ScratchDir dir;
    std::string db = dir.file("s.db");
    ServerProcess server(db, kFastHash);
    ASSERT_TRUE(server.start());
    const int kAccounts = 4;
    std::vector<std::string> accounts;
    for (int i = 0; i < kAccounts; ++i) {
        accounts.push_back("kill" + std::to_string(i) + "@example.com");
        GatewayClient c(server.port());
        ASSERT_TRUE(c.openSession());
        ASSERT_EQ("0", c.registerAccount(accounts.back(), "password1"));
    }
    // Each account uploads in its own thread until the server dies under it.
    std::vector<long long> acked(kAccounts, 0), attempted(kAccounts, 0);
    std::vector<std::thread> threads;
    // started counts the threads that logged in. cutOff counts the threads whose upload failed,
    // which the kill should cause in all four.
    std::atomic<int> started{0}, cutOff{0};
    for (int i = 0; i < kAccounts; ++i) {
        threads.emplace_back([&, i] {
            GatewayClient c(server.port());
            if (!c.openSession() || c.login(accounts[i], "password1") != "0") {
                return;
            }
            ++started;
            for (int n = 0; n < 50000; ++n) { // bounded: stops by itself even if the kill never comes
                // Amounts cycle from 1 to 7, so the one upload in flight at the kill adds at most
                // 7, the bound checked after the kill.
                long long amount = 1 + (n % 7);
                // attempted grows before the call and acked only after a reply with a non-negative
                // total. An upload the server committed but never answered therefore counts in
                // attempted alone.
                attempted[i] += amount;
                if (c.upload(amount) < 0) {
                    ++cutOff;
                    break;
                }
                acked[i] += amount;
            }
        });
    }
    // The kill waits until every thread has started, then a further 150 to 349 ms, so it lands
    // inside the upload loops. If the wait times out, the kill still comes at once so the threads
    // end, and the ASSERT after the joins reports it.
    bool allStarted = waitUntil([&] { return started == kAccounts; }, std::chrono::seconds(30));
    if (allStarted) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150 + std::random_device{}() % 200));
    }
    server.kill(SIGKILL);
    // Every thread is joined before any ASSERT can return, because a std::thread destroyed while
    // still joinable terminates the program.
    for (auto& t : threads) {
        t.join();
    }
    ASSERT_TRUE(allStarted) << "every account logged in and began uploading";
    EXPECT_EQ(kAccounts, cutOff.load()) << "the kill came in the middle of the uploads";

    // Read what the file holds after the kill, then check the restarted server serves it.
    sqlite3* handle = nullptr;
    // The file is opened directly with no server running, so these totals are what was stored at
    // the moment of the kill.
    ASSERT_EQ(SQLITE_OK, sqlite3_open(db.c_str(), &handle));
    for (int i = 0; i < kAccounts; ++i) {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(handle, "SELECT points FROM accounts WHERE account = ?", -1,
                                                &st, nullptr));
        sqlite3_bind_text(st, 1, accounts[i].c_str(), -1, SQLITE_TRANSIENT);
        ASSERT_EQ(SQLITE_ROW, sqlite3_step(st)) << accounts[i];
        long long points = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        EXPECT_GE(points, acked[i]) << "an acknowledged upload was lost";
        EXPECT_LE(points, attempted[i]);
        EXPECT_LE(points - acked[i], 7) << "at most the one upload in flight";
        // acked takes the stored total, so the restarted server is compared with the file, not
        // with the replies. For example, 120 acknowledged plus a committed but unanswered 5
        // becomes 125.
        acked[i] = points;
    }
    sqlite3_close(handle);

    ServerProcess again(db, kFastHash);
    ASSERT_TRUE(again.start());
    for (int i = 0; i < kAccounts; ++i) {
        GatewayClient c(again.port());
        ASSERT_TRUE(c.openSession());
        ASSERT_EQ("0", c.login(accounts[i], "password1"));
        EXPECT_EQ(acked[i], c.points());
    }
}

// Bounded load, loopback only: a fixed number of clients and requests; stops by itself.
TEST(ServerLoad, ConcurrentRegistrationsLoginsAndUploads) {
    ScratchDir dir;
    std::string db = dir.file("load.db");
    ServerProcess server(db, kFastHash);
    ASSERT_TRUE(server.start());

    // 16 clients each register 3 accounts of their own and race for 6 shared ones, then upload 8
    // times per account. That makes 16*3+6 = 54 accounts expected.
    const int kClients = 16, kOwnAccounts = 3, kContested = 6, kUploads = 8;
    std::mutex m;
    std::map<std::string, long long> ackedSum; // account -> sum of acknowledged uploads
    std::map<std::string, int> created;        // account -> number of "0" replies
    std::atomic<int> failures{0};
    // The deadline caps only the uploads to a client's own accounts; the shared-account loop
    // always makes its 8 uploads.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);

    std::vector<std::thread> clients;
    for (int t = 0; t < kClients; ++t) {
        clients.emplace_back([&, t] {
            // The generator is seeded by the thread index, so each client's amounts repeat from
            // run to run.
            std::mt19937 rng(static_cast<unsigned>(t));
            GatewayClient c(server.port());
            if (!c.openSession()) {
                ++failures;
                return;
            }
            std::vector<std::string> mine;
            for (int a = 0; a < kOwnAccounts; ++a) {
                // For example, t=3 and a=2 gives 13901000302, so no two clients share an own
                // account.
                std::string acc = "1390" + std::to_string(1000000 + t * 100 + a);
                mine.push_back(acc);
            }
            // Everyone races for the contested accounts; only one may win each.
            for (int k = 0; k < kContested; ++k) {
                std::string acc = "shared" + std::to_string(k) + "@example.com";
                std::string code = c.registerAccount(acc, "password" + std::to_string(k));
                std::lock_guard<std::mutex> lock(m);
                if (code == "0") {
                    ++created[acc];
                } else if (code != "100005") {
                    ++failures;
                }
            }
            for (const auto& acc : mine) {
                std::string code = c.registerAccount(acc, "pw-" + acc);
                std::lock_guard<std::mutex> lock(m);
                if (code == "0") {
                    ++created[acc];
                } else {
                    ++failures;
                }
            }
            for (const auto& acc : mine) {
                GatewayClient s(server.port());
                if (!s.openSession() || s.login(acc, "pw-" + acc) != "0" || s.loginState() != 1) {
                    ++failures;
                    continue;
                }
                long long sum = 0;
                for (int u = 0; u < kUploads && std::chrono::steady_clock::now() < deadline; ++u) {
                    // Amounts run from 0 to 20, zero included. Only this session uploads to its
                    // own account, so each reply must equal the running sum.
                    long long amount = rng() % 21;
                    long long total = s.upload(amount);
                    if (total >= 0) {
                        sum += amount;
                        EXPECT_EQ(sum, total) << "each reply carries the new total";
                    }
                }
                std::lock_guard<std::mutex> lock(m);
                ackedSum[acc] += sum;
            }
            // Contested accounts also take uploads from every client at once.
            GatewayClient s(server.port());
            // Client t uses shared account t % 6, so accounts 0 to 3 take uploads from three
            // clients and accounts 4 and 5 from two.
            std::string acc = "shared" + std::to_string(t % kContested) + "@example.com";
            if (s.openSession() && s.login(acc, "password" + std::to_string(t % kContested)) == "0") {
                long long sum = 0;
                for (int u = 0; u < kUploads; ++u) {
                    // Replies are not checked against a running sum here, since other clients
                    // upload to the same account in between.
                    if (s.upload(3) >= 0) {
                        sum += 3;
                    }
                }
                std::lock_guard<std::mutex> lock(m);
                ackedSum[acc] += sum;
            } else {
                ++failures;
            }
        });
    }
    for (auto& c : clients) {
        c.join();
    }
    EXPECT_EQ(0, failures);
    // created has one entry per account with at least one "0" reply, so a size of 54 means every
    // account was created. The loop then requires exactly one creation each.
    EXPECT_EQ(static_cast<size_t>(kClients * kOwnAccounts + kContested), created.size());
    for (const auto& kv : created) {
        EXPECT_EQ(1, kv.second) << kv.first << " created more than once";
    }
    // The server is stopped first, so the file is read with no server writing to it.
    ASSERT_EQ(0, server.stop());

    sqlite3* handle = nullptr;
    ASSERT_EQ(SQLITE_OK, sqlite3_open(db.c_str(), &handle));
    sqlite3_stmt* st = nullptr;
    // Grouping by account makes a duplicate row show as a count above 1. The summed points must
    // equal what the clients saw acknowledged.
    ASSERT_EQ(SQLITE_OK, sqlite3_prepare_v2(
                             handle, "SELECT account, COUNT(*), SUM(points) FROM accounts GROUP BY account",
                             -1, &st, nullptr));
    size_t rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        std::string acc = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        EXPECT_EQ(1, sqlite3_column_int(st, 1)) << acc;
        EXPECT_EQ(ackedSum[acc], sqlite3_column_int64(st, 2)) << acc;
    }
    sqlite3_finalize(st);
    sqlite3_close(handle);
    // Equal counts mean the file holds no account that no client was told it had created.
    EXPECT_EQ(created.size(), rows);
}

} // namespace

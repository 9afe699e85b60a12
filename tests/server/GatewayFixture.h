// A gateway over a store in a scratch directory, driven in-process with a clock the test sets:
// the base of the store and session tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Gateway.h"
#include "ServerConfig.h"
#include "ServerTestKit.h"
#include "Store.h"

namespace servertest {

using tsserver::Gateway;
using tsserver::GatewayReply;
using tsserver::ServerConfig;
using tsserver::Store;

class GatewayFixture : public ::testing::Test {
  protected:
    using Params = std::vector<std::pair<std::string, std::string>>;

    void SetUp() override {
        config.pbkdf2Iterations = 2000;
        openStore(dir.file("store.db"));
    }
    // (Re)opens the store at the path, with a new gateway over it.
    void openStore(const std::string& path) {
        gateway.reset();
        store.reset(new Store());
        std::string err;
        ASSERT_TRUE(store->open(path, err)) << err;
        gateway.reset(new Gateway(config, *store, [this] { return now; }));
    }
    GatewayReply call(const std::string& method, const std::string& key, const Params& params,
                      const std::string& address = "127.0.0.1") {
        return gateway->handle(signedQuery(method, key, params), address);
    }
    // A new session that has not logged in.
    std::string anonymous(const std::string& address = "127.0.0.1") {
        return jsonString(call("org.zerantu.user.session", "", {{"uuid", "12345"}, {"time", "365"}}, address).body,
                          "uuid");
    }
    // A new session of a registered, logged-in account.
    std::string loggedIn(const std::string& account) {
        std::string key = anonymous();
        call("org.zerantu.user.register", key, {{"account", account}, {"pwd", "password1"}, {"website_id", "z"}});
        EXPECT_EQ("{\"code\":\"0\"}",
                  call("org.zerantu.user.login", key,
                       {{"user_name", account}, {"pwd", "password1"}, {"login_status", "1"}})
                      .body);
        return key;
    }

    ScratchDir dir;
    ServerConfig config;
    int64_t now = 1700000000;
    std::unique_ptr<Store> store;
    std::unique_ptr<Gateway> gateway;
};

} // namespace servertest

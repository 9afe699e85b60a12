// Fixture of the request tests: a fresh writable directory per test for the reply files, the
// hand-off flush scheduled on the engine, GameManager inputs reset, the server settings pointed
// at a port of the test's choice with short time-outs, and helpers that start a call through
// DownLoadManager and pump frames until its thread has ended and its outcome has arrived.
#pragma once

#include "DownLoadManager.h"
#include "GameManager.h"
#include "GameServerApi.h"
#include "NetTestKit.h"
#include "NotificationTransfer.h"
#include "TestSupport.h"

#include <memory>
#include <string>

class RequestTest : public EngineTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Points the client at 127.0.0.1:port with the given time-outs (ms).
    void useServer(int port, long connectTimeoutMs = 2000, long timeoutMs = 5000);
    GameServerSettings& settings() { return m_settings; }
    void applySettings() { GameServerApi::setSettings(m_settings); }

    std::string replyFile(const char* name) const { return m_dir + name; }
    std::string readReply(const char* name) const;
    void writeReply(const char* name, const std::string& text) const;

    // Starts one call (create + start) and pumps frames until its thread has ended and, when
    // expectNotification, one more delivery has arrived. Returns the names delivered meanwhile.
    std::vector<std::string> session(bool expectNotification = true);
    std::vector<std::string> logInState(bool expectNotification = true);
    std::vector<std::string> logIn(const std::string& account, const std::string& password,
                                   bool expectNotification = true);
    std::vector<std::string> registration(const std::string& account, const std::string& password,
                                          bool expectNotification = true);
    std::vector<std::string> getIntegral(bool expectNotification = true);
    std::vector<std::string> updateIntegral(int points);

    // Pumps a few more frames and returns what was delivered in them.
    std::vector<std::string> settle(int frames = 10);

    GameManager* gm = nullptr;
    DownLoadManager* manager = nullptr;
    std::unique_ptr<nettest::Deliveries> deliveries;

  private:
    std::vector<std::string> runCall(ThreadBase* (*getter)(DownLoadManager*),
                                     void (DownLoadManager::*create)(), void (DownLoadManager::*start)(),
                                     bool expectNotification);
    std::string m_dir;
    GameServerSettings m_settings;
};

// Fault tests: a server that is not running, one that stalls past the time-out, HTTP 500, a
// truncated body, a body that is not JSON, a wrong signature, a password with "&", "#", a space
// and a multi-byte character, and the request exactly as it goes on the wire. Each ends in the
// right notification; nothing hangs; no stale reply file is read as success.
#include "RequestFixture.h"

#include "MD5.h"
#include "NetNotifications.h"
#include "ServerTestKit.h"
#include "ThreadBase.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <sys/stat.h>

namespace N = NetNotifications;
using Names = std::vector<std::string>;
using nettest::RawHttpPeer;

namespace {

class NetFaults : public RequestTest {};

TEST_F(NetFaults, ServerNotRunningGivesEachCallsTransferFailure) {
    // closedPort gives a port with no listener, so every call below fails at connect time rather
    // than on its reply.
    useServer(nettest::closedPort());
    writeReply("login.ini", "{\"code\":\"0\"}"); // a stale success from an earlier run
    writeReply("session.ini", "{\"uuid\":\"0123456789abcdef0123456789abcdef\"}");
    // Each call's failure has its own notification name, and the expected list holds only that one
    // name, so no success is posted along with it.
    EXPECT_EQ(Names{N::kNotGetSessionKey}, session());
    EXPECT_EQ("", readReply("session.ini")) << "the file is truncated before the transfer";
    EXPECT_EQ(Names{N::kNotGetLogInState}, logInState());
    EXPECT_EQ(Names{N::kNotLogIn}, logIn("13800138000", "secret12"));
    EXPECT_EQ("", readReply("login.ini")) << "no stale reply file survives a failed call";
    EXPECT_EQ(Names{N::kRegisterError}, registration("13800138000", "secret12"));
    EXPECT_EQ(Names{N::kNoGetIntegral}, getIntegral());
    // The points upload posts no notification either way, so an empty list is the only sign here,
    // and the stored points must stay at 0.
    EXPECT_EQ(Names{}, updateIntegral(20)) << "the upload reports nothing";
    EXPECT_EQ(0, gm->getIntegral());
}

TEST_F(NetFaults, AServerThatStallsPastTheTimeOutIsATransferFailure) {
    // The peer accepts the connection and reads the request but never answers, so only the
    // client-side time-out can end each call.
    RawHttpPeer peer("", /*stall=*/true);
    // The two extra arguments set the call time-outs; each of the six calls is bounded by them,
    // which keeps the whole sequence under the ten-second check below.
    useServer(peer.port(), 1000, 400);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Names{N::kNotGetSessionKey}, session());
    EXPECT_EQ(Names{N::kNotLogIn}, logIn("13800138000", "secret12"));
    EXPECT_EQ(Names{N::kRegisterError}, registration("13800138000", "secret12"));
    EXPECT_EQ(Names{N::kNoGetIntegral}, getIntegral());
    EXPECT_EQ(Names{N::kNotGetLogInState}, logInState());
    EXPECT_EQ(Names{}, updateIntegral(3));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    // Six calls were made, so six request lines show that each one connected and sent its request
    // before timing out, rather than failing earlier.
    EXPECT_EQ(6u, peer.requestLines().size()) << "each call reached the peer and timed out there";
}

TEST_F(NetFaults, Http500WithAnErrorPage) {
    // A 500 status with an HTML body does not give the transfer-failure names: login gets
    // kLogInError and registration kRegisterFail. Each call reads the body and finds none of the
    // keys it needs.
    RawHttpPeer peer(nettest::httpReply("500 Internal Server Error", "<html>Internal Server Error</html>"));
    useServer(peer.port());
    // A preset key shows that a session reply without a uuid leaves the key already in memory
    // untouched.
    gm->setSessionKey("keep");
    EXPECT_EQ(Names{N::kNotGetSessionKey}, session()) << "no uuid: reported as the call's failure";
    EXPECT_EQ("keep", gm->getSessionKey());
    EXPECT_EQ(Names{N::kNotGetLogInState}, logInState());
    // kLogInError is the outcome for a delivered reply with no code; kNotLogIn is kept for
    // transfer failures and unrecognised codes.
    EXPECT_EQ(Names{N::kLogInError}, logIn("13800138000", "secret12"))
        << "a reply without a code";
    EXPECT_EQ(Names{N::kRegisterFail}, registration("13800138000", "secret12"));
    // The points are preset to 9 so the final check shows that neither the missing Integral nor
    // the failed upload changed them.
    gm->setIntegral(9);
    // A reply without an Integral key posts nothing at all, so the expected list is empty rather
    // than kNoGetIntegral.
    EXPECT_EQ(Names{}, getIntegral(false)) << "no Integral: nothing posted, points unchanged";
    EXPECT_EQ(Names{}, updateIntegral(3));
    EXPECT_EQ(9, gm->getIntegral());
}

TEST_F(NetFaults, ATruncatedBodyIsATransferFailureEvenIfItsStartLooksLikeSuccess) {
    // Content-Length promises 200 bytes but fewer are sent before the peer closes, so the transfer
    // fails even though the part that arrives starts a well-formed success reply.
    std::string cut = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 200\r\n\r\n"
                      "{\"code\":\"0\",\"uuid\":\"0123456789abcdef0123456789abcdef\",\"status\":1,"
                      "\"Integral\":50,\"code\":\"0\"";
    RawHttpPeer peer(cut);
    useServer(peer.port());
    EXPECT_EQ(Names{N::kNotGetSessionKey}, session());
    // The key is still "0" because the partial body is never parsed for its uuid.
    EXPECT_EQ("0", gm->getSessionKey());
    EXPECT_EQ(Names{N::kNotLogIn}, logIn("13800138000", "secret12"));
    // The partial reply is not kept in login.ini either.
    EXPECT_EQ("", readReply("login.ini"));
    EXPECT_EQ(Names{N::kRegisterError}, registration("13800138000", "secret12"));
    EXPECT_EQ(Names{N::kNoGetIntegral}, getIntegral());
    EXPECT_EQ(Names{}, updateIntegral(3));
    // The Integral of 50 in the cut-off body is never applied.
    EXPECT_EQ(0, gm->getIntegral());
}

TEST_F(NetFaults, ABodyThatIsNotJson) {
    // A 200 reply whose body cannot be parsed gives the same outcomes as the 500 page: each call
    // counts as delivered but finds no usable key.
    RawHttpPeer peer(nettest::httpReply("200 OK", "this is not json"));
    useServer(peer.port());
    EXPECT_EQ(Names{N::kNotGetSessionKey}, session());
    EXPECT_EQ(Names{N::kNotGetLogInState}, logInState());
    EXPECT_EQ(Names{N::kLogInError}, logIn("13800138000", "secret12"));
    EXPECT_EQ(Names{N::kRegisterFail}, registration("13800138000", "secret12"));
    EXPECT_EQ(Names{}, getIntegral(false));
}

TEST_F(NetFaults, KeysTooCloseToTheEndReadAsAbsent) {
    // Each key is followed at once by the next key and never by a value, so every key here must
    // read as absent.
    RawHttpPeer peer(nettest::httpReply("200 OK", "{\"uuid\":\"code\":\"status\":"));
    useServer(peer.port());
    EXPECT_EQ(Names{N::kNotGetLogInState}, logInState());
    // The code value opens a quote and the body ends there, so code counts as missing and the
    // login gets kLogInError, as with no code at all.
    peer.setResponse(nettest::httpReply("200 OK", "{\"x\":1,\"code\":\""));
    EXPECT_EQ(Names{N::kLogInError}, logIn("13800138000", "secret12"));
    // The same for uuid: an opened but unfinished value gives no session key.
    peer.setResponse(nettest::httpReply("200 OK", "{\"uuid\":\""));
    EXPECT_EQ(Names{N::kNotGetSessionKey}, session());
}

TEST_F(NetFaults, UnknownReplyCodesAreReportedAsFailures) {
    // 100002 is neither of the two login codes with outcomes of their own (0 succeeds and 100001
    // is a login error), so it falls through to kNotLogIn.
    RawHttpPeer peer(nettest::httpReply("200 OK", "{\"code\":\"100002\"}"));
    useServer(peer.port());
    EXPECT_EQ(Names{N::kNotLogIn}, logIn("13800138000", "secret12"))
        << "a login code other than 0 and 100001";
    EXPECT_EQ(Names{N::kRegisterFail}, registration("13800138000", "secret12")) << "any other registration code";
}

TEST_F(NetFaults, AWrongSignatureIsRefusedByTheRealServer) {
    // This runs the real server process on a database in a scratch directory; fewer PBKDF2
    // iterations make each stored password cheaper to hash.
    servertest::ScratchDir dir;
    servertest::ServerProcess server(dir.file("sig.db"), {"--pbkdf2-iterations", "2000"});
    ASSERT_TRUE(server.start());
    useServer(server.port());
    // A session and a registration must succeed first, so the refusals below can only come from
    // the changed signature.
    ASSERT_EQ(Names{N::kGetSessionKey}, session());
    ASSERT_EQ(Names{N::kRegister}, registration("13800138000", "secret12"));
    settings().appSecret = "00000000000000000000000000000000";
    // applySettings passes the changed secret to the calls; from here on every request is signed
    // with a secret the server does not share.
    applySettings();
    std::string key = gm->getSessionKey();
    EXPECT_EQ(Names{N::kNotGetSessionKey}, session());
    // The refused session call leaves the key from before in memory.
    EXPECT_EQ(key, gm->getSessionKey());
    EXPECT_EQ(Names{N::kNotGetLogInState}, logInState());
    EXPECT_EQ(Names{N::kLogInError}, logIn("13800138000", "secret12"));
    // A different mobile number is used, so the refusal cannot come from the account already
    // existing.
    EXPECT_EQ(Names{N::kRegisterFail}, registration("13900139000", "secret12"));
    EXPECT_EQ(Names{}, getIntegral(false));
    // The default secret is put back from a fresh GameServerSettings, and then only the app key is
    // changed, to check that key on its own.
    settings().appSecret = GameServerSettings().appSecret;
    settings().appKey = "00000000000000000000000000000000";
    applySettings();
    EXPECT_EQ(Names{N::kLogInError}, logIn("13800138000", "secret12")) << "a wrong app key too";
}

TEST_F(NetFaults, ARequestOnTheWireIsSignedOverEncodedValuesAndCarriesThemEncoded) {
    RawHttpPeer peer(nettest::httpReply("200 OK", "{\"code\":\"0\"}"));
    useServer(peer.port());
    gm->setSessionKey("0123456789abcdef0123456789abcdef");
    // The account holds a space and "@"; the password holds "&", "#", "=" and a multi-byte
    // character, all of which must be encoded in a query string.
    const std::string account = "a b@example.com", password = "p&w #d=密";
    ASSERT_EQ(Names{N::kLogIn}, logIn(account, password));
    ASSERT_EQ(1u, peer.requestLines().size());
    std::string line = peer.requestLines()[0];
    // The login goes out as a POST, but every parameter rides in the request line's query, which
    // is why the line alone is enough to check.
    EXPECT_EQ(0u, line.find("POST /gateway/router?app_key=")) << line;
    // A space becomes "+", reserved characters are percent-encoded and the multi-byte character
    // goes out as percent-encoded UTF-8 bytes.
    std::string encPwd = "p%26w+%23d%3D%E5%AF%86", encUser = "a+b%40example.com";
    EXPECT_EQ(encPwd, nettest::queryValue(line, "pwd"));
    EXPECT_EQ(encUser, nettest::queryValue(line, "user_name"));
    EXPECT_EQ("1", nettest::queryValue(line, "login_status"));
    GameServerSettings s;
    // The sign is the MD5 hex of secret + the call's own parameters sorted by name (login_status,
    // pwd, user_name) joined as name=value with "&", using the encoded values, + secret; the
    // common parameters are not in it.
    EXPECT_EQ(md5Hex(s.appSecret + "login_status=1&pwd=" + encPwd + "&user_name=" + encUser + s.appSecret),
              nettest::queryValue(line, "sign"));
    // The common parameters in the protocol's order, then the call's own in its URL order.
    size_t q = line.find('?');
    // The query runs from just after '?' to the last space, which sits before the HTTP version.
    std::string query = line.substr(q + 1, line.rfind(' ') - q - 1);
    // The common parameters start the query in this fixed order, and the session key in use is
    // included.
    EXPECT_EQ(0u, query.find("app_key=" + s.appKey + "&method=org.zerantu.user.login&session_key=" +
                             gm->getSessionKey() + "&timestamp="));
    EXPECT_NE(std::string::npos, query.find("&v=v1.0&format=json&sign_method=md5&sign="));
    EXPECT_NE(std::string::npos, query.find("&user_name=" + encUser + "&pwd=" + encPwd + "&login_status=1"));
    // The timestamp must be within five seconds of the clock and equal to the time the login call
    // recorded for its request.
    long ts = std::stol(nettest::queryValue(line, "timestamp"));
    EXPECT_LE(std::labs(ts - static_cast<long>(std::time(nullptr))), 5L);
    EXPECT_EQ(ts, manager->getLogInCall()->getRequestTime());
}

TEST_F(NetFaults, TheSessionCallSends12345FirstAndThePreviousUuidNext) {
    const std::string uuid = "fedcba9876543210fedcba9876543210";
    RawHttpPeer peer(nettest::httpReply("200 OK", "{\"uuid\":\"" + uuid + "\",\"code\":\"0\"}"));
    useServer(peer.port());
    // With no earlier session reply stored, this first call sends uuid 12345.
    ASSERT_EQ(Names{N::kGetSessionKey}, session());
    EXPECT_EQ(uuid, gm->getSessionKey());
    ASSERT_EQ(Names{N::kGetSessionKey}, session());
    auto lines = peer.requestLines();
    ASSERT_EQ(2u, lines.size());
    GameServerSettings s;
    EXPECT_EQ(0u, lines[0].find("GET /gateway/router?app_key="));
    EXPECT_EQ("12345", nettest::queryValue(lines[0], "uuid"));
    // The time parameter goes out as a fixed value in every session request.
    EXPECT_EQ("365", nettest::queryValue(lines[0], "time"));
    EXPECT_EQ("", nettest::queryValue(lines[0], "session_key"));
    // The first request must have no session_key parameter at all; the check before it would also
    // pass with an empty one.
    EXPECT_EQ(std::string::npos, lines[0].find("session_key"));
    // Only time and uuid, in name order, are signed.
    EXPECT_EQ(md5Hex(s.appSecret + "time=365&uuid=12345" + s.appSecret),
              nettest::queryValue(lines[0], "sign"));
    // The second request sends the uuid from the first reply.
    EXPECT_EQ(uuid, nettest::queryValue(lines[1], "uuid"));
    EXPECT_EQ(md5Hex(s.appSecret + "time=365&uuid=" + uuid + s.appSecret),
              nettest::queryValue(lines[1], "sign"));
    // After a failed call the file is empty again, so the next call starts over with 12345.
    useServer(nettest::closedPort());
    // The failed call empties session.ini, so the following successful call has no previous uuid
    // and sends 12345 again.
    ASSERT_EQ(Names{N::kNotGetSessionKey}, session());
    useServer(peer.port());
    ASSERT_EQ(Names{N::kGetSessionKey}, session());
    EXPECT_EQ("12345", nettest::queryValue(peer.requestLines().back(), "uuid"));
}

TEST_F(NetFaults, TheOtherCallsOnTheWire) {
    // One canned reply serves all three calls: it carries both an Integral of 12 and code 0.
    RawHttpPeer peer(nettest::httpReply("200 OK", "{\"Integral\":12,\"code\":\"0\"}"));
    useServer(peer.port());
    gm->setSessionKey("0123456789abcdef0123456789abcdef");
    GameServerSettings s;
    ASSERT_EQ(Names{N::kGetIntegral}, getIntegral());
    EXPECT_EQ(12, gm->getIntegral());
    // An upload of 0 still makes a request, which the checks on lines[1] below look at.
    EXPECT_EQ(Names{}, updateIntegral(0));
    ASSERT_EQ(Names{N::kRegister}, registration("r b@example.com", "x&y"));
    auto lines = peer.requestLines();
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(0u, lines[0].find("GET "));
    // The points fetch is a GET whose only signed parameter is the fixed date value.
    EXPECT_EQ("20140601", nettest::queryValue(lines[0], "date"));
    EXPECT_EQ(md5Hex(s.appSecret + "date=20140601" + s.appSecret), nettest::queryValue(lines[0], "sign"));
    EXPECT_EQ("0", nettest::queryValue(lines[1], "integral")) << "points 0 send integral=0";
    EXPECT_EQ(md5Hex(s.appSecret + "integral=0" + s.appSecret), nettest::queryValue(lines[1], "sign"));
    EXPECT_EQ(0u, lines[2].find("POST "));
    EXPECT_EQ("zerantu", nettest::queryValue(lines[2], "website_id"));
    // account sorts before pwd and website_id, and the values are signed in encoded form, as in
    // the login.
    EXPECT_EQ(md5Hex(s.appSecret + "account=r+b%40example.com&pwd=x%26y&website_id=zerantu" + s.appSecret),
              nettest::queryValue(lines[2], "sign"));
}

TEST_F(NetFaults, AReplyFileThatCannotBeCreatedStillMakesTheCallAndKeepsTheUuidInMemory) {
    RawHttpPeer peer(nettest::httpReply("200 OK", "{\"uuid\":\"0123456789abcdef0123456789abcdef\",\"code\":\"0\"}"));
    useServer(peer.port());
    // A directory at the reply path makes opening the file for writing fail, while the call itself
    // can still go out.
    ASSERT_EQ(0, mkdir(replyFile("login.ini").c_str(), 0700)); // a directory where the file should be
    ASSERT_EQ(0, mkdir(replyFile("session.ini").c_str(), 0700));
    EXPECT_EQ(Names{N::kLogIn}, logIn("13800138000", "secret12"));
    EXPECT_EQ(Names{N::kGetSessionKey}, session());
    EXPECT_EQ(Names{N::kGetSessionKey}, session());
    auto lines = peer.requestLines();
    ASSERT_EQ(3u, lines.size()) << "every call was sent";
    // The first session call sends 12345 because session.ini holds no readable earlier reply.
    EXPECT_EQ("12345", nettest::queryValue(lines[1], "uuid"));
    EXPECT_EQ("0123456789abcdef0123456789abcdef", nettest::queryValue(lines[2], "uuid"))
        << "the previous session reply, kept in memory";

    // A failed session call forgets it, as it empties a writable file.
    peer.setResponse("");
    EXPECT_EQ(Names{N::kNotGetSessionKey}, session());
    peer.setResponse(nettest::httpReply("200 OK", "{\"uuid\":\"fedcba9876543210fedcba9876543210\"}"));
    EXPECT_EQ(Names{N::kGetSessionKey}, session());
    lines = peer.requestLines();
    // The failed call also reached the peer, so there are five request lines.
    ASSERT_EQ(5u, lines.size());
    // The fifth request starts over with 12345, showing that the failure dropped the in-memory
    // uuid.
    EXPECT_EQ("12345", nettest::queryValue(lines[4], "uuid"));
}

// Passed to ThreadBase in place of pthread_create; it refuses every thread with EAGAIN and never
// runs the start routine.
int failingCreate(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) {
    return EAGAIN;
}

TEST_F(NetFaults, AThreadThatCannotBeCreatedIsReportedAsTheCallsFailure) {
    useServer(nettest::closedPort());
    // The hook must be in place before the start calls and removed before settle, so threads made
    // later are created normally.
    ThreadBase::setCreateFunctionForTesting(&failingCreate);
    manager->createGetSessionKey();
    manager->startGetSessionKey();
    manager->createLogIn();
    manager->startLogIn();
    manager->createUpdateIntegral();
    manager->startUpdateIntegral();
    ThreadBase::setCreateFunctionForTesting(nullptr);
    // Only two names arrive: the session and login failures. The failed upload posts nothing, as
    // it does on a failed transfer.
    EXPECT_EQ((Names{N::kNotGetSessionKey, N::kNotLogIn}), settle(2));
    manager->createGetSessionKey(); // the unstarted objects are reclaimed at once
    // reclaimFinished returns how many replaced calls are still held; 0 means the unstarted ones
    // were freed.
    EXPECT_EQ(0u, manager->reclaimFinished());
}

TEST_F(NetFaults, ReplacedCallsAreReclaimedOnlyAfterTheirThreadHasEnded) {
    RawHttpPeer peer("", /*stall=*/true);
    // The peer never answers, so each getIntegral thread runs until the time-outs given here end
    // it.
    useServer(peer.port(), 1000, 600);
    manager->createGetIntegral();
    manager->startGetIntegral();
    manager->createGetIntegral(); // two quick presses: two independent threads
    manager->startGetIntegral();
    // The count is what stays held: the replaced first call cannot be freed while its thread runs.
    EXPECT_EQ(1u, manager->reclaimFinished()) << "the first is still running: kept";
    // Both threads time out independently and each posts its own kNoGetIntegral.
    ASSERT_TRUE(nettest::pumpUntil([&] { return deliveries->count(N::kNoGetIntegral) == 2; }, 10));
    // Once both threads have ended, reclaiming frees the held call and the count drops to 0.
    ASSERT_TRUE(nettest::pumpUntil([&] { return manager->reclaimFinished() == 0; }, 5));
}

} // namespace

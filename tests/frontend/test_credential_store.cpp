// The credential stores: the encrypted file (round trip, one account, damaged files read as
// absent, file modes, nothing in clear), the choice without a session bus, and the secret
// service cases, which run only where a bus offers an unlocked service (the secret-service
// test runs them under a private bus).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "FileCredentialStore.h"
#include "LoginTestKit.h"
#include "NetTestKit.h"
#include "SecretServiceCredentialStore.h"
#include "TestSupport.h"

USING_NS_CC;

namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
void writeAll(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
}
mode_t modeOf(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
}

class FileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = nettest::makeCaseDir(CCFileUtils::sharedFileUtils()->getWritablePath(), "cred-");
        ASSERT_NE("", dir);
    }
    std::string dir;
};

const char* const kPassword = "Pa55-word&=#+ 密码";

// The round trip every store keeps: nothing at first, an account stored and read back, and a
// second account replacing the first. With `missClears`, a read that finds nothing also
// empties the password.
void expectOneAccountAtATime(CredentialStore& store, bool missClears) {
    std::string pw;
    EXPECT_FALSE(store.get("13712345678", pw));
    ASSERT_TRUE(store.put("13712345678", kPassword));
    ASSERT_TRUE(store.get("13712345678", pw));
    EXPECT_EQ(kPassword, pw);

    // A second account replaces the first.
    ASSERT_TRUE(store.put("a@example.com", "second"));
    EXPECT_FALSE(store.get("13712345678", pw));
    if (missClears) {
        EXPECT_EQ("", pw);
    }
    ASSERT_TRUE(store.get("a@example.com", pw));
    EXPECT_EQ("second", pw);
}

TEST_F(FileStoreTest, RoundTripKeepsOneAccount) {
    FileCredentialStore store(dir);
    ASSERT_NO_FATAL_FAILURE(expectOneAccountAtATime(store, true));
    std::string pw;

    // Another store object on the same folder reads it too (a later run).
    FileCredentialStore again(dir);
    ASSERT_TRUE(again.get("a@example.com", pw));
    EXPECT_EQ("second", pw);

    EXPECT_TRUE(store.eraseAll());
    EXPECT_FALSE(store.get("a@example.com", pw));
    EXPECT_TRUE(store.eraseAll());  // nothing left to erase is fine
}

TEST_F(FileStoreTest, EmptyPasswordAndLongAccountRoundTrip) {
    FileCredentialStore store(dir);
    std::string account(34 * 3, 'x');
    std::string pw = "x";
    ASSERT_TRUE(store.put(account, ""));
    ASSERT_TRUE(store.get(account, pw));
    EXPECT_EQ("", pw);
}

TEST_F(FileStoreTest, FilesAreOwnerOnlyAndHoldNoClearText) {
    FileCredentialStore store(dir);
    ASSERT_TRUE(store.put("13712345678", kPassword));
    EXPECT_EQ(0600u, modeOf(store.keyPath()));
    EXPECT_EQ(0600u, modeOf(store.blobPath()));
    EXPECT_EQ(32u, readAll(store.keyPath()).size());
    EXPECT_FALSE(logintest::anyFileContains(dir, kPassword));
    EXPECT_FALSE(logintest::anyFileContains(dir, "Pa55"));
    EXPECT_FALSE(logintest::anyFileContains(dir, ".tmp"));

    // Each write takes a fresh nonce: the same password gives another blob.
    std::string first = readAll(store.blobPath());
    ASSERT_TRUE(store.put("13712345678", kPassword));
    EXPECT_NE(first, readAll(store.blobPath()));
}

TEST_F(FileStoreTest, DamagedFilesReadAsAbsent) {
    struct Case {
        const char* name;
        std::function<void(const FileCredentialStore&)> damage;
    };
    const Case cases[] = {
        {"another key", [](const FileCredentialStore& s) { writeAll(s.keyPath(), std::string(32, 'k')); }},
        {"missing key", [](const FileCredentialStore& s) { unlink(s.keyPath().c_str()); }},
        {"short key", [](const FileCredentialStore& s) { writeAll(s.keyPath(), "short"); }},
        {"truncated blob",
         [](const FileCredentialStore& s) {
             std::string b = readAll(s.blobPath());
             writeAll(s.blobPath(), b.substr(0, b.size() - 5));
         }},
        {"blob cut to its header",
         [](const FileCredentialStore& s) { writeAll(s.blobPath(), readAll(s.blobPath()).substr(0, 10)); }},
        {"empty blob", [](const FileCredentialStore& s) { writeAll(s.blobPath(), ""); }},
        {"tampered tag",
         [](const FileCredentialStore& s) {
             std::string b = readAll(s.blobPath());
             b[b.size() - 1] ^= 0x01;
             writeAll(s.blobPath(), b);
         }},
        {"tampered cipher text",
         [](const FileCredentialStore& s) {
             std::string b = readAll(s.blobPath());
             b[b.size() - 17] ^= 0x40;
             writeAll(s.blobPath(), b);
         }},
        {"account renamed in the header",
         [](const FileCredentialStore& s) {
             std::string b = readAll(s.blobPath());
             b[3] = '9';
             writeAll(s.blobPath(), b);
         }},
        {"other version",
         [](const FileCredentialStore& s) {
             std::string b = readAll(s.blobPath());
             b[0] = 2;
             writeAll(s.blobPath(), b);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileCredentialStore store(dir);
        ASSERT_TRUE(store.put("13712345678", kPassword));
        c.damage(store);
        std::string pw = "unchanged";
        EXPECT_FALSE(store.get("13712345678", pw));
        EXPECT_EQ("", pw);
        // A new put works again.
        ASSERT_TRUE(store.put("13712345678", kPassword));
        ASSERT_TRUE(store.get("13712345678", pw));
        EXPECT_EQ(kPassword, pw);
        store.eraseAll();
        unlink(store.keyPath().c_str());
    }
}

TEST_F(FileStoreTest, UnwritableFolderFailsWithoutCrash) {
    FileCredentialStore store(dir + "missing/folder/");
    std::string pw;
    EXPECT_FALSE(store.put("13712345678", kPassword));
    EXPECT_FALSE(store.get("13712345678", pw));
    EXPECT_TRUE(store.eraseAll());
}

TEST_F(FileStoreTest, DefaultFolderIsTheWritableDirectory) {
    std::string saved = CCFileUtils::sharedFileUtils()->getWritablePath();
    CCFileUtils::sharedFileUtils()->setWritablePath(dir);
    FileCredentialStore store;
    EXPECT_EQ(dir + "credentials.bin", store.blobPath());
    EXPECT_EQ(dir + "credentials.key", store.keyPath());
    CCFileUtils::sharedFileUtils()->setWritablePath(saved);
}

TEST(CredentialStoreChoice, WithoutASessionBusTheFileIsChosen) {
    const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    std::string keep = saved ? saved : "";
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_FALSE(SecretServiceCredentialStore::probe());
    if (!saved) {
        // Without a bus the process's choice is the encrypted file too.
        EXPECT_STREQ("encrypted-file", CredentialStore::choose()->backendName());
    }
    // A bus address where nothing listens fails quickly too.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/ts-no-bus", 1);
    EXPECT_FALSE(SecretServiceCredentialStore::probe());
    if (saved) {
        setenv("DBUS_SESSION_BUS_ADDRESS", keep.c_str(), 1);
    } else {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
}

// ---- the desktop secret service ----

class SecretServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (SecretServiceCredentialStore::probe()) return;
        // Under the private bus of the secret-service test the service must be there.
        if (std::getenv("TS_REQUIRE_SECRET_SERVICE")) FAIL() << "no unlocked secret service on the private bus";
        GTEST_SKIP() << "no unlocked secret service on a session bus";
    }
};

TEST_F(SecretServiceTest, RoundTripKeepsOneAccount) {
    SecretServiceCredentialStore store("tangseng-defence-test");
    ASSERT_TRUE(store.eraseAll());
    ASSERT_NO_FATAL_FAILURE(expectOneAccountAtATime(store, false));
    std::string pw;
    EXPECT_TRUE(store.eraseAll());
    EXPECT_FALSE(store.get("a@example.com", pw));
}

TEST_F(SecretServiceTest, EntriesOfAnotherApplicationAreLeftAlone) {
    SecretServiceCredentialStore mine("tangseng-defence-test");
    SecretServiceCredentialStore other("tangseng-defence-test-other");
    ASSERT_TRUE(other.put("13712345678", "other-pw"));
    ASSERT_TRUE(mine.put("13712345678", kPassword));
    EXPECT_TRUE(mine.eraseAll());
    std::string pw;
    EXPECT_FALSE(mine.get("13712345678", pw));
    ASSERT_TRUE(other.get("13712345678", pw));
    EXPECT_EQ("other-pw", pw);
    EXPECT_TRUE(other.eraseAll());
}

TEST_F(SecretServiceTest, IsTheProcessChoiceWhenUsable) {
    EXPECT_STREQ("secret-service", CredentialStore::choose()->backendName());
}

// Run by the secret-service test after it locked the default collection.
TEST(SecretServiceLocked, ALockedCollectionIsNotUsedAndNothingPrompts) {
    if (!std::getenv("TS_SECRET_SERVICE_LOCKED")) GTEST_SKIP() << "needs the locked keyring of the secret-service test";
    EXPECT_FALSE(SecretServiceCredentialStore::probe());
    EXPECT_STREQ("encrypted-file", CredentialStore::choose()->backendName());
    SecretServiceCredentialStore store("tangseng-defence-test");
    std::string pw;
    EXPECT_FALSE(store.put("13712345678", kPassword));
    EXPECT_FALSE(store.get("13712345678", pw));
}

} // namespace

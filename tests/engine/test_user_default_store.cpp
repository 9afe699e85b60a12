// The player's settings store on disk: private modes, a reported flush failure, and a damaged
// file kept aside instead of being overwritten by the next save.
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "TestSupport.h"

USING_NS_CC;

namespace {
// Points the engine's writable path at `dir` for one case and puts it back afterwards.
class WritablePathGuard {
public:
    explicit WritablePathGuard(const std::string& dir)
        : m_saved(CCFileUtils::sharedFileUtils()->getWritablePath()) {
        CCUserDefault::purgeSharedUserDefault();
        CCFileUtils::sharedFileUtils()->setWritablePath(dir);
    }
    ~WritablePathGuard() {
        CCUserDefault::purgeSharedUserDefault();
        CCFileUtils::sharedFileUtils()->setWritablePath(m_saved);
    }
    const std::string& saved() const { return m_saved; }

private:
    std::string m_saved;
};

unsigned modeOf(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return 0;
    return st.st_mode & 0777;
}

std::string scratch(const char* name) {
    return CCFileUtils::sharedFileUtils()->getWritablePath() + name + "/";
}
}  // namespace

TEST(UserDefaultStore, DirectoryAndFileArePrivateWhateverTheUmask) {
    const std::string dir = scratch("private-store") + "nested/";
    WritablePathGuard guard(dir);
    mode_t old = umask(022);
    CCUserDefault* ud = CCUserDefault::sharedUserDefault();
    ud->setStringForKey("account", "player");
    EXPECT_TRUE(ud->flush());
    umask(old);
    EXPECT_EQ(modeOf(dir), 0700u);
    EXPECT_EQ(modeOf(CCUserDefault::getXMLFilePath()), 0600u);
}

TEST(UserDefaultStore, AFailedFlushReportsFalseAndKeepsTheValues) {
    // A plain file where the store's directory should be: nothing can be written below it.
    const std::string base = scratch("blocked-store");
    WritablePathGuard guard(base);
    CCFileUtils::sharedFileUtils()->getWritablePath();  // creates the directory
    ASSERT_TRUE(CCFileUtils::sharedFileUtils()->writeFileAtomically(base + "blocker", "x"));
    CCUserDefault::purgeSharedUserDefault();
    CCFileUtils::sharedFileUtils()->setWritablePath(base + "blocker/inner/");
    TestHooks::startCapturingLog();
    CCUserDefault* ud = CCUserDefault::sharedUserDefault();
    ud->setIntegerForKey("level", 2003);
    EXPECT_FALSE(ud->flush());
    EXPECT_TRUE(TestHooks::logContains("could not be saved"));
    TestHooks::stopCapturingLog();
    EXPECT_EQ(ud->getIntegerForKey("level"), 2003);
}

TEST(UserDefaultStore, AMalformedFileIsMovedAsideAndNotOverwritten) {
    const std::string dir = scratch("damaged-store");
    WritablePathGuard guard(dir);
    const std::string damaged = "<userDefaultRoot><entry key=\"level\">2005";
    ASSERT_TRUE(CCFileUtils::sharedFileUtils()->writeFileAtomically(CCUserDefault::getXMLFilePath(), damaged));
    TestHooks::startCapturingLog();
    CCUserDefault* ud = CCUserDefault::sharedUserDefault();
    EXPECT_EQ(ud->getIntegerForKey("level", -1), -1);
    EXPECT_TRUE(TestHooks::logContains("UserDefault.xml.corrupt"));
    TestHooks::stopCapturingLog();

    ud->setIntegerForKey("level", 1001);
    EXPECT_TRUE(ud->flush());
    std::string kept;
    ASSERT_TRUE(CCFileUtils::sharedFileUtils()->readFile(CCUserDefault::getXMLFilePath() + ".corrupt", kept));
    EXPECT_EQ(kept, damaged);
    CCUserDefault::purgeSharedUserDefault();
    EXPECT_EQ(CCUserDefault::sharedUserDefault()->getIntegerForKey("level"), 1001);
}

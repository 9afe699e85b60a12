// The player's settings store on disk: private modes, a reported flush failure, a damaged or
// unreadable file kept aside instead of being overwritten by the next save, and the user's own
// data folder as its default place.
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "TestSupport.h"
#include "UnprivilegedChild.h"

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

namespace {
bool isSymlink(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string linkTarget(const std::string& path) {
    char buf[512];
    ssize_t n = readlink(path.c_str(), buf, sizeof buf);
    return n > 0 ? std::string(buf, (size_t)n) : std::string();
}

// The store file in one of the shapes that exist but cannot be read.
enum class Unreadable { Directory, DanglingLink, NoPermission };

void makeUnreadable(Unreadable kind, const std::string& path) {
    switch (kind) {
        case Unreadable::Directory:
            ASSERT_EQ(0, mkdir(path.c_str(), 0700));
            ASSERT_TRUE(CCFileUtils::sharedFileUtils()->writeFileAtomically(path + "/inside", "kept"));
            break;
        case Unreadable::DanglingLink:
            ASSERT_EQ(0, symlink("no-such-settings.xml", path.c_str()));
            break;
        case Unreadable::NoPermission:
            ASSERT_TRUE(CCFileUtils::sharedFileUtils()->writeFileAtomically(
                path, "<userDefaultRoot><entry key=\"account\">player</entry></userDefaultRoot>"));
            ASSERT_EQ(0, chmod(path.c_str(), 0));
            break;
    }
}

struct UnreadableCase {
    const char* name;
    Unreadable kind;
};

class UnreadableStore : public ::testing::TestWithParam<UnreadableCase> {};

// A store file that is there but cannot be read is no first run: it is moved aside with a log
// line, the store starts empty, and the next save writes a fresh file beside the kept one.
void expectMovedAside(const UnreadableCase& c, const std::string& dir) {
    WritablePathGuard guard(dir);
    CCFileUtils::sharedFileUtils()->getWritablePath();  // creates the directory
    const std::string path = CCUserDefault::getXMLFilePath();
    ASSERT_NO_FATAL_FAILURE(makeUnreadable(c.kind, path));

    TestHooks::startCapturingLog();
    CCUserDefault* ud = CCUserDefault::sharedUserDefault();
    EXPECT_EQ(ud->getStringForKey("account", "err"), "err");
    EXPECT_TRUE(TestHooks::logContains("cannot be read"));
    EXPECT_TRUE(TestHooks::logContains("UserDefault.xml.corrupt"));
    TestHooks::stopCapturingLog();

    const std::string aside = path + ".corrupt";
    switch (c.kind) {
        case Unreadable::Directory: {
            std::string inside;
            EXPECT_TRUE(CCFileUtils::sharedFileUtils()->readFile(aside + "/inside", inside));
            EXPECT_EQ(inside, "kept");
            break;
        }
        case Unreadable::DanglingLink:
            EXPECT_TRUE(isSymlink(aside));
            EXPECT_EQ(linkTarget(aside), "no-such-settings.xml");
            break;
        case Unreadable::NoPermission:
            EXPECT_TRUE(isRegularFile(aside));
            chmod(aside.c_str(), 0600);
            break;
    }

    ud->setStringForKey("account", "newcomer");
    EXPECT_TRUE(ud->flush());
    EXPECT_TRUE(isRegularFile(path));
    CCUserDefault::purgeSharedUserDefault();
    EXPECT_EQ(CCUserDefault::sharedUserDefault()->getStringForKey("account"), "newcomer");
}
}  // namespace

// Root reads a file of mode 0000: as root the NoPermission case runs as an unprivileged user.
TEST_P(UnreadableStore, IsMovedAsideWithALogLineAndNotOverwritten) {
    const UnreadableCase& c = GetParam();
    if (c.kind == Unreadable::NoPermission) {
        tstest::runWherePermissionsBind([&c](const std::string& dir) { expectMovedAside(c, dir); });
    } else {
        expectMovedAside(c, scratch((std::string("unreadable-") + c.name).c_str()));
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnreadableStore,
                         ::testing::Values(UnreadableCase{"Directory", Unreadable::Directory},
                                           UnreadableCase{"DanglingLink", Unreadable::DanglingLink},
                                           UnreadableCase{"NoPermission", Unreadable::NoPermission}),
                         [](const ::testing::TestParamInfo<UnreadableCase>& info) {
                             return std::string(info.param.name);
                         });

// When the unreadable file cannot be moved aside either (a non-empty directory already holds the
// ".corrupt" name), it is never written over: the settings live in memory, every save is refused
// with a log line, and saving works again once the file is gone.
TEST(UserDefaultStore, AnUnreadableFileThatCannotBeMovedAsideIsNeverWrittenOver) {
    const std::string dir = scratch("unreadable-stuck");
    WritablePathGuard guard(dir);
    CCFileUtils::sharedFileUtils()->getWritablePath();
    const std::string path = CCUserDefault::getXMLFilePath();
    ASSERT_EQ(0, mkdir((path + ".corrupt").c_str(), 0700));
    ASSERT_TRUE(CCFileUtils::sharedFileUtils()->writeFileAtomically(path + ".corrupt/earlier", "x"));
    ASSERT_EQ(0, symlink("elsewhere/UserDefault.xml", path.c_str()));

    TestHooks::startCapturingLog();
    CCUserDefault* ud = CCUserDefault::sharedUserDefault();
    EXPECT_TRUE(TestHooks::logContains("could not be moved aside"));
    ud->setIntegerForKey("DIFFICULTLEVEL1LITTLELEVEL", 1003);
    EXPECT_FALSE(ud->flush());
    EXPECT_TRUE(TestHooks::logContains("not saved"));
    TestHooks::stopCapturingLog();
    EXPECT_EQ(ud->getIntegerForKey("DIFFICULTLEVEL1LITTLELEVEL"), 1003) << "kept in memory";
    EXPECT_TRUE(isSymlink(path));
    EXPECT_EQ(linkTarget(path), "elsewhere/UserDefault.xml");

    ASSERT_EQ(0, unlink(path.c_str()));
    EXPECT_TRUE(ud->flush());
    CCUserDefault::purgeSharedUserDefault();
    EXPECT_EQ(CCUserDefault::sharedUserDefault()->getIntegerForKey("DIFFICULTLEVEL1LITTLELEVEL"), 1003);
}

namespace {
// Sets or unsets one environment variable for a scope and puts the old value back afterwards.
class EnvGuard {
public:
    EnvGuard(const char* name, const char* value) : m_name(name) {
        if (const char* old = getenv(name)) m_old = std::string(old);
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvGuard() {
        if (m_old) {
            setenv(m_name, m_old->c_str(), 1);
        } else {
            unsetenv(m_name);
        }
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};
}  // namespace

// With no writable path set, the store lives in the user's data folder: XDG_DATA_HOME, else
// ~/.local/share with the home from HOME or, without HOME, from the user database; never in a
// directory shared with other users such as the temporary one.
TEST(UserDefaultStore, TheDefaultFolderIsTheUsersDataFolder) {
    // As root the cases run as the unprivileged user, whose home from the user database is no
    // player's; any other user would get the game's folder made in their real home, so the
    // cases without a home run only then.
    const bool mayUseTheDatabaseHome = geteuid() == 0;
    tstest::runWherePermissionsBind([mayUseTheDatabaseHome](const std::string& dir) {
        const struct passwd* user = getpwuid(getuid());
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        const std::string databaseHome =
            user ? std::string(user->pw_dir) + "/.local/share/tangseng-defence/" : std::string(cwd) + "/tangseng-defence/";
        struct Case {
            const char* xdg;   // XDG_DATA_HOME, null: unset
            const char* home;  // HOME, null: unset
            std::string folder;
            bool usesTheDatabaseHome;
        };
        const std::string xdg = dir + "data", home = dir + "home";
        const Case cases[] = {
            {xdg.c_str(), home.c_str(), xdg + "/tangseng-defence/", false},
            {"", home.c_str(), home + "/.local/share/tangseng-defence/", false},
            {nullptr, home.c_str(), home + "/.local/share/tangseng-defence/", false},
            {nullptr, "", databaseHome, true},
            {nullptr, nullptr, databaseHome, true},
        };
        const std::string saved = CCFileUtils::sharedFileUtils()->getWritablePath();
        for (const Case& c : cases) {
            if (c.usesTheDatabaseHome && !mayUseTheDatabaseHome) continue;
            SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)") + " HOME=" + (c.home ? c.home : "(unset)"));
            EnvGuard xdgGuard("XDG_DATA_HOME", c.xdg);
            EnvGuard homeGuard("HOME", c.home);
            CCUserDefault::purgeSharedUserDefault();
            CCFileUtils::sharedFileUtils()->setWritablePath("");  // back to the default folder
            EXPECT_EQ(CCUserDefault::getXMLFilePath(), c.folder + "UserDefault.xml");
        }
        CCUserDefault::purgeSharedUserDefault();
        CCFileUtils::sharedFileUtils()->setWritablePath(saved);
    });
}

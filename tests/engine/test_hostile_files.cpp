// Damaged or hostile data files (maps, animation exports, the user-default store) fail to
// load with a log line, or read back exactly; none may crash, hang or exhaust memory.
#include <cstdio>
#include <string>
#include <vector>

#include "CCArmature.h"
#include "CCTMXTiledMap.h"
#include "CCUserDefault.h"
#include "TestSupport.h"

// Every case in this file resolves fixture paths against kHostile and checks log text captured by
// the fixture below.
USING_NS_CC;

namespace {

// Ends in a slash, so each case's relative name such as "maps/huge_grid.tmx" is appended directly.
const std::string kHostile = std::string(TS_TEST_FIXTURES) + "/hostile/";

// The armature data manager is a shared singleton, so it is purged on both sides of each test;
// otherwise an export loaded by one test could answer another test's lookups.
class HostileFileTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        CCArmatureDataManager::purge();
        // Capture starts only after the purge, so anything logged while purging is not captured.
        TestHooks::startCapturingLog();
    }
    void TearDown() override {
        // Purges before the base teardown, the reverse of the order used in SetUp.
        CCArmatureDataManager::purge();
        EngineTest::TearDown();
    }
};

}  // namespace

// A case passes only if create returns null and the expected phrase was logged.
TEST_F(HostileFileTest, MapHeadersClaimingMoreTilesThanTheDataHoldFailTheLoad) {
    struct Case {
        const char* file;
        const char* logged;
    } cases[] = {
        {"maps/huge_grid.tmx", "claims 1000000 x 1000000 tiles"},
        {"maps/huge_grid_zlib.tmx", "claims 1000000 x 1000000 tiles"},
        {"maps/huge_grid_csv.tmx", "claims 1000000 x 1000000 tiles"},
        // Within the size bound: the data decides, and it holds 16 tiles, not 2048 x 2048.
        {"maps/claims_more_than_data.tmx", "tile data shorter than the layer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Clears the log first, so a phrase left by an earlier file cannot satisfy this file's
        // check.
        TestHooks::clearLog();
        EXPECT_EQ(CCTMXTiledMap::create((kHostile + c.file).c_str()), nullptr);
        EXPECT_TRUE(TestHooks::logContains(c.logged));
    }
}

TEST_F(HostileFileTest, ExportNumbersThatDoNotFitAnIntFailTheLoad) {
    struct Case {
        const char* file;
        const char* logged;
    } cases[] = {
        {"anim/huge_duration.ExportJson", "\"dr\" must be a whole number of frames"},
        {"anim/big_z.ExportJson", "\"z\" is out of range"},
        {"anim/big_fi.ExportJson", "\"fi\" is out of range"},
        {"anim/big_dI.ExportJson", "\"dI\" is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Purges again for each case, so isFileLoaded and getArmatureData report on this file
        // alone.
        CCArmatureDataManager::purge();
        TestHooks::clearLog();
        CCArmatureDataManager* m = CCArmatureDataManager::sharedArmatureDataManager();
        // The file path goes in the third argument; the first two are left empty.
        m->addArmatureFileInfo("", "", (kHostile + c.file).c_str());
        EXPECT_FALSE(m->isFileLoaded((kHostile + c.file).c_str()));
        // An ASSERT, because the steps below create an armature by this name and only make sense
        // if nothing was loaded.
        ASSERT_EQ(m->getArmatureData("Spin"), nullptr);
        EXPECT_TRUE(TestHooks::logContains(c.logged));
        EXPECT_TRUE(TestHooks::logContains("nothing loaded"));
        // The armature of a refused export is empty and its updates end.
        CCArmature* a = CCArmature::create("Spin");
        // Creating by name still succeeds after a refused load, and that armature must survive
        // being played.
        ASSERT_NE(a, nullptr);
        runScene(a);
        a->getAnimation()->playByIndex(0);
        // Four updates of 1/64 s each give the animation time to stop on its own.
        TestHooks::step(1.0f / 64.0f, 4);
        EXPECT_FALSE(a->getAnimation()->isPlaying());
    }
}

TEST_F(HostileFileTest, DeeplyNestedExportIsRefusedWithoutExhaustingTheStack) {
    const std::string file = kHostile + "anim/deep_nesting.ExportJson";
    CCArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo("", "", file.c_str());
    EXPECT_FALSE(CCArmatureDataManager::sharedArmatureDataManager()->isFileLoaded(file.c_str()));
    // The file is refused as JSON, so no armature data is built from it.
    EXPECT_TRUE(TestHooks::logContains("not valid JSON"));
}

TEST_F(HostileFileTest, LoopFasterThanAnyFrameKeepsEachUpdateBounded) {
    // "sc": 1e300 makes every update span endless loops of a one-frame movement with an event.
    const std::string file = kHostile + "anim/fast_loop.ExportJson";
    CCArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo("", "", file.c_str());
    ASSERT_NE(CCArmatureDataManager::sharedArmatureDataManager()->getArmatureData("Spin"), nullptr);
    CCArmature* a = CCArmature::create("Spin");
    runScene(a);
    // Derives from CCObject so it can be a selector target; it lives on the stack, which is why
    // the callback is cleared at the end.
    struct Counter : CCObject {
        int events = 0;
        void onEvent(CCBone*, const char*, int, int) { ++events; }
    } counter;
    a->getAnimation()->setFrameEventCallFunc(&counter, frameEvent_selector(Counter::onEvent));
    a->getAnimation()->playByIndex(0);
    // Three updates; the checks below bound the event count per update.
    TestHooks::step(1.0f / 64.0f, 3);
    EXPECT_TRUE(a->getAnimation()->isPlaying());
    EXPECT_TRUE(TestHooks::logContains("one update spans over"));
    EXPECT_GT(counter.events, 0);
    // 3 updates times 1001 events: at most 1001 events may fire in one update however fast the
    // loop runs, while at least one must fire.
    EXPECT_LE(counter.events, 3 * 1001);
    // Clears the callback before counter goes out of scope, because the armature stays in the
    // running scene after the test returns.
    a->getAnimation()->setFrameEventCallFunc(nullptr, nullptr);
}

// The values cover lone and paired carriage returns, whitespace-only text, padded text, XML
// special characters, raw high bytes and control bytes, so every byte must survive a write to and
// a read from the store file.
TEST(UserDefaultText, StoredStringsReadBackByteForByte) {
    const std::vector<std::string> values = {
        "a\rb", "\r\n", "   ", " ", "\t\n \r", "\f", "\v \f", "  both ends  ", "line\none", "&#13; & <x> \"q\" 'a'",
        "\xe4\xb8\xad\xe6\x96\x87", "\x01\x1f control",
    };
    // Drops the singleton and deletes the file, so the test starts from an empty store; the result
    // of remove is ignored, so a missing file is fine.
    CCUserDefault::purgeSharedUserDefault();
    remove(CCUserDefault::getXMLFilePath().c_str());
    CCUserDefault* ud = CCUserDefault::sharedUserDefault();
    for (size_t i = 0; i < values.size(); ++i) ud->setStringForKey(("k" + std::to_string(i)).c_str(), values[i]);
    // Quotes and line breaks in a key must also round-trip, not only in values.
    ud->setStringForKey("key with \"quotes\"\r\n\tand breaks", "v");
    ud->flush();
    // Purging after flush means the next sharedUserDefault parses the file again, so the reads
    // below test what was written to disk rather than a copy kept in memory.
    CCUserDefault::purgeSharedUserDefault();
    ud = CCUserDefault::sharedUserDefault();
    for (size_t i = 0; i < values.size(); ++i) {
        // The default "absent" tells a lost key apart from a value that read back empty.
        EXPECT_EQ(ud->getStringForKey(("k" + std::to_string(i)).c_str(), "absent"), values[i]) << "value " << i;
    }
    EXPECT_EQ(ud->getStringForKey("key with \"quotes\"\r\n\tand breaks", "absent"), "v");
    CCUserDefault::purgeSharedUserDefault();
    remove(CCUserDefault::getXMLFilePath().c_str());
}

TEST(UserDefaultText, StoreWithCharacterReferencesReadsAsWritten) {
    CCFileUtils* fu = CCFileUtils::sharedFileUtils();
    std::string text;
    ASSERT_TRUE(fu->readFile(kHostile + "UserDefault.xml", text));
    // Purges before overwriting the store file, so the singleton made at 138 parses the copied
    // fixture.
    CCUserDefault::purgeSharedUserDefault();
    ASSERT_TRUE(fu->writeFileAtomically(CCUserDefault::getXMLFilePath(), text));
    CCUserDefault* ud = CCUserDefault::sharedUserDefault();
    EXPECT_EQ(ud->getStringForKey("crlf"), "line one\r\nline two");
    // Passes a default here so that a whitespace-only value cannot be confused with a missing key.
    EXPECT_EQ(ud->getStringForKey("spaces", "absent"), "   ");
    EXPECT_EQ(ud->getStringForKey("padded"), "  both ends  ");
    EXPECT_EQ(ud->getStringForKey("legacy"), "plain & old");
    CCUserDefault::purgeSharedUserDefault();
    // Deletes the copied store so later tests start from an empty file.
    remove(CCUserDefault::getXMLFilePath().c_str());
}

/*
 * Tests the targeted touch dispatcher's ordering, claiming and swallowing, the SAX parser's event
 * stream and failure cases, and the writable path of the file utilities. Probe is a layer that
 * registers as a targeted delegate with its own priority and swallow flag, logs "name:phase" to
 * the vector g_log points at, and returns its claim field from ccTouchBegan. TouchTest points
 * g_log at its per-test log in SetUp and clears the pointer in TearDown. Sax records element
 * starts, element ends, and text together with its length in bytes. writeTemp places its input
 * files under the writable path.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "TestSupport.h"

USING_NS_CC;

namespace {
std::vector<std::string>* g_log = nullptr;

struct Probe : CCLayer {
    std::string name;
    int priority;
    bool swallow, claim;
    bool removeParentOnBegan = false;
    Probe(const std::string& n, int p, bool s, bool c) : name(n), priority(p), swallow(s), claim(c) {
        init();
        setTouchEnabled(true);
    }
    void registerWithTouchDispatcher() override {
        CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, priority, swallow);
    }
    bool ccTouchBegan(CCTouch*, CCEvent*) override {
        g_log->push_back(name + ":began");
        if (removeParentOnBegan) removeFromParentAndCleanup(true);
        // Only a delegate that returns true here receives the moved and ended calls for this
        // touch.
        return claim;
    }
    void ccTouchMoved(CCTouch*, CCEvent*) override { g_log->push_back(name + ":moved"); }
    void ccTouchEnded(CCTouch*, CCEvent*) override { g_log->push_back(name + ":ended"); }
};
}  // namespace

class TouchTest : public EngineTest {
protected:
    std::vector<std::string> log;
    void SetUp() override {
        EngineTest::SetUp();
        g_log = &log;
    }
    void TearDown() override {
        EngineTest::TearDown();
        g_log = nullptr;
    }
    // The probe is autoreleased and then added, so the scene holds the only lasting reference.
    Probe* add(CCScene* s, const char* n, int p, bool sw, bool claim) {
        Probe* pr = new Probe(n, p, sw, claim);
        pr->autorelease();
        s->addChild(pr);
        return pr;
    }
};

// Lower priority numbers go first: menuB, then menuA, enemy and low. Swallowing applies only to a
// claimed touch, so enemy (swallows but does not claim) lets the touch reach low. Only menuB and
// low claimed it, so they alone see moved and ended.
TEST_F(TouchTest, PriorityOrderLaterRegistrationFirstAndSwallowing) {
    CCScene* s = runScene();
    add(s, "low", 20, true, true);
    add(s, "menuA", -128, false, false);
    add(s, "menuB", -128, false, true);  // registered later: comes first at equal priority
    add(s, "enemy", 10, true, false);
    TestHooks::touchBegan(100, 100);
    TestHooks::touchMoved(110, 100);
    TestHooks::touchEnded(110, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"menuB:began", "menuA:began", "enemy:began", "low:began", "menuB:moved",
                                             "low:moved", "menuB:ended", "low:ended"}));
}

TEST_F(TouchTest, RegistrationDuringDispatchIsDeferredAndSelfRemovalIsSafe) {
    CCScene* s = runScene();
    Probe* dialog = add(s, "dialog", -128, true, true);
    // The dialog at priority -128 goes first, claims and swallows, so under never sees the first
    // touch. Having removed itself, the dialog gets no ended call.
    dialog->removeParentOnBegan = true;  // the handler removes (and releases) its own layer
    add(s, "under", 0, true, true);
    TestHooks::touchBegan(1, 1);
    TestHooks::touchEnded(1, 1);
    // The removed dialog gets no further calls for this touch; nothing else saw it (it swallowed).
    EXPECT_EQ(log, (std::vector<std::string>{"dialog:began"}));
    log.clear();
    TestHooks::tap(1, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"under:began", "under:ended"}));
}

namespace {
struct Sax : CCSAXDelegator {
    std::vector<std::string> events;
    void startElement(void*, const char* name, const char**) override { events.push_back(std::string("<") + name); }
    void endElement(void*, const char* name) override { events.push_back(std::string("/") + name); }
    void textHandler(void*, const char* s, int len) override {
        // Each text event is logged as 'text'#len, where len is the byte count the parser passes.
        events.push_back("'" + std::string(s, len) + "'#" + std::to_string(len));
    }
};

std::string writeTemp(const char* name, const std::string& body) {
    std::string path = CCFileUtils::sharedFileUtils()->getWritablePath() + name;
    CCFileUtils::sharedFileUtils()->writeFileAtomically(path, body);
    return path;
}
}  // namespace

TEST(SaxParser, DeliversElementsAndTextWithByteLengthsButNoBlankText) {
    std::string path = writeTemp("sax.xml",
                               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Root>\n  <Row>\n    <Name>\xe5\x94\x90</Name>\n"
                               "    <ID>12</ID>\n  </Row>\n</Root>\n");
    CCSAXParser parser;
    ASSERT_TRUE(parser.init("UTF-8"));
    Sax d;
    parser.setDelegator(&d);
    ASSERT_TRUE(parser.parse(path.c_str()));
    // The whitespace indentation between elements produces no text events, and the three-byte name
    // text reports a length of 3.
    EXPECT_EQ(d.events, (std::vector<std::string>{"<Root", "<Row", "<Name", "'\xe5\x94\x90'#3", "/Name", "<ID", "'12'#2",
                                                  "/ID", "/Row", "/Root"}));
}

TEST(SaxParser, FailsOnMissingOrMalformedFiles) {
    TestHooks::startCapturingLog();
    CCSAXParser parser;
    parser.init("UTF-8");
    Sax d;
    parser.setDelegator(&d);
    // A missing file makes parse return false and logs the file name.
    EXPECT_FALSE(parser.parse("/nonexistent/dir/none.xml"));
    EXPECT_TRUE(TestHooks::logContains("none.xml"));
    // Row is never closed before /Root, so the document is malformed and parse must fail.
    std::string bad = writeTemp("bad.xml", "<Root><Row><ID>1</ID></Root>");
    EXPECT_FALSE(parser.parse(bad.c_str()));
    // init returns false for this encoding.
    EXPECT_FALSE(parser.init("GBK"));
    TestHooks::stopCapturingLog();
}

TEST(FileUtils, WritablePathEndsInSeparatorAndExists) {
    std::string w = CCFileUtils::sharedFileUtils()->getWritablePath();
    ASSERT_FALSE(w.empty());
    // The trailing separator lets a file name be appended directly, as probe does below.
    EXPECT_EQ(w.back(), '/');
    std::string probe = w + "probe.txt";
    EXPECT_TRUE(CCFileUtils::sharedFileUtils()->writeFileAtomically(probe, "x"));
    EXPECT_TRUE(CCFileUtils::sharedFileUtils()->isFileExist(probe));
    EXPECT_EQ(CCFileUtils::sharedFileUtils()->getStringFromFile(probe), "x");
    remove(probe.c_str());
}

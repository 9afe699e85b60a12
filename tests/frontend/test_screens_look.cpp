// How the choice screens look: the difficulty screen's points box, the chapter map's locks, the
// level numbers and the tower choice's price, measured as drawn boxes in design units (the ink
// of the pictures carried through the nodes' transforms). Each case also paints its screen
// headless and keeps the frame under the build tree for a look.
#include <sys/stat.h>

#include <string>
#include <vector>

#include "ArtBoxes.h"
#include "CCLabelAtlas.h"
#include "CCRenderTestHooks.h"
#include "ChoiceTestSupport.h"
#include "ChooseItem.h"
#include "ChooseLayer.h"
#include "DifficultScene.h"
#include "GuidepostNode.h"
#include "LittlelevelScene.h"
#include "MainScene.h"
#include "NetNotifications.h"

using cc::CCRect;
using cc::RenderTestHooks;
using cc::TestHooks;

namespace {

// The children of a node, as nodes.
std::vector<cc::CCNode*> childrenOf(cc::CCNode* node) {
    std::vector<cc::CCNode*> out;
    cc::CCArray* children = node ? node->getChildren() : nullptr;
    for (unsigned int i = 0; children && i < children->count(); ++i)
        out.push_back(static_cast<cc::CCNode*>(children->objectAtIndex(i)));
    return out;
}

// The sprites of the layer drawn from `file`.
std::vector<cc::CCSprite*> spritesOf(cc::CCNode* layer, const std::string& file) {
    std::vector<cc::CCSprite*> out;
    for (cc::CCNode* child : childrenOf(layer)) {
        cc::CCSprite* sprite = dynamic_cast<cc::CCSprite*>(child);
        if (!sprite || !sprite->getTexture()) continue;
        const std::string& path = sprite->getTexture()->getPath();
        if (path.size() >= file.size() && path.compare(path.size() - file.size(), file.size(), file) == 0)
            out.push_back(sprite);
    }
    return out;
}

}  // namespace

class ScreensLookTest : public ChoiceTest {
protected:
    void SetUp() override {
        ChoiceTest::SetUp();
        for (const char* flag : {"ISFIRSTOPENMAINSCENE", "ISFIRSTOPENLITTLELEVELSCENE1", "ISFIRSTOPENLITTLELEVELSCENE2"})
            defaults()->setBoolForKey(flag, false);
        defaults()->flush();
    }
    void TearDown() override {
        RenderTestHooks::stopHeadless();
        ChoiceTest::TearDown();
    }
    static void shoot(const std::string& name) { saveRunningSceneShot(TS_SCREENS_SHOTS, name); }
    static void post(const char* name) { cc::CCNotificationCenter::sharedNotificationCenter()->postNotification(name); }
};

// ---- Difficulty choice: the points and the failure notice inside the points box ----

TEST_F(ScreensLookTest, PointsAndFailureNoticeFitInsideThePointsBox) {
    cc::CCDirector::sharedDirector()->runWithScene(DifficultScene::scene());
    frames(64);
    DifficultScene* screen = find<DifficultScene>(running());
    ASSERT_NE(nullptr, screen);
    ArtPicture box("UI/chooseDifficult/scoreBG.png");
    ASSERT_TRUE(box.loaded());
    const float margin = 24;

    // Every count of points, from none to the largest the server can send.
    for (int points : {0, 7, 1234, 99999, 123456789, 2147483647}) {
        gm->setIntegral(points);
        post(NetNotifications::kGetIntegral);
        frames(80);  // faded in
        cc::CCLabelAtlas* label = screen->getScoreLabel();
        ASSERT_NE(nullptr, label);
        EXPECT_EQ(std::to_string(points), label->getString());
        CCRect plate = onCanvas(screen->getScoreBackground(), box.inkBox());
        CCRect text = contentOnCanvas(label);
        EXPECT_TRUE(insideWithMargin(text, plate, margin))
            << points << ": points " << describe(text) << " box " << describe(plate);
        if (points < 100000) {
            EXPECT_FLOAT_EQ(3.0f, label->getScale()) << points << " keeps its size";
        }
    }
    shoot("difficulty-points");

    // The failure notice at its own size, in the box the last points left behind.
    post(NetNotifications::kNoGetIntegral);
    frames(80);
    cc::CCLabelTTF* failure = screen->getFailureLabel();
    ASSERT_NE(nullptr, failure);
    EXPECT_FLOAT_EQ(1.0f, failure->getScale());
    CCRect plate = onCanvas(screen->getScoreBackground(), box.inkBox());
    CCRect text = contentOnCanvas(failure);
    EXPECT_TRUE(insideWithMargin(text, plate, margin)) << "notice " << describe(text) << " box " << describe(plate);
    shoot("difficulty-failure");
}

// ---- Big-level map: a lock leaves its chapter's name readable ----

TEST_F(ScreensLookTest, LocksLeaveTheChapterNamesVisible) {
    gm->setUnlockedLittleLevel(1001);  // chapters 2-4 locked
    cc::CCDirector::sharedDirector()->runWithScene(MainScene::scene());
    frames(150);  // the clouds have gone
    MainScene* map = find<MainScene>(running());
    ASSERT_NE(nullptr, map);
    std::vector<cc::CCSprite*> locks = spritesOf(map, "UI/MainScene/lock.png");
    ASSERT_EQ(3u, locks.size());
    ArtPicture lockArt("UI/MainScene/lock.png");
    ASSERT_TRUE(lockArt.loaded());

    for (int chapter = 2; chapter <= 4; ++chapter) {
        cc::CCMenuItem* button = map->getBigLevelButton(chapter);
        ASSERT_NE(nullptr, button);
        ASSERT_FALSE(button->isEnabled());
        // The name on the disabled picture: its light grey letters.
        ArtPicture art("UI/MainScene/bigbg" + std::to_string(chapter) + "a.png");
        ASSERT_TRUE(art.loaded());
        CCRect name = onCanvas(button, art.box([](const ArtPixel& p) {
            return p.a > 200 && p.r >= 200 && p.g >= 200 && p.b >= 200 &&
                   std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) <= 16;
        }));
        ASSERT_GT(name.size.width, 100) << chapter << ": the name is found";
        for (cc::CCSprite* lock : locks) {
            CCRect drawn = onCanvas(lock, lockArt.inkBox());
            EXPECT_FALSE(overlap(drawn, name)) << chapter << ": lock " << describe(drawn) << " name " << describe(name);
        }
    }
    shoot("map");
    TestHooks::tap(360, 820);  // chapter 1: its picture pops up
    frames(30);
    ASSERT_NE(nullptr, map->getPopup());
    shoot("map-popup");
}

// ---- Little-level choice: numbers of two digits read as one number ----

// The digits are set cell after cell (27 wide); the blank between the ink of two neighbours
// must stay below a third of a cell, or "10" reads as "1 0".
TEST_F(ScreensLookTest, TwoDigitNumbersAreSetTight) {
    ArtPicture sheet("UI/toolBar/UINumber.png");
    ASSERT_TRUE(sheet.loaded());
    ASSERT_EQ(270, sheet.width());
    int left[10], right[10];
    for (int d = 0; d < 10; ++d) {
        left[d] = 27, right[d] = -1;
        for (int x = 0; x < 27; ++x)
            for (int y = 0; y < 33; ++y)
                if (sheet.at(d * 27 + x, y).a >= 128) {
                    left[d] = std::min(left[d], x);
                    right[d] = std::max(right[d], x);
                }
        ASSERT_GE(right[d], 0) << d;
    }
    for (int a = 1; a <= 9; ++a)
        for (int b = 0; b <= 9; ++b) {
            int gap = (26 - right[a]) + left[b];
            EXPECT_LE(gap, 8) << a << b << ": " << gap << " blank pixels between the digits";
        }

    // And on the screen: the level list of a chapter with two-digit levels open.
    store->firstRunSetUp();
    for (int id = 1001; id <= 1012; ++id) store->recordStars(1, id, id % 3 + 1);
    store->openLevel(1, 1013);
    gm->setUnlockedLittleLevel(1013);
    defaults()->setBoolForKey("ISFIRSTOPENLITTLELEVELSCENE1", false);  // no tutorial veil
    cc::CCDirector::sharedDirector()->runWithScene(LittlelevelScene::scene(1001, false));
    frames(10);
    std::vector<GuidepostNode*> posts;
    findAll<GuidepostNode>(running(), posts);
    ASSERT_EQ(15u, posts.size());
    ASSERT_NE(nullptr, posts[9]->getNumberLabel());
    EXPECT_STREQ("10", posts[9]->getNumberLabel()->getString());
    shoot("levels");
}

// ---- Tower choice: the price clear of the start button and of the strip ----

TEST_F(ScreensLookTest, PriceStandsClearOfTheStartButtonAndTheStrip) {
    cc::CCDirector::sharedDirector()->runWithScene(LittlelevelScene::scene(1007, true));
    frames();
    ChooseLayer* layer = find<ChooseLayer>(running());
    ASSERT_NE(nullptr, layer);
    TestHooks::tap(225, 485);  // the first icon
    frames();
    cc::CCLabelAtlas* price = layer->getPriceLabel();
    ASSERT_STRNE("0", price->getString());
    EXPECT_FLOAT_EQ(3.0f, price->getScale());
    CCRect label = contentOnCanvas(price);

    ArtPicture start("UI/ChooseTower/start.png");
    ASSERT_TRUE(start.loaded());
    CCRect button = onCanvas(layer->getStartButton(), start.inkBox());
    EXPECT_GE(label.getMinY(), button.getMaxY() + 8) << "price " << describe(label) << " start " << describe(button);

    // The icons of the strip's first page.
    for (int i = 0; i < 5; ++i) {
        ChooseItem* item = static_cast<ChooseItem*>(layer->getItems()->objectAtIndex(i));
        ArtPicture icon("UI/ChooseTower/" + std::to_string(item->getTowerId() / 10) + ".png");
        ASSERT_TRUE(icon.loaded());
        CCRect drawn = onCanvas(item->getButton(), icon.inkBox());
        EXPECT_LE(label.getMaxY() + 8, drawn.getMinY()) << "price " << describe(label) << " icon " << describe(drawn);
    }
    shoot("choose");
}

// How the pause menu and the battle-end panel look: the menu's title clear of its buttons, and
// the panel's score inside its frame whatever the points, measured as drawn boxes in design
// units (the ink of the pictures carried through the nodes' transforms). Each case also paints
// its panel over a battle background headless and keeps the frame under the build tree.
#include <sys/stat.h>

#include <string>

#include "ArtBoxes.h"
#include "BattleEndLayer.h"
#include "CCLabelAtlas.h"
#include "CCRenderTestHooks.h"
#include "EndTestSupport.h"
#include "PauseChooseLayer.h"

USING_NS_CC;
using cc::RenderTestHooks;

class BattlePanelsLookTest : public EndTest {
protected:
    void TearDown() override {
        RenderTestHooks::stopHeadless();
        EndTest::TearDown();
    }
    static void shoot(const std::string& name) { saveRunningSceneShot(TS_PANELS_SHOTS, name); }
    // A running scene with a battle background, to hold a panel at the centre.
    CCLayer* holder() {
        CCLayer* layer = CCLayer::create();
        if (CCDirector::sharedDirector()->getRunningScene()) {
            CCScene* scene = CCScene::create();
            scene->addChild(layer);
            CCDirector::sharedDirector()->replaceScene(scene);
            cc::TestHooks::step(1.0f / 64, 1);
        } else {
            runScene(layer);
        }
        CCSprite* bg = CCSprite::create("texture/map/bg1001.png");
        if (bg) {
            bg->setPosition(ccp(960, 640));
            bg->setScale(2.0f);
            layer->addChild(bg);
        }
        return layer;
    }
    BattleEndLayer* showPanel(bool win, int points) {
        CCLayer* layer = holder();  // first: its scene switch drains the pool
        BattleEndLayer* panel = BattleEndLayer::create(win, 1001, win ? 3 : 0, points);
        if (!panel) return nullptr;
        panel->setPosition(ccp(960, 640));
        layer->addChild(panel, 13);
        return panel;
    }
};

// The title "暂停" is the white lettering of the panel's picture; no button of the open menu
// may lie over it, and the panel holds the three buttons of its column.
TEST_F(BattlePanelsLookTest, PauseTitleStaysClearOfTheButtons) {
    GameScene* battle = startBattle(1005, 10);
    ASSERT_NE(nullptr, battle);
    cc::TestHooks::step(1.0f / 64, 128);  // the ready-go countdown is over
    shoot("battle");
    endtest::tap(endtest::kPauseButton);
    PauseChooseLayer* menu = battle->getPauseLayer();
    ASSERT_NE(nullptr, menu);
    ASSERT_GE(stepUntil([] { return CCDirector::sharedDirector()->isPaused(); }, 100), 0);

    ArtPicture panelArt("UI/toolBar/bg.png");
    ASSERT_TRUE(panelArt.loaded());
    CCRect title = onCanvas(menu->getPanel(), panelArt.box([](const ArtPixel& p) {
        return p.a > 200 && p.r >= 240 && p.g >= 240 && p.b >= 240;
    }));
    ASSERT_GT(title.size.width, 40) << "the title is found";
    CCRect panel = onCanvas(menu->getPanel(), panelArt.inkBox());

    const struct {
        CCMenu* menu;
        const char* picture;
        bool inColumn;
    } buttons[] = {{menu->getContinueMenu(), "UI/toolBar/continue.png", true},
                   {menu->getRestartMenu(), "UI/toolBar/restart.png", true},
                   {menu->getReturnMenu(), "UI/toolBar/return.png", true},
                   {menu->getCloseMenu(), "UI/toolBar/close.png", false}};
    for (const auto& b : buttons) {
        ASSERT_NE(nullptr, b.menu);
        ArtPicture art(b.picture);
        ASSERT_TRUE(art.loaded()) << b.picture;
        CCNode* item = static_cast<CCNode*>(b.menu->getChildren()->objectAtIndex(0));
        CCRect drawn = onCanvas(item, art.inkBox());
        EXPECT_FALSE(overlap(drawn, title)) << b.picture << " " << describe(drawn) << " title " << describe(title);
        if (b.inColumn) {
            EXPECT_TRUE(insideWithMargin(drawn, panel, 16)) << b.picture << " " << describe(drawn) << " panel "
                                                             << describe(panel);
        }
    }
    shoot("pause");
}

// The score title and the score, at every count of points a panel may show, inside the score
// frame with a margin; the score keeps its size (scale 2) while it fits.
TEST_F(BattlePanelsLookTest, ScoreFitsItsFrameAfterAVictoryOrADefeat) {
    ArtPicture frameArt("UI/battleEnd/di.png");
    ArtPicture titleArt("UI/battleEnd/score.png");
    ASSERT_TRUE(frameArt.loaded());
    ASSERT_TRUE(titleArt.loaded());
    const float margin = 8;

    const struct {
        bool win;
        int points;
        bool keepsSize;
    } rows[] = {{false, 0, true}, {true, 0, true}, {true, 5, true}, {true, 20, true},
                {true, 100, false}, {true, 12345, false}, {true, 1234567, false}};
    for (const auto& row : rows) {
        BattleEndLayer* panel = showPanel(row.win, row.points);
        ASSERT_NE(nullptr, panel);
        // The count-up reaches the points in one step of points / 10 seconds.
        if (row.win) panel->update(row.points / 10.0f);
        CCLabelAtlas* score = panel->getScoreLabel();
        EXPECT_EQ(std::to_string(row.points), score->getString());
        if (row.keepsSize) {
            EXPECT_FLOAT_EQ(2.0f, score->getScale()) << row.points;
        }

        CCSprite* frame = nullptr;
        CCSprite* title = nullptr;
        CCArray* children = panel->getChildren();
        for (unsigned int i = 0; i < children->count(); ++i) {
            CCSprite* s = dynamic_cast<CCSprite*>(static_cast<CCNode*>(children->objectAtIndex(i)));
            if (!s || !s->getTexture()) continue;
            const std::string& path = s->getTexture()->getPath();
            if (path.find("UI/battleEnd/di.png") != std::string::npos) frame = s;
            if (path.find("UI/battleEnd/score.png") != std::string::npos) title = s;
        }
        ASSERT_NE(nullptr, frame);
        ASSERT_NE(nullptr, title);
        CCRect box = onCanvas(frame, frameArt.inkBox());
        CCRect text = contentOnCanvas(score);
        CCRect caption = onCanvas(title, titleArt.inkBox());
        EXPECT_TRUE(insideWithMargin(text, box, margin))
            << row.points << ": score " << describe(text) << " frame " << describe(box);
        EXPECT_TRUE(insideWithMargin(caption, box, margin)) << "title " << describe(caption) << " frame " << describe(box);
        EXPECT_NEAR(box.getMidY(), text.getMidY(), 1.0f) << row.points << ": the score stays on the frame's middle";
        EXPECT_FALSE(overlap(caption, text)) << row.points << ": title " << describe(caption) << " score " << describe(text);
        if (row.points == 20 || row.points == 12345) {
            shoot(std::string(row.win ? "end-win-" : "end-loss-") + std::to_string(row.points));
        }
    }
    shoot("end-last");
}

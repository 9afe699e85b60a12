// The tower choice: strip order, choosing and removing towers, reset, paging, restoring the
// choice and starting the battle.
#include "ChoiceTestSupport.h"
#include "ChooseItem.h"
#include "ChooseLayer.h"
#include "Difficult.h"
#include "GameScene.h"
#include "LittlelevelScene.h"
#include "PressNode.h"
#include "TowerLevel.h"
#include "TowerLevelManager.h"

using cc::TestHooks;

// Fixture for the tower choice layer. Its helpers open a level's choice, read strip icons and
// chosen copies by index, turn the level record into tower ids, and tap fixed screen points.
class TowerChoiceTest : public ChoiceTest {
protected:
    // Runs the little-level scene for the level with its choice open, steps frames so the scene is
    // built, and then looks for the ChooseLayer under the running scene. The first test asserts
    // the result is not null.
    ChooseLayer* open(int levelId) {
        cc::CCDirector::sharedDirector()->runWithScene(LittlelevelScene::scene(levelId, true));
        frames();
        return find<ChooseLayer>(running());
    }
    // The cast and the index are not checked, so i must be below getItems()->count().
    static ChooseItem* item(ChooseLayer* layer, int i) {
        return static_cast<ChooseItem*>(layer->getItems()->objectAtIndex(i));
    }
    // Same as item, but for the chosen row, so i must be below getChosen()->count().
    static ChooseItem* copy(ChooseLayer* layer, int i) {
        return static_cast<ChooseItem*>(layer->getChosen()->objectAtIndex(i));
    }
    // Tower ids of the chosen row in row order, for comparing with recordIds.
    static std::vector<int> chosenIds(ChooseLayer* layer) {
        std::vector<int> ids;
        for (unsigned int i = 0; i < layer->getChosen()->count(); ++i) ids.push_back(copy(layer, i)->getTowerId());
        return ids;
    }
    // The record keeps a bare tower number, and the test maps it to the level-1 tower id as number
    // * 10 + 1. For example, a stored 101 becomes 1011, the id the tutorial test expects for level
    // 1001.
    static std::vector<int> recordIds(int levelId) {
        std::vector<int> ids;
        PTLittleLevel* level = littleLevel(levelId);
        for (int i = 0; i < level->getChosenTowerCount(); ++i) ids.push_back(level->getChosenTower(i) * 10 + 1);
        return ids;
    }
    // The price label shows the level-1 commission as plain text, so the expected value is built
    // as a string too.
    static std::string price(int towerId) {
        return std::to_string(TowerLevelManager::sharedTowerLevelManager()->findTowerLevel(towerId, 1)->getTowerCommission());
    }
    // Taps strip icon i (on page 0 the icons 0-4 are in view).
    static void tapIcon(int i) { TestHooks::tap(225 + 370.0f * i, 485); }
    // Chosen copies are tapped 264 apart on screen starting at x = 677, so tapCopy(1) taps x =
    // 941.
    static void tapCopy(int i) { TestHooks::tap(677 + 264.0f * i, 1018); }
};

// For each level, the strip holds one icon per enhance level. The first getTowerCanUseCount icons
// are the allowed towers in order, and only those are usable. Icons sit 370 apart from -785, so
// icon 2 is at -45. Nothing is chosen yet, so start and reset are disabled and the price reads
// "0".
TEST_F(TowerChoiceTest, AllowedTowersComeFirstAndAreTheOnlyOnesEnabled) {
    for (int levelId : {1001, 1005, 1007}) {
        // The engine is reset between levels so each open starts from a fresh director and scene.
        TestHooks::resetEngine();
        ChooseLayer* layer = open(levelId);
        ASSERT_NE(nullptr, layer) << levelId;
        PTLittleLevel* level = littleLevel(levelId);
        int allowed = level->getTowerCanUseCount();
        ASSERT_EQ(TowerLevelManager::sharedTowerLevelManager()->getTowerEnhanceLevelCount(),
                  (int)layer->getItems()->count());
        for (int i = 0; i < (int)layer->getItems()->count(); ++i) {
            if (i < allowed) {
                EXPECT_EQ(level->getTowerCanUse(i) * 10 + 1, item(layer, i)->getTowerId()) << levelId;
            }
            EXPECT_EQ(i < allowed, item(layer, i)->isUsable()) << levelId << " icon " << i;
            EXPECT_FLOAT_EQ(i * 370.0f - 785, item(layer, i)->getPositionX());
        }
        EXPECT_FALSE(layer->getStartButton()->isEnabled());
        EXPECT_FALSE(layer->getResetButton()->isEnabled());
        EXPECT_STREQ("0", layer->getPriceLabel()->getString());
    }
}

TEST_F(TowerChoiceTest, ChoosingAddsACopyAndItsPriceAtMostFiveAndNeverTwice) {
    ChooseLayer* layer = open(1007);
    // At least six allowed towers are needed so that the refused sixth press lands on a usable
    // icon and is refused only because the row is full.
    ASSERT_GE(littleLevel(1007)->getTowerCanUseCount(), 6);
    // Recording starts here, so the later sound count covers only the presses below. The expected
    // six are the first press, the four presses that fill the row, and the refused sixth. The tap
    // on the greyed icon and the direct selectTower call add none.
    CocosDenshion::SimpleAudioEngine::startRecording();

    tapIcon(0);
    ASSERT_EQ(1u, layer->getChosen()->count());
    int first = item(layer, 0)->getTowerId();
    EXPECT_FALSE(item(layer, 0)->isUsable()) << "the chosen icon greys out";
    EXPECT_EQ(price(first), layer->getPriceLabel()->getString());
    EXPECT_TRUE(layer->getStartButton()->isEnabled());
    EXPECT_TRUE(layer->getResetButton()->isEnabled());
    // The first copy sits at (-283, 378) and its button is drawn at 1.5 times scale.
    EXPECT_FLOAT_EQ(-283, copy(layer, 0)->getPositionX());
    EXPECT_FLOAT_EQ(378, copy(layer, 0)->getPositionY());
    EXPECT_FLOAT_EQ(1.5f, copy(layer, 0)->getButton()->getScale());

    tapIcon(0);  // greyed: nothing happens
    layer->selectTower(first);  // and a direct duplicate is refused
    EXPECT_EQ(1u, layer->getChosen()->count());

    for (int i = 1; i < 5; ++i) tapIcon(i);
    ASSERT_EQ(5u, layer->getChosen()->count());
    std::string fifthPrice = layer->getPriceLabel()->getString();
    // The sixth allowed icon is on the next page.
    swipe(960, 800, -400, 0);
    // Sixteen frames let the scroll settle on page 1 before tapping, otherwise the tap could hit a
    // moving icon.
    frames(16);
    ASSERT_EQ(1, layer->getPage());
    // After one page the strip has moved 370 left, so the fifth on-screen slot at x = 225 + 370 *
    // 4 = 1705 now shows icon 5.
    TestHooks::tap(225 + 370.0f * 4, 485);  // icon 5 at page 1
    EXPECT_EQ(5u, layer->getChosen()->count());
    EXPECT_TRUE(item(layer, 5)->isUsable()) << "not taken";
    EXPECT_EQ(fifthPrice, layer->getPriceLabel()->getString());
    EXPECT_EQ(6, CocosDenshion::SimpleAudioEngine::countCalls("playEffect", "music/choose.mp3"))
        << "the sixth press still sounds";
    // The record follows the row exactly, in the same order.
    EXPECT_EQ(chosenIds(layer), recordIds(1007));
}

TEST_F(TowerChoiceTest, RemovingTheMiddleCopyMovesTheLastIntoItsPlace) {
    ChooseLayer* layer = open(1007);
    for (int i = 0; i < 3; ++i) tapIcon(i);
    // The ids are read before the removal, because afterwards slot 1 holds a different copy.
    int middle = copy(layer, 1)->getTowerId();
    int last = copy(layer, 2)->getTowerId();
    // Recording starts after the three choosing presses, so only the removal sound is counted.
    CocosDenshion::SimpleAudioEngine::startRecording();

    // This tap at x = 941 hits the middle copy of three.
    tapCopy(1);
    frames();
    ASSERT_EQ(2u, layer->getChosen()->count());
    EXPECT_EQ(last, copy(layer, 1)->getTowerId());
    // The last copy moves into the freed slot: 264 - 283 = -19.
    EXPECT_FLOAT_EQ(264 - 283, copy(layer, 1)->getPositionX());
    EXPECT_TRUE(item(layer, 1)->isUsable()) << "its icon is enabled again";
    EXPECT_STREQ("0", layer->getPriceLabel()->getString());
    EXPECT_EQ(chosenIds(layer), recordIds(1007));
    EXPECT_EQ(1, CocosDenshion::SimpleAudioEngine::countCalls("playEffect", "music/choose2.mp3"));
    std::vector<ChooseItem*> onLayer;
    findAll<ChooseItem>(layer, onLayer);
    // Every ChooseItem under the layer is scanned, so a removed copy that was still attached would
    // fail here.
    for (ChooseItem* it : onLayer) EXPECT_FALSE(it->isChosen() && it->getTowerId() == middle) << "copy removed";
}

TEST_F(TowerChoiceTest, ResetEmptiesTheRowTheRecordAndThePrice) {
    ChooseLayer* layer = open(1007);
    for (int i = 0; i < 5; ++i) tapIcon(i);
    ASSERT_EQ(5u, layer->getChosen()->count());

    // The reset button is at (195, 142). It clears the row, the record, the price and both
    // buttons.
    TestHooks::tap(195, 142);  // reset
    frames();
    EXPECT_EQ(0u, layer->getChosen()->count());
    EXPECT_EQ(0, littleLevel(1007)->getChosenTowerCount());
    EXPECT_STREQ("0", layer->getPriceLabel()->getString());
    EXPECT_FALSE(layer->getStartButton()->isEnabled());
    EXPECT_FALSE(layer->getResetButton()->isEnabled());
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(item(layer, i)->isUsable());
    std::vector<ChooseItem*> onLayer;
    findAll<ChooseItem>(layer, onLayer);
    for (ChooseItem* it : onLayer) EXPECT_FALSE(it->isChosen());
}

TEST_F(TowerChoiceTest, ReopeningRestoresTheChoiceWithTheLastPrice) {
    ChooseLayer* layer = open(1007);
    tapIcon(2);
    tapIcon(0);
    std::vector<int> before = chosenIds(layer);
    // The list scene is kept, because the return tap below removes only the layer.
    LittlelevelScene* list = find<LittlelevelScene>(running());

    // The return button at (1725, 142) closes the layer but keeps the choice in the record.
    TestHooks::tap(1725, 142);  // return
    frames();
    EXPECT_EQ(nullptr, find<ChooseLayer>(list));
    EXPECT_EQ(before, recordIds(1007)) << "the record keeps the choice";

    list->openChooseLayer(1007);
    layer = find<ChooseLayer>(list);
    ASSERT_NE(nullptr, layer);
    EXPECT_EQ(before, chosenIds(layer));
    // Icon 0 was chosen last, so before.back() is its tower, and the label shows that tower's
    // price, not a sum.
    EXPECT_EQ(price(before.back()), layer->getPriceLabel()->getString());
    // The restored copies grey out icons 0 and 2, while icon 1 stays usable.
    EXPECT_FALSE(item(layer, 0)->isUsable());
    EXPECT_FALSE(item(layer, 2)->isUsable());
    EXPECT_TRUE(item(layer, 1)->isUsable());
    EXPECT_TRUE(layer->getStartButton()->isEnabled());
}

TEST_F(TowerChoiceTest, ShortSwipesAreTapsAndThePageStaysWithinTwelve) {
    ChooseLayer* layer = open(1007);
    // Moves of 9 and 9.5 count as taps. A move of 10 turns the page. A negative dx goes to the
    // next page and a positive dx goes to the previous one.
    swipe(960, 800, -9, 0);
    swipe(960, 800, 9.5f, 0);
    EXPECT_EQ(0, layer->getPage());
    swipe(960, 800, 40, 0);
    EXPECT_EQ(0, layer->getPage()) << "no page before the first";
    swipe(960, 800, -10, 0);
    EXPECT_EQ(1, layer->getPage());
    frames(16);
    // Each page shifts the scroll content by -370, so page 12 rests at -4440.
    EXPECT_FLOAT_EQ(-370, layer->getScrollView()->getContentOffset().x);
    // Twenty long swipes stop at page 12, the last page.
    for (int i = 0; i < 20; ++i) swipe(960, 800, -300, 0);
    EXPECT_EQ(12, layer->getPage());
    frames(16);
    EXPECT_FLOAT_EQ(-370 * 12, layer->getScrollView()->getContentOffset().x);
    swipe(960, 800, 10, 0);
    EXPECT_EQ(11, layer->getPage());
}

TEST_F(TowerChoiceTest, TheLayerSwallowsTouchesMeantForTheListBelow) {
    ChooseLayer* layer = open(1007);
    LittlelevelScene* list = find<LittlelevelScene>(running());
    // A vertical swipe would page the list below, so its page staying 0 shows the layer took the
    // touch.
    swipe(100, 500, 0, 300);
    EXPECT_EQ(0, list->getPage());
    // The list's return button lies under the layer, so the scene and the layer must both survive
    // this tap.
    TestHooks::tap(1760, 1210);  // the list's return button, under the layer
    frames();
    EXPECT_EQ(list, find<LittlelevelScene>(running()));
    EXPECT_EQ(layer, find<ChooseLayer>(list));
}

TEST_F(TowerChoiceTest, TutorialFingerFollowsTheChoiceAndTheFlagClearsOnlyOnStart) {
    // The flag is set before opening, so the layer starts in guide mode with a finger.
    defaults()->setBoolForKey("ISFIRSTOPENLITTLELEVELSCENE2", true);
    ChooseLayer* layer = open(1001);  // allows 101 and 113
    ASSERT_TRUE(layer->isGuide());
    ASSERT_NE(nullptr, layer->getFinger());
    // The finger moves from 300 to 650 after the first choice and to 950, the start button, after
    // the second.
    EXPECT_FLOAT_EQ(300, layer->getFinger()->getPositionX());

    tapIcon(0);  // tower 1011
    ASSERT_EQ(1011, copy(layer, 0)->getTowerId());
    ASSERT_NE(nullptr, layer->getFinger());
    EXPECT_FLOAT_EQ(650, layer->getFinger()->getPositionX());

    tapIcon(1);
    ASSERT_NE(nullptr, layer->getFinger());
    EXPECT_FLOAT_EQ(950, layer->getFinger()->getPositionX()) << "at the start button";
    std::vector<PressNode*> fingers;
    findAll<PressNode>(layer, fingers);
    // Only one PressNode exists, so moving the finger does not leave old fingers behind.
    EXPECT_EQ(1u, fingers.size());
    EXPECT_TRUE(defaults()->getBoolForKey("ISFIRSTOPENLITTLELEVELSCENE2"));

    TestHooks::tap(920, 146);  // start
    frames();
    // Purging the shared user default before reading makes the check go through a new instance.
    cc::CCUserDefault::purgeSharedUserDefault();
    // The default of true means a missing key would also fail, so this passes only if start wrote
    // false.
    EXPECT_FALSE(defaults()->getBoolForKey("ISFIRSTOPENLITTLELEVELSCENE2", true));
}

TEST_F(TowerChoiceTest, StartMakesTheBattleOfTheLevelAndDifficultyTheRunningScene) {
    // The difficulty is set before opening, and the battle must get the Difficult object that gm
    // holds for level 2.
    gm->setDifficulty(2);
    ChooseLayer* layer = open(1001);
    tapIcon(0);
    ASSERT_TRUE(layer->getStartButton()->isEnabled());
    TestHooks::tap(920, 146);
    frames();
    GameScene* battle = find<GameScene>(running());
    ASSERT_NE(nullptr, battle);
    EXPECT_EQ(1001, battle->getLevelId());
    ASSERT_NE(nullptr, battle->getDifficult());
    EXPECT_EQ(gm->getDifficultByLevel(2), battle->getDifficult());
    EXPECT_EQ(2, battle->getDifficult()->getDifficultLevel());
    EXPECT_EQ(nullptr, find<LittlelevelScene>(running()));
    EXPECT_EQ(1, littleLevel(1001)->getChosenTowerCount()) << "the battle reads the choice from the record";
}

TEST_F(TowerChoiceTest, StartWithoutADifficultyRowStaysOnTheChoice) {
    // There is no difficulty row for 7, so start logs and the choice stays the running layer.
    gm->setDifficulty(7);
    ChooseLayer* layer = open(1001);
    tapIcon(0);
    TestHooks::startCapturingLog();
    TestHooks::tap(920, 146);
    frames();
    EXPECT_EQ(layer, find<ChooseLayer>(running()));
    EXPECT_TRUE(TestHooks::logContains("no difficulty row"));
}

TEST_F(TowerChoiceTest, StartOfALevelTheBattleCannotSetUpStaysOnTheChoice) {
    // The list is opened without its choice, and then the choice for 1099 is opened directly on
    // it.
    cc::CCDirector::sharedDirector()->runWithScene(LittlelevelScene::scene(1001, false));
    frames();
    LittlelevelScene* list = find<LittlelevelScene>(running());
    list->openChooseLayer(1099);  // not in the catalogue
    ChooseLayer* layer = find<ChooseLayer>(list);
    ASSERT_NE(nullptr, layer);
    // The tower is selected directly rather than by a tap, so the test does not depend on the
    // strip of an unknown level.
    layer->selectTower(1011);
    ASSERT_TRUE(layer->getStartButton()->isEnabled());
    TestHooks::startCapturingLog();
    TestHooks::tap(920, 146);
    frames();
    EXPECT_EQ(layer, find<ChooseLayer>(running()));
    EXPECT_TRUE(TestHooks::logContains("cannot be set up"));
}

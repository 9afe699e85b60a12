// The difficulty choice, the big-level map and the little-level list, driven by touches.
#include "ChoiceTestSupport.h"
#include "ChooseLayer.h"
#include "DifficultScene.h"
#include "GuidepostNode.h"
#include "LittlelevelScene.h"
#include "MainScene.h"
#include "MainSceneNode.h"
#include "PressNode.h"

using cc::TestHooks;

// ---- Difficulty choice ----

struct DifficultyKeys {
    // Values written to DIFFICULTLEVEL2 and DIFFICULTLEVEL3 before the screen opens.
    bool level2;
    bool level3;
    // Also the unlocked difficulty that the screen is expected to leave in the GameManager.
    int enabled;  // buttons 1 ... enabled react
};

class DifficultyUnlockTest : public ChoiceTest, public ::testing::WithParamInterface<DifficultyKeys> {};

// The unlocked difficulty is first set to 1, so any higher value must come from the keys the
// screen reads. In the case {false, true, 1}, key 3 alone enables only button 1: difficulty 3
// counts only when 2 is open too.
TEST_P(DifficultyUnlockTest, OpenedDifficultiesEnableTheirButtons) {
    const DifficultyKeys& c = GetParam();
    defaults()->setBoolForKey("DIFFICULTLEVEL2", c.level2);
    defaults()->setBoolForKey("DIFFICULTLEVEL3", c.level3);
    gm->setUnlockedDifficulty(1);

    cc::CCDirector::sharedDirector()->runWithScene(DifficultScene::scene());
    frames();
    DifficultScene* screen = find<DifficultScene>(running());
    ASSERT_NE(nullptr, screen);
    for (int d = 1; d <= 3; ++d) EXPECT_EQ(d <= c.enabled, screen->getDifficultyButton(d)->isEnabled()) << d;
    EXPECT_EQ(c.enabled, gm->getUnlockedDifficulty());
}

INSTANTIATE_TEST_SUITE_P(Keys, DifficultyUnlockTest,
                         ::testing::Values(DifficultyKeys{false, false, 1}, DifficultyKeys{false, true, 1},
                                           DifficultyKeys{true, false, 2}, DifficultyKeys{true, true, 3}));

// Difficulty 2 is open, and its saved furthest level is 2007. The 64 frames let the pop-in end so
// that taps land on the buttons. A tap on closed difficulty 3 at (1550, 250) leaves the screen and
// difficulty 1 unchanged. Difficulty 2 at (940, 330) opens the map with difficulty 2 and level
// 2007.
TEST_F(DifficultyUnlockTest, DisabledPressDoesNothingAndAnEnabledOneOpensTheMap) {
    defaults()->setBoolForKey("DIFFICULTLEVEL2", true);
    defaults()->setIntegerForKey("DIFFICULTLEVEL2LITTLELEVEL", 2007);
    gm->setDifficulty(1);
    gm->setUnlockedLittleLevel(1001);
    cc::CCDirector::sharedDirector()->runWithScene(DifficultScene::scene());
    frames(64);  // the pop-in has ended

    TestHooks::tap(1550, 250);  // difficulty 3: closed
    frames();
    ASSERT_NE(nullptr, find<DifficultScene>(running()));
    EXPECT_EQ(1, gm->getDifficulty());

    TestHooks::tap(940, 330);  // difficulty 2
    frames();
    EXPECT_EQ(nullptr, find<DifficultScene>(running()));
    EXPECT_NE(nullptr, find<MainScene>(running()));
    EXPECT_EQ(2, gm->getDifficulty());
    EXPECT_EQ(2007, gm->getUnlockedLittleLevel());
}

TEST_F(DifficultyUnlockTest, OpenDifficultyWithoutItsKeyStartsAtItsFirstLevel) {
    defaults()->setBoolForKey("DIFFICULTLEVEL2", true);  // "DIFFICULTLEVEL2LITTLELEVEL" absent
    cc::CCDirector::sharedDirector()->runWithScene(DifficultScene::scene());
    frames();
    // The handler is called directly rather than by a tap. The level is already set to 1001 before
    // the scene change runs.
    find<DifficultScene>(running())->onDifficulty2(nullptr);
    EXPECT_EQ(1001, gm->getUnlockedLittleLevel());
    frames();
    MainScene* map = find<MainScene>(running());
    ASSERT_NE(nullptr, map);
    // Level 1001 belongs to chapter 1, so the map keeps chapter 2's button disabled.
    EXPECT_FALSE(map->getBigLevelButton(2)->isEnabled()) << "chapter 1 progress locks chapter 2";
}

// ---- Big-level map ----

struct ChapterLocks {
    // The unlocked little level before the map opens; the chapter is its value divided by 1000.
    int furthest;
    int firstLocked;  // 5: none
};

class BigLevelLockTest : public ChoiceTest, public ::testing::WithParamInterface<ChapterLocks> {};

// The number of lock sprites is 5 - firstLocked. For example, furthest 2001 gives firstLocked 3:
// two locks (chapters 3 and 4), and only buttons 1 and 2 enabled. Furthest 0 is expected to lock
// nothing, the same as 4030.
TEST_P(BigLevelLockTest, ChaptersBeyondTheFurthestAreLockedAndIgnorePresses) {
    const ChapterLocks& c = GetParam();
    gm->setUnlockedLittleLevel(c.furthest);
    cc::CCDirector::sharedDirector()->runWithScene(MainScene::scene());
    frames();
    MainScene* map = find<MainScene>(running());
    ASSERT_NE(nullptr, map);

    EXPECT_EQ(5 - c.firstLocked, countSprites(map, "UI/MainScene/lock.png"));
    for (int b = 1; b <= 4; ++b) EXPECT_EQ(b < c.firstLocked, map->getBigLevelButton(b)->isEnabled()) << b;

    if (c.firstLocked <= 4) {
        // Tap points of chapters 1 to 4 on the map, the same points the other map cases use. A tap
        // on the first locked chapter must open no picture and show no overlay.
        const float xs[] = {360, 1200, 900, 1680}, ys[] = {820, 960, 440, 460};
        TestHooks::tap(xs[c.firstLocked - 1], ys[c.firstLocked - 1]);
        frames();
        EXPECT_EQ(nullptr, map->getPopup());
        EXPECT_FALSE(map->getOverlay()->isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Furthest, BigLevelLockTest,
                         ::testing::Values(ChapterLocks{1005, 2}, ChapterLocks{2001, 3}, ChapterLocks{3025, 4},
                                           ChapterLocks{4030, 5}, ChapterLocks{0, 5}));

class BigLevelMapTest : public ChoiceTest {
protected:
    MainScene* openMap(int furthest) {
        gm->setUnlockedLittleLevel(furthest);
        cc::CCDirector::sharedDirector()->runWithScene(MainScene::scene());
        frames();
        return find<MainScene>(running());
    }
};

// Furthest 2005 opens chapter 2's list at 2005, while chapter 1 opens at its start, 1001.
// resetEngine before each case lets runWithScene start a fresh map. Sixteen frames let the picture
// appear; (960, 670) is the picture itself. The list opens without the tower choice.
TEST_F(BigLevelMapTest, ThePictureOpensTheLevelListAtTheFurthestLevelOrTheChapterStart) {
    const struct {
        int furthest, chapter, level;
        float x, y;
    } cases[] = {{2005, 2, 2005, 1200, 960}, {2005, 1, 1001, 360, 820}, {3012, 3, 3012, 900, 440}};
    for (const auto& c : cases) {
        TestHooks::resetEngine();
        MainScene* map = openMap(c.furthest);
        ASSERT_NE(nullptr, map);
        TestHooks::tap(c.x, c.y);
        frames(16);
        ASSERT_NE(nullptr, map->getPopup()) << c.chapter;
        EXPECT_EQ(c.chapter, map->getPopup()->getBigLevelId());
        EXPECT_TRUE(map->getOverlay()->isVisible());

        TestHooks::tap(960, 670);  // the picture
        frames();
        LittlelevelScene* list = find<LittlelevelScene>(running());
        ASSERT_NE(nullptr, list) << c.chapter;
        EXPECT_EQ(c.level, list->getLevelId());
        EXPECT_FALSE(list->isOpenChoose());
    }
}

TEST_F(BigLevelMapTest, ATapElsewhereClosesThePicture) {
    MainScene* map = openMap(4030);
    TestHooks::tap(1680, 460);
    frames(16);
    ASSERT_NE(nullptr, map->getPopup());

    // Right after the tap the picture is only closing. Twenty frames later it and its node are
    // gone, the overlay is hidden, and the map is still running.
    TestHooks::tap(100, 100);
    ASSERT_NE(nullptr, map->getPopup());
    EXPECT_TRUE(map->getPopup()->isClosing());
    frames(20);
    EXPECT_EQ(nullptr, map->getPopup());
    EXPECT_FALSE(map->getOverlay()->isVisible());
    EXPECT_EQ(nullptr, find<MainSceneNode>(map));
    EXPECT_NE(nullptr, find<MainScene>(running())) << "still on the map";
}

// A chapter pressed two frames into the closing must not leave a new or stale picture behind.
// Afterwards a tap elsewhere must find no picture, and chapter 4 must still open normally.
TEST_F(BigLevelMapTest, PressingAChapterWhileThePictureClosesLeavesNoStalePicture) {
    MainScene* map = openMap(4030);
    TestHooks::tap(360, 820);
    frames(16);
    TestHooks::tap(100, 100);  // closing starts
    frames(2);
    TestHooks::tap(1680, 460);  // another chapter while closing
    frames(40);
    EXPECT_EQ(nullptr, map->getPopup());
    EXPECT_EQ(nullptr, find<MainSceneNode>(map));

    // The map's touches are on again; a tap must not reach the removed picture.
    TestHooks::tap(100, 100);
    frames(20);
    EXPECT_EQ(nullptr, map->getPopup());

    // And a chapter can be opened again.
    TestHooks::tap(1680, 460);
    frames(16);
    ASSERT_NE(nullptr, map->getPopup());
    EXPECT_EQ(4, map->getPopup()->getBigLevelId());
}

TEST_F(BigLevelMapTest, AnotherChapterWhileAPictureIsShownKeepsThatPicture) {
    MainScene* map = openMap(4030);
    TestHooks::tap(360, 820);
    frames(16);
    MainSceneNode* shown = map->getPopup();
    TestHooks::tap(1680, 460);
    frames(16);
    // The picture of chapter 1 stays, while the map itself already reports chapter 4.
    EXPECT_EQ(shown, map->getPopup());
    EXPECT_EQ(1, shown->getBigLevelId());
    EXPECT_EQ(4, map->getBigLevelId());
}

// With the tutorial flag on, the finger points at chapter 1 (x 360), then moves to x 1060 once the
// picture shows. Closing the picture removes the finger but keeps the flag. Only the picture's tap
// clears it. Purging the defaults and reading with a default of true proves that false was written
// to the file.
TEST_F(BigLevelMapTest, TutorialFlagIsClearedOnlyByThePicture) {
    defaults()->setBoolForKey("ISFIRSTOPENMAINSCENE", true);
    MainScene* map = openMap(1001);
    ASSERT_TRUE(map->isGuide());
    ASSERT_NE(nullptr, map->getFinger());
    EXPECT_FLOAT_EQ(360, map->getFinger()->getPositionX());

    TestHooks::tap(360, 820);
    frames(16);
    ASSERT_NE(nullptr, map->getFinger());
    EXPECT_FLOAT_EQ(1060, map->getFinger()->getPositionX());

    TestHooks::tap(100, 100);  // elsewhere: the finger goes, the flag stays
    frames(20);
    EXPECT_EQ(nullptr, map->getFinger());
    EXPECT_TRUE(defaults()->getBoolForKey("ISFIRSTOPENMAINSCENE"));

    TestHooks::tap(360, 820);
    frames(16);
    TestHooks::tap(960, 670);
    frames();
    EXPECT_NE(nullptr, find<LittlelevelScene>(running()));
    cc::CCUserDefault::purgeSharedUserDefault();
    EXPECT_FALSE(defaults()->getBoolForKey("ISFIRSTOPENMAINSCENE", true)) << "cleared and flushed";
}

TEST_F(BigLevelMapTest, ReturnGoesToTheDifficultyChoice) {
    openMap(1001);
    // Position of the return button.
    TestHooks::tap(1760, 1210);
    frames();
    EXPECT_NE(nullptr, find<DifficultScene>(running()));
}

// ---- Little-level list ----

class LevelListTest : public ChoiceTest {
protected:
    LittlelevelScene* openList(int levelId, bool openChoose = false) {
        cc::CCDirector::sharedDirector()->runWithScene(LittlelevelScene::scene(levelId, openChoose));
        frames();
        return find<LittlelevelScene>(running());
    }
    // Searches all GuidepostNode descendants of the list for one with this level id. Returns null
    // if none matches.
    GuidepostNode* guidepost(LittlelevelScene* list, int levelId) {
        std::vector<GuidepostNode*> all;
        findAll<GuidepostNode>(list, all);
        for (GuidepostNode* g : all) {
            if (g->getLevelId() == levelId) return g;
        }
        return nullptr;
    }
};

// A starCount of 1 to 3 opens a level and shows that many gold and 3 - n grey stars, with the
// number at y 20. A count of 4 opens the level with no stars and the number at y 0. A count of 0,
// a NULL and a missing row each lock it.
TEST_F(LevelListTest, StarCountDecidesLockNumberAndStars) {
    store->firstRunSetUp();  // furthest level 1001
    const struct {
        int levelId;
        const char* value;  // SQL value, or nullptr for a missing row
        bool open;
        int goldStars;  // -1: no stars shown
        float numberY;
    } cases[] = {
        {1006, "0", false, -1, 0},  {1007, "1", true, 1, 20},  {1008, "2", true, 2, 20},
        {1009, "3", true, 3, 20},   {1010, "4", true, -1, 0},  {1011, nullptr, false, -1, 0},
        {1012, "NULL", false, -1, 0},
    };
    for (const auto& c : cases) {
        // For a missing row, an UPDATE is replaced by a DELETE of the level's row in star1.
        std::string text = c.value ? "UPDATE star1 SET starCount = " + std::string(c.value) + " WHERE levelID = " +
                                         std::to_string(c.levelId)
                                   : "DELETE FROM star1 WHERE levelID = " + std::to_string(c.levelId);
        ASSERT_TRUE(sql(text));
    }
    // The missing row is judged before the next open re-seeds it.
    store->setReadWriteOpenBlocked(true);
    LittlelevelScene* list = openList(1001);
    ASSERT_NE(nullptr, list);
    for (const auto& c : cases) {
        GuidepostNode* g = guidepost(list, c.levelId);
        ASSERT_NE(nullptr, g) << c.levelId;
        EXPECT_EQ(c.open, g->getButton()->isEnabled()) << c.levelId;
        EXPECT_EQ(c.open, g->getNumberLabel() != nullptr) << c.levelId;
        if (g->getNumberLabel()) {
            EXPECT_EQ(std::to_string(c.levelId % 1000), g->getNumberLabel()->getString());
            EXPECT_FLOAT_EQ(c.numberY, g->getNumberLabel()->getPositionY()) << c.levelId;
        }
        EXPECT_EQ(c.goldStars < 0 ? 0 : c.goldStars, countSprites(g, "UI/chooseLevel/star.png")) << c.levelId;
        EXPECT_EQ(c.goldStars < 0 ? 0 : 3 - c.goldStars, countSprites(g, "UI/chooseLevel/star2.png")) << c.levelId;
    }
    // Level 1001 was opened by the first-run set-up, and 1002 beside it stays locked.
    GuidepostNode* first = guidepost(list, 1001);
    EXPECT_TRUE(first->getButton()->isEnabled());
    EXPECT_FALSE(guidepost(list, 1002)->getButton()->isEnabled());
}

// A fresh difficulty shows 15 guideposts, with only 1001 enabled. Its number sits centred at y 0.
TEST_F(LevelListTest, ListOfAFreshDifficultyShowsOnlyItsFirstLevelOpen) {
    store->firstRunSetUp();
    LittlelevelScene* list = openList(1001);
    std::vector<GuidepostNode*> all;
    findAll<GuidepostNode>(list, all);
    ASSERT_EQ(15u, all.size());
    int open = 0;
    for (GuidepostNode* g : all) open += g->getButton()->isEnabled() ? 1 : 0;
    EXPECT_EQ(1, open);
    EXPECT_FLOAT_EQ(0, guidepost(list, 1001)->getNumberLabel()->getPositionY()) << "centred number";
    // Rows of five: level 7 is the second of the second row.
    EXPECT_FLOAT_EQ(670, guidepost(list, 1007)->getPositionX());
    EXPECT_FLOAT_EQ(370, guidepost(list, 1007)->getPositionY());
}

// Chapters 1 to 4 allow 1 to 4 pages. Six upward moves stop at the last page, and the scroll
// offset becomes 250 per page: chapter 3 gives 750. Six downward moves return to page 0.
TEST_F(LevelListTest, PagesClampAndAnyVerticalMoveTurnsOneRow) {
    store->firstRunSetUp();
    const int maxPages[] = {1, 2, 3, 4};
    for (int chapter = 1; chapter <= 4; ++chapter) {
        TestHooks::resetEngine();
        LittlelevelScene* list = openList(chapter * 1000 + 1);
        ASSERT_NE(nullptr, list);
        EXPECT_EQ(maxPages[chapter - 1], list->getMaxPage()) << chapter;
        for (int i = 0; i < 6; ++i) swipe(100, 500, 0, 200);
        EXPECT_EQ(maxPages[chapter - 1], list->getPage()) << chapter;
        frames(16);
        EXPECT_FLOAT_EQ(250.0f * maxPages[chapter - 1], list->getScrollView()->getContentOffset().y);
        for (int i = 0; i < 6; ++i) swipe(100, 500, 0, -200);
        EXPECT_EQ(0, list->getPage()) << chapter;
    }


    TestHooks::resetEngine();
    LittlelevelScene* list = openList(1001);
    swipe(100, 500, 40, 0);
    EXPECT_EQ(0, list->getPage()) << "a move of 0 up or down does not turn";
    swipe(100, 500, 0, 1);
    EXPECT_EQ(1, list->getPage()) << "a move of one unit does";
    swipe(100, 500, 0, -1);
    EXPECT_EQ(0, list->getPage());
    // A touch that starts on an open guidepost presses it and turns the list as well.
    frames(16);
    // This move starts on open guidepost 1001. It turns the page and also opens the tower choice.
    swipe(380, 870, 0, 1);
    EXPECT_EQ(1, list->getPage());
    EXPECT_NE(nullptr, find<ChooseLayer>(list));
}

// With the tutorial flag on, a finger shows. Pressing 1001 at (380, 870) adds the tower choice as
// a child of the list at z 5, removes the finger, and writes the flag as false.
TEST_F(LevelListTest, PressingAGuidepostOpensTheTowerChoiceAtZFive) {
    store->firstRunSetUp();
    defaults()->setBoolForKey("ISFIRSTOPENLITTLELEVELSCENE1", true);
    LittlelevelScene* list = openList(1001);
    ASSERT_NE(nullptr, list->getFinger());

    TestHooks::tap(380, 870);  // guidepost 1001 (locked 1002 next to it does nothing)
    ChooseLayer* choose = find<ChooseLayer>(list);
    ASSERT_NE(nullptr, choose);
    EXPECT_EQ(1001, choose->getLevelId());
    EXPECT_EQ(5, choose->getZOrder());
    EXPECT_EQ(list, choose->getParent());
    EXPECT_EQ(nullptr, list->getFinger());
    cc::CCUserDefault::purgeSharedUserDefault();
    EXPECT_FALSE(defaults()->getBoolForKey("ISFIRSTOPENLITTLELEVELSCENE1", true));
}

// Locked 1002 at (670, 870) opens nothing, and the finger and the flag both stay.
TEST_F(LevelListTest, LockedGuidepostIgnoresPressesAndKeepsTheTutorial) {
    store->firstRunSetUp();
    defaults()->setBoolForKey("ISFIRSTOPENLITTLELEVELSCENE1", true);
    LittlelevelScene* list = openList(1001);
    TestHooks::tap(670, 870);  // guidepost 1002, locked
    EXPECT_EQ(nullptr, find<ChooseLayer>(list));
    EXPECT_NE(nullptr, list->getFinger());
    EXPECT_TRUE(defaults()->getBoolForKey("ISFIRSTOPENLITTLELEVELSCENE1"));
}

TEST_F(LevelListTest, OpenChooseShowsTheTowerChoiceAtOnceAndPlaysTheMusic) {
    store->firstRunSetUp();
    // Recording starts before the list opens, so the music started by the scene is counted exactly
    // once.
    CocosDenshion::SimpleAudioEngine::startRecording();
    LittlelevelScene* list = openList(1001, true);
    ChooseLayer* choose = find<ChooseLayer>(list);
    ASSERT_NE(nullptr, choose);
    EXPECT_EQ(1001, choose->getLevelId());
    EXPECT_EQ(5, choose->getZOrder());
    EXPECT_EQ(1, CocosDenshion::SimpleAudioEngine::countCalls("playBackgroundMusic", "music/bg3.mp3"));
}

TEST_F(LevelListTest, ReturnGoesToTheMap) {
    store->firstRunSetUp();
    openList(1001);
    TestHooks::tap(1760, 1210);
    frames();
    EXPECT_NE(nullptr, find<MainScene>(running()));
}

// ---- A win reaching the screens ----

TEST_F(LevelListTest, AWinShowsOnTheListTheMapAndTheDifficultyChoice) {
    store->firstRunSetUp();
    gm->setUnlockedLittleLevel(1005);
    defaults()->setIntegerForKey("DIFFICULTLEVEL1LITTLELEVEL", 1005);
    ASSERT_TRUE(store->recordWin(1005, 3).openedLittleLevel);

    // Return: the list of 1006.
    LittlelevelScene* list = openList(1006, false);
    GuidepostNode* won = guidepost(list, 1005);
    EXPECT_EQ(3, countSprites(won, "UI/chooseLevel/star.png"));
    EXPECT_TRUE(guidepost(list, 1006)->getButton()->isEnabled());
    EXPECT_FALSE(guidepost(list, 1007)->getButton()->isEnabled());

    // Next: the tower choice of 1006.
    TestHooks::resetEngine();
    list = openList(1006, true);
    ASSERT_NE(nullptr, find<ChooseLayer>(list));
    EXPECT_EQ(1006, find<ChooseLayer>(list)->getLevelId());

    // 1015 opens chapter 2 on the map.
    TestHooks::resetEngine();
    gm->setUnlockedLittleLevel(1015);
    ASSERT_TRUE(store->recordWin(1015, 2).openedBigLevel);
    cc::CCDirector::sharedDirector()->runWithScene(MainScene::scene());
    frames();
    MainScene* map = find<MainScene>(running());
    EXPECT_TRUE(map->getBigLevelButton(2)->isEnabled());
    EXPECT_FALSE(map->getBigLevelButton(3)->isEnabled());

    // 4030 on difficulty 1 opens difficulty 2.
    TestHooks::resetEngine();
    gm->setUnlockedLittleLevel(4030);
    ASSERT_TRUE(store->recordWin(4030, 3).openedDifficulty);
    // The unlocked difficulty is reset to 1, so button 2 can be enabled only through what the win
    // saved.
    gm->setUnlockedDifficulty(1);
    cc::CCDirector::sharedDirector()->runWithScene(DifficultScene::scene());
    frames();
    DifficultScene* screen = find<DifficultScene>(running());
    EXPECT_TRUE(screen->getDifficultyButton(2)->isEnabled());
    EXPECT_FALSE(screen->getDifficultyButton(3)->isEnabled());
    screen->onDifficulty2(nullptr);
    frames();
    // Difficulty 2 has no saved level of its own, so it starts at 1001. Its list shows 1001 open
    // and 1002 locked.
    EXPECT_EQ(1001, gm->getUnlockedLittleLevel());
    LittlelevelScene* d2 = nullptr;
    TestHooks::resetEngine();
    d2 = openList(1001);
    EXPECT_TRUE(guidepost(d2, 1001)->getButton()->isEnabled()) << "star2/1001 was opened";
    EXPECT_FALSE(guidepost(d2, 1002)->getButton()->isEnabled());
}

// The whole journey from a fresh install, driven the way a player drives it: taps in design
// units and typed text, against the real game server on a free port. Each step waits for what
// it presses (a page turn to end, a button's pop-in, a picture's growth).
//
// How far it goes: intro -> typed login (or a registration) -> difficulty 1 -> chapter 1 ->
// level 1001 -> tower 1011 -> start: the battle of 1001 on difficulty row 1 -> the
// first-battle tutorial's tower and upgrade, more towers while the gold allows -> victory, the
// end panel with its stars and the win stored -> next: the tower choice of 1002 over its list
// (1001 with its stars, 1002 open) -> tower 1021 -> start: the battle of 1002 is running.
#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "BattleEndLayer.h"
#include "ChooseItem.h"
#include "ChooseLayer.h"
#include "CursorTextField.h"
#include "Difficult.h"
#include "DifficultScene.h"
#include "GameScene.h"
#include "GameServerApi.h"
#include "GuidepostNode.h"
#include "IntroPageLayer.h"
#include "JourneyKit.h"
#include "LittlelevelScene.h"
#include "LogInScene.h"
#include "MainScene.h"
#include "MainSceneNode.h"
#include "NetTestKit.h"
#include "PTMap.h"
#include "ProgressStore.h"
#include "PTMapTileObject.h"
#include "RegisterLayer.h"
#include "RegisterTextField.h"
#include "ServerTestKit.h"
#include "ShellTestKit.h"
#include "SuiteServer.h"
#include "Tower.h"
#include "TowerLevel.h"
#include "TowerLevelManager.h"
#include "TowerSelectorItem.h"
#include "TowerSelectorItemLayer.h"
#include "TowerUpgradeItem.h"
#include "TowerUpgradeItemLayer.h"

USING_NS_CC;

namespace {
const float kDt = 1.0f / 60;

// The first node of type T in the running scene (through a transition, in the incoming scene).
template <class T>
T* findInRunningScene() {
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    if (CCTransitionScene* t = dynamic_cast<CCTransitionScene*>(scene)) scene = t->getInScene();
    struct Ctx {
        T* found = nullptr;
    } ctx;
    TestHooks::forEachNode(
        scene,
        [](CCNode* n, void* c) {
            Ctx* ctx = static_cast<Ctx*>(c);
            if (!ctx->found) ctx->found = dynamic_cast<T*>(n);
        },
        &ctx);
    return ctx.found;
}

CCPoint worldPosition(CCNode* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// Files of a folder and its subfolders whose bytes contain `needle`.
std::vector<std::string> filesContaining(const std::string& dir, const std::string& needle) {
    std::vector<std::string> hits;
    DIR* d = opendir(dir.c_str());
    if (!d) return hits;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        std::string path = dir + "/" + name;
        if (e->d_type == DT_DIR) {
            std::vector<std::string> sub = filesContaining(path, needle);
            hits.insert(hits.end(), sub.begin(), sub.end());
            continue;
        }
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        if (bytes.str().find(needle) != std::string::npos) hits.push_back(path);
    }
    closedir(d);
    return hits;
}

void typeText(const std::string& text) {
    CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(text.c_str(), (int)text.size());
}
}  // namespace

class JourneyTest : public ShellTest {
protected:
    static void SetUpTestSuite() { s_server = nettest::SuiteServer::start("store.db"); }
    static void TearDownTestSuite() { s_server.reset(); }
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(s_server) << "the game server did not start";
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        // The launch read conf/server.ini; this run talks to its own server.
        GameServerSettings s = GameServerApi::settings();
        s.host = "127.0.0.1";
        s.port = s_server->port();
        s.connectTimeoutMs = 2000;
        s.timeoutMs = 5000;
        GameServerApi::setSettings(s);
        TestHooks::startCapturingLog();
    }

    // The password the player typed is in no stored file and in no log line.
    void expectPasswordNowhere(const std::string& password) {
        EXPECT_EQ(filesContaining(dir, password), std::vector<std::string>());
        for (const std::string& line : TestHooks::capturedLog()) {
            EXPECT_EQ(line.find(password), std::string::npos) << line;
        }
    }

    // Runs frames until `done` holds (at most `seconds` of game time).
    bool waitFor(const std::function<bool()>& done, float seconds = 5.0f) {
        for (int i = 0; i < (int)(seconds / kDt) && !done(); ++i) TestHooks::step(kDt, 1);
        return done();
    }
    // Runs frames until `done` holds or `seconds` of real time pass (a server call is out).
    static bool waitForServer(const std::function<bool()>& done, double seconds = 10.0) {
        return nettest::pumpUntil(done, seconds);
    }
    void tapAt(const CCPoint& p) {
        TestHooks::tap(p.x, p.y);
        TestHooks::step(kDt, 1);
    }
    void tapNode(CCNode* node) { tapAt(worldPosition(node)); }

    // --- The steps of the journey; each leaves the next screen running. ---

    void tapThroughIntro() {
        for (int page = 1; page <= 5; ++page) {
            ASSERT_TRUE(waitFor([] { return !inTransition(); })) << "page " << page;
            ASSERT_NE(runningLayer<IntroPageLayer>(), nullptr) << "page " << page;
            tapAt(ccp(960, 640));
        }
        ASSERT_NE(runningLayer<LogInScene>(), nullptr);
    }

    void typedLogIn(const std::string& account, const std::string& password) {
        LogInScene* login = runningLayer<LogInScene>();
        ASSERT_NE(login, nullptr);
        TestHooks::step(kDt, 2);
        CCRect r = login->getAccountField()->getTouchRect();
        tapAt(ccp(r.getMidX(), r.getMidY()));
        typeText(account);
        r = login->getPasswordField()->getTouchRect();
        tapAt(ccp(r.getMidX(), r.getMidY()));
        typeText(password);
        // A tap beside the fields closes the keyboard and lowers the screen again.
        tapAt(ccp(960, 1000));
        EXPECT_EQ(std::string(login->getAccountField()->getInputText()), account);
        EXPECT_EQ(std::string(login->getPasswordField()->getInputText()), password);
        tapAt(login->convertToWorldSpace(ccp(1320, 550)));
        ASSERT_TRUE(waitForServer([] { return runningLayer<DifficultScene>() != nullptr; }))
            << "login did not reach the difficulty choice; plate: "
            << (login->getMessageLabel() ? login->getMessageLabel()->getString() : "");
    }

    void registerInDialog(const std::string& account, const std::string& password) {
        LogInScene* login = runningLayer<LogInScene>();
        ASSERT_NE(login, nullptr);
        TestHooks::step(kDt, 2);
        tapAt(login->convertToWorldSpace(ccp(650, 170)));
        RegisterLayer* dialog = login->getRegisterLayer();
        ASSERT_NE(dialog, nullptr) << "the registration dialog did not open";
        fillRegistration(dialog, account, password);
        ASSERT_TRUE(waitForServer([] { return runningLayer<DifficultScene>() != nullptr; }))
            << "registration did not reach the difficulty choice; plate: "
            << (login->getMessageLabel() ? login->getMessageLabel()->getString() : "");
    }

    // Types into the dialog's three fields and presses register.
    void fillRegistration(RegisterLayer* dialog, const std::string& account, const std::string& password);

    void chooseDifficulty(int difficulty) {
        DifficultScene* screen = runningLayer<DifficultScene>();
        ASSERT_NE(screen, nullptr);
        CCMenuItem* button = screen->getDifficultyButton(difficulty);
        ASSERT_NE(button, nullptr);
        // The buttons pop in one after the other.
        ASSERT_TRUE(waitFor([button] { return button->numberOfRunningActions() == 0; }));
        ASSERT_TRUE(button->isEnabled());
        tapNode(button);
        ASSERT_TRUE(waitFor([] { return runningLayer<MainScene>() != nullptr; }));
        EXPECT_EQ(GameManager::sharedGameManager()->getDifficulty(), difficulty);
    }

    void openChapter(int bigLevel) {
        MainScene* map = runningLayer<MainScene>();
        ASSERT_NE(map, nullptr);
        TestHooks::step(kDt, 2);
        CCMenuItem* button = map->getBigLevelButton(bigLevel);
        ASSERT_NE(button, nullptr);
        tapNode(button);
        ASSERT_NE(map->getPopup(), nullptr) << "no chapter picture";
        CCMenuItem* picture = map->getPopup()->getPicture();
        ASSERT_NE(picture, nullptr);
        // The picture grows from 0.01 in 0.2 s.
        ASSERT_TRUE(waitFor([picture] { return picture->numberOfRunningActions() == 0; }));
        tapNode(picture);
        ASSERT_TRUE(waitFor([] { return runningLayer<LittlelevelScene>() != nullptr; }));
    }

    void openLevel(int levelId) {
        LittlelevelScene* list = runningLayer<LittlelevelScene>();
        ASSERT_NE(list, nullptr);
        TestHooks::step(kDt, 2);
        struct Find {
            int levelId;
            GuidepostNode* post;
        } find{levelId, nullptr};
        TestHooks::forEachNode(
            list,
            [](CCNode* n, void* c) {
                Find* f = static_cast<Find*>(c);
                GuidepostNode* g = dynamic_cast<GuidepostNode*>(n);
                if (g && !f->post && g->getLevelId() == f->levelId) f->post = g;
            },
            &find);
        GuidepostNode* post = find.post;
        ASSERT_NE(post, nullptr) << "no guidepost for " << levelId;
        tapNode(post->getButton());
        ASSERT_TRUE(waitFor([] { return findInRunningScene<ChooseLayer>() != nullptr; }));
    }

    void chooseTowerAndStart(int towerId) {
        ChooseLayer* choose = findInRunningScene<ChooseLayer>();
        ASSERT_NE(choose, nullptr);
        TestHooks::step(kDt, 30);
        ChooseItem* item = nullptr;
        CCObject* obj = nullptr;
        CCARRAY_FOREACH(choose->getItems(), obj) {
            ChooseItem* i = dynamic_cast<ChooseItem*>(obj);
            if (i && i->getTowerId() == towerId) item = i;
        }
        ASSERT_NE(item, nullptr) << "no icon for tower " << towerId;
        tapNode(item->getButton());
        ASSERT_EQ(choose->getChosen()->count(), 1u) << "tower " << towerId << " was not chosen";
        tapNode(choose->getStartButton());
        ASSERT_TRUE(waitFor([] { return runningLayer<GameScene>() != nullptr; }));
    }

    // Taps a free tile and then the build button of `towerKey`; true when a tower was built.
    bool buildTower(GameScene* battle, const CCPoint& tile, int towerKey) {
        unsigned before = battle->getTowers()->count();
        tapAt(tile);
        TowerSelectorItemLayer* buttons = battle->getTowerSelectorItemLayer();
        if (!buttons || !buttons->isShown()) return false;
        TestHooks::step(1.0f / 64, 40);  // the buttons jump in
        TowerSelectorItem* item = journey::buildButton(battle, towerKey);
        if (!item) return false;
        tapNode(item->getButton());
        return battle->getTowers()->count() == before + 1;
    }

    // The first-battle tutorial (build, touch the tower, upgrade it), then the battle at the
    // fixed dt, building more towers while the gold allows, until the end panel shows.
    void winTheBattle(int towerKey) {
        GameScene* battle = runningLayer<GameScene>();
        ASSERT_NE(battle, nullptr);
        ASSERT_TRUE(battle->isGuideMode()) << "the first battle starts with its tutorial";
        std::vector<CCPoint> spots = journey::towerSpots(battle, 300);
        ASSERT_FALSE(spots.empty()) << "no free tile near the route";
        ASSERT_TRUE(buildTower(battle, spots[0], towerKey)) << "the tutorial's tower was not built";
        Tower* tower = static_cast<Tower*>(battle->getTowers()->lastObject());
        TestHooks::step(1.0f / 64, 20);
        tapNode(tower);
        TowerUpgradeItemLayer* upgrade = battle->getTowerUpgradeItemLayer();
        ASSERT_NE(upgrade, nullptr);
        ASSERT_NE(upgrade->getUpgradeItem(), nullptr) << "touching the tower shows no upgrade button";
        TestHooks::step(1.0f / 64, 40);
        tapNode(upgrade->getUpgradeItem()->getButton());
        ASSERT_FALSE(battle->isGuideMode()) << "the upgrade did not end the tutorial";
        EXPECT_EQ(tower->getLevel(), 2);

        TowerLevel* row = TowerLevelManager::sharedTowerLevelManager()->findTowerLevel(towerKey * 10 + 1, 1);
        ASSERT_NE(row, nullptr);
        const int price = row->getTowerCommission();
        size_t next = 1;
        const int kMaxFrames = 64 * 60 * 15;
        for (int frame = 1; frame <= kMaxFrames && !battle->getBattleEndLayer(); ++frame) {
            TestHooks::step(1.0f / 64, 1);
            if (frame % 64 == 0 && next < spots.size() && battle->getGold() >= price) {
                buildTower(battle, spots[next++], towerKey);
            }
        }
        ASSERT_NE(battle->getBattleEndLayer(), nullptr) << "the battle did not end";
        EXPECT_TRUE(battle->getBattleEndLayer()->isWin());
        EXPECT_GE(battle->getBattleEndLayer()->getStars(), 1);
    }

    // The guidepost of `levelId` on the running level list (null when it has none).
    static GuidepostNode* guidepost(int levelId) {
        struct Find {
            int levelId;
            GuidepostNode* post;
        } find{levelId, nullptr};
        TestHooks::forEachNode(
            runningLayer<LittlelevelScene>(),
            [](CCNode* n, void* c) {
                Find* f = static_cast<Find*>(c);
                GuidepostNode* g = dynamic_cast<GuidepostNode*>(n);
                if (g && !f->post && g->getLevelId() == f->levelId) f->post = g;
            },
            &find);
        return find.post;
    }

    // The end panel of a victory shows its stars; next opens the tower choice of the next
    // level over its list.
    void pressNextOnTheEndPanel(BattleEndLayer* panel) {
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->isWin());
        EXPECT_EQ(panel->getStarItems().size(), (size_t)panel->getStars());
        // The stars land one after the other.
        TestHooks::step(1.0f / 64, 64 * 3);
        ASSERT_NE(panel->getNextMenu(), nullptr) << "a victory shows no next button";
        ASSERT_NE(panel->getReturnMenu(), nullptr);
        ASSERT_NE(panel->getRestartMenu(), nullptr);
        CCMenuItem* next = dynamic_cast<CCMenuItem*>(panel->getNextMenu()->getChildren()->objectAtIndex(0));
        ASSERT_NE(next, nullptr);
        ASSERT_TRUE(next->isEnabled());
        tapNode(next);
        ASSERT_TRUE(waitFor([] {
            ChooseLayer* choose = findInRunningScene<ChooseLayer>();
            return !inTransition() && runningLayer<LittlelevelScene>() != nullptr && choose != nullptr;
        })) << "next did not open the next level's tower choice";
    }

    static std::unique_ptr<nettest::SuiteServer> s_server;
};

std::unique_ptr<nettest::SuiteServer> JourneyTest::s_server;

void JourneyTest::fillRegistration(RegisterLayer* dialog, const std::string& account, const std::string& password) {
    // The dialog's show action.
    TestHooks::step(kDt, 30);
    RegisterTextField* fields[3] = {dialog->getAccountField(), dialog->getPasswordField(), dialog->getConfirmField()};
    const std::string texts[3] = {account, password, password};
    for (int k = 0; k < 3; ++k) {
        ASSERT_NE(fields[k], nullptr) << "field " << k + 1;
        CCRect r = fields[k]->getTouchRect();
        tapAt(ccp(r.getMidX(), r.getMidY()));
        typeText(texts[k]);
    }
    // A tap beside the fields closes the keyboard and lowers the dialog again.
    tapAt(ccp(300, 640));
    tapAt(dialog->convertToWorldSpace(ccp(990, 400)));
}

TEST_F(JourneyTest, FreshInstallThroughTypedLogInToAWonFirstBattle) {
    servertest::GatewayClient client(s_server->port());
    ASSERT_TRUE(client.openSession());
    client.registerAccount("journey@example.com", "secret12");

    tapThroughIntro();
    ASSERT_FALSE(HasFatalFailure());
    typedLogIn("journey@example.com", "secret12");
    ASSERT_FALSE(HasFatalFailure());
    chooseDifficulty(1);
    ASSERT_FALSE(HasFatalFailure());
    openChapter(1);
    ASSERT_FALSE(HasFatalFailure());
    openLevel(1001);
    ASSERT_FALSE(HasFatalFailure());
    chooseTowerAndStart(1011);
    ASSERT_FALSE(HasFatalFailure());

    expectPasswordNowhere("secret12");
    EXPECT_EQ(CCUserDefault::sharedUserDefault()->getStringForKey("account"), "journey@example.com");

    GameScene* battle = runningLayer<GameScene>();
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->getLevelId(), 1001);
    ASSERT_NE(battle->getDifficult(), nullptr);
    EXPECT_EQ(battle->getDifficult()->getDifficultLevel(), 1);

    winTheBattle(101);
    ASSERT_FALSE(HasFatalFailure());
    // The win is stored: the stars of 1001, 1002 open, and the progress key agrees.
    int stars = battle->getBattleEndLayer()->getStars();
    EXPECT_EQ(stars, 3);
    EXPECT_EQ(ProgressStore::sharedProgressStore()->readStarCount(1, 1001), stars);
    EXPECT_EQ(ProgressStore::sharedProgressStore()->readStarCount(1, 1002), 4);
    EXPECT_EQ(CCUserDefault::sharedUserDefault()->getIntegerForKey("DIFFICULTLEVEL1LITTLELEVEL"), 1002);

    pressNextOnTheEndPanel(battle->getBattleEndLayer());
    ASSERT_FALSE(HasFatalFailure());
    // The tower choice of 1002 over its list: 1001 shows its stars, 1002 is open, 1003 locked.
    LittlelevelScene* list = runningLayer<LittlelevelScene>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getLevelId(), 1002);
    ChooseLayer* choose = findInRunningScene<ChooseLayer>();
    ASSERT_NE(choose, nullptr);
    EXPECT_EQ(choose->getLevelId(), 1002);
    GuidepostNode* won = guidepost(1001);
    ASSERT_NE(won, nullptr);
    for (int k = 0; k < 3; ++k) ASSERT_NE(won->getStar(k), nullptr) << "star " << k + 1 << " of 1001";
    EXPECT_TRUE(won->getButton()->isEnabled());
    GuidepostNode* opened = guidepost(1002);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(opened->getButton()->isEnabled());
    EXPECT_NE(opened->getNumberLabel(), nullptr);
    EXPECT_EQ(opened->getStar(0), nullptr);
    GuidepostNode* locked = guidepost(1003);
    ASSERT_NE(locked, nullptr);
    EXPECT_FALSE(locked->getButton()->isEnabled());
    // What the list shows agrees with the store and the progress key.
    EXPECT_EQ(ProgressStore::sharedProgressStore()->readStarCount(1, 1001), stars);
    EXPECT_EQ(ProgressStore::sharedProgressStore()->readStarCount(1, 1002), 4);
    EXPECT_EQ(ProgressStore::sharedProgressStore()->readStarCount(1, 1003), 0);
    EXPECT_EQ(CCUserDefault::sharedUserDefault()->getIntegerForKey("DIFFICULTLEVEL1LITTLELEVEL"), 1002);

    // 1002's own new tower, then start: the battle of 1002 runs, enemies on the way.
    chooseTowerAndStart(1021);
    ASSERT_FALSE(HasFatalFailure());
    GameScene* second = runningLayer<GameScene>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getLevelId(), 1002);
    ASSERT_NE(second->getDifficult(), nullptr);
    EXPECT_EQ(second->getDifficult()->getDifficultLevel(), 1);
    EXPECT_TRUE(waitFor([second] { return second->getState() == GameScene::kStateRunning && second->getEnemies()->count() > 0; },
                        30.0f))
        << "the battle of 1002 did not start";
    EXPECT_FALSE(CCDirector::sharedDirector()->isPaused());
    EXPECT_EQ(second->getBattleEndLayer(), nullptr);
}

TEST_F(JourneyTest, FreshInstallThroughRegistrationToTheDifficultyChoice) {
    tapThroughIntro();
    ASSERT_FALSE(HasFatalFailure());
    registerInDialog("13800138000", "pass1234");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_FALSE(GameManager::sharedGameManager()->isRegistering());
    EXPECT_EQ(CCUserDefault::sharedUserDefault()->getStringForKey("account"), "13800138000");
    expectPasswordNowhere("pass1234");
    chooseDifficulty(1);
}

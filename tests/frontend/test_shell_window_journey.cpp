// The journey in the game's real window: the desktop loop runs the game, and a script called
// before each frame plays it as a player would (taps in design units, typed text), saving a
// screenshot of each screen it reaches. Run under a display (xvfb-run -a); the first argument
// is the folder for the screenshots. Ends with 0 when every step was reached and every
// screenshot exists and is not blank.
//
// It goes: intro -> registration in the dialog -> difficulty 1 -> chapter 1 -> level 1001 ->
// tower 1011 -> start: the battle of 1001, played to a victory (the tutorial's tower and
// upgrade, more towers while the gold allows) -> the end panel -> next: the tower choice of
// 1002 -> tower 1021 -> start: the battle of 1002. The loop runs with a fixed frame time of
// 1/64 s, frames back to back, so the battle takes seconds instead of its minute and a half
// of game time, and the battle goes the same way each run.
#include <SDL.h>
#include <SDL_image.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "BattleEndLayer.h"
#include "ChooseItem.h"
#include "ChooseLayer.h"
#include "CursorTextField.h"
#include "DifficultScene.h"
#include "GameScene.h"
#include "GuidepostNode.h"
#include "IntroPageLayer.h"
#include "JourneyKit.h"
#include "LittlelevelScene.h"
#include "LogInScene.h"
#include "MainScene.h"
#include "MainSceneNode.h"
#include "RegisterLayer.h"
#include "RegisterTextField.h"
#include "ScratchDir.h"
#include "ServerTestKit.h"
#include "Tower.h"
#include "TowerLevel.h"
#include "TowerLevelManager.h"
#include "TowerUpgradeItem.h"
#include "TowerUpgradeItemLayer.h"
#include "CCTestHooks.h"
#include "engine.h"

USING_NS_CC;

namespace {

CCScene* shownScene() {
    CCScene* scene = CCDirector::sharedDirector()->getRunningScene();
    if (CCTransitionScene* t = dynamic_cast<CCTransitionScene*>(scene)) scene = t->getInScene();
    return scene;
}
bool inTransition() { return dynamic_cast<CCTransitionScene*>(CCDirector::sharedDirector()->getRunningScene()) != nullptr; }

template <class T>
T* find(const std::function<bool(T*)>& match = nullptr) {
    struct Ctx {
        const std::function<bool(T*)>* match;
        T* found;
    } ctx{&match, nullptr};
    TestHooks::forEachNode(
        shownScene(),
        [](CCNode* n, void* c) {
            Ctx* ctx = static_cast<Ctx*>(c);
            T* t = dynamic_cast<T*>(n);
            if (t && !ctx->found && (!*ctx->match || (*ctx->match)(t))) ctx->found = t;
        },
        &ctx);
    return ctx.found;
}

void tapNode(CCNode* node) {
    CCPoint p = node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
    TestHooks::tap(p.x, p.y);
}
void tapRect(const CCRect& r) { TestHooks::tap(r.getMidX(), r.getMidY()); }
void typeText(const std::string& text) {
    CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(text.c_str(), (int)text.size());
}

// One step: when `ready` holds (checked once per frame), `act` runs and the script moves on.
struct Step {
    std::string name;
    std::function<bool()> ready;
    std::function<void()> act;
};

// A screenshot is blank when its pixels take fewer than a handful of distinct colours.
bool looksDrawn(const std::string& path, std::string& why) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        why = "cannot read it";
        return false;
    }
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) {
        why = "cannot convert it";
        return false;
    }
    std::set<Uint32> colours;
    for (int y = 0; y < s->h; y += s->h / 16 + 1) {
        for (int x = 0; x < s->w; x += s->w / 16 + 1) {
            colours.insert(*(const Uint32*)((const Uint8*)s->pixels + y * s->pitch + x * 4));
        }
    }
    SDL_FreeSurface(s);
    if (colours.size() < 4) {
        why = "only " + std::to_string(colours.size()) + " colours";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SCREENSHOT_DIR\n", argv[0]);
        return 2;
    }
    std::string shots = std::string(argv[1]) + "/";
    mkdir(argv[1], 0755);
    umask(077);

    tstest::ScratchDir scratch("ts-window-journey");
    if (!scratch.ok()) {
        std::fprintf(stderr, "window journey: %s\n", scratch.error().c_str());
        return 1;
    }
    std::string dir = scratch.path() + "/";
    CCFileUtils::sharedFileUtils()->setResourceRoot(TS_SOURCE_ROOT);
    CCFileUtils::sharedFileUtils()->setWritablePath(dir + "game/");

    servertest::ServerProcess server(dir + "store.db");
    if (!server.start()) {
        std::fprintf(stderr, "window journey: the game server did not start\n");
        return 1;
    }
    // The game finds its server through --config, as a player's copy would.
    std::string config = dir + "server.ini";
    {
        std::ofstream ini(config);
        ini << "[gateway]\nscheme = http\nhost = 127.0.0.1\nport = " << server.port()
            << "\nconnect_timeout_ms = 2000\ntimeout_ms = 5000\n";
    }

    std::vector<std::string> saved;
    auto shoot = [&](const std::string& name) {
        if (!CCRenderer::current()) return;
        CCRenderer::current()->requestScreenshot(shots + name);
        saved.push_back(shots + name);
    };
    int wait = 0;  // frames a step has been waiting for its screen to settle
    auto settled = [&wait](bool ready, int frames) {
        if (!ready) {
            wait = 0;
            return false;
        }
        return ++wait > frames;
    };

    std::string failure;  // set by a step that sees the journey go wrong; ends the run
    std::vector<Step> steps;
    for (int page = 1; page <= 5; ++page) {
        steps.push_back({"intro page " + std::to_string(page),
                         [&settled] { return settled(!inTransition() && find<IntroPageLayer>() != nullptr, 20); },
                         [&shoot, page] {
                             // A press in the frame of a screenshot would change the screen
                             // before it is drawn: shots and presses go in frames of their own.
                             if (page == 1) {
                                 shoot("01-intro.png");
                             } else {
                                 TestHooks::tap(960, 640);
                             }
                         }});
        if (page == 1) steps.push_back({"leave intro page 1", [] { return true; }, [] { TestHooks::tap(960, 640); }});
    }
    steps.push_back({"login screen", [&settled] { return settled(find<LogInScene>() != nullptr, 20); },
                     [&shoot] { shoot("02-login.png"); }});
    // Typing on the login screen: lifted for the keyboard, then down again after Return.
    steps.push_back({"type an account", [] { return true; }, [] {
                         tapRect(find<LogInScene>()->getAccountField()->getTouchRect());
                         typeText("player@example.com");
                     }});
    steps.push_back({"type a password", [] { return true; }, [] {
                         tapRect(find<LogInScene>()->getPasswordField()->getTouchRect());
                         typeText("secret12");
                     }});
    steps.push_back({"login typing", [&settled] { return settled(true, 5); },
                     [&shoot] { shoot("02a-login-typing.png"); }});
    steps.push_back({"Return", [] { return true; }, [] { typeText("\n"); }});
    steps.push_back({"login typed", [&settled] { return settled(find<LogInScene>()->getPositionY() == 0.0f, 5); },
                     [&shoot] { shoot("02b-login-typed.png"); }});
    steps.push_back({"open the registration dialog", [] { return true; }, [] {
                         LogInScene* login = find<LogInScene>();
                         CCPoint p = login->convertToWorldSpace(ccp(650, 170));
                         TestHooks::tap(p.x, p.y);
                     }});
    steps.push_back({"registration dialog", [&settled] { return settled(find<RegisterLayer>() != nullptr, 40); },
                     [] {
                         RegisterLayer* dialog = find<RegisterLayer>();
                         tapRect(dialog->getAccountField()->getTouchRect());
                         typeText("13900139000");
                     }});
    steps.push_back({"password", [] { return true; }, [] {
                         tapRect(find<RegisterLayer>()->getPasswordField()->getTouchRect());
                         typeText("window12");
                     }});
    // A confirmation that does not match first: the dialog shows its message.
    steps.push_back({"confirmation", [] { return true; }, [] {
                         tapRect(find<RegisterLayer>()->getConfirmField()->getTouchRect());
                         typeText("window1");
                         typeText("\n");
                     }});
    steps.push_back({"register with a mismatch", [&settled] { return settled(true, 5); }, [] {
                         CCPoint p = find<RegisterLayer>()->convertToWorldSpace(ccp(990, 400));
                         TestHooks::tap(p.x, p.y);
                     }});
    steps.push_back({"registration message", [&settled] { return settled(true, 20); },
                     [&shoot] { shoot("03a-register-error.png"); }});
    steps.push_back({"mend the confirmation", [&settled] { return settled(true, 240); }, [] {
                         tapRect(find<RegisterLayer>()->getConfirmField()->getTouchRect());
                         typeText("2");
                     }});
    steps.push_back({"close the keyboard", [] { return true; }, [&shoot] {
                         TestHooks::tap(300, 640);
                         shoot("03-register.png");
                     }});
    steps.push_back({"register", [&settled] { return settled(true, 10); }, [] {
                         CCPoint p = find<RegisterLayer>()->convertToWorldSpace(ccp(990, 400));
                         TestHooks::tap(p.x, p.y);
                     }});
    steps.push_back({"difficulty choice",
                     [&settled] {
                         DifficultScene* d = find<DifficultScene>();
                         return settled(d && d->getDifficultyButton(1)->numberOfRunningActions() == 0, 10);
                     },
                     [&shoot] { shoot("04-difficulty.png"); }});
    steps.push_back({"difficulty 1", [] { return true; },
                     [] { tapNode(find<DifficultScene>()->getDifficultyButton(1)); }});
    steps.push_back({"map", [&settled] { return settled(find<MainScene>() != nullptr, 20); },
                     [] { tapNode(find<MainScene>()->getBigLevelButton(1)); }});
    steps.push_back({"chapter picture",
                     [&settled] {
                         MainScene* map = find<MainScene>();
                         return settled(map && map->getPopup() && map->getPopup()->getPicture()->numberOfRunningActions() == 0,
                                        10);
                     },
                     [&shoot] { shoot("05-map.png"); }});
    steps.push_back({"open the chapter", [&settled] { return settled(true, 5); },
                     [] { tapNode(find<MainScene>()->getPopup()->getPicture()); }});
    steps.push_back({"level list", [&settled] { return settled(find<LittlelevelScene>() != nullptr, 30); },
                     [&shoot] { shoot("06-levels.png"); }});
    steps.push_back({"level 1001", [] { return true; }, [] {
                         tapNode(find<GuidepostNode>([](GuidepostNode* g) { return g->getLevelId() == 1001; })->getButton());
                     }});
    steps.push_back({"tower choice", [&settled] { return settled(find<ChooseLayer>() != nullptr, 40); }, [] {
                         tapNode(find<ChooseItem>([](ChooseItem* i) { return i->getTowerId() == 1011; })->getButton());
                     }});
    steps.push_back({"tower chosen", [&settled] { return settled(find<ChooseLayer>()->getChosen()->count() == 1, 10); },
                     [&shoot] {
                         shoot("07-choose.png");
                     }});
    steps.push_back({"start", [&settled] { return settled(true, 5); },
                     [] { tapNode(find<ChooseLayer>()->getStartButton()); }});
    steps.push_back({"battle", [&settled] { return settled(find<GameScene>() != nullptr, 90); },
                     [&shoot] { shoot("08-battle.png"); }});

    // The battle of 1001: the tutorial's tower on the tile that sees most of the route, its
    // upgrade, then one more tower a second while the gold allows, until the end panel shows.
    const int kTowerKey = 101;
    std::vector<CCPoint> spots;
    size_t nextSpot = 0;
    steps.push_back({"the tutorial's tile", [&settled] { return settled(find<GameScene>() != nullptr, 5); },
                     [&spots] {
                         spots = journey::towerSpots(find<GameScene>(), 300);
                         if (!spots.empty()) TestHooks::tap(spots[0].x, spots[0].y);
                     }});
    steps.push_back({"the tutorial's build button",
                     [&settled, kTowerKey] { return settled(journey::buildButton(find<GameScene>(), kTowerKey) != nullptr, 40); },
                     [kTowerKey] { tapNode(journey::buildButton(find<GameScene>(), kTowerKey)->getButton()); }});
    steps.push_back({"the tutorial's tower",
                     [&settled] {
                         GameScene* battle = find<GameScene>();
                         return settled(battle && battle->getTowers()->count() == 1, 20);
                     },
                     [] { tapNode(static_cast<Tower*>(find<GameScene>()->getTowers()->lastObject())); }});
    steps.push_back({"the upgrade button",
                     [&settled] {
                         GameScene* battle = find<GameScene>();
                         TowerUpgradeItemLayer* upgrade = battle ? battle->getTowerUpgradeItemLayer() : nullptr;
                         return settled(upgrade && upgrade->getUpgradeItem(), 40);
                     },
                     [] { tapNode(find<GameScene>()->getTowerUpgradeItemLayer()->getUpgradeItem()->getButton()); }});
    int battleFrame = 0;
    int buildingSince = 0;  // frame of the tap on a tile whose build button is still to press
    steps.push_back({"victory",
                     [&, kTowerKey] {
                         GameScene* battle = find<GameScene>();
                         if (!battle || battle->getBattleEndLayer()) return battle != nullptr;
                         ++battleFrame;
                         if (buildingSince > 0) {
                             TowerSelectorItem* item = journey::buildButton(battle, kTowerKey);
                             if (!item && battleFrame > buildingSince + 1) {
                                 buildingSince = 0;  // the tile was not free after all
                             } else if (item && battleFrame >= buildingSince + 40) {
                                 tapNode(item->getButton());
                                 buildingSince = 0;
                             }
                             return false;
                         }
                         TowerLevel* row =
                             TowerLevelManager::sharedTowerLevelManager()->findTowerLevel(kTowerKey * 10 + 1, 1);
                         if (battleFrame % 64 == 0 && row && nextSpot + 1 < spots.size() &&
                             battle->getGold() >= row->getTowerCommission()) {
                             const CCPoint& tile = spots[++nextSpot];
                             TestHooks::tap(tile.x, tile.y);
                             buildingSince = battleFrame;
                         }
                         return false;
                     },
                     [] {}});
    steps.push_back({"end panel",
                     [&settled, &failure] {
                         GameScene* battle = find<GameScene>();
                         BattleEndLayer* panel = battle ? battle->getBattleEndLayer() : nullptr;
                         if (panel && !panel->isWin()) failure = "the battle of 1001 was lost";
                         // The stars land one after the other.
                         return settled(panel && panel->isWin() && panel->getNextMenu(), 64 * 3);
                     },
                     [&shoot] { shoot("09-end.png"); }});
    steps.push_back({"next", [] { return true; }, [] {
                         BattleEndLayer* panel = find<GameScene>()->getBattleEndLayer();
                         tapNode(static_cast<CCNode*>(panel->getNextMenu()->getChildren()->objectAtIndex(0)));
                     }});
    steps.push_back({"the next level's tower choice",
                     [&settled] {
                         ChooseLayer* choose = find<ChooseLayer>();
                         return settled(!inTransition() && find<LittlelevelScene>() && choose && choose->getLevelId() == 1002,
                                        40);
                     },
                     [&shoot] { shoot("10-next-choose.png"); }});
    steps.push_back({"choose 1002's new tower", [] { return true; }, [] {
                         tapNode(find<ChooseItem>([](ChooseItem* i) { return i->getTowerId() == 1021; })->getButton());
                     }});
    steps.push_back({"the next level's tower chosen",
                     [&settled] {
                         ChooseLayer* choose = find<ChooseLayer>();
                         return settled(choose && choose->getChosen()->count() == 1, 10);
                     },
                     [] { tapNode(find<ChooseLayer>()->getStartButton()); }});
    steps.push_back({"the battle of 1002",
                     [&settled] {
                         GameScene* battle = find<GameScene>();
                         return settled(battle && battle->getLevelId() == 1002 &&
                                            battle->getState() == GameScene::kStateRunning,
                                        30);
                     },
                     [] {}});
    steps.push_back({"last frame drawn", [&settled] { return settled(true, 3); }, [] {}});

    size_t next = 0;
    // Far more than the journey needs at 1/64 s a frame (the battle of 1001 included).
    const int kFrameLimit = 64 * 60 * 20;
    DesktopOptions options;
    options.width = 960;
    options.height = 640;
    options.title = "TangSeng Defence (journey)";
    options.fixedFrameTime = 1.0f / 64;
    options.beforeFrame = [&](int frame) {
        while (next < steps.size() && steps[next].ready()) {
            std::printf("window journey: frame %d: %s\n", frame, steps[next].name.c_str());
            steps[next].act();
            ++next;
            wait = 0;
            break;  // one action per frame
        }
        return failure.empty() && next < steps.size() && frame < kFrameLimit;
    };
    ccInstallDesktopPlatform(options);

    // The battle draws random numbers: the same seed gives the same battle each run.
    ccRandomSeed(12345);
    AppDelegate app;
    app.setServerConfigPath(config);
    int rc = app.run();
    server.stop();

    bool ok = rc == 0;
    if (!failure.empty()) std::fprintf(stderr, "window journey: %s\n", failure.c_str());
    if (next < steps.size()) {
        std::fprintf(stderr, "window journey: stopped before \"%s\"\n", steps[next].name.c_str());
        ok = false;
    }
    for (const std::string& path : saved) {
        std::string why;
        if (!looksDrawn(path, why)) {
            std::fprintf(stderr, "window journey: %s: %s\n", path.c_str(), why.c_str());
            ok = false;
        }
    }
    std::printf("window journey: %zu of %zu steps, %zu screenshots in %s\n", next, steps.size(), saved.size(),
                shots.c_str());
    return ok ? 0 : 1;
}

// The stand-in art in the game's real window, for a look by eye. Run under a display
// (xvfb-run -a); the first argument is the folder for the screenshots, the second what to
// show: a level id (default 1001) gives a battle of that level with one enemy of each type
// standing on a grid over the map, each with its health bar, and then the battle's own
// enemies walking the road; "towers" gives a battle of level 2001 with one tower of each
// type on the free cells nearest the road, turning toward the enemies as they pass; "login"
// gives the login screen and the registration dialog, with their placeholders and with
// typed text. Ends with 0 when every screenshot was saved.
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "CCTestHooks.h"
#include "Difficult.h"
#include "Enemy.h"
#include "EnemyFactory.h"
#include "GameScene.h"
#include "PTMap.h"
#include "PTMapTileObject.h"
#include "CursorTextField.h"
#include "LogInScene.h"
#include "RegisterLayer.h"
#include "RegisterTextField.h"
#include "ProgressStore.h"
#include "ScratchDir.h"
#include "engine.h"

USING_NS_CC;

namespace {
// One tower of each type (101-118) on the free cells nearest the road, so that each has
// enemies in reach and turns its body toward them.
void placeEveryTower(GameScene* battle) {
    PTMap* map = battle->getMap();
    if (!map) return;
    std::vector<CCPoint> road, cells;
    CCObject* obj = nullptr;
    CCARRAY_FOREACH(map->getRouteObjects(), obj) {
        CCRect r = static_cast<PTMapTileObject*>(obj)->getRect();
        road.push_back(ccp(r.getMidX(), r.getMidY()));
    }
    CCARRAY_FOREACH(map->getFreeTiles(), obj) {
        PTMapTileObject* tile = static_cast<PTMapTileObject*>(obj);
        if (!tile->isBlocked()) cells.push_back(ccp(tile->getRect().getMidX(), tile->getRect().getMidY()));
    }
    auto nearRoad = [&](const CCPoint& p) {
        float best = 1e9f;
        for (const CCPoint& q : road) best = std::min(best, std::hypot(p.x - q.x, p.y - q.y));
        return best;
    };
    std::stable_sort(cells.begin(), cells.end(),
                     [&](const CCPoint& a, const CCPoint& b) { return nearRoad(a) < nearRoad(b); });
    for (int key = 101; key <= 118 && size_t(key - 101) < cells.size(); ++key)
        battle->addTower(key, key * 10 + 1, cells[size_t(key - 101)]);
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SCREENSHOT_DIR [LEVEL|towers|login] [WxH]\n", argv[0]);
        return 2;
    }
    std::string shots = std::string(argv[1]) + "/";
    mkdir(argv[1], 0755);
    std::string what = argc > 2 ? argv[2] : "1001";
    const bool towers = what == "towers";
    int levelId = towers ? 2001 : std::atoi(what.c_str());
    DesktopOptions options;
    options.width = 960;
    options.height = 640;
    if (argc > 3) std::sscanf(argv[3], "%dx%d", &options.width, &options.height);

    tstest::ScratchDir scratch("ts-art-look");
    if (!scratch.ok()) return 1;
    CCFileUtils::sharedFileUtils()->setResourceRoot(TS_SOURCE_ROOT);
    CCFileUtils::sharedFileUtils()->setWritablePath(scratch.path() + "/game/");

    std::vector<std::string> saved;
    auto shoot = [&](const std::string& name) {
        if (!CCRenderer::current()) return;
        CCRenderer::current()->requestScreenshot(shots + name);
        saved.push_back(shots + name);
    };
    GameScene* battle = nullptr;
    std::vector<Enemy*> lineup;
    int startFrame = -1;
    options.title = "TangSeng Defence (enemies)";
    options.fixedFrameTime = 1.0f / 64;
    LogInScene* login = nullptr;
    auto type = [](const std::string& text) {
        CCIMEDispatcher::sharedDispatcher()->dispatchInsertText(text.c_str(), (int)text.size());
    };
    auto tapRect = [](const CCRect& r) { TestHooks::tap(r.getMidX(), r.getMidY()); };
    // The login screen: placeholders, typed text, then the dialog the same way. The longest
    // shown window of wide letters shows whether the text stays inside its box.
    std::function<bool(int)> loginSteps = [&](int frame) {
        if (frame == 5) {
            CCScene* scene = LogInScene::scene();
            login = static_cast<LogInScene*>(scene->getChildren()->objectAtIndex(0));
            CCDirector::sharedDirector()->replaceScene(scene);
        }
        if (frame == 60) shoot("login-placeholders.png");
        if (frame == 61) {
            tapRect(login->getAccountField()->getTouchRect());
            type("WWWWWWWWWWWWWWWWWW");
        }
        if (frame == 62) {
            tapRect(login->getPasswordField()->getTouchRect());
            type("secret12secret12secret12");
        }
        if (frame == 63) type("\n");
        if (frame == 80) shoot("login-typed.png");
        if (frame == 81) {
            CCPoint p = login->convertToWorldSpace(ccp(650, 170));
            TestHooks::tap(p.x, p.y);
        }
        RegisterLayer* dialog = login ? login->getRegisterLayer() : nullptr;
        if (frame == 140 && dialog) shoot("register-placeholders.png");
        if (frame == 141 && dialog) {
            tapRect(dialog->getAccountField()->getTouchRect());
            type("someone.long@example.com");
        }
        if (frame == 142 && dialog) {
            tapRect(dialog->getPasswordField()->getTouchRect());
            type("WWWWWWWWWWWWWWWWWW");
        }
        if (frame == 143 && dialog) {
            tapRect(dialog->getConfirmField()->getTouchRect());
            type("mmmmmmmmmmmmmmmmmm");
        }
        if (frame == 144) TestHooks::tap(300, 640);
        if (frame == 170 && dialog) shoot("register-typed.png");
        return frame < 175;
    };
    options.beforeFrame = [&](int frame) {
        if (what == "login") return loginSteps(frame);
        if (frame == 5) {
            CCUserDefault::sharedUserDefault()->setBoolForKey(ProgressStore::kFirstOpenGameScene, false);
            Difficult* row = Difficult::create();
            row->setDifficultLevel(1);
            row->setDifficultFactor(1.0f);
            row->setBeKestravedBlood(10);
            CCScene* scene = GameScene::scene(levelId, row);
            if (!scene) return false;
            battle = static_cast<GameScene*>(scene->getChildren()->objectAtIndex(0));
            CCDirector::sharedDirector()->replaceScene(scene);
            return true;
        }
        if (!battle) return frame < 5;
        if (startFrame < 0 && battle->getState() == GameScene::kStateRunning) startFrame = frame;
        if (startFrame < 0) return frame < 64 * 30;
        int t = frame - startFrame;
        if (towers) {
            if (t == 1) placeEveryTower(battle);
            for (int shot = 1; shot <= 3; ++shot)
                if (t == 64 * 8 * shot) shoot("towers-" + std::to_string(shot) + ".png");
            return t < 64 * 24 + 3;
        }
        if (t == 1) {
            // Three rows over the map, eight a row; the enemies stand still and walk in place.
            for (int key = 201; key <= 219; ++key) {
                Enemy* enemy = EnemyFactory::sharedEnemyFactory()->createEnemy(key);
                if (!enemy) continue;
                enemy->createDisplay();
                enemy->setMaxHp(100);
                enemy->setHp(100 - (key - 201) * 5);
                enemy->updateBloodBar();
                int k = key - 201;
                enemy->setPosition(ccp(120 + 240 * (k % 8), 90 + 420 * (k / 8)));
                battle->addChild(enemy, 100);
                lineup.push_back(enemy);
            }
        }
        if (t == 40) shoot("enemies-" + std::to_string(levelId) + ".png");
        if (t == 41) {
            for (Enemy* e : lineup) e->removeFromParent();
        }
        // The battle's own enemies on the road.
        if (t == 64 * 20) shoot("battle-" + std::to_string(levelId) + "-a.png");
        if (t == 64 * 40) shoot("battle-" + std::to_string(levelId) + "-b.png");
        return t < 64 * 40 + 3;
    };
    ccInstallDesktopPlatform(options);
    ccRandomSeed(12345);
    AppDelegate app;
    int rc = app.run();
    struct stat st;
    bool ok = rc == 0 && saved.size() >= 3;
    for (const std::string& path : saved) ok = ok && stat(path.c_str(), &st) == 0 && st.st_size > 0;
    std::printf("art look: %zu screenshots in %s\n", saved.size(), shots.c_str());
    return ok ? 0 : 1;
}

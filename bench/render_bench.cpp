// Cost of drawing a battle-like frame headless at design size, and the cost per sprite.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>
#include <unistd.h>

#include "engine.h"

USING_NS_CC;

namespace {

CCTexture2D* makeTexture(int w, int h, unsigned char r, unsigned char g, unsigned char b, bool round) {
    std::vector<unsigned char> px((size_t)w * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &px[((size_t)y * w + x) * 4];
            float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
            bool inside = !round || dx * dx + dy * dy < 0.25f;
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = inside ? 255 : 0;  // transparent corners, as in real art
        }
    }
    CCTexture2D* t = new CCTexture2D();
    t->initWithData(px.data(), kCCTexture2DPixelFormat_RGBA8888, w, h, CCSize((float)w, (float)h));
    t->autorelease();
    return t;
}

std::string digitSheet() {
    static std::string path;
    if (!path.empty()) return path;
    std::vector<unsigned char> px(270 * 33 * 4, 255);
    char name[] = "/tmp/render-bench-XXXXXX";
    int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    path = std::string(name) + ".png";
    std::remove(name);
    RenderTestHooks::writePNG(path, 270, 33, px.data());
    return path;
}

struct Battle {
    int sprites = 0;
    CCScene* scene = nullptr;
};

// Background, enemies, towers, bullets and the toolbar, laid out over the canvas.
Battle buildBattle(int enemies, int towers, int bullets, bool toolbar) {
    Battle b;
    b.scene = CCScene::create();
    CCSize win = CCDirector::sharedDirector()->getWinSize();
    CCSprite* bg = CCSprite::createWithTexture(makeTexture(960, 640, 60, 120, 60, false));
    bg->setAnchorPoint(ccp(0, 0));
    bg->setScale(win.width / 960, win.height / 640);
    b.scene->addChild(bg, -1);
    ++b.sprites;
    CCTexture2D* enemy = makeTexture(96, 96, 200, 60, 60, true);
    CCTexture2D* tower = makeTexture(140, 160, 80, 80, 200, true);
    CCTexture2D* bullet = makeTexture(24, 24, 250, 250, 120, true);
    for (int i = 0; i < enemies; ++i) {
        CCSprite* s = CCSprite::createWithTexture(enemy);
        s->setPosition(ccp(100 + (i * 137) % 1700, 150 + (i * 71) % 1000));
        s->setFlipX(i % 2 == 0);
        b.scene->addChild(s, 2);
    }
    for (int i = 0; i < towers; ++i) {
        CCSprite* s = CCSprite::createWithTexture(tower);
        s->setPosition(ccp(80 + (i % 12) * 160, 80 + (i / 12) * 160));
        b.scene->addChild(s, 1);
    }
    for (int i = 0; i < bullets; ++i) {
        CCSprite* s = CCSprite::createWithTexture(bullet);
        s->setPosition(ccp((i * 53) % 1900, (i * 97) % 1260));
        s->setRotation((float)(i * 37 % 360));
        b.scene->addChild(s, 3);
    }
    b.sprites += enemies + towers + bullets;
    if (toolbar) {
        CCLabelAtlas* gold = CCLabelAtlas::create("12450", digitSheet().c_str(), 27, 33, '0');
        gold->setPosition(ccp(200, 1220));
        b.scene->addChild(gold, 10);
        CCLabelAtlas* wave = CCLabelAtlas::create("07", digitSheet().c_str(), 27, 33, '0');
        wave->setPosition(ccp(900, 1220));
        b.scene->addChild(wave, 10);
        CCLabelTTF* title = CCLabelTTF::create("第 7 波 / 共 20 波", "Thonburi", 60);
        title->setPosition(ccp(1500, 1230));
        b.scene->addChild(title, 10);
        b.sprites += 5 + 2 + 1;  // glyph quads and the text
    }
    return b;
}

void runFrames(benchmark::State& state, int enemies, int towers, int bullets, bool toolbar) {
    if (!CCRenderer::initHeadless(1.0f)) {
        state.SkipWithError("no software renderer");
        return;
    }
    Battle battle = buildBattle(enemies, towers, bullets, toolbar);
    battle.scene->retain();
    CCDirector::sharedDirector()->runWithScene(battle.scene);
    CCDirector::sharedDirector()->stepFrame(1.0f / 64);  // uploads the textures
    for (auto _ : state) {
        CCRenderer::current()->drawScene(battle.scene);
        benchmark::ClobberMemory();
    }
    state.counters["sprites"] = battle.sprites;
    state.counters["draw_calls"] = (double)CCRenderer::current()->getDrawCallCount();
    // Time per drawn sprite (seconds, shown with a unit prefix).
    state.counters["per_sprite"] = benchmark::Counter((double)battle.sprites,
                                                      benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
    CCDirector::sharedDirector()->end();
    battle.scene->release();
    CCRenderer::shutdown();
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
}

// The battle: full-screen background, 100 enemies, 96 towers, 300 bullets, toolbar labels.
void BM_BattleFrame(benchmark::State& state) { runFrames(state, 100, 96, 300, true); }
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond);

// Background only: the fixed cost of a frame.
void BM_BackgroundOnly(benchmark::State& state) { runFrames(state, 0, 0, 0, false); }
BENCHMARK(BM_BackgroundOnly)->Unit(benchmark::kMillisecond);

// Bullets only, by count: the slope is the cost of one small rotated sprite.
void BM_Bullets(benchmark::State& state) { runFrames(state, 0, 0, (int)state.range(0), false); }
BENCHMARK(BM_Bullets)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

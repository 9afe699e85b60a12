// Cost of drawing a battle-like frame headless at design size, the cost per sprite, the
// same frame drawn by a bare SDL program for comparison, and the memory the sheets take.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine.h"

USING_NS_CC;

namespace {

// A picture made in memory: the engine texture and the same pixels for the bare program.
struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    CCTexture2D* texture = nullptr;
};

Picture makePicture(int w, int h, unsigned char r, unsigned char g, unsigned char b, bool round) {
    Picture pic;
    pic.w = w;
    pic.h = h;
    pic.rgba.resize((size_t)w * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &pic.rgba[((size_t)y * w + x) * 4];
            float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
            bool inside = !round || dx * dx + dy * dy < 0.25f;
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = inside ? 255 : 0;  // transparent corners, as in real art
        }
    }
    pic.texture = new CCTexture2D();
    pic.texture->initWithData(pic.rgba.data(), kCCTexture2DPixelFormat_RGBA8888, w, h, CCSize((float)w, (float)h));
    pic.texture->autorelease();
    return pic;
}

// The digit sheet is read from a file, like the game's; it lives in a temporary directory
// that is removed when the program ends.
struct DigitSheet {
    std::string dir, path;
    std::vector<unsigned char> rgba = std::vector<unsigned char>(270 * 33 * 4, 255);
    DigitSheet() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "render-bench-XXXXXX").string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (ec || !mkdtemp(name.data())) return;
        dir = name.data();
        path = dir + "/digits.png";
        RenderTestHooks::writePNG(path, 270, 33, rgba.data());
    }
    ~DigitSheet() {
        if (dir.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

const DigitSheet& digitSheet() {
    static DigitSheet sheet;
    return sheet;
}

// One picture on screen, for the bare program: where the engine puts it.
struct Placement {
    int picture;  // index into Battle::pictures; -1 for the label text
    float x, y;   // centre (anchor at the middle) in design units, y up
    float w, h;   // drawn size
    float rotation;
    bool flipX;
    SDL_Rect src;  // w == 0: the whole picture
};

struct Battle {
    int sprites = 0;
    CCScene* scene = nullptr;
    std::vector<Picture> pictures;
    std::vector<Placement> placements;
    CCTexture2D* labelTexture = nullptr;
};

// Background, enemies, towers, bullets and the toolbar, laid out over the canvas.
Battle buildBattle(int enemies, int towers, int bullets, bool toolbar) {
    Battle b;
    b.scene = CCScene::create();
    CCSize win = CCDirector::sharedDirector()->getWinSize();
    b.pictures.push_back(makePicture(960, 640, 60, 120, 60, false));
    b.pictures.push_back(makePicture(96, 96, 200, 60, 60, true));
    b.pictures.push_back(makePicture(140, 160, 80, 80, 200, true));
    b.pictures.push_back(makePicture(24, 24, 250, 250, 120, true));
    const SDL_Rect whole = {0, 0, 0, 0};
    CCSprite* bg = CCSprite::createWithTexture(b.pictures[0].texture);
    bg->setAnchorPoint(ccp(0, 0));
    bg->setScale(win.width / 960, win.height / 640);
    b.scene->addChild(bg, -1);
    b.placements.push_back({0, win.width / 2, win.height / 2, win.width, win.height, 0, false, whole});
    ++b.sprites;
    for (int i = 0; i < towers; ++i) {
        CCSprite* s = CCSprite::createWithTexture(b.pictures[2].texture);
        s->setPosition(ccp(80 + (i % 12) * 160, 80 + (i / 12) * 160));
        b.scene->addChild(s, 1);
        b.placements.push_back({2, s->getPositionX(), s->getPositionY(), 140, 160, 0, false, whole});
    }
    for (int i = 0; i < enemies; ++i) {
        CCSprite* s = CCSprite::createWithTexture(b.pictures[1].texture);
        s->setPosition(ccp(100 + (i * 137) % 1700, 150 + (i * 71) % 1000));
        s->setFlipX(i % 2 == 0);
        b.scene->addChild(s, 2);
        b.placements.push_back({1, s->getPositionX(), s->getPositionY(), 96, 96, 0, i % 2 == 0, whole});
    }
    for (int i = 0; i < bullets; ++i) {
        CCSprite* s = CCSprite::createWithTexture(b.pictures[3].texture);
        s->setPosition(ccp((i * 53) % 1900, (i * 97) % 1260));
        s->setRotation((float)(i * 37 % 360));
        b.scene->addChild(s, 3);
        b.placements.push_back({3, s->getPositionX(), s->getPositionY(), 24, 24, s->getRotation(), false, whole});
    }
    b.sprites += enemies + towers + bullets;
    if (toolbar) {
        const char* sheet = digitSheet().path.c_str();
        struct Digits {
            const char* text;
            float x, y;
        } digits[] = {{"12450", 200, 1220}, {"07", 900, 1220}};
        for (const Digits& d : digits) {
            CCLabelAtlas* label = CCLabelAtlas::create(d.text, sheet, 27, 33, '0');
            label->setPosition(ccp(d.x, d.y));
            b.scene->addChild(label, 10);
            CCPoint origin = CCPointApplyAffineTransform(CCPointZero, label->nodeToWorldTransform());
            for (size_t i = 0; d.text[i]; ++i) {
                SDL_Rect cell = {(d.text[i] - '0') * 27, 0, 27, 33};
                b.placements.push_back(
                    {4, origin.x + 27 * (float)i + 13.5f, origin.y + 16.5f, 27, 33, 0, false, cell});
            }
        }
        CCLabelTTF* title = CCLabelTTF::create("第 7 波 / 共 20 波", "Thonburi", 60);
        title->setPosition(ccp(1500, 1230));
        b.scene->addChild(title, 10);
        b.labelTexture = title->getTexture();
        CCSize size = title->getContentSize();
        b.placements.push_back({-1, 1500, 1230, size.width, size.height, 0, false, whole});
        b.sprites += 5 + 2 + 1;  // glyph quads and the text
    }
    return b;
}

// The same frame drawn by a plain SDL program on its own software renderer and surface,
// from the same pixels, with the renderer's fastest calls: a copy for each upright
// picture, SDL_RenderCopyExF for turned or flipped ones.
class BareFrame {
public:
    // Draws offscreen on the software renderer, or into a window when one is given.
    explicit BareFrame(const Battle& b, SDL_Window* window = nullptr) : m_battle(b) {
        if (window) {
            m_renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
            m_window = window;
        } else {
            m_surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1280, 32, SDL_PIXELFORMAT_RGBA32);
            m_renderer = m_surface ? SDL_CreateSoftwareRenderer(m_surface) : nullptr;
        }
        if (!m_renderer) return;
        for (const Picture& p : b.pictures) m_textures.push_back(upload(p.w, p.h, p.rgba.data(), p.w * 4));
        const DigitSheet& d = digitSheet();
        m_textures.push_back(upload(270, 33, d.rgba.data(), 270 * 4));
        SDL_Surface* label = b.labelTexture ? b.labelTexture->getSurface() : nullptr;
        m_label = label ? upload(label->w, label->h, label->pixels, label->pitch) : nullptr;
        if (!m_textures.empty() && m_textures[0]) SDL_SetTextureBlendMode(m_textures[0], SDL_BLENDMODE_NONE);
    }
    ~BareFrame() {
        for (SDL_Texture* t : m_textures) {
            if (t) SDL_DestroyTexture(t);
        }
        if (m_label) SDL_DestroyTexture(m_label);
        if (m_renderer) SDL_DestroyRenderer(m_renderer);
        if (m_surface) SDL_FreeSurface(m_surface);
    }
    bool ok() const { return m_renderer != nullptr; }
    SDL_Surface* surface() const { return m_surface; }

    void draw() {
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        for (const Placement& p : m_battle.placements) {
            SDL_Texture* t = p.picture < 0 ? m_label : m_textures[p.picture];
            if (!t) continue;
            const SDL_Rect* src = p.src.w > 0 ? &p.src : nullptr;
            SDL_FRect dst = {p.x - p.w / 2, 1280 - p.y - p.h / 2, p.w, p.h};
            if (p.rotation == 0 && !p.flipX) {
                SDL_Rect d = {(int)dst.x, (int)dst.y, (int)dst.w, (int)dst.h};
                SDL_RenderCopy(m_renderer, t, src, &d);
            } else {
                SDL_RenderCopyExF(m_renderer, t, src, &dst, p.rotation, nullptr,
                                  p.flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
            }
        }
        if (m_window) SDL_RenderPresent(m_renderer);
        else SDL_RenderFlush(m_renderer);
    }

private:
    SDL_Texture* upload(int w, int h, const void* pixels, int pitch) {
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(pixels), w, h, 32, pitch, SDL_PIXELFORMAT_RGBA32);
        SDL_Texture* t = s ? SDL_CreateTextureFromSurface(m_renderer, s) : nullptr;
        if (s) SDL_FreeSurface(s);
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return t;
    }
    const Battle& m_battle;
    SDL_Window* m_window = nullptr;
    SDL_Surface* m_surface = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    std::vector<SDL_Texture*> m_textures;
    SDL_Texture* m_label = nullptr;
};

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Share of pixels whose colour differs by more than `tol` in a channel.
double differingShare(SDL_Surface* a, SDL_Surface* b, int tol = 8) {
    if (!a || !b || a->w != b->w || a->h != b->h) return 1.0;
    size_t differ = 0;
    for (int y = 0; y < a->h; ++y) {
        const unsigned char* ra = static_cast<const unsigned char*>(a->pixels) + (size_t)y * a->pitch;
        const unsigned char* rb = static_cast<const unsigned char*>(b->pixels) + (size_t)y * b->pitch;
        for (int x = 0; x < a->w * 4; x += 4) {
            for (int c = 0; c < 3; ++c) {
                if (std::abs(ra[x + c] - rb[x + c]) > tol) {
                    ++differ;
                    break;
                }
            }
        }
    }
    return (double)differ / ((double)a->w * a->h);
}

double seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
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

// The engine's frame on each of its draw paths and the bare program's frame, one after
// the other in every iteration, so a busy machine slows all of them alike. The counters
// are medians over the iterations (ms) and their ratios to the bare frame; `differ_pct`
// is the share of pixels where the engine's picture and the bare one differ.
void runAgainstBare(benchmark::State& state, int enemies, int towers, int bullets, bool toolbar) {
    if (!CCRenderer::initHeadless(1.0f)) {
        state.SkipWithError("no software renderer");
        return;
    }
    CCRenderer* renderer = CCRenderer::current();
    Battle battle = buildBattle(enemies, towers, bullets, toolbar);
    battle.scene->retain();
    CCDirector::sharedDirector()->runWithScene(battle.scene);
    CCDirector::sharedDirector()->stepFrame(1.0f / 64);  // uploads the textures
    {
        BareFrame bare(battle);
        if (!bare.ok()) {
            state.SkipWithError("no software renderer for the bare frame");
        } else {
            const CCRenderer::DrawPath paths[] = {CCRenderer::kDrawPathCached, CCRenderer::kDrawPathCopy,
                                                  CCRenderer::kDrawPathGeometry};
            std::vector<double> times[4];
            // Fills the caches and warms every path.
            for (CCRenderer::DrawPath p : paths) {
                renderer->setDrawPath(p);
                renderer->drawScene(battle.scene);
            }
            bare.draw();
            for (auto _ : state) {
                for (int i = 0; i < 3; ++i) {
                    renderer->setDrawPath(paths[i]);
                    auto t0 = std::chrono::steady_clock::now();
                    renderer->drawScene(battle.scene);
                    auto t1 = std::chrono::steady_clock::now();
                    times[i].push_back(seconds(t0, t1));
                }
                auto t0 = std::chrono::steady_clock::now();
                bare.draw();
                auto t1 = std::chrono::steady_clock::now();
                times[3].push_back(seconds(t0, t1));
                state.SetIterationTime(times[0].back());
                benchmark::ClobberMemory();
            }
            double cached = median(times[0]), copy = median(times[1]), geometry = median(times[2]);
            double plain = median(times[3]);
            state.counters["engine_ms"] = cached * 1e3;
            state.counters["nocache_ms"] = copy * 1e3;
            state.counters["geometry_ms"] = geometry * 1e3;
            state.counters["bare_ms"] = plain * 1e3;
            state.counters["ratio"] = cached / plain;
            state.counters["ratio_nocache"] = copy / plain;
            state.counters["ratio_geometry"] = geometry / plain;
            renderer->setDrawPath(CCRenderer::kDrawPathCached);
            renderer->drawScene(battle.scene);
            bare.draw();
            state.counters["differ_pct"] = 100.0 * differingShare(renderer->getSurface(), bare.surface());
            state.counters["cached_MB"] = (double)renderer->getCachedCopyBytes() / (1 << 20);
        }
    }
    CCDirector::sharedDirector()->end();
    battle.scene->release();
    CCRenderer::shutdown();
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
}

// The battle: full-screen background, 100 enemies, 96 towers, 300 bullets, toolbar labels.
void BM_BattleFrame(benchmark::State& state) { runFrames(state, 100, 96, 300, true); }
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond);

// The battle frame against the bare SDL program: the ratio is the figure that counts.
void BM_BattleVsBare(benchmark::State& state) { runAgainstBare(state, 100, 96, 300, true); }
BENCHMARK(BM_BattleVsBare)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

// Background only: the fixed cost of a frame.
void BM_BackgroundOnly(benchmark::State& state) { runFrames(state, 0, 0, 0, false); }
BENCHMARK(BM_BackgroundOnly)->Unit(benchmark::kMillisecond);

// The background stretched to the screen (and the clear under it) against the bare program.
void BM_BackgroundVsBare(benchmark::State& state) { runAgainstBare(state, 0, 0, 0, false); }
BENCHMARK(BM_BackgroundVsBare)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

// Bullets only, by count: the slope is the cost of one small rotated sprite.
void BM_Bullets(benchmark::State& state) { runFrames(state, 0, 0, (int)state.range(0), false); }
BENCHMARK(BM_Bullets)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

// The battle frame in a window on the accelerated renderer, against the bare program in a
// second window with its own accelerated renderer, interleaved as above. Needs a display:
// under Xvfb, SDL drives OpenGL through Mesa's software rasteriser (see docs/bench.md).
void BM_BattleWindow(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");  // frame times, not the display's rate
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no video");
        return;
    }
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "dummy" || driver == "offscreen") {
        state.SkipWithError("needs a display (run under xvfb-run)");
        return;
    }
    SDL_Window* window = SDL_CreateWindow("render_bench", 0, 0, 1920, 1280, SDL_WINDOW_SHOWN);
    SDL_Window* bareWindow = SDL_CreateWindow("render_bench bare", 0, 0, 1920, 1280, SDL_WINDOW_SHOWN);
    if (!window || !bareWindow || !CCRenderer::initWithWindow(window)) {
        state.SkipWithError("no window renderer");
        if (window) SDL_DestroyWindow(window);
        if (bareWindow) SDL_DestroyWindow(bareWindow);
        return;
    }
    CCRenderer* renderer = CCRenderer::current();
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer->getSDLRenderer(), &info);
    Battle battle = buildBattle(100, 96, 300, true);
    battle.scene->retain();
    CCDirector::sharedDirector()->runWithScene(battle.scene);
    CCDirector::sharedDirector()->stepFrame(1.0f / 64);  // uploads the textures
    {
        BareFrame bare(battle, bareWindow);
        std::vector<double> engine, plain;
        renderer->drawScene(battle.scene);
        if (bare.ok()) bare.draw();
        for (auto _ : state) {
            auto t0 = std::chrono::steady_clock::now();
            renderer->drawScene(battle.scene);  // presents too
            auto t1 = std::chrono::steady_clock::now();
            engine.push_back(seconds(t0, t1));
            if (bare.ok()) {
                t0 = std::chrono::steady_clock::now();
                bare.draw();
                t1 = std::chrono::steady_clock::now();
                plain.push_back(seconds(t0, t1));
            }
            state.SetIterationTime(engine.back());
        }
        state.counters["engine_ms"] = median(engine) * 1e3;
        if (!plain.empty()) {
            state.counters["bare_ms"] = median(plain) * 1e3;
            state.counters["ratio"] = median(engine) / median(plain);
        }
        state.SetLabel(std::string(info.name) + (renderer->isSoftware() ? " (software)" : ""));
    }
    CCDirector::sharedDirector()->end();
    battle.scene->release();
    CCRenderer::shutdown();
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
    SDL_DestroyWindow(bareWindow);
    SDL_DestroyWindow(window);
}
BENCHMARK(BM_BattleWindow)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);

// Kilobytes of a /proc/self/status line ("VmRSS", "VmHWM").
long statusKB(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    size_t n = std::strlen(key);
    while (std::getline(in, line)) {
        if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':') return std::atol(line.c_str() + n + 1);
    }
    return -1;
}

// Bytes the allocator has handed out and not had back.
double heapInUse() {
    struct mallinfo2 m = mallinfo2();
    return (double)m.uordblks + (double)m.hblkhd;
}

// Every sprite sheet of the game (each .plist under texture/ and UI/ with its picture)
// loaded through the frame cache and uploaded to the software renderer (argument 0), or
// every picture under texture/ and UI/ (argument 1). `peak_MB` is how far the process's
// peak resident memory rose above where it stood before loading, `held_MB` how much more
// the allocator has handed out once everything is loaded and uploaded, `pixels_MB` the
// pixel data of the pictures. Run it on its own (filter SheetMemory/0/) so no earlier
// case has left freed memory for the loads to reuse, which hides part of the peak.
void BM_SheetMemory(benchmark::State& state) {
    bool everyPicture = state.range(0) != 0;
    std::string root = TS_SOURCE_ROOT;
    if (const char* env = std::getenv("TS_RESOURCE_ROOT")) root = env;
    if (!CCRenderer::initHeadless(1.0f)) {
        state.SkipWithError("no software renderer");
        return;
    }
    CCFileUtils::sharedFileUtils()->setResourceRoot(root + "/");
    std::vector<std::string> plists;
    std::error_code ec;
    for (const char* folder : {"texture", "UI"}) {
        for (std::filesystem::recursive_directory_iterator it(root + "/" + folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->path().extension() == (everyPicture ? ".png" : ".plist")) plists.push_back(it->path().string());
        }
    }
    std::sort(plists.begin(), plists.end());
    if (plists.empty()) {
        state.SkipWithError("no sheets found under texture/ and UI/ (set TS_RESOURCE_ROOT)");
        return;
    }
    double peakMB = 0, heldMB = 0, pixelsMB = 0;
    int sheets = 0;
    for (auto _ : state) {
        {
            std::ofstream reset("/proc/self/clear_refs");
            reset << "5";  // restarts the peak (VmHWM) from the current size
        }
        long before = statusKB("VmRSS");
        double heapBefore = heapInUse();
        pixelsMB = 0;
        sheets = 0;
        for (const std::string& plist : plists) {
            std::string png = plist;
            if (!everyPicture) {
                CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(plist.c_str());
                png = plist.substr(0, plist.size() - 6) + ".png";
            }
            if (!std::filesystem::exists(png)) continue;
            CCTexture2D* t = CCTextureCache::sharedTextureCache()->addImage(png.c_str());
            if (!t || t->isPlaceholder() || !t->getSDLTexture(CCRenderer::current()->getSDLRenderer())) continue;
            pixelsMB += (double)t->getPixelsWide() * t->getPixelsHigh() * 4 / (1 << 20);
            ++sheets;
        }
        peakMB = (double)(statusKB("VmHWM") - before) / 1024;
        heldMB = (heapInUse() - heapBefore) / (1 << 20);
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        CCTextureCache::sharedTextureCache()->removeAllTextures();
    }
    state.counters["pictures"] = sheets;
    state.counters["pixels_MB"] = pixelsMB;
    state.counters["peak_MB"] = peakMB;
    state.counters["held_MB"] = heldMB;
    CCRenderer::shutdown();
}
BENCHMARK(BM_SheetMemory)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

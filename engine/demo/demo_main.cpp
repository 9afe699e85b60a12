// Engine demo: a small scene in a window (or a screenshot with --screenshot out.png).
#include <cmath>
#include <vector>

#include "engine.h"

USING_NS_CC;

namespace {

// Row y is scaled by k, which runs from 1.0 at row 0 down to just above 0.6 (h=32, y=31 gives
// 0.6125); alpha is always opaque.
CCTexture2D* solidTexture(unsigned char r, unsigned char g, unsigned char b, int w, int h) {
    std::vector<unsigned char> px((size_t)w * h * 4);
    for (int i = 0; i < w * h; ++i) {
        // A soft vertical shade so rotation and scale are visible.
        int y = i / w;
        float k = 0.6f + 0.4f * (float)(h - y) / (float)h;
        px[i * 4 + 0] = (unsigned char)(r * k);
        px[i * 4 + 1] = (unsigned char)(g * k);
        px[i * 4 + 2] = (unsigned char)(b * k);
        px[i * 4 + 3] = 255;
    }
    CCTexture2D* t = new CCTexture2D();
    t->initWithData(px.data(), kCCTexture2DPixelFormat_RGBA8888, w, h, CCSize((float)w, (float)h));
    // The texture is autoreleased like the engine's create functions, so it lives only as long as
    // something retains it.
    t->autorelease();
    return t;
}

class DemoLayer : public CCLayer {
public:
    CREATE_FUNC(DemoLayer);

    bool init() override {
        if (!CCLayer::init()) return false;
        CCSize win = CCDirector::sharedDirector()->getWinSize();
        CCSprite* bg = CCSprite::createWithTexture(solidTexture(30, 60, 110, 32, 32));
        bg->setAnchorPoint(ccp(0, 0));
        // Scaling the 32×32 texture by win/32 on each axis stretches it over the whole window from
        // its bottom-left anchor; z -1 keeps it behind everything else.
        bg->setScale(win.width / 32, win.height / 32);
        addChild(bg, -1);

        m_spinner = CCSprite::createWithTexture(solidTexture(230, 120, 40, 200, 120));
        m_spinner->setPosition(ccp(win.width * 0.3f, win.height * 0.5f));
        m_spinner->setOpacity(200);
        addChild(m_spinner);

        m_cursor = CCSprite::createWithTexture(solidTexture(250, 250, 250, 40, 40));
        m_cursor->setPosition(ccp(win.width * 0.5f, win.height * 0.5f));
        addChild(m_cursor, 5);

        CCLabelTTF* title = CCLabelTTF::create("塔防引擎演示 — 点击或拖动", "Thonburi", 70);
        title->setPosition(ccp(win.width / 2, win.height - 120));
        title->setColor(ccc3(255, 230, 120));
        addChild(title, 2);

        CCSprite* barSprite = CCSprite::createWithTexture(solidTexture(60, 200, 80, 400, 40));
        // With midpoint (0,0) and change rate (1,0), the bar fills horizontally from the left edge
        // only.
        m_bar = CCProgressTimer::create(barSprite);
        m_bar->setType(kCCProgressTimerTypeBar);
        m_bar->setMidpoint(ccp(0, 0));
        m_bar->setBarChangeRate(ccp(1, 0));
        m_bar->setPosition(ccp(win.width * 0.7f, win.height * 0.3f));
        addChild(m_bar, 1);

        // Touch input drives the touch handlers, and scheduleUpdate makes update(dt) run every
        // frame.
        setTouchEnabled(true);
        scheduleUpdate();
        return true;
    }

    void update(float dt) override {
        m_time += dt;
        // The sprite turns 90° per second while its x scale swings between 0.7 and 1.3 with a
        // period of π seconds.
        m_spinner->setRotation(m_time * 90.0f);
        m_spinner->setScale(1.0f + 0.3f * std::sin(m_time * 2.0f), 1.0f);
        // The bar fills at 25% a second and wraps every 4 s; at t=5 s, fmod(125, 100) gives 25.
        m_bar->setPercentage(std::fmod(m_time * 25.0f, 100.0f));
    }

    bool ccTouchBegan(CCTouch* touch, CCEvent*) override {
        m_cursor->setPosition(touch->getLocation());
        // Returning true claims the touch, so ccTouchMoved receives the drag that follows.
        return true;
    }
    void ccTouchMoved(CCTouch* touch, CCEvent*) override { m_cursor->setPosition(touch->getLocation()); }

private:
    CCSprite* m_spinner = nullptr;
    CCSprite* m_cursor = nullptr;
    CCProgressTimer* m_bar = nullptr;
    float m_time = 0;
};

class DemoApp : public CCApplication {
public:
    bool applicationDidFinishLaunching() override {
        CCEGLView::sharedOpenGLView()->setDesignResolutionSize(1920, 1280, kResolutionShowAll);
        CCScene* scene = CCScene::create();
        scene->addChild(DemoLayer::create());
        CCDirector::sharedDirector()->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { CCDirector::sharedDirector()->stopAnimation(); }
    void applicationWillEnterForeground() override { CCDirector::sharedDirector()->startAnimation(); }
};

}  // namespace

int main(int argc, char** argv) {
    DesktopOptions options;
    options.title = "Engine demo";
    // Exit code 2 means the arguments failed to parse; the platform is installed before run()
    // enters its loop.
    if (!ccParseDesktopArgs(argc, argv, options)) return 2;
    ccInstallDesktopPlatform(options);
    DemoApp app;
    return app.run();
}

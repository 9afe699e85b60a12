/*
 * Turns one gold payment into kCoinsPerPayment flying coins, each carrying its index and the full
 * amount and reporting to the scene on arrival. A coin whose picture cannot be made reports to the
 * scene at once with the same index and amount, so the scene still sees every index.
 */
#include "GoldEffectLayer.h"

#include "GameScene.h"
#include "GoldFlaySprite.h"

USING_NS_CC;

namespace {
const float kCoinScale = 3.0f;
const int kCoinsPerPayment = 3;
}  // namespace

GoldEffectLayer::GoldEffectLayer() : m_scene(NULL) {}

bool GoldEffectLayer::init() {
    if (!CCLayer::init()) return false;
    m_scene = NULL;
    return true;
}

void GoldEffectLayer::showGold(const CCPoint& from, int gold) {
    for (int coinIndex = 1; coinIndex <= kCoinsPerPayment; ++coinIndex) {
        GoldFlaySprite* coin = GoldFlaySprite::create(coinIndex, gold, GoldFlaySprite::kCoinFile);
        if (!coin) {
            // Without its coin the payment still arrives.
            CCLog("GoldEffectLayer: coin %d cannot be made from %s; handed over at once", coinIndex,
                  GoldFlaySprite::kCoinFile);
            // m_scene stays null until setGameScene is called; without it the fallback reports
            // nothing.
            if (m_scene) m_scene->updateToolBar(coinIndex, gold);
            continue;
        }
        coin->setGameScene(m_scene);
        coin->setScale(kCoinScale);
        coin->setPosition(from);
        addChild(coin);
        coin->start();
    }
}

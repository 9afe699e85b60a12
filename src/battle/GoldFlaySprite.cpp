/*
 * A coin is made by create (index and amount stored before the picture loads), given the scene,
 * placed and started. start schedules update, which calls fly once its index's delay has strictly
 * passed. fly sends it along a random bezier to kEndPoint at the scene's speed of that moment, and
 * onArrived removes the coin and reports its index and amount to the scene.
 */
#include "GoldFlaySprite.h"

#include <algorithm>
#include <cstdint>

#include "GameScene.h"

USING_NS_CC;

const char* const GoldFlaySprite::kCoinFile = "UI/toolBar/picTxMapGoldParticle.png";
const CCPoint GoldFlaySprite::kEndPoint(170, 1200);
const float GoldFlaySprite::kFlightTime = 1.5f;

namespace {

const float kHorizontalSpread = 700.0f;
const float kHeightReference = 1000.0f;
const uint32_t kControlHeight = 980;

// A divisor for the random remainders; never below 1.
uint32_t divisor(float value) { return (uint32_t)std::max(1, (int)value); }

}  // namespace

GoldFlaySprite::GoldFlaySprite() : m_scene(NULL), m_coinIndex(0), m_gold(0), m_started(false), m_elapsed(0) {}

GoldFlaySprite* GoldFlaySprite::create(int coinIndex, int gold, const char* file) {
    GoldFlaySprite* coin = new GoldFlaySprite();
    coin->m_coinIndex = coinIndex;
    coin->m_gold = gold;
    if (coin->initWithFile(file)) {
        coin->autorelease();
        return coin;
    }
    delete coin;
    return NULL;
}

bool GoldFlaySprite::initWithFile(const char* file) {
    if (!file || !CCSprite::initWithFile(file)) return false;
    m_scene = NULL;
    m_started = false;
    m_elapsed = 0;
    return true;
}

float GoldFlaySprite::startDelay(int coinIndex) {
    switch (coinIndex) {
        case 2:
            return 0.06f;
        case 3:
            return 0.3f;
        default:
            return 0.0f;
    }
}

void GoldFlaySprite::start() { scheduleUpdate(); }

void GoldFlaySprite::update(float dt) {
    // Time keeps adding up after the start; m_started stops a second flight. With 0.05-second
    // frames, coin 2 sees 0.05 (not above 0.06), then 0.10, and flies on the second frame.
    m_elapsed += dt;
    if (m_started) return;
    if (m_elapsed > startDelay(m_coinIndex)) {
        m_started = true;
        fly();
    }
}

void GoldFlaySprite::fly() {
    const float x = getPositionX();
    const float y = getPositionY();
    const float width = CCDirector::sharedDirector()->getWinSize().width;

    // Order 1 or 2 decides which control point takes xA and which takes xB, so the curve bends one
    // way or the other.
    const uint32_t order = ccRandom32() % 2 + 1;
    float xA;
    // Example: a coin at x 300 gives 300 - 700 < 0, so xA = rand % 300 + 10, which lies between 10
    // and 309; at x 0 the divisor is 1.
    if (x - kHorizontalSpread < 0) {
        xA = (float)(ccRandom32() % divisor(x) + 10);
    } else {
        xA = (float)(int)((ccRandom32() % divisor(x)) + x - kHorizontalSpread);
    }
    float xB;
    if (x + kHorizontalSpread > width) {
        xB = (float)(int)((ccRandom32() % divisor(width - 10)) + x);
    } else {
        xB = (float)(int)((ccRandom32() % divisor((float)((int)x + (int)kHorizontalSpread))) + x);
    }
    // middle is halfway between y and kHeightReference. For y 400 it is 700, so yA falls in
    // 420..1119 and yB in 700..1679.
    const float middle = (kHeightReference - y) / 2 + y;
    const float yA = (float)(int)((ccRandom32() % divisor(middle)) + y + 20);
    const float yB = (float)(int)((ccRandom32() % kControlHeight) + middle);

    ccBezierConfig curve;
    if (order == 1) {
        curve.controlPoint_1 = ccp(xA, yA);
        curve.controlPoint_2 = ccp(xB, yB);
    } else {
        curve.controlPoint_1 = ccp(xB, yA);
        curve.controlPoint_2 = ccp(xA, yB);
    }
    curve.endPosition = kEndPoint;

    CCSequence* flight = CCSequence::createWithTwoActions(
        CCBezierTo::create(kFlightTime, curve), CCCallFunc::create(this, callfunc_selector(GoldFlaySprite::onArrived)));
    // The speed of this moment holds for the whole flight.
    const float speed = m_scene ? m_scene->getGameSpeed() : 1.0f;
    runAction(CCSpeed::create(flight, speed));
}

void GoldFlaySprite::onArrived() {
    GameScene* scene = m_scene;
    const int coinIndex = m_coinIndex;
    const int gold = m_gold;
    // retain keeps the coin alive through its removal from the layer until the closing release.
    retain();
    removeFromParentAndCleanup(true);
    if (scene) scene->updateToolBar(coinIndex, gold);
    release();
}

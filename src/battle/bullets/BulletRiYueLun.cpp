/*
 * Poison-flask bullet whose look comes from a PoisonBurstArt, the file's own by default or a
 * subclass's through the protected constructor. init builds and fades in the flask sprite and
 * plays its sound in the order the art asks for. On arrival hitTarget hands the area hit to the
 * landing-burst base with the art's status armature. The base gets each poison from
 * createAreaEffect, whose tick comes from poisonIntervalForLevel.
 */
#include "BulletRiYueLun.h"

#include "BulletEffectLoseBlood.h"

USING_NS_CC;

namespace {
// In order: the flight picture, the burst armature, the status-mark folder, name and scale (3.0),
// then soundAfterFadeIn set false.
const PoisonBurstArt kRiYueLunArt = {"texture/bullet/1161/bullet.png",
                                     {"texture/bullet/1161", "AnimEDrug", 2.8f, 0.0f, 1.0f},
                                     "texture/bullet/1161",
                                     "AnimTDrug",
                                     3.0f,
                                     false};
const float kPoisonDuration = 1.0f;
} // namespace

BulletRiYueLun::BulletRiYueLun() : m_poisonArt(kRiYueLunArt) {}

// Subclasses pass their own art here; m_poisonArt is filled before init reads it.
BulletRiYueLun::BulletRiYueLun(const PoisonBurstArt& art) : m_poisonArt(art) {}

BulletRiYueLun* BulletRiYueLun::create() {
    BulletRiYueLun* bullet = new BulletRiYueLun();
    if (bullet->init()) {
        bullet->autorelease();
        return bullet;
    }
    delete bullet;
    return NULL;
}

bool BulletRiYueLun::init() {
    if (!Bullet::init())
        return false;
    CCSprite* flask = CCSprite::create(m_poisonArt.bulletFile);
    setBulletNode(flask);
    flask->setPosition(ccp(0, 0));
    flask->setScale(2.0f);
    flask->setOpacity(0);
    flask->setRotation(90.0f);
    addChild(flask);
    // The two branches differ only in whether the sound or the fade-in starts first.
    if (m_poisonArt.soundAfterFadeIn) {
        fadeInBulletNode(0.1f);
        playSound("music/tower/bolanggu.mp3");
    } else {
        playSound("music/tower/bolanggu.mp3");
        fadeInBulletNode(0.1f);
    }
    return true;
}

const BurstArt& BulletRiYueLun::burstArt() const {
    return m_poisonArt.burst;
}

// Level 1 or below ticks every 0.1 s, so a 1 s poison gives about 10 ticks; from level 3 up it
// ticks every 0.05 s, about 20 ticks.
float BulletRiYueLun::poisonIntervalForLevel(int level) {
    if (level >= 3)
        return 0.05f;
    if (level == 2)
        return 0.08f;
    return 0.1f;
}

void BulletRiYueLun::hitTarget() {
    hitAreaWithEffect(m_poisonArt.statusFolder, m_poisonArt.statusName, m_poisonArt.statusScale);
}

BulletEffect* BulletRiYueLun::createAreaEffect() {
    BulletEffectLoseBlood* poison = BulletEffectLoseBlood::create();
    // A null return means no poison for this burst.
    if (!poison)
        return NULL;
    poison->setGameScene(m_scene);
    poison->setDuration(kPoisonDuration);
    poison->setTickInterval(poisonIntervalForLevel(m_level));
    // One more roll after the hit's.
    poison->setDamage(calculateAttack() / 10);
    poison->setEffectType(BulletEffect::kLoseBlood);
    return poison;
}

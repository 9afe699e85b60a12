/*
 * Builds the wheel sprite and prepares the wallet burst armature. The flight, the burst and the
 * splash are left to BulletLandingBurst, fed by burstArt and hitTarget.
 */
#include "BulletFengHuoLun.h"

#include "BattleArmature.h"

USING_NS_CC;

namespace {
const char* const kFolder = "texture/bullet/1091";
const BurstArt kWalletBurst = {kFolder, "AnimEWallet", 4.0f, 0.0f, 1.0f};
const float kHitScale = 1.5f;
} // namespace

// A failed init deletes the bullet and returns null instead of handing out a half-built object.
BulletFengHuoLun* BulletFengHuoLun::create() {
    BulletFengHuoLun* bullet = new BulletFengHuoLun();
    if (bullet->init()) {
        bullet->autorelease();
        return bullet;
    }
    delete bullet;
    return NULL;
}

bool BulletFengHuoLun::init() {
    if (!Bullet::init())
        return false;
    CCSprite* wheel = CCSprite::create("texture/bullet/1091/bullet.png");
    setBulletNode(wheel);
    wheel->setScale(2.0f);
    wheel->setPosition(ccp(0, 0));
    addChild(wheel);
    // Runs after setBulletNode, so the fade has a node to act on.
    fadeInBulletNode(0.1f);
    // Registered ahead of use; explode registers it again, since a spawn during the
    // flight purges the armature data.
    BattleArmature::registerExport(kWalletBurst.folder, kWalletBurst.name);
    return true;
}

const BurstArt& BulletFengHuoLun::burstArt() const {
    return kWalletBurst;
}

void BulletFengHuoLun::hitTarget() {
    // Uses the AnimTWallet armature from the same folder at scale 1.5.
    hitTargetWithSplash(kFolder, "AnimTWallet", kHitScale, true);
}

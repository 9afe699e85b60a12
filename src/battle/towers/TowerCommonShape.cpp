/*
 * Builds the turning body sprite and the hidden firing armature of the armature towers, and gives
 * their attacks the shared firing swap and point-flight shot. createDisplay builds level 1, and
 * showUpgrade rebuilds the new level after levelUpStandard has raised it. playFiringArmature swaps
 * the body for the armature on each shot, and onAttackFrameEvent swaps them back. m_secondSprite
 * holds the current firing armature and is replaced on every rebuild.
 */
#include "TowerCommonShape.h"

#include <cstdio>
#include <string>

#include "AttackableInterface.h"
#include "BattleArmature.h"
#include "BulletPointFlight.h"
#include "GameScene.h"

USING_NS_CC;

TowerCommonShape::TowerCommonShape(const TowerArt& art) : m_art(art) {}

std::string TowerCommonShape::towerFolder() const {
    char folder[64];
    // For example, type 109 gives "texture/tower/109".
    snprintf(folder, sizeof(folder), "texture/tower/%d", m_towerType);
    return folder;
}

void TowerCommonShape::createDisplay() {
    // The ground picture is optional; it sits at the tower's origin, and showRemoveEffect hides
    // it.
    if (m_art.groundFile) {
        std::string file = towerFolder() + "/" + m_art.groundFile;
        CCSprite* ground = CCSprite::create(file.c_str());
        ground->setPosition(ccp(0, 0));
        ground->setScale(m_art.groundScale);
        addChild(ground);
        setBaseSprite(ground);
    }
    buildDisplay(1);
    // The whole node turns, so the body's and the armature's own rotations are measured on top of
    // this quarter turn.
    if (m_art.quarterTurn)
        setRotation(getRotation() + 90.0f);
}

void TowerCommonShape::buildDisplay(int level) {
    std::string folder = towerFolder();
    char name[96];

    // The body: keeps the rotation of the body it replaces.
    snprintf(name, sizeof(name), "%s/%s%d0.plist", folder.c_str(), m_art.stem, level);
    // The sheet must be in the frame cache before the frame lookup below; for example, stem
    // AnimTWallet at level 2 under type 109 loads "texture/tower/109/AnimTWallet20.plist".
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(name);
    // Read before setTowerSprite replaces the old body, so an upgrade keeps the current aim; the
    // first build starts at 0.
    float rotation = m_towerSprite ? m_towerSprite->getRotation() : 0.0f;
    // bodyFrame is a format with one %d for the level: "PicTWallet%d_1.png" at level 2 gives
    // "PicTWallet2_1.png".
    snprintf(name, sizeof(name), m_art.bodyFrame, level);
    CCSprite* body = CCSprite::createWithSpriteFrameName(name);
    body->setPosition(ccp(0, 0));
    if (m_art.setAnchor)
        body->setAnchorPoint(ccp(m_art.anchorX, m_art.anchorY));
    body->setScale(m_art.scale);
    body->setRotation(rotation);
    setTowerSprite(body);
    addChild(body);

    // The firing armature.
    CCArmature* old = getFiringArmature();
    // The old armature is stopped and detached before the new one is made, so only one firing
    // armature hangs on the node.
    if (old) {
        if (old->getAnimation()->isPlaying())
            old->getAnimation()->stop();
        old->removeFromParentAndCleanup(true);
        m_secondSprite = NULL;
    }
    snprintf(name, sizeof(name), "%s%d", m_art.stem, level);
    CCArmature* firing = BattleArmature::create(folder.c_str(), name);
    if (m_art.setAnchor)
        firing->setAnchorPoint(ccp(m_art.anchorX, m_art.anchorY));
    firing->setScale(m_art.scale);
    firing->setPosition(ccp(0, 0));
    // Stays hidden until playFiringArmature; z-order 2 draws it above the body.
    firing->setVisible(false);
    addChild(firing, 2);
    m_secondSprite = firing;
}

void TowerCommonShape::showUpgrade() {
    // Must run first so that m_level already names the new level for the rebuild.
    levelUpStandard();
    buildDisplay(m_level);
    Tower::showUpgrade();
}

void TowerCommonShape::showRemoveEffect() {
    if (m_baseSprite)
        m_baseSprite->setVisible(false);
    Tower::showRemoveEffect();
}

// Level 2 gives 1500, level 3 or above gives 2000, and any lower level gives 1000.
int TowerCommonShape::pointFlightSpeed(int level) {
    return level >= 3 ? 2000 : (level == 2 ? 1500 : 1000);
}

void TowerCommonShape::shootPointFlight(BulletPointFlight* bullet, int (*speedForLevel)(int), bool hidden) {
    if (!bullet)
        return;
    armBullet(bullet);
    if (speedForLevel)
        bullet->setSpeed(speedForLevel(bullet->getLevel()));
    if (m_towerSprite)
        bullet->setRotation(m_towerSprite->getRotation());
    // m_target is used without a check, so callers pass through here only with a target set, as
    // the attack guards ensure.
    bullet->flyTo(m_target->getPosition());
    if (hidden)
        bullet->setVisible(false);
    if (m_scene)
        m_scene->addBullet(bullet);
    // Only a launched bullet restarts the timer; after a null bullet the timer stays past the
    // interval and the next update tries again.
    m_attackTimer = 0.0f;
}

CCArmature* TowerCommonShape::getFiringArmature() {
    // Null when m_secondSprite is empty or is not an armature.
    return dynamic_cast<CCArmature*>(m_secondSprite);
}

bool TowerCommonShape::isFiringArmaturePlaying() {
    CCArmature* firing = getFiringArmature();
    return firing && firing->getAnimation()->isPlaying();
}

void TowerCommonShape::playFiringArmature() {
    CCArmature* firing = getFiringArmature();
    if (!firing || !m_towerSprite)
        return;
    m_towerSprite->setVisible(false);
    firing->setVisible(true);
    firing->setRotation(m_towerSprite->getRotation());
    // The frame-event callback is set again on every shot, so a rebuilt armature gets it too.
    firing->getAnimation()->playByIndex(0, -1, -1, -1, 10000);
    firing->getAnimation()->setFrameEventCallFunc(this,
                                                  frameEvent_selector(TowerCommonShape::onAttackFrameEvent));
}

void TowerCommonShape::onAttackFrameEvent(CCBone* bone, const char* eventName, int originFrame,
                                          int currentFrame) {
    // A sold tower keeps its body hidden until it leaves.
    if (m_leaving)
        return;
    if (m_towerSprite)
        m_towerSprite->setVisible(true);
    if (m_secondSprite)
        m_secondSprite->setVisible(false);
}

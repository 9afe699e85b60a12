/*
 * A treasure is an attackable map object. createFromMapObject reads its properties, centres it in
 * the object's rectangle and gives it a random picture, and a touch near it toggles the scene's
 * target lock. The first hit that leaves hp at 0 or below while the bar still shows calls die:
 * smoke, a gold animation, the commission paid through the scene and the map spot cleared. The
 * gold animation's frame event, or a per-frame stall check, then calls leaveBattle once.
 */
#include "Treasure.h"

#include <cstdio>
#include <string>

#include "BulletEffect.h"
#include "CCArmature.h"
#include "GameScene.h"
#include "PTMap.h"
#include "PTMapTileObject.h"

USING_NS_CC;

const float Treasure::kTouchSize = 160.0f;

namespace {

const int kDefaultHp = 500;
const int kPictureCount = 4;
const float kPictureScale = 2.0f;
const int kPictureZ = 2;
const int kArmatureZ = 2;
const float kArmatureScale = 2.0f;
const CCPoint kBarPosition(20, 150);
const CCPoint kBarPositionWithPicture(-10, 80);

// A missing property reads as 0.
int intProperty(PTMapTileObject* object, const std::string& key) {
    CCString* value = object->getProperty(key);
    return value ? value->intValue() : 0;
}

CCArmature* createEffectArmature(const char* name) {
    std::string base = std::string("texture/Effect/") + name;
    CCArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(
        (base + "0.png").c_str(), (base + "0.plist").c_str(), (base + ".ExportJson").c_str());
    CCArmature* armature = CCArmature::create(name);
    armature->setScale(kArmatureScale);
    armature->getAnimation()->playByIndex(0);
    return armature;
}

}  // namespace

Treasure::Treasure()
    : m_treasureID(0),
      m_scene(NULL),
      m_matrix(0),
      m_commission(0),
      m_dropIds(NULL),
      m_displaySprite(NULL),
      m_effects(NULL),
      m_dying(false),
      m_left(false) {}

Treasure::~Treasure() {
    if (m_effects) m_effects->removeAllObjects();
    CC_SAFE_RELEASE(m_effects);
    CC_SAFE_RELEASE(m_dropIds);
}

Treasure* Treasure::createFromMapObject(PTMapTileObject* object, int levelId, GameScene* scene) {
    if (!object) return NULL;
    Treasure* treasure = Treasure::create();
    // create runs init, so the defaults (500 hp, empty lists) exist before the map's values
    // overwrite them; a missing HP property leaves 0 hp.
    if (!treasure) return NULL;

    CCRect rect = object->getRect();
    int id = intProperty(object, "ID");
    int matrix = intProperty(object, "Matrix");
    int hp = intProperty(object, "HP");
    int defence = intProperty(object, "Defence");

    treasure->setGameScene(scene);
    treasure->setMatrix(matrix);
    treasure->setMaxHp(hp);
    treasure->setHp(hp);
    treasure->setBaseDefence(defence);
    treasure->setDefence(defence);
    treasure->setCommission(intProperty(object, "Commission"));
    // The drop count is the ones digit of matrix times its tens: matrix 23 gives 3 * 2 = 6 drops,
    // read from DropID0 to DropID5; a missing entry adds 0.
    int drops = (matrix % 10) * (matrix / 10);
    for (int i = 0; i < drops; ++i) {
        char key[32];
        snprintf(key, sizeof(key), "DropID%d", i);
        treasure->addDropID(intProperty(object, key));
    }
    treasure->setPosition(ccp(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2));
    treasure->setupDisplay(levelId / 1000, id);
    return treasure;
}

bool Treasure::init() {
    if (!AttackableInterface::init()) return false;
    m_treasureID = 0;
    setTargetType(kTargetTreasure);
    setAnchorPoint(ccp(0.5f, 0.5f));
    m_dropIds = new CCArray();
    setMaxHp(kDefaultHp);
    setHp(kDefaultHp);
    m_commission = 0;
    m_effects = new CCArray();
    setBloodBarPosition(kBarPosition);
    return true;
}

void Treasure::onEnter() {
    AttackableInterface::onEnter();
    // Swallowing is on, so a touch this treasure claims goes no further down; onExit removes the
    // delegate again.
    CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void Treasure::onExit() {
    CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    AttackableInterface::onExit();
}

void Treasure::setupDisplay(int /*bigLevelId*/, int treasureId) {
    m_treasureID = treasureId;
    char file[32];
    // One of kPictureCount pictures, treasure/1.png to treasure/4.png, picked at random.
    snprintf(file, sizeof(file), "treasure/%d.png", (int)(ccRandom32() % kPictureCount) + 1);
    if (m_displaySprite) m_displaySprite->removeFromParent();
    m_displaySprite = CCSprite::create(file);
    m_displaySprite->setAnchorPoint(ccp(0.5f, 0.5f));
    m_displaySprite->setScale(kPictureScale);
    addChild(m_displaySprite, kPictureZ);
    setBloodBarPosition(kBarPositionWithPicture);
}

void Treasure::addDropID(int dropId) { m_dropIds->addObject(CCInteger::create(dropId)); }

bool Treasure::ccTouchBegan(CCTouch* touch, CCEvent* /*event*/) {
    const CCPoint& p = getPosition();
    // The square is kTouchSize wide and centred on the position. A treasure at (500, 300) takes
    // touches in 420..580 by 220..380, whatever the picture's size.
    CCRect square(p.x - kTouchSize / 2, p.y - kTouchSize / 2, kTouchSize, kTouchSize);
    if (!square.containsPoint(touch->getLocation())) return false;
    // Without a scene the touch is still claimed, but nothing changes.
    if (!m_scene) return true;
    toggleLock(m_scene);
    return true;
}

void Treasure::hurt(int attack, int /*attackType*/) {
    // Every attack type pairs with a treasure at the factor 1.
    int damage = computeDamage(attack, m_defence, 1.0f, rollUnit());
    m_hp -= damage;
    updateBloodBar();
    // The bar is hidden by the death: later hits (splashes, beams) only lower hp and
    // neither pay again nor start a second death.
    if (m_hp <= 0 && m_bloodBarBack && m_bloodBarBack->isVisible()) die();
}

void Treasure::showStatusEffect(CCArmature* /*armature*/) {}

void Treasure::die() {
    // m_dying keeps a second call from building another set of armatures or paying again.
    if (m_dying) return;
    m_dying = true;
    showLockMark(false);

    // Smoke.
    if (m_bodyArmature) {
        // The body armature shown so far is stopped and removed so the smoke takes its place.
        if (m_bodyArmature->getAnimation()->isPlaying()) m_bodyArmature->getAnimation()->stop();
        m_bodyArmature->removeFromParent();
        m_bodyArmature = NULL;
    }
    m_bodyArmature = createEffectArmature("AnimTXMapSmoke");
    m_bodyArmature->setPosition(ccp(0, 0));
    addChild(m_bodyArmature, kArmatureZ);

    // Gold: its frame event ends the treasure.
    m_deathArmature = createEffectArmature("AnimTXMapGold");
    m_deathArmature->setPosition(ccp(0, 20));
    m_deathArmature->getAnimation()->setFrameEventCallFunc(this, frameEvent_selector(Treasure::onDieFrameEvent));
    addChild(m_deathArmature, kArmatureZ);

    // The picture and bar are hidden, not removed; the hidden bar is what hurt checks so later
    // hits do not call die.
    if (m_displaySprite) m_displaySprite->setVisible(false);
    hideBloodBar();

    // The commission is paid from the treasure's position through the scene's gold effect.
    if (m_scene) m_scene->showGoldEffect(getPosition(), m_commission);
    removeStatusEffect();
    PTMap* map = m_scene ? m_scene->getMap() : NULL;
    if (map) map->removeTreasureAt(getPosition());

    // Runs every frame until leaveBattle unschedules it.
    schedule(schedule_selector(Treasure::checkStalledDeath));
}

void Treasure::onDieFrameEvent(CCBone* /*bone*/, const char* /*eventName*/, int /*originFrame*/,
                               int /*currentFrame*/) {
    leaveBattle();
}

void Treasure::checkStalledDeath(float /*dt*/) {
    if (m_left || !m_deathArmature) return;
    if (m_deathArmature->getAnimation()->isPlaying()) return;
    CCLog("Treasure %d: the gold animation ended without its frame event; the treasure leaves now", m_treasureID);
    leaveBattle();
}

void Treasure::leaveBattle() {
    // m_left lets only the first of the frame event and the stall check do the removal.
    if (m_left) return;
    m_left = true;
    unschedule(schedule_selector(Treasure::checkStalledDeath));
    // retain holds the treasure while the scene drops it and the parent lets it go, so release is
    // the last use of this.
    retain();
    if (m_scene) m_scene->removeTreasure(this);
    removeFromParentAndCleanup(true);
    release();
}

void Treasure::addEffect(BulletEffect* effect) {
    if (!effect) return;
    BulletEffect::addToEffects(m_effects, effect);
}

void Treasure::removeFinishedEffects() {
    // Walking backwards lets entries be removed by index without skipping the one after.
    for (int i = (int)m_effects->count() - 1; i >= 0; --i) {
        BulletEffect* effect = static_cast<BulletEffect*>(m_effects->objectAtIndex(i));
        if (effect->isFinished()) m_effects->removeObjectAtIndex(i);
    }
}

void Treasure::updateEffects(float dt) {
    // Finished effects go first, so only running ones get this frame's update.
    removeFinishedEffects();
    CCObject* obj = NULL;
    CCARRAY_FOREACH(m_effects, obj) { static_cast<BulletEffect*>(obj)->update(dt); }
}

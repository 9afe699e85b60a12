/*
 * Shows one star of the battle-end panel. A per-frame clock decides from m_index when the star
 * starts; play runs once, and then the clock is pushed past every start window. play fades the
 * sprite in while it shrinks from scale 4 to 2 over kLandTime, and it shows and starts the win
 * armature. When the star lands, onLanded marks it landed and passes its index to a BattleEndLayer
 * parent.
 */
#include "StarItem.h"

#include "BattleEndLayer.h"
#include "CCArmature.h"

USING_NS_CC;

namespace {

// Once a star has come, its clock jumps past every start time.
const float kStarted = 5.0f;
const float kLandTime = 0.2f;

}  // namespace

StarItem::StarItem() : m_index(0), m_elapsed(0), m_starSprite(NULL), m_winArmature(NULL), m_landed(false) {}

StarItem* StarItem::create(int index) {
    StarItem* item = new StarItem();
    item->m_index = index;
    if (item->init()) {
        item->autorelease();
        return item;
    }
    delete item;
    return NULL;
}

bool StarItem::init() {
    if (!CCNode::init()) return false;
    m_starSprite = CCSprite::create("UI/battleEnd/succeedstar.png");
    m_starSprite->setPosition(ccp(0, 0));
    m_starSprite->setScale(4.0f);
    m_starSprite->setOpacity(0);
    addChild(m_starSprite);
    m_elapsed = 0;

    CCArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(
        "UI/battleEnd/AnimMapUIwin0.png", "UI/battleEnd/AnimMapUIwin0.plist", "UI/battleEnd/AnimMapUIwin.ExportJson");
    m_winArmature = CCArmature::create("AnimMapUIwin");
    m_winArmature->setPosition(ccp(0, 0));
    m_winArmature->setScale(2.0f);
    m_winArmature->setVisible(false);
    addChild(m_winArmature, 2);

    scheduleUpdate();
    return true;
}

void StarItem::update(float dt) {
    m_elapsed += dt;
    bool start = false;
    switch (m_index) {
        // Start windows: star 1 from the first frame until 1.0 s, star 2 from 0.2 s and star 3
        // from 0.4 s, both until 1.0 s. Any other index never starts.
        case 1: start = m_elapsed < 1.0f; break;
        case 2: start = m_elapsed >= 0.2f && m_elapsed < 1.0f; break;
        case 3: start = m_elapsed >= 0.4f && m_elapsed < 1.0f; break;
        default: break;
    }
    if (start) {
        play();
        // kStarted (5.0) is past every window's 1.0 s end, so play runs at most once per star.
        m_elapsed = kStarted;
    }
}

void StarItem::play() {
    m_starSprite->runAction(CCSequence::create(
        CCSpawn::create(CCFadeIn::create(kLandTime), CCScaleTo::create(kLandTime, 2.0f), NULL),
        CCCallFunc::create(this, callfunc_selector(StarItem::onLanded)), NULL));
    m_winArmature->setVisible(true);
    m_winArmature->getAnimation()->playByIndex(0);
}

void StarItem::onLanded() {
    m_landed = true;
    // The cast yields null for any parent that is not a BattleEndLayer, and then no effect is
    // requested.
    if (BattleEndLayer* panel = dynamic_cast<BattleEndLayer*>(getParent())) panel->showStarEffect(m_index);
}

/*
 * create stores the level and difficulty before init, because init copies the difficulty's hit
 * points into both maxHp and hp and then shows the idle armature. playHurt swaps in the hurt
 * armature, and its frame event swaps back to idle. update checks each frame for a hurt animation
 * that stopped without that event and makes the same swap.
 */
#include "TangSeng.h"

#include <string>

#include "CCArmature.h"
#include "Difficult.h"

USING_NS_CC;

namespace {

const float kArmatureScale = 3.0f;
const int kArmatureZ = 2;

}  // namespace

TangSeng::TangSeng()
    : m_maxHp(0), m_hp(0), m_levelId(0), m_difficult(NULL), m_armature(NULL), m_hurtShown(false) {}

TangSeng* TangSeng::create(int levelId, Difficult* difficult) {
    TangSeng* figure = new TangSeng();
    figure->m_levelId = levelId;
    figure->setDifficult(difficult);
    if (figure->init()) {
        figure->autorelease();
        return figure;
    }
    delete figure;
    return NULL;
}

bool TangSeng::init() {
    if (!CCNode::init()) return false;
    initHp();
    showArmature("AnimBoss1", false);
    scheduleUpdate();
    return true;
}

void TangSeng::initHp() {
    // With no difficulty the figure starts with 0 max hp and 0 hp.
    int hp = m_difficult ? m_difficult->getBeKestravedBlood() : 0;
    m_maxHp = hp;
    m_hp = hp;
}

void TangSeng::showArmature(const char* name, bool hurt) {
    // The old armature is stopped and removed before the new one is made, so only one is ever a
    // child.
    if (m_armature) {
        if (m_armature->getAnimation()->isPlaying()) m_armature->getAnimation()->stop();
        m_armature->removeFromParentAndCleanup(true);
        m_armature = NULL;
    }
    std::string base = std::string("texture/Tang/") + name;
    // The export's three files are added on every swap, named from texture/Tang/ plus the name.
    CCArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(
        (base + "0.png").c_str(), (base + "0.plist").c_str(), (base + ".ExportJson").c_str());
    m_armature = CCArmature::create(name);
    m_armature->setScale(kArmatureScale);
    m_armature->setPosition(ccp(0, 80));
    m_armature->getAnimation()->playByIndex(0);
    if (hurt) {
        m_armature->getAnimation()->setFrameEventCallFunc(this, frameEvent_selector(TangSeng::onHurtFrameEvent));
    }
    addChild(m_armature, kArmatureZ);
    // Only the hurt armature sets this, so update ignores an idle animation that stops.
    m_hurtShown = hurt;
}

void TangSeng::playHurt() { showArmature("AnimBoss2", true); }

void TangSeng::onHurtFrameEvent(CCBone*, const char*, int, int) { showArmature("AnimBoss1", false); }

void TangSeng::update(float) {
    if (m_hurtShown && m_armature && !m_armature->getAnimation()->isPlaying()) {
        CCLog("TangSeng: the hurt animation ended without a frame event; back to idle");
        onHurtFrameEvent(NULL, "", 0, 0);
    }
}

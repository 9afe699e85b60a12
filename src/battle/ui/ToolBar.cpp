/*
 * Builds the battle's top bar from pictures and digit labels placed around the layer's origin.
 * Each section sits on the same black strip, stretched horizontally to fit. setGoldNumber and
 * setWaveAndHp format integers into the digit labels. The two speed buttons are menus at one spot
 * with only one visible; tapping one swaps them and changes the parent GameScene's speed.
 * onGoldArrived swaps in a new gold armature and, for coin 2, adds the gold to the scene. The
 * scene is found by casting the parent, so nothing reaches the battle unless the bar is a
 * GameScene's child.
 */
#include "ToolBar.h"

#include <cstdio>
#include <string>

#include "CCArmature.h"
#include "CCLabelAtlas.h"
#include "GameManager.h"
#include "GameScene.h"
#include "UiNodes.h"

USING_NS_CC;

namespace {

const char* const kDigitsFile = "UI/toolBar/UINumber.png";
const char* const kStripFile = "UI/toolBar/PicUIBlack.png";
// Each glyph cell of the digit atlas is 27 × 33; with '0' as the first character, the characters
// '0' to '9' map to consecutive cells.
const unsigned int kDigitWidth = 27;
const unsigned int kDigitHeight = 33;
const float kScale = 2.0f;

void setNumber(CCLabelAtlas* label, int value) {
    // 16 bytes hold any 32-bit int in decimal, for example "-2147483648" plus the terminator (12
    // bytes).
    char text[16];
    snprintf(text, sizeof(text), "%d", value);
    label->setString(text);
}

}  // namespace

ToolBar::ToolBar()
    : m_wavesIcon(NULL),
      m_speedX1Menu(NULL),
      m_speedX2Menu(NULL),
      m_goldLabel(NULL),
      m_waveCountLabel(NULL),
      m_waveNumberLabel(NULL),
      m_hpLabel(NULL),
      m_uiGoldEffect(NULL),
      m_mapGoldEffect(NULL),
      m_pauseMenu(NULL) {}

CCLabelAtlas* ToolBar::addDigits(const CCPoint& position, const CCPoint& anchor) {
    // Each label shows "1" until its setter first writes a value.
    CCLabelAtlas* label = CCLabelAtlas::create("1", kDigitsFile, kDigitWidth, kDigitHeight, '0');
    label->setScale(kScale);
    label->setAnchorPoint(anchor);
    label->setPosition(position);
    addChild(label);
    return label;
}

CCSprite* ToolBar::addPicture(const char* file, const CCPoint& position, float scaleX, float scaleY) {
    return UiNodes::addPicture(this, file, position, scaleX, scaleY);
}

bool ToolBar::init() {
    if (!CCLayer::init()) return false;

    // Gold.
    addPicture(kStripFile, ccp(-660, -30), 2.2f, kScale);
    addPicture("UI/toolBar/PicTXMapUIGold1.png", ccp(-800, -20), kScale, kScale);
    // Anchored at its left edge, the gold amount grows rightward from just after the gold icon.
    m_goldLabel = addDigits(ccp(-740, -35), ccp(0, 0.5f));
    m_goldLabel->setColor(ccc3(255, 255, 0));

    // Pause.
    addPicture(kStripFile, ccp(670, -30), 1.0f, kScale);
    m_pauseMenu = addButton("UI/toolBar/PicUIPause.png", "UI/toolBar/PicUIPause.png", 3.0f, ccp(670, -30),
                            menu_selector(ToolBar::onPauseTapped));

    // Waves: the current wave right-aligned before the separator, the count after it.
    addPicture(kStripFile, ccp(-140, -30), 4.0f, kScale);
    m_wavesIcon = addPicture("UI/toolBar/PicUIWaves.png", ccp(-265, -35), kScale, kScale);
    m_waveCountLabel = addDigits(ccp(40, -35), ccp(0.5f, 0.5f));
    addPicture("UI/toolBar/PicUINumber.png", ccp(-30, -35), kScale, kScale);
    // Right-anchored at x -55, the current wave ends just before the separator at -30 whatever its
    // digit count; the wave count is centred at 40, after it.
    m_waveNumberLabel = addDigits(ccp(-55, -35), ccp(1, 0.5f));

    // Hit points.
    addPicture(kStripFile, ccp(400, -30), 1.5f, kScale);
    addPicture("UI/toolBar/PicUIHeart.png", ccp(300, -25), kScale, kScale);
    m_hpLabel = addDigits(ccp(420, -35), ccp(0.5f, 0.5f));

    // Speed.
    addPicture(kStripFile, ccp(870, -30), 1.0f, kScale);
    m_speedX1Menu = addButton("UI/toolBar/x1.png", "UI/MainScene/x1.png", 2.5f, ccp(870, -30),
                              menu_selector(ToolBar::onSpeedX1Tapped));
    m_speedX2Menu = addButton("UI/toolBar/x2.png", "UI/toolBar/x2.png", 2.5f, ccp(870, -30),
                              menu_selector(ToolBar::onSpeedX2Tapped));
    // Both speed menus stand at (870, -30); only x1 is visible at the start.
    m_speedX2Menu->setVisible(false);
    return true;
}

CCMenu* ToolBar::addButton(const char* normal, const char* selected, float scale, const CCPoint& position,
                           SEL_MenuHandler handler) {
    return UiNodes::addButton(this, normal, selected, scale, position, this, handler);
}

// Yields null when there is no parent or the parent is not a GameScene.
GameScene* ToolBar::gameScene() const { return dynamic_cast<GameScene*>(getParent()); }

void ToolBar::onPauseTapped(CCObject* /*sender*/) {
    GameManager::sharedGameManager()->playSelectEffect();
    GameScene* scene = gameScene();
    if (scene) scene->pauseGame();
}

void ToolBar::onSpeedX1Tapped(CCObject* /*sender*/) {
    // The buttons swap before the scene check, so they change even when no scene is found.
    m_speedX1Menu->setVisible(false);
    m_speedX2Menu->setVisible(true);
    GameScene* scene = gameScene();
    if (!scene) return;
    scene->setGameSpeed(scene->getGameSpeed(), 2.0f);
    // The whole interval is halved, also the part of it that has already passed.
    scene->setSpawnInterval(scene->getSpawnInterval() / 2.0f);
}

void ToolBar::onSpeedX2Tapped(CCObject* /*sender*/) {
    GameScene* scene = gameScene();
    if (scene) scene->setGameSpeed(scene->getGameSpeed(), 1.0f);
    m_speedX1Menu->setVisible(true);
    m_speedX2Menu->setVisible(false);
}

void ToolBar::resetSpeedButtons() {
    // The null checks let this run before init has built the menus.
    if (m_speedX2Menu) m_speedX2Menu->setVisible(false);
    if (m_speedX1Menu) m_speedX1Menu->setVisible(true);
}

void ToolBar::replaceGoldEffect(CCArmature*& slot, const char* name, float scale, const CCPoint& position, int z) {
    // A running animation is stopped and its node removed before the slot is cleared, so a second
    // coin replaces the effect rather than adding another.
    if (slot) {
        if (slot->getAnimation()->isPlaying()) slot->getAnimation()->stop();
        slot->removeFromParent();
        slot = NULL;
    }
    // For "AnimTXMapUIGold" this loads texture/Effect/AnimTXMapUIGold0.png, AnimTXMapUIGold0.plist
    // and AnimTXMapUIGold.ExportJson.
    std::string base = std::string("texture/Effect/") + name;
    CCArmatureDataManager::sharedArmatureDataManager()->addArmatureFileInfo(
        (base + "0.png").c_str(), (base + "0.plist").c_str(), (base + ".ExportJson").c_str());
    // slot is a reference to the member, so the new armature is stored in m_uiGoldEffect or
    // m_mapGoldEffect.
    slot = CCArmature::create(name);
    slot->setScale(scale);
    slot->getAnimation()->playByIndex(0);
    slot->setPosition(position);
    addChild(slot, z);
}

void ToolBar::onGoldArrived(int coinIndex, int gold) {
    // Only coin 2 pays; coin 3 only plays the map animation above the rest of the bar (z 10).
    if (coinIndex == 2) {
        replaceGoldEffect(m_uiGoldEffect, "AnimTXMapUIGold", 2.0f, ccp(-800, -20), 2);
        GameScene* scene = gameScene();
        // The amount is added through the scene's setter.
        if (scene) scene->setGold(scene->getGold() + gold);
        CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect("music/gold.wav");
    } else if (coinIndex == 3) {
        replaceGoldEffect(m_mapGoldEffect, "AnimTXMapGold", 1.5f, ccp(-800, 20), 10);
    }
}

void ToolBar::setGoldNumber(int gold) {
    // Before init has created the label, the call does nothing.
    if (m_goldLabel) setNumber(m_goldLabel, gold);
}

void ToolBar::setWaveAndHp(int waveCount, int waveNumber, int hp) {
    if (m_waveCountLabel) setNumber(m_waveCountLabel, waveCount);
    if (m_waveNumberLabel) setNumber(m_waveNumberLabel, waveNumber);
    if (m_hpLabel) setNumber(m_hpLabel, hp);
}

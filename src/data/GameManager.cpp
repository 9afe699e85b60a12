/*
 * Holds the state shared across screens: progress, chosen difficulty, login and registration
 * fields, and the session key, each behind a plain getter and setter. The first call to
 * sharedGameManager runs init, which sets start values, loads the level outlines into
 * PTLevelManager and parses the tower and bullet tables into their managers. Difficulty rows are
 * kept in a retained array that addDifficult fills and getDifficultByLevel searches. Sound, cache
 * clearing and request encoding helpers sit alongside.
 */
#include "GameManager.h"

#include <cctype>

#include "CCArmature.h"
#include "CCSpriteFrameCache.h"
#include "CCTextureCache.h"
#include "SimpleAudioEngine.h"

#include "AnalysisBulletsXML.h"
#include "AnalysisTowerEnhanceLevelXML.h"
#include "AnalysisTowerLevelXML.h"
#include "Difficult.h"
#include "PTLevelManager.h"

USING_NS_CC;

static GameManager* s_sharedGameManager = NULL;

// All the file loading in init happens on this first call, so whoever calls first pays for it.
GameManager* GameManager::sharedGameManager() {
    if (!s_sharedGameManager) {
        s_sharedGameManager = new GameManager();
        s_sharedGameManager->init();
    }
    return s_sharedGameManager;
}

// Zeros only; init gives the start values.
GameManager::GameManager()
    : m_unlockedDifficulty(0),
      m_difficulty(0),
      m_firstOpen(false),
      m_unlockedLittleLevel(0),
      m_logIn(false),
      m_starCount(0),
      m_integral(0),
      m_updateIntegral(0),
      m_registering(false),
      m_difficults(NULL) {}

int GameManager::getUnlockedDifficulty() const { return m_unlockedDifficulty; }
void GameManager::setUnlockedDifficulty(int value) { m_unlockedDifficulty = value; }
int GameManager::getDifficulty() const { return m_difficulty; }
void GameManager::setDifficulty(int value) { m_difficulty = value; }
bool GameManager::isFirstOpen() const { return m_firstOpen; }
void GameManager::setFirstOpen(bool value) { m_firstOpen = value; }
int GameManager::getUnlockedLittleLevel() const { return m_unlockedLittleLevel; }
void GameManager::setUnlockedLittleLevel(int value) { m_unlockedLittleLevel = value; }
std::string GameManager::getSessionKey() const { return m_sessionKey; }
void GameManager::setSessionKey(const std::string& value) { m_sessionKey = value; }
bool GameManager::isLogIn() const { return m_logIn; }
void GameManager::setLogIn(bool value) { m_logIn = value; }
std::string GameManager::getWritablePath() const { return m_writablePath; }
void GameManager::setWritablePath(const std::string& value) { m_writablePath = value; }
std::string GameManager::getLogInAccount() const { return m_logInAccount; }
void GameManager::setLogInAccount(const std::string& value) { m_logInAccount = value; }
std::string GameManager::getLogInPassword() const { return m_logInPassword; }
void GameManager::setLogInPassword(const std::string& value) { m_logInPassword = value; }
int GameManager::getStarCount() const { return m_starCount; }
void GameManager::setStarCount(int value) { m_starCount = value; }
int GameManager::getIntegral() const { return m_integral; }
void GameManager::setIntegral(int value) { m_integral = value; }
int GameManager::getUpdateIntegral() const { return m_updateIntegral; }
void GameManager::setUpdateIntegral(int value) { m_updateIntegral = value; }
std::string GameManager::getRegisterAccount() const { return m_registerAccount; }
void GameManager::setRegisterAccount(const std::string& value) { m_registerAccount = value; }
std::string GameManager::getRegisterPassword() const { return m_registerPassword; }
void GameManager::setRegisterPassword(const std::string& value) { m_registerPassword = value; }
bool GameManager::isRegistering() const { return m_registering; }
void GameManager::setRegistering(bool value) { m_registering = value; }

bool GameManager::init() {
    m_logIn = false;
    // A new player has difficulty 1 unlocked and chosen and no little level unlocked.
    m_unlockedDifficulty = 1;
    m_firstOpen = true;
    m_difficulty = 1;
    m_unlockedLittleLevel = 0;
    m_registering = false;

    // The session key reads "0" until one is set.
    m_sessionKey = "0";

    m_writablePath = CCFileUtils::sharedFileUtils()->getWritablePath();

    m_difficults = CCArray::create();
    // CCArray::create returns an autoreleased array; the retain keeps it past the current frame.
    m_difficults->retain();

    // The level outlines load before the tower and bullet tables.
    PTLevelManager::sharedPTLevelManager()->loadLevels("conf/bigLevelOutline.xml", "conf/littleLevelOutline.xml");

    // A table whose file cannot be read stays empty; start-up goes on.
    AnalysisTowerEnhanceLevelXML::create("conf/TowerEnhance.xml");
    // The returned readers are not kept; the rows they read already sit in the managers.
    AnalysisTowerLevelXML::create("conf/TowerInBattle.xml");
    AnalysisBulletsXML::create("conf/Bullets.xml");
    return true;
}

void GameManager::addDifficult(Difficult* row) {
    if (row) m_difficults->addObject(row);
}

// Linear scan in insertion order; with no rows, or no match, it returns null.
Difficult* GameManager::getDifficultByLevel(int level) {
    CCObject* obj = NULL;
    CCARRAY_FOREACH(m_difficults, obj) {
        Difficult* row = static_cast<Difficult*>(obj);
        if (row->getDifficultLevel() == level) return row;
    }
    return NULL;
}

void GameManager::preloadSelectEffect() {
    CocosDenshion::SimpleAudioEngine::sharedEngine()->preloadEffect("music/select.mp3");
}

void GameManager::playSelectEffect() {
    CocosDenshion::SimpleAudioEngine::sharedEngine()->playEffect("music/select.mp3");
}

void GameManager::purgeUnusedCaches() {
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeUnusedSpriteFrames();
    CCArmatureDataManager::sharedArmatureDataManager();
    CCArmatureDataManager::purge();
    CCTextureCache::sharedTextureCache()->removeUnusedTextures();
}

char GameManager::toHex(unsigned char value) {
    // Maps a nibble to an upper-case hex digit: 12 gives 'C', 3 gives '3'.
    return value > 9 ? (char)('A' + value - 10) : (char)('0' + value);
}

std::string GameManager::urlEncode(const std::string& text) {
    std::string result;
    for (std::string::size_type i = 0; i < text.size(); ++i) {
        unsigned char c = (unsigned char)text[i];
        // Only ASCII bytes are tested with isalnum and isspace, so every byte of multibyte text is
        // escaped.
        if (c < 0x80 && isalnum(c)) {
            result += (char)c;
        } else if (c < 0x80 && isspace(c)) {
            // Any ASCII white space, tab and newline included, becomes '+': "a b" gives "a+b".
            result += '+';
        } else if (c == '.' || c == '_') {
            result += (char)c;
        } else {
            // High nibble then low nibble: the UTF-8 bytes 0xC3 0xA9 give "%C3%A9", and '-' (0x2D)
            // gives "%2D".
            result += '%';
            result += toHex((unsigned char)(c >> 4));
            result += toHex((unsigned char)(c % 16));
        }
    }
    return result;
}

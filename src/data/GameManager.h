// The state every screen, the battle and the server requests share.
#pragma once

#include <string>

#include "engine.h"

class Difficult;
class AnalysisDifficultXML;

class GameManager : public cc::CCObject {
public:
    static GameManager* sharedGameManager();

    virtual int getUnlockedDifficulty() const;
    virtual void setUnlockedDifficulty(int value);
    virtual int getDifficulty() const;
    virtual void setDifficulty(int value);
    virtual bool isFirstOpen() const;
    virtual void setFirstOpen(bool value);
    virtual int getUnlockedLittleLevel() const;
    virtual void setUnlockedLittleLevel(int value);
    virtual std::string getSessionKey() const;
    virtual void setSessionKey(const std::string& value);
    virtual bool isLogIn() const;
    virtual void setLogIn(bool value);
    virtual std::string getWritablePath() const;
    virtual void setWritablePath(const std::string& value);
    virtual std::string getLogInAccount() const;
    virtual void setLogInAccount(const std::string& value);
    virtual std::string getLogInPassword() const;
    virtual void setLogInPassword(const std::string& value);
    virtual int getStarCount() const;
    virtual void setStarCount(int value);
    virtual int getIntegral() const;
    virtual void setIntegral(int value);
    virtual int getUpdateIntegral() const;
    virtual void setUpdateIntegral(int value);
    virtual std::string getRegisterAccount() const;
    virtual void setRegisterAccount(const std::string& value);
    virtual std::string getRegisterPassword() const;
    virtual void setRegisterPassword(const std::string& value);
    virtual bool isRegistering() const;
    virtual void setRegistering(bool value);

    virtual bool init();

    // Difficulty rows of conf/Difficult.xml.
    void addDifficult(Difficult* row);
    // First row whose level equals `level`, or null.
    Difficult* getDifficultByLevel(int level);

    // The button click sound.
    void preloadSelectEffect();
    void playSelectEffect();
    // Frees sprite frames, armature data and textures that nothing holds.
    void purgeUnusedCaches();

    // Encodes text for a request: letters, digits, '.', '_' kept, white space as '+',
    // every other byte as %XX.
    static std::string urlEncode(const std::string& text);
    static char toHex(unsigned char value);

protected:
    GameManager();

private:
    friend class AnalysisDifficultXML;

    int m_unlockedDifficulty;
    int m_difficulty;
    bool m_firstOpen;
    int m_unlockedLittleLevel;
    std::string m_sessionKey;
    bool m_logIn;
    std::string m_writablePath;
    std::string m_logInAccount;
    std::string m_logInPassword;
    int m_starCount;
    int m_integral;
    int m_updateIntegral;
    std::string m_registerAccount;
    std::string m_registerPassword;
    bool m_registering;
    cc::CCArray* m_difficults;
};

// Fixture of the level-choice screen tests: a fresh writable directory per test (star.db and the
// user defaults start empty), the shared state the screens read reset before each case, and
// small finders over the running scene.
#pragma once

#include <sqlite3.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "AnalysisDifficultXML.h"
#include "GameManager.h"
#include "PTBigLevel.h"
#include "PTLevelManager.h"
#include "PTLittleLevel.h"
#include "ProgressStore.h"
#include "TestSupport.h"

class ChoiceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        if (baseDir().empty()) baseDir() = cc::CCFileUtils::sharedFileUtils()->getWritablePath();
        std::string tmpl = baseDir() + "case-XXXXXX";
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        ASSERT_NE(nullptr, mkdtemp(buf.data()));
        dir = std::string(buf.data()) + "/";
        cc::CCFileUtils::sharedFileUtils()->setWritablePath(dir);
        cc::CCUserDefault::purgeSharedUserDefault();

        gm = GameManager::sharedGameManager();
        gm->setWritablePath(dir);
        gm->setUnlockedDifficulty(1);
        gm->setDifficulty(1);
        gm->setUnlockedLittleLevel(1001);
        gm->setRegistering(false);
        gm->setStarCount(0);
        AnalysisDifficultXML::create("conf/Difficult.xml");
        clearChosenTowers();

        store = ProgressStore::sharedProgressStore();
        store->setReadWriteOpenBlocked(false);
    }

    void TearDown() override {
        store->setReadWriteOpenBlocked(false);
        EngineTest::TearDown();
        cc::CCUserDefault::purgeSharedUserDefault();
    }

    static std::string& baseDir() {
        static std::string base;
        return base;
    }

    static void clearChosenTowers() {
        PTLevelManager* levels = PTLevelManager::sharedPTLevelManager();
        for (int b = 0; b < levels->getBigLevelCount(); ++b) {
            PTBigLevel* big = levels->getBigLevel(b);
            for (int i = 0; i < big->getLittleLevelCount(); ++i) big->getLittleLevel(i)->removeAllChosenTowers();
        }
    }

    static PTLittleLevel* littleLevel(int levelId) {
        PTBigLevel* big = PTLevelManager::sharedPTLevelManager()->findBigLevel(levelId / 1000);
        return big ? big->findLittleLevel(levelId) : nullptr;
    }

    std::string dbPath() const { return dir + "star.db"; }

    // Runs one SQL text on star.db directly; false on failure.
    bool sql(const std::string& text) const {
        sqlite3* db = nullptr;
        bool ok = sqlite3_open(dbPath().c_str(), &db) == SQLITE_OK &&
                  sqlite3_exec(db, text.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return ok;
    }

    // The first column of the first row of a query, as text ("<null>" for NULL, "<none>" for no
    // row, "<error>" on failure).
    std::string query(const std::string& text) const {
        sqlite3* db = nullptr;
        std::string result = "<error>";
        if (sqlite3_open_v2(dbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, text.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
                int rc = sqlite3_step(stmt);
                if (rc == SQLITE_ROW) {
                    const unsigned char* v = sqlite3_column_text(stmt, 0);
                    result = v ? reinterpret_cast<const char*>(v) : "<null>";
                } else if (rc == SQLITE_DONE) {
                    result = "<none>";
                }
            }
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        return result;
    }

    std::string row(int difficulty, int levelId) const {
        return query("SELECT starCount FROM star" + std::to_string(difficulty) +
                     " WHERE levelID = " + std::to_string(levelId));
    }

    static cc::CCUserDefault* defaults() { return cc::CCUserDefault::sharedUserDefault(); }

    // The running scene after the pending replacement has taken effect.
    static cc::CCScene* running() { return cc::CCDirector::sharedDirector()->getRunningScene(); }

    // The first node of type T in the tree under root (depth-first), or null.
    template <class T>
    static T* find(cc::CCNode* root) {
        if (!root) return nullptr;
        if (T* hit = dynamic_cast<T*>(root)) return hit;
        cc::CCArray* children = root->getChildren();
        if (!children) return nullptr;
        for (unsigned int i = 0; i < children->count(); ++i) {
            if (T* hit = find<T>(static_cast<cc::CCNode*>(children->objectAtIndex(i)))) return hit;
        }
        return nullptr;
    }

    // Every node of type T under root, depth-first.
    template <class T>
    static void findAll(cc::CCNode* root, std::vector<T*>& out) {
        if (!root) return;
        if (T* hit = dynamic_cast<T*>(root)) out.push_back(hit);
        cc::CCArray* children = root->getChildren();
        if (!children) return;
        for (unsigned int i = 0; i < children->count(); ++i)
            findAll<T>(static_cast<cc::CCNode*>(children->objectAtIndex(i)), out);
    }

    // Sprites under root whose texture was loaded from a path ending in `file`.
    static int countSprites(cc::CCNode* root, const std::string& file) {
        std::vector<cc::CCSprite*> sprites;
        findAll<cc::CCSprite>(root, sprites);
        int n = 0;
        for (cc::CCSprite* s : sprites) {
            if (s->getTexture() && endsWith(s->getTexture()->getPath(), file)) ++n;
        }
        return n;
    }

    static bool endsWith(const std::string& text, const std::string& tail) {
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    }

    static void frames(int n = 1) { cc::TestHooks::step(1.0f / 64.0f, n); }

    // A swipe from (x, y) to (x + dx, y + dy).
    static void swipe(float x, float y, float dx, float dy) {
        cc::TestHooks::touchBegan(x, y);
        cc::TestHooks::touchMoved(x + dx, y + dy);
        cc::TestHooks::touchEnded(x + dx, y + dy);
    }

    std::string dir;
    GameManager* gm = nullptr;
    ProgressStore* store = nullptr;
};

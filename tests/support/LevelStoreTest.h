// Base of the fixtures whose cases read and write the player's progress: each case gets a
// fresh writable directory of its own (star.db and the user defaults start empty there), and
// finders over the level catalogue and star.db.
#pragma once

#include <sqlite3.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "GameManager.h"
#include "PTBigLevel.h"
#include "PTLevelManager.h"
#include "PTLittleLevel.h"
#include "TestSupport.h"

class LevelStoreTest : public EngineTest {
protected:
    // Makes a fresh directory under the program's first writable directory the writable path of
    // the engine and of the game manager, and purges the user defaults read so far. Call it
    // from SetUp under ASSERT_NO_FATAL_FAILURE.
    void enterFreshDir() {
        if (baseDir().empty()) baseDir() = cc::CCFileUtils::sharedFileUtils()->getWritablePath();
        std::string tmpl = baseDir() + "case-XXXXXX";
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        ASSERT_NE(nullptr, mkdtemp(buf.data()));
        enterDir(std::string(buf.data()) + "/");
    }

    // Makes `path` (ends in '/') the writable path of the engine and of the game manager, and
    // purges the user defaults read so far.
    void enterDir(const std::string& path) {
        dir = path;
        cc::CCFileUtils::sharedFileUtils()->setWritablePath(dir);
        cc::CCUserDefault::purgeSharedUserDefault();
        gm = GameManager::sharedGameManager();
        gm->setWritablePath(dir);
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

    // One star count of star.db as text, as query() gives it.
    std::string row(int difficulty, int levelId) const {
        return query("SELECT starCount FROM star" + std::to_string(difficulty) +
                     " WHERE levelID = " + std::to_string(levelId));
    }

    static cc::CCUserDefault* defaults() { return cc::CCUserDefault::sharedUserDefault(); }

    std::string dir;
    GameManager* gm = nullptr;
};

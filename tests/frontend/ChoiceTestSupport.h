// Fixture of the level-choice screen tests: a fresh writable directory per test (star.db and the
// user defaults start empty), the shared state the screens read reset before each case, and
// small finders over the running scene.
#pragma once

#include <string>
#include <vector>

#include "AnalysisDifficultXML.h"
#include "LevelStoreTest.h"
#include "ProgressStore.h"

class ChoiceTest : public LevelStoreTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(enterFreshDir());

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

    ProgressStore* store = nullptr;
};

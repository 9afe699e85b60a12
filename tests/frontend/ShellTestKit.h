// Helpers of the launch, intro and lifecycle tests: a fresh writable directory per case, a
// recording analytics reporter, and small finders over the running scene.
#pragma once

#include <stdlib.h>

#include <string>
#include <vector>

#include "AnalyticsReporter.h"
#include "AppDelegate.h"
#include "GameManager.h"
#include "NotificationTransfer.h"
#include "TestSupport.h"

// Records every call in order. At each call it also notes whether the hand-off flush was
// already scheduled, so a test can tell the order of the two.
class RecordingReporter : public AnalyticsReporter {
public:
    struct Call {
        std::string what;
        bool flushScheduled;
    };
    void start(const std::string& appKey, const std::string& channel) override {
        add("start " + appKey + " [" + channel + "]");
    }
    void updatePrompt(const std::string& title, const std::string& cancelText,
                      const std::string& confirmText) override {
        add("prompt " + title + " | " + cancelText + " | " + confirmText);
    }
    void onBackground() override { add("background"); }
    void onForeground() override { add("foreground"); }

    std::vector<Call> calls;
    int count(const std::string& what) const {
        int n = 0;
        for (const Call& c : calls) n += c.what == what ? 1 : 0;
        return n;
    }

private:
    void add(const std::string& what) {
        cc::CCScheduler* scheduler = cc::CCDirector::sharedDirector()->getScheduler();
        bool scheduled = scheduler->isScheduled(schedule_selector(NotificationTransfer::postNotifications),
                                                NotificationTransfer::sharedNotificationTransfer());
        calls.push_back(Call{what, scheduled});
    }
};

// Each case runs in a new writable directory with the user defaults read afresh, and with
// the shared state set back to what a launch finds.
class ShellTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string base = cc::CCFileUtils::sharedFileUtils()->getWritablePath();
        if (s_baseDir.empty()) s_baseDir = base;
        std::string tmpl = s_baseDir + "case-XXXXXX";
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        ASSERT_NE(mkdtemp(buf.data()), nullptr);
        dir = std::string(buf.data()) + "/";
        useDirectory(dir);
        NotificationTransfer::sharedNotificationTransfer()->discardPending();
        app.setReporter(&reporter);
    }
    void TearDown() override {
        NotificationTransfer::sharedNotificationTransfer()->discardPending();
        EngineTest::TearDown();
    }
    // Points the engine, the user defaults and the shared state at `path`.
    static void useDirectory(const std::string& path) {
        cc::CCFileUtils::sharedFileUtils()->setWritablePath(path);
        cc::CCUserDefault::purgeSharedUserDefault();
        GameManager* gm = GameManager::sharedGameManager();
        gm->setWritablePath(path);
        gm->setUnlockedDifficulty(1);
        gm->setDifficulty(1);
        gm->setUnlockedLittleLevel(0);
        gm->setRegistering(false);
    }
    // What a quit and a new start do to the engine: scenes and services gone, defaults
    // read again from the file.
    void relaunch() {
        cc::TestHooks::resetEngine();
        cc::CCUserDefault::purgeSharedUserDefault();
        reporter.calls.clear();
        ASSERT_TRUE(app.applicationDidFinishLaunching());
    }

    // The first child of the running scene (through a running transition, the incoming one's).
    template <class T>
    static T* runningLayer() {
        cc::CCScene* scene = cc::CCDirector::sharedDirector()->getRunningScene();
        if (!scene) return nullptr;
        if (cc::CCTransitionScene* t = dynamic_cast<cc::CCTransitionScene*>(scene)) scene = t->getInScene();
        if (!scene || !scene->getChildren() || scene->getChildren()->count() == 0) return nullptr;
        return dynamic_cast<T*>(scene->getChildren()->objectAtIndex(0));
    }
    static bool inTransition() {
        return dynamic_cast<cc::CCTransitionScene*>(cc::CCDirector::sharedDirector()->getRunningScene()) != nullptr;
    }

    AppDelegate app;
    RecordingReporter reporter;
    std::string dir;

private:
    static std::string s_baseDir;
};

inline std::string ShellTest::s_baseDir;

/*
 * Checks reference-counted object lifetime and the basic behaviour of CCArray, CCDictionary,
 * CCString and CCRect. Tracked counts destructor runs in g_deleted, which each lifetime test
 * resets before it counts. Autoreleased objects die only when the pool manager drains, so each
 * test that builds objects with create() drains the pool at its end, and those objects do not
 * outlive the test.
 */
#include <climits>

#include "TestSupport.h"

USING_NS_CC;

namespace {
// Counts Tracked destructions across a test; each lifetime test sets it to 0 before counting.
int g_deleted = 0;
struct Tracked : CCObject {
    ~Tracked() override { ++g_deleted; }
};
}  // namespace

TEST(ObjectLifetime, AutoreleasedObjectDiesAtEndOfFrameUnlessRetained) {
    g_deleted = 0;
    Tracked* loose = new Tracked();
    // After this the pool owns the only reference, so draining the pool destroys it.
    loose->autorelease();
    Tracked* kept = new Tracked();
    kept->autorelease();
    // Its count is now 2; the drain takes one away, which leaves the 1 checked at 170.
    kept->retain();
    EXPECT_EQ(g_deleted, 0);
    CCPoolManager::sharedPoolManager()->drain();
    EXPECT_EQ(g_deleted, 1);
    EXPECT_EQ(kept->retainCount(), 1u);
    kept->release();
    EXPECT_EQ(g_deleted, 2);
}

TEST(ObjectLifetime, ArrayHoldsAReference) {
    g_deleted = 0;
    CCArray* arr = new CCArray();
    Tracked* t = new Tracked();
    // Adding retains, so t's count goes from 1 to 2 and the release below leaves the array as the
    // only owner.
    arr->addObject(t);
    t->release();
    EXPECT_EQ(g_deleted, 0);
    // The array's release drops the count to 0, which runs the destructor.
    arr->removeObject(t);
    EXPECT_EQ(g_deleted, 1);
    arr->release();
}

TEST(Containers, ArrayKeepsOrderAndRemovesFirstOccurrence) {
    CCArray* arr = CCArray::create();
    CCInteger* a = CCInteger::create(1);
    CCInteger* b = CCInteger::create(2);
    arr->addObject(a);
    arr->addObject(b);
    arr->addObject(a);
    // Only the first a goes: [a, b, a] becomes [b, a].
    arr->removeObject(a);
    ASSERT_EQ(arr->count(), 2u);
    EXPECT_EQ(arr->objectAtIndex(0), b);
    EXPECT_EQ(arr->objectAtIndex(1), a);
    EXPECT_TRUE(arr->containsObject(a));
    // A new CCInteger holding the same value is a different object, so the lookup fails and
    // returns UINT_MAX.
    EXPECT_EQ(arr->indexOfObject(CCInteger::create(1)), UINT_MAX) << "membership is by identity";
    CCPoolManager::sharedPoolManager()->drain();
}

TEST(Containers, RemovingCurrentElementDuringReverseIterationIsSafe) {
    CCArray* arr = new CCArray();
    for (int i = 0; i < 6; ++i) arr->addObject(CCInteger::create(i));
    std::vector<int> seen;
    CCObject* obj = nullptr;
    // Removing the current element shifts only the elements after it, and in reverse order those
    // were already visited, so every element is still seen once.
    CCARRAY_FOREACH_REVERSE(arr, obj) {
        int v = static_cast<CCInteger*>(obj)->getValue();
        seen.push_back(v);
        // The even values 4, 2 and 0 are removed, leaving [1, 3, 5].
        if (v % 2 == 0) arr->removeObject(obj);
    }
    EXPECT_EQ(seen, (std::vector<int>{5, 4, 3, 2, 1, 0}));
    ASSERT_EQ(arr->count(), 3u);
    EXPECT_EQ(static_cast<CCInteger*>(arr->objectAtIndex(0))->getValue(), 1);
    arr->release();
    // The integers still owned by the pool are freed here.
    CCPoolManager::sharedPoolManager()->drain();
}

// valueForKey returns an empty CCString, not null, for a missing key, so chained calls like
// intValue give 0 instead of crashing.
TEST(Containers, DictionaryValueForKeyGivesEmptyStringWhenAbsent) {
    CCDictionary* d = CCDictionary::create();
    d->setObject(CCString::create("42"), "HP");
    EXPECT_EQ(d->valueForKey("HP")->intValue(), 42);
    EXPECT_EQ(d->objectForKey("Defence"), nullptr);
    EXPECT_STREQ(d->valueForKey("Defence")->getCString(), "");
    EXPECT_EQ(d->valueForKey("Defence")->intValue(), 0);
    // Setting an existing key replaces its value, so the count stays at 1.
    d->setObject(CCString::create("7"), "HP");
    EXPECT_EQ(d->count(), 1u);
    EXPECT_EQ(d->valueForKey("HP")->intValue(), 7);
    CCPoolManager::sharedPoolManager()->drain();
}

TEST(Containers, StringConversionsFollowAtoiAtof) {
    struct Case {
        const char* text;
        int i;
        float f;
    } cases[] = {{"12.7", 12, 12.7f}, {"  5x", 5, 5.0f}, {"abc", 0, 0.0f}, {"", 0, 0.0f}, {"-3", -3, -3.0f}};
    for (const Case& c : cases) {
        CCString s(c.text);
        EXPECT_EQ(s.intValue(), c.i) << c.text;
        EXPECT_FLOAT_EQ(s.floatValue(), c.f) << c.text;
    }
}

TEST(Geometry, RectContainsIsInclusiveAndTouchingRectsIntersect) {
    // Origin (160, 160) with size 160 x 160 spans 160 to 320 on both axes.
    CCRect cell(160, 160, 160, 160);
    struct Case {
        float x, y;
        bool inside;
    } cases[] = {{160, 160, true}, {320, 320, true}, {320, 200, true}, {320.01f, 200, false},
                 {159.99f, 200, false}, {240, 240, true}};
    for (const Case& c : cases) EXPECT_EQ(cell.containsPoint(ccp(c.x, c.y)), c.inside) << c.x << "," << c.y;
    EXPECT_TRUE(cell.intersectsRect(CCRectMake(320, 160, 10, 10)));    // shares an edge
    EXPECT_TRUE(cell.intersectsRect(CCRectMake(320, 320, 10, 10)));    // shares a corner
    // A gap of half a unit past the shared edge means no overlap.
    EXPECT_FALSE(cell.intersectsRect(CCRectMake(320.5f, 160, 10, 10)));
}

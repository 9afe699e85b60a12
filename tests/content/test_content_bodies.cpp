// Where the shipped pictures land in the game: every walk picture of every enemy type and
// every treasure picture reaches up to just under its target's health bar (the bar belongs
// to the body under it), the feet stay on the enemy's own tile, and the tower-choice
// panels are solid, so nothing of the sky behind them shows around the tower icons.
#include <algorithm>
#include <cmath>
#include <string>

#include "ArtBoxes.h"
#include "CCArmature.h"
#include "CCTexture2D.h"
#include "Enemy.h"
#include "EnemyFactory.h"
#include "TestSupport.h"
#include "Treasure.h"

USING_NS_CC;

namespace {

// The body's top lies at most this far under the bar's lower edge (design units).
const float kMaxGap = 6.0f;
const int kInkAlpha = 128;

// The ink of `sprite`'s picture carried into `target`'s space (the target stands at the
// origin, unparented, so its world space is its own).
CCRect inkInTarget(CCSprite* sprite) {
    CCTexture2D* texture = sprite->getTexture();
    if (!texture) return CCRect();
    ArtPicture sheet(texture->getPath());
    if (!sheet.loaded()) return CCRect();
    const CCRect& r = sprite->getTextureRect();
    int x0 = (int)r.getMinX(), top = (int)r.getMinY(), w = (int)r.size.width, h = (int)r.size.height;
    int minX = w, minY = h, maxX = -1, maxY = -1;  // picture pixels, y down
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (sheet.at(x0 + x, top + y).a >= kInkAlpha) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    if (maxX < 0) return CCRect();
    // The sprite's own space has y up from the picture's bottom edge.
    return onCanvas(sprite, CCRectMake(minX, h - 1 - maxY, maxX - minX + 1, maxY - minY + 1));
}

float barBottom(AttackableInterface* target) { return target->getBloodBarBack()->boundingBox().getMinY(); }

class ContentBodiesTest : public EngineTest {};

}  // namespace

TEST_F(ContentBodiesTest, EveryEnemyWalkPictureReachesJustUnderItsBar) {
    for (int key = 201; key <= 219; ++key) {
        SCOPED_TRACE(testing::Message() << "enemy " << key);
        Enemy* enemy = EnemyFactory::sharedEnemyFactory()->createEnemy(key);
        ASSERT_NE(enemy, nullptr);
        enemy->retain();
        ASSERT_TRUE(enemy->createDisplay());
        CCArmature* body = enemy->getBodyArmature();
        ASSERT_NE(body, nullptr);
        ASSERT_NE(body->boneAt(0), nullptr);
        float bar = barBottom(enemy);
        // Every display of the bone: the walk loop shows each of them in turn.
        CCArray* pictures = body->boneAt(0)->getChildren();
        ASSERT_NE(pictures, nullptr);
        ASSERT_GT(pictures->count(), 1u);
        for (unsigned int k = 0; k < pictures->count(); ++k) {
            SCOPED_TRACE(testing::Message() << "picture " << k);
            CCRect ink = inkInTarget(static_cast<CCSprite*>(pictures->objectAtIndex(k)));
            ASSERT_GT(ink.size.height, 0);
            EXPECT_LE(ink.getMaxY(), bar) << describe(ink) << " bar bottom " << bar;
            EXPECT_GE(ink.getMaxY(), bar - kMaxGap) << describe(ink) << " bar bottom " << bar;
            // Standing on its own tile (160 units), below its position, under its bar.
            EXPECT_LT(ink.getMinY(), 0) << describe(ink);
            EXPECT_GE(ink.getMinY(), -80) << describe(ink);
            EXPECT_LT(std::fabs(ink.getMidX()), 40) << describe(ink);
        }
        enemy->release();
    }
}

TEST_F(ContentBodiesTest, EveryTreasurePictureReachesJustUnderItsBar) {
    Treasure* treasure = Treasure::create();
    ASSERT_NE(treasure, nullptr);
    treasure->setupDisplay(1, 1);
    CCSprite* shown = treasure->getDisplaySprite();
    ASSERT_NE(shown, nullptr);
    float bar = barBottom(treasure);
    // The treasure shows one of the four pictures at random: each in its place.
    for (int k = 1; k <= 4; ++k) {
        std::string file = "treasure/" + std::to_string(k) + ".png";
        SCOPED_TRACE(file);
        CCSprite* picture = CCSprite::create(file.c_str());
        ASSERT_NE(picture, nullptr);
        ASSERT_TRUE(picture->getContentSize().equals(shown->getContentSize()));
        shown->setTexture(picture->getTexture());
        shown->setTextureRect(picture->getTextureRect());
        CCRect ink = inkInTarget(shown);
        ASSERT_GT(ink.size.height, 0);
        EXPECT_LE(ink.getMaxY(), bar) << describe(ink) << " bar bottom " << bar;
        EXPECT_GE(ink.getMaxY(), bar - kMaxGap) << describe(ink) << " bar bottom " << bar;
    }
}

TEST_F(ContentBodiesTest, TowerChoicePanelsAreSolid) {
    ArtPicture bg("UI/ChooseTower/bg.png");
    ASSERT_TRUE(bg.loaded());
    // The two panels (picture pixels, y down), inside their rounded corners: the chosen
    // towers and the strip of towers to choose.
    struct Area {
        int x0, y0, x1, y1;
    };
    const Area panels[] = {{250, 80, 910, 182}, {30, 322, 930, 470}};
    for (const Area& p : panels) {
        SCOPED_TRACE(testing::Message() << p.x0 << "," << p.y0);
        ArtPixel fill = bg.at(p.x0, p.y0);
        EXPECT_EQ(fill.a, 255);
        int differing = 0;
        for (int y = p.y0; y <= p.y1; ++y)
            for (int x = p.x0; x <= p.x1; ++x) {
                ArtPixel q = bg.at(x, y);
                if (q.r != fill.r || q.g != fill.g || q.b != fill.b || q.a != fill.a) ++differing;
            }
        EXPECT_EQ(differing, 0);
    }
}

// The art of each projectile and splash tower: body scale and anchor, the firing armature of
// each level, the quarter turn, and the upgrade rebuild that keeps the body's rotation.
#include "ProjectileTestSupport.h"

USING_NS_CC;

namespace {

// One tower's expected art. The body's scale also applies to the firing armature; the stem
// prefixes the armature's name.
struct ArtCase {
    int key;
    int towerType;
    const char* stem; // firing armature stem, null for 104 (a picture, no armature)
    float scale;
    float anchorX;
};

const ArtCase kArt[] = {
    {101, 1011, "AnimTTrebu", 1.8f, 0.4f},  {104, 1041, nullptr, 2.5f, 0.5f},      {105, 1051, "AnimTDrum", 2.0f, 0.5f},
    {107, 1071, "AnimTMortar", 2.2f, 0.6f}, {109, 1091, "AnimTWallet", 2.5f, 0.6f}, {111, 1111, "AnimTShotgun", 1.8f, 0.5f},
    {112, 1121, "AnimTCannon", 2.0f, 0.6f}, {113, 1131, "AnimTGun", 2.2f, 0.5f},    {115, 1151, "AnimTPistol", 2.2f, 0.78f},
    {116, 1161, "AnimTDrug", 2.5f, 0.5f},   {117, 1171, "AnimTCBW", 2.5f, 0.5f},
};

} // namespace

class ProjectileDisplayTest : public ProjectileTowerTest {};

// Each type gets a fresh scene. The tower is turned a quarter and has no base sprite. The body is
// turned to 37 before the upgrades, so each rebuild must carry that rotation over.
TEST_F(ProjectileDisplayTest, EachTypeShowsItsArtAndKeepsTheBodyRotationThroughUpgrades) {
    for (const ArtCase& c : kArt) {
        SCOPED_TRACE(c.key);
        TearDown();
        SetUp();
        Tower* tower = build(c.key, c.towerType, tile);
        ASSERT_NE(nullptr, tower);
        EXPECT_FLOAT_EQ(90.0f, tower->getRotation());
        EXPECT_EQ(nullptr, tower->getBaseSprite());
        tower->getTowerSprite()->setRotation(37);
        for (int level = 1; level <= 3; ++level) {
            // Level 1 is the tower as built; levels 2 and 3 come from showUpgrade.
            if (level > 1)
                tower->showUpgrade();
            ASSERT_EQ(level, tower->getLevel());
            CCNode* body = tower->getTowerSprite();
            ASSERT_NE(nullptr, body);
            EXPECT_FLOAT_EQ(c.scale, body->getScale());
            EXPECT_FLOAT_EQ(c.anchorX, body->getAnchorPoint().x);
            EXPECT_FLOAT_EQ(37.0f, body->getRotation());
            EXPECT_GT(body->getContentSize().width, 0.0f) << "the level's picture was found";
            CCArmature* firing = dynamic_cast<CCArmature*>(tower->getSecondSprite());
            // 104 has no firing armature; continue skips only this level's armature checks.
            if (!c.stem) {
                EXPECT_EQ(nullptr, tower->getSecondSprite());
                continue;
            }
            ASSERT_NE(nullptr, firing);
            // The armature name is the stem plus the level, e.g. AnimTDrum2 for 105 at level 2.
            EXPECT_EQ(std::string(c.stem) + std::to_string(level), firing->getName());
            EXPECT_GT(firing->getAnimation()->getMovementCount(), 0);
            EXPECT_FALSE(firing->isVisible());
            EXPECT_FLOAT_EQ(c.scale, firing->getScale());
        }
        // At level 3 an upgrade only rebuilds the art.
        CCNode* body = tower->getTowerSprite();
        int radius = tower->getAttackRadius();
        tower->showUpgrade();
        EXPECT_EQ(3, tower->getLevel());
        EXPECT_EQ(radius, tower->getAttackRadius());
        EXPECT_NE(body, tower->getTowerSprite());
    }
}

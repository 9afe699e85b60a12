/*
 * Poison-bottle bullet: it reuses the flask's whole behaviour and only passes its own
 * PoisonBurstArt to the base constructor, so init, the burst and the poison all come from
 * BulletRiYueLun.
 */
#include "BulletYinYangErQiPing.h"

USING_NS_CC;

namespace {
// Compared with the flask's art, the status scale is 2.0 rather than 3.0, and soundAfterFadeIn is
// true, so the sound starts after the fade-in.
const PoisonBurstArt kYinYangErQiPingArt = {"texture/bullet/1171/bullet1.png",
                                            {"texture/bullet/1171", "AnimECBW", 2.8f, 0.0f, 1.0f},
                                            "texture/bullet/1171",
                                            "AnimEPoisoning",
                                            2.0f,
                                            true};
} // namespace

// The art must reach the base here, before create calls init, because init reads it.
BulletYinYangErQiPing::BulletYinYangErQiPing() : BulletRiYueLun(kYinYangErQiPingArt) {}

BulletYinYangErQiPing* BulletYinYangErQiPing::create() {
    BulletYinYangErQiPing* bullet = new BulletYinYangErQiPing();
    if (bullet->init()) {
        bullet->autorelease();
        return bullet;
    }
    delete bullet;
    return NULL;
}

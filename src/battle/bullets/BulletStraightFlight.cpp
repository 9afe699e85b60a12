/*
 * Straight-line movement shared by self-moving bullets. Each update, a subclass calls stepForward,
 * which moves the bullet along its rotation by dt times speed times the current game speed and
 * ends the bullet once it leaves the field rect. sideEdges gives the left and right edges of a box
 * turned with the bullet, for the subclass's own hit tests.
 */
#include "BulletStraightFlight.h"

#include <cmath>

#include "GeometryHelper.h"

USING_NS_CC;

namespace {
// This is pi / 180, to turn the node's rotation in degrees into the radians that sin and cos take.
const double kDegreesToRadians = 0.017453292;
const float kFieldWidth = 1920.0f;
const float kFieldHeight = 1280.0f;
} // namespace

BulletStraightFlight::BulletStraightFlight() : m_speed(0) {}

int BulletStraightFlight::getSpeed() {
    return m_speed;
}
void BulletStraightFlight::setSpeed(int speed) {
    m_speed = speed;
}

void BulletStraightFlight::onGameSpeedChanged(float oldSpeed, float newSpeed) {
    (void)oldSpeed;
    (void)newSpeed;
}

bool BulletStraightFlight::stepForward(float dt) {
    float step = dt * (float)m_speed * currentGameSpeed();
    double a = getRotation() * kDegreesToRadians;
    CCPoint p = getPosition();
    // Rotation 0 moves the bullet along +y and 90 along +x. With rotation 90, speed 300, dt 0.1
    // and game speed 1, the step is 30 and x grows by 30.
    p.x += (float)(step * sin(a));
    p.y += (float)(step * cos(a));
    setPosition(p);
    // When a subclass gets false back, it must stop its own work for that frame, because the
    // bullet has already been ended.
    if (!CCRect(0, 0, kFieldWidth, kFieldHeight).containsPoint(p)) {
        endBullet();
        return false;
    }
    return true;
}

void BulletStraightFlight::sideEdges(float halfAcross, float halfAlong, CCPoint& a, CCPoint& b, CCPoint& c,
                                     CCPoint& d) {
    CCPoint p = getPosition();
    float r = getRotation();
    // A and B share the negative across offset and C and D the positive one; each pair spans the
    // whole length of the box.
    a = p + rotateVector(ccp(-halfAcross, -halfAlong), r);
    b = p + rotateVector(ccp(-halfAcross, halfAlong), r);
    c = p + rotateVector(ccp(halfAcross, -halfAlong), r);
    d = p + rotateVector(ccp(halfAcross, halfAlong), r);
}

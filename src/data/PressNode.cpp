/*
 * Builds the tutorial hint node and runs its finger animation. init adds a stretched backdrop
 * sprite and then the finger sprite at the node's origin. Both animation methods act on that
 * finger, so they need init to have succeeded.
 */
#include "PressNode.h"

#include "CCAnimation.h"
#include "CCSprite.h"
#include "CCSpriteFrame.h"

USING_NS_CC;

namespace {
const char* const kBackdrop = "UI/MainScene/bg2.png";
const char* const kFinger1 = "UI/MainScene/finger1.png";
const char* const kFinger2 = "UI/MainScene/finger2.png";
}  // namespace

PressNode::PressNode() : m_finger(NULL) {}

bool PressNode::init() {
    if (!CCNode::init()) return false;

    CCSprite* backdrop = CCSprite::create(kBackdrop);
    if (!backdrop) return false;
    backdrop->setPosition(ccp(0, 640));
    // These scale factors stretch the picture far past the screen edges wherever the node is
    // placed.
    backdrop->setScaleX(10000);
    backdrop->setScaleY(15000);
    addChild(backdrop);

    m_finger = CCSprite::create(kFinger1);
    if (!m_finger) return false;
    m_finger->setPosition(ccp(0, 0));
    addChild(m_finger);
    return true;
}

void PressNode::playFingerAnimation() {
    CCAnimation* animation = CCAnimation::create();
    animation->setDelayPerUnit(0.25f);
    const char* frames[] = {kFinger1, kFinger2};
    for (const char* file : frames) {
        // Each frame takes the 248 by 182 top-left area of its picture, at 0.25 s per frame; a
        // picture that fails to load is skipped.
        CCSpriteFrame* frame = CCSpriteFrame::create(file, CCRectMake(0, 0, 248, 182));
        if (frame) animation->addSpriteFrame(frame);
    }
    m_finger->runAction(CCRepeatForever::create(CCAnimate::create(animation)));
}

void PressNode::stopFingerAnimation() {
    m_finger->stopAllActions();
    // Stopping leaves whichever frame was showing, so the texture of a fresh first-picture sprite
    // is put back.
    CCSprite* first = CCSprite::create(kFinger1);
    if (first) m_finger->setTexture(first->getTexture());
}

// The tutorial hint: a tapping finger over a dimmed screen.
#pragma once

#include "engine.h"

namespace cc {
class CCSprite;
}

class PressNode : public cc::CCNode {
public:
    PressNode();
    CREATE_FUNC(PressNode);
    bool init() override;

    // Starts the tapping animation of the finger.
    void playFingerAnimation();
    // Stops it and shows the first finger picture.
    void stopFingerAnimation();

    cc::CCSprite* getFingerSprite() const { return m_finger; }

private:
    cc::CCSprite* m_finger;
};

// What the five intro pages share: one full-screen picture shown at scale 2, a timer that
// hands the page over once 5 s have passed (or on the first frame after a tap), and a modal
// touch registration that swallows every touch. Each page says what handing over means.
#pragma once

#include "engine.h"

class IntroPageLayer : public cc::CCLayer {
public:
    IntroPageLayer();

    void update(float dt) override;
    bool ccTouchBegan(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchMoved(cc::CCTouch* touch, cc::CCEvent* event) override;
    void ccTouchEnded(cc::CCTouch* touch, cc::CCEvent* event) override;
    void registerWithTouchDispatcher() override;

    // Seconds since the page's update started; 5 after a tap, 10 once handed over.
    float getElapsed() const { return elapsed; }

    // How long a page turn between two pages lasts.
    static const float kPageTurnSeconds;

protected:
    // Builds the page around `picture`; false only when the layer itself cannot start.
    bool initWithPicture(const char* picture);
    // Enables touches and starts the frame update (the last step of a page's init).
    void startPage();
    // What the page does when its time is up.
    virtual void handOver() = 0;
    // Replaces the running scene by `next` through a forward page turn.
    static void turnPageTo(cc::CCScene* next);

    float elapsed;
};

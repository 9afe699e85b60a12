// The fifth and last intro page: marks the intro as seen and goes to the login screen.
#pragma once

#include "IntroPageLayer.h"

class FifthCGLayer : public IntroPageLayer {
public:
    CREATE_FUNC(FifthCGLayer);
    static cc::CCScene* scene();

    bool init() override;

protected:
    void handOver() override;
};

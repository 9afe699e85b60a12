// The third intro page: turns to the next page.
#pragma once

#include "IntroPageLayer.h"

class ThirdCGLayer : public IntroPageLayer {
public:
    CREATE_FUNC(ThirdCGLayer);
    static cc::CCScene* scene();

    bool init() override;

protected:
    void handOver() override;
};

// The fourth intro page: turns to the next page.
#pragma once

#include "IntroPageLayer.h"

class ForthCGLayer : public IntroPageLayer {
public:
    CREATE_FUNC(ForthCGLayer);
    static cc::CCScene* scene();

    bool init() override;

protected:
    void handOver() override;
};

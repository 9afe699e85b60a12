// The second intro page: turns to the next page.
#pragma once

#include "IntroPageLayer.h"

class SecondCGLayer : public IntroPageLayer {
public:
    CREATE_FUNC(SecondCGLayer);
    static cc::CCScene* scene();

    bool init() override;

protected:
    void handOver() override;
};

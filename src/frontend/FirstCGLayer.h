// The first intro page: also runs the first-run set-up of the stored progress, then turns to the next page.
#pragma once

#include "IntroPageLayer.h"

class FirstCGLayer : public IntroPageLayer {
public:
    CREATE_FUNC(FirstCGLayer);
    static cc::CCScene* scene();

    bool init() override;

protected:
    void handOver() override;
};

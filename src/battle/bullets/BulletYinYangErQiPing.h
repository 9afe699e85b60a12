// The poison bottle of tower 117: the flask of tower 116 with its own art (picture, burst,
// a smaller poison mark) and the sound after the fade-in starts.
#pragma once

#include "BulletRiYueLun.h"

class BulletYinYangErQiPing : public BulletRiYueLun {
  public:
    BulletYinYangErQiPing();
    // No bullet type: it stays 0.
    static BulletYinYangErQiPing* create();
};

// A sword beam of tower 108: the beam of tower 103 (same art, edges and damage), made
// with no arguments (bullet type 0) and with its own sound.
#pragma once

#include "BulletJinGuBang.h"

class BulletZiQingBaoJian : public BulletJinGuBang {
  public:
    CREATE_FUNC(BulletZiQingBaoJian);

    using BulletJinGuBang::init;

    bool init() override;
};

// Mixin for the tower types that never turn: the body keeps its rotation and every frame
// with a target counts as aimed. Use as `class TowerX : public TowerNoTurn<TowerCommonShape>`.
#pragma once

template <class Base> class TowerNoTurn : public Base {
  public:
    using Base::Base;

    void turnToTarget() override {}
    void stopTurning() override {}
    bool needTurn() override { return false; }
    bool isAimed() override { return true; }
};

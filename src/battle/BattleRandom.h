// The battle's dice: every roll of the battle rules (the damage spread) goes through
// here. It draws from the C library's rand() unless a test puts its own roll in place.
#pragma once

class BattleRandom {
public:
    // The largest value a roll can give.
    static constexpr int kRollMax = 2147483647;

    typedef int (*RollFunction)();

    // One roll in [0, kRollMax].
    static int roll();
    // Seeds the C library generator (srand).
    static void seed(unsigned int value);
    // Replaces the source of rolls; null puts rand() back.
    static void setRollFunction(RollFunction function);
};

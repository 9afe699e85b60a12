/*
 * Sends each roll to a test-installed function when one is set, otherwise to std::rand(). seed
 * affects only the rand() path.
 */
#include "BattleRandom.h"

#include <cstdlib>

namespace {

BattleRandom::RollFunction s_rollFunction = nullptr;

}  // namespace

int BattleRandom::roll() {
    if (s_rollFunction) return s_rollFunction();
    return std::rand();
}

void BattleRandom::seed(unsigned int value) { std::srand(value); }

void BattleRandom::setRollFunction(RollFunction function) { s_rollFunction = function; }

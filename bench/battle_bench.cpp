// The battle at its densest moment of the shipped content: the scene's update step and the
// drawing of that frame, each timed per frame, headless.
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();

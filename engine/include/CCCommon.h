// Logging and random numbers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "CCPlatformMacros.h"

NS_CC_BEGIN

// printf-style log line (UTF-8). Thread-safe.
void CCLog(const char* pszFormat, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
// Receives every log line as well as standard error; null restores the default.
void CCLogSetSink(std::function<void(const std::string&)> sink);
// When false, lines go only to the sink (tests keep their output quiet).
void CCLogSetEcho(bool echo);

// The engine's seedable generator (uniform 32-bit).
uint32_t ccRandom32();
void ccRandomSeed(uint32_t seed);
// Uniform in [0, 1].
float ccRandom01();
#define CCRANDOM_0_1() cc::ccRandom01()

// Monotonic seconds.
double ccTimeNow();

NS_CC_END

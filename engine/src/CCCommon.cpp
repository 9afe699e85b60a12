/*
 * Provides logging, a seeded random generator and a monotonic clock for the engine. CCLog formats
 * the message into a buffer of exact size. Then, under one mutex, it hands the line to the sink if
 * one is set, and echoes it to stderr when echo is on or no sink exists.
 */
#include "CCCommon.h"

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <random>
#include <vector>

NS_CC_BEGIN

namespace {
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
std::function<void(const std::string&)>& logSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}
bool s_echo = true;
std::mt19937& rng() {
    // The seed is fixed, so each run gives the same sequence unless ccRandomSeed is called.
    static std::mt19937 gen(20261212u);
    return gen;
}
}  // namespace

void CCLog(const char* pszFormat, ...) {
    va_list ap;
    va_start(ap, pszFormat);
    va_list ap2;
    va_copy(ap2, ap);
    // The first pass only measures the length; the va_copy is needed because this pass uses up ap.
    int n = vsnprintf(NULL, 0, pszFormat, ap);
    va_end(ap);
    std::vector<char> buf(n > 0 ? n + 1 : 1);
    vsnprintf(buf.data(), buf.size(), pszFormat, ap2);
    va_end(ap2);
    std::string line(buf.data(), n > 0 ? n : 0);
    std::lock_guard<std::mutex> lock(logMutex());
    if (logSink()) logSink()(line);
    if (s_echo || !logSink()) fprintf(stderr, "%s\n", line.c_str());
}

void CCLogSetSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    logSink() = sink;
}

void CCLogSetEcho(bool echo) {
    std::lock_guard<std::mutex> lock(logMutex());
    s_echo = echo;
}

uint32_t ccRandom32() { return (uint32_t)rng()(); }
void ccRandomSeed(uint32_t seed) { rng().seed(seed); }
// Dividing by 2^32-1 makes the range run from 0 to 1, with both ends included.
float ccRandom01() { return (float)(ccRandom32() / 4294967295.0); }

double ccTimeNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

NS_CC_END

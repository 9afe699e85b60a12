// Entry points of the fuzz targets: each takes one input and must return 0 without crashing,
// hanging or leaking, whatever the bytes. The libFuzzer programs (fuzz/CMakeLists.txt) call
// them, and tests/hardening replays every input kept under tests/fixtures/fuzz/<name>/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tsfuzz {

typedef int (*FuzzFunction)(const uint8_t* data, size_t size);

struct FuzzTarget {
    const char* name; // the program is fuzz_<name>; its kept inputs are in tests/fixtures/fuzz/<name>/
    FuzzFunction run;
};

const std::vector<FuzzTarget>& allTargets();

// Process set-up of a libFuzzer program: headless drivers, the source tree as resource root,
// a scratch writable directory, no log echo. Tests have their own (tests/support).
void setUpProcess();

// Writes the input to a scratch file of the writable directory and returns its path.
std::string writeScratch(const std::string& name, const uint8_t* data, size_t size);

int fuzzTables(const uint8_t* data, size_t size);
int fuzzTmx(const uint8_t* data, size_t size);
int fuzzSheet(const uint8_t* data, size_t size);
int fuzzArmature(const uint8_t* data, size_t size);
int fuzzUserDefault(const uint8_t* data, size_t size);
int fuzzSettings(const uint8_t* data, size_t size);
int fuzzReply(const uint8_t* data, size_t size);
int fuzzGateway(const uint8_t* data, size_t size);

} // namespace tsfuzz

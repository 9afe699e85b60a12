// The ThreadSanitizer suppressions of every program that serves or calls through cpp-httplib: the
// server and its tests link this file (empty without the sanitizer).
//
// cpp-httplib comes from Debian as a shared library built without ThreadSanitizer, so the
// synchronisation inside it is invisible to the sanitizer, which then reports races on memory that
// only the library touches. Only what the library itself does is silenced:
// - race_top: a race whose innermost frame is in the library;
// - called_from_lib: the memory accesses of the sanitizer's own copies of C functions (memcpy,
//   memcmp, ...) when the library calls them; they are the only accesses of the library's code
//   that the sanitizer sees at all.
// A race whose access is in our own code is still reported, a request handler run by the
// library's dispatch included. A plain "race:" entry would match any frame of either stack, and
// every request handler runs below the library, so it would hide them all
// (tests/server/test_tsan_suppressions.cpp fails if that ever comes back).
#include "ThreadSanitizer.h"

#if defined(TS_THREAD_SANITIZER)
extern "C" const char* __tsan_default_suppressions() {
    return "race_top:libcpp-httplib.so\n"
           "called_from_lib:libcpp-httplib.so\n";
}
#endif

#pragma once
// TS_THREAD_SANITIZER is defined when this translation unit is built with ThreadSanitizer
// (gcc announces it with __SANITIZE_THREAD__, clang through __has_feature).
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TS_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__) && !defined(TS_THREAD_SANITIZER)
#define TS_THREAD_SANITIZER 1
#endif

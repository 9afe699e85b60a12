/*
 * Turns an error code into a heap-held message: the constructor copies the code's fixed text with
 * a trailing line feed, copy construction and assignment duplicate the stored message as it is,
 * and the destructor frees it. A failed allocation leaves the message null.
 */
#include "ThreadException.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {
// Ordered so that each enum code indexes its own text, codes 0 to 6.
const char* const kTexts[] = {
    "Unknown Mutual Exclusion Error",
    "Error Checking MutEx - Calling Thread has already locked this MutEx",
    "Error Checking MutEx - Calling Thread does not own this MutEx to Unlock it",
    "Unknown Semaphore Error",
    "Operation would increase the Semaphore Count above the maximum value",
    "Unable to create a process to support the new thread",
    "An unknown error occured",
};

char* copyWithLineFeed(const char* text) {
    if (!text) {
        return nullptr;
    }
    size_t n = std::strlen(text);
    // Room for the text, the line feed and the terminator: "abc" takes 5 bytes.
    char* p = new (std::nothrow) char[n + 2];
    if (!p) {
        return nullptr;
    }
    std::memcpy(p, text, n);
    p[n] = '\n';
    p[n + 1] = '\0';
    return p;
}

char* duplicate(const char* text) {
    if (!text) {
        return nullptr;
    }
    size_t n = std::strlen(text);
    char* p = new (std::nothrow) char[n + 1];
    if (p) {
        std::memcpy(p, text, n + 1);
    }
    return p;
}
} // namespace

const char* ThreadException::textOf(int code) {
    // Codes outside 0 to 6, such as -1 or 9, read the code-6 text.
    if (code < 0 || code > kUnknownError) {
        code = kUnknownError;
    }
    return kTexts[code];
}

ThreadException::ThreadException(int code) : m_code(code), m_message(copyWithLineFeed(textOf(code))) {}

ThreadException::ThreadException(const ThreadException& other)
    : m_code(other.m_code), m_message(duplicate(other.m_message)) {}

ThreadException& ThreadException::operator=(const ThreadException& other) {
    if (this != &other) {
        // If this copy cannot be allocated, the old text is still freed and the message becomes
        // null.
        char* copy = duplicate(other.m_message);
        delete[] m_message;
        m_message = copy;
        m_code = other.m_code;
    }
    return *this;
}

ThreadException::~ThreadException() {
    delete[] m_message;
}

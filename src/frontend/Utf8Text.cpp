/*
 * Trims byte windows to character boundaries by stepping past UTF-8 continuation bytes (10xxxxxx)
 * at the cut.
 */
#include "Utf8Text.h"

namespace {
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
} // namespace

namespace Utf8Text {

std::string tail(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    size_t start = text.size() - maxBytes;
    while (start < text.size() && isContinuation((unsigned char)text[start])) ++start;
    return text.substr(start);
}

std::string head(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    size_t end = maxBytes;
    while (end > 0 && isContinuation((unsigned char)text[end])) --end;
    return text.substr(0, end);
}

size_t lastCharLength(const std::string& text) {
    size_t len = text.size();
    if (len == 0) return 0;
    size_t n = 1;
    while (n < len && isContinuation((unsigned char)text[len - n])) ++n;
    return n;
}

} // namespace Utf8Text

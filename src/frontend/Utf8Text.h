// Byte windows over UTF-8 text that never split a character: the text fields show the last
// bytes of what was typed, and the login screen shows the first bytes of a remembered account.
#pragma once

#include <string>

namespace Utf8Text {

// The last `maxBytes` bytes of `text`, moved forward to the next character start.
std::string tail(const std::string& text, size_t maxBytes);
// The first `maxBytes` bytes of `text`, cut back to the last whole character.
std::string head(const std::string& text, size_t maxBytes);
// Byte length of the last character of `text` (0 when empty; a stray continuation byte
// at the very start counts as one character with what follows).
size_t lastCharLength(const std::string& text);

} // namespace Utf8Text

#pragma once

#include <string>
#include <string_view>

namespace envedit {

// Windows hands out names and texts as UTF-16; messages go out as UTF-8. A lone surrogate,
// which UTF-8 cannot carry, comes out as U+FFFD: only messages are converted, never data.
std::string utf8FromUtf16(std::u16string_view text);

// Malformed UTF-8 comes out as U+FFFD, one per bad byte.
std::u16string utf16FromUtf8(std::string_view text);

} // namespace envedit

#pragma once

#include <string>
#include <string_view>

namespace envedit {

// Control characters (U+0000 to U+001F, U+007F to U+009F) and the line and paragraph
// separators: characters that can break a line, or hide or forge text, where they are shown.
bool isUnsafeToShow(char16_t unit);

// A name or text as a report line shows it: UTF-8, each control character (U+0000 to U+001F,
// U+007F to U+009F) written as \xHH and the line and paragraph separators as \u2028 and
// \u2029, so that whatever a name holds, a report stays one line and cannot forge another.
std::string messageText(std::u16string_view text);

} // namespace envedit

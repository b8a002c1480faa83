#include "message_text.h"

#include "utf.h"

#include <cstdio>

namespace envedit {

namespace {

bool isControl(char16_t unit) {
    return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F);
}

} // namespace

bool isUnsafeToShow(char16_t unit) {
    return isControl(unit) || unit == 0x2028 || unit == 0x2029;
}

std::string messageText(std::u16string_view text) {
    std::string out;
    std::size_t plainFrom = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (!isUnsafeToShow(unit)) continue;
        out += utf8FromUtf16(text.substr(plainFrom, i - plainFrom));
        char escape[8];
        std::snprintf(escape, sizeof escape, isControl(unit) ? "\\x%02X" : "\\u%04X",
                      static_cast<unsigned>(unit));
        out += escape;
        plainFrom = i + 1;
    }
    out += utf8FromUtf16(text.substr(plainFrom));
    return out;
}

} // namespace envedit

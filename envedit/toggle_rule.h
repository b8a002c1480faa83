#pragma once

#include <string>
#include <string_view>

namespace envedit {

// Entries of an environment variable's text are separated by this character.
inline constexpr char16_t kSeparator = u';';

enum class ToggleAction { Removed, Appended };

struct ToggleResult {
    std::u16string text;
    ToggleAction action;
};

// Takes `value` out of `text` where it stands as whole entries (bounded by the ends of the
// text or by separators), first occurrence only, leaving the separators around it in place;
// otherwise appends it, with a separator only when `text` is not empty. An empty value is
// found at the start of the text, so the text comes back unchanged. Texts are UTF-16 and
// compared unit by unit: case-sensitive, no normalisation.
ToggleResult toggleValue(std::u16string_view text, std::u16string_view value);

} // namespace envedit

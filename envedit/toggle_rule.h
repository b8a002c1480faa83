#pragma once

#include <string>
#include <string_view>

namespace envedit {

// Entries of an environment variable's text are separated by this character.
inline constexpr char16_t kSeparator = u';';

// What keeps a value from being toggled as one entry.
enum class EntryProblem {
    None,
    Empty,          // an empty value is no entry: nothing to add or take out
    HoldsSeparator, // it would be several entries, or an empty one, once stored
};
EntryProblem entryProblem(std::u16string_view value);

enum class ToggleAction { Removed, Appended, Unchanged };

struct ToggleResult {
    std::u16string text;
    ToggleAction action;
};

// Takes `value` out of `text` where it stands as a whole entry (bounded by the ends of the
// text or by separators), first occurrence only, together with one separator beside it: the
// one before it, or the one after it when it is the first entry. Otherwise appends it, after
// a separator unless the text is empty or already ends in one. So appending a value and
// taking it out again gives back the text, except that a trailing separator goes. Texts are
// UTF-16 and compared unit by unit: case-sensitive, no normalisation. A value with an
// EntryProblem leaves the text Unchanged.
ToggleResult toggleValue(std::u16string_view text, std::u16string_view value);

} // namespace envedit

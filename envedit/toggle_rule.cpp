#include "toggle_rule.h"

#include <utility>

namespace envedit {

namespace {

// Position of the first whole-entry occurrence of a non-empty `value`, or npos. Candidates may
// overlap ("A;A" in "BA;A;A" is first found inside "BA"), so the search steps on by one.
std::size_t findWholeEntries(std::u16string_view text, std::u16string_view value) {
    for (std::size_t pos = text.find(value); pos != std::u16string_view::npos;
         pos = text.find(value, pos + 1)) {
        const std::size_t end = pos + value.size();
        const bool startsEntry = pos == 0 || text[pos - 1] == kSeparator;
        const bool endsEntry = end == text.size() || text[end] == kSeparator;
        if (startsEntry && endsEntry) return pos;
    }
    return std::u16string_view::npos;
}

} // namespace

ToggleResult toggleValue(std::u16string_view text, std::u16string_view value) {
    if (value.empty()) return {std::u16string(text), ToggleAction::Removed};

    const std::size_t pos = findWholeEntries(text, value);
    if (pos != std::u16string_view::npos) {
        std::u16string result;
        result.reserve(text.size() - value.size());
        result.append(text.substr(0, pos));
        result.append(text.substr(pos + value.size()));
        return {std::move(result), ToggleAction::Removed};
    }

    std::u16string result;
    result.reserve(text.size() + 1 + value.size());
    result.append(text);
    if (!text.empty()) result.push_back(kSeparator);
    result.append(value);
    return {std::move(result), ToggleAction::Appended};
}

} // namespace envedit

#include "toggle_rule.h"

#include <utility>

namespace envedit {

namespace {

// Position of the first entry of `text` equal to `value`, or npos.
std::size_t findEntry(std::u16string_view text, std::u16string_view value) {
    for (std::size_t start = 0;;) {
        std::size_t end = text.find(kSeparator, start);
        if (end == std::u16string_view::npos) end = text.size();
        if (text.substr(start, end - start) == value) return start;
        if (end == text.size()) return std::u16string_view::npos;
        start = end + 1;
    }
}

} // namespace

EntryProblem entryProblem(std::u16string_view value) {
    if (value.empty()) return EntryProblem::Empty;
    if (value.find(kSeparator) != std::u16string_view::npos) return EntryProblem::HoldsSeparator;
    return EntryProblem::None;
}

ToggleResult toggleValue(std::u16string_view text, std::u16string_view value) {
    if (entryProblem(value) != EntryProblem::None)
        return {std::u16string(text), ToggleAction::Unchanged};

    const std::size_t pos = findEntry(text, value);
    if (pos != std::u16string_view::npos) {
        std::size_t cutFrom = pos;
        std::size_t cutTo = pos + value.size();
        // One separator goes with the entry, so that no empty entry is left in its place.
        if (cutFrom > 0) {
            --cutFrom;
        } else if (cutTo < text.size()) {
            ++cutTo;
        }
        std::u16string result;
        result.reserve(text.size() - (cutTo - cutFrom));
        result.append(text.substr(0, cutFrom));
        result.append(text.substr(cutTo));
        return {std::move(result), ToggleAction::Removed};
    }

    std::u16string result;
    result.reserve(text.size() + 1 + value.size());
    result.append(text);
    if (!text.empty() && text.back() != kSeparator) result.push_back(kSeparator);
    result.append(value);
    return {std::move(result), ToggleAction::Appended};
}

} // namespace envedit

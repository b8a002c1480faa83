#include "toggle_rule.h"

#include "utf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace envedit {
namespace {

// Texts in UTF-8 here, UTF-16 for the rule.
struct Case {
    std::string text;
    std::string value;
    std::string expected;
    ToggleAction action;
};

void expectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\", value \"" + c.value + "\"");
        const ToggleResult result = toggleValue(utf16FromUtf8(c.text), utf16FromUtf8(c.value));
        EXPECT_EQ(result.text, utf16FromUtf8(c.expected)) << utf8FromUtf16(result.text);
        EXPECT_EQ(result.action, c.action);
    }
}

constexpr ToggleAction kRemoved = ToggleAction::Removed;
constexpr ToggleAction kAppended = ToggleAction::Appended;

TEST(ToggleRule, RemovesPresentValuesAndAppendsMissingOnes) {
    expectCases({
        {"", "V", "V", kAppended},
        {"A;B;C", "B", "A;;C", kRemoved},
        {"A;B", "B", "A;", kRemoved},
        {"A;B", "A", ";B", kRemoved},
        {"B", "B", "", kRemoved},
        {"A;B", "C", "A;B;C", kAppended},
        {"A;", "C", "A;;C", kAppended},
        {"A;B;A", "A", ";B;A", kRemoved},
        {"a;B", "A", "a;B;A", kAppended},
        // Out again after in: the separator added on the way in stays.
        {"A;B;C", "C", "A;B;", kRemoved},
    });
}

TEST(ToggleRule, EmptyValueIsFoundAtTheStartAndChangesNothing) {
    expectCases({
        {"", "", "", kRemoved},
        {"A;B", "", "A;B", kRemoved},
        {";A", "", ";A", kRemoved},
    });
}

TEST(ToggleRule, MatchesOnlyWholeEntries) {
    expectCases({
        {"AB;C", "A", "AB;C;A", kAppended},
        {"C:\\Tools\\bin", "C:\\Tools", "C:\\Tools\\bin;C:\\Tools", kAppended},
        {"C:\\Tools\\bin;C:\\Tools;D", "C:\\Tools", "C:\\Tools\\bin;;D", kRemoved},
        {"X:\\C:\\Tools", "C:\\Tools", "X:\\C:\\Tools;C:\\Tools", kAppended},
        {"BB;B", "B", "BB;", kRemoved},
        // A value holding separators matches the same run of entries, never across entries.
        {"A;B;C;D", "B;C", "A;;D", kRemoved},
        {"AB;CD", "B;C", "AB;CD;B;C", kAppended},
        {"A;BB;C", "B;C", "A;BB;C;B;C", kAppended},
    });
}

TEST(ToggleRule, FindsAWholeEntryThatOverlapsAnEarlierCandidate) {
    expectCases({
        // "A;A" is first found inside "BA;A", then as the last two entries.
        {"BA;A;A", "A;A", "BA;", kRemoved},
        {"BA;A;A;C", "A;A", "BA;;C", kRemoved},
        {"CAB;AB;AB", "AB;AB", "CAB;", kRemoved},
        {"AAA;AA", "AA", "AAA;", kRemoved},
        {"БЖ;Ж;Ж", "Ж;Ж", "БЖ;", kRemoved},
        // Overlapping candidates none of which is whole.
        {"BA;A;AB", "A;A", "BA;A;AB;A;A", kAppended},
    });
}

TEST(ToggleRule, WorksOnEveryCharacterUnitByUnit) {
    expectCases({
        {"C:\\日本語;C:\\Café;C:\\Tools", "C:\\Tools", "C:\\日本語;C:\\Café;", kRemoved},
        {"C:\\日本;C:\\Tools", "C:\\中国", "C:\\日本;C:\\Tools;C:\\中国", kAppended},
        {"C:\\日本;C:\\中国", "C:\\中国", "C:\\日本;", kRemoved},
        {"Путь;путь", "путь", "Путь;", kRemoved},
        {"Путь", "ПУТЬ", "Путь;ПУТЬ", kAppended},
        // No normalisation: é as one character and as e with a combining accent differ.
        {"Caf\u00e9", "Cafe\u0301", "Caf\u00e9;Cafe\u0301", kAppended},
        // A character outside the BMP is two units; it matches only whole.
        {"\U0001D11E;A", "\U0001D11E", ";A", kRemoved},
        {"\U0001D11E;A", "\U0001D11F", "\U0001D11E;A;\U0001D11F", kAppended},
    });
}

} // namespace
} // namespace envedit

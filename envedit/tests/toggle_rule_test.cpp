#include "toggle_rule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace envedit {
namespace {

struct Case {
    std::string text;
    std::string value;
    std::string expected;
    ToggleAction action;
};

void expectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE("text \"" + c.text + "\", value \"" + c.value + "\"");
        const ToggleResult result = toggleValue(c.text, c.value);
        EXPECT_EQ(result.text, c.expected);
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

} // namespace
} // namespace envedit

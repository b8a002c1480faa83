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
constexpr ToggleAction kUnchanged = ToggleAction::Unchanged;

TEST(ToggleRule, RemovesPresentValuesAndAppendsMissingOnes) {
    expectCases({
        {"", "V", "V", kAppended},
        {"A;B;C", "B", "A;C", kRemoved},
        {"A;B", "B", "A", kRemoved},
        {"A;B", "A", "B", kRemoved},
        {"B", "B", "", kRemoved},
        {"A;B", "C", "A;B;C", kAppended},
        {"A;B;A", "A", "B;A", kRemoved},
        {"a;B", "A", "a;B;A", kAppended},
        {"A;B;C", "C", "A;B", kRemoved},
    });
}

TEST(ToggleRule, ARemovalTakesOneSeparatorAndAnAppendAddsOneOnlyWhereNoneEndsTheText) {
    expectCases({
        // The separator before the entry goes, or the one after it for the first entry.
        {"A;;C", "C", "A;", kRemoved},
        {"A;;C", "A", ";C", kRemoved},
        {"A;;B;;C", "B", "A;;;C", kRemoved},
        {";A", "A", "", kRemoved},
        {"A;", "A", "", kRemoved},
        {";A;", "A", ";", kRemoved},
        {";;", "A", ";;A", kAppended},
        // A text that already ends in a separator gets none more.
        {"A;", "C", "A;C", kAppended},
        {";", "C", ";C", kAppended},
        {"%SystemRoot%;C:\\A;;;", "C:\\B", "%SystemRoot%;C:\\A;;;C:\\B", kAppended},
        {"%SystemRoot%;C:\\A;;;C:\\B", "C:\\B", "%SystemRoot%;C:\\A;;", kRemoved},
    });
}

TEST(ToggleRule, AppendingAndRemovingAgainGivesBackTheText) {
    const std::vector<std::string> texts = {
        "",
        "A",
        "A;B",
        "A;;C",
        ";A",
        "B;A;B",
        "AB;C",
        "W;A;W",
        "%SystemRoot%;C:\\A",
        "C:\\Tools\\bin",
        "Путь;\U0001D11E",
    };
    for (const std::string& text : texts) {
        for (const std::string value : {"V", "C:\\Tools", "Ж"}) {
            SCOPED_TRACE("text \"" + text + "\", value \"" + value + "\"");
            std::u16string current = utf16FromUtf8(text);
            // Ten rounds: nothing accumulates.
            for (int round = 0; round < 10; ++round) {
                const ToggleResult in = toggleValue(current, utf16FromUtf8(value));
                ASSERT_EQ(in.action, kAppended) << utf8FromUtf16(current);
                const ToggleResult out = toggleValue(in.text, utf16FromUtf8(value));
                ASSERT_EQ(out.action, kRemoved);
                current = out.text;
            }
            EXPECT_EQ(current, utf16FromUtf8(text)) << utf8FromUtf16(current);
        }
    }
    // A separator that ends the text is the one exception: it goes with the removal.
    expectCases({{"A;", "V", "A;V", kAppended}, {"A;V", "V", "A", kRemoved}});
}

TEST(ToggleRule, AValueThatIsNotOneEntryLeavesTheTextUnchanged) {
    expectCases({
        {"", "", "", kUnchanged},
        {"A;B", "", "A;B", kUnchanged},
        {";A", "", ";A", kUnchanged},
        {"A;;C", "", "A;;C", kUnchanged},
        {"A;B;C;D", "B;C", "A;B;C;D", kUnchanged},
        {"A;B", "C;D", "A;B", kUnchanged},
        {"A;B", ";", "A;B", kUnchanged},
        {"A;B", "B;", "A;B", kUnchanged},
        {"A;B", ";A", "A;B", kUnchanged},
    });
    EXPECT_EQ(entryProblem(u""), EntryProblem::Empty);
    EXPECT_EQ(entryProblem(u";"), EntryProblem::HoldsSeparator);
    EXPECT_EQ(entryProblem(u"C:\\A;C:\\B"), EntryProblem::HoldsSeparator);
    EXPECT_EQ(entryProblem(u" "), EntryProblem::None);
    EXPECT_EQ(entryProblem(u"C:\\Program Files\\X"), EntryProblem::None);
}

TEST(ToggleRule, MatchesOnlyWholeEntries) {
    expectCases({
        {"AB;C", "A", "AB;C;A", kAppended},
        {"C:\\Tools\\bin", "C:\\Tools", "C:\\Tools\\bin;C:\\Tools", kAppended},
        {"C:\\Tools\\bin;C:\\Tools;D", "C:\\Tools", "C:\\Tools\\bin;D", kRemoved},
        {"C:\\Tools;C:\\Tools\\bin", "C:\\Tools", "C:\\Tools\\bin", kRemoved},
        {"X:\\C:\\Tools", "C:\\Tools", "X:\\C:\\Tools;C:\\Tools", kAppended},
        {"BB;B", "B", "BB", kRemoved},
        {"B;BB", "B", "BB", kRemoved},
        {"AAA;AA", "AA", "AAA", kRemoved},
        {"A;B ", "B", "A;B ;B", kAppended},
        {"БЖ;Ж;Ж", "Ж", "БЖ;Ж", kRemoved},
    });
}

TEST(ToggleRule, WorksOnEveryCharacterUnitByUnit) {
    expectCases({
        {"C:\\日本語;C:\\Café;C:\\Tools", "C:\\Tools", "C:\\日本語;C:\\Café", kRemoved},
        {"C:\\日本;C:\\Tools", "C:\\中国", "C:\\日本;C:\\Tools;C:\\中国", kAppended},
        {"C:\\日本;C:\\中国", "C:\\中国", "C:\\日本", kRemoved},
        {"Путь;путь", "путь", "Путь", kRemoved},
        {"Путь", "ПУТЬ", "Путь;ПУТЬ", kAppended},
        // No normalisation: é as one character and as e with a combining accent differ.
        {"Caf\u00e9", "Cafe\u0301", "Caf\u00e9;Cafe\u0301", kAppended},
        // A character outside the BMP is two units; it matches only whole.
        {"\U0001D11E;A", "\U0001D11E", "A", kRemoved},
        {"\U0001D11E;A", "\U0001D11F", "\U0001D11E;A;\U0001D11F", kAppended},
    });
}

} // namespace
} // namespace envedit

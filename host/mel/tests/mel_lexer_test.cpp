#include "mel_lexer.h"

#include <gtest/gtest.h>

#include <string>

namespace qel::mel {
namespace {

// Tokens as "Kind(text)@line", space separated, End left out.
std::string describe(const LexResult& r) {
    if (r.error) return "error@" + std::to_string(r.error->line) + ": " + r.error->message;
    std::string out;
    for (const Token& t : r.tokens) {
        const char* kind = "";
        switch (t.kind) {
        case TokenKind::Word:
            kind = "W";
            break;
        case TokenKind::Number:
            kind = "N";
            break;
        case TokenKind::String:
            kind = "S";
            break;
        case TokenKind::Flag:
            kind = "F";
            break;
        case TokenKind::End:
            continue;
        default:
            kind = "P";
            break;
        }
        if (!out.empty()) out += ' ';
        out += std::string(kind) + "(" + t.text + ")@" + std::to_string(t.line);
    }
    return out;
}

struct LexCase {
    const char* name;
    const char* input;
    const char* expected;
};

void PrintTo(const LexCase& c, std::ostream* os) {
    *os << c.name;
}

class LexTable : public testing::TestWithParam<LexCase> {};

TEST_P(LexTable, Tokens) {
    EXPECT_EQ(describe(lex(GetParam().input)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lexer, LexTable,
    testing::Values(
        LexCase{"NegativeNumbersVersusFlags", "setAttr -v -1.5 -n -.5 -x1 - -- 1e-3 2E+4 1e 3. a-b",
                "W(setAttr)@1 F(-v)@1 N(-1.5)@1 F(-n)@1 N(-.5)@1 F(-x1)@1 W(-)@1 W(--)@1 "
                "N(1e-3)@1 N(2E+4)@1 W(1e)@1 N(3.)@1 W(a-b)@1"},
        LexCase{"NamesAndPaths", "source /tmp/dir/x.mel node1.attr |grp|n1 C:/a",
                "W(source)@1 W(/tmp/dir/x.mel)@1 W(node1.attr)@1 W(|grp|n1)@1 W(C:/a)@1"},
        LexCase{"Punctuation", "global proc f(){x;}",
                "W(global)@1 W(proc)@1 W(f)@1 P(()@1 P())@1 P({)@1 W(x)@1 P(;)@1 P(})@1"},
        LexCase{"CommentsAndLines", "a; // c ; d\n/* x\n y */ b;\r\nc",
                "W(a)@1 P(;)@1 W(b)@3 P(;)@3 W(c)@4"},
        LexCase{"LoneCrEndsALine", "a; // c\rb;\r\rc /* x\r y */ d\r\ne",
                "W(a)@1 P(;)@1 W(b)@2 P(;)@2 W(c)@4 W(d)@5 W(e)@6"},
        LexCase{"CommentEndsBareRun", "print 5// x\nprint 6/*y*/;",
                "W(print)@1 N(5)@1 W(print)@2 N(6)@2 P(;)@2"},
        LexCase{"Escapes", R"(print "a\tb\nc\"d\\e\qf" "" x"y")",
                "W(print)@1 S(a\tb\nc\"d\\eqf)@1 S()@1 W(x)@1 S(y)@1"},
        LexCase{"UnterminatedString", "a;\nprint \"abc", "error@2: Unterminated string"},
        LexCase{"StringEndsAtLineBreak", "print \"ab\ncd\";", "error@1: Unterminated string"},
        LexCase{"StringEndsAtLoneCr", "print \"ab\rcd\";", "error@1: Unterminated string"},
        LexCase{"BackslashAtEnd", "print \"ab\\", "error@1: Unterminated string"},
        LexCase{"UnterminatedComment", "a;\n/* open\n\n", "error@2: Unterminated comment"}),
    [](const testing::TestParamInfo<LexCase>& param) { return param.param.name; });

} // namespace
} // namespace qel::mel

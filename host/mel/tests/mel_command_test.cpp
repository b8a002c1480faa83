#include "mel_command.h"

#include <gtest/gtest.h>

namespace qel::mel {
namespace {

const CommandSpec kSpec{
    {{"name", "n", 1}, {"type", "typ", 1}, {"force", "f", 0}, {"vec", "v", 3}}, 1, 2};

// Binds the arguments of "cmd ARGS" and describes the outcome.
std::string bind(const std::string& args) {
    const ParseResult parsed = parse("cmd " + args);
    if (parsed.error) return "syntax";
    const Invocation& call = std::get<Invocation>(parsed.script.statements.at(0));
    try {
        const CommandArgs a = bindArguments(call, kSpec);
        std::string out;
        for (const Argument& p : a.positional())
            out += "[" + p.text() + "]";
        if (a.has("n")) out += " name=" + a.value("name").text();
        if (a.has("type")) out += " typ=" + a.value("typ").text();
        if (a.has("force")) out += " f*" + std::to_string(a.occurrences("f"));
        for (const Argument& v : a.values("v"))
            out += " v=" + v.text();
        return out;
    } catch (const MelError& e) {
        return std::string("error@") + std::to_string(e.line()) + ": " + e.what();
    }
}

TEST(BindArguments, FlagsByShortOrLongNameAndPositionalAnywhere) {
    const struct {
        const char* args;
        const char* expected;
    } cases[] = {
        {"obj", "[obj]"},
        {"-n a -typ b obj", "[obj] name=a typ=b"},
        {"-name a -type \"b c\" obj", "[obj] name=a typ=b c"},
        {"o1 -f -force o2", "[o1][o2] f*2"},
        {"-n first -n second o", "[o] name=second"},
        {"-v 1 -2.5 x o", "[o] v=1 v=-2.5 v=x"},
        {"-n -5 o", "[o] name=-5"}, // a negative number is a value, not a flag
        {"o -foo", "error@1: Invalid flag: -foo"},
        {"-N a o", "error@1: Invalid flag: -N"},
        {"o -n", "error@1: Flag -n needs a value"},
        {"-name -f o", "error@1: Flag -name needs a value"},
        {"-v 1 2 o", "error@0: Wrong number of arguments on call to cmd"}, // o became a value
        {"o -v 1 -f 2", "error@1: Flag -v needs 3 values"},
        {"-f", "error@0: Wrong number of arguments on call to cmd"},
        {"a b c", "error@0: Wrong number of arguments on call to cmd"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bind(c.args), c.expected) << c.args;
}

TEST(BindArguments, ErrorNamesTheFlagLine) {
    const ParseResult parsed = parse("cmd o\n  -bad;");
    try {
        bindArguments(std::get<Invocation>(parsed.script.statements.at(0)), kSpec);
        FAIL() << "no error";
    } catch (const MelError& e) {
        EXPECT_EQ(e.line(), 2u);
    }
}

// Each text is read as a Number token unless it is quoted.
std::string read(const char* text, const char* as) {
    const ParseResult parsed = parse(std::string("cmd ") + text);
    const Token& t = std::get<Invocation>(parsed.script.statements.at(0)).arguments.at(0);
    const Argument a(t.kind, t.text, t.line);
    try {
        const std::string kind = as;
        if (kind == "int") return std::to_string(a.asInt());
        if (kind == "double") return Value::ofDouble(a.asDouble()).format();
        if (kind == "float") return Value::ofFloat(a.asFloat()).format();
        if (kind == "bool") return a.asBool() ? "true" : "false";
        return a.toValue().format() + (a.toValue().kind() == Value::Kind::Int ? " int" : "");
    } catch (const MelError& e) {
        return e.what();
    }
}

TEST(BindArguments, QueryModeFlagsTakeNoValuesAndAnyFlagsArePassedOver) {
    CommandSpec queryable{{{"query", "q", 0}, {"minTime", "min", 1}}, 0, 1};
    queryable.queryable = true;
    CommandSpec anything;
    anything.anyFlags = true;
    const struct {
        const CommandSpec& spec;
        const char* args;
        const char* expected;
    } cases[] = {
        {queryable, "-min 5", "min=5"},
        {queryable, "-q -min", "q min"},
        {queryable, "-min -query", "q min"},
        {queryable, "-min -q 5", "q min [5]"},
        {kSpec, "-n -q obj", "error@1: Flag -n needs a value"},
        {anything, "-title \"a b\" -wh 1 2 win", "[a b][1][2][win]"},
        {anything, "", ""},
    };
    for (const auto& c : cases) {
        const ParseResult parsed = parse("cmd " + std::string(c.args));
        ASSERT_FALSE(parsed.error) << c.args;
        std::string out;
        try {
            const CommandArgs a =
                bindArguments(std::get<Invocation>(parsed.script.statements.at(0)), c.spec);
            for (const FlagSpec& f : c.spec.flags)
                if (a.has(f.longName))
                    out += (out.empty() ? "" : " ") + f.shortName +
                           (a.values(f.longName).empty() ? "" : "=" + a.value(f.longName).text());
            std::string positional;
            for (const Argument& p : a.positional())
                positional += "[" + p.text() + "]";
            out += (out.empty() || positional.empty() ? "" : " ") + positional;
        } catch (const MelError& e) {
            out = std::string("error@") + std::to_string(e.line()) + ": " + e.what();
        }
        EXPECT_EQ(out, c.expected) << c.args;
    }
}

TEST(Argument, TypedReads) {
    const struct {
        const char* text;
        const char* as;
        const char* expected;
    } cases[] = {
        {"42", "int", "42"},
        {"-7", "int", "-7"},
        {"1.5", "int", "Invalid argument \"1.5\": expected an integer"},
        {"abc", "int", "Invalid argument \"abc\": expected an integer"},
        {"\"3\"", "int", "Invalid argument \"3\": expected an integer"},
        {"99999999999", "int", "Integer out of range: 99999999999"},
        {"-2.5e-1", "double", "-0.25"},
        {"3", "double", "3"},
        {"1e999", "double",
         "Number out of range: 1e999 is larger than the largest number, 1.7976931348623157e+308"},
        {"-1e-400", "double", "-0"},
        {"node.tx", "double", "Invalid argument \"node.tx\": expected a number"},
        {"0.3", "float", "0.3"},
        {"0", "bool", "false"},
        {"0.5", "bool", "true"},
        {"on", "bool", "true"},
        {"no", "bool", "false"},
        {"maybe", "bool", "Invalid argument \"maybe\": expected a boolean"},
        {"12", "value", "12 int"},
        {"99999999999", "value", "99999999999"},
        {"0.30", "value", "0.3"},
        {"word", "value", "word"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read(c.text, c.as), c.expected) << c.text << " " << c.as;
}

} // namespace
} // namespace qel::mel

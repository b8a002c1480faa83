// An interpreter writing to strings, with a few commands that stand in for scene commands.
#pragma once

#include "mel_interpreter.h"

#include <sstream>
#include <string>

namespace qel::mel::testing_support {

// value KIND: returns a value of the named kind ("none" returns nothing).
// warn: prints a warning and succeeds. fail: fails with "it failed".
inline void registerStandIns(Interpreter& in) {
    in.registerCommand("value", CommandSpec{{}, 1, 1}, [](const CommandArgs& args, Interpreter&) {
        const std::string kind = args.at(0).text();
        if (kind == "int") return CommandResult::ok(Value::ofInt(42));
        if (kind == "float") return CommandResult::ok(Value::ofFloat(0.3f));
        if (kind == "double") return CommandResult::ok(Value::ofDouble(3.1415929794311523));
        if (kind == "bool") return CommandResult::ok(Value::ofBool(true));
        if (kind == "strings") return CommandResult::ok(Value::ofStrings({"n1", "n2"}));
        if (kind == "compound")
            return CommandResult::ok(Value::ofFloats({0.5f, 1.0f, 0.009999999776482582f}));
        return CommandResult::ok();
    });
    in.registerCommand("warn", CommandSpec{}, [](const CommandArgs&, Interpreter& i) {
        i.warning("careful");
        return CommandResult::ok();
    });
    in.registerCommand("fail", CommandSpec{}, [](const CommandArgs&, Interpreter&) {
        return CommandResult::error("it failed");
    });
}

struct CapturedInterpreter {
    std::ostringstream out;
    std::ostringstream err;
    Interpreter in{out, err};
    CapturedInterpreter() { registerStandIns(in); }
};

} // namespace qel::mel::testing_support

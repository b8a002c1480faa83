#include "mel_language_commands.h"

#include "mel_interpreter.h"

#include <ostream>

namespace qel::mel {

void registerLanguageCommands(Interpreter& interpreter) {
    // print writes exactly its argument: no line break is added.
    interpreter.registerCommand(
        "print", CommandSpec{{}, 1, 1}, [](const CommandArgs& args, Interpreter& in) {
            const Argument& a = args.at(0);
            in.output() << (a.kind() == TokenKind::Number ? a.toValue().format() : a.text());
            return CommandResult::ok();
        });
    interpreter.registerCommand(
        "source", CommandSpec{{}, 1, 1},
        [](const CommandArgs& args, Interpreter& in) { return in.source(args.at(0).text()); });
    interpreter.registerCommand("catch", CommandSpec{{}, 1, 1},
                                [](const CommandArgs& args, Interpreter& in) {
                                    const Evaluation run = in.evaluateInPlace(args.at(0).text());
                                    return CommandResult::ok(Value::ofInt(run.ok ? 0 : 1));
                                });
}

} // namespace qel::mel

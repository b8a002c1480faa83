// undo and redo: the plug-in commands that are undoable, newest first (qelhost::undoLastCommand).
#include "batch_commands.h"
#include "batch_session.h"

#include <qelhost/commands.h>

namespace qel::batch {

namespace {

CommandResult step(bool undoing, Interpreter& interp) {
    std::string name, why;
    const qelhost::UndoOutcome outcome =
        undoing ? qelhost::undoLastCommand(&name, &why) : qelhost::redoLastCommand(&name, &why);
    switch (outcome) {
    case qelhost::UndoOutcome::Done:
        interp.output() << (undoing ? "// Undo: " : "// Redo: ") << name << " //\n";
        break;
    case qelhost::UndoOutcome::NothingLeft:
        interp.warning(undoing ? "There are no more commands to undo."
                               : "There are no more commands to redo.");
        break;
    case qelhost::UndoOutcome::Failed:
        return CommandResult::error(why);
    }
    return CommandResult::ok();
}

} // namespace

void registerUndoCommands(Session& session) {
    Interpreter& in = session.interpreter();
    in.registerCommand("undo", CommandSpec{{}, 0, 0},
                       [](const CommandArgs&, Interpreter& interp) { return step(true, interp); });
    in.registerCommand("redo", CommandSpec{{}, 0, 0},
                       [](const CommandArgs&, Interpreter& interp) { return step(false, interp); });
}

} // namespace qel::batch

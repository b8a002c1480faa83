// The commands that belong to the language itself rather than to the scene: print, source,
// and catch "COMMANDS", which runs the commands, lets an error in them be printed without
// ending the calling script, and returns 1 if there was one (0 otherwise). The host's catch
// takes an expression; without expressions, this subset takes the commands as a string.
#pragma once

namespace qel::mel {

class Interpreter;

void registerLanguageCommands(Interpreter& interpreter);

} // namespace qel::mel

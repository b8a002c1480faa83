// The commands that belong to the language itself rather than to the scene: print, source.
#pragma once

namespace qel::mel {

class Interpreter;

void registerLanguageCommands(Interpreter& interpreter);

} // namespace qel::mel

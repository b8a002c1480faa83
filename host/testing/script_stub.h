// A small stand-in for the script language, for tests and benchmarks that run plug-ins without
// the batch host, recording nothing of its own (the host keeps the command log): enough for
// what the plug-ins' creators run. It reads commands with the language's own lexer and knows
// `ls` (optionally `-type/-typ TYPE`), `print "TEXT"` (to stdout) and procedures defined here,
// called by bare name. It runs no script files: `source` fails, saying so. Anything else is an
// unknown procedure. Messages are worded and shown as the language shows them.
#pragma once

#include <qelhost/commands.h>

#include <functional>
#include <map>
#include <string>

namespace qelhost::testing {

class ScriptStub : public CommandInterpreter {
public:
    MStatus execute(const std::string& command, CommandValue& result, bool displayEnabled) override;
    void display(Message kind, const std::string& text) override;

    void defineProcedure(const std::string& name, std::function<MStatus()> body);
    void removeProcedure(const std::string& name);

private:
    std::map<std::string, std::function<MStatus()>> procedures_;
};

// The process's stub, installed as the host's interpreter unless another one is installed.
ScriptStub& installScriptStub();

// Define or remove a procedure of the process's stub (installing it as above).
void defineProcedure(const std::string& name, std::function<MStatus()> body);
void removeProcedure(const std::string& name);

} // namespace qelhost::testing

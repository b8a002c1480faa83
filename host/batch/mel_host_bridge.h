// Routes the host API's MGlobal::executeCommand and MGlobal::display… into the batch host's MEL
// interpreter, so a plug-in's `print` banners, `ls` queries and `source` calls run exactly as a
// script's do, and its messages share the script's streams.
#pragma once

#include "mel_interpreter.h"

#include <qelhost/commands.h>

#include <set>
#include <string>

namespace qel::batch {

class MelHostBridge : public qelhost::CommandInterpreter {
public:
    explicit MelHostBridge(mel::Interpreter& interpreter) : interpreter_(interpreter) {}

    // Runs the text in place of the script's statement that led to it (its messages are
    // located there); the result is echoed only when display is on.
    MStatus execute(const std::string& command, qelhost::CommandValue& result,
                    bool displayEnabled) override;
    // Messages show as the script's own do: info on the output, the rest located on the
    // error stream.
    void display(Message kind, const std::string& text) override;
    // A plug-in's command may take no name the script language has (Interpreter::isLanguageName).
    bool hasCommand(const std::string& name) const override;
    // The script runs a plug-in's command as the host's own: its arguments as written, flags
    // read by the command; its result a script value; its failure the statement's error.
    void pluginCommandAdded(const std::string& name) override;
    void pluginCommandRemoved(const std::string& name) override;

    // Errors shown for plug-ins so far: their commands that failed and their error messages,
    // outside a catch. A plug-in may go on regardless, yet the user's run had an error.
    std::size_t errorsShown() const { return errors_; }

private:
    mel::Interpreter& interpreter_;
    std::size_t errors_ = 0;
    std::size_t errorMessages_ = 0; // errors shown for plug-ins, caught or not
    std::set<std::string, std::less<>> pluginCommands_;
};

// The host API's form of a MEL value: numbers stay numbers, arrays become string arrays.
qelhost::CommandValue toCommandValue(const mel::Value& value);
// A plug-in command's result as a script value: ints, doubles and strings, and arrays of them.
mel::Value toMelValue(const qelhost::CommandValue& value);

} // namespace qel::batch

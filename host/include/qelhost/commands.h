// Where MGlobal::executeCommand sends script commands and MGlobal::display… their messages:
// to the one interpreter installed (the batch host's script language, or a test's stand-in).
#pragma once

#include <maya/MStatus.h>
#include <maya/MTypes.h>

#include <cstddef>
#include <string>
#include <vector>

namespace qelhost {

// What a command gave back, in the forms MGlobal::executeCommand returns.
// An array of numbers is IntArray or DoubleArray with its numbers in numberArray and, as any
// array, its items' text in arrayValue.
struct CommandValue {
    enum class Kind { None, Int, Double, String, StringArray, IntArray, DoubleArray };
    Kind kind = Kind::None;
    int intValue = 0;
    double doubleValue = 0.0;
    std::string stringValue;
    std::vector<std::string> arrayValue;
    std::vector<double> numberArray;
};

class QEL_HOST_API CommandInterpreter {
public:
    virtual ~CommandInterpreter();
    virtual MStatus execute(const std::string& command, CommandValue& result,
                            bool displayEnabled) = 0;
    enum class Message { Info, Warning, Error };
    // MGlobal::displayInfo, displayWarning and displayError.
    virtual void display(Message kind, const std::string& text) = 0;
    // Whether the interpreter has a command of that name: a plug-in's command may not take it.
    virtual bool hasCommand(const std::string& name) const;
    // A plug-in's command came (it runs through runPluginCommand) or went.
    virtual void pluginCommandAdded(const std::string& name);
    virtual void pluginCommandRemoved(const std::string& name);
};

// Installs the interpreter; null uninstalls it. The plug-ins' commands registered already are
// added to it. With none installed, executeCommand fails with
// an error on stderr (nothing can run the command), and messages go to stdout and stderr.
QEL_HOST_API void setCommandInterpreter(CommandInterpreter* interpreter);
// The interpreter installed, or null.
QEL_HOST_API CommandInterpreter* commandInterpreter();

// Runs a plug-in's registered command: a new command object from its creator, its doIt
// given the arguments as written (flags with their dash); `result` is what it set with
// MPxCommand::setResult and appendToResult. An undoable command is kept for undo; any other
// is deleted. Unknown names fail with kNotFound.
QEL_HOST_API MStatus runPluginCommand(const std::string& name,
                                      const std::vector<std::string>& arguments,
                                      CommandValue& result);

// Undo and redo cover the plug-in commands that said they are undoable, newest first, up to
// kUndoQueueLength of them; nothing else the host does is undone. Running one clears what
// could be redone; replacing the scene (clearScene) or unloading the command's plug-in
// forgets them.
constexpr std::size_t kUndoQueueLength = 50;
enum class UndoOutcome { Done, NothingLeft, Failed };
// *name: the command as it was run (MPxCommand::commandString). Failed: its undoIt (redoIt)
// failed; it is forgotten, and *why says so.
QEL_HOST_API UndoOutcome undoLastCommand(std::string* name, std::string* why);
QEL_HOST_API UndoOutcome redoLastCommand(std::string* name, std::string* why);
QEL_HOST_API void flushUndoQueue();

// What reached MGlobal::executeCommand, oldest first, while logging is on (tests turn it on;
// it is off by default, so nothing grows with the commands a session runs).
struct CommandRecord {
    std::string command;
    CommandValue::Kind resultForm;
    bool displayEnabled;
    bool undoEnabled;
    MStatus status;
};
QEL_HOST_API const std::vector<CommandRecord>& commandLog();
QEL_HOST_API void clearCommandLog();
// Turning logging off also empties the log.
QEL_HOST_API void setCommandLogging(bool on);

} // namespace qelhost

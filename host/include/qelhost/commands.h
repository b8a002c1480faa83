// Where MGlobal::executeCommand sends script commands.
#pragma once

#include <maya/MStatus.h>
#include <maya/MTypes.h>

#include <functional>
#include <string>
#include <vector>

namespace qelhost {

struct CommandResult {
    enum class Kind { None, Int, Double, String, StringArray };
    Kind kind = Kind::None;
    int intValue = 0;
    double doubleValue = 0.0;
    std::string stringValue;
    std::vector<std::string> arrayValue;
};

class QEL_HOST_API CommandInterpreter {
public:
    virtual ~CommandInterpreter();
    virtual MStatus execute(const std::string& command, CommandResult& result,
                            bool displayEnabled) = 0;
};

// Installs the interpreter that runs commands; null restores the built-in one.
QEL_HOST_API void setCommandInterpreter(CommandInterpreter* interpreter);
QEL_HOST_API CommandInterpreter& commandInterpreter();

// What reached MGlobal::executeCommand, oldest first.
struct CommandRecord {
    std::string command;
    CommandResult::Kind resultForm;
    bool displayEnabled;
    bool undoEnabled;
    MStatus status;
};
QEL_HOST_API const std::vector<CommandRecord>& commandLog();
QEL_HOST_API void clearCommandLog();

// The built-in interpreter knows `ls -type/-typ T`, `print "..."`, `source "file"` (folders of
// MAYA_SCRIPT_PATH) and procedures defined here; anything else is an unknown procedure.
QEL_HOST_API void defineProcedure(const std::string& name, std::function<MStatus()> body);
QEL_HOST_API void removeProcedure(const std::string& name);

} // namespace qelhost

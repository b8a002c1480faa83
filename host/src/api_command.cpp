// Plug-ins' commands: their registry, each call's command object and result, the undo and
// redo queues; MPxCommand and MArgList.
#include "host_state.h"
#include "numeric_cast.h"

#include <qelhost/commands.h>

#include <maya/MAngle.h>
#include <maya/MArgList.h>
#include <maya/MArgParser.h>
#include <maya/MDistance.h>
#include <maya/MDoubleArray.h>
// The host implements the function set; only plug-ins export an API version.
#define MNoVersionString
#include <maya/MFnPlugin.h>
#include <maya/MGlobal.h>
#include <maya/MIntArray.h>
#include <maya/MMatrix.h>
#include <maya/MPoint.h>
#include <maya/MPxCommand.h>
#include <maya/MStringArray.h>
#include <maya/MSyntax.h>
#include <maya/MTime.h>
#include <maya/MVector.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <deque>
#include <memory>

namespace qelhost {

namespace {

struct RegisteredCommand {
    std::string name;
    MCreatorFunction creator = nullptr;
    PluginImpl* plugin = nullptr;
    std::shared_ptr<const MSyntax> syntax; // null: the command reads its MArgList itself
};

std::vector<RegisteredCommand>& registry() {
    static std::vector<RegisteredCommand> r;
    return r;
}

const RegisteredCommand* findCommand(const std::string& name) {
    for (const RegisteredCommand& c : registry())
        if (c.name == name) return &c;
    return nullptr;
}

// A command object made by a plug-in's creator; deleted as plug-in code runs.
struct CommandDeleter {
    void operator()(MPxCommand* command) const {
        const ScopedCount calling(state().pluginCalls);
        delete command;
    }
};
using CommandPtr = std::unique_ptr<MPxCommand, CommandDeleter>;

struct KeptCommand {
    CommandPtr command;
    std::string name;
    PluginImpl* plugin = nullptr;
};

struct UndoQueues {
    std::deque<KeptCommand> undo; // newest last
    std::vector<KeptCommand> redo;
};

UndoQueues& queues() {
    static UndoQueues q;
    return q;
}

// The plug-ins whose commands' doIt, undoIt or redoIt run now, innermost last; and the
// results those calls are making.
struct RunningCommand {
    PluginImpl* plugin;
    std::string name;
};

std::vector<RunningCommand>& runningCommands() {
    static std::vector<RunningCommand> r;
    return r;
}

std::vector<CommandValue>& results() {
    static std::vector<CommandValue> r;
    return r;
}

// Set outside any command (a plug-in's own use) goes nowhere the script sees.
CommandValue& currentResult() {
    static CommandValue outside;
    return results().empty() ? outside : results().back();
}

class Running {
public:
    Running(PluginImpl* plugin, const std::string& name) {
        runningCommands().push_back(RunningCommand{plugin, name});
        results().emplace_back();
    }
    ~Running() {
        runningCommands().pop_back();
        results().pop_back();
    }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;
};

// Forgets queued commands for which `drop` holds.
template <typename Pred> void dropKept(Pred drop) {
    UndoQueues& q = queues();
    // Taken out first, destroyed last: their destructors may run commands.
    std::vector<KeptCommand> gone;
    const auto take = [&](auto& list) {
        for (auto& k : list)
            if (drop(k)) gone.push_back(std::move(k));
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [](const KeptCommand& k) { return !k.command; }),
                   list.end());
    };
    take(q.redo);
    take(q.undo);
}

using Kind = CommandValue::Kind;

bool isArrayKind(Kind k) {
    return k == Kind::IntArray || k == Kind::DoubleArray || k == Kind::StringArray;
}

std::string numberText(double v) {
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

// Appends one item, turning a single value into an array of it first; ints join doubles as
// doubles, and any string makes every item a string.
void append(CommandValue& r, Kind itemKind, double number, const std::string& text) {
    if (!isArrayKind(r.kind)) {
        CommandValue array;
        switch (r.kind) {
        case Kind::None:
            array.kind = itemKind == Kind::String ? Kind::StringArray
                         : itemKind == Kind::Int  ? Kind::IntArray
                                                  : Kind::DoubleArray;
            break;
        case Kind::Int:
            array.kind = Kind::IntArray;
            array.numberArray.push_back(r.intValue);
            array.arrayValue.push_back(std::to_string(r.intValue));
            break;
        case Kind::Double:
            array.kind = Kind::DoubleArray;
            array.numberArray.push_back(r.doubleValue);
            array.arrayValue.push_back(numberText(r.doubleValue));
            break;
        default:
            array.kind = Kind::StringArray;
            array.arrayValue.push_back(r.stringValue);
            break;
        }
        r = std::move(array);
    }
    if (itemKind == Kind::String || r.kind == Kind::StringArray) {
        r.kind = Kind::StringArray;
        r.numberArray.clear();
    } else if (itemKind == Kind::Double) {
        r.kind = Kind::DoubleArray;
    }
    if (r.kind != Kind::StringArray) r.numberArray.push_back(number);
    r.arrayValue.push_back(text);
}

int& undoDepth() {
    static int d = 0;
    return d;
}

int& redoDepth() {
    static int d = 0;
    return d;
}

MStatus runKept(bool undoing, std::string* name, std::string* why) {
    UndoQueues& q = queues();
    if (undoing ? q.undo.empty() : q.redo.empty()) return MStatus::kNotFound;
    KeptCommand kept;
    if (undoing) {
        kept = std::move(q.undo.back());
        q.undo.pop_back();
    } else {
        kept = std::move(q.redo.back());
        q.redo.pop_back();
    }
    const std::string shown = toStd(kept.command->commandString());
    if (name) *name = shown;
    MStatus status;
    {
        const Running running(kept.plugin, kept.name);
        const ScopedCount asked(undoing ? undoDepth() : redoDepth());
        status = undoing ? kept.command->undoIt() : kept.command->redoIt();
    }
    if (!status) {
        if (why)
            *why = shown + (undoing ? ": undo failed: " : ": redo failed: ") +
                   toStd(status.errorString());
        return status;
    }
    if (undoing)
        q.redo.push_back(std::move(kept));
    else
        q.undo.push_back(std::move(kept));
    return MStatus::kSuccess;
}

UndoOutcome outcomeOf(const MStatus& s) {
    return s                                      ? UndoOutcome::Done
           : s.statusCode() == MStatus::kNotFound ? UndoOutcome::NothingLeft
                                                  : UndoOutcome::Failed;
}

} // namespace

bool CommandInterpreter::hasCommand(const std::string&) const {
    return false;
}
void CommandInterpreter::pluginCommandAdded(const std::string&) {}
void CommandInterpreter::pluginCommandRemoved(const std::string&) {}

void announcePluginCommands(CommandInterpreter& interpreter) {
    for (const RegisteredCommand& c : registry())
        interpreter.pluginCommandAdded(c.name);
}

MStatus registerPluginCommand(PluginImpl* plugin, const std::string& name, MCreatorFunction creator,
                              MCreateSyntaxFunction syntax) {
    if (!plugin || !creator || name.empty()) return MStatus::kInvalidParameter;
    CommandInterpreter* interpreter = commandInterpreter();
    if (findCommand(name) || (interpreter && interpreter->hasCommand(name)))
        return MStatus::kFailure;
    std::shared_ptr<const MSyntax> declared;
    if (syntax) {
        const ScopedCount calling(state().pluginCalls);
        declared = std::make_shared<const MSyntax>(syntax());
    }
    registry().push_back(RegisteredCommand{name, creator, plugin, std::move(declared)});
    if (interpreter) interpreter->pluginCommandAdded(name);
    return MStatus::kSuccess;
}

MStatus deregisterPluginCommand(PluginImpl* plugin, const std::string& name) {
    auto& all = registry();
    const auto it = std::find_if(all.begin(), all.end(), [&](const RegisteredCommand& c) {
        return c.name == name && c.plugin == plugin;
    });
    if (it == all.end()) return MStatus::kNotFound;
    all.erase(it);
    if (CommandInterpreter* interpreter = commandInterpreter())
        interpreter->pluginCommandRemoved(name);
    return MStatus::kSuccess;
}

void dropPluginCommands(PluginImpl& plugin) {
    dropKept([&](const KeptCommand& k) { return k.plugin == &plugin; });
    std::vector<std::string> names;
    for (const RegisteredCommand& c : registry())
        if (c.plugin == &plugin) names.push_back(c.name);
    for (const std::string& name : names)
        (void)deregisterPluginCommand(&plugin, name);
}

bool undoRunning() {
    return undoDepth() > 0;
}

bool redoRunning() {
    return redoDepth() > 0;
}

const std::string& runningCommandName() {
    static const std::string none;
    return runningCommands().empty() ? none : runningCommands().back().name;
}

bool pluginCommandRunning(const PluginImpl& plugin, std::string* command) {
    for (const RunningCommand& r : runningCommands())
        if (r.plugin == &plugin) {
            if (command) *command = r.name;
            return true;
        }
    return false;
}

MStatus runPluginCommand(const std::string& name, const std::vector<std::string>& arguments,
                         CommandValue& result) {
    result = CommandValue();
    const RegisteredCommand* found = findCommand(name);
    if (!found) return MStatus::kNotFound;
    const RegisteredCommand command = *found; // the registry may change while it runs
    CommandPtr object;
    {
        const ScopedCount calling(state().pluginCalls);
        object.reset(static_cast<MPxCommand*>(command.creator()));
    }
    if (!object) return MStatus::kFailure;
    if (command.syntax) QelHostAccess::setSyntax(*object, *command.syntax);
    MStatus status;
    {
        // Not a guarded plug-in call: a command's doIt is where a plug-in edits the scene
        // (deletes nodes, replaces the scene) as the user's own commands do.
        const Running running(command.plugin, name);
        std::string line = name;
        for (const std::string& a : arguments)
            line += " " + a;
        object->setCommandString(toMString(line));
        const MArgList args =
            QelHostAccess::argList(arguments.data(), static_cast<unsigned int>(arguments.size()));
        // A call that does not fit the declared syntax is refused before the command runs.
        if (command.syntax) {
            MStatus fits;
            const MArgParser parser(*command.syntax, args, &fits);
            if (!fits) return fits;
        }
        status = object->doIt(args);
        result = results().back();
    }
    if (status && object->isUndoable()) {
        UndoQueues& q = queues();
        std::vector<KeptCommand> redone = std::move(q.redo);
        q.redo.clear();
        q.undo.push_back(KeptCommand{std::move(object), name, command.plugin});
        std::vector<KeptCommand> oldest;
        while (q.undo.size() > kUndoQueueLength) {
            oldest.push_back(std::move(q.undo.front()));
            q.undo.pop_front();
        }
    }
    return status;
}

UndoOutcome undoLastCommand(std::string* name, std::string* why) {
    return outcomeOf(runKept(true, name, why));
}

UndoOutcome redoLastCommand(std::string* name, std::string* why) {
    return outcomeOf(runKept(false, name, why));
}

void flushUndoQueue() {
    dropKept([](const KeptCommand&) { return true; });
}

} // namespace qelhost

using qelhost::CommandValue;
using Kind = qelhost::CommandValue::Kind;

// ---- MFnPlugin's commands

MStatus MFnPlugin::registerCommand(const MString& commandName, MCreatorFunction creatorFunction,
                                   MCreateSyntaxFunction createSyntaxFunction) {
    return qelhost::registerPluginCommand(qelhost::pluginOf(fnObject(*this)),
                                          qelhost::toStd(commandName), creatorFunction,
                                          createSyntaxFunction);
}

MStatus MFnPlugin::deregisterCommand(const MString& commandName) {
    return qelhost::deregisterPluginCommand(qelhost::pluginOf(fnObject(*this)),
                                            qelhost::toStd(commandName));
}

// ---- MPxCommand

MPxCommand::MPxCommand() : syntax_(nullptr), data_(nullptr), undoable_(false), historyOn_(false) {}
MPxCommand::~MPxCommand() {
    delete syntax_;
}

void QelHostAccess::setSyntax(MPxCommand& command, const MSyntax& syntax) {
    delete command.syntax_;
    command.syntax_ = new MSyntax(syntax);
}

MSyntax MPxCommand::syntax() const {
    return syntax_ ? *syntax_ : MSyntax();
}

MStatus MPxCommand::undoIt() {
    return MStatus::kSuccess;
}
MStatus MPxCommand::redoIt() {
    return MStatus::kSuccess;
}
bool MPxCommand::isUndoable() const {
    return undoable_;
}
bool MPxCommand::hasSyntax() const {
    return syntax_ != nullptr;
}
bool MPxCommand::isHistoryOn() const {
    return historyOn_;
}
MString MPxCommand::commandString() const {
    return commandString_;
}
MStatus MPxCommand::setHistoryOn(bool state) {
    historyOn_ = state;
    return MStatus::kSuccess;
}
MStatus MPxCommand::setCommandString(const MString& str) {
    commandString_ = str;
    return MStatus::kSuccess;
}
MStatus MPxCommand::setUndoable(bool state) {
    undoable_ = state;
    return MStatus::kSuccess;
}
void MPxCommand::displayWarning(const MString& theWarning) {
    MGlobal::displayWarning(theWarning);
}
void MPxCommand::displayError(const MString& theError) {
    MGlobal::displayError(theError);
}
const char* MPxCommand::className() {
    return "MPxCommand";
}
void MPxCommand::setData(void* data) {
    data_ = data;
}

void MPxCommand::clearResult() {
    qelhost::currentResult() = CommandValue();
}
void MPxCommand::setResult(int val) {
    CommandValue r;
    r.kind = Kind::Int;
    r.intValue = val;
    qelhost::currentResult() = r;
}
void MPxCommand::setResult(double val) {
    CommandValue r;
    r.kind = Kind::Double;
    r.doubleValue = val;
    qelhost::currentResult() = r;
}
void MPxCommand::setResult(bool val) {
    setResult(val ? 1 : 0);
}
void MPxCommand::setResult(const char* val) {
    CommandValue r;
    r.kind = Kind::String;
    r.stringValue = val ? val : "";
    qelhost::currentResult() = r;
}
void MPxCommand::setResult(const MString& val) {
    setResult(val.asChar());
}
void MPxCommand::setResult(const MIntArray& val) {
    CommandValue r;
    r.kind = Kind::IntArray;
    qelhost::currentResult() = r;
    for (unsigned int i = 0; i < val.length(); ++i)
        appendToResult(val[i]);
}
void MPxCommand::setResult(const MDoubleArray& val) {
    CommandValue r;
    r.kind = Kind::DoubleArray;
    qelhost::currentResult() = r;
    for (unsigned int i = 0; i < val.length(); ++i)
        appendToResult(val[i]);
}
void MPxCommand::setResult(const MStringArray& val) {
    CommandValue r;
    r.kind = Kind::StringArray;
    qelhost::currentResult() = r;
    appendToResult(val);
}
void MPxCommand::appendToResult(int val) {
    qelhost::append(qelhost::currentResult(), Kind::Int, val, std::to_string(val));
}
void MPxCommand::appendToResult(double val) {
    qelhost::append(qelhost::currentResult(), Kind::Double, val, qelhost::numberText(val));
}
void MPxCommand::appendToResult(bool val) {
    appendToResult(val ? 1 : 0);
}
void MPxCommand::appendToResult(const char* val) {
    qelhost::append(qelhost::currentResult(), Kind::String, 0.0, val ? val : "");
}
void MPxCommand::appendToResult(const MString& val) {
    appendToResult(val.asChar());
}
void MPxCommand::appendToResult(const MStringArray& val) {
    for (unsigned int i = 0; i < val.length(); ++i)
        appendToResult(val[i]);
}

MPxCommand::MResultType MPxCommand::currentResultType() {
    switch (qelhost::currentResult().kind) {
    case Kind::Int:
    case Kind::IntArray:
        return kLong;
    case Kind::Double:
    case Kind::DoubleArray:
        return kDouble;
    case Kind::String:
    case Kind::StringArray:
        return kString;
    case Kind::None:
        break;
    }
    return kNoArg;
}

MStatus MPxCommand::getCurrentResult(int& val) {
    const CommandValue& r = qelhost::currentResult();
    if (r.kind != Kind::Int) return MStatus::kInvalidParameter;
    val = r.intValue;
    return MStatus::kSuccess;
}
MStatus MPxCommand::getCurrentResult(double& val) {
    const CommandValue& r = qelhost::currentResult();
    if (r.kind != Kind::Double && r.kind != Kind::Int) return MStatus::kInvalidParameter;
    val = r.kind == Kind::Double ? r.doubleValue : r.intValue;
    return MStatus::kSuccess;
}
MStatus MPxCommand::getCurrentResult(MString& val) {
    const CommandValue& r = qelhost::currentResult();
    if (r.kind != Kind::String) return MStatus::kInvalidParameter;
    val = qelhost::toMString(r.stringValue);
    return MStatus::kSuccess;
}
MStatus MPxCommand::getCurrentResult(MIntArray& val) {
    const CommandValue& r = qelhost::currentResult();
    if (r.kind != Kind::IntArray) return MStatus::kInvalidParameter;
    MIntArray out;
    for (double v : r.numberArray)
        if (!out.append(qelhost::numericCast<int>(v))) return MStatus::kInsufficientMemory;
    val = out;
    return MStatus::kSuccess;
}
MStatus MPxCommand::getCurrentResult(MDoubleArray& val) {
    const CommandValue& r = qelhost::currentResult();
    if (r.kind != Kind::DoubleArray && r.kind != Kind::IntArray) return MStatus::kInvalidParameter;
    MDoubleArray out;
    for (double v : r.numberArray)
        if (!out.append(v)) return MStatus::kInsufficientMemory;
    val = out;
    return MStatus::kSuccess;
}
MStatus MPxCommand::getCurrentResult(MStringArray& val) {
    const CommandValue& r = qelhost::currentResult();
    if (!qelhost::isArrayKind(r.kind)) return MStatus::kInvalidParameter;
    MStringArray out;
    for (const std::string& item : r.arrayValue)
        out.append(qelhost::toMString(item));
    val = out;
    return MStatus::kSuccess;
}

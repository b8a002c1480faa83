// MGlobal and the route from executeCommand to the installed command interpreter.
#include "host_state.h"
#include "numeric_cast.h"
#include "refusals.h"

#include <qelhost/commands.h>

#include <maya/MCommandResult.h>
#include <maya/MDoubleArray.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>
#include <maya/MIntArray.h>
#include <maya/MStringArray.h>
#include <maya/MVector.h>
#include <maya/MVectorArray.h>

#include <cstdio>

namespace qelhost {

CommandInterpreter::~CommandInterpreter() = default;

namespace {

std::vector<CommandRecord>& log() {
    static std::vector<CommandRecord> l;
    return l;
}

// Off unless a test asks: a session's plug-ins may run commands without end.
bool& logging() {
    static bool on = false;
    return on;
}

CommandInterpreter*& installed() {
    static CommandInterpreter* i = nullptr;
    return i;
}

MStatus execute(const std::string& command, CommandValue& result, bool displayEnabled) {
    if (shouldRefuse("executeCommand")) return MStatus::kFailure;
    if (CommandInterpreter* interpreter = installed())
        return interpreter->execute(command, result, displayEnabled);
    std::fprintf(stderr, "// Error: No command interpreter is installed to run: %s //\n",
                 command.c_str());
    return MStatus::kFailure;
}

MStatus run(const MString& command, CommandValue& result, CommandValue::Kind form,
            bool displayEnabled, bool undoEnabled) {
    const std::string text = toStd(command);
    MStatus status = execute(text, result, displayEnabled);
    if (logging()) log().push_back(CommandRecord{text, form, displayEnabled, undoEnabled, status});
    return status;
}

} // namespace

void setCommandInterpreter(CommandInterpreter* interpreter) {
    installed() = interpreter;
    if (interpreter) announcePluginCommands(*interpreter);
}

CommandInterpreter* commandInterpreter() {
    return installed();
}

const std::vector<CommandRecord>& commandLog() {
    return log();
}
void clearCommandLog() {
    log().clear();
}
void setCommandLogging(bool on) {
    logging() = on;
    if (!on) log().clear();
}

} // namespace qelhost

using qelhost::CommandValue;

MStatus MGlobal::executeCommand(const MString& command, bool displayEnabled, bool undoEnabled) {
    CommandValue r;
    return qelhost::run(command, r, CommandValue::Kind::None, displayEnabled, undoEnabled);
}

MStatus MGlobal::executeCommand(const MString& command, MCommandResult& result, bool displayEnabled,
                                bool undoEnabled) {
    CommandValue& r = *static_cast<CommandValue*>(QelHostAccess::commandValue(result));
    r = CommandValue();
    return qelhost::run(command, r, CommandValue::Kind::None, displayEnabled, undoEnabled);
}

MStatus MGlobal::executeCommand(const MString& command, int& result, bool displayEnabled,
                                bool undoEnabled) {
    CommandValue r;
    MStatus s = qelhost::run(command, r, CommandValue::Kind::Int, displayEnabled, undoEnabled);
    if (s && r.kind == CommandValue::Kind::Int)
        result = r.intValue;
    else if (s && r.kind == CommandValue::Kind::Double)
        result = qelhost::numericCast<int>(r.doubleValue);
    return s;
}

MStatus MGlobal::executeCommand(const MString& command, double& result, bool displayEnabled,
                                bool undoEnabled) {
    CommandValue r;
    MStatus s = qelhost::run(command, r, CommandValue::Kind::Double, displayEnabled, undoEnabled);
    if (s && r.kind == CommandValue::Kind::Double)
        result = r.doubleValue;
    else if (s && r.kind == CommandValue::Kind::Int)
        result = r.intValue;
    return s;
}

MStatus MGlobal::executeCommand(const MString& command, MString& result, bool displayEnabled,
                                bool undoEnabled) {
    CommandValue r;
    MStatus s = qelhost::run(command, r, CommandValue::Kind::String, displayEnabled, undoEnabled);
    if (s && r.kind == CommandValue::Kind::String) result = qelhost::toMString(r.stringValue);
    return s;
}

namespace {

bool isArray(CommandValue::Kind kind) {
    return kind == CommandValue::Kind::StringArray || kind == CommandValue::Kind::IntArray ||
           kind == CommandValue::Kind::DoubleArray;
}

// A numeric array result into an int or double array. An array of strings is refused (an
// empty one has no element type and gives an empty array), and so is a single value, as the
// script language turns no scalar into an array.
template <typename A, typename T>
MStatus numericArray(const MString& command, A& result, CommandValue::Kind form,
                     bool displayEnabled, bool undoEnabled) {
    CommandValue r;
    MStatus s = qelhost::run(command, r, form, displayEnabled, undoEnabled);
    if (!s) return s;
    const bool numbers = r.kind == CommandValue::Kind::IntArray ||
                         r.kind == CommandValue::Kind::DoubleArray ||
                         (isArray(r.kind) && r.arrayValue.empty());
    if (!numbers) return MStatus::kInvalidParameter;
    A values;
    for (double v : r.numberArray)
        if (!values.append(qelhost::numericCast<T>(v))) return MStatus::kInsufficientMemory;
    result = values;
    return s;
}

} // namespace

MStatus MGlobal::executeCommand(const MString& command, MIntArray& result, bool displayEnabled,
                                bool undoEnabled) {
    return numericArray<MIntArray, int>(command, result, CommandValue::Kind::IntArray,
                                        displayEnabled, undoEnabled);
}

MStatus MGlobal::executeCommand(const MString& command, MDoubleArray& result, bool displayEnabled,
                                bool undoEnabled) {
    return numericArray<MDoubleArray, double>(command, result, CommandValue::Kind::DoubleArray,
                                              displayEnabled, undoEnabled);
}

MStatus MGlobal::executeCommand(const MString& command, MStringArray& result, bool displayEnabled,
                                bool undoEnabled) {
    CommandValue r;
    MStatus s =
        qelhost::run(command, r, CommandValue::Kind::StringArray, displayEnabled, undoEnabled);
    if (s && isArray(r.kind)) {
        result.clear();
        for (const auto& item : r.arrayValue)
            result.append(qelhost::toMString(item));
    }
    return s;
}

namespace {

void display(qelhost::CommandInterpreter::Message kind, const MString& text) {
    using Message = qelhost::CommandInterpreter::Message;
    if (qelhost::CommandInterpreter* interpreter = qelhost::commandInterpreter()) {
        interpreter->display(kind, qelhost::toStd(text));
        return;
    }
    if (kind == Message::Info)
        std::fprintf(stdout, "%s\n", text.asChar());
    else
        std::fprintf(stderr, "// %s: %s //\n", kind == Message::Warning ? "Warning" : "Error",
                     text.asChar());
}

} // namespace

void MGlobal::displayInfo(const MString& text) {
    display(qelhost::CommandInterpreter::Message::Info, text);
}
void MGlobal::displayWarning(const MString& text) {
    display(qelhost::CommandInterpreter::Message::Warning, text);
}
void MGlobal::displayError(const MString& text) {
    display(qelhost::CommandInterpreter::Message::Error, text);
}

MString MGlobal::mayaVersion() {
    return "5.0";
}

MGlobal::MMayaState MGlobal::mayaState(MStatus* ReturnStatus) {
    if (ReturnStatus) *ReturnStatus = MStatus::kSuccess;
    return kBatch;
}

MStatus MGlobal::getFunctionSetList(MObject object, MStringArray& array) {
    array.clear();
    if (object.isNull()) return MStatus::kInvalidParameter;
    static const std::pair<MFn::Type, const char*> kinds[] = {
        {MFn::kBase, "kBase"},
        {MFn::kNamedObject, "kNamedObject"},
        {MFn::kDependencyNode, "kDependencyNode"},
        {MFn::kPluginDependNode, "kPluginDependNode"},
        {MFn::kAttribute, "kAttribute"},
        {MFn::kNumericAttribute, "kNumericAttribute"},
        {MFn::kCompoundAttribute, "kCompoundAttribute"},
        {MFn::kTypedAttribute, "kTypedAttribute"},
        {MFn::kPlugin, "kPlugin"},
    };
    for (const auto& k : kinds)
        if (object.hasFn(k.first)) array.append(k.second);
    return MStatus::kSuccess;
}

// As the script command `source "FILE"` does.
MStatus MGlobal::sourceFile(const MString& fileName) {
    std::string quoted = "source \"";
    for (char c : qelhost::toStd(fileName)) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return executeCommand(qelhost::toMString(quoted + "\";"));
}

MStatus MGlobal::deleteNode(MObject& node) {
    std::string error;
    return qelhost::deleteNode(node, &error) ? MStatus::kSuccess : MStatus::kInvalidParameter;
}

namespace {

bool& zAxisUp() {
    static bool z = false;
    return z;
}

} // namespace

MStatus MGlobal::setYAxisUp(bool) {
    zAxisUp() = false;
    return MStatus::kSuccess;
}

MStatus MGlobal::setZAxisUp(bool) {
    zAxisUp() = true;
    return MStatus::kSuccess;
}

bool MGlobal::isYAxisUp(MStatus* ReturnStatus) {
    if (ReturnStatus) *ReturnStatus = MStatus::kSuccess;
    return !zAxisUp();
}

bool MGlobal::isZAxisUp(MStatus* ReturnStatus) {
    if (ReturnStatus) *ReturnStatus = MStatus::kSuccess;
    return zAxisUp();
}

bool MGlobal::isUndoing() {
    return qelhost::undoRunning();
}

bool MGlobal::isRedoing() {
    return qelhost::redoRunning();
}

const char* MGlobal::className() {
    return "MGlobal";
}

// ---- MCommandResult: the value executeCommand stored, read as its type.

namespace {

const CommandValue& valueOf(const MCommandResult& result) {
    return *static_cast<const CommandValue*>(QelHostAccess::commandValue(result));
}

} // namespace

void* QelHostAccess::commandValue(const MCommandResult& result) {
    return result.value_;
}

MCommandResult::MCommandResult(MStatus* ReturnStatus) : value_(new CommandValue) {
    if (ReturnStatus) *ReturnStatus = MStatus::kSuccess;
}

MCommandResult::~MCommandResult() {
    delete static_cast<CommandValue*>(value_);
}

const char* MCommandResult::className() const {
    return "MCommandResult";
}

MCommandResult::Type MCommandResult::resultType(MStatus* ReturnStatus) const {
    if (ReturnStatus) *ReturnStatus = MStatus::kSuccess;
    switch (valueOf(*this).kind) {
    case CommandValue::Kind::Int:
        return kInt;
    case CommandValue::Kind::Double:
        return kDouble;
    case CommandValue::Kind::String:
        return kString;
    case CommandValue::Kind::IntArray:
        return kIntArray;
    case CommandValue::Kind::DoubleArray:
        return kDoubleArray;
    case CommandValue::Kind::StringArray:
        return kStringArray;
    case CommandValue::Kind::None:
        break;
    }
    return kInvalid;
}

MStatus MCommandResult::getResult(int& result) const {
    const CommandValue& r = valueOf(*this);
    if (r.kind != CommandValue::Kind::Int) return MStatus::kInvalidParameter;
    result = r.intValue;
    return MStatus::kSuccess;
}

MStatus MCommandResult::getResult(double& result) const {
    const CommandValue& r = valueOf(*this);
    if (r.kind == CommandValue::Kind::Int)
        result = r.intValue;
    else if (r.kind == CommandValue::Kind::Double)
        result = r.doubleValue;
    else
        return MStatus::kInvalidParameter;
    return MStatus::kSuccess;
}

MStatus MCommandResult::getResult(MString& result) const {
    const CommandValue& r = valueOf(*this);
    if (r.kind != CommandValue::Kind::String) return MStatus::kInvalidParameter;
    result = qelhost::toMString(r.stringValue);
    return MStatus::kSuccess;
}

MStatus MCommandResult::getResult(MIntArray& result) const {
    const CommandValue& r = valueOf(*this);
    if (r.kind != CommandValue::Kind::IntArray) return MStatus::kInvalidParameter;
    MIntArray values;
    for (double v : r.numberArray)
        if (!values.append(qelhost::numericCast<int>(v))) return MStatus::kInsufficientMemory;
    result = values;
    return MStatus::kSuccess;
}

MStatus MCommandResult::getResult(MDoubleArray& result) const {
    const CommandValue& r = valueOf(*this);
    if (r.kind != CommandValue::Kind::IntArray && r.kind != CommandValue::Kind::DoubleArray)
        return MStatus::kInvalidParameter;
    MDoubleArray values;
    for (double v : r.numberArray)
        if (!values.append(v)) return MStatus::kInsufficientMemory;
    result = values;
    return MStatus::kSuccess;
}

MStatus MCommandResult::getResult(MStringArray& result) const {
    const CommandValue& r = valueOf(*this);
    if (r.kind != CommandValue::Kind::StringArray) return MStatus::kInvalidParameter;
    MStringArray values;
    for (const std::string& item : r.arrayValue)
        values.append(qelhost::toMString(item));
    result = values;
    return MStatus::kSuccess;
}

// The script language's values reach the host as numbers, strings and their arrays: no
// command result is a vector or a matrix.
MStatus MCommandResult::getResult(MVector&) const {
    return MStatus::kInvalidParameter;
}
MStatus MCommandResult::getResult(MVectorArray&) const {
    return MStatus::kInvalidParameter;
}
MStatus MCommandResult::getResult(MDoubleArray&, int&, int&) const {
    return MStatus::kInvalidParameter;
}

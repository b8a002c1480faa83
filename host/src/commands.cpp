// MGlobal and the route from executeCommand to the installed command interpreter.
#include "host_state.h"

#include <qelhost/commands.h>
#include <qelhost/faults.h>

#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>
#include <maya/MStringArray.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace qelhost {

CommandInterpreter::~CommandInterpreter() = default;

namespace {

std::map<std::string, std::function<MStatus()>>& procedures() {
    static std::map<std::string, std::function<MStatus()>> p;
    return p;
}

std::vector<CommandRecord>& log() {
    static std::vector<CommandRecord> l;
    return l;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        out.push_back(w);
    if (!out.empty() && !out.back().empty() && out.back().back() == ';') out.back().pop_back();
    return out;
}

// Reads one double-quoted literal at the start of text, turning escapes into characters.
bool stringLiteral(const std::string& text, std::string& out) {
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos || text[i] != '"') return false;
    for (++i; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') return true;
        if (c == '\\' && i + 1 < text.size()) {
            c = text[++i];
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
        } else {
            out += c;
        }
    }
    return false;
}

// Enough of the command language for plug-ins to run without the batch host.
class BuiltinInterpreter : public CommandInterpreter {
public:
    MStatus execute(const std::string& command, CommandResult& result, bool) override {
        const std::vector<std::string> w = words(command);
        if (w.empty()) return MStatus::kSuccess;
        if (w[0] == "ls") return list(w, result);
        if (w[0] == "print") {
            std::string text;
            if (!stringLiteral(command.substr(command.find("print") + 5), text))
                return MStatus::kFailure;
            std::fputs(text.c_str(), stdout);
            std::fflush(stdout);
            return MStatus::kSuccess;
        }
        if (w[0] == "source") return source(command);
        auto it = procedures().find(w[0]);
        if (w.size() == 1 && it != procedures().end()) return it->second();
        std::fprintf(stderr, "// Error: Cannot find procedure \"%s\". //\n", w[0].c_str());
        return MStatus::kFailure;
    }

private:
    static MStatus list(const std::vector<std::string>& w, CommandResult& result) {
        result.kind = CommandResult::Kind::StringArray;
        std::string type;
        if (w.size() == 3 && (w[1] == "-typ" || w[1] == "-type"))
            type = w[2];
        else if (w.size() != 1)
            return MStatus::kFailure;
        for (const MObject& n : nodes()) {
            MFnDependencyNode fn(n);
            if (type.empty() || toStd(fn.typeName()) == type)
                result.arrayValue.push_back(toStd(fn.name()));
        }
        return MStatus::kSuccess;
    }

    static MStatus source(const std::string& command) {
        std::string file;
        if (!stringLiteral(command.substr(command.find("source") + 6), file))
            return MStatus::kFailure;
        const char* path = std::getenv("MAYA_SCRIPT_PATH");
        std::istringstream folders(path ? path : "");
        for (std::string folder; std::getline(folders, folder, ':');) {
            if (!folder.empty() && std::ifstream(folder + "/" + file)) return MStatus::kSuccess;
        }
        std::fprintf(stderr, "// Error: Cannot find file \"%s\" for source statement. //\n",
                     file.c_str());
        return MStatus::kFailure;
    }
};

CommandInterpreter*& installed() {
    static CommandInterpreter* i = nullptr;
    return i;
}

MStatus run(const MString& command, CommandResult& result, CommandResult::Kind form,
            bool displayEnabled, bool undoEnabled) {
    MStatus status = shouldRefuse("executeCommand")
                         ? MStatus(MStatus::kFailure)
                         : commandInterpreter().execute(toStd(command), result, displayEnabled);
    log().push_back(CommandRecord{toStd(command), form, displayEnabled, undoEnabled, status});
    return status;
}

} // namespace

void setCommandInterpreter(CommandInterpreter* interpreter) {
    installed() = interpreter;
}

CommandInterpreter& commandInterpreter() {
    static BuiltinInterpreter builtin;
    return installed() ? *installed() : builtin;
}

const std::vector<CommandRecord>& commandLog() {
    return log();
}
void clearCommandLog() {
    log().clear();
}

void defineProcedure(const std::string& name, std::function<MStatus()> body) {
    procedures()[name] = std::move(body);
}

void removeProcedure(const std::string& name) {
    procedures().erase(name);
}

} // namespace qelhost

using qelhost::CommandResult;

MStatus MGlobal::executeCommand(const MString& command, bool displayEnabled, bool undoEnabled) {
    CommandResult r;
    return qelhost::run(command, r, CommandResult::Kind::None, displayEnabled, undoEnabled);
}

MStatus MGlobal::executeCommand(const MString& command, int& result, bool displayEnabled,
                                bool undoEnabled) {
    CommandResult r;
    MStatus s = qelhost::run(command, r, CommandResult::Kind::Int, displayEnabled, undoEnabled);
    if (s && r.kind == CommandResult::Kind::Int)
        result = r.intValue;
    else if (s && r.kind == CommandResult::Kind::Double)
        result = static_cast<int>(r.doubleValue);
    return s;
}

MStatus MGlobal::executeCommand(const MString& command, double& result, bool displayEnabled,
                                bool undoEnabled) {
    CommandResult r;
    MStatus s = qelhost::run(command, r, CommandResult::Kind::Double, displayEnabled, undoEnabled);
    if (s && r.kind == CommandResult::Kind::Double)
        result = r.doubleValue;
    else if (s && r.kind == CommandResult::Kind::Int)
        result = r.intValue;
    return s;
}

MStatus MGlobal::executeCommand(const MString& command, MString& result, bool displayEnabled,
                                bool undoEnabled) {
    CommandResult r;
    MStatus s = qelhost::run(command, r, CommandResult::Kind::String, displayEnabled, undoEnabled);
    if (s && r.kind == CommandResult::Kind::String) result = qelhost::toMString(r.stringValue);
    return s;
}

MStatus MGlobal::executeCommand(const MString& command, MStringArray& result, bool displayEnabled,
                                bool undoEnabled) {
    CommandResult r;
    MStatus s =
        qelhost::run(command, r, CommandResult::Kind::StringArray, displayEnabled, undoEnabled);
    if (s && r.kind == CommandResult::Kind::StringArray) {
        result.clear();
        for (const auto& item : r.arrayValue)
            result.append(qelhost::toMString(item));
    }
    return s;
}

void MGlobal::displayInfo(const MString& text) {
    std::fprintf(stdout, "%s\n", text.asChar());
}
void MGlobal::displayWarning(const MString& text) {
    std::fprintf(stderr, "// Warning: %s //\n", text.asChar());
}
void MGlobal::displayError(const MString& text) {
    std::fprintf(stderr, "// Error: %s //\n", text.asChar());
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
    return false;
}

bool MGlobal::isRedoing() {
    return false;
}

const char* MGlobal::className() {
    return "MGlobal";
}

#include "script_stub.h"

#include <qelhost/scene.h>
#include <qelhost/strings.h>

#include <maya/MFnDependencyNode.h>

#include <cstdio>
#include <sstream>
#include <vector>

namespace qelhost::testing {

namespace {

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
            out += c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c;
        } else {
            out += c;
        }
    }
    return false;
}

void error(const std::string& message) {
    std::fflush(stdout);
    std::fprintf(stderr, "// Error: %s //\n", message.c_str());
}

MStatus list(const std::vector<std::string>& w, CommandValue& result) {
    result.kind = CommandValue::Kind::StringArray;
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

} // namespace

MStatus ScriptStub::execute(const std::string& command, CommandValue& result, bool) {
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
    if (w[0] == "source") {
        // Reporting success without running the file would hide what the script was for.
        error("The test interpreter runs no script files: " + command);
        return MStatus::kFailure;
    }
    auto it = procedures_.find(w[0]);
    if (w.size() == 1 && it != procedures_.end()) return it->second();
    error("Cannot find procedure \"" + w[0] + "\".");
    return MStatus::kFailure;
}

void ScriptStub::display(Message kind, const std::string& text) {
    if (kind == Message::Info) {
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
        return;
    }
    if (kind == Message::Error) return error(text);
    std::fflush(stdout);
    std::fprintf(stderr, "// Warning: %s //\n", text.c_str());
}

void ScriptStub::defineProcedure(const std::string& name, std::function<MStatus()> body) {
    procedures_[name] = std::move(body);
}

void ScriptStub::removeProcedure(const std::string& name) {
    procedures_.erase(name);
}

ScriptStub& installScriptStub() {
    static ScriptStub stub;
    if (commandInterpreter() == nullptr) setCommandInterpreter(&stub);
    return stub;
}

void defineProcedure(const std::string& name, std::function<MStatus()> body) {
    installScriptStub().defineProcedure(name, std::move(body));
}

void removeProcedure(const std::string& name) {
    installScriptStub().removeProcedure(name);
}

} // namespace qelhost::testing

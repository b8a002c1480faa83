#include "script_stub.h"

#include "mel_lexer.h"
#include "mel_messages.h"

#include <qelhost/scene.h>
#include <qelhost/strings.h>

#include <maya/MFnDependencyNode.h>

#include <cstdio>
#include <vector>

namespace qelhost::testing {

namespace {

void error(const std::string& message) {
    std::fflush(stdout);
    std::fputs(
        qel::mel::text::diagnostic(qel::mel::text::Severity::Error, nullptr, 0, message).c_str(),
        stderr);
}

MStatus list(const std::vector<qel::mel::Token>& w, CommandValue& result) {
    result.kind = CommandValue::Kind::StringArray;
    std::string type;
    if (w.size() == 3 && (w[1].text == "-typ" || w[1].text == "-type"))
        type = w[2].text;
    else if (w.size() != 1) {
        error(qel::mel::text::wrongArgumentCount("ls"));
        return MStatus::kFailure;
    }
    for (const MObject& n : nodes()) {
        MFnDependencyNode fn(n);
        if (type.empty() || toStd(fn.typeName()) == type)
            result.arrayValue.push_back(toStd(fn.name()));
    }
    return MStatus::kSuccess;
}

} // namespace

MStatus ScriptStub::execute(const std::string& command, CommandValue& result, bool) {
    // Words, flags and string literals as the script language reads them.
    qel::mel::LexResult lexed = qel::mel::lex(command);
    if (lexed.error) {
        error(lexed.error->message);
        return MStatus::kFailure;
    }
    std::vector<qel::mel::Token>& w = lexed.tokens;
    while (!w.empty() && (w.back().kind == qel::mel::TokenKind::End ||
                          w.back().kind == qel::mel::TokenKind::Semicolon))
        w.pop_back();
    if (w.empty()) return MStatus::kSuccess;
    if (w[0].kind != qel::mel::TokenKind::Word) {
        error(qel::mel::text::syntaxError());
        return MStatus::kFailure;
    }
    const std::string& name = w[0].text;
    if (name == "ls") return list(w, result);
    if (name == "print") {
        if (w.size() != 2 || w[1].kind != qel::mel::TokenKind::String) {
            error(qel::mel::text::wrongArgumentCount("print"));
            return MStatus::kFailure;
        }
        std::fputs(w[1].text.c_str(), stdout);
        std::fflush(stdout);
        return MStatus::kSuccess;
    }
    if (name == "source") {
        // Reporting success without running the file would hide what the script was for.
        error("The test interpreter runs no script files: " + command);
        return MStatus::kFailure;
    }
    auto it = procedures_.find(name);
    if (w.size() == 1 && it != procedures_.end()) return it->second();
    error(qel::mel::text::cannotFindProcedure(name));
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
    std::fputs(
        qel::mel::text::diagnostic(qel::mel::text::Severity::Warning, nullptr, 0, text).c_str(),
        stderr);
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

#include "mel_interpreter.h"

#include "mel_language_commands.h"
#include "mel_messages.h"
#include "mel_script_files.h"

#include <cstdlib>
#include <iostream>
#include <utility>

namespace qel::mel {

struct Interpreter::Command {
    CommandSpec spec;
    CommandHandler handler;
};

struct Interpreter::Origin {
    std::string file; // empty for text given directly
    bool isFile = false;
    // Non-zero for text run in place of a statement (catch): everything in it stands there.
    std::size_t atLine = 0;

    std::size_t lineOf(std::size_t line) const { return atLine != 0 ? atLine : line; }
};

struct Interpreter::Procedure {
    std::vector<Invocation> body;
    std::shared_ptr<const Origin> origin; // where it was defined, for message locations
};

// Marks the statement now running, for message locations.
class Interpreter::Frame {
public:
    Frame(Interpreter& in, const Origin& origin, std::size_t line) : in_(in) {
        in_.running_.push_back(Location{&origin, origin.lineOf(line)});
    }
    ~Frame() { in_.running_.pop_back(); }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

private:
    Interpreter& in_;
};

namespace {

// Undoes a successful Interpreter::enter.
struct DepthRelease {
    std::size_t& depth;
    ~DepthRelease() { --depth; }
};

} // namespace

Interpreter::Interpreter() : Interpreter(std::cout, std::cerr) {}

Interpreter::Interpreter(std::ostream& out, std::ostream& err) : out_(out), err_(err) {
    registerLanguageCommands(*this);
}

Interpreter::~Interpreter() = default;

void Interpreter::registerCommand(const std::string& name, CommandSpec spec,
                                  CommandHandler handler) {
    commands_[name] = std::make_shared<const Command>(Command{std::move(spec), std::move(handler)});
}

bool Interpreter::hasCommand(std::string_view name) const {
    return commands_.find(name) != commands_.end();
}

bool Interpreter::hasProcedure(std::string_view name) const {
    return procedures_.find(name) != procedures_.end();
}

bool Interpreter::runScript(std::string_view text, const std::string& sourceName) {
    const auto origin = std::make_shared<const Origin>(Origin{sourceName, !sourceName.empty()});
    return runText(text, origin, /*display=*/true, nullptr);
}

bool Interpreter::runFile(const std::string& path) {
    return runFileAt(path, /*display=*/true);
}

Evaluation Interpreter::evaluate(std::string_view text, bool display) {
    Evaluation result;
    result.ok = runText(text, std::make_shared<const Origin>(), display, &result.value);
    return result;
}

Evaluation Interpreter::evaluateInPlace(std::string_view text) {
    Origin here;
    if (!running_.empty()) {
        const Location& statement = running_.back();
        if (statement.origin) {
            here.file = statement.origin->file;
            here.isFile = statement.origin->isFile;
        }
        here.atLine = statement.line;
    }
    Evaluation result;
    result.ok = runText(text, std::make_shared<const Origin>(std::move(here)), /*display=*/false,
                        &result.value);
    return result;
}

CommandResult Interpreter::source(const std::string& name) {
    if (!fileAccess_) return CommandResult::error(text::cannotFindSourceFile(name));
    const char* scriptPath = std::getenv("MAYA_SCRIPT_PATH");
    const auto path = findSourceFile(name, scriptPath ? scriptPath : "");
    if (!path) return CommandResult::error(text::cannotFindSourceFile(name));
    return runFileAt(*path, /*display=*/false) ? CommandResult::ok() : CommandResult::reported();
}

void Interpreter::warning(std::string_view message) {
    report(false, running_.empty() ? Location{nullptr, 0} : running_.back(), message);
}

void Interpreter::error(std::string_view message) {
    report(true, running_.empty() ? Location{nullptr, 0} : running_.back(), message);
}

bool Interpreter::runFileAt(const std::string& path, bool display) {
    std::string reason = "file access is off";
    const auto content = fileAccess_ ? readScriptFile(path, &reason) : std::nullopt;
    if (!content) {
        error(text::cannotReadFile(path, reason));
        return false;
    }
    // Editors on Windows often start UTF-8 text with a byte-order mark: it is no part of the
    // script.
    std::string_view script = *content;
    if (script.substr(0, 3) == "\xEF\xBB\xBF") script.remove_prefix(3);
    return runText(script, std::make_shared<const Origin>(Origin{path, true}), display, nullptr);
}

bool Interpreter::runText(std::string_view text, const std::shared_ptr<const Origin>& origin,
                          bool display, Value* last) {
    if (!enter()) return false;
    DepthRelease release{depth_};
    ParseResult parsed = parse(text);
    if (parsed.error) {
        report(true, Location{origin.get(), origin->lineOf(parsed.error->line)},
               parsed.error->message);
        return false;
    }
    for (Statement& statement : parsed.script.statements) {
        if (auto* def = std::get_if<ProcedureDefinition>(&statement)) {
            // Local procedures are kept like global ones; redefinition replaces. A running
            // procedure keeps its own copy alive, so replacing it mid-call is safe.
            procedures_[def->name] =
                std::make_shared<const Procedure>(Procedure{std::move(def->body), origin});
            if (last) *last = Value();
            continue;
        }
        Value value;
        if (!execute(std::get<Invocation>(statement), *origin, &value)) return false;
        if (display && !value.isNone()) out_ << text::resultEcho(value.format());
        if (last) *last = std::move(value);
    }
    return true;
}

bool Interpreter::execute(const Invocation& call, const Origin& origin, Value* value) {
    Frame frame(*this, origin, call.line);
    if (budget_ != 0 && ++statementsRun_ > budget_) {
        error(text::statementBudgetExceeded(budget_));
        return false;
    }
    if (auto it = commands_.find(call.name); it != commands_.end()) {
        // Held here so that a handler re-registering its own name cannot destroy itself.
        const std::shared_ptr<const Command> command = it->second;
        if (guard_) {
            const std::string refusal = guard_(call.name);
            if (!refusal.empty()) {
                error(refusal);
                return false;
            }
        }
        try {
            const CommandArgs args = bindArguments(call, command->spec);
            CommandResult result = command->handler(args, *this);
            if (result.alreadyReported()) return false;
            if (!result.succeeded()) {
                error(result.message());
                return false;
            }
            *value = result.value();
            return true;
        } catch (const MelError& e) {
            report(true, Location{&origin, origin.lineOf(e.line() != 0 ? e.line() : call.line)},
                   e.what());
            return false;
        }
    }
    auto callDefined = [&](bool* found) {
        const auto it = procedures_.find(call.name);
        *found = it != procedures_.end();
        if (!*found) return false;
        if (!call.arguments.empty()) {
            error(text::wrongArgumentCount(call.name));
            return false;
        }
        const std::shared_ptr<const Procedure> proc = it->second;
        return callProcedure(*proc);
    };
    bool found = false;
    if (const bool ok = callDefined(&found); found) return ok;
    // As the host does, an unknown procedure NAME is looked for in a script NAME.mel on the
    // script path, and only there; sourcing it may define the procedure.
    const char* scriptPath = std::getenv("MAYA_SCRIPT_PATH");
    const auto script =
        fileAccess_
            ? findSourceFile(call.name + ".mel", scriptPath ? scriptPath : "", AlsoLookIn::Nowhere)
            : std::nullopt;
    if (script) {
        if (!runFileAt(*script, /*display=*/false)) return false;
        if (const bool ok = callDefined(&found); found) return ok;
    }
    error(text::cannotFindProcedure(call.name));
    return false;
}

bool Interpreter::callProcedure(const Procedure& proc) {
    if (!enter()) return false;
    DepthRelease release{depth_};
    for (const Invocation& statement : proc.body) {
        Value ignored;
        if (!execute(statement, *proc.origin, &ignored)) return false;
    }
    return true;
}

bool Interpreter::enter() {
    if (depth_ >= maxDepth_) {
        error(text::callDepthExceeded(maxDepth_));
        return false;
    }
    ++depth_;
    return true;
}

void Interpreter::report(bool isError, const Location& where, std::string_view message) {
    const std::string* file =
        where.origin != nullptr && where.origin->isFile ? &where.origin->file : nullptr;
    out_.flush(); // keep printed output ahead of the message on a shared terminal
    err_ << text::diagnostic(isError ? text::Severity::Error : text::Severity::Warning, file,
                             where.line, message);
}

} // namespace qel::mel

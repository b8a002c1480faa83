// Runs MEL scripts: the language (variables, expressions, control flow, procedures, the
// built-in procedures of mel_builtins.h), a table of commands, and the echo of results,
// warnings and errors as the host's script editor shows them.
#pragma once

#include "mel_command.h"
#include "mel_datum.h"
#include "mel_parser.h"
#include "mel_value.h"

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qel::mel {

struct Evaluation {
    bool ok = false;
    Value value; // result of the last top-level statement run
};

// Echo rules:
// - A top-level call (a command or a procedure, either syntax) of a script run by runScript
//   or runFile, or of a text run by evaluate with display on, that returns a value echoes
//   "// Result: VALUE //" to the output stream. Assignments, declarations, statements inside
//   blocks, procedures and sourced files never echo.
// - `print` writes to the output stream whatever the display setting.
// - Errors and warnings go to the error stream with the location of the statement that
//   raised them: "file: PATH line N: " for a file, "line N: " for text given directly.
// - An error ends the script it occurred in and every script or procedure that was running
//   it (unless catch stops it); it is printed once, where it occurred. A syntax error names
//   the line, the column and the token: "line 3, column 7: Syntax error near "for"".
// Variables declared at the top level of any script stay for later scripts of the same
// interpreter, as in the host's script editor; procedures see only their own and the global
// variables they declare.
// The interpreter may be re-entered from a command handler (e.g. a plug-in that runs MEL
// while the command creating its node is running).
class Interpreter {
public:
    static constexpr std::size_t kDefaultMaxCallDepth = 256;
    // Statements and expressions nested inside one another while running, procedure calls
    // included, beyond which the run fails instead of exhausting the stack.
    static constexpr std::size_t kMaxEvaluationDepth = 4096;
    static constexpr std::size_t kDefaultMaxArrayElements = std::size_t{1} << 24;
    static constexpr std::size_t kDefaultMaxStringBytes = std::size_t{1} << 28;

    Interpreter();
    Interpreter(std::ostream& out, std::ostream& err);
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // Adds or replaces a command. A command takes precedence over a built-in or a procedure
    // of the same name.
    void registerCommand(const std::string& name, CommandSpec spec, CommandHandler handler);
    bool hasCommand(std::string_view name) const;
    // A call of it already running finishes.
    void unregisterCommand(std::string_view name);
    // Whether a call of NAME runs something of the language's or the host's: a command, a
    // built-in procedure, catch, print and their kin (not a script's procedures).
    bool isLanguageName(std::string_view name) const;
    // Every command registered, in name order (for a program's help).
    std::vector<std::string> commandNames() const;
    bool hasProcedure(std::string_view name) const; // a global one

    // What a name stands for where the statement now running stands, as the host's whatIs
    // tells it and its exists asks: a command (registered, a built-in procedure or the
    // language's own), a procedure in reach (a global one, or one its text defined), a script
    // NAME.mel (or NAME, a file name ending in .mel) on the script path, or a variable in reach
    // ("$x").
    struct NameDescription {
        enum class Kind { Unknown, Command, Procedure, Script, Variable };
        Kind kind = Kind::Unknown;
        // The file (a procedure's, "" for one entered as text; a script's), or the variable's
        // type ("int[]").
        std::string detail;
    };
    NameDescription describe(std::string_view name) const;

    // One script: a syntax error runs nothing, a failing statement ends it. Returns success.
    // An empty sourceName marks text given directly (e.g. a -c argument).
    bool runScript(std::string_view text, const std::string& sourceName = {});
    // Reads and runs the file at `path` (no search), locating messages by that path.
    bool runFile(const std::string& path);
    // For the host API: runs text as given directly, echoing results only when display is on.
    Evaluation evaluate(std::string_view text, bool display = false);
    // For catch "COMMANDS" and eval: runs text as part of the statement now running, without
    // echo; its messages are located at that statement (its file and line).
    Evaluation evaluateInPlace(std::string_view text);
    // Whether a catch is running (evaluateInPlace): errors shown inside it are the script's to
    // handle.
    bool catching() const { return catching_ > 0; }
    // For commands a plug-in runs through the host API: in place, as evaluateInPlace, so their
    // messages point at the script's statement that led to them, echoing results only when
    // display is on. A procedure not found then says where NAME.mel was looked for: the
    // plug-in's user did not write the call and may not know the script path matters.
    Evaluation evaluateForHost(std::string_view text, bool display);
    // The `source` command: finds `name` (see findSourceFile; MAYA_SCRIPT_PATH is read at each
    // call) and runs it without echo.
    CommandResult source(const std::string& name);

    // Messages located at the statement now running (no location outside of one).
    void warning(std::string_view message);
    void error(std::string_view message);

    std::ostream& output() { return out_; }
    std::ostream& errorOutput() { return err_; }

    // Calling a procedure that is not defined first sources NAME.mel when a folder of the
    // script path has it, as the host does; the call fails if it still is not.
    // Off: `source`, runFile and that lookup find and read nothing (for untrusted text, e.g.
    // fuzzing).
    // The host's file commands (fopen, sysFile, ...) honour it too.
    void setFileAccess(bool enabled) { fileAccess_ = enabled; }
    bool fileAccess() const { return fileAccess_; }
    // Nesting of procedure calls and scripts (sourced files, re-entrant runs) beyond which the
    // run fails instead of exhausting the stack.
    void setMaxCallDepth(std::size_t depth) { maxDepth_ = depth; }
    // Total statements one interpreter may run; 0 (the default) means no limit. Without loops
    // a script can still do exponential work through procedures that call others repeatedly.
    void setStatementBudget(std::size_t budget) { budget_ = budget; }
    // Largest array (elements) and string (bytes) a script may make; beyond is an error.
    void setValueLimits(std::size_t maxArrayElements, std::size_t maxStringBytes) {
        maxArrayElements_ = maxArrayElements;
        maxStringBytes_ = maxStringBytes;
    }
    std::size_t maxArrayElements() const { return maxArrayElements_; }
    std::size_t maxStringBytes() const { return maxStringBytes_; }
    // Asked before each command runs: a message refuses it (reported as its error), an empty
    // one lets it run.
    using CommandGuard = std::function<std::string(std::string_view command)>;
    void setCommandGuard(CommandGuard guard) { guard_ = std::move(guard); }

private:
    struct Command;
    struct Procedure;
    struct Origin;
    struct Location {
        const Origin* origin;
        std::size_t line;
    };
    class Frame;
    struct Variable;
    struct Context;
    class Run; // the statements and expressions of one run (mel_interpreter.cpp)
    friend class Run;

    bool runText(std::string_view text, const std::shared_ptr<const Origin>& origin, bool display,
                 Value* last, Datum* lastDatum = nullptr);
    // Text run in place of the statement now running is located there.
    std::shared_ptr<const Origin> inPlaceOrigin() const;
    bool runFileAt(const std::string& path, bool display);
    bool enter(); // depth check on entering a script or procedure; reports on failure
    void report(bool isError, const Location& where, std::string_view message,
                std::size_t column = 0);

    std::ostream& out_;
    std::ostream& err_;
    std::map<std::string, std::shared_ptr<const Command>, std::less<>> commands_;
    std::map<std::string, std::shared_ptr<const Procedure>, std::less<>> procedures_;
    // Procedures defined without `global`: seen only from the text that defined them.
    std::map<const Origin*, std::map<std::string, std::shared_ptr<const Procedure>, std::less<>>>
        localProcedures_;
    std::map<std::string, std::shared_ptr<Variable>, std::less<>> globals_;
    std::unique_ptr<Context> topLevel_; // the variables of every script's top level
    Context* context_ = nullptr;        // the variables in reach now
    std::vector<Location> running_;     // innermost statement last
    std::size_t depth_ = 0;
    std::size_t maxDepth_ = kDefaultMaxCallDepth;
    std::size_t evaluationDepth_ = 0;
    std::size_t budget_ = 0;
    std::size_t statementsRun_ = 0;
    std::size_t maxArrayElements_ = kDefaultMaxArrayElements;
    std::size_t maxStringBytes_ = kDefaultMaxStringBytes;
    int quiet_ = 0; // inside catchQuiet: errors are not printed
    bool fileAccess_ = true;
    std::size_t hostCalls_ = 0; // evaluateForHost runs in progress
    std::size_t catching_ = 0;  // evaluateInPlace runs in progress
    CommandGuard guard_;
};

} // namespace qel::mel

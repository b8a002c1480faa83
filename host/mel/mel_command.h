// What a registered command declares (its flags and argument count) and what its handler gets
// (the bound arguments) and gives back (a value or an error).
#pragma once

#include "mel_parser.h"
#include "mel_value.h"

#include <cstddef>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qel::mel {

class Interpreter;

// An error in a command's arguments. Thrown by the typed getters below and by handlers; the
// interpreter reports it at `line` (0: the line of the statement) and ends the script.
class MelError : public std::runtime_error {
public:
    explicit MelError(const std::string& message, std::size_t line = 0)
        : std::runtime_error(message), line_(line) {}
    std::size_t line() const { return line_; }

private:
    std::size_t line_;
};

struct FlagSpec {
    std::string longName;  // without the dash, e.g. "type"
    std::string shortName; // e.g. "typ"; may equal longName
    int valueCount = 0;    // arguments the flag takes right after it
};

struct CommandSpec {
    std::vector<FlagSpec> flags;
    std::size_t minArguments = 0; // positional arguments, flags and their values excluded
    std::size_t maxArguments = std::numeric_limits<std::size_t>::max();
    // As the host's queryable commands: with -query/-q among the arguments (a flag of the
    // table), flags take no values (`playbackOptions -q -min`).
    bool queryable = false;
    // Flags not in the table are passed over, with no values (a command that refuses every
    // use the same way, whatever its flags).
    bool anyFlags = false;
    // The handler reads its own flags (a plug-in's command): every argument is positional,
    // flags as written, dash included.
    bool ownFlags = false;
};

// One positional argument or flag value: a String, Number or Word token.
class Argument {
public:
    Argument(TokenKind kind, std::string text, std::size_t line)
        : kind_(kind), text_(std::move(text)), line_(line) {}

    TokenKind kind() const { return kind_; }
    std::size_t line() const { return line_; }
    // The text as written (numbers) or decoded (strings).
    const std::string& text() const { return text_; }

    // Typed reads; each throws MelError naming the argument when it does not fit.
    int asInt() const;       // a number without fraction or exponent, in range
    double asDouble() const; // any number
    float asFloat() const;   // any number, rounded to single precision
    bool asBool() const;     // a number (non-zero is true) or true/false, on/off, yes/no
    // A number as an int (when it is written as one and fits) or a double; anything else as
    // a string.
    Value toValue() const;

private:
    TokenKind kind_;
    std::string text_;
    std::size_t line_;
};

// The arguments of one invocation, bound to the command's flag table. Flags are looked up by
// their long or short name, whichever the handler prefers.
class CommandArgs {
public:
    const std::string& command() const { return command_; }
    std::size_t line() const { return line_; }

    const std::vector<Argument>& positional() const { return positional_; }
    std::size_t size() const { return positional_.size(); }
    const Argument& at(std::size_t index) const; // throws MelError (argument count) if absent

    bool has(std::string_view flagName) const;
    std::size_t occurrences(std::string_view flagName) const;
    // The values of the flag's last occurrence; empty when absent or a flag without values.
    const std::vector<Argument>& values(std::string_view flagName) const;
    // The first value of the flag's last occurrence; throws MelError if absent.
    const Argument& value(std::string_view flagName) const;

private:
    friend CommandArgs bindArguments(const Invocation&, const CommandSpec&);
    struct FlagUse {
        std::size_t spec = 0;
        std::vector<Argument> values;
    };
    const FlagUse* lastUse(std::string_view flagName) const;

    std::string command_;
    std::size_t line_ = 0;
    const CommandSpec* spec_ = nullptr;
    std::vector<Argument> positional_;
    std::vector<FlagUse> flags_;
};

// Matches the invocation's arguments to the command's CommandSpec. Throws MelError for an unknown
// flag, a flag lacking values, or a positional argument count outside the CommandSpec's range. The
// result refers to `spec`, which must outlive it.
CommandArgs bindArguments(const Invocation& call, const CommandSpec& spec);

class CommandResult {
public:
    static CommandResult ok(Value value = {}) { return CommandResult(std::move(value), {}, false); }
    static CommandResult error(std::string message) {
        return CommandResult({}, std::move(message), false);
    }
    // Failed, and the failure has already been printed (e.g. by a nested script).
    static CommandResult reported() { return CommandResult({}, {}, true); }

    bool succeeded() const { return message_.empty() && !reported_; }
    bool alreadyReported() const { return reported_; }
    const Value& value() const { return value_; }
    const std::string& message() const { return message_; }

private:
    CommandResult(Value v, std::string m, bool r)
        : value_(std::move(v)), message_(std::move(m)), reported_(r) {}
    Value value_;
    std::string message_;
    bool reported_;
};

using CommandHandler = std::function<CommandResult(const CommandArgs&, Interpreter&)>;

} // namespace qel::mel

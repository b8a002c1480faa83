// The commands of the scene-file format and their flags: what each statement's words mean,
// for the reader (which node a statement is about) and for the commands that read or change
// a kept statement.
#pragma once

#include "mel_command.h"
#include "scene_file_syntax.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel::batch {

enum class StatementCommand {
    Requires,
    CreateNode,
    Select,
    SetAttr,
    NodeStatement, // addAttr, lockNode, rename -uid …: about the node selected last
    ConnectAttr,
    Relationship,
    Parent,
    File,
    Other, // currentUnit, fileInfo, dataStructure …
    Procedure,
    Unknown,
};

StatementCommand statementCommand(std::string_view word);

struct ParsedFlags {
    struct Use {
        const char* longName;
        std::vector<mel::Argument> values;
    };
    std::vector<Use> flags;
    std::vector<mel::Argument> positional;
    // The first value of the flag's last use, by long name; null when absent (or valueless).
    const mel::Argument* flag(std::string_view longName) const;
    bool has(std::string_view longName) const;
};

// Binds arguments to the command's flags (unknown flags are kept as positional words, so a
// statement of a newer host still reads).
ParsedFlags parseFlags(const std::vector<mel::Argument>& args, StatementCommand command);

// A setAttr statement's parts: the flags before the attribute (-s, -k, -l, -cb, -ca, -ch,
// -av, -c), the attribute, -type and the values.
struct SetAttrParts {
    std::string target;
    bool hasType = false;
    std::string typeName;
    std::optional<bool> lock; // -l on|off, when given
    std::vector<mel::Argument> values;
};
SetAttrParts setAttrParts(const std::vector<mel::Argument>& args);

// A setAttr statement's words up to its attribute, as written, for the statement written anew
// with new values after them: its flags and attribute stay, but for -type, which goes with the
// values, and for -l when `locked` is given: a -l that says otherwise is set on, or taken out
// to unlock; `-l on` follows the other flags when there was none. `tokens` as
// tokenizeStatement gives them. *otherFlags (if given): whether flags besides -l and -type
// stay. Empty when the statement names no attribute.
std::string setAttrHead(std::string_view statement, const std::vector<SceneToken>& tokens,
                        std::optional<bool> locked, bool* otherFlags = nullptr);

// The tokens of one statement's text (as statementText gives it); offsets are within it.
// False when it is not one statement.
bool tokenizeStatement(std::string_view statement, std::vector<SceneToken>* tokens);

} // namespace qel::batch

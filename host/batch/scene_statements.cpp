#include "scene_statements.h"

#include "mel_lexer.h"

#include <algorithm>
#include <unordered_map>

namespace qel::batch {

namespace {

struct FlagDef {
    const char* longName;
    const char* shortName;
    int values;
};

const std::vector<FlagDef>& flagsOf(StatementCommand command) {
    static const std::vector<FlagDef> none;
    static const std::vector<FlagDef> requires_{{"nodeType", "nt", 1}, {"dataType", "dt", 1}};
    static const std::vector<FlagDef> createNode{
        {"name", "n", 1}, {"parent", "p", 1}, {"shared", "s", 0}, {"skipSelect", "ss", 0}};
    static const std::vector<FlagDef> select{{"noExpand", "ne", 0}, {"replace", "r", 0},
                                             {"add", "add", 0},     {"deselect", "d", 0},
                                             {"clear", "cl", 0},    {"all", "all", 0}};
    static const std::vector<FlagDef> connectAttr{{"force", "f", 0},
                                                  {"nextAvailable", "na", 0},
                                                  {"lock", "l", 1},
                                                  {"referenceDest", "rd", 1}};
    static const std::vector<FlagDef> parent{
        {"shape", "s", 0}, {"noConnections", "nc", 0}, {"relative", "r", 0},    {"add", "add", 0},
        {"world", "w", 0}, {"absolute", "a", 0},       {"noInvScale", "nis", 0}};
    static const std::vector<FlagDef> nodeStatement{
        {"longName", "ln", 1},    {"shortName", "sn", 1},     {"uid", "uid", 1},
        {"lock", "l", 1},         {"attributeType", "at", 1}, {"dataType", "dt", 1},
        {"defaultValue", "dv", 1}};
    switch (command) {
    case StatementCommand::Requires:
        return requires_;
    case StatementCommand::CreateNode:
        return createNode;
    case StatementCommand::Select:
        return select;
    case StatementCommand::ConnectAttr:
        return connectAttr;
    case StatementCommand::Parent:
        return parent;
    case StatementCommand::NodeStatement:
        return nodeStatement;
    default:
        return none;
    }
}

const FlagDef* findFlag(const std::vector<FlagDef>& defs, std::string_view word) {
    if (word.size() < 2 || word[0] != '-') return nullptr;
    word.remove_prefix(1);
    for (const FlagDef& d : defs)
        if (word == d.longName || word == d.shortName) return &d;
    return nullptr;
}

} // namespace

StatementCommand statementCommand(std::string_view word) {
    static const std::unordered_map<std::string_view, StatementCommand> table = {
        {"requires", StatementCommand::Requires},
        {"createNode", StatementCommand::CreateNode},
        {"select", StatementCommand::Select},
        {"setAttr", StatementCommand::SetAttr},
        {"addAttr", StatementCommand::NodeStatement},
        {"lockNode", StatementCommand::NodeStatement},
        {"rename", StatementCommand::NodeStatement},
        {"connectAttr", StatementCommand::ConnectAttr},
        {"relationship", StatementCommand::Relationship},
        {"parent", StatementCommand::Parent},
        {"file", StatementCommand::File},
        {"currentUnit", StatementCommand::Other},
        {"fileInfo", StatementCommand::Other},
        {"dataStructure", StatementCommand::Other},
        {"disconnectAttr", StatementCommand::Other},
        {"applyMetadata", StatementCommand::Other},
        {"global", StatementCommand::Procedure},
        {"proc", StatementCommand::Procedure},
    };
    const auto it = table.find(word);
    return it == table.end() ? StatementCommand::Unknown : it->second;
}

const mel::Argument* ParsedFlags::flag(std::string_view longName) const {
    for (auto it = flags.rbegin(); it != flags.rend(); ++it)
        if (longName == it->longName) return it->values.empty() ? nullptr : &it->values.front();
    return nullptr;
}

bool ParsedFlags::has(std::string_view longName) const {
    for (const Use& u : flags)
        if (longName == u.longName) return true;
    return false;
}

ParsedFlags parseFlags(const std::vector<mel::Argument>& args, StatementCommand command) {
    const std::vector<FlagDef>& defs = flagsOf(command);
    ParsedFlags out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const FlagDef* def =
            args[i].kind() == mel::TokenKind::Flag ? findFlag(defs, args[i].text()) : nullptr;
        if (!def) {
            if (args[i].kind() != mel::TokenKind::Flag) out.positional.push_back(args[i]);
            continue;
        }
        ParsedFlags::Use use{def->longName, {}};
        for (int v = 0; v < def->values && i + 1 < args.size(); ++v)
            use.values.push_back(args[++i]);
        // A flag whose value stands alone (`-s` shared) is still there with an empty list;
        // give it one so flag() finds it.
        if (def->values == 0) use.values.push_back(args[i]);
        out.flags.push_back(std::move(use));
    }
    return out;
}

// setAttr's flags, before the attribute (-type also after it).
const std::vector<FlagDef>& setAttrFlags() {
    static const std::vector<FlagDef> flags{
        {"size", "s", 1},          {"keyable", "k", 1},  {"lock", "l", 1},
        {"channelBox", "cb", 1},   {"caching", "ca", 1}, {"capacityHint", "ch", 1},
        {"alteredValue", "av", 0}, {"clamp", "c", 0},    {"type", "typ", 1}};
    return flags;
}

SetAttrParts setAttrParts(const std::vector<mel::Argument>& args) {
    const std::vector<FlagDef>& before = setAttrFlags();
    SetAttrParts parts;
    std::size_t i = 0;
    auto takeType = [&](const FlagDef* def) {
        if (std::string_view(def->longName) == "type" && i + 1 < args.size()) {
            parts.hasType = true;
            parts.typeName = args[i + 1].text();
        }
        if (std::string_view(def->longName) == "lock" && i + 1 < args.size())
            parts.lock = args[i + 1].asBool();
        i += 1 + def->values;
    };
    while (i < args.size()) {
        const FlagDef* def =
            args[i].kind() == mel::TokenKind::Flag ? findFlag(before, args[i].text()) : nullptr;
        if (!def) break;
        takeType(def);
    }
    if (i >= args.size()) return parts;
    parts.target = args[i++].text();
    // -type may also follow the attribute, before the values.
    while (i < args.size() && args[i].kind() == mel::TokenKind::Flag) {
        const FlagDef* def = findFlag(before, args[i].text());
        if (!def || std::string_view(def->longName) != "type") break;
        takeType(def);
    }
    parts.values.assign(args.begin() + static_cast<std::ptrdiff_t>(std::min(i, args.size())),
                        args.end());
    return parts;
}

std::string setAttrHead(std::string_view statement, const std::vector<SceneToken>& tokens,
                        std::optional<bool> locked, bool* otherFlags) {
    using Kind = SceneToken::Kind;
    auto endOf = [&](std::size_t t) { return tokens[t].offset + tokens[t].length; };
    // Text replaced: a flag left out goes with its value and the blank before it.
    struct Edit {
        std::size_t from, to;
        const char* text;
    };
    std::vector<Edit> edits;
    std::size_t lockValue = 0; // the token of the last -l's value
    bool lockedAsWritten = false, others = false;
    std::size_t t = 1;
    while (t < tokens.size() && tokens[t].kind == Kind::Word) {
        const std::string_view word = rawTokenText(statement, tokens[t]);
        const FlagDef* def = isFlagWord(word) ? findFlag(setAttrFlags(), word) : nullptr;
        if (!def) break;
        const std::size_t last =
            std::min(t + static_cast<std::size_t>(def->values), tokens.size() - 1);
        const std::string_view name = def->longName;
        if (name == "lock" && last > t) {
            // Only the last -l counts: an earlier one goes when the lock is written anew.
            if (lockValue != 0 && locked)
                edits.push_back({endOf(lockValue - 2), endOf(lockValue), ""});
            lockValue = last;
            const std::string value(rawTokenText(statement, tokens[last]));
            lockedAsWritten = mel::Argument(mel::isNumberText(value) ? mel::TokenKind::Number
                                                                     : mel::TokenKind::Word,
                                            value, tokens[last].line)
                                  .asBool();
        } else if (name == "type") {
            edits.push_back({endOf(t - 1), endOf(last), ""});
        } else {
            others = true;
        }
        t = last + 1;
    }
    if (t >= tokens.size()) return {};
    // The attribute: a string, or strings joined in parentheses.
    std::size_t target = t;
    for (int depth = 0; target < tokens.size(); ++target) {
        if (tokens[target].kind == Kind::LeftParen) ++depth;
        if (tokens[target].kind == Kind::RightParen) --depth;
        if (depth <= 0) break;
    }
    if (target >= tokens.size()) return {};
    if (locked && lockValue != 0 && lockedAsWritten != *locked) {
        if (*locked)
            edits.push_back({tokens[lockValue].offset, endOf(lockValue), "on"});
        else
            edits.push_back({endOf(lockValue - 2), endOf(lockValue), ""});
    } else if (locked && *locked && lockValue == 0) {
        edits.push_back({endOf(t - 1), endOf(t - 1), " -l on"}); // after the flags
    }
    std::sort(edits.begin(), edits.end(),
              [](const Edit& a, const Edit& b) { return a.from < b.from; });
    std::string out;
    std::size_t at = 0;
    for (const Edit& e : edits) {
        out.append(statement.substr(at, e.from - at));
        out += e.text;
        at = e.to;
    }
    out.append(statement.substr(at, endOf(target) - at));
    if (otherFlags) *otherFlags = others;
    return out;
}

bool tokenizeStatement(std::string_view statement, std::vector<SceneToken>* tokens) {
    SceneStatementReader reader(statement);
    RawStatement raw;
    return reader.next(&raw, tokens);
}

} // namespace qel::batch

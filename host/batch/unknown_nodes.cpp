#include "unknown_nodes.h"

#include "scene_file_grammar.h"
#include "scene_file_reader.h"
#include "scene_file_writer.h"
#include "scene_statements.h"

#include "scene_lookup.h"

#include <qelhost/scene.h>
#include <qelhost/strings.h>

#include <maya/MFnAttribute.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MPlugArray.h>

#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace qel::batch {

namespace {

// "type T, which no loaded plug-in registers", or what holds when a plug-in registered T after
// the file opened.
std::string typeNote(const SceneDocument& doc, const DocNode& n) {
    const std::string& type = doc.typeName(n);
    return "type " + type +
           (n.type != kNone && qelhost::nodeTypeExists(type)
                ? ", whose plug-in was loaded after the file opened: the node stays as the file "
                  "wrote it until the scene is opened again"
                : ", which no loaded plug-in registers");
}

std::string_view nodePart(std::string_view plug) {
    return plug.substr(0, plug.find('.'));
}

// The document's name of a plug: its node as named now.
std::string plugNow(const SceneDocument& doc, const std::string& plug, std::uint32_t node) {
    if (node == kNone) return plug;
    const std::size_t dot = plug.find('.');
    return doc.displayName(node) + (dot == std::string::npos ? "" : plug.substr(dot));
}

// A plug as the document names it now, however the command spelt its node (`:name`, a path).
std::string normalized(const SceneDocument& doc, const std::string& plug) {
    bool ambiguous = false;
    const std::uint32_t node = doc.find(nodePart(plug), &ambiguous);
    if (node != kNone) return plugNow(doc, plug, node);
    return !plug.empty() && plug[0] == ':' ? plug.substr(1) : plug;
}

// Calls visit(statement, text, tokens) for each kept value statement of the node that runs
// `command`, in file order.
template <typename Visit>
void forEachStatementOf(const SceneDocument& doc, std::uint32_t node, std::string_view command,
                        Visit visit) {
    const auto& statements = doc.statements();
    std::vector<SceneToken> tokens;
    for (std::uint32_t s = doc.nodes()[node].first; s != kNone; s = statements[s].nextOfOwner) {
        const DocStatement& st = statements[s];
        if (st.dropped || st.kind != StatementKind::NodeValue) continue;
        const std::string_view text = doc.statementText(st);
        if (tokenizeStatement(text, &tokens) && rawTokenText(text, tokens[0]) == command)
            visit(s, text, tokens);
    }
}

// The names an unknown node's attributes go by. An unknown type's own attributes are known only
// by what the file wrote; beyond that this host knows the attributes every node has and the
// dynamic attributes the file declared for the node (addAttr -ln/-sn), by either name.
class AttributeNames {
public:
    AttributeNames(const SceneDocument& doc, std::uint32_t node) {
        static const Declared kEveryNode[] = {
            {"message", "msg", "message", std::nullopt},
            {"caching", "cch", "bool", 0.0},
            {"isHistoricallyInteresting", "ihi", "byte", 2.0},
            {"nodeState", "nds", "enum", 0.0},
        };
        declared_.assign(std::begin(kEveryNode), std::end(kEveryNode));
        forEachStatementOf(
            doc, node, "addAttr",
            [&](std::uint32_t, std::string_view text, const std::vector<SceneToken>& tokens) {
                const ParsedFlags parsed =
                    parseFlags(statementArguments(text, tokens), StatementCommand::NodeStatement);
                Declared d;
                const mel::Argument* longName = parsed.flag("longName");
                const mel::Argument* shortName = parsed.flag("shortName");
                if (!longName && !shortName) return;
                d.longName = (longName ? longName : shortName)->text();
                d.shortName = (shortName ? shortName : longName)->text();
                if (const mel::Argument* type = parsed.flag("attributeType")) d.type = type->text();
                const mel::Argument* value = parsed.flag("defaultValue");
                if (value && value->kind() == mel::TokenKind::Number)
                    d.defaultValue = value->asDouble();
                else if (!value)
                    d.defaultValue = 0.0;
                declared_.push_back(std::move(d));
            });
    }

    // The attribute named by its long name where the first part of the name is known, else
    // as given: "nts" and "notes" are one, "cl[0].clp" stays as it is.
    std::string canonical(std::string_view attribute) const {
        const std::size_t end = std::min(attribute.find_first_of("[."), attribute.size());
        const Declared* d = find(attribute.substr(0, end));
        return d ? d->longName + std::string(attribute.substr(end)) : std::string(attribute);
    }
    bool same(std::string_view a, std::string_view b) const {
        return a == b || canonical(a) == canonical(b);
    }
    // How a new statement names it: by its short name, as the host writes.
    std::string written(std::string_view attribute) const {
        const std::size_t end = std::min(attribute.find_first_of("[."), attribute.size());
        const Declared* d = find(attribute.substr(0, end));
        return d ? d->shortName + std::string(attribute.substr(end)) : std::string(attribute);
    }
    // The value of a known attribute nothing set: its default, for the kinds of number whose
    // value reads as it is stored (no unit to convert).
    std::optional<mel::Value> defaultValue(std::string_view attribute) const {
        const Declared* d = find(attribute);
        if (!d || !d->defaultValue) return std::nullopt;
        const double v = *d->defaultValue;
        if (d->type == "bool") return mel::Value::ofBool(v != 0);
        if (d->type == "byte" || d->type == "char" || d->type == "short" || d->type == "long" ||
            d->type == "enum")
            return mel::Value::ofInt(static_cast<int>(v));
        if (d->type == "float") return mel::Value::ofFloat(static_cast<float>(v));
        if (d->type == "double") return mel::Value::ofDouble(v);
        return std::nullopt;
    }
    bool isMessage(std::string_view attribute) const {
        const Declared* d = find(attribute);
        return d && d->type == "message";
    }

private:
    struct Declared {
        std::string longName, shortName, type;
        std::optional<double> defaultValue;
    };
    const Declared* find(std::string_view name) const {
        // The file's own declarations come last and win.
        for (auto it = declared_.rbegin(); it != declared_.rend(); ++it)
            if (name == it->longName || name == it->shortName) return &*it;
        return nullptr;
    }
    std::vector<Declared> declared_;
};

// A new statement about the node after its last; a shared node the file never selected is
// selected first.
void addNodeStatement(SceneDocument& doc, std::uint32_t node, std::string text) {
    const DocNode& n = doc.nodes()[node];
    if (n.first == kNone) doc.addText(node, "select -ne :" + n.name + ";", StatementKind::Select);
    doc.addText(node, std::move(text), StatementKind::NodeValue);
}

struct StoredStatement {
    std::uint32_t statement = kNone;
    SetAttrParts parts;
    std::vector<SceneToken> tokens;
};

// The last statement of the node that sets exactly ".attribute" (with values), and whether one
// locks it.
StoredStatement lastSetting(const SceneDocument& doc, std::uint32_t node,
                            const AttributeNames& names, const std::string& attribute,
                            bool* locked) {
    StoredStatement found;
    *locked = false;
    forEachStatementOf(
        doc, node, "setAttr",
        [&](std::uint32_t s, std::string_view text, const std::vector<SceneToken>& tokens) {
            const std::vector<mel::Argument> args = statementArguments(text, tokens);
            SetAttrParts parts = setAttrParts(args);
            std::string_view target = parts.target;
            if (!target.empty() && target[0] != '.') target = target.substr(target.find('.'));
            if (target.empty() || !names.same(target.substr(1), attribute)) return;
            if (parts.lock) *locked = *parts.lock;
            if (parts.values.empty() && !parts.hasType) return;
            found.statement = s;
            found.parts = std::move(parts);
            found.tokens = tokens;
        });
    return found;
}

[[noreturn]] void noValue(const SceneDocument& doc, std::uint32_t node, const std::string& what) {
    const DocNode& n = doc.nodes()[node];
    throw mel::MelError(doc.displayName(node) + " is an unknown node (" + typeNote(doc, n) +
                        "): this host keeps what the scene file stored and computes nothing, "
                        "and " +
                        what);
}

// The kept connection that feeds node.attribute, if any.
const KeptConnection* feeding(const std::vector<KeptConnection>& kept, std::uint32_t node,
                              const AttributeNames& names, const std::string& attribute) {
    for (const KeptConnection& c : kept) {
        const std::size_t dot = c.destination.find('.');
        if (c.destinationNode == node && dot != std::string::npos &&
            names.same(std::string_view(c.destination).substr(dot + 1), attribute))
            return &c;
    }
    return nullptr;
}

std::string argumentText(const mel::Argument& a) {
    return a.kind() == mel::TokenKind::String ? scene_grammar::quoted(a.text()) : a.text();
}

} // namespace

std::uint32_t findUnknown(const SceneDocument& doc, std::string_view name) {
    bool ambiguous = false;
    const std::uint32_t found = doc.find(name, &ambiguous);
    if (ambiguous) throw mel::MelError("More than one object matches name: " + std::string(name));
    if (found == kNone || doc.nodes()[found].known) return kNone;
    return found;
}

bool nameTaken(const SceneDocument& doc, const std::string& name) {
    bool ambiguous = false;
    return !qelhost::findNode(name).isNull() || doc.find(name, &ambiguous) != kNone || ambiguous;
}

std::string freeName(const SceneDocument& doc, const std::string& name) {
    if (!nameTaken(doc, name)) return name;
    std::size_t stemEnd = name.size();
    while (stemEnd > 0 && name[stemEnd - 1] >= '0' && name[stemEnd - 1] <= '9')
        --stemEnd;
    const std::string stem = name.substr(0, stemEnd);
    for (unsigned long n = 1;; ++n) {
        const std::string candidate = stem + std::to_string(n);
        if (!nameTaken(doc, candidate)) return candidate;
    }
}

mel::Value storedValue(const SceneDocument& doc, std::uint32_t node, const std::string& attribute) {
    const AttributeNames names(doc, node);
    const std::vector<KeptConnection> kept = keptConnections(doc, node);
    if (const KeptConnection* c = feeding(kept, node, names, attribute))
        noValue(doc, node,
                doc.displayName(node) + "." + attribute + " is fed by " + c->source +
                    ": its value would need computing.");
    bool locked = false;
    const StoredStatement stored = lastSetting(doc, node, names, attribute, &locked);
    if (stored.statement == kNone) {
        if (names.isMessage(attribute))
            noValue(doc, node,
                    doc.displayName(node) + "." + attribute +
                        " is a message attribute: it has "
                        "no value.");
        if (std::optional<mel::Value> value = names.defaultValue(attribute)) return *value;
        noValue(doc, node,
                "the file stores no value for " + doc.displayName(node) + "." + attribute + ".");
    }
    const SetAttrParts& parts = stored.parts;
    if (parts.hasType && parts.typeName == "string" && parts.values.size() == 1)
        return mel::Value::ofString(parts.values[0].text());
    // A data array gives its elements' values, without the count before them.
    const scene_grammar::DataArrayForm* form =
        parts.hasType ? scene_grammar::dataArrayForm(parts.typeName) : nullptr;
    std::vector<mel::Argument> values = parts.values;
    if (form) {
        try {
            values = scene_grammar::dataArrayItems(*form, parts.values,
                                                   doc.displayName(node) + "." + attribute);
        } catch (const mel::MelError& e) {
            // Its line is within the stored statement: the error is the getAttr's.
            throw mel::MelError(e.what());
        }
    }
    std::vector<mel::Value> items;
    for (const mel::Argument& a : values) {
        if (a.kind() == mel::TokenKind::Number) {
            items.push_back(a.toValue());
            continue;
        }
        if (a.kind() == mel::TokenKind::String) {
            items.push_back(mel::Value::ofString(a.text()));
            continue;
        }
        const std::string& w = a.text();
        if (w == "yes" || w == "on" || w == "true" || w == "no" || w == "off" || w == "false") {
            items.push_back(mel::Value::ofBool(a.asBool()));
            continue;
        }
        noValue(doc, node,
                "the value it stored for " + doc.displayName(node) + "." + attribute +
                    (parts.hasType ? " is -type \"" + parts.typeName + "\" data" : " is data") +
                    " it cannot show.");
    }
    if (items.size() == 1 && !form) return items.front();
    return mel::Value::ofArray(std::move(items));
}

void setStoredValue(SceneDocument& doc, std::uint32_t node, const std::string& attribute,
                    const std::vector<mel::Argument>& values, const std::string* typeName) {
    const std::string plug = doc.displayName(node) + "." + attribute;
    const AttributeNames names(doc, node);
    const std::vector<KeptConnection> kept = keptConnections(doc, node);
    if (feeding(kept, node, names, attribute))
        throw mel::MelError("The attribute '" + plug +
                            "' is connected: its value comes from its source.");
    bool locked = false;
    const StoredStatement stored = lastSetting(doc, node, names, attribute, &locked);
    if (locked) throw lockedAttributeError(plug);
    std::string valueText;
    for (const mel::Argument& a : values)
        valueText += " " + argumentText(a);
    if (stored.statement != kNone) {
        // Its flags and attribute stay as written; the values (and -type) are new.
        const DocStatement& st = doc.statements()[stored.statement];
        std::string rewritten = setAttrHead(doc.statementText(st), stored.tokens, std::nullopt);
        if (typeName)
            rewritten += " -type " + scene_grammar::quoted(*typeName);
        else if (stored.parts.hasType)
            rewritten += " -type " + scene_grammar::quoted(stored.parts.typeName);
        rewritten += valueText + ";";
        doc.rewrite(stored.statement, std::move(rewritten));
        return;
    }
    addNodeStatement(doc, node,
                     "\tsetAttr " + scene_grammar::quoted("." + names.written(attribute)) +
                         (typeName ? " -type " + scene_grammar::quoted(*typeName) : std::string()) +
                         valueText + ";");
}

bool storedLock(const SceneDocument& doc, std::uint32_t node, const std::string& attribute) {
    bool locked = false;
    (void)lastSetting(doc, node, AttributeNames(doc, node), attribute, &locked);
    return locked;
}

void setStoredLock(SceneDocument& doc, std::uint32_t node, const std::string& attribute,
                   bool locked) {
    if (storedLock(doc, node, attribute) == locked) return;
    const AttributeNames names(doc, node);
    addNodeStatement(doc, node,
                     std::string("\tsetAttr -l ") + (locked ? "on " : "off ") +
                         scene_grammar::quoted("." + names.written(attribute)) + ";");
}

namespace {

// The node's last lockNode statement and the lock it sets (on when -l is not given, as the
// command's default); kNone when there is none.
std::uint32_t lastLockStatement(const SceneDocument& doc, std::uint32_t node, bool* locked) {
    const auto& statements = doc.statements();
    std::vector<SceneToken> tokens;
    std::uint32_t found = kNone;
    *locked = false;
    for (std::uint32_t s = doc.nodes()[node].first; s != kNone; s = statements[s].nextOfOwner) {
        const DocStatement& st = statements[s];
        if (st.dropped || st.kind != StatementKind::NodeValue) continue;
        const std::string_view text = doc.statementText(st);
        if (!tokenizeStatement(text, &tokens) || rawTokenText(text, tokens[0]) != "lockNode")
            continue;
        const ParsedFlags parsed =
            parseFlags(statementArguments(text, tokens), StatementCommand::NodeStatement);
        const mel::Argument* lock = parsed.flag("lock");
        *locked = lock ? lock->asBool() : true;
        found = s;
    }
    return found;
}

} // namespace

bool nodeLocked(const SceneDocument& doc, std::uint32_t node) {
    bool locked = false;
    (void)lastLockStatement(doc, node, &locked);
    return locked;
}

void setNodeLocked(SceneDocument& doc, std::uint32_t node, bool locked) {
    bool was = false;
    const std::uint32_t last = lastLockStatement(doc, node, &was);
    if (last != kNone && was == locked) return;
    const std::string text = locked ? "lockNode -l 1 ;" : "lockNode -l 0 ;";
    if (last != kNone && !doc.statements()[last].added) {
        doc.rewrite(last, text);
        return;
    }
    if (last != kNone) {
        doc.rewrite(last, "\t" + text);
        return;
    }
    addNodeStatement(doc, node, "\t" + text);
}

void refuseLocked(const SceneDocument& doc, std::uint32_t node, const char* what) {
    // A node's children are made after it: one pass over the later nodes, no recursion.
    const auto& nodes = doc.nodes();
    std::vector<bool> under(nodes.size(), false);
    under[node] = true;
    for (std::uint32_t i = node; i < nodes.size(); ++i) {
        if (i != node && (nodes[i].parent == kNone || !under[nodes[i].parent])) continue;
        under[i] = true;
        if (!nodes[i].deleted && nodeLocked(doc, i))
            throw mel::MelError(std::string("Cannot ") + what + " locked node '" +
                                doc.displayName(i) + "'.");
        if (std::string_view(what) == "rename") break; // a child's lock does not stop a rename
    }
}

namespace {

std::vector<KeptConnection> keptAmong(const SceneDocument& doc,
                                      const std::vector<std::uint32_t>& candidates) {
    std::vector<KeptConnection> out;
    const auto& statements = doc.statements();
    const auto& nodes = doc.nodes();
    std::vector<SceneToken> tokens;
    for (const std::uint32_t s : candidates) {
        const DocStatement& st = statements[s];
        if (st.kind != StatementKind::ConnectAttr || st.dropped || doc.namesDeletedNode(s))
            continue;
        const bool unknownEnd = (st.refs[0] != kNone && !nodes[st.refs[0]].known) ||
                                (st.refs[1] != kNone && !nodes[st.refs[1]].known) ||
                                st.refs[0] == kNone || st.refs[1] == kNone;
        if (!unknownEnd) continue;
        const std::string_view text = doc.statementText(st);
        if (!tokenizeStatement(text, &tokens)) continue;
        const ParsedFlags parsed =
            parseFlags(statementArguments(text, tokens), StatementCommand::ConnectAttr);
        if (parsed.positional.size() != 2) continue;
        KeptConnection c;
        c.statement = s;
        const std::string& source = parsed.positional[0].text();
        const std::string& destination = parsed.positional[1].text();
        // Both ends on one node, or either end outside the file: matched by name.
        c.sourceNode = doc.find(nodePart(source));
        c.destinationNode = doc.find(nodePart(destination));
        if (c.sourceNode != kNone && nodes[c.sourceNode].known && c.destinationNode != kNone &&
            nodes[c.destinationNode].known)
            continue;
        c.source = plugNow(doc, source, c.sourceNode);
        c.destination = plugNow(doc, destination, c.destinationNode);
        out.push_back(std::move(c));
    }
    return out;
}

} // namespace

std::vector<KeptConnection> keptConnections(const SceneDocument& doc, std::uint32_t about) {
    if (about != kNone) return keptAmong(doc, doc.connectionsOf(about));
    std::vector<std::uint32_t> all;
    for (std::uint32_t s = 0; s < doc.statements().size(); ++s)
        if (doc.statements()[s].kind == StatementKind::ConnectAttr) all.push_back(s);
    return keptAmong(doc, all);
}

std::vector<KeptConnection> keptConnectionsAt(const SceneDocument& doc, std::string_view node) {
    bool ambiguous = false;
    const std::uint32_t at = doc.find(node, &ambiguous);
    if (at != kNone) return keptConnections(doc, at);
    return keptAmong(doc, doc.looseConnections());
}

void refuseUnknownInputs(const SceneDocument& doc, const MPlug& plug) {
    if (!doc.unknownFeedsKnown) return;
    // What an unknown node (or one not in the scene) feeds on the plug-in's node, and through
    // which attribute: the node's kept connections only, through the document's index.
    auto fedInto = [&doc](const MObject& hostNode) {
        std::vector<std::pair<MObject, std::string>> fed;
        const std::string name = nodeName(hostNode);
        for (const KeptConnection& c : keptConnectionsAt(doc, name)) {
            const std::size_t dot = c.destination.find('.');
            if (dot == std::string::npos || c.destination.compare(0, dot, name) != 0 ||
                dot != name.size())
                continue;
            const MObject attribute =
                qelhost::findAttribute(nodeTypeName(hostNode), c.destination.substr(dot + 1));
            if (!attribute.isNull()) fed.emplace_back(attribute, c.source);
        }
        return fed;
    };
    const bool computed = qelhost::isComputed(plug.attribute());
    const std::string asked = qelhost::toStd(plug.name());
    // The nodes upstream of the plug's, each once, walked with a list (no recursion).
    std::vector<MObject> pending{plug.node()};
    std::unordered_set<std::string> seen{nodeName(plug.node())};
    while (!pending.empty()) {
        const MObject node = pending.back();
        pending.pop_back();
        for (const auto& [attribute, source] : fedInto(node)) {
            const bool direct =
                node == plug.node() && (attribute == plug.attribute() ||
                                        MFnAttribute(attribute).parent() == plug.attribute() ||
                                        MFnAttribute(plug.attribute()).parent() == attribute);
            if (direct || computed) {
                const std::uint32_t from = doc.find(nodePart(source));
                throw mel::MelError(
                    asked + (direct ? " is fed by " : " depends on ") + source + ", " +
                    (from == kNone ? std::string("a node that is not in the scene")
                                   : "an unknown node (" + typeNote(doc, doc.nodes()[from]) + ")") +
                    ": its value would need computing, which this host cannot do.");
            }
        }
        if (!computed) break; // only the plug's own node matters
        MPlugArray plugs;
        (void)MFnDependencyNode(node).getConnections(plugs);
        for (unsigned int i = 0; i < plugs.length(); ++i) {
            MPlugArray sources;
            if (!plugs[i].connectedTo(sources, true, false)) continue;
            for (unsigned int s = 0; s < sources.length(); ++s)
                if (seen.insert(nodeName(sources[s].node())).second)
                    pending.push_back(sources[s].node());
        }
    }
}

void keepConnection(SceneDocument& doc, const std::string& sourceGiven,
                    const std::string& destinationGiven, bool force) {
    const std::string source = normalized(doc, sourceGiven);
    const std::string destination = normalized(doc, destinationGiven);
    for (const KeptConnection& c : keptConnectionsAt(doc, nodePart(destination))) {
        if (c.destination != destination) continue;
        if (c.source == source)
            throw mel::MelError("Connection from " + source + " to " + destination +
                                " already exists.");
        if (!force)
            throw mel::MelError("The attribute '" + destination + "' is already connected from " +
                                c.source + ": use -f to replace the connection.");
        doc.statements()[c.statement].dropped = true;
    }
    if (!qelhost::findNode(std::string(nodePart(destination))).isNull())
        doc.unknownFeedsKnown = true;
    const std::uint32_t s = doc.addText(kNone,
                                        "connectAttr " + scene_grammar::quoted(source) + " " +
                                            scene_grammar::quoted(destination) + ";",
                                        StatementKind::ConnectAttr);
    for (const std::string* end : {&source, &destination}) {
        const std::uint32_t n = doc.find(nodePart(*end));
        if (n != kNone) doc.addReference(s, n);
    }
}

void dropConnection(SceneDocument& doc, const std::string& sourceGiven,
                    const std::string& destinationGiven) {
    const std::string source = normalized(doc, sourceGiven);
    const std::string destination = normalized(doc, destinationGiven);
    for (const KeptConnection& c : keptConnectionsAt(doc, nodePart(destination)))
        if (c.source == source && c.destination == destination) {
            doc.statements()[c.statement].dropped = true;
            return;
        }
    throw mel::MelError("There is no connection from " + source + " to " + destination + ".");
}

} // namespace qel::batch

#include "scene_file_writer.h"

#include "attribute_values.h"
#include "scene_document.h"
#include "scene_file_grammar.h"
#include "scene_file_reader.h"
#include "scene_lookup.h"
#include "scene_statements.h"

#include <qelhost/plugins.h>
#include <qelhost/scene.h>
#include <qelhost/strings.h>

#include <maya/MFnAttribute.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MPlugArray.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_map>

namespace qel::batch {

namespace {

// The name as it may stand in a comment line: no line breaks or other control characters.
std::string commentText(const std::string& path) {
    std::string out = path.substr(path.find_last_of('/') + 1);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

bool included(const MObject& attribute, SceneContent content) {
    MFnAttribute fn(attribute);
    if (content == SceneContent::Snapshot)
        return fn.isStorable() || !qelhost::isComputed(attribute);
    return fn.isStorable();
}

// What stands before a value of the attribute: its -type, if it needs one.
std::string typePrefix(const MObject& attribute) {
    switch (shapeOf(attribute)) {
    case Shape::String:
        return "-type \"string\" ";
    case Shape::Compound:
        return "-type \"" + compoundTypeName(attribute) + "\" ";
    case Shape::DataArray:
        return "-type \"" + dataArrayTypeName(attribute) + "\" ";
    case Shape::Matrix:
        return "-type \"matrix\" ";
    default:
        return {};
    }
}

std::string valueText(const mel::Value& value) {
    return value.kind() == mel::Value::Kind::String ? scene_grammar::quoted(value.stringValue())
                                                    : scene_grammar::valueText(value);
}

// The same value to the bit: -0 differs from 0, a NaN equals a NaN of the same sign.
bool identical(const mel::Value& a, const mel::Value& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
    case mel::Value::Kind::Float: {
        const float x = a.floatValue(), y = b.floatValue();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case mel::Value::Kind::Double: {
        const double x = a.doubleValue(), y = b.doubleValue();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case mel::Value::Kind::Array:
        return std::equal(a.items().begin(), a.items().end(), b.items().begin(), b.items().end(),
                          identical);
    default:
        return a == b;
    }
}

// What a node type may write: its top-level attributes of a kind the file holds, with their
// defaults. Worked out once per type, not once per node: a scene may hold millions of nodes.
struct WrittenAttribute {
    MObject attribute;
    std::string longName;
    std::string typePrefix;
    mel::Value defaultValue;
    bool array;
    const scene_grammar::DataArrayForm* dataArray; // null unless a typed data array
    bool lockOnly; // a compound with no value form: only its lock is its own

    std::string valueText(const mel::Value& value) const {
        return dataArray ? scene_grammar::dataArrayText(*dataArray, value)
                         : qel::batch::valueText(value);
    }
};

// Lies inside an array attribute (below it): its values are the elements'.
bool insideArray(const MObject& attribute) {
    for (MObject a = MFnAttribute(attribute).parent(); !a.isNull(); a = MFnAttribute(a).parent())
        if (MFnAttribute(a).isArray()) return true;
    return false;
}

std::vector<WrittenAttribute> writtenAttributes(const std::string& type, SceneContent content) {
    std::vector<WrittenAttribute> out;
    for (const MObject& attribute : qelhost::nodeTypeAttributes(type)) {
        // A compound's children go with it, written as one value; alone only when it has no
        // value form (it holds a compound), and then it writes its lock alone. What lies in an
        // array goes with its elements.
        const MObject parent = MFnAttribute(attribute).parent();
        if (!parent.isNull() && hasValueForm(parent)) continue;
        if (insideArray(attribute) || !included(attribute, content)) continue;
        const bool lockOnly = shapeOf(attribute) == Shape::Compound && !hasValueForm(attribute) &&
                              !MFnAttribute(attribute).isArray();
        if (lockOnly) {
            out.push_back({attribute, longName(attribute), {}, {}, false, nullptr, true});
            continue;
        }
        if (!hasValueForm(attribute)) continue;
        out.push_back({attribute, longName(attribute), typePrefix(attribute),
                       defaultValue(attribute), MFnAttribute(attribute).isArray(),
                       scene_grammar::dataArrayForm(dataArrayTypeName(attribute)), false});
    }
    return out;
}

// Connected as a destination, itself or through a compound it belongs to.
bool fedByConnection(MPlug plug) {
    MPlugArray sources;
    while (!plug.connectedTo(sources, true, false)) {
        if (!plug.isChild()) return false;
        plug = plug.parent();
    }
    return true;
}

// One statement the writer gives a plug: `setAttr [-l on] ".target"[ value];`.
struct PlugStatement {
    std::string target; // long names: "offset", "values[2]", "pairs[1].pairA"
    bool locked = false;
    std::string value; // " -type \"float2\" 1 2", or empty for a lock alone

    std::string text() const {
        return std::string(locked ? "setAttr -l on " : "setAttr ") + "\"." + target + "\"" + value +
               ";";
    }
};

// Statements of one attribute, one after the other on lines of their own.
std::string joined(const std::vector<std::string>& statements) {
    std::string out;
    for (const std::string& statement : statements) {
        if (!out.empty()) out += "\n\t";
        out += statement;
    }
    return out;
}

std::string joined(const std::vector<PlugStatement>& statements) {
    std::vector<std::string> texts;
    for (const PlugStatement& s : statements)
        texts.push_back(s.text());
    return joined(texts);
}

// The plug's statement: its value (if any) and its lock.
PlugStatement statementFor(const MPlug& plug, std::string target, std::string value = {}) {
    return {std::move(target), plug.isLocked(), std::move(value)};
}

// The locks of a compound's children, whose values go with the compound's; `path` is where
// the children lie ("pairs[1]." inside an element).
void addChildLocks(std::vector<PlugStatement>& out, const MPlug& compound,
                   const std::string& path) {
    for (unsigned int i = 0; i < compound.numChildren(); ++i) {
        const MPlug child = compound.child(i);
        if (child.isLocked())
            out.push_back(statementFor(child, path + longName(child.attribute())));
    }
}

// An array's value: a statement for each of its elements, default or not (the elements that
// exist are part of the value), except those whose value comes from a connection (their lock
// alone, if any), after the array's own lock.
std::vector<PlugStatement> elementStatements(const MPlug& array, const WrittenAttribute& written) {
    std::vector<PlugStatement> out;
    if (array.isLocked()) out.push_back(statementFor(array, written.longName));
    for (unsigned int i = 0; i < array.numElements(); ++i) {
        const MPlug element = array.elementByPhysicalIndex(i);
        const std::string name =
            written.longName + "[" + std::to_string(element.logicalIndex()) + "]";
        if (!hasIncomingConnection(element))
            out.push_back(statementFor(
                element, name, " " + written.typePrefix + written.valueText(readValue(element))));
        else if (element.isLocked())
            out.push_back(statementFor(element, name));
        addChildLocks(out, element, name + ".");
    }
    return out;
}

// The statements that give the attribute its value and its locks; none when the value is the
// default unlocked, or comes from a connection (a compound fed only in part is still written).
std::vector<PlugStatement> valueStatements(const MFnDependencyNode& fn,
                                           const WrittenAttribute& written) {
    const MPlug plug = fn.findPlug(written.attribute);
    if (written.array) return elementStatements(plug, written);
    std::vector<PlugStatement> out;
    if (written.lockOnly) {
        if (plug.isLocked()) out.push_back(statementFor(plug, written.longName));
        return out;
    }
    const bool fed = fedByConnection(plug);
    const mel::Value value = fed ? mel::Value() : readValue(plug);
    if (!fed && !identical(value, written.defaultValue))
        out.push_back(statementFor(plug, written.longName,
                                   " " + written.typePrefix + written.valueText(value)));
    else if (plug.isLocked())
        out.push_back(statementFor(plug, written.longName));
    addChildLocks(out, plug, "");
    return out;
}

// The same as one text, without indentation or the last line end; empty when none.
std::string valueStatement(const MFnDependencyNode& fn, const WrittenAttribute& written) {
    return joined(valueStatements(fn, written));
}

void writeValues(std::ostream& out, const MObject& node,
                 const std::vector<WrittenAttribute>& attributes) {
    MFnDependencyNode fn(node);
    for (const WrittenAttribute& written : attributes) {
        const std::string statement = valueStatement(fn, written);
        if (!statement.empty()) out << "\t" << statement << "\n";
    }
}

} // namespace

std::string writeHostScene(const std::string& sceneName, SceneContent content) {
    std::ostringstream out;
    const std::string name = commentText(sceneName.empty() ? "untitled" : sceneName);
    out << scene_grammar::kHeaderLine << "\n";
    out << "//Name: " << name << "\n";

    const std::vector<MObject> nodes = qelhost::nodes();
    std::set<std::string> typesInUse;
    for (const MObject& node : nodes)
        typesInUse.insert(nodeTypeName(node));
    for (const qelhost::PluginInfo& p : qelhost::plugins())
        if (std::any_of(p.nodeTypes.begin(), p.nodeTypes.end(),
                        [&](const std::string& t) { return typesInUse.count(t) != 0; }))
            out << "requires " << scene_grammar::quoted(p.name) << " "
                << scene_grammar::quoted(p.version) << ";\n";

    std::map<std::string, std::vector<WrittenAttribute>> byType;
    for (const MObject& node : nodes) {
        const std::string type = nodeTypeName(node);
        auto it = byType.find(type);
        if (it == byType.end()) it = byType.emplace(type, writtenAttributes(type, content)).first;
        out << "createNode " << scene_grammar::nodeTypeText(type) << " -n "
            << scene_grammar::quoted(nodeName(node)) << ";\n";
        writeValues(out, node, it->second);
    }
    for (const auto& [source, destination] : qelhost::connections())
        out << "connectAttr " << scene_grammar::quoted(qelhost::toStd(source.name())) << " "
            << scene_grammar::quoted(qelhost::toStd(destination.name())) << ";\n";
    out << scene_grammar::kClosingPrefix << " " << name << "\n";
    return out.str();
}

namespace {

using TypeAttributes = std::map<std::string, std::vector<WrittenAttribute>>;

const std::vector<WrittenAttribute>& attributesOf(TypeAttributes& cache, const std::string& type) {
    auto it = cache.find(type);
    if (it == cache.end())
        it = cache.emplace(type, writtenAttributes(type, SceneContent::Storable)).first;
    return it->second;
}

std::uint64_t hashText(const std::string& text) {
    return std::hash<std::string>{}(text);
}

bool alive(const MObject& node) {
    return !node.isNull() && qelhost::findNode(nodeName(node)) == node;
}

// A setAttr statement of a known node that sets a value or a lock, as the writer sees it.
struct SettingStatement {
    MObject attribute;        // the attribute the writer writes it with, or null
    std::string absoluteNode; // the node `setAttr "node.attr"` names; empty in the relative form
    std::string target;       // the plug in the writer's terms (PlugStatement::target); empty
                              // for a range or a name the writer does not give
    std::vector<SceneToken> tokens;
};

// The plug an attribute path names, in the writer's terms: long names, an element's index, a
// compound's child by its own name unless it lies in an element. Empty for a range.
std::string writtenTarget(const std::string& type, std::string_view path) {
    std::string out;
    while (!path.empty()) {
        const std::size_t dot = path.find('.');
        const std::string_view segment = path.substr(0, dot);
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
        const std::size_t bracket = segment.find('[');
        const std::string_view index =
            bracket == std::string_view::npos ? std::string_view() : segment.substr(bracket);
        if (index.size() > 2 && index.find_first_not_of("0123456789", 1) != index.size() - 1)
            return {};
        const MObject attribute =
            qelhost::findAttribute(type, std::string(segment.substr(0, bracket)));
        if (attribute.isNull()) return {};
        if (index.empty() && !path.empty()) continue; // a compound above the plug
        if (!out.empty()) out += ".";
        out += longName(attribute) + std::string(index);
    }
    return out;
}

// What a statement of a known node sets; a null attribute when it is no setAttr of a value or
// a lock (an array's -size alone, a statement about another attribute kind).
SettingStatement settingOf(std::string_view statement, const std::string& type) {
    SettingStatement out;
    if (!tokenizeStatement(statement, &out.tokens) ||
        rawTokenText(statement, out.tokens[0]) != "setAttr")
        return out;
    const SetAttrParts parts = setAttrParts(statementArguments(statement, out.tokens));
    if (parts.values.empty() && !parts.hasType && !parts.lock) return out;
    std::string_view name = parts.target;
    if (!name.empty() && name[0] == '.') {
        name.remove_prefix(1);
    } else {
        std::string_view node;
        if (!splitPlug(parts.target, &node, &name)) return out;
        out.absoluteNode = std::string(node);
    }
    MObject attribute = qelhost::findAttribute(type, std::string(name));
    if (attribute.isNull() && name.find_first_of("[.") != std::string_view::npos) {
        // An element (or a range of them) or a path: the array it belongs to.
        std::string path(name);
        const std::size_t range = path.find(':');
        if (range != std::string::npos) path.erase(range, path.find(']', range) - range);
        attribute = qelhost::findAttributePath(type, path, nullptr, nullptr);
    }
    // Up to the attribute the writer writes: a compound's child goes with the compound, and
    // what lies in an array with the array, unless the compound has no value form.
    for (MObject parent; !attribute.isNull(); attribute = parent) {
        parent = MFnAttribute(attribute).parent();
        if (parent.isNull() || (!hasValueForm(parent) && !insideArray(attribute))) break;
    }
    out.attribute = attribute;
    out.target = writtenTarget(type, name);
    return out;
}

// Statements in the writer's relative form (`setAttr ".attr" …`, `setAttr -l on ".attr" …`,
// one or more joined) put in the absolute form `setAttr "node.attr" …` of the statement they
// replace.
std::string absoluteForm(const std::string& statements, const std::string& node) {
    std::string out;
    std::size_t at = 0;
    while (at < statements.size()) {
        std::size_t end = statements.find("\n\t", at);
        end = end == std::string::npos ? statements.size() : end + 2;
        const std::string_view piece = std::string_view(statements).substr(at, end - at);
        // The attribute is the statement's first quoted word.
        const std::size_t quote = piece.find("\".");
        if (piece.substr(0, 8) == "setAttr " && quote != std::string_view::npos)
            out += std::string(piece.substr(0, quote + 1)) + node +
                   std::string(piece.substr(quote + 1));
        else
            out += piece;
        at = end;
    }
    return out;
}

// The file's statements of an attribute (`setBy`, in order) written anew as `now` says: a plug
// the file set keeps its statement, place, flags and attribute as written, with the lock and
// value of now; the others are written after the first, in the writer's form. A statement
// whose plug no longer has one keeps its other flags alone (`setAttr -k on ".attr";`), or is
// left out when it had none.
void placeStatements(const SceneDocument& doc, const std::vector<PlugStatement>& now,
                     const std::vector<std::pair<std::uint32_t, SettingStatement>>& setBy,
                     std::unordered_map<std::uint32_t, std::optional<std::string>>& changed) {
    std::vector<std::vector<std::string>> texts(setBy.size());
    std::vector<bool> matched(setBy.size(), false);
    std::vector<std::string> others;
    for (const PlugStatement& statement : now) {
        std::size_t j = 0;
        while (j < setBy.size() && (matched[j] || setBy[j].second.target != statement.target))
            ++j;
        if (j == setBy.size()) {
            const std::string& node = setBy.front().second.absoluteNode;
            others.push_back(node.empty() ? statement.text()
                                          : absoluteForm(statement.text(), node));
            continue;
        }
        matched[j] = true;
        texts[j].push_back(setAttrHead(doc.statementText(doc.statements()[setBy[j].first]),
                                       setBy[j].second.tokens, statement.locked) +
                           statement.value + ";");
    }
    for (std::size_t j = 0; j < setBy.size(); ++j) {
        if (!matched[j]) {
            bool otherFlags = false;
            const std::string head =
                setAttrHead(doc.statementText(doc.statements()[setBy[j].first]),
                            setBy[j].second.tokens, false, &otherFlags);
            if (otherFlags) texts[j].push_back(head + ";");
        }
        if (j == 0) texts[j].insert(texts[j].end(), others.begin(), others.end());
        const std::uint32_t s = setBy[j].first;
        if (texts[j].empty())
            changed[s] = std::nullopt;
        else
            changed[s] = joined(texts[j]);
    }
}

// The plug-ins a requires statement names.
std::string requiredPlugin(std::string_view statement) {
    std::vector<SceneToken> tokens;
    if (!tokenizeStatement(statement, &tokens)) return {};
    const ParsedFlags parsed =
        parseFlags(statementArguments(statement, tokens), StatementCommand::Requires);
    return parsed.positional.empty() ? std::string() : parsed.positional[0].text();
}

// "NODE.LONGNAME" of a connection end a statement names, for nodes of registered types.
std::string connectionEnd(const SceneDocument& doc, const std::string& plug) {
    std::string_view node, attribute;
    if (!splitPlug(plug, &node, &attribute)) return {};
    const std::uint32_t at = doc.find(node);
    if (at == kNone) return {};
    const MObject a = qelhost::findAttribute(doc.typeName(doc.nodes()[at]), std::string(attribute));
    return a.isNull() ? std::string() : doc.nodes()[at].name + "." + longName(a);
}

} // namespace

void noteBaselines(SceneDocument& doc) {
    doc.baselines.clear();
    TypeAttributes cache;
    for (DocNode& n : doc.nodes()) {
        if (!n.known || n.object.isNull()) continue;
        const std::vector<WrittenAttribute>& attributes = attributesOf(cache, doc.typeName(n));
        n.baseline = static_cast<std::uint32_t>(doc.baselines.size());
        MFnDependencyNode fn(n.object);
        for (const WrittenAttribute& a : attributes)
            doc.baselines.push_back(hashText(valueStatement(fn, a)));
    }
}

std::string writeScene(SceneDocument& doc, const std::string& sceneName) {
    if (doc.empty()) return writeHostScene(sceneName, SceneContent::Storable);
    auto& nodes = doc.nodes();
    const auto& statements = doc.statements();
    const std::string_view lineEnd = doc.lineEnd();

    // What happened to the host's nodes since they were read: deleted or renamed.
    std::unordered_map<std::string, std::uint32_t> fileNodeOf; // host nodes the file made
    for (std::uint32_t i = 0; i < nodes.size(); ++i) {
        DocNode& n = nodes[i];
        if (!n.known || n.deleted) continue;
        if (!alive(n.object)) {
            doc.deleteNode(i);
            continue;
        }
        const std::string now = nodeName(n.object);
        if (now != n.name) doc.renameNode(i, now);
    }

    // Statements written anew (a value, name or connection a command changed) or left out
    // (nullopt), and values set since on attributes the file left at their defaults.
    std::unordered_map<std::uint32_t, std::optional<std::string>> changed;
    std::unordered_map<std::uint32_t, std::vector<std::string>> appended; // by node
    TypeAttributes cache;
    for (std::uint32_t i = 0; i < nodes.size(); ++i) {
        const DocNode& n = nodes[i];
        if (!n.known || n.deleted || n.baseline == kNone) continue;
        const std::string& type = doc.typeName(n);
        const std::vector<WrittenAttribute>& attributes = attributesOf(cache, type);
        MFnDependencyNode fn(n.object);
        std::vector<std::pair<std::size_t, std::vector<PlugStatement>>> differing;
        for (std::size_t k = 0; k < attributes.size(); ++k) {
            std::vector<PlugStatement> now = valueStatements(fn, attributes[k]);
            if (hashText(joined(now)) != doc.baselines[n.baseline + k])
                differing.emplace_back(k, std::move(now));
        }
        if (differing.empty()) continue;
        // The file's statements of each differing attribute, in order.
        std::vector<std::vector<std::pair<std::uint32_t, SettingStatement>>> setBy(
            differing.size());
        for (std::uint32_t s = n.first; s != kNone; s = statements[s].nextOfOwner) {
            if (statements[s].kind != StatementKind::NodeValue || statements[s].added) continue;
            SettingStatement setting = settingOf(doc.statementText(statements[s]), type);
            if (setting.attribute.isNull()) continue;
            for (std::size_t d = 0; d < differing.size(); ++d)
                if (attributes[differing[d].first].attribute == setting.attribute) {
                    setBy[d].emplace_back(s, std::move(setting));
                    break;
                }
        }
        for (std::size_t d = 0; d < differing.size(); ++d) {
            if (setBy[d].empty()) {
                if (!differing[d].second.empty())
                    appended[i].push_back(joined(differing[d].second));
                continue;
            }
            placeStatements(doc, differing[d].second, setBy[d], changed);
        }
    }
    // Connections between the host's nodes: the file's that still stand, then the new ones.
    std::vector<std::pair<MPlug, MPlug>> hostConnections;
    std::vector<bool> hostConnectionWritten;
    if (doc.connectionsChanged) {
        hostConnections = qelhost::connections();
        hostConnectionWritten.assign(hostConnections.size(), false);
        std::unordered_map<std::string, std::size_t> byEnds;
        for (std::size_t c = 0; c < hostConnections.size(); ++c)
            byEnds.emplace(qelhost::toStd(hostConnections[c].first.name()) + " " +
                               qelhost::toStd(hostConnections[c].second.name()),
                           c);
        std::vector<SceneToken> tokens;
        for (std::uint32_t s = 0; s < statements.size(); ++s) {
            const DocStatement& st = statements[s];
            if (st.kind != StatementKind::ConnectAttr || st.added || st.dropped) continue;
            if (st.refs[0] == kNone || !nodes[st.refs[0]].known ||
                (st.refs[1] != kNone && !nodes[st.refs[1]].known))
                continue;
            const std::string_view text = doc.statementText(st);
            if (!tokenizeStatement(text, &tokens)) continue;
            const ParsedFlags parsed =
                parseFlags(statementArguments(text, tokens), StatementCommand::ConnectAttr);
            if (parsed.positional.size() != 2) continue;
            const auto it = byEnds.find(connectionEnd(doc, parsed.positional[0].text()) + " " +
                                        connectionEnd(doc, parsed.positional[1].text()));
            if (it == byEnds.end()) {
                changed[s] = std::nullopt;
            } else {
                hostConnectionWritten[it->second] = true;
                byEnds.erase(it);
            }
        }
    }

    std::set<std::string> requiredNow;
    std::uint32_t lastRequires = kNone;
    for (std::uint32_t s = 0; s < statements.size(); ++s)
        if (statements[s].kind == StatementKind::Requires) {
            lastRequires = s;
            requiredNow.insert(requiredPlugin(doc.statementText(statements[s])));
        }
    // Nodes made since the file opened, and the plug-ins whose types they have.
    std::vector<MObject> newNodes;
    std::set<std::string> typesInUse;
    // Nodes the file keeps whose type a plug-in registered since: the plug-in is needed to
    // open them as that type again.
    for (const DocNode& n : nodes)
        if (!n.known && !n.deleted && n.type != kNone) typesInUse.insert(doc.typeName(n));
    for (const MObject& node : qelhost::nodes()) {
        const std::string name = nodeName(node);
        const std::uint32_t at = doc.find(name);
        if (at != kNone && nodes[at].object == node) continue;
        newNodes.push_back(node);
        typesInUse.insert(nodeTypeName(node));
    }
    std::string newRequires;
    for (const qelhost::PluginInfo& p : qelhost::plugins())
        if (!requiredNow.count(p.name) &&
            std::any_of(p.nodeTypes.begin(), p.nodeTypes.end(),
                        [&](const std::string& t) { return typesInUse.count(t) != 0; }))
            newRequires += "requires " + scene_grammar::quoted(p.name) + " " +
                           scene_grammar::quoted(p.version) + ";" + std::string(lineEnd);
    // An array's statements come one a line: on the file's own line ends.
    auto withLineEnds = [lineEnd](std::string text) {
        if (lineEnd == "\n") return text;
        for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos;
             at += lineEnd.size())
            text.replace(at, 1, lineEnd);
        return text;
    };
    auto writeNewNodes = [&](std::string& out) {
        for (const MObject& node : newNodes) {
            const std::vector<WrittenAttribute>& attributes =
                attributesOf(cache, nodeTypeName(node));
            out += "createNode " + scene_grammar::nodeTypeText(nodeTypeName(node)) + " -n " +
                   scene_grammar::quoted(nodeName(node)) + ";";
            out += lineEnd;
            MFnDependencyNode fn(node);
            for (const WrittenAttribute& a : attributes) {
                const std::string statement = valueStatement(fn, a);
                if (statement.empty()) continue;
                out += "\t" + withLineEnds(statement);
                out += lineEnd;
            }
        }
    };

    // The file's head, its header comments up to the line of its first statement, is written
    // first whatever becomes of that statement; plug-ins required anew follow it when the file
    // has no requires line. Without statements, the head is the text before the closing line.
    const std::string_view text = doc.text();
    const std::string_view tail = doc.tailText();
    const std::size_t tailBegin = text.size() - tail.size();
    std::size_t headEnd = tailBegin;
    const DocStatement* first =
        !statements.empty() && !statements[0].added ? &statements[0] : nullptr;
    if (first) {
        const std::size_t lineStart = text.substr(first->spanBegin, first->lead).rfind('\n');
        headEnd = first->spanBegin + (lineStart == std::string_view::npos ? 0 : lineStart + 1);
    } else {
        const std::size_t closing = tail.find(scene_grammar::kClosingPrefix);
        if (closing != std::string_view::npos) {
            const std::size_t lineStart = tail.substr(0, closing).rfind('\n');
            headEnd = tailBegin + (lineStart == std::string_view::npos ? 0 : lineStart + 1);
        } else {
            headEnd = text.size();
        }
    }

    std::string out;
    out.reserve(text.size() + 4096);
    out += text.substr(0, headEnd);
    if (!out.empty() && out.back() != '\n' && !first) out += lineEnd;
    if (lastRequires == kNone) out += newRequires;
    auto emit = [&](std::uint32_t s) {
        const auto it = changed.find(s);
        std::string piece;
        if (it == changed.end()) {
            doc.writeStatement(piece, statements[s]);
        } else if (it->second) {
            const std::string replacement = withLineEnds(*it->second);
            doc.writeStatement(piece, statements[s], &replacement);
        }
        // The first statement's span holds the head, written already.
        const std::size_t skip =
            &statements[s] == first && !piece.empty() ? headEnd - first->spanBegin : 0;
        out.append(piece, skip, std::string::npos);
    };
    bool newNodesWritten = false;
    for (std::uint32_t s = 0; s < statements.size(); ++s) {
        const DocStatement& st = statements[s];
        const std::uint32_t owner = st.owner;
        if (st.added && owner != kNone && !statements[nodes[owner].first].added) continue;
        const bool gone =
            st.dropped || (owner != kNone && nodes[owner].deleted) || doc.namesDeletedNode(s);
        if (!gone) emit(s);
        if (s == lastRequires) out += newRequires;
        if (owner != kNone && !nodes[owner].deleted && !st.added &&
            (st.nextOfOwner == kNone || statements[st.nextOfOwner].added)) {
            for (std::uint32_t a = st.nextOfOwner; a != kNone; a = statements[a].nextOfOwner)
                if (!statements[a].dropped) emit(a);
            const auto more = appended.find(owner);
            if (more != appended.end())
                for (const std::string& statement : more->second) {
                    out += "\t" + withLineEnds(statement);
                    out += lineEnd;
                }
        }
        if (s == doc.lastNodeStatement) {
            writeNewNodes(out);
            newNodesWritten = true;
        }
    }
    if (!newNodesWritten) writeNewNodes(out);
    for (std::size_t c = 0; c < hostConnections.size(); ++c) {
        if (hostConnectionWritten[c]) continue;
        out += "connectAttr " +
               scene_grammar::quoted(qelhost::toStd(hostConnections[c].first.name())) + " " +
               scene_grammar::quoted(qelhost::toStd(hostConnections[c].second.name())) + ";";
        out += lineEnd;
    }
    out += first ? tail : text.substr(headEnd);
    if (tail.find("// End of") == std::string_view::npos) {
        if (!out.empty() && out.back() != '\n') out += lineEnd;
        out += "// End of " + commentText(sceneName.empty() ? "untitled" : sceneName);
        out += lineEnd;
    }
    return out;
}

} // namespace qel::batch

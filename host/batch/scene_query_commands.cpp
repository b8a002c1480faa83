// objExists, nodeType, listConnections and isConnected: what scripts ask of the scene's nodes
// and connections, the host's nodes and the unknown nodes a scene file brought (kept in the
// scene's document, their connections by name) alike.
#include "batch_commands.h"
#include "batch_session.h"
#include "scene_lookup.h"
#include "unknown_nodes.h"

#include <qelhost/scene.h>
#include <qelhost/strings.h>

#include <maya/MFnDependencyNode.h>
#include <maya/MString.h>

#include <algorithm>

namespace qel::batch {

using mel::MelError;

namespace {

std::string_view nodePartOf(std::string_view name) {
    return name.substr(0, name.find('.'));
}

// "node" or "node.attribute": what objExists and nodeType take. An unknown node has whatever
// attributes its file gave it.
bool objectExists(const SceneDocument& doc, const std::string& name) {
    if (!qelhost::findNode(name).isNull()) return true;
    bool ambiguous = false;
    if (doc.find(nodePartOf(name), &ambiguous) != kNone || ambiguous) {
        const std::uint32_t node = doc.find(nodePartOf(name));
        if (node == kNone || !doc.nodes()[node].known) return true;
    }
    if (name.find('.') == std::string::npos) return false;
    std::string ignored;
    return !qelhost::findPlug(name, &ignored).isNull();
}

// The node a name means: the node itself, or the node of a plug "node.attribute".
MObject nodeOfObject(const std::string& name) {
    const MObject node = qelhost::findNode(name);
    if (!node.isNull() || name.find('.') == std::string::npos) return requireNode(name);
    return requirePlug(name).node();
}

CommandResult objExistsCommand(const Session& session, const CommandArgs& args) {
    return CommandResult::ok(Value::ofBool(objectExists(session.document, args.at(0).text())));
}

// nodeType NAME gives the type of the node (or of a plug's node); -apiType the host API's
// type of the node object; with -isTypeName, NAME is a type name, given back when it is one.
CommandResult nodeTypeCommand(const Session& session, const CommandArgs& args) {
    const std::string name = args.at(0).text();
    if (args.has("isTypeName")) {
        if (std::string error; !qelhost::checkNodeType(name, &error)) throw MelError(error);
        return CommandResult::ok(Value::ofString(name));
    }
    const SceneDocument& doc = session.document;
    if (const std::uint32_t unknown = findUnknown(doc, nodePartOf(name)); unknown != kNone) {
        if (args.has("apiType")) return CommandResult::ok(Value::ofString("kUnknown"));
        return CommandResult::ok(Value::ofString(doc.typeName(doc.nodes()[unknown])));
    }
    const MObject node = nodeOfObject(name);
    if (args.has("apiType")) return CommandResult::ok(Value::ofString(node.apiTypeStr()));
    return CommandResult::ok(Value::ofString(nodeTypeName(node)));
}

// The object listConnections was given: a whole node, or one plug; of the host, or an unknown
// node's (known by name only).
struct Subject {
    std::string name; // as given
    MObject node;     // null for an unknown node
    MPlug plug;       // null for a whole node or an unknown node's plug

    bool holds(const MPlug& end) const {
        if (node.isNull()) return false;
        return plug.isNull() ? end.node() == node : end == plug;
    }
    // An end of a connection kept by name ("NODE.ATTR").
    bool holds(const std::string& end) const {
        if (name.find('.') == std::string::npos) return nodePartOf(end) == name;
        if (end == name) return true;
        std::string ignored;
        return !plug.isNull() && qelhost::findPlug(end, &ignored) == plug;
    }
};

Subject subjectOf(const SceneDocument& doc, const std::string& name) {
    if (findUnknown(doc, nodePartOf(name)) != kNone) return {name, MObject(), MPlug()};
    const MObject node = qelhost::findNode(name);
    if (!node.isNull() || name.find('.') == std::string::npos)
        return {name, requireNode(name), MPlug()};
    const MPlug plug = requirePlug(name);
    return {name, plug.node(), plug};
}

// The type of the node at a kept connection's end: an unknown node's as its file gave it.
std::string typeOfEnd(const SceneDocument& doc, const std::string& end) {
    if (const std::uint32_t unknown = findUnknown(doc, nodePartOf(end)); unknown != kNone)
        return doc.typeName(doc.nodes()[unknown]);
    const MObject node = qelhost::findNode(std::string(nodePartOf(end)));
    return node.isNull() ? std::string() : nodeTypeName(node);
}

std::string plugName(const MPlug& plug) {
    return qelhost::toStd(plug.name());
}

// listConnections [-source B] [-destination B] [-plugs B] [-connections B] [-type T] OBJECT...
// For each object, in the order the connections were made: the other end of every connection
// it takes part in (-source: those feeding it; -destination: those it feeds; both by
// default), as node names or, with -plugs, plug names; with -connections each is preceded by
// the object's own plug. A node met twice is listed twice, as the host does.
CommandResult listConnectionsCommand(const Session& session, const CommandArgs& args) {
    const SceneDocument& doc = session.document;
    const auto flag = [&](const char* name, bool absent) {
        return args.has(name) ? args.value(name).asBool() : absent;
    };
    const bool sources = flag("source", true);
    const bool destinations = flag("destination", true);
    const bool plugs = flag("plugs", false);
    const bool pairs = flag("connections", false);
    // No node has a transform above it here, so the shapes are the nodes listed anyway.
    (void)flag("shapes", false);
    const std::string type = args.has("type") ? args.value("type").text() : std::string();
    // A type no plug-in registers is still one when an unknown node of the file has it.
    if (std::string error; !type.empty() && !qelhost::checkNodeType(type, &error) &&
                           std::none_of(doc.nodes().begin(), doc.nodes().end(),
                                        [&](const DocNode& n) { return doc.typeName(n) == type; }))
        throw MelError(error);
    if (args.size() == 0)
        throw MelError("listConnections needs a node or plug name (this host has no selection).");

    std::vector<Subject> subjects;
    for (const mel::Argument& a : args.positional())
        subjects.push_back(subjectOf(doc, a.text()));
    const auto connections = qelhost::connections();
    std::vector<std::string> out;
    const auto add = [&](const MPlug& own, const MPlug& other) {
        if (!type.empty() && nodeTypeName(other.node()) != type) return;
        if (pairs) out.push_back(plugName(own));
        out.push_back(plugs ? plugName(other) : nodeName(other.node()));
    };
    const auto addKept = [&](const std::string& own, const std::string& other) {
        if (!type.empty() && typeOfEnd(doc, other) != type) return;
        if (pairs) out.push_back(own);
        out.push_back(plugs ? other : std::string(nodePartOf(other)));
    };
    for (const Subject& subject : subjects) {
        for (const auto& [source, destination] : connections) {
            if (destinations && subject.holds(source)) add(source, destination);
            if (sources && subject.holds(destination)) add(destination, source);
        }
        // Then those with an unknown node at an end, kept by name: the subject's node's only.
        for (const KeptConnection& c : keptConnectionsAt(doc, nodePartOf(subject.name))) {
            if (destinations && subject.holds(c.source)) addKept(c.source, c.destination);
            if (sources && subject.holds(c.destination)) addKept(c.destination, c.source);
        }
    }
    return CommandResult::ok(Value::ofStrings(out));
}

// isConnected SOURCE DESTINATION: whether SOURCE feeds DESTINATION directly.
CommandResult isConnectedCommand(const CommandArgs& args, Interpreter&) {
    const MPlug source = requirePlug(args.at(0).text());
    const MPlug destination = requirePlug(args.at(1).text());
    for (const auto& [from, to] : qelhost::connections())
        if (from == source && to == destination) return CommandResult::ok(Value::ofBool(true));
    return CommandResult::ok(Value::ofBool(false));
}

} // namespace

void registerSceneQueryCommands(Session& session) {
    Interpreter& in = session.interpreter();
    auto with = [&session](CommandResult (*handler)(const Session&, const CommandArgs&)) {
        return [&session, handler](const CommandArgs& args, Interpreter&) {
            return handler(session, args);
        };
    };
    in.registerCommand("objExists", CommandSpec{{}, 1, 1}, with(objExistsCommand));
    in.registerCommand("nodeType",
                       CommandSpec{{{"apiType", "api", 0}, {"isTypeName", "itn", 0}}, 1, 1},
                       with(nodeTypeCommand));
    in.registerCommand("listConnections",
                       CommandSpec{{{"source", "s", 1},
                                    {"destination", "d", 1},
                                    {"plugs", "p", 1},
                                    {"connections", "c", 1},
                                    {"type", "t", 1},
                                    {"skipConversionNodes", "scn", 1},
                                    {"exactType", "et", 1},
                                    {"shapes", "sh", 1}}},
                       with(listConnectionsCommand));
    in.registerCommand("isConnected", CommandSpec{{{"ignoreUnitConversion", "iuc", 0}}, 2, 2},
                       isConnectedCommand);
}

} // namespace qel::batch

// objExists, nodeType, listConnections and isConnected: what scripts ask of the scene's nodes
// and connections. Each goes through the host's node and connection queries (findNode,
// findPlug, connections, the node's own type name), so any node the host keeps answers, of
// whatever type.
#include "batch_commands.h"
#include "batch_session.h"
#include "scene_lookup.h"

#include <qelhost/scene.h>
#include <qelhost/strings.h>

#include <maya/MFnDependencyNode.h>
#include <maya/MString.h>

namespace qel::batch {

using mel::MelError;

namespace {

// "node" or "node.attribute": what objExists and nodeType take.
bool objectExists(const std::string& name) {
    if (!qelhost::findNode(name).isNull()) return true;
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

CommandResult objExistsCommand(const CommandArgs& args, Interpreter&) {
    return CommandResult::ok(Value::ofBool(objectExists(args.at(0).text())));
}

// nodeType NAME gives the type of the node (or of a plug's node); -apiType the host API's
// type of the node object; with -isTypeName, NAME is a type name, given back when it is one.
CommandResult nodeTypeCommand(const CommandArgs& args, Interpreter&) {
    const std::string name = args.at(0).text();
    if (args.has("isTypeName")) {
        if (std::string error; !qelhost::checkNodeType(name, &error)) throw MelError(error);
        return CommandResult::ok(Value::ofString(name));
    }
    const MObject node = nodeOfObject(name);
    if (args.has("apiType")) return CommandResult::ok(Value::ofString(node.apiTypeStr()));
    return CommandResult::ok(Value::ofString(nodeTypeName(node)));
}

// The object listConnections or isConnected was given: a whole node, or one plug.
struct Subject {
    MObject node;
    MPlug plug; // null for a whole node

    bool holds(const MPlug& end) const { return plug.isNull() ? end.node() == node : end == plug; }
};

Subject subjectOf(const std::string& name) {
    const MObject node = qelhost::findNode(name);
    if (!node.isNull() || name.find('.') == std::string::npos) return {requireNode(name), MPlug()};
    const MPlug plug = requirePlug(name);
    return {plug.node(), plug};
}

std::string plugName(const MPlug& plug) {
    return qelhost::toStd(plug.name());
}

// listConnections [-source B] [-destination B] [-plugs B] [-connections B] [-type T] OBJECT...
// For each object, in the order the connections were made: the other end of every connection
// it takes part in (-source: those feeding it; -destination: those it feeds; both by
// default), as node names or, with -plugs, plug names; with -connections each is preceded by
// the object's own plug. A node met twice is listed twice, as the host does.
CommandResult listConnectionsCommand(const CommandArgs& args, Interpreter&) {
    const auto flag = [&](const char* name, bool absent) {
        return args.has(name) ? args.value(name).asBool() : absent;
    };
    const bool sources = flag("source", true);
    const bool destinations = flag("destination", true);
    const bool plugs = flag("plugs", false);
    const bool pairs = flag("connections", false);
    const std::string type = args.has("type") ? args.value("type").text() : std::string();
    if (!type.empty())
        if (std::string error; !qelhost::checkNodeType(type, &error)) throw MelError(error);
    if (args.size() == 0)
        throw MelError("listConnections needs a node or plug name (this host has no selection).");

    std::vector<Subject> subjects;
    for (const mel::Argument& a : args.positional())
        subjects.push_back(subjectOf(a.text()));
    const auto connections = qelhost::connections();
    std::vector<std::string> out;
    const auto add = [&](const MPlug& own, const MPlug& other) {
        if (!type.empty() && nodeTypeName(other.node()) != type) return;
        if (pairs) out.push_back(plugName(own));
        out.push_back(plugs ? plugName(other) : nodeName(other.node()));
    };
    for (const Subject& subject : subjects) {
        for (const auto& [source, destination] : connections) {
            if (destinations && subject.holds(source)) add(source, destination);
            if (sources && subject.holds(destination)) add(destination, source);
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
    in.registerCommand("objExists", CommandSpec{{}, 1, 1}, objExistsCommand);
    in.registerCommand("nodeType",
                       CommandSpec{{{"apiType", "api", 0}, {"isTypeName", "itn", 0}}, 1, 1},
                       nodeTypeCommand);
    in.registerCommand("listConnections",
                       CommandSpec{{{"source", "s", 1},
                                    {"destination", "d", 1},
                                    {"plugs", "p", 1},
                                    {"connections", "c", 1},
                                    {"type", "t", 1},
                                    {"skipConversionNodes", "scn", 1},
                                    {"exactType", "et", 1}}},
                       listConnectionsCommand);
    in.registerCommand("isConnected", CommandSpec{{{"ignoreUnitConversion", "iuc", 0}}, 2, 2},
                       isConnectedCommand);
}

} // namespace qel::batch

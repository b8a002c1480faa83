// createNode, delete, ls, connectAttr and disconnectAttr.
#include "batch_commands.h"
#include "batch_session.h"
#include "scene_lookup.h"
#include "unknown_nodes.h"

#include <qelhost/scene.h>
#include <qelhost/strings.h>

#include <maya/MString.h>

#include <algorithm>
#include <string>
#include <unordered_set>

namespace qel::batch {

using mel::MelError;

namespace {

std::string_view nodePart(std::string_view plug) {
    return plug.substr(0, plug.find('.'));
}

// The document's node the host node came from, kNone for a node made since.
std::uint32_t fileNodeOf(const SceneDocument& doc, const MObject& node) {
    const std::uint32_t at = doc.find(nodeName(node));
    return at != kNone && doc.nodes()[at].object == node ? at : kNone;
}

CommandResult createNodeCommand(Session& session, const CommandArgs& args) {
    const std::string type = args.at(0).text();
    const std::string name = args.has("name") ? args.value("name").text() : std::string();
    std::string error;
    const MObject node = qelhost::createNode(type, name, &error);
    if (node.isNull()) throw MelError(error);
    // An unknown node may have the name the host gave: as the host does, the new node takes
    // the next free one.
    const std::string made = nodeName(node);
    if (nameTaken(session.document, made) && session.document.find(made) != kNone &&
        !qelhost::renameNode(node, freeName(session.document, made), &error))
        throw MelError(error);
    return CommandResult::ok(Value::ofString(nodeName(node)));
}

CommandResult deleteCommand(Session& session, const CommandArgs& args) {
    SceneDocument& doc = session.document;
    // Refused as a whole, before the file's nodes go.
    if (std::string why; qelhost::refusedInsidePluginCall(qelhost::HeldChange::DeleteNode, &why))
        throw MelError(why);
    // Every name is checked first, so a bad one deletes nothing. A node named twice goes once;
    // the names seen are kept in a set, as one command may name hundreds of thousands.
    std::vector<MObject> doomed;
    std::vector<std::uint32_t> doomedUnknown;
    std::unordered_set<std::string> seen;
    for (const mel::Argument& a : args.positional()) {
        const std::uint32_t unknown = findUnknown(doc, a.text());
        if (unknown != kNone) {
            refuseLocked(doc, unknown, "delete");
            if (seen.insert(a.text()).second) doomedUnknown.push_back(unknown);
            continue;
        }
        const MObject node = requireNode(a.text());
        if (seen.insert(nodeName(node)).second) doomed.push_back(node);
    }
    for (std::uint32_t n : doomedUnknown)
        doc.deleteNode(n);
    for (const MObject& node : doomed) {
        const std::uint32_t fileNode = fileNodeOf(doc, node);
        std::string error;
        if (!qelhost::deleteNode(node, &error)) throw MelError(error);
        doc.connectionsChanged = true;
        if (fileNode != kNone) doc.deleteNode(fileNode);
    }
    return CommandResult::ok();
}

// Nodes in the order made: the file's (known and unknown), then those made since.
CommandResult lsCommand(Session& session, const CommandArgs& args) {
    const SceneDocument& doc = session.document;
    const bool byType = args.has("type");
    const std::string type = byType ? args.value("type").text() : std::string();
    std::vector<std::string> names;
    auto consider = [&](const std::string& name, const std::string& nodeType) {
        if (byType && nodeType != type) return;
        if (args.size() > 0 &&
            std::none_of(args.positional().begin(), args.positional().end(),
                         [&](const mel::Argument& a) { return a.text() == name; }))
            return;
        names.push_back(name);
    };
    for (std::uint32_t i = 0; i < doc.nodes().size(); ++i) {
        const DocNode& n = doc.nodes()[i];
        if (n.deleted) continue;
        if (n.known) {
            if (!n.object.isNull() && qelhost::findNode(nodeName(n.object)) == n.object)
                consider(nodeName(n.object), nodeTypeName(n.object));
        } else {
            consider(doc.displayName(i), doc.typeName(n));
        }
    }
    for (const MObject& node : qelhost::nodes())
        if (doc.empty() || fileNodeOf(doc, node) == kNone)
            consider(nodeName(node), nodeTypeName(node));
    // A misspelt type would list nothing without a word, as if the scene had none of it (an
    // unknown node's type is known by its nodes).
    if (std::string unknown; byType && names.empty() && !qelhost::checkNodeType(type, &unknown))
        session.interpreter().warning(unknown);
    return CommandResult::ok(Value::ofStrings(names));
}

CommandResult connectCommand(Session& session, const CommandArgs& args) {
    SceneDocument& doc = session.document;
    const std::string source = args.at(0).text(), destination = args.at(1).text();
    if (findUnknown(doc, nodePart(source)) != kNone ||
        findUnknown(doc, nodePart(destination)) != kNone) {
        // The host's end must be a plug it has.
        if (findUnknown(doc, nodePart(source)) == kNone) (void)requirePlug(source);
        if (findUnknown(doc, nodePart(destination)) == kNone) (void)requirePlug(destination);
        keepConnection(doc, source, destination, args.has("force"));
        return CommandResult::ok();
    }
    const MPlug sourcePlug = requirePlug(source);
    const MPlug destinationPlug = requirePlug(destination);
    if (qelhost::lockedAgainstChange(destinationPlug))
        throw lockedAttributeError(qelhost::toStd(destinationPlug.name()));
    std::string error;
    if (!qelhost::connect(sourcePlug, destinationPlug, args.has("force"), &error))
        throw MelError(error);
    doc.connectionsChanged = true;
    return CommandResult::ok();
}

CommandResult disconnectCommand(Session& session, const CommandArgs& args) {
    SceneDocument& doc = session.document;
    const std::string source = args.at(0).text(), destination = args.at(1).text();
    if (findUnknown(doc, nodePart(source)) != kNone ||
        findUnknown(doc, nodePart(destination)) != kNone) {
        dropConnection(doc, source, destination);
        return CommandResult::ok();
    }
    const MPlug sourcePlug = requirePlug(source);
    const MPlug destinationPlug = requirePlug(destination);
    // Taking the connection away would change the locked plug's value as surely as setAttr.
    if (qelhost::lockedAgainstChange(destinationPlug))
        throw lockedAttributeError(qelhost::toStd(destinationPlug.name()));
    std::string error;
    if (!qelhost::disconnect(sourcePlug, destinationPlug, &error)) throw MelError(error);
    doc.connectionsChanged = true;
    return CommandResult::ok();
}

CommandResult renameCommand(Session& session, const CommandArgs& args) {
    SceneDocument& doc = session.document;
    const std::string& from = args.at(0).text();
    const std::string& to = args.at(1).text();
    if (to.empty() || to.find_first_of("|.: \t\"") != std::string::npos)
        throw MelError("Invalid node name: \"" + to + "\"");
    const std::uint32_t unknown = findUnknown(doc, from);
    if (unknown != kNone) {
        if (doc.nodes()[unknown].name == to) return CommandResult::ok(Value::ofString(to));
        refuseLocked(doc, unknown, "rename");
        const std::string name = freeName(doc, to);
        doc.renameNode(unknown, name);
        return CommandResult::ok(Value::ofString(name));
    }
    const MObject node = requireNode(from);
    const std::uint32_t fileNode = fileNodeOf(doc, node);
    if (nodeName(node) == to) return CommandResult::ok(Value::ofString(to));
    std::string error;
    if (!qelhost::renameNode(node, freeName(doc, to), &error)) throw MelError(error);
    if (fileNode != kNone) doc.renameNode(fileNode, nodeName(node));
    return CommandResult::ok(Value::ofString(nodeName(node)));
}

// lockNode [-lock/-l BOOL] NODE…, or -query/-q: each node's lock (1/0). The nodes a scene file
// brought whose type no plug-in registers keep their lock in the file's statements; this
// host does not lock the plug-ins' nodes, which answer 0.
CommandResult lockNodeCommand(Session& session, const CommandArgs& args) {
    SceneDocument& doc = session.document;
    std::vector<mel::Argument> names = args.positional();
    // `lockNode -q -l NODE`: in a query -l takes no value, so the word it took is the node.
    if (args.has("query") && args.has("lock")) names.insert(names.begin(), args.value("lock"));
    if (names.empty()) throw MelError("lockNode needs a node name (this host has no selection).");
    std::vector<std::uint32_t> unknown;
    for (const mel::Argument& a : names) {
        const std::uint32_t n = findUnknown(doc, a.text());
        if (n == kNone) (void)requireNode(a.text());
        unknown.push_back(n);
    }
    if (args.has("query")) {
        std::vector<Value> locks;
        for (std::uint32_t n : unknown)
            locks.push_back(Value::ofInt(n != kNone && nodeLocked(doc, n) ? 1 : 0));
        return CommandResult::ok(Value::ofArray(std::move(locks)));
    }
    const bool lock = args.has("lock") ? args.value("lock").asBool() : true;
    for (std::size_t i = 0; i < unknown.size(); ++i)
        if (unknown[i] == kNone && lock)
            throw MelError("lockNode: " + names[i].text() +
                           " is a plug-in's node, which this host does not lock.");
    for (std::uint32_t n : unknown)
        if (n != kNone) setNodeLocked(doc, n, lock);
    return CommandResult::ok();
}

} // namespace

void registerNodeCommands(Session& session) {
    Interpreter& in = session.interpreter();
    auto with = [&session](CommandResult (*handler)(Session&, const CommandArgs&)) {
        return [&session, handler](const CommandArgs& args, Interpreter&) {
            return handler(session, args);
        };
    };
    in.registerCommand("createNode", CommandSpec{{{"name", "n", 1}, {"skipSelect", "ss", 0}}, 1, 1},
                       with(createNodeCommand));
    in.registerCommand("delete", CommandSpec{{}, 1}, with(deleteCommand));
    in.registerCommand("ls", CommandSpec{{{"type", "typ", 1}}}, with(lsCommand));
    in.registerCommand("connectAttr",
                       CommandSpec{{{"force", "f", 0}, {"nextAvailable", "na", 0}}, 2, 2},
                       with(connectCommand));
    in.registerCommand("disconnectAttr", CommandSpec{{}, 2, 2}, with(disconnectCommand));
    in.registerCommand("rename", CommandSpec{{}, 2, 2}, with(renameCommand));
    in.registerCommand("lockNode", CommandSpec{{{"lock", "l", 1}, {"query", "q", 0}}},
                       with(lockNodeCommand));
}

} // namespace qel::batch

// createNode, delete, ls, connectAttr and disconnectAttr.
#include "batch_commands.h"
#include "batch_session.h"
#include "scene_lookup.h"

#include <qelhost/scene.h>

#include <algorithm>
#include <string>
#include <unordered_set>

namespace qel::batch {

namespace {

CommandResult createNodeCommand(const CommandArgs& args, Interpreter&) {
    const std::string type = args.at(0).text();
    const std::string name = args.has("name") ? args.value("name").text() : std::string();
    std::string error;
    const MObject node = qelhost::createNode(type, name, &error);
    if (node.isNull()) return CommandResult::error(error);
    return CommandResult::ok(Value::ofString(nodeName(node)));
}

CommandResult deleteCommand(const CommandArgs& args, Interpreter&) {
    // Every name is checked first, so a bad one deletes nothing. A node named twice goes once;
    // the names seen are kept in a set, as one command may name hundreds of thousands.
    std::vector<MObject> doomed;
    std::unordered_set<std::string> seen;
    for (const mel::Argument& a : args.positional()) {
        const MObject node = requireNode(a.text());
        if (seen.insert(nodeName(node)).second) doomed.push_back(node);
    }
    for (const MObject& node : doomed) {
        std::string error;
        if (!qelhost::deleteNode(node, &error)) return CommandResult::error(error);
    }
    return CommandResult::ok();
}

CommandResult lsCommand(const CommandArgs& args, Interpreter&) {
    const bool byType = args.has("type");
    const std::string type = byType ? args.value("type").text() : std::string();
    std::vector<std::string> names;
    for (const MObject& node : qelhost::nodes()) {
        if (byType && nodeTypeName(node) != type) continue;
        const std::string name = nodeName(node);
        if (args.size() > 0 &&
            std::none_of(args.positional().begin(), args.positional().end(),
                         [&](const mel::Argument& a) { return a.text() == name; }))
            continue;
        names.push_back(name);
    }
    return CommandResult::ok(Value::ofStrings(names));
}

CommandResult connectCommand(const CommandArgs& args, Interpreter&) {
    const MPlug source = requirePlug(args.at(0).text());
    const MPlug destination = requirePlug(args.at(1).text());
    std::string error;
    if (!qelhost::connect(source, destination, args.has("force"), &error))
        return CommandResult::error(error);
    return CommandResult::ok();
}

CommandResult disconnectCommand(const CommandArgs& args, Interpreter&) {
    const MPlug source = requirePlug(args.at(0).text());
    const MPlug destination = requirePlug(args.at(1).text());
    std::string error;
    if (!qelhost::disconnect(source, destination, &error)) return CommandResult::error(error);
    return CommandResult::ok();
}

} // namespace

void registerNodeCommands(Session& session) {
    Interpreter& in = session.interpreter();
    in.registerCommand("createNode", CommandSpec{{{"name", "n", 1}, {"skipSelect", "ss", 0}}, 1, 1},
                       createNodeCommand);
    in.registerCommand("delete", CommandSpec{{}, 1}, deleteCommand);
    in.registerCommand("ls", CommandSpec{{{"type", "typ", 1}}}, lsCommand);
    in.registerCommand("connectAttr", CommandSpec{{{"force", "f", 0}}, 2, 2}, connectCommand);
    in.registerCommand("disconnectAttr", CommandSpec{{}, 2, 2}, disconnectCommand);
}

} // namespace qel::batch

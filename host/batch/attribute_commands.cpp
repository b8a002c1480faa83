// setAttr and getAttr.
#include "attribute_values.h"
#include "batch_commands.h"
#include "batch_session.h"
#include "scene_lookup.h"

#include <qelhost/scene.h>
#include <qelhost/strings.h>

#include <maya/MFnAttribute.h>
#include <maya/MString.h>

namespace qel::batch {

using mel::MelError;

namespace {

CommandResult setAttrCommand(const CommandArgs& args, Interpreter& in) {
    const MPlug plug = requirePlug(args.at(0).text());
    const std::string name = qelhost::toStd(plug.name());
    if (!qelhost::isWritable(plug.attribute()))
        throw MelError("The attribute '" + name + "' is not writable.");
    if (hasIncomingConnection(plug))
        throw MelError("The attribute '" + name +
                       "' is connected: its value comes from its source.");
    const std::vector<mel::Argument> values(args.positional().begin() + 1, args.positional().end());
    std::string typeName;
    if (args.has("type")) typeName = args.value("type").text();
    std::vector<std::string> warnings;
    const PendingValue value = convertArguments(plug.attribute(), name, values,
                                                args.has("type") ? &typeName : nullptr, &warnings);
    for (const std::string& w : warnings)
        in.warning(w);
    writeValue(plug, value);
    return CommandResult::ok();
}

// getAttr NODE.ATTR: the value; with -type, the type of the data it holds, without pulling it.
CommandResult getAttrCommand(const Session& session, const CommandArgs& args) {
    const MPlug plug = requirePlug(args.at(0).text());
    if (args.has("type")) return CommandResult::ok(Value::ofString(dataTypeName(plug.attribute())));
    return CommandResult::ok(readValue(
        plug, [&session](const MPlug& failed) { return session.computeFailureHint(failed); }));
}

} // namespace

void registerAttributeCommands(Session& session) {
    Interpreter& in = session.interpreter();
    in.registerCommand("setAttr", CommandSpec{{{"type", "typ", 1}}, 1}, setAttrCommand);
    in.registerCommand("getAttr", CommandSpec{{{"type", "typ", 0}}, 1, 1},
                       [&session](const CommandArgs& args, Interpreter&) {
                           return getAttrCommand(session, args);
                       });
}

} // namespace qel::batch

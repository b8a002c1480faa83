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

namespace {

CommandResult setAttrCommand(const CommandArgs& args, Interpreter& in) {
    const MPlug plug = requirePlug(args.at(0).text());
    const std::string name = qelhost::toStd(plug.name());
    if (!qelhost::isWritable(plug.attribute()))
        return CommandResult::error("The attribute '" + name + "' is not writable.");
    if (hasIncomingConnection(plug))
        return CommandResult::error("The attribute '" + name +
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

CommandResult getAttrCommand(const CommandArgs& args, Interpreter&) {
    return CommandResult::ok(readValue(requirePlug(args.at(0).text())));
}

} // namespace

void registerAttributeCommands(Session& session) {
    Interpreter& in = session.interpreter();
    in.registerCommand("setAttr", CommandSpec{{{"type", "typ", 1}}, 1}, setAttrCommand);
    in.registerCommand("getAttr", CommandSpec{{}, 1, 1}, getAttrCommand);
}

} // namespace qel::batch

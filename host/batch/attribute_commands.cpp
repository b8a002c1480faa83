// setAttr and getAttr.
#include "attribute_values.h"
#include "batch_commands.h"
#include "batch_session.h"
#include "scene_lookup.h"
#include "unknown_nodes.h"

#include <qelhost/scene.h>
#include <qelhost/strings.h>

#include <maya/MFnAttribute.h>
#include <maya/MString.h>

namespace qel::batch {

namespace {

// "NODE.ATTR" naming an unknown node: the node, and the attribute as written.
std::uint32_t unknownPlug(const SceneDocument& doc, const std::string& plug,
                          std::string* attribute) {
    const std::size_t dot = plug.find('.');
    if (dot == std::string::npos) return kNone;
    const std::uint32_t node = findUnknown(doc, std::string_view(plug).substr(0, dot));
    if (node != kNone) *attribute = plug.substr(dot + 1);
    return node;
}

CommandResult setAttrCommand(Session& session, const CommandArgs& args, Interpreter& in) {
    std::string attribute;
    const std::uint32_t unknown = unknownPlug(session.document, args.at(0).text(), &attribute);
    if (unknown != kNone) {
        const std::vector<mel::Argument> values(args.positional().begin() + 1,
                                                args.positional().end());
        std::string typeName;
        if (args.has("type")) typeName = args.value("type").text();
        setStoredValue(session.document, unknown, attribute, values,
                       args.has("type") ? &typeName : nullptr);
        return CommandResult::ok();
    }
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

CommandResult getAttrCommand(Session& session, const CommandArgs& args) {
    std::string attribute;
    const std::uint32_t unknown = unknownPlug(session.document, args.at(0).text(), &attribute);
    if (unknown != kNone)
        return CommandResult::ok(storedValue(session.document, unknown, attribute));
    return CommandResult::ok(readValue(requirePlug(args.at(0).text())));
}

} // namespace

void registerAttributeCommands(Session& session) {
    Interpreter& in = session.interpreter();
    in.registerCommand("setAttr", CommandSpec{{{"type", "typ", 1}}, 1},
                       [&session](const CommandArgs& args, Interpreter& interpreter) {
                           return setAttrCommand(session, args, interpreter);
                       });
    in.registerCommand("getAttr", CommandSpec{{}, 1, 1},
                       [&session](const CommandArgs& args, Interpreter&) {
                           return getAttrCommand(session, args);
                       });
}

} // namespace qel::batch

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

#include <optional>

namespace qel::batch {

using mel::MelError;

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

// -size N on an array: a hint of how many elements it will hold, as the host takes it (the
// elements come with their values).
void checkSizeHint(const CommandArgs& args, const std::string& target) {
    if (!args.has("size")) return;
    const mel::Argument& n = args.value("size");
    if (n.asInt() < 0) throw mel::MelError("The size " + n.text() + " is not a count.");
    const MPlug first = requirePlug(expandRange(target).front());
    if (!first.isArray() && !first.isElement())
        throw mel::MelError("-size applies to an array: " + qelhost::toStd(first.name()) +
                            " is none.");
}

CommandResult setAttrCommand(Session& session, const CommandArgs& args, Interpreter& in) {
    const std::string target = args.at(0).text();
    const std::vector<mel::Argument> values(args.positional().begin() + 1, args.positional().end());
    // -l on|off: a lock is taken once the values are stored, and let go of before.
    std::optional<bool> lock;
    if (args.has("lock")) lock = args.value("lock").asBool();
    const bool lockOnly = lock && values.empty() && !args.has("type");
    std::string attribute;
    const std::uint32_t unknown = unknownPlug(session.document, target, &attribute);
    if (unknown != kNone) {
        if (lock == false) setStoredLock(session.document, unknown, attribute, false);
        if (!lockOnly) {
            std::string typeName;
            if (args.has("type")) typeName = args.value("type").text();
            setStoredValue(session.document, unknown, attribute, values,
                           args.has("type") ? &typeName : nullptr);
        }
        if (lock == true) setStoredLock(session.document, unknown, attribute, true);
        return CommandResult::ok();
    }
    checkSizeHint(args, target);
    // A range of elements shares the values out, the same number to each.
    const std::vector<std::string> names = expandRange(target);
    auto setLocks = [&names](bool locked) {
        for (const std::string& name : names)
            (void)qelhost::setLocked(requirePlug(name), locked);
    };
    if (lock == false) setLocks(false);
    if (lockOnly || (values.empty() && args.has("size"))) {
        if (lock == true) setLocks(true);
        return CommandResult::ok();
    }
    if (values.size() % names.size() != 0)
        throw mel::MelError("The " + std::to_string(values.size()) +
                            " values do not share out over the " + std::to_string(names.size()) +
                            " elements of " + target + ".");
    const std::size_t each = values.size() / names.size();
    std::string typeName;
    if (args.has("type")) typeName = args.value("type").text();
    std::vector<std::pair<MPlug, PendingValue>> pending;
    std::vector<std::string> warnings;
    for (std::size_t k = 0; k < names.size(); ++k) {
        const MPlug plug = requirePlug(names[k]);
        const std::string name = qelhost::toStd(plug.name());
        if (plug.isArray())
            throw mel::MelError("The attribute '" + name +
                                "' is an array: its elements take the values (" + name +
                                "[0], or a range " + name + "[0:2]).");
        if (!qelhost::isWritable(plug.attribute()))
            throw MelError("The attribute '" + name + "' is not writable.");
        if (hasIncomingConnection(plug))
            throw MelError("The attribute '" + name +
                           "' is connected: its value comes from its source.");
        if (qelhost::lockedAgainstChange(plug)) throw lockedAttributeError(name);
        const std::vector<mel::Argument> mine(
            values.begin() + static_cast<std::ptrdiff_t>(k * each),
            values.begin() + static_cast<std::ptrdiff_t>((k + 1) * each));
        pending.emplace_back(plug,
                             convertArguments(plug.attribute(), name, mine,
                                              args.has("type") ? &typeName : nullptr, &warnings));
    }
    for (const std::string& w : warnings)
        in.warning(w);
    // Every value checked before any is stored.
    for (const auto& [plug, value] : pending)
        writeValue(plug, value);
    if (lock == true) setLocks(true);
    return CommandResult::ok();
}

// getAttr NODE.ATTR: the value; with -type, the type of the data it holds, without pulling it.
CommandResult getAttrCommand(Session& session, const CommandArgs& args) {
    const std::string target = args.at(0).text();
    std::string attribute;
    const std::uint32_t unknown = unknownPlug(session.document, target, &attribute);
    if (args.has("lock"))
        return CommandResult::ok(
            Value::ofBool(unknown != kNone ? storedLock(session.document, unknown, attribute)
                                           : requirePlug(target).isLocked()));
    if (unknown != kNone && !args.has("type"))
        return CommandResult::ok(storedValue(session.document, unknown, attribute));
    if (unknown != kNone)
        throw MelError("The type of " + target + " is not known: its node's type is not loaded.");
    if (args.has("size")) {
        MPlug plug = requirePlug(target);
        if (!plug.isArray())
            throw mel::MelError("-size applies to an array: " + qelhost::toStd(plug.name()) +
                                " is none.");
        return CommandResult::ok(mel::Value::ofInt(static_cast<int>(plug.evaluateNumElements())));
    }
    const auto hint = [&session](const MPlug& failed) {
        return session.computeFailureHint(failed);
    };
    const std::vector<std::string> names = expandRange(target);
    // What an unknown node feeds would need its computation: said so, not guessed.
    auto read = [&session, &hint](const std::string& name) {
        const MPlug plug = requirePlug(name);
        refuseUnknownInputs(session.document, plug);
        return readValue(plug, hint);
    };
    if (names.size() == 1) {
        if (args.has("type")) {
            const MPlug plug = requirePlug(names.front());
            return CommandResult::ok(Value::ofString(dataTypeName(plug.attribute())));
        }
        return CommandResult::ok(read(names.front()));
    }
    std::vector<mel::Value> items;
    for (const std::string& name : names) {
        mel::Value v = read(name);
        if (v.kind() == mel::Value::Kind::Array)
            items.insert(items.end(), v.items().begin(), v.items().end());
        else
            items.push_back(std::move(v));
    }
    return CommandResult::ok(mel::Value::ofArray(std::move(items)));
}

} // namespace

void registerAttributeCommands(Session& session) {
    Interpreter& in = session.interpreter();
    in.registerCommand("setAttr",
                       CommandSpec{{{"type", "typ", 1}, {"size", "s", 1}, {"lock", "l", 1}}, 1},
                       [&session](const CommandArgs& args, Interpreter& interpreter) {
                           return setAttrCommand(session, args, interpreter);
                       });
    in.registerCommand("getAttr",
                       CommandSpec{{{"type", "typ", 0}, {"size", "s", 0}, {"lock", "l", 0}}, 1, 1},
                       [&session](const CommandArgs& args, Interpreter&) {
                           return getAttrCommand(session, args);
                       });
}

} // namespace qel::batch

#include "scene_file_reader.h"

#include "scene_file_grammar.h"

#include "mel_parser.h"
#include "plugin_search.h"
#include "scene_lookup.h"

#include <qelhost/scene.h>
#include <qelhost/strings.h>

#include <maya/MFnAttribute.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MString.h>

#include <unordered_map>

namespace qel::batch {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The last line holding anything but white space, and its number.
std::string_view lastLine(std::string_view text, std::size_t* number) {
    std::size_t line = 1;
    std::string_view last;
    std::size_t lastNumber = 1;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view l = text.substr(start, end - start);
        if (l.find_first_not_of(" \t\r") != std::string_view::npos) {
            last = l;
            lastNumber = line;
        }
        ++line;
        start = end + 1;
    }
    *number = lastNumber;
    return last;
}

// "NODE.ATTR" split at its first dot; false when either part is empty.
bool splitPlug(const std::string& plug, std::string* node, std::string* attribute) {
    const std::size_t dot = plug.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == plug.size()) return false;
    *node = plug.substr(0, dot);
    *attribute = plug.substr(dot + 1);
    return true;
}

std::optional<SceneMessage> parseStatement(const mel::Invocation& call, ScenePlan* plan) {
    if (call.name == "requires") {
        const mel::CommandArgs args = mel::bindArguments(call, scene_grammar::kRequires);
        const std::string plugin = args.at(0).text();
        if (plugin == "maya") return std::nullopt; // the application itself
        if (!scene_grammar::isPluginName(plugin))
            return SceneMessage{call.line, "Not a plug-in name: \"" + plugin + "\""};
        plan->requirements.push_back({plugin, args.at(1).text(), call.line});
    } else if (call.name == "createNode") {
        const mel::CommandArgs args = mel::bindArguments(call, scene_grammar::kCreateNode);
        if (!args.has("name"))
            return SceneMessage{call.line, "createNode needs -n NAME in a scene file"};
        plan->nodes.push_back({args.at(0).text(), args.value("name").text(), call.line});
    } else if (call.name == "setAttr") {
        const mel::CommandArgs args = mel::bindArguments(call, scene_grammar::kSetAttr);
        PlannedValue v;
        v.line = call.line;
        const std::string target = args.at(0).text();
        if (startsWith(target, ".")) {
            if (plan->nodes.empty())
                return SceneMessage{call.line, "setAttr \"" + target + "\" before any createNode"};
            v.node = plan->nodes.back().name;
            v.attribute = target.substr(1);
            if (v.attribute.empty()) return SceneMessage{call.line, "setAttr names no attribute"};
        } else if (!splitPlug(target, &v.node, &v.attribute)) {
            return SceneMessage{call.line, "Not an attribute name: \"" + target + "\""};
        }
        v.hasType = args.has("type");
        if (v.hasType) v.typeName = args.value("type").text();
        v.arguments.assign(args.positional().begin() + 1, args.positional().end());
        plan->values.push_back(std::move(v));
    } else if (call.name == "connectAttr") {
        const mel::CommandArgs args = mel::bindArguments(call, scene_grammar::kConnectAttr);
        plan->connections.push_back({args.at(0).text(), args.at(1).text(), call.line});
    } else {
        return SceneMessage{call.line, "Unexpected statement \"" + call.name + "\""};
    }
    return std::nullopt;
}

} // namespace

std::optional<SceneMessage> parseScene(std::string_view text, ScenePlan* plan) {
    *plan = ScenePlan{};
    if (!startsWith(text, scene_grammar::kHeaderPrefix))
        return SceneMessage{1, "Not a scene file: the first line is not \"//Maya ASCII ...\""};
    std::size_t lastNumber = 1;
    if (!startsWith(lastLine(text, &lastNumber), scene_grammar::kClosingPrefix))
        return SceneMessage{lastNumber, "The file ends early: its closing \"// End of\" "
                                        "line is missing (cut short?)"};
    // Statement by statement: a file of millions of them never exists whole as a script. A
    // syntax error anywhere still comes before a statement the subset does not take.
    std::optional<SceneMessage> problem;
    const auto syntax = mel::parseEach(text, [&](mel::Statement& statement) {
        const auto* call = std::get_if<mel::Invocation>(&statement);
        if (!call) {
            const auto& def = std::get<mel::ProcedureDefinition>(statement);
            problem = SceneMessage{def.line, "A scene file holds no procedures"};
            return false;
        }
        try {
            problem = parseStatement(*call, plan);
        } catch (const mel::MelError& e) {
            problem = SceneMessage{e.line() != 0 ? e.line() : call->line, e.what()};
        }
        return !problem;
    });
    if (syntax) return SceneMessage{syntax->line, syntax->message};
    return problem;
}

namespace {

// The attributes of the node types a file uses, by long and short name, looked up once per
// type: a file may name millions of plugs.
class AttributeTables {
public:
    MObject find(const std::string& type, const std::string& attribute) {
        auto table = tables_.find(type);
        if (table == tables_.end()) {
            table = tables_.emplace(type, std::unordered_map<std::string, MObject>()).first;
            for (const MObject& a : qelhost::nodeTypeAttributes(type)) {
                table->second.emplace(longName(a), a);
                table->second.emplace(shortName(a), a);
            }
        }
        const auto it = table->second.find(attribute);
        return it == table->second.end() ? MObject() : it->second;
    }

private:
    std::unordered_map<std::string, std::unordered_map<std::string, MObject>> tables_;
};

} // namespace

std::optional<SceneMessage> validateScene(ScenePlan& plan, bool snapshot,
                                          std::vector<SceneMessage>* warnings) {
    AttributeTables attributes;
    std::unordered_map<std::string, std::string> typeOf; // node name -> type
    for (const PlannedNode& n : plan.nodes) {
        if (!qelhost::nodeTypeExists(n.type))
            return SceneMessage{n.line, "Unknown node type " + n.type};
        if (!mel::isIdentifier(n.name))
            return SceneMessage{n.line, "Invalid node name \"" + n.name + "\""};
        if (!typeOf.emplace(n.name, n.type).second)
            return SceneMessage{n.line, "A second node named " + n.name};
    }
    for (PlannedValue& v : plan.values) {
        const auto node = typeOf.find(v.node);
        if (node == typeOf.end())
            return SceneMessage{v.line, "setAttr names " + v.node + ", a node not created before"};
        const MObject attribute = attributes.find(node->second, v.attribute);
        const std::string plugName = v.node + "." + v.attribute;
        if (attribute.isNull()) return SceneMessage{v.line, "No attribute " + plugName};
        if (!snapshot && !MFnAttribute(attribute).isStorable())
            return SceneMessage{v.line, "The attribute " + plugName + " is not storable"};
        std::vector<std::string> clamped;
        try {
            v.value = convertArguments(attribute, plugName, v.arguments,
                                       v.hasType ? &v.typeName : nullptr, &clamped,
                                       snapshot ? Limits::Keep : Limits::Clamp);
        } catch (const mel::MelError& e) {
            return SceneMessage{v.line, e.what()};
        }
        if (warnings)
            for (std::string& w : clamped)
                warnings->push_back({v.line, std::move(w)});
    }
    for (const PlannedConnection& c : plan.connections) {
        for (const std::string* end : {&c.source, &c.destination}) {
            std::string nodeName, attributeName;
            if (!splitPlug(*end, &nodeName, &attributeName))
                return SceneMessage{c.line, "Not an attribute name: \"" + *end + "\""};
            const auto node = typeOf.find(nodeName);
            if (node == typeOf.end())
                return SceneMessage{c.line, "connectAttr names " + nodeName +
                                                ", a node the file does not create"};
            const MObject attribute = attributes.find(node->second, attributeName);
            if (attribute.isNull()) return SceneMessage{c.line, "No attribute " + *end};
            MFnAttribute fn(attribute);
            const bool fits = end == &c.source
                                  ? fn.isReadable() && fn.isConnectable()
                                  : qelhost::isWritable(attribute) && fn.isConnectable();
            if (!fits)
                return SceneMessage{c.line, "The attribute " + *end + " cannot be connected"};
        }
    }
    return std::nullopt;
}

std::optional<SceneMessage> buildScene(const ScenePlan& plan) {
    std::unordered_map<std::string, MObject> made; // the file's node names -> nodes
    for (const PlannedNode& n : plan.nodes) {
        std::string error;
        const MObject node = qelhost::createNode(n.type, n.name, &error);
        if (node.isNull()) return SceneMessage{n.line, error};
        if (nodeName(node) != n.name)
            return SceneMessage{n.line, "The node " + n.name + " was made as " + nodeName(node) +
                                            ": its name was taken while the file opened"};
        made[n.name] = node;
    }
    auto madeNode = [&made](const std::string& name) {
        const auto it = made.find(name);
        return it == made.end() ? MObject() : it->second;
    };
    for (const PlannedValue& v : plan.values) {
        MStatus status;
        const MPlug plug =
            MFnDependencyNode(madeNode(v.node)).findPlug(qelhost::toMString(v.attribute), &status);
        if (!status || plug.isNull()) return SceneMessage{v.line, "No attribute " + v.attribute};
        writeValue(plug, v.value);
    }
    for (const PlannedConnection& c : plan.connections) {
        std::string node, attribute;
        (void)splitPlug(c.source, &node, &attribute);
        const MPlug source =
            MFnDependencyNode(madeNode(node)).findPlug(qelhost::toMString(attribute));
        (void)splitPlug(c.destination, &node, &attribute);
        const MPlug destination =
            MFnDependencyNode(madeNode(node)).findPlug(qelhost::toMString(attribute));
        std::string error;
        if (!qelhost::connect(source, destination, false, &error))
            return SceneMessage{c.line, error};
    }
    return std::nullopt;
}

} // namespace qel::batch

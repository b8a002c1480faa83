#include "scene_file_reader.h"

#include "scene_file_grammar.h"
#include "scene_lookup.h"
#include "scene_statements.h"

#include <qelhost/scene.h>
#include <qelhost/strings.h>

#include <maya/MFnAttribute.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MString.h>

#include <unordered_map>
#include <unordered_set>

namespace qel::batch {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Nodes every new scene of the host has. Files (exporters' especially) connect to them by
// their plain names without creating them, as they would to `:name`.
bool isDefaultSceneNode(std::string_view name) {
    static const std::unordered_set<std::string_view> names{
        "time1",
        "sequenceManager1",
        "renderPartition",
        "renderGlobalsList1",
        "defaultLightList1",
        "defaultShaderList1",
        "postProcessList1",
        "defaultRenderUtilityList1",
        "defaultRenderingList1",
        "lightList1",
        "defaultTextureList1",
        "lambert1",
        "standardSurface1",
        "particleCloud1",
        "initialShadingGroup",
        "initialParticleSE",
        "initialMaterialInfo",
        "shaderGlow1",
        "defaultRenderGlobals",
        "defaultRenderQuality",
        "defaultResolution",
        "defaultLightSet",
        "defaultObjectSet",
        "defaultViewColorManager",
        "defaultColorMgtGlobals",
        "hardwareRenderGlobals",
        "hardwareRenderingGlobals",
        "defaultHardwareRenderGlobals",
        "characterPartition",
        "ikSystem",
        "hyperGraphInfo",
        "hyperGraphLayout",
        "globalCacheControl",
        "strokeGlobals",
        "dynController1",
        "lightLinker1",
        "layerManager",
        "defaultLayer",
        "renderLayerManager",
        "defaultRenderLayer",
        "shapeEditorManager",
        "poseInterpolatorManager",
    };
    return names.count(name) != 0;
}

// Whether the text after the last statement holds the closing line.
bool hasClosingLine(std::string_view tail) {
    std::size_t start = 0;
    while (start < tail.size()) {
        const std::size_t end = std::min(tail.find('\n', start), tail.size());
        std::string_view line = tail.substr(start, end - start);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (startsWith(line, scene_grammar::kClosingPrefix)) return true;
        start = end + 1;
    }
    return false;
}

class Parser {
public:
    Parser(ScenePlan& plan) : plan_(plan), doc_(plan.document) {}

    std::optional<SceneMessage> statement(const RawStatement& raw,
                                          const std::vector<SceneToken>& tokens);
    bool hasReferences() const { return hasReferences_; }

private:
    std::optional<SceneMessage> error(const RawStatement& raw, std::string message) {
        return SceneMessage{raw.line, std::move(message)};
    }
    // The node a name in a statement stands for: a shared `:name` the file never creates (or
    // a node of the host's new scene named plainly) is made here, as an unknown node of no
    // known type. kNone when there is none.
    std::uint32_t node(std::string_view name) {
        bool ambiguous = false;
        const std::uint32_t found = doc_.find(name, &ambiguous);
        if (found != kNone || ambiguous) return found;
        if (name.find('|') != std::string_view::npos) return kNone;
        if (!name.empty() && name[0] == ':')
            return doc_.addNode(std::string(name.substr(1)), {}, kNone, /*shared=*/true);
        if (isDefaultSceneNode(name))
            return doc_.addNode(std::string(name), {}, kNone, /*shared=*/true);
        return kNone;
    }

    ScenePlan& plan_;
    SceneDocument& doc_;
    std::uint32_t current_ = kNone; // the node statements without a node name are about
    bool hasReferences_ = false;
};

std::optional<SceneMessage> Parser::statement(const RawStatement& raw,
                                              const std::vector<SceneToken>& tokens) {
    const std::string_view text = doc_.text();
    const std::string_view command = rawTokenText(text, tokens.front());
    const std::vector<mel::Argument> args = statementArguments(text, tokens);
    const StatementCommand kind = statementCommand(command);
    switch (kind) {
    case StatementCommand::Requires: {
        const ParsedFlags parsed = parseFlags(args, kind);
        if (parsed.positional.size() != 2)
            return error(raw, "requires takes a plug-in name and a version");
        const std::string plugin = parsed.positional[0].text();
        if (plugin == "maya") { // the application itself: nothing to load
            doc_.addStatement(raw, StatementKind::Requires, kNone);
            return std::nullopt;
        }
        if (!scene_grammar::isPluginName(plugin))
            return error(raw, "Not a plug-in name: \"" + plugin + "\"");
        plan_.requirements.push_back({plugin, parsed.positional[1].text(), raw.line});
        doc_.addStatement(raw, StatementKind::Requires, kNone);
        return std::nullopt;
    }
    case StatementCommand::CreateNode: {
        const ParsedFlags parsed = parseFlags(args, kind);
        if (parsed.positional.size() != 1) return error(raw, "createNode takes one node type");
        const mel::Argument* name = parsed.flag("name");
        if (!name) return error(raw, "createNode needs -n NAME in a scene file");
        const std::string& type = parsed.positional[0].text();
        std::uint32_t parent = kNone;
        if (const mel::Argument* p = parsed.flag("parent")) {
            bool ambiguous = false;
            parent = doc_.find(p->text(), &ambiguous);
            if (parent == kNone)
                return error(raw, "createNode -p names " + p->text() +
                                      (ambiguous ? ", which more than one node matches"
                                                 : ", a node not created before"));
        }
        const bool shared = parsed.flag("shared") != nullptr;
        std::string nodeName = name->text();
        if (!nodeName.empty() && nodeName[0] == ':') nodeName.erase(0, 1);
        if (nodeName.empty() || nodeName.find_first_of("|.") != std::string::npos)
            return error(raw, "Invalid node name \"" + name->text() + "\"");
        // A node the file referred to as `:name` before creating it is that node; any other
        // of the same name must have another parent.
        const std::string full =
            (parent == kNone ? std::string() : doc_.path(parent)) + "|" + nodeName;
        std::uint32_t made = doc_.find(full);
        if (made != kNone && doc_.nodes()[made].type != kNone)
            return error(raw, "A second node named " + nodeName);
        if (made == kNone)
            made = doc_.addNode(nodeName, type, parent, shared);
        else
            doc_.nodes()[made].shared = true;
        doc_.setNodeType(made, type);
        current_ = made;
        doc_.addStatement(raw, StatementKind::CreateNode, made);
        doc_.lastNodeStatement = static_cast<std::uint32_t>(doc_.statements().size() - 1);
        return std::nullopt;
    }
    case StatementCommand::Select: {
        const ParsedFlags parsed = parseFlags(args, kind);
        current_ = kNone;
        if (parsed.positional.empty()) {
            doc_.addStatement(raw, StatementKind::Other, kNone);
            return std::nullopt;
        }
        const std::uint32_t target = node(parsed.positional[0].text());
        if (target == kNone && !hasReferences_)
            return error(raw, "select names " + parsed.positional[0].text() +
                                  ", a node the file does not create");
        current_ = target;
        doc_.addStatement(raw, target == kNone ? StatementKind::Other : StatementKind::Select,
                          target);
        if (target != kNone)
            doc_.lastNodeStatement = static_cast<std::uint32_t>(doc_.statements().size() - 1);
        return std::nullopt;
    }
    case StatementCommand::SetAttr:
    case StatementCommand::NodeStatement: {
        std::uint32_t owner = current_;
        if (kind == StatementCommand::SetAttr) {
            const SetAttrParts parts = setAttrParts(args);
            if (parts.target.empty()) return error(raw, "setAttr names no attribute");
            if (parts.target[0] == '.') {
                if (current_ == kNone)
                    return error(raw, "setAttr \"" + parts.target + "\" before any createNode");
                if (parts.target.size() == 1) return error(raw, "setAttr names no attribute");
            } else {
                std::string_view nodeName, attribute;
                if (!splitPlug(parts.target, &nodeName, &attribute))
                    return error(raw, "Not an attribute name: \"" + parts.target + "\"");
                owner = node(nodeName);
                if (owner == kNone) {
                    if (!hasReferences_)
                        return error(raw, "setAttr names " + std::string(nodeName) +
                                              ", a node not created before");
                    doc_.addStatement(raw, StatementKind::Other, kNone);
                    return std::nullopt;
                }
            }
        } else if (current_ == kNone) {
            return error(raw, std::string(command) + " before any createNode");
        }
        doc_.addStatement(raw, StatementKind::NodeValue, owner);
        if (doc_.lastNodeStatement != kNone && owner == current_)
            doc_.lastNodeStatement = static_cast<std::uint32_t>(doc_.statements().size() - 1);
        return std::nullopt;
    }
    case StatementCommand::ConnectAttr:
    case StatementCommand::Relationship:
    case StatementCommand::Parent: {
        const ParsedFlags parsed = parseFlags(args, kind);
        if (kind == StatementCommand::ConnectAttr && parsed.positional.size() != 2)
            return error(raw, "connectAttr takes two attribute names");
        const std::uint32_t index =
            doc_.addStatement(raw,
                              kind == StatementCommand::ConnectAttr ? StatementKind::ConnectAttr
                                                                    : StatementKind::Reference,
                              kNone);
        // A relationship's first argument is its kind, not a node.
        const std::size_t first = kind == StatementCommand::Relationship ? 1 : 0;
        for (std::size_t i = first; i < parsed.positional.size(); ++i) {
            const std::string& name = parsed.positional[i].text();
            std::string_view nodeName = name, attribute;
            if (kind != StatementCommand::Parent && !splitPlug(name, &nodeName, &attribute)) {
                if (kind == StatementCommand::ConnectAttr)
                    return error(raw, "Not an attribute name: \"" + name + "\"");
                nodeName = name;
            }
            const std::uint32_t target = node(nodeName);
            if (target == kNone) {
                // Nodes of a referenced file are not here: kept by name.
                if (kind == StatementCommand::ConnectAttr && !hasReferences_)
                    return error(raw, "connectAttr names " + std::string(nodeName) +
                                          ", a node the file does not create");
                continue;
            }
            doc_.addReference(index, target);
        }
        return std::nullopt;
    }
    case StatementCommand::File:
        for (const mel::Argument& a : args)
            if (a.kind() == mel::TokenKind::Flag &&
                (a.text() == "-r" || a.text() == "-reference" || a.text() == "-rdi" ||
                 a.text() == "-referenceDepthInfo"))
                hasReferences_ = true;
        [[fallthrough]];
    case StatementCommand::Other:
        doc_.addStatement(raw, StatementKind::Other, kNone);
        return std::nullopt;
    case StatementCommand::Procedure:
        return error(raw, "A scene file holds no procedures");
    case StatementCommand::Unknown:
        break;
    }
    return error(raw, "Unexpected statement \"" + std::string(command) + "\"");
}

} // namespace

bool splitPlug(std::string_view plug, std::string_view* node, std::string_view* attribute) {
    const std::size_t dot = plug.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == plug.size()) return false;
    *node = plug.substr(0, dot);
    *attribute = plug.substr(dot + 1);
    return true;
}

std::optional<SceneMessage> parseScene(std::shared_ptr<const std::string> text, ScenePlan* plan) {
    *plan = ScenePlan{};
    plan->document = SceneDocument(text);
    SceneStatementReader reader(*text);
    if (!startsWith(std::string_view(*text).substr(reader.start()), scene_grammar::kHeaderPrefix))
        return SceneMessage{1, "Not a scene file: the first line is not \"//Maya ASCII ...\""};
    Parser parser(*plan);
    RawStatement raw;
    std::vector<SceneToken> tokens;
    while (reader.next(&raw, &tokens)) {
        try {
            if (auto e = parser.statement(raw, tokens)) return e;
        } catch (const mel::MelError& e) {
            return SceneMessage{e.line() != 0 ? e.line() : raw.line, e.what()};
        } catch (const std::length_error& e) {
            return SceneMessage{raw.line, std::string("The file is too large: ") + e.what()};
        }
    }
    if (const auto& e = reader.error()) return SceneMessage{e->line, e->message};
    plan->document.setTail(reader.position());
    if (!hasClosingLine(plan->document.tailText()))
        plan->warnings.push_back(
            {raw.line, "The file has no closing \"// End of\" line; it may have been cut short "
                       "after its last statement"});
    return std::nullopt;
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
        if (it != table->second.end()) return it->second;
        // An element or a path through compounds: "a[3]", "a[3].b", "c.b".
        if (attribute.find_first_of("[.") == std::string::npos) return MObject();
        unsigned int index = 0;
        MObject found = qelhost::findAttributePath(type, attribute, &index, nullptr);
        // An array takes its values element by element.
        if (!found.isNull() && MFnAttribute(found).isArray() && index == 0xffffffffu)
            return MObject();
        return found;
    }

private:
    std::unordered_map<std::string, std::unordered_map<std::string, MObject>> tables_;
};

} // namespace

std::optional<SceneMessage> validateScene(ScenePlan& plan, bool snapshot,
                                          std::vector<SceneMessage>* warnings) {
    SceneDocument& doc = plan.document;
    AttributeTables attributes;
    std::unordered_map<std::string, bool> typeKnown;
    auto isKnown = [&typeKnown](const std::string& type) {
        auto it = typeKnown.find(type);
        if (it == typeKnown.end())
            it = typeKnown.emplace(type, qelhost::nodeTypeExists(type)).first;
        return it->second;
    };
    plan.values.clear();
    plan.connections.clear();
    plan.locks.clear();
    for (DocNode& n : doc.nodes()) {
        n.known = n.type != kNone && isKnown(doc.typeName(n));
        if (!n.known) continue;
        const std::uint32_t createdAt = n.first;
        const std::size_t line = doc.statements()[createdAt].line;
        if (!mel::isIdentifier(n.name))
            return SceneMessage{line, "Invalid node name \"" + n.name + "\""};
        if (doc.find(n.name) == kNone) return SceneMessage{line, "A second node named " + n.name};
    }
    std::vector<SceneToken> tokens;
    std::unordered_map<std::uint32_t, std::unordered_set<std::string>> dynamic; // addAttr'd
    const std::vector<DocStatement>& statements = doc.statements();
    for (std::uint32_t i = 0; i < statements.size(); ++i) {
        const DocStatement& s = statements[i];
        if (s.kind != StatementKind::NodeValue && s.kind != StatementKind::ConnectAttr) continue;
        if (s.kind == StatementKind::NodeValue && !doc.nodes()[s.owner].known) continue;
        if (s.kind == StatementKind::ConnectAttr) {
            const DocNode* a = s.refs[0] == kNone ? nullptr : &doc.nodes()[s.refs[0]];
            const DocNode* b = s.refs[1] == kNone ? nullptr : &doc.nodes()[s.refs[1]];
            if (!a || !b || !a->known || !b->known) {
                // Into a plug-in's node from elsewhere: reading what it feeds is checked.
                if (s.refs[1] != kNone ? (b && b->known) : (a && a->known))
                    doc.unknownFeedsKnown = true;
                continue;
            }
        }
        const std::string_view body = doc.statementText(s);
        (void)tokenizeStatement(body, &tokens);
        const std::vector<mel::Argument> args = statementArguments(body, tokens);
        const std::string_view command = rawTokenText(body, tokens.front());
        if (s.kind == StatementKind::ConnectAttr) {
            const ParsedFlags parsed = parseFlags(args, StatementCommand::ConnectAttr);
            PlannedConnection c;
            c.statement = i;
            c.source = s.refs[0];
            c.destination = s.refs[1] == kNone ? s.refs[0] : s.refs[1];
            MObject ends[2];
            for (int end = 0; end < 2; ++end) {
                const std::string& plug = parsed.positional[end].text();
                std::string_view nodeName, attributeName;
                (void)splitPlug(plug, &nodeName, &attributeName);
                const std::uint32_t at = doc.find(nodeName);
                if (end == 0) c.source = at;
                if (end == 1) c.destination = at;
                const DocNode& n = doc.nodes()[at];
                const std::string attrName(attributeName);
                const MObject attribute = attributes.find(doc.typeName(n), attrName);
                if (attribute.isNull()) return SceneMessage{s.line, "No attribute " + plug};
                ends[end] = attribute;
                (end == 0 ? c.sourceAttribute : c.destinationAttribute) = attrName;
            }
            // The rule connectAttr applies, checked before the open scene is touched.
            switch (qelhost::connectRule(ends[0], ends[1])) {
            case qelhost::ConnectRule::Allowed:
                break;
            case qelhost::ConnectRule::SourceNotConnectable:
                return SceneMessage{s.line, "The attribute " + parsed.positional[0].text() +
                                                " cannot be connected"};
            case qelhost::ConnectRule::DestinationNotConnectable:
                return SceneMessage{s.line, "The attribute " + parsed.positional[1].text() +
                                                " cannot be connected"};
            case qelhost::ConnectRule::Incompatible:
                return SceneMessage{
                    s.line, "The attributes are not compatible: " + parsed.positional[0].text() +
                                " -> " + parsed.positional[1].text()};
            }
            plan.connections.push_back(std::move(c));
            continue;
        }
        const DocNode& n = doc.nodes()[s.owner];
        if (command == "addAttr") {
            // A dynamic attribute the host cannot give a node of a plug-in's type: its
            // statements stay as written.
            const ParsedFlags parsed = parseFlags(args, StatementCommand::NodeStatement);
            for (const char* flag : {"longName", "shortName"})
                if (const mel::Argument* a = parsed.flag(flag)) dynamic[s.owner].insert(a->text());
            continue;
        }
        if (command != "setAttr") continue;
        SetAttrParts parts = setAttrParts(args);
        std::string attributeName = parts.target;
        if (attributeName[0] == '.') {
            attributeName.erase(0, 1);
        } else {
            std::string_view nodeName, attribute;
            (void)splitPlug(parts.target, &nodeName, &attribute);
            attributeName = std::string(attribute);
        }
        // Its elements and children too ("bogus[0]", "bogus.x").
        const auto added = dynamic.find(s.owner);
        if (added != dynamic.end() &&
            (added->second.count(attributeName) ||
             added->second.count(attributeName.substr(0, attributeName.find_first_of("[.")))))
            continue;
        // A range of elements shares the values out, the same number to each.
        std::vector<std::string> names;
        try {
            names = expandRange(attributeName);
        } catch (const mel::MelError& e) {
            return SceneMessage{s.line, e.what()};
        }
        if (parts.lock)
            for (const std::string& name : names) {
                if (attributes.find(doc.typeName(n), name).isNull() &&
                    qelhost::findAttribute(doc.typeName(n), name).isNull())
                    return SceneMessage{s.line, "No attribute " + n.name + "." + name};
                plan.locks.push_back(PlannedLock{i, s.owner, name, *parts.lock});
            }
        if (parts.values.empty() && !parts.hasType) {
            // Flags only (an array's -size, a lock): kept as written, once the name is checked.
            if (attributes.find(doc.typeName(n), names.front()).isNull() &&
                qelhost::findAttribute(doc.typeName(n), attributeName).isNull())
                return SceneMessage{s.line, "No attribute " + n.name + "." + attributeName};
            continue;
        }
        if (parts.values.size() % names.size() != 0)
            return SceneMessage{s.line, "The values of setAttr \"" + parts.target +
                                            "\" do not share out over its elements"};
        const std::size_t each = parts.values.size() / names.size();
        for (std::size_t k = 0; k < names.size(); ++k) {
            const MObject attribute = attributes.find(doc.typeName(n), names[k]);
            const std::string plugName = n.name + "." + names[k];
            if (attribute.isNull()) return SceneMessage{s.line, "No attribute " + plugName};
            if (!snapshot && !MFnAttribute(attribute).isStorable())
                return SceneMessage{s.line, "The attribute " + plugName + " is not storable"};
            PlannedValue v;
            v.statement = i;
            v.node = s.owner;
            v.attribute = names[k];
            v.hasType = parts.hasType;
            v.typeName = parts.typeName;
            v.arguments.assign(parts.values.begin() + static_cast<std::ptrdiff_t>(k * each),
                               parts.values.begin() + static_cast<std::ptrdiff_t>((k + 1) * each));
            std::vector<std::string> clamped;
            try {
                v.value = convertArguments(attribute, plugName, v.arguments,
                                           v.hasType ? &v.typeName : nullptr, &clamped,
                                           snapshot ? Limits::Keep : Limits::Clamp);
            } catch (const mel::MelError& e) {
                return SceneMessage{s.line, e.what()};
            }
            if (warnings)
                for (std::string& w : clamped)
                    warnings->push_back({s.line, std::move(w)});
            plan.values.push_back(std::move(v));
        }
    }
    return std::nullopt;
}

std::optional<SceneMessage> buildScene(ScenePlan& plan, std::vector<SceneMessage>* lost) {
    SceneDocument& doc = plan.document;
    // Stops at the first failure, or notes it in `lost`, with what it takes away, and goes on.
    auto failed = [lost](std::size_t line, const std::string& message,
                         const std::string& what = {}) -> std::optional<SceneMessage> {
        if (!lost) return SceneMessage{line, message};
        lost->push_back({line, what.empty() ? message : what + ": " + message});
        return std::nullopt;
    };
    for (DocNode& n : doc.nodes()) {
        if (!n.known) continue;
        const std::size_t line = doc.statements()[n.first].line;
        std::string error;
        const MObject node = qelhost::createNode(doc.typeName(n), n.name, &error);
        if (node.isNull()) {
            if (auto e = failed(line, error,
                                "the node " + n.name + " (" + doc.typeName(n) +
                                    ") with its values and connections"))
                return e;
            continue;
        }
        if (nodeName(node) != n.name)
            if (auto e = failed(line, "The node " + n.name + " was made as " + nodeName(node) +
                                          ": its name was taken while the file opened"))
                return e;
        n.object = node;
    }
    // A plug of a node the file made (an element of an array made here); null when the node
    // was not made.
    auto madePlug = [&doc](std::uint32_t node, const std::string& attribute) {
        const MObject& object = doc.nodes()[node].object;
        if (object.isNull()) return MPlug();
        if (attribute.find_first_of("[.") == std::string::npos)
            return MFnDependencyNode(object).findPlug(qelhost::toMString(attribute));
        return qelhost::findPlug(nodeName(object) + "." + attribute, nullptr);
    };
    auto made = [&doc](std::uint32_t node) { return !doc.nodes()[node].object.isNull(); };
    for (const PlannedValue& v : plan.values) {
        if (!made(v.node)) continue; // noted with its node
        const MPlug plug = madePlug(v.node, v.attribute);
        if (plug.isNull()) {
            if (auto e = failed(doc.statements()[v.statement].line, "No attribute " + v.attribute,
                                "the value of " + doc.nodes()[v.node].name))
                return e;
            continue;
        }
        writeValue(plug, v.value);
    }
    for (const PlannedConnection& c : plan.connections) {
        if (!made(c.source) || !made(c.destination)) continue;
        const MPlug source = madePlug(c.source, c.sourceAttribute);
        const MPlug destination = madePlug(c.destination, c.destinationAttribute);
        std::string error;
        if (!qelhost::connect(source, destination, false, &error))
            if (auto e = failed(doc.statements()[c.statement].line, error,
                                "the connection " + doc.nodes()[c.source].name + "." +
                                    c.sourceAttribute + " -> " + doc.nodes()[c.destination].name +
                                    "." + c.destinationAttribute))
                return e;
    }
    for (const PlannedLock& l : plan.locks) {
        if (!made(l.node)) continue; // noted with its node
        if (!qelhost::setLocked(madePlug(l.node, l.attribute), l.locked))
            if (auto e = failed(doc.statements()[l.statement].line, "No attribute " + l.attribute,
                                "the lock of " + doc.nodes()[l.node].name))
                return e;
    }
    return std::nullopt;
}

} // namespace qel::batch

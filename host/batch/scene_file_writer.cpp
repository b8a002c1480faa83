#include "scene_file_writer.h"

#include "attribute_values.h"
#include "scene_file_grammar.h"
#include "scene_lookup.h"

#include <qelhost/plugins.h>
#include <qelhost/scene.h>
#include <qelhost/strings.h>

#include <maya/MFnAttribute.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MPlugArray.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <sstream>

namespace qel::batch {

namespace {

// The name as it may stand in a comment line: no line breaks or other control characters.
std::string commentText(const std::string& path) {
    std::string out = path.substr(path.find_last_of('/') + 1);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

bool included(const MObject& attribute, SceneContent content) {
    MFnAttribute fn(attribute);
    if (content == SceneContent::Snapshot)
        return fn.isStorable() || !qelhost::isComputed(attribute);
    return fn.isStorable();
}

// What stands before a value of the attribute: its -type, if it needs one.
std::string typePrefix(const MObject& attribute) {
    switch (shapeOf(attribute)) {
    case Shape::String:
        return "-type \"string\" ";
    case Shape::Compound:
        return "-type \"" + compoundTypeName(attribute) + "\" ";
    default:
        return {};
    }
}

std::string valueText(const mel::Value& value) {
    return value.kind() == mel::Value::Kind::String ? scene_grammar::quoted(value.stringValue())
                                                    : scene_grammar::valueText(value);
}

// The same value to the bit: -0 differs from 0, a NaN equals a NaN of the same sign.
bool identical(const mel::Value& a, const mel::Value& b) {
    if (a.kind() != b.kind()) return false;
    switch (a.kind()) {
    case mel::Value::Kind::Float: {
        const float x = a.floatValue(), y = b.floatValue();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case mel::Value::Kind::Double: {
        const double x = a.doubleValue(), y = b.doubleValue();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case mel::Value::Kind::Array:
        return std::equal(a.items().begin(), a.items().end(), b.items().begin(), b.items().end(),
                          identical);
    default:
        return a == b;
    }
}

// What a node type may write: its top-level attributes of a kind the file holds, with their
// defaults. Worked out once per type, not once per node: a scene may hold millions of nodes.
struct WrittenAttribute {
    MObject attribute;
    std::string longName;
    std::string typePrefix;
    mel::Value defaultValue;
};

std::vector<WrittenAttribute> writtenAttributes(const std::string& type, SceneContent content) {
    std::vector<WrittenAttribute> out;
    for (const MObject& attribute : qelhost::nodeTypeAttributes(type)) {
        // A compound's children go with it, written as one value; alone only when it has no
        // value form (it holds a compound).
        const MObject parent = MFnAttribute(attribute).parent();
        if (!parent.isNull() && hasValueForm(parent)) continue;
        if (!hasValueForm(attribute) || !included(attribute, content)) continue;
        out.push_back(
            {attribute, longName(attribute), typePrefix(attribute), defaultValue(attribute)});
    }
    return out;
}

// Connected as a destination, itself or through a compound it belongs to.
bool fedByConnection(MPlug plug) {
    MPlugArray sources;
    while (!plug.connectedTo(sources, true, false)) {
        if (!plug.isChild()) return false;
        plug = plug.parent();
    }
    return true;
}

void writeValues(std::ostream& out, const MObject& node,
                 const std::vector<WrittenAttribute>& attributes) {
    MFnDependencyNode fn(node);
    for (const WrittenAttribute& written : attributes) {
        const MPlug plug = fn.findPlug(written.attribute);
        // Its value comes from the connection; a compound fed only in part is still written.
        if (fedByConnection(plug)) continue;
        const mel::Value value = readValue(plug);
        if (identical(value, written.defaultValue)) continue;
        out << "\tsetAttr \"." << written.longName << "\" " << written.typePrefix
            << valueText(value) << ";\n";
    }
}

} // namespace

std::string writeScene(const std::string& sceneName, SceneContent content) {
    std::ostringstream out;
    const std::string name = commentText(sceneName.empty() ? "untitled" : sceneName);
    out << scene_grammar::kHeaderLine << "\n";
    out << "//Name: " << name << "\n";

    const std::vector<MObject> nodes = qelhost::nodes();
    std::set<std::string> typesInUse;
    for (const MObject& node : nodes)
        typesInUse.insert(nodeTypeName(node));
    for (const qelhost::PluginInfo& p : qelhost::plugins())
        if (std::any_of(p.nodeTypes.begin(), p.nodeTypes.end(),
                        [&](const std::string& t) { return typesInUse.count(t) != 0; }))
            out << "requires " << scene_grammar::quoted(p.name) << " "
                << scene_grammar::quoted(p.version) << ";\n";

    std::map<std::string, std::vector<WrittenAttribute>> byType;
    for (const MObject& node : nodes) {
        const std::string type = nodeTypeName(node);
        auto it = byType.find(type);
        if (it == byType.end()) it = byType.emplace(type, writtenAttributes(type, content)).first;
        out << "createNode " << scene_grammar::nodeTypeText(type) << " -n "
            << scene_grammar::quoted(nodeName(node)) << ";\n";
        writeValues(out, node, it->second);
    }
    for (const auto& [source, destination] : qelhost::connections())
        out << "connectAttr " << scene_grammar::quoted(qelhost::toStd(source.name())) << " "
            << scene_grammar::quoted(qelhost::toStd(destination.name())) << ";\n";
    out << scene_grammar::kClosingPrefix << " " << name << "\n";
    return out.str();
}

} // namespace qel::batch

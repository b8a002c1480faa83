#include "scene_lookup.h"

#include "mel_command.h"

#include <qelhost/plugins.h>
#include <qelhost/scene.h>

#include <maya/MFnAttribute.h>
#include <maya/MFnDependencyNode.h>

#include <algorithm>

namespace qel::batch {

MObject requireNode(const std::string& name) {
    MObject node = qelhost::findNode(name);
    if (node.isNull()) throw mel::MelError("No object matches name: " + name);
    return node;
}

MPlug requirePlug(const std::string& plugName) {
    std::string error;
    MPlug plug = qelhost::findPlug(plugName, &error);
    if (plug.isNull()) throw mel::MelError(error.empty() ? "No such plug: " + plugName : error);
    return plug;
}

MObject findAttribute(const std::string& typeName, const std::string& attributeName) {
    for (const MObject& a : qelhost::nodeTypeAttributes(typeName)) {
        MFnAttribute fn(a);
        if (fn.name().str() == attributeName || fn.shortName().str() == attributeName) return a;
    }
    return MObject();
}

std::string nodeName(const MObject& node) {
    return MFnDependencyNode(node).name().str();
}
std::string nodeTypeName(const MObject& node) {
    return MFnDependencyNode(node).typeName().str();
}
std::string longName(const MObject& attribute) {
    return MFnAttribute(attribute).name().str();
}
std::string shortName(const MObject& attribute) {
    return MFnAttribute(attribute).shortName().str();
}

std::string pluginOfType(const std::string& typeName) {
    for (const qelhost::PluginInfo& p : qelhost::plugins())
        if (std::find(p.nodeTypes.begin(), p.nodeTypes.end(), typeName) != p.nodeTypes.end())
            return p.name;
    return {};
}

} // namespace qel::batch

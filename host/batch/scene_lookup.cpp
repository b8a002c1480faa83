#include "scene_lookup.h"

#include "mel_command.h"

#include <qelhost/plugins.h>
#include <qelhost/scene.h>
#include <qelhost/strings.h>

#include <maya/MFnAttribute.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MString.h>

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

mel::MelError lockedAttributeError(const std::string& plugName) {
    return mel::MelError("The attribute '" + plugName + "' is locked.");
}

std::string nodeName(const MObject& node) {
    return qelhost::toStd(MFnDependencyNode(node).name());
}
std::string nodeTypeName(const MObject& node) {
    return qelhost::toStd(MFnDependencyNode(node).typeName());
}
std::string longName(const MObject& attribute) {
    return qelhost::toStd(MFnAttribute(attribute).name());
}
std::string shortName(const MObject& attribute) {
    return qelhost::toStd(MFnAttribute(attribute).shortName());
}

std::string pluginOfType(const std::string& typeName) {
    for (const qelhost::PluginInfo& p : qelhost::plugins())
        if (std::find(p.nodeTypes.begin(), p.nodeTypes.end(), typeName) != p.nodeTypes.end())
            return p.name;
    return {};
}

} // namespace qel::batch

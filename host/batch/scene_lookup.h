// Finding nodes, plugs and attributes by the names scripts and scene files use; a miss is a
// MelError with the host's wording.
#pragma once

#include "mel_command.h"

#include <maya/MObject.h>
#include <maya/MPlug.h>

#include <string>
#include <vector>

namespace qel::batch {

MObject requireNode(const std::string& name);
// "node.attribute", the attribute by long or short name.
MPlug requirePlug(const std::string& plugName);

// The error for a change a lock refuses (setAttr, connectAttr), on plug-ins' nodes and unknown
// nodes alike; `plugName` as NODE.ATTR.
mel::MelError lockedAttributeError(const std::string& plugName);

std::string nodeName(const MObject& node);
std::string nodeTypeName(const MObject& node);
std::string longName(const MObject& attribute);
std::string shortName(const MObject& attribute);
// The plug-in that registered a node type; empty when none did.
std::string pluginOfType(const std::string& typeName);

} // namespace qel::batch

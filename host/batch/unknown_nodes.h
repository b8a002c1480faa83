// What commands do with the nodes a scene file made whose type no loaded plug-in registers
// (unknown nodes, kept in the scene's document): their values are what the file stored, their
// connections are kept by name. Nothing here computes: a value that would need an unknown
// node's computation is refused, saying so.
#pragma once

#include "mel_command.h"
#include "mel_value.h"
#include "scene_document.h"

#include <maya/MPlug.h>

#include <string>
#include <string_view>
#include <vector>

namespace qel::batch {

// The unknown node a name stands for; kNone when the name is no unknown node's. Throws
// MelError when several match.
std::uint32_t findUnknown(const SceneDocument& doc, std::string_view name);

// Whether a node of the host or of the document has the name.
bool nameTaken(const SceneDocument& doc, const std::string& name);
// `name`, or the first of its stem with a number after it that no node has.
std::string freeName(const SceneDocument& doc, const std::string& name);

// getAttr NODE.ATTR: the value the file (or a later setAttr) stored for exactly that
// attribute name. Throws MelError when none is stored, when it is fed by a connection, or
// when it is data this host cannot show.
mel::Value storedValue(const SceneDocument& doc, std::uint32_t node, const std::string& attribute);

// setAttr NODE.ATTR VALUES: the statement that stored it is written anew; a new one is added
// after the node's last. Throws MelError when a connection feeds it or it is locked.
void setStoredValue(SceneDocument& doc, std::uint32_t node, const std::string& attribute,
                    const std::vector<mel::Argument>& values, const std::string* typeName);

// getAttr -l / setAttr -l NODE.ATTR: whether the file (or a later setAttr -l) locked the
// attribute, and a lock or unlock, written as a statement after the node's last.
bool storedLock(const SceneDocument& doc, std::uint32_t node, const std::string& attribute);
void setStoredLock(SceneDocument& doc, std::uint32_t node, const std::string& attribute,
                   bool locked);

// Whether the file (or a later lockNode) locked the unknown node: a locked node is neither
// deleted nor renamed, and its parent is not deleted either.
bool nodeLocked(const SceneDocument& doc, std::uint32_t node);
// lockNode -l on|off: the node's last lockNode statement is written anew, or one is added.
void setNodeLocked(SceneDocument& doc, std::uint32_t node, bool locked);
// Throws MelError, naming the node, when `node` or a node under it is locked.
void refuseLocked(const SceneDocument& doc, std::uint32_t node, const char* what);

// A connection with an unknown node at one end, kept by name.
struct KeptConnection {
    std::uint32_t statement = kNone;
    std::string source;      // NODE.ATTR as written (names as they are now)
    std::string destination; // NODE.ATTR
    std::uint32_t sourceNode = kNone, destinationNode = kNone;
};
// Those naming the document's node `about`, through the document's index (kNone: every one,
// reading every statement).
std::vector<KeptConnection> keptConnections(const SceneDocument& doc, std::uint32_t about = kNone);
// Those that may name the node called `node` (a superset: the caller matches the ends): the
// document's node's, or for a node the document does not hold, those with an end on no node
// of the document.
std::vector<KeptConnection> keptConnectionsAt(const SceneDocument& doc, std::string_view node);

// getAttr of a plug-in's node: throws MelError, naming the unknown node, when the value would
// need an unknown node's computation (the plug, or an input of a computed plug anywhere up
// the graph, is fed by an unknown node).
void refuseUnknownInputs(const SceneDocument& doc, const MPlug& plug);

// connectAttr / disconnectAttr where an end is an unknown node. `source` and `destination`
// as the command gives them.
void keepConnection(SceneDocument& doc, const std::string& source, const std::string& destination,
                    bool force);
void dropConnection(SceneDocument& doc, const std::string& source, const std::string& destination);

} // namespace qel::batch

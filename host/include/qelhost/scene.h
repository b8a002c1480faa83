// The stand-in host's scene: node types, nodes, connections and evaluation.
// Used by the batch host and by tests; plug-ins only see the host API headers.
#pragma once

#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

#include <functional>
#include <string>
#include <vector>

namespace qelhost {

struct NodeTypeImpl;

// Creates a node through its type's creator. An empty name asks for the host's own:
// the type name followed by the next free number. Fails with a message in *error.
QEL_HOST_API MObject createNode(const std::string& typeName, const std::string& name,
                                std::string* error);
QEL_HOST_API bool deleteNode(const MObject& node, std::string* error);
QEL_HOST_API MObject findNode(const std::string& name);
// Every live node, in creation order.
QEL_HOST_API std::vector<MObject> nodes();
QEL_HOST_API bool renameNode(const MObject& node, const std::string& name, std::string* error);
// Deletes every node. No node is made meanwhile (a destructor's commands are refused it).
QEL_HOST_API void clearScene();

// While a plug-in's code runs (its initializePlugin or uninitializePlugin, a creator, compute,
// connection callback, post-constructor or destructor), that code and the host's call around
// it hold nodes and the plug-in's library: the commands it runs may not take them away.
QEL_HOST_API bool insidePluginCall();
enum class HeldChange { DeleteNode, ReplaceScene, UnloadPlugin };
// True, with the host's message in *why (if given), when the change is refused now: the one
// rule for deleteNode and unloadPlugin and for the commands that make these changes, which
// ask it before they change anything.
QEL_HOST_API bool refusedInsidePluginCall(HeldChange change, std::string* why);

// Whether a value may be set on the attribute or fed to it by a connection: it is writable,
// and so is every compound it belongs to. The one rule for setAttr and connections (the
// queries report the attribute's own flag).
QEL_HOST_API bool isWritable(const MObject& attribute);

// Whether attributes of these kinds may be connected, source to destination, whatever nodes
// they are on: the one rule connectAttr and scene files share (connect adds what depends on
// the nodes and plugs: an array's element, a plug to itself, an existing source).
enum class ConnectRule { Allowed, SourceNotConnectable, DestinationNotConnectable, Incompatible };
QEL_HOST_API ConnectRule connectRule(const MObject& source, const MObject& destination);

// Plug locks (setAttr -l, MPlug::setLocked): a locked plug's value is not changed by commands
// (setAttr, a connection made into it); the host API's own writes are not refused.
// MPlug::isLocked is the plug's own lock (a missing element has none). Locking a missing
// element makes it, and what it affects is then out of date. False for a plug that names
// nothing.
QEL_HOST_API bool setLocked(const MPlug& plug, bool locked);
// Whether a lock keeps the plug's value from changing: its own, that of a plug it lies in (a
// compound, an element's array), or a child's.
QEL_HOST_API bool lockedAgainstChange(const MPlug& plug);

// Finds "node.attribute" (long or short attribute names): "node.attr", an array's element
// "node.attr[3]", a child inside one "node.attr[3].child", or a compound's "node.c.child".
QEL_HOST_API MPlug findPlug(const std::string& plugName, std::string* error);
// The attribute such a path (without the node) names on a node type, and in *index the
// logical index it gives (kNoIndex, 0xffffffff, when none); null with *error when none.
QEL_HOST_API MObject findAttributePath(const std::string& typeName, const std::string& path,
                                       unsigned int* index, std::string* error);

QEL_HOST_API bool connect(const MPlug& source, const MPlug& destination, bool force,
                          std::string* error);
QEL_HOST_API bool disconnect(const MPlug& source, const MPlug& destination, std::string* error);
// Connections as (source, destination) pairs, in the order they were made.
QEL_HOST_API std::vector<std::pair<MPlug, MPlug>> connections();

// Sets the three values of a three-float compound at once: one change, one dirty pass (a
// renderer feeding a colour per sample). False when the plug is not such a compound.
QEL_HOST_API bool setFloat3(const MPlug& compound, float x, float y, float z);
// Reads the three values of a three-float compound as they stand (evaluate first for an up
// to date value). False, leaving `xyz` alone, when the plug is not such a compound.
QEL_HOST_API bool getFloat3(const MPlug& compound, float xyz[3]);

QEL_HOST_API bool isDirty(const MPlug& plug);
// Brings a plug's value up to date: pulls through connections and computes dirty outputs.
// When a compute on the way fails, the plug stays out of date and the status is that
// compute's; *failed (if given) then names the plug it was asked for.
// A plug whose own evaluation is under way (a compute asking for the plug it computes, or for
// one its value waits on) has no value yet: evaluate fails with kFailure, and *failed names
// the plug itself.
QEL_HOST_API MStatus evaluate(const MPlug& plug, MPlug* failed = nullptr);
// Whether the plug's evaluation is under way.
QEL_HOST_API bool isBeingEvaluated(const MPlug& plug);

// Runs the node's compute for exactly this plug, as the host would when pulling it, and
// gives its status (no retry on the parent). For tests and tools.
QEL_HOST_API MStatus compute(const MPlug& plug);

// Node types.
QEL_HOST_API std::vector<std::string> nodeTypeNames();
QEL_HOST_API bool nodeTypeExists(const std::string& typeName);
// The same, and when there is no such type *error (if given) says so as createNode does.
QEL_HOST_API bool checkNodeType(const std::string& typeName, std::string* error);
QEL_HOST_API std::string nodeTypeClassification(const std::string& typeName);
QEL_HOST_API unsigned int nodeTypeId(const std::string& typeName);
// Attributes of a type in the order they were added: first those every node has (message,
// caching, isHistoricallyInteresting, nodeState), then the type's plug-ins' own.
QEL_HOST_API std::vector<MObject> nodeTypeAttributes(const std::string& typeName);
// The same without the attributes every node has: what the type's plug-ins added (a type
// inheriting another's keeps those).
QEL_HOST_API std::vector<MObject> nodeTypeOwnAttributes(const std::string& typeName);
// An attribute of a node type by long or short name; null when there is none.
QEL_HOST_API MObject findAttribute(const std::string& typeName, const std::string& attributeName);
// Whether the attribute's value comes from compute: some attribute affects it or the compound
// it belongs to.
QEL_HOST_API bool isComputed(const MObject& attribute);
// The attributes a change of `attribute` marks dirty on the same node, and the reverse.
QEL_HOST_API std::vector<MObject> affects(const MObject& attribute);
QEL_HOST_API std::vector<MObject> affectedBy(const MObject& attribute);

// Called for every plug that a change marks dirty, in the order they are marked.
using DirtyObserver = std::function<void(const MPlug&)>;
QEL_HOST_API void setDirtyObserver(DirtyObserver observer);

} // namespace qelhost

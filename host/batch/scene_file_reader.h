// Reads a scene file in the host's ASCII format. Reading goes in three steps so that a bad
// file changes nothing: parse the text into a plan (the document of every statement, and the
// nodes it makes), validate the plan against the node types registered now (nodes of other
// types stay unknown nodes; values for the others are converted), and only then build it
// into an empty scene.
#pragma once

#include "attribute_values.h"
#include "mel_command.h"
#include "scene_document.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel::batch {

struct SceneMessage {
    std::size_t line = 0;
    std::string message;
};

struct PlannedRequirement {
    std::string plugin;
    std::string version;
    std::size_t line = 0;
};

// A value for a node of a registered type.
struct PlannedValue {
    std::uint32_t statement = kNone;
    std::uint32_t node = kNone;
    std::string attribute; // as written: long or short name
    std::string typeName;  // the -type given, if any
    bool hasType = false;
    std::vector<mel::Argument> arguments;
    PendingValue value; // filled by validateScene
};

// A plug's lock (setAttr -l on|off) on a node of a registered type, taken once the values and
// connections are made.
struct PlannedLock {
    std::uint32_t statement = kNone;
    std::uint32_t node = kNone;
    std::string attribute; // as written: long or short name, an element's path
    bool locked = false;
};

// A connection between two nodes of registered types.
struct PlannedConnection {
    std::uint32_t statement = kNone;
    std::uint32_t source = kNone, destination = kNone; // nodes
    std::string sourceAttribute, destinationAttribute;
};

struct ScenePlan {
    SceneDocument document;
    std::vector<PlannedRequirement> requirements;
    std::vector<PlannedValue> values;
    std::vector<PlannedConnection> connections;
    std::vector<PlannedLock> locks;
    std::vector<SceneMessage> warnings; // e.g. a missing closing line
};

// Structure only: the header line, the statements of the format, their flags, the nodes and
// what each statement is about. No host lookups.
std::optional<SceneMessage> parseScene(std::shared_ptr<const std::string> text, ScenePlan* plan);

// Node types, node names, attributes, values (clamped at hard limits, with a warning) and
// connection ends. A `snapshot` (SceneContent::Snapshot, restored after a failed open) may set
// attributes that are not storable, and its values are taken exactly, never clamped.
std::optional<SceneMessage> validateScene(ScenePlan& plan, bool snapshot,
                                          std::vector<SceneMessage>* warnings);

// Creates the known nodes through their creators, sets the values, makes the connections and
// takes the locks. Stops at the first failure, leaving what was built so far for the caller to
// clear; or, given `lost` (a scene put back, where whatever can be made must be), notes each
// failure there and goes on: a node that cannot be made is left out with its values and
// connections.
std::optional<SceneMessage> buildScene(ScenePlan& plan, std::vector<SceneMessage>* lost = nullptr);

// "NODE.ATTR" split at the first dot after the node's name (a path's '|' parts and namespaces
// belong to the node); false when either part is empty.
bool splitPlug(std::string_view plug, std::string_view* node, std::string_view* attribute);

} // namespace qel::batch

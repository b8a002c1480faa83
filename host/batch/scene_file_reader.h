// Reads a scene file of the subset scene_file_writer.h describes. Reading goes in three steps
// so that a bad file changes nothing: parse the text into a plan (structure only), validate
// the plan against the node types registered now (converting every value), and only then
// build it into an empty scene.
#pragma once

#include "attribute_values.h"
#include "mel_command.h"

#include <cstddef>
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

struct PlannedNode {
    std::string type;
    std::string name;
    std::size_t line = 0;
};

struct PlannedValue {
    std::string node;      // a node of the plan
    std::string attribute; // as written: long or short name
    std::string typeName;  // the -type given, if any
    bool hasType = false;
    std::vector<mel::Argument> arguments;
    std::size_t line = 0;
    PendingValue value; // filled by validateScene
};

struct PlannedConnection {
    std::string source;      // NODE.ATTR
    std::string destination; // NODE.ATTR
    std::size_t line = 0;
};

struct ScenePlan {
    std::vector<PlannedRequirement> requirements;
    std::vector<PlannedNode> nodes;
    std::vector<PlannedValue> values;
    std::vector<PlannedConnection> connections;
};

// Structure only: the header and closing lines, statements the subset knows, their flags and
// argument counts. No host lookups.
std::optional<SceneMessage> parseScene(std::string_view text, ScenePlan* plan);

// Node types, node names, attributes, values (clamped at hard limits, with a warning) and
// connection ends. A `snapshot` (SceneContent::Snapshot, restored after a failed open) may set
// attributes that are not storable, and its values are taken exactly, never clamped.
std::optional<SceneMessage> validateScene(ScenePlan& plan, bool snapshot,
                                          std::vector<SceneMessage>* warnings);

// Creates the nodes through their creators, sets the values and makes the connections. Stops
// at the first failure, leaving what was built so far for the caller to clear.
std::optional<SceneMessage> buildScene(const ScenePlan& plan);

} // namespace qel::batch

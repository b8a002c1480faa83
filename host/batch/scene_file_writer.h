// Writes the scene in the host's ASCII scene format, the subset this host reads back:
//
//   //Maya ASCII qelhost scene
//   //Name: NAME
//   requires "PLUGIN" "VERSION";            one per plug-in whose node types are in use
//   createNode TYPE -n "NODE";              every node, in creation order, each followed by
//       setAttr ".ATTR" VALUE;              its values that differ from their defaults
//   connectAttr "NODE.ATTR" "NODE.ATTR";    every connection, in the order made
//   // End of NAME
//
// A VALUE is a number (booleans 1/0, floats in the shortest form that reads back the same,
// non-finite ones quoted), `-type "float3" X Y Z` for a compound, or `-type "string" "TEXT"`;
// scene_file_grammar.h holds the forms. The closing line lets a reader tell a whole file from
// a cut one.
#pragma once

#include <string>

namespace qel::batch {

enum class SceneContent {
    // What a saved file holds: storable attributes that are not fed by a connection.
    Storable,
    // Everything a rebuild needs to put the scene back as it is, also values that are not
    // storable (e.g. curveTable); computed outputs are left to be computed again.
    Snapshot,
};

std::string writeScene(const std::string& sceneName, SceneContent content);

} // namespace qel::batch

// Writes the scene in the host's ASCII scene format, the subset this host reads back:
//
//   //Maya ASCII qelhost scene
//   //Name: NAME
//   requires "PLUGIN" "VERSION";            one per plug-in whose node types are in use
//   createNode TYPE -n "NODE";              every node, in creation order, each followed by
//       setAttr ".ATTR" VALUE;              its values that differ from their defaults
//       setAttr -l on ".ATTR" [VALUE];      a locked plug: its lock, with its value if written
//                                           (alone for a compound with no value form)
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

class SceneDocument;

enum class SceneContent {
    // What a saved file holds: storable attributes that are not fed by a connection.
    Storable,
    // Everything a rebuild needs to put the scene back as it is, also values that are not
    // storable (e.g. curveTable); computed outputs are left to be computed again.
    Snapshot,
};

// The host's nodes and connections alone, in the form above (a new scene's save, and the
// snapshot a failed open puts back).
std::string writeHostScene(const std::string& sceneName, SceneContent content);

// What a save writes. A scene opened from a file writes that file's statements in their
// order, verbatim except where a command changed what they say: the statement that set a
// changed value or lock is written anew with its flags and attribute as written and the new
// value and -l (keeping its other flags alone, or left out, when the plug is back at its
// default unlocked); what the file did not set is written in the form above after the
// attribute's first statement, or after its node's last when the file set nothing of it; a deleted
// node's statements and the connections and references naming it are left out; a renamed node's
// name is replaced where statements name it; nodes, plug-ins and connections that are new are added
// in the form above (plug-ins after the file's last requires line, or after its header
// comments, which stay first; nodes after the file's last node, connections at the end); so
// are requires lines for the plug-ins that registered the types of nodes the file keeps as
// unknown nodes. The closing line is added when the file had none. Without a file,
// writeHostScene's form.
std::string writeScene(SceneDocument& document, const std::string& sceneName);

// Notes the values of the document's nodes of registered types as they stand once the file
// is open, so that a save can tell which ones a command changed.
void noteBaselines(SceneDocument& document);

} // namespace qel::batch

// Loading a tone-curve file onto an energy shader node: through the producer interface of the
// plug-in that made the node's type, the handle put into the node's curveTable. What the
// qelToneCurve command does, and qelshade's --tone-curve.
#pragma once

#include <maya/MObject.h>

#include <string>

namespace qel::batch {

struct LoadedToneCurve {
    std::string plugin; // the plug-in that holds the table for its producer
    int handle = 0;
};

// False with a message when the node has no curveTable, its plug-in no producer interface,
// or the file does not load (the producer's own message, naming the file and line).
bool loadToneCurve(const MObject& node, const std::string& path, LoadedToneCurve* loaded,
                   std::string* error);

} // namespace qel::batch

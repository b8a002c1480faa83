// Finding a node of a given type upstream of a plug.
#pragma once

#include <maya/MObject.h>
#include <maya/MPlug.h>

namespace qel {

// Walks the graph upstream of `plug`, depth first and pre-order: each node feeding a plug
// is tested before anything above it, and the whole region above one source is searched
// before the next source is tested. Returns the first node whose type name equals
// `typeName` exactly, or the null object. asSrc/asDst are handed to MPlug::connectedTo for
// the starting plug; further up, each connected plug is followed to its sources.
//
// Each node is entered at most once per search, so the walk ends on cyclic graphs and
// costs time linear in the nodes and connections above the plug; on an acyclic graph the
// result is the same as that of the plain recursive walk.
MObject findUpstreamNode(MPlug plug, const char* typeName, bool asSrc, bool asDst);

} // namespace qel

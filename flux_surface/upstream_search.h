// Finding nodes of given types upstream of a plug.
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

// Several searches in one walk. found[i] becomes what
// findUpstreamNode(plug, typeNames[i], asSrc, asDst) returns, for i < count (at most
// kMaxUpstreamTypes). The walk stops as soon as every type whose bit (1 << i) is set in
// `enough` (not 0) has been found; a type outside `enough` may then be left null although a node of
// it lies further on, so its answer is exact only when some type of `enough` was not found.
//
// Why one walk gives all the answers: every search meets the nodes in the same order, and
// a node already entered is skipped by every search alike; a single search only stops
// earlier, at its first match. So each answer is the first node of its type in the order of
// the one walk that runs to the end.
constexpr unsigned int kMaxUpstreamTypes = 4;
void findUpstreamNodes(const MPlug& plug, const char* const typeNames[], unsigned int count,
                       unsigned int enough, MObject found[], bool asSrc, bool asDst);

} // namespace qel

// API 500's findPlug has no "want networked plug" flag.
#include <maya/MFnDependencyNode.h>
#include <maya/MPlug.h>
#include <maya/MString.h>

MPlug probe(const MFnDependencyNode& node) {
#ifdef PROBE_CONTROL
    return node.findPlug("value");
#else
    return node.findPlug("value", true);
#endif
}

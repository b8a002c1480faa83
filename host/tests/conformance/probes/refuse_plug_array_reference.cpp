// API 500's MPlugArray subscript gives a copy, not a reference into the array.
#include <maya/MPlug.h>
#include <maya/MPlugArray.h>

void probe(MPlugArray& plugs) {
#ifdef PROBE_CONTROL
    MPlug plug = plugs[0];
#else
    MPlug& plug = plugs[0];
#endif
    (void)plug;
}

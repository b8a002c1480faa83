// API 500 makes copy assignment of every function set private.
#include <maya/MFnDependencyNode.h>

void probe(const MObject& node) {
    MFnDependencyNode a(node);
    MFnDependencyNode b;
#ifdef PROBE_CONTROL
    b.setObject(node);
#else
    b = a;
#endif
    (void)a;
}

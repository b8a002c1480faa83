// API 500's MDataHandle has no isNull.
#include <maya/MDataHandle.h>

bool probe(const MDataHandle& handle) {
#ifdef PROBE_CONTROL
    return handle.isNumeric();
#else
    return handle.isNull();
#endif
}

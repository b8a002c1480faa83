// API 500's MObject is made by the host only: no public constructor from anything else.
#include <maya/MObject.h>

MObject probe() {
#ifdef PROBE_CONTROL
    return MObject();
#else
    return MObject(nullptr);
#endif
}

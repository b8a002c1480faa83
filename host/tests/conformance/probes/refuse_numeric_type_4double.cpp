// k4Double and kAddr came after API 500.
#include <maya/MFnNumericData.h>

MFnNumericData::Type probe() {
#ifdef PROBE_CONTROL
    return MFnNumericData::k3Double;
#else
    return MFnNumericData::k4Double;
#endif
}

// API 500's MPlug reads values with getValue only.
#include <maya/MPlug.h>

int probe(const MPlug& plug) {
#ifdef PROBE_CONTROL
    int value = 0;
    plug.getValue(value);
    return value;
#else
    return plug.asInt();
#endif
}

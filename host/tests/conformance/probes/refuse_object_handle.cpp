// MObjectHandle came after API 500.
#ifdef PROBE_CONTROL
#include <maya/MObject.h>
#else
#include <maya/MObjectHandle.h>
#endif

void probe() {}

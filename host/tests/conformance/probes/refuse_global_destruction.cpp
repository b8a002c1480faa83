// API 500's MGlobal has a private destructor: it is never an object.
#include <maya/MGlobal.h>
#include <maya/MString.h>

void probe() {
#ifdef PROBE_CONTROL
    MGlobal::displayInfo("probe");
#else
    MGlobal global;
    (void)global;
#endif
}

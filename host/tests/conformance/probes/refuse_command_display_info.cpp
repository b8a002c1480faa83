// API 500's MPxCommand has displayWarning and displayError but no displayInfo (MGlobal has).
#include <maya/MPxCommand.h>
#include <maya/MString.h>

void probe() {
#ifdef PROBE_CONTROL
    MPxCommand::displayWarning("text");
#else
    MPxCommand::displayInfo("text");
#endif
}

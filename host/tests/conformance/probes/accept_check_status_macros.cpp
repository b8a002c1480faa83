// The status-checking macros plug-ins use everywhere.
#include <maya/MStatus.h>

MStatus step(MStatus st) {
    CHECK_MSTATUS(st);
    CHECK_MSTATUS_AND_RETURN_IT(st);
    CHECK_MSTATUS_AND_RETURN(st, MS::kFailure);
    return MS::kSuccess;
}

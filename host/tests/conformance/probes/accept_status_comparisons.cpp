// MStatus compares with a status code from either side and converts to bool implicitly.
#include <maya/MStatus.h>

bool probe(const MStatus& st) {
    const bool success = MStatus::kSuccess == st;
    const bool failed = MStatus::kFailure != st;
    const bool same = st == MStatus::kSuccess && st != MStatus::kFailure;
    const bool asBool = st;
    const MS shortName = MS::kSuccess;
    return success && failed && same && asBool && !st.error() && shortName == st;
}

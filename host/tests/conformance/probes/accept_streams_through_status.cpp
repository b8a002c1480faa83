// MStatus.h brings in MIOStream.h, so a plug-in that includes only it streams through
// IOS_REF and tests statuses with MFAIL.
#include <maya/MStatus.h>

int report(MStatus st) {
    if (MFAIL(st)) {
        IOS_REF(cerr) << "failed: " << st << IOS_REF(endl);
        return 1;
    }
    IOS_REF(cout) << "ok" << IOS_REF(endl);
    return 0;
}

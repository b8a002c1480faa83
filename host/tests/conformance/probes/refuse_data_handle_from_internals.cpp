// API 500's MDataHandle has no public constructor but the default and the copy.
#include <maya/MDataHandle.h>

void probe() {
#ifdef PROBE_CONTROL
    MDataHandle handle;
#else
    MDataHandle handle(nullptr, nullptr);
#endif
    (void)handle;
}

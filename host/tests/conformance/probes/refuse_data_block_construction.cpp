// Only the host makes a data block (API 500: private constructor).
#include <maya/MDataBlock.h>

void probe(MDataBlock& given) {
#ifdef PROBE_CONTROL
    (void)given;
#else
    MDataBlock block(nullptr);
    (void)block;
    (void)given;
#endif
}

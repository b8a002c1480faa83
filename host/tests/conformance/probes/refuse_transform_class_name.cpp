// A transformation matrix's className is private in API 500.
#include <maya/MTransformationMatrix.h>

const char* probe(const MTransformationMatrix& t) {
#ifdef PROBE_CONTROL
    return t.isEquivalent(MTransformationMatrix::identity) ? "same" : "other";
#else
    return t.className();
#endif
}

// Three-float values through a data handle; setClean on a non-const handle.
#include <maya/MDataHandle.h>
#include <maya/MFloatVector.h>
#include <maya/MTypes.h>

void probe(MDataHandle& handle) {
    handle.set(1.0f, 2.0f, 3.0f);
    float3& value = handle.asFloat3();
    value[0] = 0.5f;
    MFloatVector& vector = handle.asFloatVector();
    vector.x = 1.0f;
    handle.setClean();
}

// MFloatVector arithmetic and constants.
#include <maya/MFloatVector.h>

float probe(const MFloatVector& a, const MFloatVector& b) {
    MFloatVector sum = a + b;
    MFloatVector difference = a - b;
    MFloatVector negated = -a;
    MFloatVector scaled = a * 2.0f;
    MFloatVector scaledLeft = 2.0f * a;
    MFloatVector scaledInt = 2 * a;
    MFloatVector halved = a / 2.0f;
    MFloatVector cross = a ^ b;
    float dot = a * b;
    sum += b;
    scaled *= 0.5f;
    halved /= 2.0f;
    MFloatVector unit = MFloatVector::xAxis;
    unit.normalize();
    return dot + sum.length() + difference.normal().x + negated(0) + scaledLeft[1] + scaledInt.z +
           cross.y + MFloatVector::zero.x + (a.isEquivalent(b) ? 1.0f : 0.0f);
}

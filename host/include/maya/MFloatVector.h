// Three single-precision floats: a colour or a vector.
#pragma once

#include <maya/MTypes.h>

class MFloatVector {
public:
    MFloatVector() = default;
    MFloatVector(float xx, float yy, float zz = 0.0f) : x(xx), y(yy), z(zz) {}

    float& operator[](unsigned int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](unsigned int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float operator()(unsigned int i) const { return (*this)[i]; }

    bool operator==(const MFloatVector& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const MFloatVector& o) const { return !(*this == o); }

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

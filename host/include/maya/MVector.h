// Three doubles: a direction or an offset in space. Vectors are rows: v * M transforms.
#pragma once

#include <maya/MStatus.h>
#include <maya/MTransformationMatrix.h>
#include <maya/MTypes.h>

#define MVector_kTol 1.0e-10

class MEulerRotation;
class MFloatVector;
class MMatrix;
class MPoint;
class MQuaternion;

class QEL_HOST_API MVector {
public:
    enum Axis { kXaxis = 0, kYaxis = 1, kZaxis = 2, kWaxis = 3 };

    MVector() : x(0.0), y(0.0), z(0.0) {}
    MVector(const MVector& other) = default;
    MVector(const MFloatVector& other); // NOLINT: implicit, as the host's
    MVector(const MPoint& point);       // NOLINT: implicit, as the host's
    MVector(double xx, double yy, double zz = 0) : x(xx), y(yy), z(zz) {}
    MVector(const double* xyz) : x(xyz[0]), y(xyz[1]), z(xyz[2]) {} // NOLINT: implicit
    ~MVector() = default;

    MVector& operator=(const MVector& other) = default;
    double& operator()(unsigned int i) { return (*this)[i]; }
    double operator()(unsigned int i) const { return (*this)[i]; }
    double& operator[](unsigned int i) { return i == 0 ? x : (i == 1 ? y : z); }
    double operator[](unsigned int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    // Cross product.
    MVector operator^(const MVector& o) const {
        return MVector(y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x);
    }
    // Dot product.
    double operator*(const MVector& o) const { return x * o.x + y * o.y + z * o.z; }
    MVector& operator/=(double s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    MVector operator/(double s) const { return MVector(x / s, y / s, z / s); }
    MVector& operator*=(double s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    MVector operator*(double s) const { return MVector(x * s, y * s, z * s); }
    friend MVector operator*(int s, const MVector& v) { return v * double(s); }
    friend MVector operator*(short s, const MVector& v) { return v * double(s); }
    friend MVector operator*(unsigned int s, const MVector& v) { return v * double(s); }
    friend MVector operator*(unsigned short s, const MVector& v) { return v * double(s); }
    friend MVector operator*(float s, const MVector& v) { return v * double(s); }
    friend MVector operator*(double s, const MVector& v) { return v * s; }
    MVector operator+(const MVector& o) const { return MVector(x + o.x, y + o.y, z + o.z); }
    MVector& operator+=(const MVector& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    MVector operator-() const { return MVector(-x, -y, -z); }
    MVector operator-(const MVector& o) const { return MVector(x - o.x, y - o.y, z - o.z); }
    // The row vector times the matrix's upper 3x3: a direction ignores translation.
    MVector operator*(const MMatrix& m) const;
    MVector& operator*=(const MMatrix& m);
    // The matrix's upper 3x3 times the column vector.
    friend QEL_HOST_API MVector operator*(const MMatrix& m, const MVector& v);
    bool operator!=(const MVector& o) const { return !(*this == o); }
    bool operator==(const MVector& o) const { return x == o.x && y == o.y && z == o.z; }

    // Rotated by the unit quaternion (qx, qy, qz, qw).
    MVector rotateBy(double qx, double qy, double qz, double qw) const;
    // Rotated about one axis by an angle in radians (right-handed); kWaxis leaves it.
    MVector rotateBy(MVector::Axis axis, const double angle) const;
    // Rotated by Euler angles (radians) turned in the order given.
    MVector rotateBy(const double rotation[3], MTransformationMatrix::RotationOrder order) const;
    MVector rotateBy(const MQuaternion& q) const;
    MVector rotateBy(const MEulerRotation& rotation) const;
    // The shortest turn taking this direction to that of `target`.
    MQuaternion rotateTo(const MVector& target) const;
    MStatus get(double* xyz) const {
        xyz[0] = x;
        xyz[1] = y;
        xyz[2] = z;
        return MStatus::kSuccess;
    }
    double length() const;
    // The vector scaled to length 1 (the vector itself when its length is 0).
    MVector normal() const;
    // Fails, leaving the vector as it is, when its length is 0.
    MStatus normalize();
    // The angle to `other` in radians; 0 when either has length 0.
    double angle(const MVector& other) const;
    // Whether the distance to `other` is at most `tolerance`.
    bool isEquivalent(const MVector& other, double tolerance = MVector_kTol) const;
    // Whether the two point along one line (either way), within `tolerance` of the
    // normalized dot product's magnitude from 1.
    bool isParallel(const MVector& other, double tolerance = MVector_kTol) const;
    // As a surface normal: times the inverse transpose of the matrix's upper 3x3, made unit
    // length (so a scaled surface keeps normals perpendicular to it).
    MVector transformAsNormal(const MMatrix& m) const;

    friend QEL_HOST_API std::ostream& operator<<(std::ostream& out, const MVector& v);

    static const MVector zero;
    static const MVector xAxis;
    static const MVector yAxis;
    static const MVector zAxis;
    static const MVector xNegAxis;
    static const MVector yNegAxis;
    static const MVector zNegAxis;

    double x;
    double y;
    double z;
};

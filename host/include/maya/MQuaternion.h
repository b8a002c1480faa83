// A quaternion (x, y, z, w): a rotation when of length 1, w the cosine of half its angle.
// q1 * q2 turns by q1, then by q2, as their matrices' product (points are rows) does.
#pragma once

#include <maya/MTransformationMatrix.h>
#include <maya/MTypes.h>

#include <iosfwd>

class MEulerRotation;
class MMatrix;
class MVector;

class QEL_HOST_API MQuaternion {
public:
    // The identity: no rotation.
    MQuaternion();
    MQuaternion(const MQuaternion& src);
    MQuaternion(double xx, double yy, double zz, double ww);
    // x, y, z, w.
    MQuaternion(const double q[4]); // NOLINT: implicit, as the host's
    // The shortest turn taking the direction of a to that of b.
    MQuaternion(const MVector& a, const MVector& b);
    // That turn, `angleFactor` of the way (2: twice as far).
    MQuaternion(const MVector& a, const MVector& b, double angleFactor);
    // A turn by `angle` radians about `axis` (right-handed).
    MQuaternion(double angle, const MVector& axis);
    ~MQuaternion();
    MQuaternion& operator=(const MQuaternion& src);
    // The rotation of a matrix's upper 3x3 (orthonormal rows).
    MQuaternion& operator=(const MMatrix& matrix);
    MQuaternion& operator=(const MEulerRotation& rotation);
    operator MMatrix() const; // NOLINT: implicit, as the host's
    MMatrix asMatrix() const;
    // In the order kXYZ.
    MEulerRotation asEulerRotation() const;
    MQuaternion& setAxisAngle(const MVector& axis, double theta);
    // False, with angle 0, when the quaternion turns by no angle (the axis is undefined).
    bool getAxisAngle(MVector& axis, double& theta) const;
    MQuaternion& setToXAxis(double theta);
    MQuaternion& setToYAxis(double theta);
    MQuaternion& setToZAxis(double theta);
    // x, y, z, w.
    void get(double q[4]) const;
    double& operator[](unsigned int i);
    double operator[](unsigned int i) const;
    MQuaternion operator+(const MQuaternion& other) const;
    MQuaternion operator*(const MQuaternion& other) const;
    MQuaternion& operator*=(const MQuaternion& other);
    friend QEL_HOST_API MQuaternion operator*(double scale, const MQuaternion& q);
    MQuaternion operator-(const MQuaternion& other) const;
    MQuaternion operator-() const;
    MQuaternion& negateIt();
    bool operator==(const MQuaternion& other) const;
    bool operator!=(const MQuaternion& other) const;
    // Each value within the tolerance of other's, or of -other's (the same rotation).
    bool isEquivalent(const MQuaternion& other, double tolerance = 1.0e-10) const;
    MQuaternion& scaleIt(double scale);
    // Of length 1 (a quaternion of length 0 stays as it is).
    MQuaternion normal() const;
    MQuaternion& normalizeIt();
    MQuaternion conjugate() const;
    MQuaternion& conjugateIt();
    // The conjugate over the squared length (a quaternion of length 0 stays as it is).
    MQuaternion inverse() const;
    MQuaternion& invertIt();
    MQuaternion log() const;
    MQuaternion exp() const;

    static const MQuaternion identity;

    // From p (t = 0) to q (t = 1) along the shorter arc, turning `spin` extra full turns.
    friend QEL_HOST_API MQuaternion slerp(const MQuaternion& p, const MQuaternion& q, double t);
    friend QEL_HOST_API MQuaternion slerp(const MQuaternion& p, const MQuaternion& q, double t,
                                          short spin);
    // Through p and q with inner points a and b (squadPt makes them).
    friend QEL_HOST_API MQuaternion squad(const MQuaternion& p, const MQuaternion& a,
                                          const MQuaternion& b, const MQuaternion& q, double t);
    friend QEL_HOST_API MQuaternion squad(const MQuaternion& p, const MQuaternion& a,
                                          const MQuaternion& b, const MQuaternion& q, double t,
                                          short spin);
    // The inner point at q1 of the curve through q0, q1, q2.
    friend QEL_HOST_API MQuaternion squadPt(const MQuaternion& q0, const MQuaternion& q1,
                                            const MQuaternion& q2);
    friend QEL_HOST_API std::ostream& operator<<(std::ostream& os, const MQuaternion& q);

    double x;
    double y;
    double z;
    double w;
};

// A rotation as three angles in radians about x, y and z, turned in the given order (kXYZ:
// about x first, then y, then z; as a matrix, points being rows, Rx Ry Rz).
#pragma once

#include <maya/MIOStream.h>
#include <maya/MTransformationMatrix.h>
#include <maya/MTypes.h>

class MMatrix;
class MQuaternion;
class MVector;

class QEL_HOST_API MEulerRotation {
public:
    enum RotationOrder { kXYZ, kYZX, kZXY, kXZY, kYXZ, kZYX };

    MEulerRotation();
    MEulerRotation(const MEulerRotation& src);
    MEulerRotation(const MVector& v, MEulerRotation::RotationOrder ord = kXYZ);
    MEulerRotation(double xx, double yy, double zz, MEulerRotation::RotationOrder ord = kXYZ);
    ~MEulerRotation();
    MEulerRotation& operator=(const MEulerRotation& src);
    // The quaternion's or matrix's rotation, in this rotation's order.
    MEulerRotation& operator=(const MQuaternion& q);
    MEulerRotation& operator=(const MMatrix& m);
    // The angles, in the order kXYZ.
    MEulerRotation& operator=(const MVector& v);
    MEulerRotation& setValue(const MVector& v, MEulerRotation::RotationOrder ord = kXYZ);
    MEulerRotation& setValue(double xx, double yy, double zz,
                             MEulerRotation::RotationOrder ord = kXYZ);
    MQuaternion asQuaternion() const;
    MMatrix asMatrix() const;
    MVector asVector() const;
    double& operator[](unsigned int i);
    double operator[](unsigned int i) const;
    // Angle by angle (other taken to this order first).
    MEulerRotation operator+(const MEulerRotation& other) const;
    MEulerRotation& operator+=(const MEulerRotation& other);
    MEulerRotation operator-(const MEulerRotation& other) const;
    MEulerRotation& operator-=(const MEulerRotation& other);
    MEulerRotation operator-() const;
    // This rotation, then the other, in this order.
    MEulerRotation operator*(const MEulerRotation& other) const;
    MEulerRotation operator*(const MQuaternion& other) const;
    // Each angle scaled.
    MEulerRotation operator*(double scale) const;
    friend QEL_HOST_API MEulerRotation operator*(double scale, const MEulerRotation& rotation);
    MEulerRotation& operator*=(const MEulerRotation& other);
    MEulerRotation& operator*=(const MQuaternion& other);
    MEulerRotation& operator*=(double scale);
    bool operator==(const MEulerRotation& other) const;
    bool operator!=(const MEulerRotation& other) const;
    // The same order, each angle within the tolerance.
    bool isEquivalent(const MEulerRotation& other, double tolerance = 1.0e-10) const;
    bool isZero(double tolerance = 1.0e-10) const;
    // Turned further by `angle` about `axis`, the angles kept near their values.
    MEulerRotation& incrementalRotateBy(const MVector& axis, double angle);
    // The rotation undone: each angle negated, in the reverse order.
    MEulerRotation inverse() const;
    MEulerRotation& invertIt();
    // The same orientation in another order.
    MEulerRotation reorder(MEulerRotation::RotationOrder ord) const;
    MEulerRotation& reorderIt(MEulerRotation::RotationOrder ord);
    // Each angle brought within [-pi, pi].
    static MEulerRotation bound(const MEulerRotation& src);
    MEulerRotation bound() const;
    MEulerRotation& boundIt(const MEulerRotation& src);
    MEulerRotation& boundIt();
    // The other angles of the same orientation: x + pi, pi - y, z + pi, within [-pi, pi].
    static MEulerRotation alternateSolution(const MEulerRotation& src);
    MEulerRotation alternateSolution() const;
    MEulerRotation& setToAlternateSolution(const MEulerRotation& src);
    MEulerRotation& setToAlternateSolution();
    // Of the angles of src's orientation, those nearest dst.
    static MEulerRotation closestSolution(const MEulerRotation& src, const MEulerRotation& dst);
    MEulerRotation closestSolution(const MEulerRotation& dst) const;
    MEulerRotation& setToClosestSolution(const MEulerRotation& src, const MEulerRotation& dst);
    MEulerRotation& setToClosestSolution(const MEulerRotation& dst);
    // src's angles moved by whole turns, each to lie nearest dst's.
    static MEulerRotation closestCut(const MEulerRotation& src, const MEulerRotation& dst);
    MEulerRotation closestCut(const MEulerRotation& dst) const;
    MEulerRotation& setToClosestCut(const MEulerRotation& src, const MEulerRotation& dst);
    MEulerRotation& setToClosestCut(const MEulerRotation& dst);
    // The rotation of a matrix's upper 3x3 (orthonormal rows) in the order given.
    static MEulerRotation decompose(const MMatrix& matrix, MEulerRotation::RotationOrder ord);
    friend QEL_HOST_API std::ostream& operator<<(std::ostream& os, const MEulerRotation& rotation);

    static const MEulerRotation identity;

    double x;
    double y;
    double z;
    MEulerRotation::RotationOrder order;
    char _padding[4];
};

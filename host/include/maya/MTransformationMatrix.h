// A transform built from its parts: scale, shear, rotation (as Euler angles in an order, and a
// rotation orientation), translation and the pivots. As a matrix (points are rows) it is
//   [Sp^-1 S Sh Sp Spt] [Rp^-1 Ro R Rp Rpt] T
// The transform stands alone (it has no parent): every space names the transform's own.
#pragma once

#include <maya/MStatus.h>
#include <maya/MTypes.h>

class MEulerRotation;
class MMatrix;
class MPoint;
class MQuaternion;
class MVector;

class QEL_HOST_API MTransformationMatrix {
public:
    enum RotationOrder { kInvalid, kXYZ, kYZX, kZXY, kXZY, kYXZ, kZYX, kLast };

    ~MTransformationMatrix();
    MTransformationMatrix();
    MTransformationMatrix(const MTransformationMatrix& src);
    // The parts of a matrix: translation, and scale, shear and rotation (order kXYZ) of its
    // upper 3x3; pivots and orientation none.
    MTransformationMatrix(const MMatrix& src); // NOLINT: implicit, as the host's
    MTransformationMatrix& operator=(const MTransformationMatrix& src);
    MTransformationMatrix& operator=(const MMatrix& src);
    MMatrix asMatrix() const;
    // The transform a fraction `percent` of the way from the identity.
    MMatrix asMatrix(double percent) const;
    MMatrix asMatrixInverse() const;
    MMatrix asScaleMatrix() const;
    MMatrix asRotateMatrix() const;
    MStatus getScale(double scale[3], MSpace::Space space) const;
    MStatus setScale(const double scale[3], MSpace::Space space);
    // Multiplies the scale by the values given.
    MStatus addScale(const double scale[3], MSpace::Space space);
    MQuaternion rotation() const;
    MTransformationMatrix& rotateTo(const MQuaternion& q);
    // In object space (kObject) the turn comes before the rotation, else after it.
    MTransformationMatrix& rotateBy(const MQuaternion& q, MSpace::Space space,
                                    MStatus* ReturnStatus = NULL);
    MEulerRotation eulerRotation() const;
    MTransformationMatrix& rotateTo(const MEulerRotation& rotation);
    MTransformationMatrix& rotateBy(const MEulerRotation& rotation, MSpace::Space space,
                                    MStatus* ReturnStatus = NULL);
    MStatus getRotationQuaternion(double& x, double& y, double& z, double& w) const;
    MStatus setRotationQuaternion(double x, double y, double z, double w);
    MStatus addRotationQuaternion(double x, double y, double z, double w, MSpace::Space space);
    MStatus getRotation(double rotation[3], MTransformationMatrix::RotationOrder& order) const;
    MStatus setRotation(const double rotation[3], MTransformationMatrix::RotationOrder order);
    MStatus addRotation(const double rotation[3], MTransformationMatrix::RotationOrder order,
                        MSpace::Space space);
    MTransformationMatrix::RotationOrder rotationOrder(MStatus* ReturnStatus = NULL) const;
    // The same orientation in another order (the angles change to keep it).
    MStatus reorderRotation(MTransformationMatrix::RotationOrder& order);
    MStatus setToRotationAxis(const MVector& axis, double rotation);
    MQuaternion rotationOrientation() const;
    MTransformationMatrix& setRotationOrientation(const MQuaternion& q);
    MVector translation(MSpace::Space space, MStatus* ReturnStatus = NULL) const;
    MStatus setTranslation(const MVector& vector, MSpace::Space space);
    MStatus addTranslation(const MVector& vector, MSpace::Space space);
    MStatus setShear(const double shear[3], MSpace::Space space);
    MStatus getShear(double shear[3], MSpace::Space space) const;
    MStatus addShear(const double shear[3], MSpace::Space space);
    MPoint scalePivot(MSpace::Space space, MStatus* ReturnStatus = NULL) const;
    // balance: keep the transform's matrix as it was by changing the pivot's translation.
    MStatus setScalePivot(const MPoint& point, MSpace::Space space, bool balance);
    MVector scalePivotTranslation(MSpace::Space space, MStatus* ReturnStatus = NULL) const;
    MStatus setScalePivotTranslation(const MVector& vector, MSpace::Space space);
    MPoint rotatePivot(MSpace::Space space, MStatus* ReturnStatus = NULL) const;
    MStatus setRotatePivot(const MPoint& point, MSpace::Space space, bool balance);
    MVector rotatePivotTranslation(MSpace::Space space, MStatus* ReturnStatus = NULL) const;
    MStatus setRotatePivotTranslation(const MVector& vector, MSpace::Space space);
    // The matrices within the tolerance, element by element.
    bool isEquivalent(const MTransformationMatrix& other, double tolerance = 1.0e-10) const;
    bool operator==(const MTransformationMatrix& other) const;
    bool operator!=(const MTransformationMatrix& other) const;
    MStatus getRotation(double rotation[3], MTransformationMatrix::RotationOrder& order,
                        MSpace::Space space) const;
    MStatus setRotation(const double rotation[3], MTransformationMatrix::RotationOrder order,
                        MSpace::Space space);
    MStatus getRotationQuaternion(double& x, double& y, double& z, double& w,
                                  MSpace::Space space) const;
    MStatus setRotationQuaternion(double x, double y, double z, double w, MSpace::Space space);

    static const MTransformationMatrix identity;

private:
    const char* className() const;
    MTransformationMatrix(const void* internal);

    double scale_[3];
    double shear_[3];
    double rotation_[3];
    RotationOrder order_;
    double orientation_[4]; // x, y, z, w
    double translation_[3];
    double scalePivot_[3];
    double scalePivotTranslation_[3];
    double rotatePivot_[3];
    double rotatePivotTranslation_[3];
};

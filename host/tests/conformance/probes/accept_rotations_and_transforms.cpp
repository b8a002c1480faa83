// Rotations as plug-ins write them: the interpolations found through their arguments, default
// orders, the transform's order through MVector.h alone, and the streams.
#include <maya/MEulerRotation.h>
#include <maya/MMatrix.h>
#include <maya/MQuaternion.h>
#include <maya/MVector.h>

double probe(const MQuaternion& p, const MQuaternion& q, const MVector& v) {
    const MQuaternion halfway = slerp(p, q, 0.5);
    const MQuaternion spun = slerp(p, q, 0.5, 1);
    const MQuaternion curve = squad(p, squadPt(p, p, q), squadPt(p, q, q), q, 0.25);
    const MEulerRotation angles(0.1, 0.2, 0.3);
    const MEulerRotation other = angles.reorder(MEulerRotation::kZYX) * 2.0;
    const double rotation[3] = {0.1, 0.2, 0.3};
    const MVector turned = v.rotateBy(rotation, MTransformationMatrix::kXYZ);
    MTransformationMatrix transform(angles.asMatrix());
    transform.rotateBy(halfway, MSpace::kTransform);
    const MMatrix m = q;
    IOS_REF(cout) << curve << other << MEulerRotation::identity;
    return turned.x + m(0, 0) + spun.w + transform.asMatrix()[3][0] + MQuaternion::identity.w;
}

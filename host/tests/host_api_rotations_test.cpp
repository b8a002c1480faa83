// Rotations and transforms (MQuaternion, MEulerRotation, MTransformationMatrix and MVector's
// turns) against worked examples: the matrices of quarter turns about each axis written out
// by hand (points are rows: p * M), the turns they give known points, and round trips.
#include <maya/MEulerRotation.h>
#include <maya/MMatrix.h>
#include <maya/MPoint.h>
#include <maya/MQuaternion.h>
#include <maya/MTransformationMatrix.h>
#include <maya/MVector.h>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kQuarter = kPi / 2.0;

MMatrix rows(const double (&m)[3][3]) {
    MMatrix out;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            out[r][c] = m[r][c];
    return out;
}

void expectNear(const MVector& got, const MVector& want, const char* what) {
    EXPECT_TRUE(got.isEquivalent(want, 1e-9)) << what << ": " << got << " not " << want;
}

void expectNear(const MMatrix& got, const MMatrix& want, const char* what) {
    EXPECT_TRUE(got.isEquivalent(want, 1e-9)) << what;
}

// A quarter turn about each axis, right-handed: y to z about x, z to x about y, x to y about z.
TEST(HostRotations, QuarterTurnsAboutEachAxisGiveTheirMatrices) {
    const struct {
        MVector axis;
        double matrix[3][3];
        MVector from, to;
    } turns[] = {
        {MVector::xAxis, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}, MVector::yAxis, MVector::zAxis},
        {MVector::yAxis, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}, MVector::zAxis, MVector::xAxis},
        {MVector::zAxis, {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}, MVector::xAxis, MVector::yAxis},
    };
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const auto& t = turns[k];
        const MMatrix want = rows(t.matrix);
        const MQuaternion q(kQuarter, t.axis);
        expectNear(q.asMatrix(), want, "quaternion");
        expectNear(MMatrix(q), want, "quaternion as a matrix");
        MQuaternion setTo;
        (k == 0   ? setTo.setToXAxis(kQuarter)
         : k == 1 ? setTo.setToYAxis(kQuarter)
                  : setTo.setToZAxis(kQuarter));
        EXPECT_TRUE(setTo.isEquivalent(q, 1e-12));
        // (sin 45°, cos 45°) on the axis: half the angle.
        EXPECT_NEAR(q[static_cast<unsigned int>(k)], std::sqrt(0.5), 1e-12);
        EXPECT_NEAR(q.w, std::sqrt(0.5), 1e-12);
        MEulerRotation euler;
        euler[static_cast<unsigned int>(k)] = kQuarter;
        expectNear(euler.asMatrix(), want, "euler");
        expectNear(t.from.rotateBy(q), t.to, "vector by quaternion");
        expectNear(t.from.rotateBy(euler), t.to, "vector by euler");
        expectNear(t.from * want, t.to, "vector by matrix");
        // Back from the matrix.
        MQuaternion back;
        back = want;
        EXPECT_TRUE(back.isEquivalent(q, 1e-12)) << back;
        EXPECT_TRUE(
            MEulerRotation::decompose(want, MEulerRotation::kXYZ).isEquivalent(euler, 1e-12));
        MVector axis;
        double angle = 0;
        ASSERT_TRUE(q.getAxisAngle(axis, angle));
        EXPECT_NEAR(angle, kQuarter, 1e-12);
        expectNear(axis, t.axis, "axis");
    }
}

// The order says which axis turns first: a quarter turn about x and one about y take y to x
// when x turns first, and to z when y does.
TEST(HostRotations, TheOrderSaysWhichAxisTurnsFirst) {
    const MEulerRotation xFirst(kQuarter, kQuarter, 0, MEulerRotation::kXYZ);
    const MEulerRotation yFirst(kQuarter, kQuarter, 0, MEulerRotation::kYXZ);
    expectNear(MVector::yAxis.rotateBy(xFirst), MVector::xAxis, "x then y");
    expectNear(MVector::yAxis.rotateBy(yFirst), MVector::zAxis, "y then x");
    const MQuaternion qx(kQuarter, MVector::xAxis), qy(kQuarter, MVector::yAxis);
    expectNear(MVector::yAxis.rotateBy(qx * qy), MVector::xAxis, "quaternions: x then y");
    expectNear((qx * qy).asMatrix(), qx.asMatrix() * qy.asMatrix(), "product of matrices");
    expectNear((xFirst * MEulerRotation(0, 0, kQuarter)).asMatrix(),
               xFirst.asMatrix() * MEulerRotation(0, 0, kQuarter).asMatrix(), "euler product");
    const double angles[3] = {kQuarter, kQuarter, 0};
    expectNear(MVector::yAxis.rotateBy(angles, MTransformationMatrix::kYXZ), MVector::zAxis,
               "angles in the transform's order");
    MQuaternion turned = qx;
    turned *= qy;
    EXPECT_EQ(turned, qx * qy);
}

// Every order takes a matrix apart into angles that make it again, at the middle angle's
// poles too (where the first and last axes line up).
TEST(HostRotations, EveryOrderDecomposesAndRebuildsItsMatrix) {
    const MEulerRotation::RotationOrder orders[] = {MEulerRotation::kXYZ, MEulerRotation::kYZX,
                                                    MEulerRotation::kZXY, MEulerRotation::kXZY,
                                                    MEulerRotation::kYXZ, MEulerRotation::kZYX};
    for (MEulerRotation::RotationOrder order : orders) {
        SCOPED_TRACE(order);
        const MEulerRotation r(0.3, -1.1, 1.4, order); // the middle angle within a quarter turn
        const MEulerRotation back = MEulerRotation::decompose(r.asMatrix(), order);
        EXPECT_TRUE(back.isEquivalent(r, 1e-9)) << back;
        for (double pole : {kQuarter, -kQuarter}) {
            MEulerRotation locked(0.4, 0.4, 0.4, order);
            int middle = order == MEulerRotation::kXYZ || order == MEulerRotation::kZYX   ? 1
                         : order == MEulerRotation::kYZX || order == MEulerRotation::kXZY ? 2
                                                                                          : 0;
            locked[static_cast<unsigned int>(middle)] = pole;
            expectNear(MEulerRotation::decompose(locked.asMatrix(), order).asMatrix(),
                       locked.asMatrix(), "at a pole");
        }
        // The same orientation in every other order, and undone by the inverse.
        for (MEulerRotation::RotationOrder other : orders)
            expectNear(r.reorder(other).asMatrix(), r.asMatrix(), "reordered");
        expectNear((r * r.inverse()).asMatrix(), MMatrix(), "inverse");
        expectNear(r.asMatrix() * r.inverse().asMatrix(), MMatrix(), "inverse's matrix");
        expectNear(r.alternateSolution().asMatrix(), r.asMatrix(), "alternate solution");
        EXPECT_FALSE(r.alternateSolution().isEquivalent(r, 1e-3));
        MQuaternion q;
        q = r;
        expectNear(q.asMatrix(), r.asMatrix(), "as a quaternion");
        MEulerRotation fromQ(0, 0, 0, order);
        fromQ = q;
        EXPECT_TRUE(fromQ.isEquivalent(r, 1e-9)) << fromQ;
    }
}

// Half turns (where a matrix's trace is -1) come back from their matrices too.
TEST(HostRotations, HalfTurnsComeBackFromTheirMatrices) {
    for (const MVector& axis : {MVector(1, 1, 0), MVector(0, 1, 1), MVector(1, 0, 1),
                                MVector(1, 0, 0), MVector(0, 0, 1)}) {
        const MQuaternion half(kPi, axis);
        MQuaternion back;
        back = half.asMatrix();
        EXPECT_TRUE(back.isEquivalent(half, 1e-12)) << axis << " " << back;
    }
}

TEST(HostRotations, AnglesWrapToTheirNearestEquivalents) {
    const MEulerRotation r(4.0, -4.0, 1.0);
    EXPECT_TRUE(r.bound().isEquivalent(MEulerRotation(4.0 - 2 * kPi, 2 * kPi - 4.0, 1.0), 1e-12));
    expectNear(r.bound().asMatrix(), r.asMatrix(), "bound");
    const MEulerRotation cut = MEulerRotation(3.0, 0, 0).closestCut(MEulerRotation(-3.0, 0, 7.0));
    EXPECT_TRUE(cut.isEquivalent(MEulerRotation(3.0 - 2 * kPi, 0, 2 * kPi), 1e-12)) << cut;
    // Of the two solutions, the one nearest: (pi, 0, pi) turns as (0, pi, 0).
    const MEulerRotation flipped(kPi, 0, kPi);
    EXPECT_TRUE(flipped.closestSolution(MEulerRotation(0, 3.0, 0))
                    .isEquivalent(MEulerRotation(0, kPi, 0), 1e-9));
    // Turned a little further, the angles stay near (no jump to -pi).
    MEulerRotation nearPi(0, 0, 3.0);
    nearPi.incrementalRotateBy(MVector::zAxis, 0.5);
    EXPECT_TRUE(nearPi.isEquivalent(MEulerRotation(0, 0, 3.5), 1e-9)) << nearPi;
    EXPECT_TRUE(MEulerRotation(1e-12, 0, 0).isZero());
    EXPECT_FALSE(MEulerRotation(1e-6, 0, 0).isZero());
    EXPECT_FALSE(MEulerRotation(0, 0, 0, MEulerRotation::kZYX)
                     .isEquivalent(MEulerRotation(0, 0, 0, MEulerRotation::kXYZ)));
    EXPECT_EQ(MEulerRotation(1, 2, 3) + MEulerRotation(1, 1, 1), MEulerRotation(2, 3, 4));
    EXPECT_EQ(2.0 * MEulerRotation(1, 2, 3), MEulerRotation(2, 4, 6));
    EXPECT_EQ(-MEulerRotation(1, 2, 3), MEulerRotation(-1, -2, -3));
    EXPECT_EQ(MEulerRotation(1, 2, 3).inverse(), MEulerRotation(-1, -2, -3, MEulerRotation::kZYX));
    std::ostringstream text;
    text << MEulerRotation(1, 2, 3) << " " << MQuaternion();
    EXPECT_EQ(text.str(), "[1, 2, 3] [0, 0, 0, 1]");
}

TEST(HostRotations, QuaternionsInterpolateAlongTheShorterArc) {
    const MQuaternion p, q(kQuarter, MVector::zAxis);
    EXPECT_TRUE(slerp(p, q, 0.5).isEquivalent(MQuaternion(kPi / 4, MVector::zAxis), 1e-12));
    EXPECT_TRUE(slerp(p, -q, 0.5).isEquivalent(MQuaternion(kPi / 4, MVector::zAxis), 1e-12))
        << "-q is the same rotation: the shorter arc";
    EXPECT_TRUE(slerp(p, q, 0).isEquivalent(p, 1e-12));
    EXPECT_TRUE(slerp(p, q, 1).isEquivalent(q, 1e-12));
    // A full extra turn: halfway is (90° + 360°) / 2 = 225° about z.
    MVector axis;
    double angle = 0;
    ASSERT_TRUE(slerp(p, q, 0.5, 1).getAxisAngle(axis, angle));
    EXPECT_NEAR(angle, 5 * kPi / 4, 1e-12);
    expectNear(axis, MVector::zAxis, "spun axis");
    EXPECT_TRUE(slerp(p, q, 1, 1).isEquivalent(q, 1e-12));
    // Evenly spaced turns about one axis: the inner point is the middle one, and squad
    // passes through its ends.
    const MQuaternion q0(0, MVector::zAxis), q1(0.5, MVector::zAxis), q2(1.0, MVector::zAxis);
    EXPECT_TRUE(squadPt(q0, q1, q2).isEquivalent(q1, 1e-12));
    const MQuaternion a = squadPt(q0, q0, q1), b = squadPt(q0, q1, q2);
    EXPECT_TRUE(squad(q0, a, b, q1, 0).isEquivalent(q0, 1e-12));
    EXPECT_TRUE(squad(q0, a, b, q1, 1).isEquivalent(q1, 1e-12));
    EXPECT_TRUE(squad(q0, a, b, q1, 1, 0).isEquivalent(q1, 1e-12));
}

TEST(HostRotations, QuaternionArithmetic) {
    const MQuaternion q(kQuarter, MVector::zAxis);
    const MQuaternion logQ = q.log();
    EXPECT_TRUE(logQ.isEquivalent(MQuaternion(0, 0, kPi / 4, 0), 1e-12)) << logQ;
    EXPECT_TRUE(logQ.exp().isEquivalent(q, 1e-12));
    const MQuaternion odd(1, 2, 3, 4);
    EXPECT_TRUE((odd * odd.inverse()).isEquivalent(MQuaternion(), 1e-12));
    EXPECT_EQ(odd.conjugate(), MQuaternion(-1, -2, -3, 4));
    EXPECT_NEAR(odd.normal().w, 4 / std::sqrt(30.0), 1e-12);
    EXPECT_EQ(odd + odd, 2.0 * odd);
    EXPECT_EQ(odd - odd, MQuaternion(0, 0, 0, 0));
    EXPECT_EQ(MQuaternion(odd).negateIt(), -odd);
    EXPECT_TRUE(MQuaternion(0, 0, 0, 0).normal() == MQuaternion(0, 0, 0, 0));
    double values[4];
    odd.get(values);
    EXPECT_EQ(MQuaternion(values), odd);
    MVector axis(7, 7, 7);
    double angle = 1;
    EXPECT_FALSE(MQuaternion().getAxisAngle(axis, angle)) << "no turn, no axis";
    EXPECT_EQ(angle, 0.0);
    // Turns between directions, scaled, and opposite directions (a half turn).
    expectNear(MVector::xAxis.rotateBy(MVector::xAxis.rotateTo(MVector(0, 3, 0))), MVector::yAxis,
               "rotateTo");
    expectNear(MVector::xAxis.rotateBy(MQuaternion(MVector::xAxis, MVector::yAxis, 2.0)),
               -MVector::xAxis, "twice as far");
    expectNear(MVector::xAxis.rotateBy(MQuaternion(MVector::xAxis, -MVector::xAxis)),
               -MVector::xAxis, "opposite");
    EXPECT_TRUE(q.asEulerRotation().isEquivalent(MEulerRotation(0, 0, kQuarter), 1e-12));
}

// A transform built from parts: scale 2 along x, a quarter turn about z, moved by (1, 2, 3)
// takes (1, 0, 0) to (2, 0, 0), then (0, 2, 0), then (1, 4, 3); taken apart again it gives
// the same parts.
TEST(HostTransforms, PartsMakeTheMatrixAndComeBackFromIt) {
    MTransformationMatrix t;
    const double scale[3] = {2, 1, 1};
    const double angles[3] = {0, 0, kQuarter};
    ASSERT_TRUE(t.setScale(scale, MSpace::kTransform));
    ASSERT_TRUE(t.setRotation(angles, MTransformationMatrix::kXYZ));
    ASSERT_TRUE(t.setTranslation(MVector(1, 2, 3), MSpace::kTransform));
    EXPECT_TRUE((MPoint(1, 0, 0) * t.asMatrix()).isEquivalent(MPoint(1, 4, 3), 1e-12));
    expectNear(t.asMatrixInverse() * t.asMatrix(), MMatrix(), "inverse");
    EXPECT_TRUE(t.rotation().isEquivalent(MQuaternion(kQuarter, MVector::zAxis), 1e-12));

    const MTransformationMatrix apart(t.asMatrix());
    double got[3];
    ASSERT_TRUE(apart.getScale(got, MSpace::kTransform));
    expectNear(MVector(got[0], got[1], got[2]), MVector(2, 1, 1), "scale");
    MTransformationMatrix::RotationOrder order = MTransformationMatrix::kInvalid;
    ASSERT_TRUE(apart.getRotation(got, order));
    EXPECT_EQ(order, MTransformationMatrix::kXYZ);
    expectNear(MVector(got[0], got[1], got[2]), MVector(0, 0, kQuarter), "rotation");
    expectNear(apart.translation(MSpace::kWorld), MVector(1, 2, 3), "translation");
    EXPECT_TRUE(apart.isEquivalent(t, 1e-12));

    // Shear (y moving with x) and a mirror (negative z scale) come apart too.
    double m[4][4] = {{1, 0, 0, 0}, {0.5, 1, 0, 0}, {0, 0, -1, 0}, {0, 0, 0, 1}};
    const MTransformationMatrix sheared{MMatrix(m)};
    ASSERT_TRUE(sheared.getShear(got, MSpace::kTransform));
    expectNear(MVector(got[0], got[1], got[2]), MVector(0.5, 0, 0), "shear");
    ASSERT_TRUE(sheared.getScale(got, MSpace::kTransform));
    expectNear(MVector(got[0], got[1], got[2]), MVector(1, 1, -1), "mirror");
    expectNear(sheared.asMatrix(), MMatrix(m), "rebuilt");
    EXPECT_EQ(t.getScale(got, MSpace::kInvalid), MStatus::kInvalidParameter);
    EXPECT_EQ(MTransformationMatrix().asMatrix(), MMatrix());
    EXPECT_TRUE(MTransformationMatrix::identity == MTransformationMatrix());
}

// A quarter turn about z around the pivot (1, 0, 0): the pivot stays, the origin goes to
// (1, -1, 0). Moving the pivot balanced keeps the matrix; unbalanced, it moves the turn.
TEST(HostTransforms, PivotsTurnAndScaleAboutThemselves) {
    MTransformationMatrix t;
    t.rotateTo(MEulerRotation(0, 0, kQuarter));
    ASSERT_TRUE(t.setRotatePivot(MPoint(1, 0, 0), MSpace::kTransform, false));
    EXPECT_TRUE((MPoint(1, 0, 0) * t.asMatrix()).isEquivalent(MPoint(1, 0, 0), 1e-12));
    EXPECT_TRUE((MPoint(0, 0, 0) * t.asMatrix()).isEquivalent(MPoint(1, -1, 0), 1e-12));
    const MMatrix before = t.asMatrix();
    ASSERT_TRUE(t.setRotatePivot(MPoint(0, 5, 0), MSpace::kTransform, true));
    expectNear(t.asMatrix(), before, "balanced");
    EXPECT_TRUE(t.rotatePivot(MSpace::kTransform).isEquivalent(MPoint(0, 5, 0)));
    expectNear(t.rotatePivotTranslation(MSpace::kTransform), MVector(-5, -5, 0) + MVector(1, -1, 0),
               "its translation took the move");

    MTransformationMatrix s;
    const double twice[3] = {2, 2, 2};
    ASSERT_TRUE(s.setScale(twice, MSpace::kTransform));
    ASSERT_TRUE(s.setScalePivot(MPoint(1, 1, 1), MSpace::kTransform, false));
    EXPECT_TRUE((MPoint(1, 1, 1) * s.asMatrix()).isEquivalent(MPoint(1, 1, 1), 1e-12));
    EXPECT_TRUE((MPoint(0, 0, 0) * s.asScaleMatrix()).isEquivalent(MPoint(-1, -1, -1), 1e-12));
    const MMatrix scaledBefore = s.asMatrix();
    ASSERT_TRUE(s.setScalePivot(MPoint(3, 0, 0), MSpace::kTransform, true));
    expectNear(s.asMatrix(), scaledBefore, "balanced scale pivot");
}

// In object space a turn comes before the rotation, else after it; percent goes part way.
TEST(HostTransforms, TurnsAddInTheirSpaceAndGoPartWay) {
    const MQuaternion qx(kQuarter, MVector::xAxis), qz(kQuarter, MVector::zAxis);
    MTransformationMatrix after, before;
    after.rotateTo(qx);
    before.rotateTo(qx);
    MStatus status;
    after.rotateBy(qz, MSpace::kTransform, &status);
    EXPECT_TRUE(status);
    before.rotateBy(qz, MSpace::kObject, &status);
    expectNear(after.asRotateMatrix(), qx.asMatrix() * qz.asMatrix(), "after");
    expectNear(before.asRotateMatrix(), qz.asMatrix() * qx.asMatrix(), "before");
    after.rotateBy(qz, MSpace::kInvalid, &status);
    EXPECT_EQ(status, MStatus::kInvalidParameter);

    MTransformationMatrix reordered = after;
    MTransformationMatrix::RotationOrder zyx = MTransformationMatrix::kZYX;
    ASSERT_TRUE(reordered.reorderRotation(zyx));
    EXPECT_EQ(reordered.rotationOrder(), MTransformationMatrix::kZYX);
    expectNear(reordered.asMatrix(), after.asMatrix(), "reordered");
    EXPECT_EQ(reordered.eulerRotation().order, MEulerRotation::kZYX);

    MTransformationMatrix moved;
    ASSERT_TRUE(moved.setTranslation(MVector(2, 0, 0), MSpace::kTransform));
    ASSERT_TRUE(moved.setToRotationAxis(MVector::zAxis, kQuarter));
    ASSERT_TRUE(moved.addTranslation(MVector(0, 2, 0), MSpace::kTransform));
    const MMatrix half = moved.asMatrix(0.5);
    EXPECT_TRUE((MPoint(1, 0, 0) * half)
                    .isEquivalent(MPoint(std::sqrt(0.5) + 1, std::sqrt(0.5) + 1, 0), 1e-12));
    expectNear(moved.asMatrix(1.0), moved.asMatrix(), "all the way");
    expectNear(moved.asMatrix(0.0), MMatrix(), "none of the way");

    double x, y, z, w;
    ASSERT_TRUE(moved.getRotationQuaternion(x, y, z, w));
    EXPECT_TRUE(MQuaternion(x, y, z, w).isEquivalent(qz, 1e-12));
    ASSERT_TRUE(moved.addRotationQuaternion(qz.x, qz.y, qz.z, qz.w, MSpace::kTransform));
    expectNear(MVector::xAxis * moved.asRotateMatrix(), -MVector::xAxis, "two quarter turns");
    const double shear[3] = {0.25, 0, 0};
    ASSERT_TRUE(moved.addShear(shear, MSpace::kTransform));
    ASSERT_TRUE(moved.addShear(shear, MSpace::kTransform));
    double got[3];
    ASSERT_TRUE(moved.getShear(got, MSpace::kTransform));
    EXPECT_EQ(got[0], 0.5);
    moved.setRotationOrientation(qx);
    EXPECT_TRUE(moved.rotationOrientation().isEquivalent(qx, 1e-12));
    expectNear(moved.asRotateMatrix(), qx.asMatrix() * moved.eulerRotation().asMatrix(),
               "orientation before rotation");
    EXPECT_EQ(moved.setToRotationAxis(MVector(), 1.0), MStatus::kInvalidParameter);
}

} // namespace

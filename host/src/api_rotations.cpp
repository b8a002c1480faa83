// Rotations: MQuaternion, MEulerRotation and the transform made of parts,
// MTransformationMatrix. Points are rows, so a rotation's matrix turns p as p * M, and
// q1 * q2 turns by q1, then by q2.
#include <maya/MEulerRotation.h>
#include <maya/MMatrix.h>
#include <maya/MPoint.h>
#include <maya/MQuaternion.h>
#include <maya/MTransformationMatrix.h>
#include <maya/MVector.h>

#include <algorithm>
#include <cmath>
#include <ostream>

namespace {

constexpr double kPi = 3.14159265358979323846;

// The Hamilton product a b: as column rotations, b first. Our operator* is its reverse.
MQuaternion hamilton(const MQuaternion& a, const MQuaternion& b) {
    return MQuaternion(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                       a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                       a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                       a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

double dot(const MQuaternion& a, const MQuaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// The axes an order turns about, first to last.
void axesOf(MEulerRotation::RotationOrder order, int axes[3]) {
    static const int table[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1},
                                    {0, 2, 1}, {1, 0, 2}, {2, 1, 0}};
    const int k = order >= MEulerRotation::kXYZ && order <= MEulerRotation::kZYX ? order : 0;
    std::copy(table[k], table[k] + 3, axes);
}

MEulerRotation::RotationOrder reversed(MEulerRotation::RotationOrder order) {
    static const MEulerRotation::RotationOrder table[6] = {
        MEulerRotation::kZYX, MEulerRotation::kXZY, MEulerRotation::kYXZ,
        MEulerRotation::kYZX, MEulerRotation::kZXY, MEulerRotation::kXYZ};
    return table[order >= MEulerRotation::kXYZ && order <= MEulerRotation::kZYX ? order : 0];
}

// An angle moved by whole turns into [-pi, pi].
double wrapped(double angle) {
    if (angle >= -kPi && angle <= kPi) return angle;
    double a = std::fmod(angle + kPi, 2.0 * kPi);
    if (a < 0.0) a += 2.0 * kPi;
    return a - kPi;
}

// An angle moved by whole turns to lie nearest `target`.
double nearest(double angle, double target) {
    return angle + 2.0 * kPi * std::round((target - angle) / (2.0 * kPi));
}

double distance(const MEulerRotation& a, const MEulerRotation& b) {
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z);
}

MQuaternion axisTurn(int axis, double angle) {
    double v[3] = {0.0, 0.0, 0.0};
    v[axis] = std::sin(angle / 2.0);
    return MQuaternion(v[0], v[1], v[2], std::cos(angle / 2.0));
}

} // namespace

// ---- MQuaternion ----

const MQuaternion MQuaternion::identity;

MQuaternion::MQuaternion() : x(0.0), y(0.0), z(0.0), w(1.0) {}
MQuaternion::MQuaternion(const MQuaternion& src) = default;
MQuaternion::MQuaternion(double xx, double yy, double zz, double ww) : x(xx), y(yy), z(zz), w(ww) {}
MQuaternion::MQuaternion(const double q[4]) : x(q[0]), y(q[1]), z(q[2]), w(q[3]) {}
MQuaternion::~MQuaternion() = default;
MQuaternion& MQuaternion::operator=(const MQuaternion& src) = default;

MQuaternion::MQuaternion(const MVector& a, const MVector& b) : MQuaternion(a, b, 1.0) {}

MQuaternion::MQuaternion(const MVector& a, const MVector& b, double angleFactor) : MQuaternion() {
    const MVector from = a.normal(), to = b.normal();
    if (from.length() == 0.0 || to.length() == 0.0) return;
    MVector axis = from ^ to;
    const double angle = std::atan2(axis.length(), from * to);
    if (axis.length() < 1.0e-12) {
        if (angle < kPi / 2.0) return; // the same direction
        // Opposite: any axis square to them serves.
        axis = std::fabs(from.x) < 0.9 ? from ^ MVector::xAxis : from ^ MVector::yAxis;
    }
    setAxisAngle(axis, angle * angleFactor);
}

MQuaternion::MQuaternion(double angle, const MVector& axis) : MQuaternion() {
    setAxisAngle(axis, angle);
}

MQuaternion& MQuaternion::operator=(const MMatrix& m) {
    // The largest of w, x, y, z is found first, for precision.
    const double trace = m[0][0] + m[1][1] + m[2][2];
    if (trace > 0.0) {
        const double s = 2.0 * std::sqrt(trace + 1.0);
        *this = MQuaternion((m[1][2] - m[2][1]) / s, (m[2][0] - m[0][2]) / s,
                            (m[0][1] - m[1][0]) / s, s / 4.0);
    } else if (m[0][0] >= m[1][1] && m[0][0] >= m[2][2]) {
        const double s = 2.0 * std::sqrt(1.0 + m[0][0] - m[1][1] - m[2][2]);
        *this = MQuaternion(s / 4.0, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s,
                            (m[1][2] - m[2][1]) / s);
    } else if (m[1][1] >= m[2][2]) {
        const double s = 2.0 * std::sqrt(1.0 + m[1][1] - m[0][0] - m[2][2]);
        *this = MQuaternion((m[0][1] + m[1][0]) / s, s / 4.0, (m[1][2] + m[2][1]) / s,
                            (m[2][0] - m[0][2]) / s);
    } else {
        const double s = 2.0 * std::sqrt(1.0 + m[2][2] - m[0][0] - m[1][1]);
        *this = MQuaternion((m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, s / 4.0,
                            (m[0][1] - m[1][0]) / s);
    }
    return *this;
}

MQuaternion& MQuaternion::operator=(const MEulerRotation& rotation) {
    return *this = rotation.asQuaternion();
}

MQuaternion::operator MMatrix() const {
    return asMatrix();
}

MMatrix MQuaternion::asMatrix() const {
    MMatrix m;
    m[0][0] = 1.0 - 2.0 * (y * y + z * z);
    m[0][1] = 2.0 * (x * y + z * w);
    m[0][2] = 2.0 * (x * z - y * w);
    m[1][0] = 2.0 * (x * y - z * w);
    m[1][1] = 1.0 - 2.0 * (x * x + z * z);
    m[1][2] = 2.0 * (y * z + x * w);
    m[2][0] = 2.0 * (x * z + y * w);
    m[2][1] = 2.0 * (y * z - x * w);
    m[2][2] = 1.0 - 2.0 * (x * x + y * y);
    return m;
}

MEulerRotation MQuaternion::asEulerRotation() const {
    return MEulerRotation::decompose(asMatrix(), MEulerRotation::kXYZ);
}

MQuaternion& MQuaternion::setAxisAngle(const MVector& axis, double theta) {
    const MVector unit = axis.normal();
    const double s = std::sin(theta / 2.0);
    *this = MQuaternion(unit.x * s, unit.y * s, unit.z * s, std::cos(theta / 2.0));
    return *this;
}

bool MQuaternion::getAxisAngle(MVector& axis, double& theta) const {
    const MVector v(x, y, z);
    const double s = v.length();
    if (s == 0.0) {
        theta = 0.0;
        return false;
    }
    theta = 2.0 * std::atan2(s, w);
    axis = v / s;
    return true;
}

MQuaternion& MQuaternion::setToXAxis(double theta) {
    return *this = axisTurn(0, theta);
}
MQuaternion& MQuaternion::setToYAxis(double theta) {
    return *this = axisTurn(1, theta);
}
MQuaternion& MQuaternion::setToZAxis(double theta) {
    return *this = axisTurn(2, theta);
}

void MQuaternion::get(double q[4]) const {
    q[0] = x;
    q[1] = y;
    q[2] = z;
    q[3] = w;
}

double& MQuaternion::operator[](unsigned int i) {
    return i == 0 ? x : i == 1 ? y : i == 2 ? z : w;
}
double MQuaternion::operator[](unsigned int i) const {
    return i == 0 ? x : i == 1 ? y : i == 2 ? z : w;
}

MQuaternion MQuaternion::operator+(const MQuaternion& o) const {
    return MQuaternion(x + o.x, y + o.y, z + o.z, w + o.w);
}
MQuaternion MQuaternion::operator-(const MQuaternion& o) const {
    return MQuaternion(x - o.x, y - o.y, z - o.z, w - o.w);
}
MQuaternion MQuaternion::operator-() const {
    return MQuaternion(-x, -y, -z, -w);
}
MQuaternion& MQuaternion::negateIt() {
    return *this = -*this;
}
MQuaternion MQuaternion::operator*(const MQuaternion& o) const {
    return hamilton(o, *this);
}
MQuaternion& MQuaternion::operator*=(const MQuaternion& o) {
    return *this = *this * o;
}
MQuaternion operator*(double scale, const MQuaternion& q) {
    return MQuaternion(q).scaleIt(scale);
}

bool MQuaternion::operator==(const MQuaternion& o) const {
    return x == o.x && y == o.y && z == o.z && w == o.w;
}
bool MQuaternion::operator!=(const MQuaternion& o) const {
    return !(*this == o);
}

bool MQuaternion::isEquivalent(const MQuaternion& o, double tolerance) const {
    const auto close = [this, tolerance](const MQuaternion& q) {
        return std::fabs(x - q.x) <= tolerance && std::fabs(y - q.y) <= tolerance &&
               std::fabs(z - q.z) <= tolerance && std::fabs(w - q.w) <= tolerance;
    };
    return close(o) || close(-o);
}

MQuaternion& MQuaternion::scaleIt(double scale) {
    x *= scale;
    y *= scale;
    z *= scale;
    w *= scale;
    return *this;
}

MQuaternion MQuaternion::normal() const {
    return MQuaternion(*this).normalizeIt();
}
MQuaternion& MQuaternion::normalizeIt() {
    const double length = std::sqrt(dot(*this, *this));
    return length > 0.0 ? scaleIt(1.0 / length) : *this;
}
MQuaternion MQuaternion::conjugate() const {
    return MQuaternion(-x, -y, -z, w);
}
MQuaternion& MQuaternion::conjugateIt() {
    return *this = conjugate();
}
MQuaternion MQuaternion::inverse() const {
    const double squared = dot(*this, *this);
    return squared > 0.0 ? conjugate().scaleIt(1.0 / squared) : *this;
}
MQuaternion& MQuaternion::invertIt() {
    return *this = inverse();
}

// log(|q| (cos a, u sin a)) = (u a, ln |q|); exp((u a, w)) = e^w (u sin a, cos a).
MQuaternion MQuaternion::log() const {
    const double length = std::sqrt(dot(*this, *this));
    const MVector v(x, y, z);
    const double s = v.length();
    if (length == 0.0) return MQuaternion(0.0, 0.0, 0.0, 0.0);
    const double a = std::atan2(s, w);
    const MVector u = s > 0.0 ? v * (a / s) : MVector();
    return MQuaternion(u.x, u.y, u.z, std::log(length));
}

MQuaternion MQuaternion::exp() const {
    const MVector v(x, y, z);
    const double a = v.length();
    const double e = std::exp(w);
    const MVector u = a > 0.0 ? v * (std::sin(a) / a) : MVector();
    return MQuaternion(e * u.x, e * u.y, e * u.z, e * std::cos(a));
}

MQuaternion slerp(const MQuaternion& p, const MQuaternion& q, double t) {
    return slerp(p, q, t, 0);
}

MQuaternion slerp(const MQuaternion& p, const MQuaternion& q, double t, short spin) {
    MQuaternion to = q;
    double c = dot(p, q);
    if (c < 0.0) { // the shorter arc goes to -q, the same rotation
        to.negateIt();
        c = -c;
    }
    const double theta = std::acos(std::min(c, 1.0));
    const double phi = theta + spin * kPi;
    const double s = std::sin(theta);
    if (s < 1.0e-12 && spin == 0) return (1.0 - t) * p + t * to; // (nearly) the same
    if (s < 1.0e-12) {
        // The same rotation, turned through whole turns: about any axis square to p's own.
        const MQuaternion turn = axisTurn(0, 2.0 * t * phi);
        return hamilton(p, turn);
    }
    return (std::sin(theta - t * phi) / s) * p + (std::sin(t * phi) / s) * to;
}

MQuaternion squad(const MQuaternion& p, const MQuaternion& a, const MQuaternion& b,
                  const MQuaternion& q, double t) {
    return squad(p, a, b, q, t, 0);
}

MQuaternion squad(const MQuaternion& p, const MQuaternion& a, const MQuaternion& b,
                  const MQuaternion& q, double t, short spin) {
    return slerp(slerp(p, q, t, spin), slerp(a, b, t), 2.0 * t * (1.0 - t));
}

MQuaternion squadPt(const MQuaternion& q0, const MQuaternion& q1, const MQuaternion& q2) {
    const MQuaternion inverse = q1.inverse();
    const MQuaternion sum = hamilton(inverse, q0).log() + hamilton(inverse, q2).log();
    return hamilton(q1, (-0.25 * sum).exp());
}

std::ostream& operator<<(std::ostream& os, const MQuaternion& q) {
    return os << "[" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << "]";
}

// ---- MEulerRotation ----

const MEulerRotation MEulerRotation::identity;

MEulerRotation::MEulerRotation() : x(0.0), y(0.0), z(0.0), order(kXYZ), _padding() {}
MEulerRotation::MEulerRotation(const MEulerRotation& src) = default;
MEulerRotation::MEulerRotation(const MVector& v, RotationOrder ord)
    : x(v.x), y(v.y), z(v.z), order(ord), _padding() {}
MEulerRotation::MEulerRotation(double xx, double yy, double zz, RotationOrder ord)
    : x(xx), y(yy), z(zz), order(ord), _padding() {}
MEulerRotation::~MEulerRotation() = default;
MEulerRotation& MEulerRotation::operator=(const MEulerRotation& src) = default;

MEulerRotation& MEulerRotation::operator=(const MQuaternion& q) {
    return *this = decompose(q.asMatrix(), order);
}
MEulerRotation& MEulerRotation::operator=(const MMatrix& m) {
    return *this = decompose(m, order);
}
MEulerRotation& MEulerRotation::operator=(const MVector& v) {
    return setValue(v);
}
MEulerRotation& MEulerRotation::setValue(const MVector& v, RotationOrder ord) {
    return setValue(v.x, v.y, v.z, ord);
}
MEulerRotation& MEulerRotation::setValue(double xx, double yy, double zz, RotationOrder ord) {
    x = xx;
    y = yy;
    z = zz;
    order = ord;
    return *this;
}

MQuaternion MEulerRotation::asQuaternion() const {
    int axes[3];
    axesOf(order, axes);
    MQuaternion q;
    for (int axis : axes)
        q *= axisTurn(axis, (*this)[static_cast<unsigned int>(axis)]);
    return q;
}

MMatrix MEulerRotation::asMatrix() const {
    return asQuaternion().asMatrix();
}

MVector MEulerRotation::asVector() const {
    return MVector(x, y, z);
}

double& MEulerRotation::operator[](unsigned int i) {
    return i == 0 ? x : i == 1 ? y : z;
}
double MEulerRotation::operator[](unsigned int i) const {
    return i == 0 ? x : i == 1 ? y : z;
}

MEulerRotation MEulerRotation::operator+(const MEulerRotation& o) const {
    const MEulerRotation r = o.order == order ? o : o.reorder(order);
    return MEulerRotation(x + r.x, y + r.y, z + r.z, order);
}
MEulerRotation& MEulerRotation::operator+=(const MEulerRotation& o) {
    return *this = *this + o;
}
MEulerRotation MEulerRotation::operator-(const MEulerRotation& o) const {
    const MEulerRotation r = o.order == order ? o : o.reorder(order);
    return MEulerRotation(x - r.x, y - r.y, z - r.z, order);
}
MEulerRotation& MEulerRotation::operator-=(const MEulerRotation& o) {
    return *this = *this - o;
}
MEulerRotation MEulerRotation::operator-() const {
    return MEulerRotation(-x, -y, -z, order);
}

MEulerRotation MEulerRotation::operator*(const MEulerRotation& o) const {
    return *this * o.asQuaternion();
}
MEulerRotation MEulerRotation::operator*(const MQuaternion& o) const {
    return decompose((asQuaternion() * o).asMatrix(), order);
}
MEulerRotation MEulerRotation::operator*(double scale) const {
    return MEulerRotation(x * scale, y * scale, z * scale, order);
}
MEulerRotation operator*(double scale, const MEulerRotation& rotation) {
    return rotation * scale;
}
MEulerRotation& MEulerRotation::operator*=(const MEulerRotation& o) {
    return *this = *this * o;
}
MEulerRotation& MEulerRotation::operator*=(const MQuaternion& o) {
    return *this = *this * o;
}
MEulerRotation& MEulerRotation::operator*=(double scale) {
    return *this = *this * scale;
}

bool MEulerRotation::operator==(const MEulerRotation& o) const {
    return x == o.x && y == o.y && z == o.z && order == o.order;
}
bool MEulerRotation::operator!=(const MEulerRotation& o) const {
    return !(*this == o);
}
bool MEulerRotation::isEquivalent(const MEulerRotation& o, double tolerance) const {
    return order == o.order && std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance &&
           std::fabs(z - o.z) <= tolerance;
}
bool MEulerRotation::isZero(double tolerance) const {
    return std::fabs(x) <= tolerance && std::fabs(y) <= tolerance && std::fabs(z) <= tolerance;
}

MEulerRotation& MEulerRotation::incrementalRotateBy(const MVector& axis, double angle) {
    const MEulerRotation turned = *this * MQuaternion(angle, axis);
    return setToClosestSolution(turned, *this);
}

MEulerRotation MEulerRotation::inverse() const {
    return MEulerRotation(-x, -y, -z, reversed(order));
}
MEulerRotation& MEulerRotation::invertIt() {
    return *this = inverse();
}

MEulerRotation MEulerRotation::reorder(RotationOrder ord) const {
    return decompose(asMatrix(), ord);
}
MEulerRotation& MEulerRotation::reorderIt(RotationOrder ord) {
    return *this = reorder(ord);
}

MEulerRotation MEulerRotation::bound(const MEulerRotation& src) {
    return MEulerRotation(wrapped(src.x), wrapped(src.y), wrapped(src.z), src.order);
}
MEulerRotation MEulerRotation::bound() const {
    return bound(*this);
}
MEulerRotation& MEulerRotation::boundIt(const MEulerRotation& src) {
    return *this = bound(src);
}
MEulerRotation& MEulerRotation::boundIt() {
    return *this = bound(*this);
}

// Turning the first axis and the last by half a turn, and the middle one to pi less its angle,
// gives the same orientation: the middle turn's half-turns cancel through the others.
MEulerRotation MEulerRotation::alternateSolution(const MEulerRotation& src) {
    int axes[3];
    axesOf(src.order, axes);
    MEulerRotation r = src;
    r[static_cast<unsigned int>(axes[0])] += kPi;
    r[static_cast<unsigned int>(axes[1])] = kPi - r[static_cast<unsigned int>(axes[1])];
    r[static_cast<unsigned int>(axes[2])] += kPi;
    return bound(r);
}
MEulerRotation MEulerRotation::alternateSolution() const {
    return alternateSolution(*this);
}
MEulerRotation& MEulerRotation::setToAlternateSolution(const MEulerRotation& src) {
    return *this = alternateSolution(src);
}
MEulerRotation& MEulerRotation::setToAlternateSolution() {
    return *this = alternateSolution(*this);
}

MEulerRotation MEulerRotation::closestSolution(const MEulerRotation& src,
                                               const MEulerRotation& dst) {
    const MEulerRotation one = closestCut(src, dst);
    const MEulerRotation other = closestCut(alternateSolution(src), dst);
    return distance(other, dst) < distance(one, dst) ? other : one;
}
MEulerRotation MEulerRotation::closestSolution(const MEulerRotation& dst) const {
    return closestSolution(*this, dst);
}
MEulerRotation& MEulerRotation::setToClosestSolution(const MEulerRotation& src,
                                                     const MEulerRotation& dst) {
    return *this = closestSolution(src, dst);
}
MEulerRotation& MEulerRotation::setToClosestSolution(const MEulerRotation& dst) {
    return *this = closestSolution(*this, dst);
}

MEulerRotation MEulerRotation::closestCut(const MEulerRotation& src, const MEulerRotation& dst) {
    return MEulerRotation(nearest(src.x, dst.x), nearest(src.y, dst.y), nearest(src.z, dst.z),
                          src.order);
}
MEulerRotation MEulerRotation::closestCut(const MEulerRotation& dst) const {
    return closestCut(*this, dst);
}
MEulerRotation& MEulerRotation::setToClosestCut(const MEulerRotation& src,
                                                const MEulerRotation& dst) {
    return *this = closestCut(src, dst);
}
MEulerRotation& MEulerRotation::setToClosestCut(const MEulerRotation& dst) {
    return *this = closestCut(*this, dst);
}

// For axes i, j, k turned in that order, the matrix is Ri(a) Rj(b) Rk(c); its element [i][k]
// is the middle angle's sine (negated for an odd order), and the rest follow from the row and
// column through it. At the middle angle's poles the first and last axes line up: the last
// angle is taken as 0.
MEulerRotation MEulerRotation::decompose(const MMatrix& m, RotationOrder ord) {
    int axes[3];
    axesOf(ord, axes);
    const int i = axes[0], j = axes[1], k = axes[2];
    const double sign = (j == (i + 1) % 3) ? 1.0 : -1.0; // even orders: x y z, y z x, z x y
    const double sb = -sign * m[i][k];
    double a, b, c;
    if (std::fabs(sb) < 1.0 - 1.0e-12) {
        b = std::asin(sb);
        a = std::atan2(sign * m[j][k], m[k][k]);
        c = std::atan2(sign * m[i][j], m[i][i]);
    } else {
        b = sb > 0.0 ? kPi / 2.0 : -kPi / 2.0;
        c = 0.0;
        a = std::atan2(-sign * m[k][j], m[j][j]);
    }
    MEulerRotation r(0.0, 0.0, 0.0, ord);
    r[static_cast<unsigned int>(i)] = a;
    r[static_cast<unsigned int>(j)] = b;
    r[static_cast<unsigned int>(k)] = c;
    return r;
}

std::ostream& operator<<(std::ostream& os, const MEulerRotation& r) {
    return os << "[" << r.x << ", " << r.y << ", " << r.z << "]";
}

// ---- MTransformationMatrix ----

namespace {

MVector vectorOf(const double v[3]) {
    return MVector(v[0], v[1], v[2]);
}

void store(const MVector& v, double out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

MMatrix translate(const MVector& t) {
    MMatrix m;
    m[3][0] = t.x;
    m[3][1] = t.y;
    m[3][2] = t.z;
    return m;
}

// Scale, then shear (xy, xz, yz: y moves with x, z with x and with y).
MMatrix scaleShear(const double s[3], const double sh[3]) {
    MMatrix m;
    m[0][0] = s[0];
    m[1][0] = s[1] * sh[0];
    m[1][1] = s[1];
    m[2][0] = s[2] * sh[1];
    m[2][1] = s[2] * sh[2];
    m[2][2] = s[2];
    return m;
}

bool knownSpace(MSpace::Space space) {
    return space > MSpace::kInvalid && space < MSpace::kLast;
}

bool knownOrder(MTransformationMatrix::RotationOrder order) {
    return order > MTransformationMatrix::kInvalid && order < MTransformationMatrix::kLast;
}

// The two enums list the orders alike, the transform's from 1.
MEulerRotation::RotationOrder eulerOrder(MTransformationMatrix::RotationOrder order) {
    return static_cast<MEulerRotation::RotationOrder>(knownOrder(order) ? order - 1 : 0);
}
MTransformationMatrix::RotationOrder transformOrder(MEulerRotation::RotationOrder order) {
    return static_cast<MTransformationMatrix::RotationOrder>(order + 1);
}

MStatus answer(MStatus* status, bool ok) {
    const MStatus s = ok ? MStatus::kSuccess : MStatus::kInvalidParameter;
    if (status) *status = s;
    return s;
}

} // namespace

const MTransformationMatrix MTransformationMatrix::identity;

MTransformationMatrix::~MTransformationMatrix() = default;

MTransformationMatrix::MTransformationMatrix()
    : scale_{1.0, 1.0, 1.0}, shear_{0.0, 0.0, 0.0}, rotation_{0.0, 0.0, 0.0},
      order_(kXYZ), orientation_{0.0, 0.0, 0.0, 1.0}, translation_{0.0, 0.0, 0.0},
      scalePivot_{0.0, 0.0, 0.0}, scalePivotTranslation_{0.0, 0.0, 0.0},
      rotatePivot_{0.0, 0.0, 0.0}, rotatePivotTranslation_{0.0, 0.0, 0.0} {}

MTransformationMatrix::MTransformationMatrix(const void*) : MTransformationMatrix() {}

MTransformationMatrix::MTransformationMatrix(const MTransformationMatrix& src) = default;

MTransformationMatrix::MTransformationMatrix(const MMatrix& src) : MTransformationMatrix() {
    *this = src;
}

MTransformationMatrix& MTransformationMatrix::operator=(const MTransformationMatrix& src) = default;

// Rows r0, r1, r2 of the upper 3x3 are sx R0, sy (xy R0 + R1), sz (xz R0 + yz R1 + R2) for
// the rotation's rows R0, R1, R2: taken apart one row at a time (Gram-Schmidt). A mirrored
// matrix takes a negative z scale. A row of length 0 leaves its scale 0 and no shear.
MTransformationMatrix& MTransformationMatrix::operator=(const MMatrix& src) {
    *this = MTransformationMatrix();
    const MVector r0(src[0][0], src[0][1], src[0][2]);
    const MVector r1(src[1][0], src[1][1], src[1][2]);
    const MVector r2(src[2][0], src[2][1], src[2][2]);
    const double sx = r0.length();
    const MVector R0 = sx > 0.0 ? r0 / sx : MVector::xAxis;
    const MVector v1 = r1 - (r1 * R0) * R0;
    const double sy = v1.length();
    const MVector R1 = sy > 0.0 ? v1 / sy : (R0 ^ MVector::zAxis).normal();
    const MVector v2 = r2 - (r2 * R0) * R0 - (r2 * R1) * R1;
    double sz = v2.length();
    MVector R2 = sz > 0.0 ? v2 / sz : R0 ^ R1;
    if ((R0 ^ R1) * R2 < 0.0) {
        sz = -sz;
        R2 = -R2;
    }
    scale_[0] = sx;
    scale_[1] = sy;
    scale_[2] = sz;
    shear_[0] = sy != 0.0 ? (r1 * R0) / sy : 0.0;
    shear_[1] = sz != 0.0 ? (r2 * R0) / sz : 0.0;
    shear_[2] = sz != 0.0 ? (r2 * R1) / sz : 0.0;
    MMatrix rotation;
    for (int c = 0; c < 3; ++c) {
        rotation[0][c] = R0[static_cast<unsigned int>(c)];
        rotation[1][c] = R1[static_cast<unsigned int>(c)];
        rotation[2][c] = R2[static_cast<unsigned int>(c)];
    }
    const MEulerRotation angles = MEulerRotation::decompose(rotation, MEulerRotation::kXYZ);
    rotation_[0] = angles.x;
    rotation_[1] = angles.y;
    rotation_[2] = angles.z;
    translation_[0] = src[3][0];
    translation_[1] = src[3][1];
    translation_[2] = src[3][2];
    return *this;
}

MMatrix MTransformationMatrix::asScaleMatrix() const {
    const MVector sp = vectorOf(scalePivot_);
    return translate(-sp) * scaleShear(scale_, shear_) * translate(sp) *
           translate(vectorOf(scalePivotTranslation_));
}

MMatrix MTransformationMatrix::asRotateMatrix() const {
    const MVector rp = vectorOf(rotatePivot_);
    return translate(-rp) * rotationOrientation().asMatrix() * eulerRotation().asMatrix() *
           translate(rp) * translate(vectorOf(rotatePivotTranslation_));
}

MMatrix MTransformationMatrix::asMatrix() const {
    return asScaleMatrix() * asRotateMatrix() * translate(vectorOf(translation_));
}

// Each part a fraction of the way from none: scales from 1, angles, shears and offsets from 0,
// the orientation along the shorter arc; the pivots stay where they are.
MMatrix MTransformationMatrix::asMatrix(double percent) const {
    MTransformationMatrix part = *this;
    for (int i = 0; i < 3; ++i) {
        part.scale_[i] = 1.0 + (scale_[i] - 1.0) * percent;
        part.shear_[i] = shear_[i] * percent;
        part.rotation_[i] = rotation_[i] * percent;
        part.translation_[i] = translation_[i] * percent;
        part.scalePivotTranslation_[i] = scalePivotTranslation_[i] * percent;
        part.rotatePivotTranslation_[i] = rotatePivotTranslation_[i] * percent;
    }
    const MQuaternion orientation = slerp(MQuaternion::identity, rotationOrientation(), percent);
    orientation.get(part.orientation_);
    return part.asMatrix();
}

MMatrix MTransformationMatrix::asMatrixInverse() const {
    return asMatrix().inverse();
}

MStatus MTransformationMatrix::getScale(double scale[3], MSpace::Space space) const {
    if (!knownSpace(space)) return MStatus::kInvalidParameter;
    std::copy(scale_, scale_ + 3, scale);
    return MStatus::kSuccess;
}

MStatus MTransformationMatrix::setScale(const double scale[3], MSpace::Space space) {
    if (!knownSpace(space)) return MStatus::kInvalidParameter;
    std::copy(scale, scale + 3, scale_);
    return MStatus::kSuccess;
}

MStatus MTransformationMatrix::addScale(const double scale[3], MSpace::Space space) {
    if (!knownSpace(space)) return MStatus::kInvalidParameter;
    for (int i = 0; i < 3; ++i)
        scale_[i] *= scale[i];
    return MStatus::kSuccess;
}

MQuaternion MTransformationMatrix::rotation() const {
    return eulerRotation().asQuaternion();
}

MTransformationMatrix& MTransformationMatrix::rotateTo(const MQuaternion& q) {
    MEulerRotation angles(0.0, 0.0, 0.0, eulerOrder(order_));
    angles = q;
    store(angles.asVector(), rotation_);
    return *this;
}

MTransformationMatrix& MTransformationMatrix::rotateBy(const MQuaternion& q, MSpace::Space space,
                                                       MStatus* ReturnStatus) {
    if (!answer(ReturnStatus, knownSpace(space))) return *this;
    const MQuaternion now = rotation();
    return rotateTo(space == MSpace::kObject ? q * now : now * q);
}

MEulerRotation MTransformationMatrix::eulerRotation() const {
    return MEulerRotation(rotation_[0], rotation_[1], rotation_[2], eulerOrder(order_));
}

MTransformationMatrix& MTransformationMatrix::rotateTo(const MEulerRotation& rotation) {
    store(rotation.asVector(), rotation_);
    order_ = transformOrder(rotation.order);
    return *this;
}

MTransformationMatrix& MTransformationMatrix::rotateBy(const MEulerRotation& rotation,
                                                       MSpace::Space space, MStatus* ReturnStatus) {
    return rotateBy(rotation.asQuaternion(), space, ReturnStatus);
}

MStatus MTransformationMatrix::getRotationQuaternion(double& x, double& y, double& z,
                                                     double& w) const {
    const MQuaternion q = rotation();
    x = q.x;
    y = q.y;
    z = q.z;
    w = q.w;
    return MStatus::kSuccess;
}

MStatus MTransformationMatrix::setRotationQuaternion(double x, double y, double z, double w) {
    rotateTo(MQuaternion(x, y, z, w));
    return MStatus::kSuccess;
}

MStatus MTransformationMatrix::addRotationQuaternion(double x, double y, double z, double w,
                                                     MSpace::Space space) {
    MStatus status;
    rotateBy(MQuaternion(x, y, z, w), space, &status);
    return status;
}

MStatus MTransformationMatrix::getRotation(double rotation[3], RotationOrder& order) const {
    std::copy(rotation_, rotation_ + 3, rotation);
    order = order_;
    return MStatus::kSuccess;
}

MStatus MTransformationMatrix::setRotation(const double rotation[3], RotationOrder order) {
    if (!knownOrder(order)) return MStatus::kInvalidParameter;
    std::copy(rotation, rotation + 3, rotation_);
    order_ = order;
    return MStatus::kSuccess;
}

MStatus MTransformationMatrix::addRotation(const double rotation[3], RotationOrder order,
                                           MSpace::Space space) {
    if (!knownOrder(order)) return MStatus::kInvalidParameter;
    MStatus status;
    rotateBy(MEulerRotation(vectorOf(rotation), eulerOrder(order)), space, &status);
    return status;
}

MTransformationMatrix::RotationOrder
MTransformationMatrix::rotationOrder(MStatus* ReturnStatus) const {
    if (ReturnStatus) *ReturnStatus = MStatus::kSuccess;
    return order_;
}

MStatus MTransformationMatrix::reorderRotation(RotationOrder& order) {
    if (!knownOrder(order)) return MStatus::kInvalidParameter;
    rotateTo(eulerRotation().reorder(eulerOrder(order)));
    return MStatus::kSuccess;
}

MStatus MTransformationMatrix::setToRotationAxis(const MVector& axis, double rotation) {
    if (axis.length() == 0.0) return MStatus::kInvalidParameter;
    rotateTo(MQuaternion(rotation, axis));
    return MStatus::kSuccess;
}

MQuaternion MTransformationMatrix::rotationOrientation() const {
    return MQuaternion(orientation_);
}

MTransformationMatrix& MTransformationMatrix::setRotationOrientation(const MQuaternion& q) {
    q.get(orientation_);
    return *this;
}

MVector MTransformationMatrix::translation(MSpace::Space space, MStatus* ReturnStatus) const {
    return answer(ReturnStatus, knownSpace(space)) ? vectorOf(translation_) : MVector();
}

MStatus MTransformationMatrix::setTranslation(const MVector& vector, MSpace::Space space) {
    if (!knownSpace(space)) return MStatus::kInvalidParameter;
    store(vector, translation_);
    return MStatus::kSuccess;
}

MStatus MTransformationMatrix::addTranslation(const MVector& vector, MSpace::Space space) {
    if (!knownSpace(space)) return MStatus::kInvalidParameter;
    store(vectorOf(translation_) + vector, translation_);
    return MStatus::kSuccess;
}

MStatus MTransformationMatrix::setShear(const double shear[3], MSpace::Space space) {
    if (!knownSpace(space)) return MStatus::kInvalidParameter;
    std::copy(shear, shear + 3, shear_);
    return MStatus::kSuccess;
}

MStatus MTransformationMatrix::getShear(double shear[3], MSpace::Space space) const {
    if (!knownSpace(space)) return MStatus::kInvalidParameter;
    std::copy(shear_, shear_ + 3, shear);
    return MStatus::kSuccess;
}

MStatus MTransformationMatrix::addShear(const double shear[3], MSpace::Space space) {
    if (!knownSpace(space)) return MStatus::kInvalidParameter;
    for (int i = 0; i < 3; ++i)
        shear_[i] += shear[i];
    return MStatus::kSuccess;
}

MPoint MTransformationMatrix::scalePivot(MSpace::Space space, MStatus* ReturnStatus) const {
    return answer(ReturnStatus, knownSpace(space)) ? MPoint(vectorOf(scalePivot_)) : MPoint();
}

// Balanced, the pivot's move is taken up by its translation, so the matrix stays: the part
// -p A + p + t (A the upper 3x3 about the pivot) keeps its value.
MStatus MTransformationMatrix::setScalePivot(const MPoint& point, MSpace::Space space,
                                             bool balance) {
    if (!knownSpace(space)) return MStatus::kInvalidParameter;
    const MVector move = MVector(point) - vectorOf(scalePivot_);
    if (balance)
        store(vectorOf(scalePivotTranslation_) + move * scaleShear(scale_, shear_) - move,
              scalePivotTranslation_);
    store(MVector(point), scalePivot_);
    return MStatus::kSuccess;
}

MVector MTransformationMatrix::scalePivotTranslation(MSpace::Space space,
                                                     MStatus* ReturnStatus) const {
    return answer(ReturnStatus, knownSpace(space)) ? vectorOf(scalePivotTranslation_) : MVector();
}

MStatus MTransformationMatrix::setScalePivotTranslation(const MVector& vector,
                                                        MSpace::Space space) {
    if (!knownSpace(space)) return MStatus::kInvalidParameter;
    store(vector, scalePivotTranslation_);
    return MStatus::kSuccess;
}

MPoint MTransformationMatrix::rotatePivot(MSpace::Space space, MStatus* ReturnStatus) const {
    return answer(ReturnStatus, knownSpace(space)) ? MPoint(vectorOf(rotatePivot_)) : MPoint();
}

MStatus MTransformationMatrix::setRotatePivot(const MPoint& point, MSpace::Space space,
                                              bool balance) {
    if (!knownSpace(space)) return MStatus::kInvalidParameter;
    const MVector move = MVector(point) - vectorOf(rotatePivot_);
    if (balance) {
        const MMatrix turn = rotationOrientation().asMatrix() * eulerRotation().asMatrix();
        store(vectorOf(rotatePivotTranslation_) + move * turn - move, rotatePivotTranslation_);
    }
    store(MVector(point), rotatePivot_);
    return MStatus::kSuccess;
}

MVector MTransformationMatrix::rotatePivotTranslation(MSpace::Space space,
                                                      MStatus* ReturnStatus) const {
    return answer(ReturnStatus, knownSpace(space)) ? vectorOf(rotatePivotTranslation_) : MVector();
}

MStatus MTransformationMatrix::setRotatePivotTranslation(const MVector& vector,
                                                         MSpace::Space space) {
    if (!knownSpace(space)) return MStatus::kInvalidParameter;
    store(vector, rotatePivotTranslation_);
    return MStatus::kSuccess;
}

bool MTransformationMatrix::isEquivalent(const MTransformationMatrix& other,
                                         double tolerance) const {
    return asMatrix().isEquivalent(other.asMatrix(), tolerance);
}

bool MTransformationMatrix::operator==(const MTransformationMatrix& other) const {
    return asMatrix() == other.asMatrix();
}

bool MTransformationMatrix::operator!=(const MTransformationMatrix& other) const {
    return !(*this == other);
}

MStatus MTransformationMatrix::getRotation(double rotation[3], RotationOrder& order,
                                           MSpace::Space space) const {
    return knownSpace(space) ? getRotation(rotation, order) : MStatus::kInvalidParameter;
}

MStatus MTransformationMatrix::setRotation(const double rotation[3], RotationOrder order,
                                           MSpace::Space space) {
    return knownSpace(space) ? setRotation(rotation, order) : MStatus::kInvalidParameter;
}

MStatus MTransformationMatrix::getRotationQuaternion(double& x, double& y, double& z, double& w,
                                                     MSpace::Space space) const {
    return knownSpace(space) ? getRotationQuaternion(x, y, z, w) : MStatus::kInvalidParameter;
}

MStatus MTransformationMatrix::setRotationQuaternion(double x, double y, double z, double w,
                                                     MSpace::Space space) {
    return knownSpace(space) ? setRotationQuaternion(x, y, z, w) : MStatus::kInvalidParameter;
}

const char* MTransformationMatrix::className() const {
    return "MTransformationMatrix";
}

// ---- MVector's rotations ----

MVector MVector::rotateBy(const double rotation[3],
                          MTransformationMatrix::RotationOrder order) const {
    return *this * MEulerRotation(MVector(rotation[0], rotation[1], rotation[2]), eulerOrder(order))
                       .asMatrix();
}

MVector MVector::rotateBy(const MQuaternion& q) const {
    return rotateBy(q.x, q.y, q.z, q.w);
}

MVector MVector::rotateBy(const MEulerRotation& rotation) const {
    return *this * rotation.asMatrix();
}

MQuaternion MVector::rotateTo(const MVector& target) const {
    return MQuaternion(*this, target);
}

// The room: x from -1 to 1, y (up) from 0 to 2, z (depth) from 0 to 2, open at z = 0 where
// the camera looks in. The ceiling panel is the only light; each visible point gets the
// panel's direct light (soft shadows from a grid of points on the panel) plus one bounce
// gathered over a fixed set of directions, and shows albedo x (direct + bounce).
#include "scene_energy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace qel::examples {

namespace {

struct Vec {
    double x = 0, y = 0, z = 0;
};
Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec operator*(double s, Vec a) {
    return {s * a.x, s * a.y, s * a.z};
}
Vec times(Vec a, Vec b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}
double dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec normalised(Vec a) {
    return (1.0 / std::sqrt(dot(a, a))) * a;
}
Vec cross(Vec a, Vec b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double& axis(Vec& v, int i) {
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}
double axis(const Vec& v, int i) {
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

constexpr double kPi = 3.14159265358979323846;
constexpr double kEpsilon = 1e-7;

// The panel: its energy as seen, and the power it sends into the room.
constexpr double kPanelX0 = -0.5, kPanelX1 = -0.1, kPanelZ0 = 1.05, kPanelZ1 = 1.5;
const Vec kPanelEnergy{20000.0, 19000.0, 16500.0};
const Vec kPanelPower{40.0, 38.0, 33.0};

// A block standing on the floor, right of the panel: it throws a shadow to the right.
const Vec kBlockMin{0.1, 0.0, 0.85}, kBlockMax{0.6, 1.0, 1.35};

const Vec kWhite{0.75, 0.74, 0.72};
const Vec kRed{0.78, 0.12, 0.08};
const Vec kTeal{0.08, 0.52, 0.6};
const Vec kBlock{0.7, 0.66, 0.55};

struct Hit {
    double t = 1e30;
    Vec point, normal, albedo;
    bool panel = false;
};

struct Wall {
    int axisIndex;
    double at;
    Vec normal;
    Vec albedo;
};
const Wall kWalls[] = {
    {1, 0.0, {0, 1, 0}, kWhite},  // floor
    {1, 2.0, {0, -1, 0}, kWhite}, // ceiling
    {2, 2.0, {0, 0, -1}, kWhite}, // back
    {0, -1.0, {1, 0, 0}, kRed},   // left
    {0, 1.0, {-1, 0, 0}, kTeal},  // right
};

bool insideRoom(const Vec& p) {
    return p.x >= -1 - 1e-9 && p.x <= 1 + 1e-9 && p.y >= -1e-9 && p.y <= 2 + 1e-9 && p.z >= -1e-9 &&
           p.z <= 2 + 1e-9;
}

// Slab test against the block: the entry distance along the ray, and the face hit.
bool hitBlock(const Vec& origin, const Vec& dir, double& tEnter, int& face, double& sign) {
    double t0 = -1e30, t1 = 1e30;
    for (int i = 0; i < 3; ++i) {
        const double o = axis(origin, i), d = axis(dir, i);
        const double lo = axis(kBlockMin, i), hi = axis(kBlockMax, i);
        if (std::fabs(d) < 1e-12) {
            if (o < lo || o > hi) return false;
            continue;
        }
        double a = (lo - o) / d, b = (hi - o) / d;
        double s = -1.0;
        if (a > b) {
            std::swap(a, b);
            s = 1.0;
        }
        if (a > t0) {
            t0 = a;
            face = i;
            sign = s;
        }
        t1 = std::min(t1, b);
    }
    if (t0 > t1 || t0 < kEpsilon) return false;
    tEnter = t0;
    return true;
}

bool trace(const Vec& origin, const Vec& dir, Hit& hit) {
    for (const Wall& w : kWalls) {
        const double d = axis(dir, w.axisIndex);
        if (std::fabs(d) < 1e-12) continue;
        const double t = (w.at - axis(origin, w.axisIndex)) / d;
        if (t < kEpsilon || t >= hit.t) continue;
        Vec p = origin + t * dir;
        axis(p, w.axisIndex) = w.at;
        if (!insideRoom(p)) continue;
        hit.t = t;
        hit.point = p;
        hit.normal = w.normal;
        hit.albedo = w.albedo;
        hit.panel = w.axisIndex == 1 && w.at == 2.0 && p.x >= kPanelX0 && p.x <= kPanelX1 &&
                    p.z >= kPanelZ0 && p.z <= kPanelZ1;
    }
    double t = 0, sign = 0;
    int face = 0;
    if (hitBlock(origin, dir, t, face, sign) && t < hit.t) {
        hit.t = t;
        hit.point = origin + t * dir;
        hit.normal = Vec{};
        axis(hit.normal, face) = sign;
        hit.albedo = kBlock;
        hit.panel = false;
    }
    return hit.t < 1e29;
}

// Only the block can stand between two points inside the (convex) room.
bool blocked(const Vec& from, const Vec& to) {
    double t = 0, sign = 0;
    int face = 0;
    return hitBlock(from, to - from, t, face, sign) && t < 1.0;
}

// Light arriving from the panel at a point facing `normal`, from n x n points on the panel.
Vec directLight(const Vec& point, const Vec& normal, int n) {
    Vec sum;
    const Vec origin = point + 1e-6 * normal;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const Vec light{kPanelX0 + (kPanelX1 - kPanelX0) * (i + 0.5) / n, 2.0,
                            kPanelZ0 + (kPanelZ1 - kPanelZ0) * (j + 0.5) / n};
            const Vec toLight = light - point;
            const double d2 = dot(toLight, toLight);
            const Vec dir = (1.0 / std::sqrt(d2)) * toLight;
            const double cosSurface = dot(normal, dir);
            const double cosPanel = dir.y; // the panel faces down
            if (cosSurface <= 0 || cosPanel <= 0 || blocked(origin, light)) continue;
            sum = sum + (cosSurface * cosPanel / (kPi * d2 * n * n)) * kPanelPower;
        }
    return sum;
}

// A fixed pseudo-random turn per pixel, so the bounce's few directions give fine grain
// rather than bands, the same on every run.
double pixelTurn(int x, int y) {
    auto h =
        static_cast<std::uint32_t>(x) * 0x9E3779B1u ^ static_cast<std::uint32_t>(y) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<double>(h) / 4294967296.0;
}

// One bounce: the light leaving what the point sees, over a cosine-weighted set of
// directions (rings x azimuths) turned by `turn` (0 to 1).
Vec bounceLight(const Vec& point, const Vec& normal, double turn) {
    constexpr int kRings = 4, kAzimuths = 16;
    const Vec helper = std::fabs(normal.x) < 0.5 ? Vec{1, 0, 0} : Vec{0, 1, 0};
    const Vec u = normalised(cross(helper, normal));
    const Vec v = cross(normal, u);
    const Vec origin = point + 1e-6 * normal;
    Vec sum;
    for (int r = 0; r < kRings; ++r) {
        const double sinTheta = std::sqrt((r + std::fmod(turn * 7.0, 1.0)) / kRings);
        const double cosTheta = std::sqrt(1.0 - sinTheta * sinTheta);
        for (int a = 0; a < kAzimuths; ++a) {
            const double phi = 2.0 * kPi * (a + turn) / kAzimuths;
            const Vec dir =
                (sinTheta * std::cos(phi)) * u + (sinTheta * std::sin(phi)) * v + cosTheta * normal;
            Hit hit;
            if (!trace(origin, dir, hit) || hit.panel) continue; // the panel counts as direct
            sum = sum + times(hit.albedo, directLight(hit.point, hit.normal, 2));
        }
    }
    return (1.0 / (kRings * kAzimuths)) * sum;
}

} // namespace

qel::imaging::EnergyImage makeSceneEnergy(int width, int height) {
    qel::imaging::EnergyImage image;
    image.width = width;
    image.height = height;
    image.rgb.resize(3 * image.pixelCount());
    // A little left of centre and above it, looking down into the room past the block.
    const Vec eye{-0.35, 1.45, -0.25};
    const Vec forward = normalised(Vec{0.1, 0.95, 2.0} - eye);
    const Vec right = normalised(cross(Vec{0, 1, 0}, forward));
    const Vec up = cross(forward, right);
    const double tanHalf = std::tan(36.0 * kPi / 180.0);
    const double aspect = static_cast<double>(width) / height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double sx = (2.0 * (x + 0.5) / width - 1.0) * tanHalf * aspect;
            const double sy = (1.0 - 2.0 * (y + 0.5) / height) * tanHalf;
            const Vec dir = normalised(sx * right + sy * up + forward);
            Hit hit;
            Vec energy;
            if (trace(eye, dir, hit)) {
                energy = hit.panel ? kPanelEnergy
                                   : times(hit.albedo,
                                           directLight(hit.point, hit.normal, 6) +
                                               bounceLight(hit.point, hit.normal, pixelTurn(x, y)));
            }
            float* out = image.pixel(static_cast<std::size_t>(y) * width + x);
            out[0] = static_cast<float>(energy.x);
            out[1] = static_cast<float>(energy.y);
            out[2] = static_cast<float>(energy.z);
        }
    return image;
}

} // namespace qel::examples

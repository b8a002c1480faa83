// The settings node's 40 attributes, declared once in the table below: names, kind,
// flags (readable, writable, connectable, storable, keyable, hidden, renderSource), limits,
// default, and whether a change of it affects Calculation. initialize() walks the table:
// per attribute it creates it, sets its flags, then its limits, then its default; it then
// adds all of them and declares the dependencies on Calculation. Host refusals are
// ignored: the rest is still declared and the registration goes on.
#include "radiosity_globals_node.h"

#include <maya/MFnData.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MString.h>

#include <cstddef>
#include <iterator>

MObject RadiosityGlobalsNode::Interval;
MObject RadiosityGlobalsNode::IntervaleMultiple;
MObject RadiosityGlobalsNode::SurveyInterval;
MObject RadiosityGlobalsNode::SurveyIntervaleMultiple;
MObject RadiosityGlobalsNode::ColorBleeding;
MObject RadiosityGlobalsNode::UseTextureDiffuse;
MObject RadiosityGlobalsNode::ShootStep;
MObject RadiosityGlobalsNode::ReceiveStep;
MObject RadiosityGlobalsNode::Convergence;
MObject RadiosityGlobalsNode::MaxShootCount;
MObject RadiosityGlobalsNode::DirectLightShoot;
MObject RadiosityGlobalsNode::IndirectLightShoot;
MObject RadiosityGlobalsNode::HdriLightStack;
MObject RadiosityGlobalsNode::HdriLightSlice;
MObject RadiosityGlobalsNode::HdriLightUpAxis;
MObject RadiosityGlobalsNode::HdriLightSkylightHemisphere;
MObject RadiosityGlobalsNode::HdriLightSkylightBoundingBox;
MObject RadiosityGlobalsNode::Calculation;
MObject RadiosityGlobalsNode::IlluminanceMap;
MObject RadiosityGlobalsNode::EnergyDifferenceMap;
MObject RadiosityGlobalsNode::ResultIlluminanceMapNodeName;
MObject RadiosityGlobalsNode::ResultEnergyDifferenceMapNodeName;
MObject RadiosityGlobalsNode::floatTexture;
MObject RadiosityGlobalsNode::xRes, RadiosityGlobalsNode::yRes, RadiosityGlobalsNode::Resolution;
MObject RadiosityGlobalsNode::NumPlane;
MObject RadiosityGlobalsNode::MaxR, RadiosityGlobalsNode::MaxG, RadiosityGlobalsNode::MaxB,
    RadiosityGlobalsNode::MaxRGB;
MObject RadiosityGlobalsNode::MinR, RadiosityGlobalsNode::MinG, RadiosityGlobalsNode::MinB,
    RadiosityGlobalsNode::MinRGB;
MObject RadiosityGlobalsNode::AveR, RadiosityGlobalsNode::AveG, RadiosityGlobalsNode::AveB,
    RadiosityGlobalsNode::AveRGB;
MObject RadiosityGlobalsNode::pixels;

namespace {

using N = RadiosityGlobalsNode;

// Pair and Triple are numeric compounds of the two or three rows just before them.
enum class Kind { Float, Long, Boolean, String, Pair, Triple };

struct Flags {
    bool set; // false: no setter is called and the host's own flags stay
    bool readable, writable, connectable, storable, keyable, hidden, renderSource;
};

constexpr Flags flags(bool r, bool w, bool c, bool s, bool k, bool h, bool rs) {
    return Flags{true, r, w, c, s, k, h, rs};
}
constexpr Flags kHostFlags{false, false, false, false, false, false, false, false};

enum class Limits { None, MinMax, MinSoftMax };

// Which setDefault overload a row calls; Creation keeps the creation default 0.0.
enum class Default { Creation, Float, Int, Bool };

struct Row {
    MObject* handle;
    const char* longName;
    const char* shortName;
    Kind kind;
    Flags flags;
    Limits limits;
    double min, max; // max is the hard or the soft maximum, as limits says
    Default defaultKind;
    float defaultValue;
    bool affectsCalculation;
};

constexpr bool Y = true;
constexpr bool n = false;

// The interval, bleeding and convergence floats may approach zero but not reach it; the
// bound is the single-precision 0.0001 the values are stored in, widened to double.
constexpr double kFloatMin = static_cast<double>(0.0001f);

constexpr Flags kSetting = flags(Y, Y, Y, Y, n, n, n);
constexpr Flags kHiddenInternal = flags(n, n, n, n, n, Y, n);
constexpr Flags kReadOnlyStored = flags(Y, n, n, Y, n, n, n);
constexpr Flags kReadOnlyUnstored = flags(Y, n, n, n, n, n, n);

// clang-format off
constexpr Row kRows[] = {
//   handle                                  long name                            short            kind           flags                        limits              min        max   default          value  affects Calculation
    // Sampling intervals.
    {&N::Interval,                           "Interval",                          "itval",         Kind::Float,   kSetting,                    Limits::MinSoftMax, kFloatMin, 1.0,  Default::Float,  0.3f,  Y},
    {&N::IntervaleMultiple,                  "IntervaleMultiple",                 "itvalmltpl",    Kind::Long,    kHiddenInternal,             Limits::MinSoftMax, 1,         16,   Default::Int,    1,     Y},
    {&N::SurveyInterval,                     "SurveyInterval",                    "srvitval",      Kind::Float,   kSetting,                    Limits::MinSoftMax, kFloatMin, 1.0,  Default::Float,  0.1f,  Y},
    {&N::SurveyIntervaleMultiple,            "SurveyIntervaleMultiple",           "srvitvalmltpl", Kind::Long,    kHiddenInternal,             Limits::MinSoftMax, 1,         16,   Default::Int,    1,     Y},
    // Shooting control.
    {&N::ColorBleeding,                      "ColorBleeding",                     "clrbldg",       Kind::Float,   kHiddenInternal,             Limits::MinMax,     kFloatMin, 1.0,  Default::Float,  1.0f,  Y},
    {&N::UseTextureDiffuse,                  "UseTextureDiffuse",                 "utexdif",       Kind::Boolean, kHiddenInternal,             Limits::None,       0,         0,    Default::Bool,   1,     Y},
    {&N::ShootStep,                          "ShootStep",                         "shtstp",        Kind::Long,    kHiddenInternal,             Limits::MinSoftMax, 1,         8,    Default::Int,    1,     Y},
    {&N::ReceiveStep,                        "ReceiveStep",                       "rcvstp",        Kind::Long,    kHiddenInternal,             Limits::MinSoftMax, 1,         8,    Default::Int,    1,     Y},
    {&N::Convergence,                        "Convergence",                       "cnvgc",         Kind::Float,   kSetting,                    Limits::MinMax,     kFloatMin, 1.0,  Default::Float,  0.95f, Y},
    {&N::MaxShootCount,                      "MaxShootCount",                     "maxshtc",       Kind::Long,    kSetting,                    Limits::MinSoftMax, 1,         100,  Default::Int,    50,    Y},
    {&N::DirectLightShoot,                   "DirectLightShoot",                  "dlsht",         Kind::Boolean, flags(Y, Y, n, Y, n, n, n),  Limits::None,       0,         0,    Default::Bool,   1,     Y},
    {&N::IndirectLightShoot,                 "IndirectLightShoot",                "idlsht",        Kind::Boolean, flags(Y, Y, n, Y, n, n, n),  Limits::None,       0,         0,    Default::Bool,   1,     Y},
    // Image-based light.
    {&N::HdriLightStack,                     "HdriLightStack",                    "hdristk",       Kind::Long,    kSetting,                    Limits::MinSoftMax, 1,         20,   Default::Int,    10,    Y},
    {&N::HdriLightSlice,                     "HdriLightSlice",                    "hdrislc",       Kind::Long,    kSetting,                    Limits::MinSoftMax, 4,         80,   Default::Int,    40,    Y},
    {&N::HdriLightUpAxis,                    "HdriLightUpAxis",                   "hdriuaxs",      Kind::Long,    kSetting,                    Limits::MinMax,     0,         2,    Default::Int,    1,     Y},
    {&N::HdriLightSkylightHemisphere,        "HdriLightSkylightHemisphere",       "hdrislh",       Kind::Boolean, flags(Y, Y, n, Y, n, n, Y),  Limits::None,       0,         0,    Default::Bool,   1,     Y},
    {&N::HdriLightSkylightBoundingBox,       "HdriLightSkylightBoundingBox",      "hdrislb",       Kind::Boolean, flags(Y, n, n, Y, n, n, Y),  Limits::None,       0,         0,    Default::Bool,   1,     Y},
    // What every dependency points to.
    {&N::Calculation,                        "Calculation",                       "calcl",         Kind::Long,    flags(Y, Y, Y, Y, n, Y, n),  Limits::MinMax,     0,         1,    Default::Int,    1,     n},
    // Result maps and their node names.
    {&N::IlluminanceMap,                     "IlluminanceMap",                    "illumap",       Kind::Long,    kHiddenInternal,             Limits::None,       0,         0,    Default::Creation, 0,   Y},
    {&N::EnergyDifferenceMap,                "EnergyDifferenceMap",               "engdfmap",      Kind::Long,    kHiddenInternal,             Limits::None,       0,         0,    Default::Creation, 0,   Y},
    {&N::ResultIlluminanceMapNodeName,       "ResultIlluminanceMapNodeName",      "rillumpn",      Kind::String,  kHiddenInternal,             Limits::None,       0,         0,    Default::Creation, 0,   Y},
    {&N::ResultEnergyDifferenceMapNodeName,  "ResultEnergyDifferenceMapNodeName", "regdfmpn",      Kind::String,  kHiddenInternal,             Limits::None,       0,         0,    Default::Creation, 0,   Y},
    // Map statistics, filled by whoever produces the maps.
    {&N::floatTexture,                       "floatTexture",                      "ftx",           Kind::Long,    kReadOnlyUnstored,           Limits::None,       0,         0,    Default::Int,    0,     Y},
    {&N::xRes,                               "xRes",                              "xres",          Kind::Long,    kHostFlags,                  Limits::None,       0,         0,    Default::Creation, 0,   n},
    {&N::yRes,                               "yRes",                              "yres",          Kind::Long,    kHostFlags,                  Limits::None,       0,         0,    Default::Creation, 0,   n},
    {&N::Resolution,                         "Resolution",                        "resl",          Kind::Pair,    kReadOnlyStored,             Limits::None,       0,         0,    Default::Creation, 0,   n},
    {&N::NumPlane,                           "NumPlane",                          "npl",           Kind::Long,    kReadOnlyStored,             Limits::None,       0,         0,    Default::Creation, 0,   Y},
    {&N::MaxR,                               "MaxR",                              "maxr",          Kind::Float,   kHostFlags,                  Limits::None,       0,         0,    Default::Creation, 0,   Y},
    {&N::MaxG,                               "MaxG",                              "maxg",          Kind::Float,   kHostFlags,                  Limits::None,       0,         0,    Default::Creation, 0,   Y},
    {&N::MaxB,                               "MaxB",                              "maxb",          Kind::Float,   kHostFlags,                  Limits::None,       0,         0,    Default::Creation, 0,   Y},
    {&N::MaxRGB,                             "MaxRGB",                            "maxrgb",        Kind::Triple,  kReadOnlyStored,             Limits::None,       0,         0,    Default::Creation, 0,   Y},
    {&N::MinR,                               "MinR",                              "minr",          Kind::Float,   kHostFlags,                  Limits::None,       0,         0,    Default::Creation, 0,   Y},
    {&N::MinG,                               "MinG",                              "ming",          Kind::Float,   kHostFlags,                  Limits::None,       0,         0,    Default::Creation, 0,   Y},
    {&N::MinB,                               "MinB",                              "minb",          Kind::Float,   kHostFlags,                  Limits::None,       0,         0,    Default::Creation, 0,   Y},
    {&N::MinRGB,                             "MinRGB",                            "minrgb",        Kind::Triple,  kReadOnlyStored,             Limits::None,       0,         0,    Default::Creation, 0,   Y},
    {&N::AveR,                               "AveR",                              "aver",          Kind::Float,   kHostFlags,                  Limits::None,       0,         0,    Default::Creation, 0,   Y},
    {&N::AveG,                               "AveG",                              "aveg",          Kind::Float,   kHostFlags,                  Limits::None,       0,         0,    Default::Creation, 0,   Y},
    {&N::AveB,                               "AveB",                              "aveb",          Kind::Float,   kHostFlags,                  Limits::None,       0,         0,    Default::Creation, 0,   Y},
    {&N::AveRGB,                             "AveRGB",                            "avergb",        Kind::Triple,  kReadOnlyStored,             Limits::None,       0,         0,    Default::Creation, 0,   Y},
    {&N::pixels,                             "pixels",                            "pxls",          Kind::Long,    kReadOnlyUnstored,           Limits::None,       0,         0,    Default::Creation, 0,   Y},
};
// clang-format on

constexpr std::size_t kRowCount = std::size(kRows);
static_assert(kRowCount == 40, "the settings node declares 40 attributes");

// floatTexture is declared ahead of the map statistics but joins the node type after them.
constexpr std::size_t kFloatTextureRow = 22;
static_assert(kRows[kFloatTextureRow].handle == &N::floatTexture);

template <typename Visit> void forEachInAddOrder(Visit&& visit) {
    for (std::size_t i = 0; i < kRowCount; ++i)
        if (i != kFloatTextureRow) visit(kRows[i]);
    visit(kRows[kFloatTextureRow]);
}

MObject create(MFnNumericAttribute& numeric, MFnTypedAttribute& typed, std::size_t i) {
    const Row& row = kRows[i];
    switch (row.kind) {
    case Kind::Float:
        return numeric.create(row.longName, row.shortName, MFnNumericData::kFloat, 0.0);
    case Kind::Long:
        return numeric.create(row.longName, row.shortName, MFnNumericData::kLong, 0.0);
    case Kind::Boolean:
        return numeric.create(row.longName, row.shortName, MFnNumericData::kBoolean, 0.0);
    case Kind::String:
        return typed.create(row.longName, row.shortName, MFnData::kString, MObject::kNullObj);
    case Kind::Pair:
        return numeric.create(row.longName, row.shortName, *kRows[i - 2].handle,
                              *kRows[i - 1].handle, MObject::kNullObj);
    case Kind::Triple:
        return numeric.create(row.longName, row.shortName, *kRows[i - 3].handle,
                              *kRows[i - 2].handle, *kRows[i - 1].handle);
    }
    return MObject();
}

void setFlags(MFnAttribute& fn, const Flags& f) {
    if (!f.set) return;
    (void)fn.setReadable(f.readable);
    (void)fn.setWritable(f.writable);
    (void)fn.setConnectable(f.connectable);
    (void)fn.setStorable(f.storable);
    (void)fn.setKeyable(f.keyable);
    (void)fn.setHidden(f.hidden);
    (void)fn.setRenderSource(f.renderSource);
}

void setLimits(MFnNumericAttribute& fn, const Row& row) {
    switch (row.limits) {
    case Limits::None:
        break;
    case Limits::MinMax:
        (void)fn.setMin(row.min);
        (void)fn.setMax(row.max);
        break;
    case Limits::MinSoftMax:
        (void)fn.setMin(row.min);
        (void)fn.setSoftMax(row.max);
        break;
    }
}

void setDefault(MFnNumericAttribute& fn, const Row& row) {
    switch (row.defaultKind) {
    case Default::Creation:
        break;
    case Default::Float:
        (void)fn.setDefault(row.defaultValue);
        break;
    case Default::Int:
        (void)fn.setDefault(static_cast<int>(row.defaultValue));
        break;
    case Default::Bool:
        (void)fn.setDefault(row.defaultValue != 0.0f);
        break;
    }
}

} // namespace

MStatus RadiosityGlobalsNode::initialize() {
    MFnNumericAttribute numeric;
    MFnTypedAttribute typed;

    for (std::size_t i = 0; i < kRowCount; ++i) {
        const Row& row = kRows[i];
        *row.handle = create(numeric, typed, i);
        if (row.kind == Kind::String) {
            setFlags(typed, row.flags);
            continue; // no limits and no default string
        }
        setFlags(numeric, row.flags);
        setLimits(numeric, row);
        setDefault(numeric, row);
    }

    forEachInAddOrder([](const Row& row) { (void)addAttribute(*row.handle); });
    forEachInAddOrder([](const Row& row) {
        if (row.affectsCalculation) (void)attributeAffects(*row.handle, Calculation);
    });
    return MStatus::kSuccess;
}

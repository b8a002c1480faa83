// The settings node's 40 attributes, declared once in the table below: names, kind,
// children, flags (or the host's own), limits then default, and whether a change of it
// affects Calculation. floatTexture is declared ahead of the map statistics but joins the
// node type after them.
#include "radiosity_globals_node.h"

#include "attribute_table.h"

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
using namespace qel::attribute_table;

constexpr bool Y = true;
constexpr bool n = false;

constexpr Steps kNone{};
constexpr Steps kDefault{Step::Default};
constexpr Steps kMinMaxDefault{Step::Min, Step::Max, Step::Default};
constexpr Steps kMinSoftMaxDefault{Step::Min, Step::SoftMax, Step::Default};

// The interval, bleeding and convergence floats may approach zero but not reach it; the
// bound is the single-precision 0.0001 the values are stored in, widened to double.
constexpr double kFloatMin = static_cast<double>(0.0001f);

constexpr Flags kSetting = flags(Y, Y, Y, Y, n, n, n);
constexpr Flags kHiddenInternal = flags(n, n, n, n, n, Y, n);
constexpr Flags kReadOnlyStored = flags(Y, n, n, Y, n, n, n);
constexpr Flags kReadOnlyUnstored = flags(Y, n, n, n, n, n, n);

// clang-format off
constexpr Row kRows[] = {
//   handle                                 long name                            short            kind            children                        flags                       steps               default  lower      upper affects          last
    // Sampling intervals.
    {&N::Interval,                          "Interval",                          "itval",         Kind::Float,    {},                             kSetting,                   kMinSoftMaxDefault, {0.3f},  kFloatMin, 1.0, &N::Calculation, n},
    {&N::IntervaleMultiple,                 "IntervaleMultiple",                 "itvalmltpl",    Kind::Int,      {},                             kHiddenInternal,            kMinSoftMaxDefault, {1},     1,         16,  &N::Calculation, n},
    {&N::SurveyInterval,                    "SurveyInterval",                    "srvitval",      Kind::Float,    {},                             kSetting,                   kMinSoftMaxDefault, {0.1f},  kFloatMin, 1.0, &N::Calculation, n},
    {&N::SurveyIntervaleMultiple,           "SurveyIntervaleMultiple",           "srvitvalmltpl", Kind::Int,      {},                             kHiddenInternal,            kMinSoftMaxDefault, {1},     1,         16,  &N::Calculation, n},
    // Shooting control.
    {&N::ColorBleeding,                     "ColorBleeding",                     "clrbldg",       Kind::Float,    {},                             kHiddenInternal,            kMinMaxDefault,     {1.0f},  kFloatMin, 1.0, &N::Calculation, n},
    {&N::UseTextureDiffuse,                 "UseTextureDiffuse",                 "utexdif",       Kind::Boolean,  {},                             kHiddenInternal,            kDefault,           {1},     0,         0,   &N::Calculation, n},
    {&N::ShootStep,                         "ShootStep",                         "shtstp",        Kind::Int,      {},                             kHiddenInternal,            kMinSoftMaxDefault, {1},     1,         8,   &N::Calculation, n},
    {&N::ReceiveStep,                       "ReceiveStep",                       "rcvstp",        Kind::Int,      {},                             kHiddenInternal,            kMinSoftMaxDefault, {1},     1,         8,   &N::Calculation, n},
    {&N::Convergence,                       "Convergence",                       "cnvgc",         Kind::Float,    {},                             kSetting,                   kMinMaxDefault,     {0.95f}, kFloatMin, 1.0, &N::Calculation, n},
    {&N::MaxShootCount,                     "MaxShootCount",                     "maxshtc",       Kind::Int,      {},                             kSetting,                   kMinSoftMaxDefault, {50},    1,         100, &N::Calculation, n},
    {&N::DirectLightShoot,                  "DirectLightShoot",                  "dlsht",         Kind::Boolean,  {},                             flags(Y, Y, n, Y, n, n, n), kDefault,           {1},     0,         0,   &N::Calculation, n},
    {&N::IndirectLightShoot,                "IndirectLightShoot",                "idlsht",        Kind::Boolean,  {},                             flags(Y, Y, n, Y, n, n, n), kDefault,           {1},     0,         0,   &N::Calculation, n},
    // Image-based light.
    {&N::HdriLightStack,                    "HdriLightStack",                    "hdristk",       Kind::Int,      {},                             kSetting,                   kMinSoftMaxDefault, {10},    1,         20,  &N::Calculation, n},
    {&N::HdriLightSlice,                    "HdriLightSlice",                    "hdrislc",       Kind::Int,      {},                             kSetting,                   kMinSoftMaxDefault, {40},    4,         80,  &N::Calculation, n},
    {&N::HdriLightUpAxis,                   "HdriLightUpAxis",                   "hdriuaxs",      Kind::Int,      {},                             kSetting,                   kMinMaxDefault,     {1},     0,         2,   &N::Calculation, n},
    {&N::HdriLightSkylightHemisphere,       "HdriLightSkylightHemisphere",       "hdrislh",       Kind::Boolean,  {},                             flags(Y, Y, n, Y, n, n, Y), kDefault,           {1},     0,         0,   &N::Calculation, n},
    {&N::HdriLightSkylightBoundingBox,      "HdriLightSkylightBoundingBox",      "hdrislb",       Kind::Boolean,  {},                             flags(Y, n, n, Y, n, n, Y), kDefault,           {1},     0,         0,   &N::Calculation, n},
    // What every dependency points to.
    {&N::Calculation,                       "Calculation",                       "calcl",         Kind::Int,      {},                             flags(Y, Y, Y, Y, n, Y, n), kMinMaxDefault,     {1},     0,         1,   nullptr,         n},
    // Result maps and their node names.
    {&N::IlluminanceMap,                    "IlluminanceMap",                    "illumap",       Kind::Int,      {},                             kHiddenInternal,            kNone,              {0},     0,         0,   &N::Calculation, n},
    {&N::EnergyDifferenceMap,               "EnergyDifferenceMap",               "engdfmap",      Kind::Int,      {},                             kHiddenInternal,            kNone,              {0},     0,         0,   &N::Calculation, n},
    {&N::ResultIlluminanceMapNodeName,      "ResultIlluminanceMapNodeName",      "rillumpn",      Kind::String,   {},                             kHiddenInternal,            kNone,              {0},     0,         0,   &N::Calculation, n},
    {&N::ResultEnergyDifferenceMapNodeName, "ResultEnergyDifferenceMapNodeName", "regdfmpn",      Kind::String,   {},                             kHiddenInternal,            kNone,              {0},     0,         0,   &N::Calculation, n},
    // Map statistics, filled by whoever produces the maps.
    {&N::floatTexture,                      "floatTexture",                      "ftx",           Kind::Int,      {},                             kReadOnlyUnstored,          kDefault,           {0},     0,         0,   &N::Calculation, Y},
    {&N::xRes,                              "xRes",                              "xres",          Kind::Int,      {},                             kHostFlags,                 kNone,              {0},     0,         0,   nullptr,         n},
    {&N::yRes,                              "yRes",                              "yres",          Kind::Int,      {},                             kHostFlags,                 kNone,              {0},     0,         0,   nullptr,         n},
    {&N::Resolution,                        "Resolution",                        "resl",          Kind::Compound, {&N::xRes, &N::yRes, nullptr},  kReadOnlyStored,            kNone,              {0},     0,         0,   nullptr,         n},
    {&N::NumPlane,                          "NumPlane",                          "npl",           Kind::Int,      {},                             kReadOnlyStored,            kNone,              {0},     0,         0,   &N::Calculation, n},
    {&N::MaxR,                              "MaxR",                              "maxr",          Kind::Float,    {},                             kHostFlags,                 kNone,              {0},     0,         0,   &N::Calculation, n},
    {&N::MaxG,                              "MaxG",                              "maxg",          Kind::Float,    {},                             kHostFlags,                 kNone,              {0},     0,         0,   &N::Calculation, n},
    {&N::MaxB,                              "MaxB",                              "maxb",          Kind::Float,    {},                             kHostFlags,                 kNone,              {0},     0,         0,   &N::Calculation, n},
    {&N::MaxRGB,                            "MaxRGB",                            "maxrgb",        Kind::Compound, {&N::MaxR, &N::MaxG, &N::MaxB}, kReadOnlyStored,            kNone,              {0},     0,         0,   &N::Calculation, n},
    {&N::MinR,                              "MinR",                              "minr",          Kind::Float,    {},                             kHostFlags,                 kNone,              {0},     0,         0,   &N::Calculation, n},
    {&N::MinG,                              "MinG",                              "ming",          Kind::Float,    {},                             kHostFlags,                 kNone,              {0},     0,         0,   &N::Calculation, n},
    {&N::MinB,                              "MinB",                              "minb",          Kind::Float,    {},                             kHostFlags,                 kNone,              {0},     0,         0,   &N::Calculation, n},
    {&N::MinRGB,                            "MinRGB",                            "minrgb",        Kind::Compound, {&N::MinR, &N::MinG, &N::MinB}, kReadOnlyStored,            kNone,              {0},     0,         0,   &N::Calculation, n},
    {&N::AveR,                              "AveR",                              "aver",          Kind::Float,    {},                             kHostFlags,                 kNone,              {0},     0,         0,   &N::Calculation, n},
    {&N::AveG,                              "AveG",                              "aveg",          Kind::Float,    {},                             kHostFlags,                 kNone,              {0},     0,         0,   &N::Calculation, n},
    {&N::AveB,                              "AveB",                              "aveb",          Kind::Float,    {},                             kHostFlags,                 kNone,              {0},     0,         0,   &N::Calculation, n},
    {&N::AveRGB,                            "AveRGB",                            "avergb",        Kind::Compound, {&N::AveR, &N::AveG, &N::AveB}, kReadOnlyStored,            kNone,              {0},     0,         0,   &N::Calculation, n},
    {&N::pixels,                            "pixels",                            "pxls",          Kind::Int,      {},                             kReadOnlyUnstored,          kNone,              {0},     0,         0,   &N::Calculation, n},
};
// clang-format on

static_assert(std::size(kRows) == 40, "the settings node declares 40 attributes");
static_assert(wellFormed(kRows));

} // namespace

MStatus RadiosityGlobalsNode::initialize() {
    declareAttributes(
        kRows, [](const MObject& attribute) { return addAttribute(attribute); },
        [](const MObject& input, const MObject& output) {
            return attributeAffects(input, output);
        });
    return MStatus::kSuccess;
}

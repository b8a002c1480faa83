// The shader's 49 attributes, declared once in the table below: names, kind, children,
// flags, then default and limits in the order each row gives, and the output each input
// affects. Every attribute is readable and none keyable; every input affects outColor.
#include "flux_surface_node.h"

#include "attribute_table.h"

#include <iterator>

MObject FluxSurfaceNode::ShaderOn;
MObject FluxSurfaceNode::InputEnergyR, FluxSurfaceNode::InputEnergyG, FluxSurfaceNode::InputEnergyB,
    FluxSurfaceNode::InputEnergy;
MObject FluxSurfaceNode::illuminance;
MObject FluxSurfaceNode::luminance;
MObject FluxSurfaceNode::DiffuseColorR, FluxSurfaceNode::DiffuseColorG,
    FluxSurfaceNode::DiffuseColorB, FluxSurfaceNode::DiffuseColor;
MObject FluxSurfaceNode::DiffuseIntensity;
MObject FluxSurfaceNode::Gamma;
MObject FluxSurfaceNode::Contrast;
MObject FluxSurfaceNode::Brightness;
MObject FluxSurfaceNode::UseColorCoefficient;
MObject FluxSurfaceNode::ColorCoefficientR, FluxSurfaceNode::ColorCoefficientG,
    FluxSurfaceNode::ColorCoefficientB, FluxSurfaceNode::ColorCoefficient;
MObject FluxSurfaceNode::WhiteBalanceR, FluxSurfaceNode::WhiteBalanceG,
    FluxSurfaceNode::WhiteBalanceB, FluxSurfaceNode::WhiteBalance;
MObject FluxSurfaceNode::BlackBalanceR, FluxSurfaceNode::BlackBalanceG,
    FluxSurfaceNode::BlackBalanceB, FluxSurfaceNode::BlackBalance;
MObject FluxSurfaceNode::ReferenceEnergy;
MObject FluxSurfaceNode::ReferenceEnergyCoefficient;
MObject FluxSurfaceNode::AutoReferenceEnergy;
MObject FluxSurfaceNode::ByHLS;
MObject FluxSurfaceNode::ByRGB;
MObject FluxSurfaceNode::DisplayCoefficient1;
MObject FluxSurfaceNode::DisplayCoefficient2;
MObject FluxSurfaceNode::useHDRShopToneCurve;
MObject FluxSurfaceNode::lensCompensatingCoef;
MObject FluxSurfaceNode::lensSteRadian;
MObject FluxSurfaceNode::exposureValue;
MObject FluxSurfaceNode::toneCurveFileName;
MObject FluxSurfaceNode::curveTable;
MObject FluxSurfaceNode::hardwareShaderR, FluxSurfaceNode::hardwareShaderG,
    FluxSurfaceNode::hardwareShaderB, FluxSurfaceNode::hardwareShader;
MObject FluxSurfaceNode::outColorR, FluxSurfaceNode::outColorG, FluxSurfaceNode::outColorB,
    FluxSurfaceNode::outColor;

namespace {

using N = FluxSurfaceNode;
using namespace qel::attribute_table;

constexpr bool Y = true;
constexpr bool n = false;

constexpr Steps kNone{};
constexpr Steps kDefault{Step::Default};
constexpr Steps kDefaultMinMax{Step::Default, Step::Min, Step::Max};
constexpr Steps kDefaultMinSoftMax{Step::Default, Step::Min, Step::SoftMax};
constexpr Steps kSoftMinSoftMaxDefault{Step::SoftMin, Step::SoftMax, Step::Default};
constexpr Steps kColor{Step::UsedAsColor};
constexpr Steps kDefaultColor{Step::Default, Step::UsedAsColor};

// Soft limits given as single-precision constants, widened to double.
constexpr double kSoftMin001 = static_cast<double>(0.01f);
constexpr double kSoftMaxPi = static_cast<double>(3.141593f);

// clang-format off
constexpr Row kRows[] = {
//   handle                          long name                     short     kind            children                                                               flags (R W C S K H RS)      steps                   defaults                  lower        upper       affects       last
    {&N::ShaderOn,                   "ShaderOn",                   "sdo",    Kind::Boolean,  {},                                                                    flags(Y, Y, n, Y, n, n, Y), kDefault,               {1, 0, 0},                0,           0,          &N::outColor, n},
    {&N::InputEnergyR,               "InputEnergyR",               "ier",    Kind::Float,    {},                                                                    flags(Y, Y, Y, Y, n, n, n), kNone,                  {0, 0, 0},                0,           0,          &N::outColor, n},
    {&N::InputEnergyG,               "InputEnergyG",               "ieg",    Kind::Float,    {},                                                                    flags(Y, Y, Y, Y, n, n, n), kNone,                  {0, 0, 0},                0,           0,          &N::outColor, n},
    {&N::InputEnergyB,               "InputEnergyB",               "ieb",    Kind::Float,    {},                                                                    flags(Y, Y, Y, Y, n, n, n), kNone,                  {0, 0, 0},                0,           0,          &N::outColor, n},
    {&N::InputEnergy,                "InputEnergy",                "iergb",  Kind::Compound, {&N::InputEnergyR, &N::InputEnergyG, &N::InputEnergyB},                flags(Y, Y, Y, Y, n, n, n), kColor,                 {0, 0, 0},                0,           0,          &N::outColor, n},
    {&N::illuminance,                "illuminance",                "ilmnc",  Kind::Boolean,  {},                                                                    flags(Y, Y, n, Y, n, n, n), kDefault,               {1, 0, 0},                0,           0,          &N::outColor, n},
    {&N::luminance,                  "luminance",                  "lmnc",   Kind::Boolean,  {},                                                                    flags(Y, n, n, Y, n, n, n), kDefault,               {1, 0, 0},                0,           0,          &N::outColor, n},
    {&N::DiffuseColorR,              "DiffuseColorR",              "dfscr",  Kind::Float,    {},                                                                    flags(Y, Y, Y, Y, n, n, n), kDefaultMinMax,         {1, 0, 0},                0,           1,          &N::outColor, n},
    {&N::DiffuseColorG,              "DiffuseColorG",              "dfscg",  Kind::Float,    {},                                                                    flags(Y, Y, Y, Y, n, n, n), kDefaultMinMax,         {1, 0, 0},                0,           1,          &N::outColor, n},
    {&N::DiffuseColorB,              "DiffuseColorB",              "dfscb",  Kind::Float,    {},                                                                    flags(Y, Y, Y, Y, n, n, n), kDefaultMinMax,         {1, 0, 0},                0,           1,          &N::outColor, n},
    {&N::DiffuseColor,               "DiffuseColor",               "dfrgb",  Kind::Compound, {&N::DiffuseColorR, &N::DiffuseColorG, &N::DiffuseColorB},             flags(Y, Y, Y, Y, n, n, n), kDefaultColor,          {1, 1, 1},                0,           0,          &N::outColor, n},
    {&N::DiffuseIntensity,           "DiffuseIntensity",           "dfints", Kind::Float,    {},                                                                    flags(Y, Y, Y, Y, n, n, Y), kDefaultMinSoftMax,     {1, 0, 0},                0,           1,          &N::outColor, n},
    {&N::Gamma,                      "Gamma",                      "gmm",    Kind::Float,    {},                                                                    flags(Y, Y, Y, Y, n, n, Y), kDefaultMinSoftMax,     {2.5f, 0, 0},             0,           10,         &N::outColor, n},
    {&N::Contrast,                   "Contrast",                   "cst",    Kind::Float,    {},                                                                    flags(Y, Y, Y, Y, n, n, Y), kDefaultMinMax,         {0, 0, 0},                0,           1,          &N::outColor, n},
    {&N::Brightness,                 "Brightness",                 "bns",    Kind::Float,    {},                                                                    flags(Y, Y, Y, Y, n, n, Y), kDefaultMinMax,         {0, 0, 0},                0,           1,          &N::outColor, n},
    {&N::UseColorCoefficient,        "UseColorCoefficient",        "uclf",   Kind::Boolean,  {},                                                                    flags(Y, Y, n, Y, n, n, Y), kDefault,               {0, 0, 0},                0,           0,          &N::outColor, n},
    {&N::ColorCoefficientR,          "ColorCoefficientR",          "rclf",   Kind::Float,    {},                                                                    flags(Y, Y, Y, Y, n, n, n), kDefaultMinMax,         {0.299f, 0, 0},           0,           1,          &N::outColor, n},
    {&N::ColorCoefficientG,          "ColorCoefficientG",          "gclf",   Kind::Float,    {},                                                                    flags(Y, Y, Y, Y, n, n, n), kDefaultMinMax,         {0.587f, 0, 0},           0,           1,          &N::outColor, n},
    {&N::ColorCoefficientB,          "ColorCoefficientB",          "bclf",   Kind::Float,    {},                                                                    flags(Y, Y, Y, Y, n, n, n), kDefaultMinMax,         {0.114f, 0, 0},           0,           1,          &N::outColor, n},
    {&N::ColorCoefficient,           "ColorCoefficient",           "clf",    Kind::Compound, {&N::ColorCoefficientR, &N::ColorCoefficientG, &N::ColorCoefficientB}, flags(Y, Y, Y, Y, n, n, n), kDefaultColor,          {0.299f, 0.587f, 0.114f}, 0,           0,          &N::outColor, n},
    {&N::WhiteBalanceR,              "WhiteBalanceR",              "rwbl",   Kind::Float,    {},                                                                    flags(Y, Y, Y, Y, n, n, n), kDefaultMinMax,         {1, 0, 0},                0,           1,          &N::outColor, n},
    {&N::WhiteBalanceG,              "WhiteBalanceG",              "gwbl",   Kind::Float,    {},                                                                    flags(Y, Y, Y, Y, n, n, n), kDefaultMinMax,         {1, 0, 0},                0,           1,          &N::outColor, n},
    {&N::WhiteBalanceB,              "WhiteBalanceB",              "bwbl",   Kind::Float,    {},                                                                    flags(Y, Y, Y, Y, n, n, n), kDefaultMinMax,         {1, 0, 0},                0,           1,          &N::outColor, n},
    {&N::WhiteBalance,               "WhiteBalance",               "wbl",    Kind::Compound, {&N::WhiteBalanceR, &N::WhiteBalanceG, &N::WhiteBalanceB},             flags(Y, Y, Y, Y, n, n, n), kDefaultColor,          {1, 1, 1},                0,           0,          &N::outColor, n},
    {&N::BlackBalanceR,              "BlackBalanceR",              "rbbl",   Kind::Float,    {},                                                                    flags(Y, Y, Y, Y, n, n, n), kDefaultMinMax,         {0, 0, 0},                0,           1,          &N::outColor, n},
    {&N::BlackBalanceG,              "BlackBalanceG",              "gbbl",   Kind::Float,    {},                                                                    flags(Y, Y, Y, Y, n, n, n), kDefaultMinMax,         {0, 0, 0},                0,           1,          &N::outColor, n},
    {&N::BlackBalanceB,              "BlackBalanceB",              "bbbl",   Kind::Float,    {},                                                                    flags(Y, Y, Y, Y, n, n, n), kDefaultMinMax,         {0, 0, 0},                0,           1,          &N::outColor, n},
    {&N::BlackBalance,               "BlackBalance",               "bbl",    Kind::Compound, {&N::BlackBalanceR, &N::BlackBalanceG, &N::BlackBalanceB},             flags(Y, Y, Y, Y, n, n, n), kDefaultColor,          {0, 0, 0},                0,           0,          &N::outColor, n},
    {&N::ReferenceEnergy,            "ReferenceEnergy",            "rfe",    Kind::Float,    {},                                                                    flags(Y, Y, Y, Y, n, n, Y), kDefaultMinSoftMax,     {0.5f, 0, 0},             0,           10,         &N::outColor, n},
    {&N::ReferenceEnergyCoefficient, "ReferenceEnergyCoefficient", "crfe",   Kind::Float,    {},                                                                    flags(Y, Y, Y, Y, n, n, Y), kDefaultMinSoftMax,     {1, 0, 0},                0,           5,          &N::outColor, n},
    {&N::AutoReferenceEnergy,        "AutoReferenceEnergy",        "arfe",   Kind::Boolean,  {},                                                                    flags(Y, Y, n, Y, n, Y, Y), kDefault,               {0, 0, 0},                0,           0,          &N::outColor, n},
    {&N::ByHLS,                      "ByHLS",                      "hlsby",  Kind::Boolean,  {},                                                                    flags(Y, Y, n, Y, n, n, Y), kDefault,               {0, 0, 0},                0,           0,          &N::outColor, n},
    {&N::ByRGB,                      "ByRGB",                      "rgbby",  Kind::Boolean,  {},                                                                    flags(Y, n, n, Y, n, n, Y), kDefault,               {1, 0, 0},                0,           0,          &N::outColor, n},
    {&N::DisplayCoefficient1,        "DisplayCoefficient1",        "dc1",    Kind::Float,    {},                                                                    flags(Y, n, n, Y, n, n, Y), kNone,                  {0, 0, 0},                0,           0,          &N::outColor, n},
    {&N::DisplayCoefficient2,        "DisplayCoefficient2",        "dc2",    Kind::Float,    {},                                                                    flags(Y, n, n, Y, n, n, Y), kNone,                  {0, 0, 0},                0,           0,          &N::outColor, n},
    {&N::useHDRShopToneCurve,        "useHDRShopToneCurve",        "hdrstc", Kind::Boolean,  {},                                                                    flags(Y, Y, n, Y, n, n, n), kDefault,               {0, 0, 0},                0,           0,          &N::outColor, n},
    {&N::lensCompensatingCoef,       "lensCompensatingCoef",       "lzcc",   Kind::Float,    {},                                                                    flags(Y, Y, n, Y, n, n, n), kSoftMinSoftMaxDefault, {0.838f, 0, 0},           kSoftMin001, 4,          &N::outColor, n},
    {&N::lensSteRadian,              "lensSteRadian",              "lzsr",   Kind::Float,    {},                                                                    flags(Y, Y, n, Y, n, n, n), kSoftMinSoftMaxDefault, {0.785398f, 0, 0},        kSoftMin001, kSoftMaxPi, &N::outColor, n},
    {&N::exposureValue,              "exposureValue",              "expv",   Kind::Float,    {},                                                                    flags(Y, Y, n, Y, n, n, n), kSoftMinSoftMaxDefault, {0, 0, 0},                -16,         16,         &N::outColor, n},
    {&N::toneCurveFileName,          "toneCurveFileName",          "tcvf",   Kind::String,   {},                                                                    flags(Y, Y, n, Y, n, n, n), kNone,                  {0, 0, 0},                0,           0,          &N::outColor, n},
    {&N::curveTable,                 "curveTable",                 "crvt",   Kind::Int,      {},                                                                    flags(Y, n, n, n, n, Y, n), kDefault,               {0, 0, 0},                0,           0,          &N::outColor, n},
    {&N::hardwareShaderR,            "hardwareShaderR",            "hwsr",   Kind::Float,    {},                                                                    flags(Y, Y, Y, Y, n, n, n), kNone,                  {0, 0, 0},                0,           0,          &N::outColor, n},
    {&N::hardwareShaderG,            "hardwareShaderG",            "hwsg",   Kind::Float,    {},                                                                    flags(Y, Y, Y, Y, n, n, n), kNone,                  {0, 0, 0},                0,           0,          &N::outColor, n},
    {&N::hardwareShaderB,            "hardwareShaderB",            "hwsb",   Kind::Float,    {},                                                                    flags(Y, Y, Y, Y, n, n, n), kNone,                  {0, 0, 0},                0,           0,          &N::outColor, n},
    {&N::hardwareShader,             "hardwareShader",             "hws",    Kind::Compound, {&N::hardwareShaderR, &N::hardwareShaderG, &N::hardwareShaderB},       flags(Y, Y, Y, Y, n, n, n), kColor,                 {0, 0, 0},                0,           0,          &N::outColor, n},
    {&N::outColorR,                  "outColorR",                  "ocr",    Kind::Float,    {},                                                                    flags(Y, n, Y, n, n, Y, n), kNone,                  {0, 0, 0},                0,           0,          nullptr,      n},
    {&N::outColorG,                  "outColorG",                  "ocg",    Kind::Float,    {},                                                                    flags(Y, n, Y, n, n, Y, n), kNone,                  {0, 0, 0},                0,           0,          nullptr,      n},
    {&N::outColorB,                  "outColorB",                  "ocb",    Kind::Float,    {},                                                                    flags(Y, n, Y, n, n, Y, n), kNone,                  {0, 0, 0},                0,           0,          nullptr,      n},
    {&N::outColor,                   "outColor",                   "oc",     Kind::Compound, {&N::outColorR, &N::outColorG, &N::outColorB},                         flags(Y, n, Y, n, n, n, n), kNone,                  {0, 0, 0},                0,           0,          nullptr,      n},
};
// clang-format on

static_assert(std::size(kRows) == 49, "the shader declares 49 attributes");
static_assert(wellFormed(kRows));

} // namespace

MStatus FluxSurfaceNode::initialize() {
    declareAttributes(
        kRows, [](const MObject& attribute) { return addAttribute(attribute); },
        [](const MObject& input, const MObject& output) {
            return attributeAffects(input, output);
        });
    return MStatus::kSuccess;
}

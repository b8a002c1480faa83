// The shader's 49 attributes, declared once in the table below: names, kind, default,
// limits and flags. initialize() walks the table: it creates each attribute, sets its
// flags (readable, writable, connectable, storable, keyable, hidden, renderSource), then its
// default and limits, adds all of them in table order and declares that every input
// affects outColor. Host refusals are ignored: the rest is still declared.
#include "flux_surface_node.h"

#include <maya/MFnData.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MString.h>

#include <iterator>

// These handles stay default-constructed until initialize() fills each one through its row's
// handle pointer, so they can be used only after it has run.
MObject FluxSurfaceNode::ShaderOn;
// The three children come before the compound, the same order the table uses to build it.
MObject FluxSurfaceNode::InputEnergyR, FluxSurfaceNode::InputEnergyG, FluxSurfaceNode::InputEnergyB,
    FluxSurfaceNode::InputEnergy;
// compute combines illuminance and luminance into one switch, which is on unless illuminance is
// off and luminance is on.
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
// The only typed (string) attribute; every other attribute is numeric.
MObject FluxSurfaceNode::toneCurveFileName;
MObject FluxSurfaceNode::curveTable;
// hardwareShader and its children are the last input rows; a row added after them is not treated
// as an input unless kInputCount changes.
MObject FluxSurfaceNode::hardwareShaderR, FluxSurfaceNode::hardwareShaderG,
    FluxSurfaceNode::hardwareShaderB, FluxSurfaceNode::hardwareShader;
// outColor and its children are the only rows that are connectable but neither writable nor
// storable; the children are hidden and the compound is not.
MObject FluxSurfaceNode::outColorR, FluxSurfaceNode::outColorG, FluxSurfaceNode::outColorB,
    FluxSurfaceNode::outColor;

namespace {

using N = FluxSurfaceNode;

// Sets how a row is created: Boolean, Int and Float as numeric kBoolean, kLong and kFloat, Float3
// as a numeric compound of the three rows just above it, and String as a typed kString attribute.
enum class Kind { Boolean, Int, Float, String, Float3 };

// What a row sets after its flags, in the order given.
enum class Extras {
    None,              // creation default kept
    Default,           // default only
    DefaultMinMax,     // default, min, max
    DefaultMinSoftMax, // default, min, soft max
    // Soft min, soft max, then default; only the lens and exposure rows use it, and for them min
    // and max are soft limits.
    SoftMinSoftMaxDefault,
};

// Each row holds everything initialize() needs for one attribute, so an attribute is added or
// changed by editing its row, keeping a compound's three children directly above it.
struct Row {
    // Points at the static member that the created MObject is stored into; Float3 rows also read
    // their children back through this pointer on the three rows above.
    MObject* handle;
    const char* longName;
    const char* shortName;
    Kind kind;
    Extras extras;
    // Scalar kinds use only defaults[0]: Boolean treats any nonzero value as true and Int
    // truncates, so ShaderOn's {1, 0, 0} gives true.
    float defaults[3];
    // Ignored when extras is None or Default; DiffuseIntensity, for one, gets a hard min of 0 and
    // a soft max of 1, so values above 1 can still be entered.
    double min, max; // hard or soft, as Extras says
    // Readable is always set true and keyable always false, so neither has a column; usedAsColor
    // is applied only when true.
    bool writable, connectable, storable, hidden, renderSource, usedAsColor;
};

// Single-letter flags keep the table's flag columns narrow and aligned.
constexpr bool Y = true;
constexpr bool n = false;

// Soft limits given as single-precision constants, widened to double.
constexpr double kSoftMin001 = static_cast<double>(0.01f);
// Widening a float literal keeps the float's rounding, so kSoftMin001 as a double is slightly
// below 0.01, exactly the value a float-typed 0.01 would give.
constexpr double kSoftMaxPi = static_cast<double>(3.141593f);

// clang-format off
const Row kRows[] = {
//   handle                     long name                     short     kind          extras                          defaults                 min          max          W  C  S  H  RS UaC
    {&N::ShaderOn,              "ShaderOn",                   "sdo",    Kind::Boolean, Extras::Default,              {1, 0, 0},               0, 0,                    Y, n, Y, n, Y, n},
    {&N::InputEnergyR,          "InputEnergyR",               "ier",    Kind::Float,   Extras::None,                 {0, 0, 0},               0, 0,                    Y, Y, Y, n, n, n},
    {&N::InputEnergyG,          "InputEnergyG",               "ieg",    Kind::Float,   Extras::None,                 {0, 0, 0},               0, 0,                    Y, Y, Y, n, n, n},
    {&N::InputEnergyB,          "InputEnergyB",               "ieb",    Kind::Float,   Extras::None,                 {0, 0, 0},               0, 0,                    Y, Y, Y, n, n, n},
    {&N::InputEnergy,           "InputEnergy",                "iergb",  Kind::Float3,  Extras::None,                 {0, 0, 0},               0, 0,                    Y, Y, Y, n, n, Y},
    {&N::illuminance,           "illuminance",                "ilmnc",  Kind::Boolean, Extras::Default,              {1, 0, 0},               0, 0,                    Y, n, Y, n, n, n},
    {&N::luminance,             "luminance",                  "lmnc",   Kind::Boolean, Extras::Default,              {1, 0, 0},               0, 0,                    n, n, Y, n, n, n},
    {&N::DiffuseColorR,         "DiffuseColorR",              "dfscr",  Kind::Float,   Extras::DefaultMinMax,        {1, 0, 0},               0, 1,                    Y, Y, Y, n, n, n},
    {&N::DiffuseColorG,         "DiffuseColorG",              "dfscg",  Kind::Float,   Extras::DefaultMinMax,        {1, 0, 0},               0, 1,                    Y, Y, Y, n, n, n},
    {&N::DiffuseColorB,         "DiffuseColorB",              "dfscb",  Kind::Float,   Extras::DefaultMinMax,        {1, 0, 0},               0, 1,                    Y, Y, Y, n, n, n},
    {&N::DiffuseColor,          "DiffuseColor",               "dfrgb",  Kind::Float3,  Extras::Default,              {1, 1, 1},               0, 0,                    Y, Y, Y, n, n, Y},
    {&N::DiffuseIntensity,      "DiffuseIntensity",           "dfints", Kind::Float,   Extras::DefaultMinSoftMax,    {1, 0, 0},               0, 1,                    Y, Y, Y, n, Y, n},
    {&N::Gamma,                 "Gamma",                      "gmm",    Kind::Float,   Extras::DefaultMinSoftMax,    {2.5f, 0, 0},            0, 10,                   Y, Y, Y, n, Y, n},
    {&N::Contrast,              "Contrast",                   "cst",    Kind::Float,   Extras::DefaultMinMax,        {0, 0, 0},               0, 1,                    Y, Y, Y, n, Y, n},
    {&N::Brightness,            "Brightness",                 "bns",    Kind::Float,   Extras::DefaultMinMax,        {0, 0, 0},               0, 1,                    Y, Y, Y, n, Y, n},
    {&N::UseColorCoefficient,   "UseColorCoefficient",        "uclf",   Kind::Boolean, Extras::Default,              {0, 0, 0},               0, 0,                    Y, n, Y, n, Y, n},
    {&N::ColorCoefficientR,     "ColorCoefficientR",          "rclf",   Kind::Float,   Extras::DefaultMinMax,        {0.299f, 0, 0},          0, 1,                    Y, Y, Y, n, n, n},
    {&N::ColorCoefficientG,     "ColorCoefficientG",          "gclf",   Kind::Float,   Extras::DefaultMinMax,        {0.587f, 0, 0},          0, 1,                    Y, Y, Y, n, n, n},
    {&N::ColorCoefficientB,     "ColorCoefficientB",          "bclf",   Kind::Float,   Extras::DefaultMinMax,        {0.114f, 0, 0},          0, 1,                    Y, Y, Y, n, n, n},
    {&N::ColorCoefficient,      "ColorCoefficient",           "clf",    Kind::Float3,  Extras::Default,              {0.299f, 0.587f, 0.114f}, 0, 0,                   Y, Y, Y, n, n, Y},
    {&N::WhiteBalanceR,         "WhiteBalanceR",              "rwbl",   Kind::Float,   Extras::DefaultMinMax,        {1, 0, 0},               0, 1,                    Y, Y, Y, n, n, n},
    {&N::WhiteBalanceG,         "WhiteBalanceG",              "gwbl",   Kind::Float,   Extras::DefaultMinMax,        {1, 0, 0},               0, 1,                    Y, Y, Y, n, n, n},
    {&N::WhiteBalanceB,         "WhiteBalanceB",              "bwbl",   Kind::Float,   Extras::DefaultMinMax,        {1, 0, 0},               0, 1,                    Y, Y, Y, n, n, n},
    {&N::WhiteBalance,          "WhiteBalance",               "wbl",    Kind::Float3,  Extras::Default,              {1, 1, 1},               0, 0,                    Y, Y, Y, n, n, Y},
    {&N::BlackBalanceR,         "BlackBalanceR",              "rbbl",   Kind::Float,   Extras::DefaultMinMax,        {0, 0, 0},               0, 1,                    Y, Y, Y, n, n, n},
    {&N::BlackBalanceG,         "BlackBalanceG",              "gbbl",   Kind::Float,   Extras::DefaultMinMax,        {0, 0, 0},               0, 1,                    Y, Y, Y, n, n, n},
    {&N::BlackBalanceB,         "BlackBalanceB",              "bbbl",   Kind::Float,   Extras::DefaultMinMax,        {0, 0, 0},               0, 1,                    Y, Y, Y, n, n, n},
    {&N::BlackBalance,          "BlackBalance",               "bbl",    Kind::Float3,  Extras::Default,              {0, 0, 0},               0, 0,                    Y, Y, Y, n, n, Y},
    {&N::ReferenceEnergy,       "ReferenceEnergy",            "rfe",    Kind::Float,   Extras::DefaultMinSoftMax,    {0.5f, 0, 0},            0, 10,                   Y, Y, Y, n, Y, n},
    {&N::ReferenceEnergyCoefficient, "ReferenceEnergyCoefficient", "crfe", Kind::Float, Extras::DefaultMinSoftMax,   {1, 0, 0},               0, 5,                    Y, Y, Y, n, Y, n},
    {&N::AutoReferenceEnergy,   "AutoReferenceEnergy",        "arfe",   Kind::Boolean, Extras::Default,              {0, 0, 0},               0, 0,                    Y, n, Y, Y, Y, n},
    {&N::ByHLS,                 "ByHLS",                      "hlsby",  Kind::Boolean, Extras::Default,              {0, 0, 0},               0, 0,                    Y, n, Y, n, Y, n},
    {&N::ByRGB,                 "ByRGB",                      "rgbby",  Kind::Boolean, Extras::Default,              {1, 0, 0},               0, 0,                    n, n, Y, n, Y, n},
    {&N::DisplayCoefficient1,   "DisplayCoefficient1",        "dc1",    Kind::Float,   Extras::None,                 {0, 0, 0},               0, 0,                    n, n, Y, n, Y, n},
    {&N::DisplayCoefficient2,   "DisplayCoefficient2",        "dc2",    Kind::Float,   Extras::None,                 {0, 0, 0},               0, 0,                    n, n, Y, n, Y, n},
    {&N::useHDRShopToneCurve,   "useHDRShopToneCurve",        "hdrstc", Kind::Boolean, Extras::Default,              {0, 0, 0},               0, 0,                    Y, n, Y, n, n, n},
    {&N::lensCompensatingCoef,  "lensCompensatingCoef",       "lzcc",   Kind::Float,   Extras::SoftMinSoftMaxDefault, {0.838f, 0, 0},         kSoftMin001, 4,          Y, n, Y, n, n, n},
    {&N::lensSteRadian,         "lensSteRadian",              "lzsr",   Kind::Float,   Extras::SoftMinSoftMaxDefault, {0.785398f, 0, 0},      kSoftMin001, kSoftMaxPi, Y, n, Y, n, n, n},
    {&N::exposureValue,         "exposureValue",              "expv",   Kind::Float,   Extras::SoftMinSoftMaxDefault, {0, 0, 0},              -16, 16,                 Y, n, Y, n, n, n},
    {&N::toneCurveFileName,     "toneCurveFileName",          "tcvf",   Kind::String,  Extras::None,                 {0, 0, 0},               0, 0,                    Y, n, Y, n, n, n},
    {&N::curveTable,            "curveTable",                 "crvt",   Kind::Int,     Extras::Default,              {0, 0, 0},               0, 0,                    n, n, n, Y, n, n},
    {&N::hardwareShaderR,       "hardwareShaderR",            "hwsr",   Kind::Float,   Extras::None,                 {0, 0, 0},               0, 0,                    Y, Y, Y, n, n, n},
    {&N::hardwareShaderG,       "hardwareShaderG",            "hwsg",   Kind::Float,   Extras::None,                 {0, 0, 0},               0, 0,                    Y, Y, Y, n, n, n},
    {&N::hardwareShaderB,       "hardwareShaderB",            "hwsb",   Kind::Float,   Extras::None,                 {0, 0, 0},               0, 0,                    Y, Y, Y, n, n, n},
    {&N::hardwareShader,        "hardwareShader",             "hws",    Kind::Float3,  Extras::None,                 {0, 0, 0},               0, 0,                    Y, Y, Y, n, n, Y},
    {&N::outColorR,             "outColorR",                  "ocr",    Kind::Float,   Extras::None,                 {0, 0, 0},               0, 0,                    n, Y, n, Y, n, n},
    {&N::outColorG,             "outColorG",                  "ocg",    Kind::Float,   Extras::None,                 {0, 0, 0},               0, 0,                    n, Y, n, Y, n, n},
    {&N::outColorB,             "outColorB",                  "ocb",    Kind::Float,   Extras::None,                 {0, 0, 0},               0, 0,                    n, Y, n, Y, n, n},
    {&N::outColor,              "outColor",                   "oc",     Kind::Float3,  Extras::None,                 {0, 0, 0},               0, 0,                    n, Y, n, n, n, n},
};
// clang-format on

constexpr std::size_t kRowCount = std::size(kRows);
// Catches a dropped or extra row; kInputCount below still has to be moved by hand when a row is
// inserted before outColor's children.
static_assert(kRowCount == 49, "the shader declares 49 attributes");
// Rows before outColor's children are the inputs.
constexpr std::size_t kInputCount = 45;

// Works on the numeric function set, so the default goes to the attribute numeric last created; no
// String row has an extras that sets a default.
void setDefault(MFnNumericAttribute& fn, const Row& row) {
    switch (row.kind) {
    case Kind::Boolean:
        (void)fn.setDefault(row.defaults[0] != 0.0f);
        break;
    case Kind::Int:
        (void)fn.setDefault(static_cast<int>(row.defaults[0]));
        break;
    case Kind::Float:
        (void)fn.setDefault(row.defaults[0]);
        break;
    // The compound's default is given apart from its children's; in every Float3 row with Default
    // they agree, e.g. ColorCoefficient's (0.299, 0.587, 0.114) against its three child rows.
    case Kind::Float3:
        (void)fn.setDefault(row.defaults[0], row.defaults[1], row.defaults[2]);
        break;
    // A typed attribute has no numeric default to set here.
    case Kind::String:
        break;
    }
}

} // namespace

// Builds every attribute in one pass over kRows and then registers them and their dependencies;
// the handles it fills are static and shared by every node instance.
MStatus FluxSurfaceNode::initialize() {
    // Each create() rebinds its function set to the new attribute, so the flag, default and limit
    // calls that follow must run before the next row is created.
    MFnNumericAttribute numeric;
    MFnTypedAttribute typed;

    // Uses an index rather than range-for because a Float3 row looks back at rows i-3 to i-1.
    for (std::size_t i = 0; i < kRowCount; ++i) {
        const Row& row = kRows[i];
        // Scalar rows are created with a default of 0.0, which rows with Extras::None keep.
        switch (row.kind) {
        case Kind::Boolean:
            *row.handle =
                numeric.create(row.longName, row.shortName, MFnNumericData::kBoolean, 0.0);
            break;
        case Kind::Int:
            *row.handle = numeric.create(row.longName, row.shortName, MFnNumericData::kLong, 0.0);
            break;
        case Kind::Float:
            *row.handle = numeric.create(row.longName, row.shortName, MFnNumericData::kFloat, 0.0);
            break;
        // Needs the three child rows directly above, already created in this loop; the first
        // Float3 row is at index 4, so i - 3 never underflows.
        case Kind::Float3:
            *row.handle = numeric.create(row.longName, row.shortName, *kRows[i - 3].handle,
                                         *kRows[i - 2].handle, *kRows[i - 1].handle);
            break;
        case Kind::String:
            *row.handle =
                typed.create(row.longName, row.shortName, MFnData::kString, MObject::kNullObj);
            break;
        }

        // The function set that made the attribute (function sets have no address to take).
        MFnAttribute& fn = row.kind == Kind::String ? static_cast<MFnAttribute&>(typed)
                                                    : static_cast<MFnAttribute&>(numeric);
        (void)fn.setReadable(true);
        (void)fn.setWritable(row.writable);
        (void)fn.setConnectable(row.connectable);
        (void)fn.setStorable(row.storable);
        (void)fn.setKeyable(false);
        (void)fn.setHidden(row.hidden);
        (void)fn.setRenderSource(row.renderSource);

        // Defaults and limits go only through numeric; every String row has Extras::None, so
        // numeric is never touched for it here.
        switch (row.extras) {
        case Extras::None:
            break;
        case Extras::Default:
            setDefault(numeric, row);
            break;
        // Hard limits on both ends; Contrast and Brightness, for example, get 0 and 1.
        case Extras::DefaultMinMax:
            setDefault(numeric, row);
            (void)numeric.setMin(row.min);
            (void)numeric.setMax(row.max);
            break;
        // A hard min with only a soft max, so Gamma and ReferenceEnergy can go above 10 and
        // ReferenceEnergyCoefficient above 5, but none of them below 0.
        case Extras::DefaultMinSoftMax:
            setDefault(numeric, row);
            (void)numeric.setMin(row.min);
            (void)numeric.setSoftMax(row.max);
            break;
        // The one case that sets limits before the default; the defaults 0.838, 0.785398 and 0
        // each lie inside their soft ranges.
        case Extras::SoftMinSoftMaxDefault:
            (void)numeric.setSoftMin(row.min);
            (void)numeric.setSoftMax(row.max);
            setDefault(numeric, row);
            break;
        }
        // Six of the seven Float3 rows set it; outColor does not, and no scalar row does.
        if (row.usedAsColor) (void)numeric.setUsedAsColor(true);
    }

    // Registration waits until the whole table is created, and compounds follow their children as
    // in the table.
    for (const Row& row : kRows)
        (void)addAttribute(*row.handle);
    // The first 45 rows, child components included, each affect outColor, so changing any of them,
    // even a non-writable one such as luminance, ByRGB or curveTable, marks outColor dirty.
    for (std::size_t i = 0; i < kInputCount; ++i)
        (void)attributeAffects(*kRows[i].handle, outColor);
    // Reports success whatever the individual calls returned.
    return MStatus::kSuccess;
}

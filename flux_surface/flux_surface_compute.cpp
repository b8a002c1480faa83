// Evaluation of outColor: read the inputs, classify what feeds the energy (one walk of the
// graph above InputEnergy), then pass the energy through or map it by the display mapping
// or the tone curve. The mappings' arithmetic lives in display_mapping.h and
// tone_curve_mapping.h; this file only reads the attributes and chooses.
//
// Pass-through when no texture of the product feeds InputEnergy (or the shader or the
// texture is switched off): energy x DiffuseColor x DiffuseIntensity.
#include "flux_surface_node.h"

#include "display_mapping.h"
#include "tone_curve_mapping.h"
#include "upstream_search.h"

#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MPlug.h>
#include <maya/MString.h>

namespace {

MStatus writeOutColor(MDataBlock& block, const MFloatVector& colour) {
    MDataHandle out = block.outputValue(FluxSurfaceNode::outColor, nullptr);
    out.asFloatVector() = colour;
    out.setClean();
    return MStatus::kSuccess;
}

// The names plugs are found by on every evaluation, made once: a compute runs per pixel.
const MString& inputEnergyName() {
    static const MString name("InputEnergy");
    return name;
}
const MString& switchNameOf(bool floatTexture) {
    static const MString floatSwitch("floatTexture");
    static const MString hdriSwitch("hdriTexture");
    return floatTexture ? floatSwitch : hdriSwitch;
}

// A texture whose switch cannot be read counts as on: it is there, feeding the shader.
bool textureSwitchOn(const MObject& texture, const MString& switchName) {
    MFnDependencyNode fn(texture, nullptr);
    const MPlug plug = fn.findPlug(switchName, nullptr);
    int value = 1;
    if (plug.isNull(nullptr) || !plug.getValue(value)) return true;
    return value != 0;
}

enum class EnergySource {
    None,       // no texture of the product upstream: pass-through
    Texture,    // a texture, switched on or overridden by a survey shader: map
    TextureOff, // a texture switched off and no survey shader: (1, 1, 1), pass-through
};

// What feeds the energy: the first float texture above InputEnergy, else the first HDRI
// texture, and whether a survey shader lies above it, all from one walk.
EnergySource classifyEnergySource(const MObject& shader) {
    static const char* const kTypes[] = {"QEL_floatTexture", "QEL_hdriTexture", "QEL_surveyShader"};
    constexpr unsigned int kFloat = 0, kHdri = 1, kSurvey = 2;
    MFnDependencyNode self(shader, nullptr);
    const MPlug energyPlug = self.findPlug(inputEnergyName(), nullptr);
    MObject found[3];
    // An HDRI texture matters only while no float texture is found.
    qel::findUpstreamNodes(energyPlug, kTypes, 3, (1u << kFloat) | (1u << kSurvey), found, false,
                           true);
    const bool isFloat = !found[kFloat].isNull();
    const MObject& texture = isFloat ? found[kFloat] : found[kHdri];
    if (texture.isNull()) return EnergySource::None;
    if (!found[kSurvey].isNull()) return EnergySource::Texture;
    return textureSwitchOn(texture, switchNameOf(isFloat)) ? EnergySource::Texture
                                                           : EnergySource::TextureOff;
}

qel::DisplaySettings readDisplaySettings(MDataBlock& block, bool illuminanceSwitch) {
    using N = FluxSurfaceNode;
    qel::DisplaySettings s;
    s.gamma = block.inputValue(N::Gamma, nullptr).asFloat();
    s.contrast = block.inputValue(N::Contrast, nullptr).asFloat();
    s.brightness = block.inputValue(N::Brightness, nullptr).asFloat();
    s.white = block.inputValue(N::WhiteBalance, nullptr).asFloatVector();
    s.black = block.inputValue(N::BlackBalance, nullptr).asFloatVector();
    s.colorCoefficient = block.inputValue(N::ColorCoefficient, nullptr).asFloatVector();
    s.useColorCoefficient = block.inputValue(N::UseColorCoefficient, nullptr).asBool();
    s.referenceEnergy = block.inputValue(N::ReferenceEnergy, nullptr).asFloat();
    s.referenceEnergyCoefficient =
        block.inputValue(N::ReferenceEnergyCoefficient, nullptr).asFloat();
    s.byHLS = block.inputValue(N::ByHLS, nullptr).asBool();
    s.byRGB = block.inputValue(N::ByRGB, nullptr).asBool();
    s.illuminanceSwitch = illuminanceSwitch;
    return s;
}

qel::ToneCurveSettings readToneCurveSettings(MDataBlock& block, bool illuminanceSwitch) {
    using N = FluxSurfaceNode;
    qel::ToneCurveSettings s;
    s.lensCompensatingCoef = block.inputValue(N::lensCompensatingCoef, nullptr).asFloat();
    s.lensSteRadian = block.inputValue(N::lensSteRadian, nullptr).asFloat();
    s.exposureValue = block.inputValue(N::exposureValue, nullptr).asFloat();
    s.illuminanceSwitch = illuminanceSwitch;
    return s;
}

} // namespace

MStatus FluxSurfaceNode::compute(const MPlug& plug, MDataBlock& block) {
    if (plug != outColor) return MStatus::kUnknownParameter;
    // Nothing may leave a plug-in call as an exception (memory running out in the graph
    // search, for one): the host cannot catch it. outColor then stays as it was, dirty.
    try {
        return computeOutColor(block);
    } catch (...) {
        return MStatus::kFailure;
    }
}

MStatus FluxSurfaceNode::computeOutColor(MDataBlock& block) {
    bool shaderSwitch = block.inputValue(ShaderOn, nullptr).asBool();
    MFloatVector energy = block.inputValue(InputEnergy, nullptr).asFloatVector();
    const bool illuminanceOn = block.inputValue(illuminance, nullptr).asBool();
    const bool luminanceOn = block.inputValue(luminance, nullptr).asBool();
    const bool illuminanceSwitch = illuminanceOn || !luminanceOn;

    switch (classifyEnergySource(thisMObject())) {
    case EnergySource::None:
        shaderSwitch = false;
        break;
    case EnergySource::TextureOff:
        energy = MFloatVector(1.0f, 1.0f, 1.0f);
        shaderSwitch = false;
        break;
    case EnergySource::Texture:
        break;
    }

    const MFloatVector diffuse = block.inputValue(DiffuseColor, nullptr).asFloatVector();
    energy = MFloatVector(diffuse.x * energy.x, diffuse.y * energy.y, diffuse.z * energy.z);
    const float intensity = block.inputValue(DiffuseIntensity, nullptr).asFloat();
    energy = MFloatVector(intensity * energy.x, intensity * energy.y, intensity * energy.z);

    const bool useToneCurve = block.inputValue(useHDRShopToneCurve, nullptr).asBool();
    if (!shaderSwitch) return writeOutColor(block, energy);

    if (useToneCurve) {
        const qel::ToneCurveSettings settings = readToneCurveSettings(block, illuminanceSwitch);
        const int handle = block.inputValue(curveTable, nullptr).asLong();
        // The node holds the table read last; a handle the registry never issued, or has
        // retired, resolves to no table and is never read.
        toneCurveTable = qel::ToneCurveHold(handle);
        const qel::ToneCurveTable* table = toneCurveTable.table();
        if (handle == 0 || !table) return MStatus::kFailure;
        return writeOutColor(block, qel::ToneCurveMapping(settings, *table).apply(energy));
    }
    return writeOutColor(
        block, qel::DisplayMapping(readDisplaySettings(block, illuminanceSwitch)).apply(energy));
}

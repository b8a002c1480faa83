// Evaluation of outColor from the energy, the upstream texture and the mapping settings.
//
// Pass-through when no texture of the product feeds InputEnergy (or the shader or the
// texture is switched off): energy x DiffuseColor x DiffuseIntensity. Otherwise either the
// display mapping (reference energy, gamma, contrast, brightness, clamp between the black
// and white balances) or the tone curve (exposure, natural log, table lookup).
#include "flux_surface_node.h"

#include "clamp_value.h"
#include "colour_constants.h"
#include "lookup_tone_curve.h"
#include "upstream_search.h"

#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MPlug.h>
#include <maya/MString.h>

#include <cmath>

namespace {

// Below the floor, or not a number: the floor. Exactly the floor passes unchanged.
float floored(float value) {
    return value >= qel::kParameterFloor ? value : qel::kParameterFloor;
}

MFloatVector scaled(const MFloatVector& v, float factor) {
    return MFloatVector(factor * v.x, factor * v.y, factor * v.z);
}

MFloatVector dividedByPi(const MFloatVector& v) {
    return MFloatVector(v.x / qel::kPiApprox, v.y / qel::kPiApprox, v.z / qel::kPiApprox);
}

MStatus writeOutColor(MDataBlock& block, const MFloatVector& colour) {
    MDataHandle out = block.outputValue(FluxSurfaceNode::outColor, nullptr);
    out.asFloatVector() = colour;
    out.setClean();
    return MStatus::kSuccess;
}

// A texture whose switch cannot be read counts as on: it is there, feeding the shader.
bool textureSwitchOn(const MObject& texture, const char* switchName) {
    MFnDependencyNode fn(texture, nullptr);
    const MPlug plug = fn.findPlug(switchName, nullptr);
    int value = 1;
    if (plug.isNull(nullptr) || !plug.getValue(value)) return true;
    return value != 0;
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

    // What feeds the energy decides whether any mapping applies.
    MFnDependencyNode self(thisMObject(), nullptr);
    const MPlug energyPlug = self.findPlug("InputEnergy", nullptr);
    MObject texture = qel::findUpstreamNode(energyPlug, "QEL_floatTexture", false, true);
    const char* switchName = "floatTexture";
    if (texture.isNull()) {
        texture = qel::findUpstreamNode(energyPlug, "QEL_hdriTexture", false, true);
        switchName = "hdriTexture";
    }
    const MObject survey = qel::findUpstreamNode(energyPlug, "QEL_surveyShader", false, true);
    if (texture.isNull()) {
        shaderSwitch = false;
    } else if (survey.isNull() && !textureSwitchOn(texture, switchName)) {
        energy = MFloatVector(1.0f, 1.0f, 1.0f);
        shaderSwitch = false;
    }

    const MFloatVector diffuse = block.inputValue(DiffuseColor, nullptr).asFloatVector();
    energy = MFloatVector(diffuse.x * energy.x, diffuse.y * energy.y, diffuse.z * energy.z);
    energy = scaled(energy, block.inputValue(DiffuseIntensity, nullptr).asFloat());

    const bool useToneCurve = block.inputValue(useHDRShopToneCurve, nullptr).asBool();
    if (!shaderSwitch) return writeOutColor(block, energy);

    if (useToneCurve) {
        const float lensCoef = block.inputValue(lensCompensatingCoef, nullptr).asFloat();
        const float steradian = block.inputValue(lensSteRadian, nullptr).asFloat();
        const float exposure = block.inputValue(exposureValue, nullptr).asFloat();
        const int handle = block.inputValue(curveTable, nullptr).asLong();

        // The node holds the table read last; a handle the registry never issued, or has
        // retired, resolves to no table and is never read.
        toneCurveTable = qel::ToneCurveHold(handle);
        const qel::ToneCurveTable* table = toneCurveTable.table();
        if (handle == 0 || !table) return MStatus::kFailure;

        MFloatVector exposed = illuminanceSwitch ? dividedByPi(energy) : energy;
        const auto factor =
            static_cast<float>(std::pow(2.0, static_cast<double>(exposure)) *
                               static_cast<double>(steradian) * static_cast<double>(lensCoef));
        exposed = scaled(exposed, factor);
        const MFloatVector logEnergy(static_cast<float>(std::log(static_cast<double>(exposed.x))),
                                     static_cast<float>(std::log(static_cast<double>(exposed.y))),
                                     static_cast<float>(std::log(static_cast<double>(exposed.z))));
        return writeOutColor(block, qel::lookupToneCurve(*table, logEnergy));
    }

    float gamma = block.inputValue(Gamma, nullptr).asFloat();
    float contrast = block.inputValue(Contrast, nullptr).asFloat();
    float brightness = block.inputValue(Brightness, nullptr).asFloat();
    const MFloatVector white = block.inputValue(WhiteBalance, nullptr).asFloatVector();
    const MFloatVector black = block.inputValue(BlackBalance, nullptr).asFloatVector();
    const MFloatVector coefficient = block.inputValue(ColorCoefficient, nullptr).asFloatVector();
    const bool useCoefficient = block.inputValue(UseColorCoefficient, nullptr).asBool();
    const float referenceEnergy = floored(block.inputValue(ReferenceEnergy, nullptr).asFloat());
    const float referenceCoefficient =
        floored(block.inputValue(ReferenceEnergyCoefficient, nullptr).asFloat());
    const bool byHLS = block.inputValue(ByHLS, nullptr).asBool();
    const bool byRGB = block.inputValue(ByRGB, nullptr).asBool();
    gamma = floored(gamma);

    float inverseGamma = 1.0f / gamma;
    // An energy equal to ReferenceEnergy maps to 0.5, the contrast pivot.
    const float reference = floored(static_cast<float>(
        std::pow(static_cast<double>(referenceEnergy), static_cast<double>(inverseGamma))));
    float scale = qel::kMidGrey / reference;

    if (illuminanceSwitch) energy = dividedByPi(energy);
    if (useCoefficient)
        energy = MFloatVector(energy.x * coefficient.x, energy.y * coefficient.y,
                              energy.z * coefficient.z);
    energy = scaled(energy, referenceCoefficient);

    MFloatVector mapped(0.0f, 0.0f, 0.0f);
    if (byHLS || !byRGB)
        mapByHLS(energy, scale, inverseGamma, contrast, brightness, mapped);
    else
        mapByRGB(energy, scale, inverseGamma, contrast, brightness, mapped);
    return writeOutColor(block, qel::clampColor(mapped, black, white));
}

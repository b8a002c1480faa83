// The energy shader node: turns light energy arriving on InputEnergy into a displayable
// colour on outColor.
#pragma once

#include "tone_curve_hold.h"

#include <maya/MFloatVector.h>
#include <maya/MObject.h>
#include <maya/MPxNode.h>
#include <maya/MStatus.h>
#include <maya/MTypeId.h>

class MPlug;
class MDataBlock;

class FluxSurfaceNode : public MPxNode {
public:
    FluxSurfaceNode();
    ~FluxSurfaceNode() override;

    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    static void* creator();
    static MStatus initialize();

    // Display mappings; they use no member of the node.
    static void mapByHLS(const MFloatVector& energy, float& scale, float& inverseGamma,
                         float& contrast, float& brightness, MFloatVector& out);
    static void mapByRGB(const MFloatVector& energy, float& scale, float& inverseGamma,
                         float& contrast, float& brightness, MFloatVector& out);

    // The last tone-curve handle read from curveTable, holding its table while it lives.
    const qel::ToneCurveHold& toneCurve() const { return toneCurveTable; }

    static const MTypeId id;

    // Attribute handles, named as the attributes' long names.
    static MObject ShaderOn;
    static MObject InputEnergyR, InputEnergyG, InputEnergyB, InputEnergy;
    static MObject illuminance;
    static MObject luminance;
    static MObject DiffuseColorR, DiffuseColorG, DiffuseColorB, DiffuseColor;
    static MObject DiffuseIntensity;
    static MObject Gamma;
    static MObject Contrast;
    static MObject Brightness;
    static MObject UseColorCoefficient;
    static MObject ColorCoefficientR, ColorCoefficientG, ColorCoefficientB, ColorCoefficient;
    static MObject WhiteBalanceR, WhiteBalanceG, WhiteBalanceB, WhiteBalance;
    static MObject BlackBalanceR, BlackBalanceG, BlackBalanceB, BlackBalance;
    static MObject ReferenceEnergy;
    static MObject ReferenceEnergyCoefficient;
    static MObject AutoReferenceEnergy;
    static MObject ByHLS;
    static MObject ByRGB;
    static MObject DisplayCoefficient1;
    static MObject DisplayCoefficient2;
    static MObject useHDRShopToneCurve;
    static MObject lensCompensatingCoef;
    static MObject lensSteRadian;
    static MObject exposureValue;
    static MObject toneCurveFileName;
    static MObject curveTable;
    static MObject hardwareShaderR, hardwareShaderG, hardwareShaderB, hardwareShader;
    static MObject outColorR, outColorG, outColorB, outColor;

private:
    MStatus computeOutColor(MDataBlock& block);

    qel::ToneCurveHold toneCurveTable;
};

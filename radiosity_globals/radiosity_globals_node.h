// The settings node: holds the settings of a global-illumination calculation that runs
// outside the host, as attributes saved with the scene. At most one lives in a scene.
#pragma once

#include <maya/MObject.h>
#include <maya/MPxNode.h>
#include <maya/MStatus.h>
#include <maya/MTypeId.h>

class MPlug;
class MDataBlock;

class RadiosityGlobalsNode : public MPxNode {
public:
    RadiosityGlobalsNode();
    ~RadiosityGlobalsNode() override;

    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    static void* creator();
    static MStatus initialize();

    static const MTypeId id;

    // Attribute handles, named as the attributes' long names.
    static MObject Interval;
    static MObject IntervaleMultiple;
    static MObject SurveyInterval;
    static MObject SurveyIntervaleMultiple;
    static MObject ColorBleeding;
    static MObject UseTextureDiffuse;
    static MObject ShootStep;
    static MObject ReceiveStep;
    static MObject Convergence;
    static MObject MaxShootCount;
    static MObject DirectLightShoot;
    static MObject IndirectLightShoot;
    static MObject HdriLightStack;
    static MObject HdriLightSlice;
    static MObject HdriLightUpAxis;
    static MObject HdriLightSkylightHemisphere;
    static MObject HdriLightSkylightBoundingBox;
    static MObject Calculation;
    static MObject IlluminanceMap;
    static MObject EnergyDifferenceMap;
    static MObject ResultIlluminanceMapNodeName;
    static MObject ResultEnergyDifferenceMapNodeName;
    static MObject floatTexture;
    static MObject xRes, yRes, Resolution;
    static MObject NumPlane;
    static MObject MaxR, MaxG, MaxB, MaxRGB;
    static MObject MinR, MinG, MinB, MinRGB;
    static MObject AveR, AveG, AveB, AveRGB;
    static MObject pixels;
};

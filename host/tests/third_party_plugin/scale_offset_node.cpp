// A node plug-in as a third party writes one against API 500, with the calls such
// plug-ins use most: it scales a colour by a gain and adds an offset point, and gives the
// sum of the colour's channels.
//   outColor = inColor * gain + offset        outSum = inColor . (1, 1, 1)
#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFloatVector.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MPxNode.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>

class ScaleOffsetNode : public MPxNode {
public:
    static void* creator() { return new ScaleOffsetNode; }
    static MStatus initialize();
    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    static const MTypeId id;
    static MObject inColor;
    static MObject gain;
    static MObject offset;
    static MObject outColor;
    static MObject outSum;
};

const MTypeId ScaleOffsetNode::id(0x0007F000, 0x10);
MObject ScaleOffsetNode::inColor;
MObject ScaleOffsetNode::gain;
MObject ScaleOffsetNode::offset;
MObject ScaleOffsetNode::outColor;
MObject ScaleOffsetNode::outSum;

MStatus ScaleOffsetNode::initialize() {
    MStatus status;
    MFnNumericAttribute numeric;

    inColor = numeric.createColor("inColor", "ic", &status);
    CHECK_MSTATUS_AND_RETURN_IT(status);
    CHECK_MSTATUS(numeric.setDefault(0.5f, 0.25f, 1.0f));
    CHECK_MSTATUS(numeric.setKeyable(true));

    gain = numeric.create("gain", "g", MFnNumericData::kFloat, 2.0, &status);
    CHECK_MSTATUS_AND_RETURN_IT(status);
    CHECK_MSTATUS(numeric.setMin(0.0));

    offset = numeric.createPoint("offset", "of", &status);
    CHECK_MSTATUS_AND_RETURN_IT(status);
    CHECK_MSTATUS(numeric.setDefault(0.125f, 0.125f, 0.125f));

    outColor = numeric.createColor("outColor", "oc", &status);
    CHECK_MSTATUS_AND_RETURN_IT(status);
    CHECK_MSTATUS(numeric.setWritable(false));
    CHECK_MSTATUS(numeric.setStorable(false));

    outSum = numeric.create("outSum", "os", MFnNumericData::kFloat, 0.0, &status);
    CHECK_MSTATUS_AND_RETURN_IT(status);
    CHECK_MSTATUS(numeric.setWritable(false));
    CHECK_MSTATUS(numeric.setStorable(false));

    const MObject inputs[] = {inColor, gain, offset};
    const MObject outputs[] = {outColor, outSum};
    for (const MObject& attribute : inputs)
        CHECK_MSTATUS_AND_RETURN_IT(addAttribute(attribute));
    for (const MObject& attribute : outputs)
        CHECK_MSTATUS_AND_RETURN_IT(addAttribute(attribute));
    for (const MObject& input : inputs)
        for (const MObject& output : outputs)
            CHECK_MSTATUS_AND_RETURN_IT(attributeAffects(input, output));
    return MS::kSuccess;
}

MStatus ScaleOffsetNode::compute(const MPlug& plug, MDataBlock& block) {
    if (plug != outColor && plug != outSum) return MS::kUnknownParameter;
    MStatus status;
    const MFloatVector colour = block.inputValue(inColor, &status).asFloatVector();
    CHECK_MSTATUS_AND_RETURN_IT(status);
    const float g = block.inputValue(gain, &status).asFloat();
    CHECK_MSTATUS_AND_RETURN_IT(status);
    const MFloatVector shift = block.inputValue(offset, &status).asFloatVector();
    CHECK_MSTATUS_AND_RETURN_IT(status);

    const MFloatVector result = colour * g + shift;
    MDataHandle colourOut = block.outputValue(outColor, &status);
    CHECK_MSTATUS_AND_RETURN_IT(status);
    colourOut.set(result.x, result.y, result.z);
    colourOut.setClean();

    MDataHandle sumOut = block.outputValue(outSum, &status);
    CHECK_MSTATUS_AND_RETURN_IT(status);
    sumOut.set(colour * MFloatVector(1.0f, 1.0f, 1.0f));
    sumOut.setClean();
    return MS::kSuccess;
}

PLUGIN_EXPORT MStatus initializePlugin(MObject obj) {
    MStatus status;
    MFnPlugin plugin(obj, "Third Party", "1.0", "Any", &status);
    CHECK_MSTATUS_AND_RETURN_IT(status);
    status = plugin.registerNode("tpScaleOffset", ScaleOffsetNode::id, ScaleOffsetNode::creator,
                                 ScaleOffsetNode::initialize);
    CHECK_MSTATUS(status);
    return status;
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject obj) {
    MFnPlugin plugin(obj);
    MStatus status = plugin.deregisterNode(ScaleOffsetNode::id);
    CHECK_MSTATUS(status);
    return status;
}

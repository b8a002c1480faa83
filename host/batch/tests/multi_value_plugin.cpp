// A node in the style of the host SDK's texture examples whose two- and three-value
// attributes are each made by one create, with defaults and limits given as pairs and
// triples, read and written through the data handle's arrays; and a light data compound,
// whose children are compounds, so that it has no value form of its own:
//   outUV  = uv * bias                         (per value)
//   outSum = offset + (uv0, uv1, count0 + count1)
//   outCount = (count1, count0)
#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFnLightDataAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MPlug.h>
#include <maya/MPxNode.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>

#include <initializer_list>

namespace {

class MultiValueNode : public MPxNode {
public:
    static void* creator() { return new MultiValueNode; }
    static MStatus initialize();
    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    static const MTypeId id;
    static MObject uv, bias, offset, count, outUV, outSum, outCount, lightData;
};

const MTypeId MultiValueNode::id(0x0007F000, 0x21);
MObject MultiValueNode::uv;
MObject MultiValueNode::bias;
MObject MultiValueNode::offset;
MObject MultiValueNode::count;
MObject MultiValueNode::outUV;
MObject MultiValueNode::outSum;
MObject MultiValueNode::outCount;
MObject MultiValueNode::lightData;

MStatus makeOutput(MFnNumericAttribute& fn) {
    CHECK_MSTATUS_AND_RETURN_IT(fn.setWritable(false));
    return fn.setStorable(false);
}

MStatus MultiValueNode::initialize() {
    MFnNumericAttribute fn;
    MStatus status;
    uv = fn.create("uv", "uv", MFnNumericData::k2Float, 0.0, &status);
    CHECK_MSTATUS_AND_RETURN_IT(status);
    bias = fn.create("bias", "b", MFnNumericData::k2Float, 0.0, &status);
    CHECK_MSTATUS_AND_RETURN_IT(status);
    CHECK_MSTATUS_AND_RETURN_IT(fn.setMin(0.0f, 0.0f));
    CHECK_MSTATUS_AND_RETURN_IT(fn.setMax(1.0f, 1.0f));
    CHECK_MSTATUS_AND_RETURN_IT(fn.setDefault(0.5f, 0.5f));
    offset = fn.create("offset", "of", MFnNumericData::k3Double, 0.0, &status);
    CHECK_MSTATUS_AND_RETURN_IT(status);
    CHECK_MSTATUS_AND_RETURN_IT(fn.setDefault(1.0, 2.0, 3.0));
    count = fn.create("count", "ct", MFnNumericData::k2Long, 0.0, &status);
    CHECK_MSTATUS_AND_RETURN_IT(status);
    CHECK_MSTATUS_AND_RETURN_IT(fn.setDefault(3, 4));
    outUV = fn.create("outUV", "ouv", MFnNumericData::k2Float, 0.0, &status);
    CHECK_MSTATUS_AND_RETURN_IT(makeOutput(fn));
    outSum = fn.create("outSum", "os", MFnNumericData::k3Double, 0.0, &status);
    CHECK_MSTATUS_AND_RETURN_IT(makeOutput(fn));
    outCount = fn.create("outCount", "oc", MFnNumericData::k2Long, 0.0, &status);
    CHECK_MSTATUS_AND_RETURN_IT(makeOutput(fn));
    MObject light[8] = {fn.createPoint("lightDirection", "ld"),
                        fn.createColor("lightIntensity", "li"),
                        fn.create("lightAmbient", "la", MFnNumericData::kBoolean, 1.0),
                        fn.create("lightDiffuse", "ldf", MFnNumericData::kBoolean, 1.0),
                        fn.create("lightSpecular", "ls", MFnNumericData::kBoolean, 0.0),
                        fn.create("lightShadowFraction", "lsf", MFnNumericData::kFloat, 0.0),
                        fn.create("preShadowIntensity", "psi", MFnNumericData::kFloat, 0.0),
                        fn.create("lightBlindData", "lbld", MFnNumericData::kLong, 0.0)};
    MFnLightDataAttribute lightFn;
    lightData = lightFn.create("lightData", "ltd", light[0], light[1], light[2], light[3], light[4],
                               light[5], light[6], light[7], &status);
    CHECK_MSTATUS_AND_RETURN_IT(status);

    for (const MObject* a : {&uv, &bias, &offset, &count, &outUV, &outSum, &outCount, &lightData})
        CHECK_MSTATUS_AND_RETURN_IT(addAttribute(*a));
    CHECK_MSTATUS_AND_RETURN_IT(attributeAffects(uv, outUV));
    CHECK_MSTATUS_AND_RETURN_IT(attributeAffects(bias, outUV));
    CHECK_MSTATUS_AND_RETURN_IT(attributeAffects(uv, outSum));
    CHECK_MSTATUS_AND_RETURN_IT(attributeAffects(offset, outSum));
    CHECK_MSTATUS_AND_RETURN_IT(attributeAffects(count, outSum));
    CHECK_MSTATUS_AND_RETURN_IT(attributeAffects(count, outCount));
    return MS::kSuccess;
}

MStatus MultiValueNode::compute(const MPlug& plug, MDataBlock& block) {
    MStatus status;
    if (plug == outUV) {
        const float2& in = block.inputValue(uv, &status).asFloat2();
        CHECK_MSTATUS_AND_RETURN_IT(status);
        const float2& b = block.inputValue(bias).asFloat2();
        MDataHandle out = block.outputValue(outUV);
        float2& result = out.asFloat2(); // written in place
        result[0] = in[0] * b[0];
        result[1] = in[1] * b[1];
        out.setClean();
        return MS::kSuccess;
    }
    if (plug == outSum) {
        const float2& in = block.inputValue(uv).asFloat2();
        const double3& o = block.inputValue(offset).asDouble3();
        const int2& c = block.inputValue(count).asLong2();
        MDataHandle out = block.outputValue(outSum);
        double3& result = out.asDouble3();
        result[0] = o[0] + in[0];
        result[1] = o[1] + in[1];
        result[2] = o[2] + c[0] + c[1];
        out.setClean();
        return MS::kSuccess;
    }
    if (plug == outCount) {
        const int2& c = block.inputValue(count).asLong2();
        MDataHandle out = block.outputValue(outCount);
        out.set(c[1], c[0]);
        out.setClean();
        return MS::kSuccess;
    }
    return MS::kUnknownParameter;
}

} // namespace

PLUGIN_EXPORT MStatus initializePlugin(MObject obj) {
    MFnPlugin plugin(obj, "QEL tests", "1.0", "Any");
    return plugin.registerNode("qelMultiValues", MultiValueNode::id, MultiValueNode::creator,
                               MultiValueNode::initialize);
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject obj) {
    MFnPlugin plugin(obj);
    return plugin.deregisterNode(MultiValueNode::id);
}

// A test plug-in written with API-500 calls beyond what our own plug-ins use: compound
// attributes built child by child, point and colour attributes with three-value defaults and
// limits, float-vector arithmetic and three-float data handles, and a node type that inherits
// another's attributes.
//   qelApiNode:    out = point * pair.pairA + colour;  total = point.x + point.y + point.z
//   qelApiDerived: qelApiNode's attributes first, then `extra`; the same compute
//   qelApiShift:   out = shift * 2, `shift` affecting itself too (as UV-shift nodes declare)
#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFloatVector.h>
#include <maya/MFnAttribute.h>
#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MPlug.h>
#include <maya/MPxNode.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>

#include <initializer_list>

namespace {

class ApiNode : public MPxNode {
public:
    static void* creator() { return new ApiNode; }

    static MStatus initialize() {
        MStatus status;
        // The attributes every node has are there before the first initializer runs.
        MFnAttribute state(MPxNode::state, &status);
        CHECK_MSTATUS_AND_RETURN_IT(status);
        MFnNumericAttribute numeric;
        MFnCompoundAttribute compound;

        const MObject pairA = numeric.create("pairA", "pa", MFnNumericData::kFloat, 1.0, &status);
        CHECK_MSTATUS_AND_RETURN_IT(status);
        const MObject pairB = numeric.create("pairB", "pb", MFnNumericData::kInt, 2.0, &status);
        CHECK_MSTATUS_AND_RETURN_IT(status);
        pair = compound.create("pair", "p", &status);
        CHECK_MSTATUS_AND_RETURN_IT(status);
        CHECK_MSTATUS_AND_RETURN_IT(compound.addChild(pairA));
        CHECK_MSTATUS_AND_RETURN_IT(compound.addChild(pairB));

        point = numeric.createPoint("point", "pt", &status);
        CHECK_MSTATUS_AND_RETURN_IT(status);
        CHECK_MSTATUS_AND_RETURN_IT(numeric.setDefault(0.5f, 0.25f, 0.125f));
        CHECK_MSTATUS_AND_RETURN_IT(numeric.setMin(0.0, 0.0, 0.0));
        CHECK_MSTATUS_AND_RETURN_IT(numeric.setMax(1.0, 2.0, 3.0));

        colour = numeric.createColor("colour", "cl", &status);
        CHECK_MSTATUS_AND_RETURN_IT(status);
        CHECK_MSTATUS_AND_RETURN_IT(numeric.setDefault(1, 2, 3));

        out = numeric.createColor("out", "o", &status);
        CHECK_MSTATUS_AND_RETURN_IT(status);
        CHECK_MSTATUS_AND_RETURN_IT(numeric.setWritable(false));
        total = numeric.create("total", "t", MFnNumericData::kFloat, 0.0, &status);
        CHECK_MSTATUS_AND_RETURN_IT(status);
        CHECK_MSTATUS_AND_RETURN_IT(numeric.setWritable(false));

        for (const MObject& a : {pair, point, colour, out, total})
            CHECK_MSTATUS_AND_RETURN_IT(addAttribute(a));
        for (const MObject& in : {pair, point, colour}) {
            CHECK_MSTATUS_AND_RETURN_IT(attributeAffects(in, out));
            CHECK_MSTATUS_AND_RETURN_IT(attributeAffects(in, total));
        }
        return MS::kSuccess;
    }

    MStatus compute(const MPlug& plug, MDataBlock& block) override {
        if (plug != out && plug != total) return MS::kUnknownParameter;
        MStatus status;
        MDataHandle pairHandle = block.inputValue(pair, &status);
        CHECK_MSTATUS_AND_RETURN_IT(status);
        MFnCompoundAttribute pairFn(pair);
        const float a = pairHandle.child(pairFn.child(0)).asFloat();
        const float3& p = block.inputValue(point).asFloat3();
        const MFloatVector colourValue = block.inputValue(colour).asFloatVector();
        const MFloatVector result = MFloatVector(p[0], p[1], p[2]) * a + colourValue;
        MDataHandle outHandle = block.outputValue(out);
        outHandle.set(result.x, result.y, result.z);
        outHandle.setClean();
        MDataHandle totalHandle = block.outputValue(total);
        totalHandle.set(p[0] + p[1] + p[2]);
        totalHandle.setClean();
        return MS::kSuccess;
    }

    static MObject pair, point, colour, out, total;
};

MObject ApiNode::pair, ApiNode::point, ApiNode::colour, ApiNode::out, ApiNode::total;

class ApiDerived : public ApiNode {
public:
    static void* creator() { return new ApiDerived; }
    static MStatus initialize() {
        CHECK_MSTATUS_AND_RETURN_IT(inheritAttributesFrom("qelApiNode"));
        MFnNumericAttribute numeric;
        extra = numeric.create("extra", "x", MFnNumericData::kDouble, 4.0);
        CHECK_MSTATUS_AND_RETURN_IT(addAttribute(extra));
        return attributeAffects(extra, total);
    }
    static MObject extra;
};

MObject ApiDerived::extra;

class ApiShift : public MPxNode {
public:
    static void* creator() { return new ApiShift; }
    static MStatus initialize() {
        MFnNumericAttribute numeric;
        MStatus status;
        shift = numeric.create("shift", "sh", MFnNumericData::kFloat, 0.0, &status);
        CHECK_MSTATUS_AND_RETURN_IT(status);
        out = numeric.create("out", "o", MFnNumericData::kFloat, 0.0, &status);
        CHECK_MSTATUS_AND_RETURN_IT(status);
        CHECK_MSTATUS_AND_RETURN_IT(numeric.setWritable(false));
        CHECK_MSTATUS_AND_RETURN_IT(addAttribute(shift));
        CHECK_MSTATUS_AND_RETURN_IT(addAttribute(out));
        CHECK_MSTATUS_AND_RETURN_IT(attributeAffects(shift, shift));
        return attributeAffects(shift, out);
    }
    MStatus compute(const MPlug& plug, MDataBlock& block) override {
        if (plug != out) return MS::kUnknownParameter;
        MDataHandle outHandle = block.outputValue(out);
        outHandle.set(block.inputValue(shift).asFloat() * 2.0f);
        outHandle.setClean();
        return MS::kSuccess;
    }
    static MObject shift, out;
};

MObject ApiShift::shift, ApiShift::out;

const MTypeId kNodeId(0x0007F001, 0x01);
const MTypeId kDerivedId(0x0007F001, 0x02);
const MTypeId kShiftId(0x0007F001, 0x03);

} // namespace

PLUGIN_EXPORT MStatus initializePlugin(MObject obj) {
    MStatus status;
    MFnPlugin plugin(obj, "QEL tests", "1.0", "Any", &status);
    CHECK_MSTATUS_AND_RETURN_IT(status);
    CHECK_MSTATUS_AND_RETURN_IT(
        plugin.registerNode("qelApiNode", kNodeId, ApiNode::creator, ApiNode::initialize));
    CHECK_MSTATUS_AND_RETURN_IT(plugin.registerNode("qelApiDerived", kDerivedId,
                                                    ApiDerived::creator, ApiDerived::initialize));
    CHECK_MSTATUS_AND_RETURN_IT(
        plugin.registerNode("qelApiShift", kShiftId, ApiShift::creator, ApiShift::initialize));
    return MS::kSuccess;
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject obj) {
    MFnPlugin plugin(obj);
    CHECK_MSTATUS_AND_RETURN_IT(plugin.deregisterNode(kShiftId));
    CHECK_MSTATUS_AND_RETURN_IT(plugin.deregisterNode(kDerivedId));
    return plugin.deregisterNode(kNodeId);
}

// A hostile node whose compute reads the very plug it is computing, before giving it a value,
// in the way `how` chooses, and keeps what that read answered:
//   how 0: MGlobal::executeCommand("getAttr NODE.output")
//   how 1: MPlug::getValue of output
//   how 2: the data block's inputValue(output)
//   output = input * 2;  readStatus = the read's status code (0: it passed as a success);
//   readValue = the value the read gave (-1 when it gave none)
#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MGlobal.h>
#include <maya/MPlug.h>
#include <maya/MPxNode.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>

namespace {

class SelfReadingNode : public MPxNode {
public:
    static void* creator() { return new SelfReadingNode; }
    static MStatus initialize();
    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    static const MTypeId id;
    static MObject input, how, output, readStatus, readValue;
};

const MTypeId SelfReadingNode::id(0x0007F000, 0x22);
MObject SelfReadingNode::input;
MObject SelfReadingNode::how;
MObject SelfReadingNode::output;
MObject SelfReadingNode::readStatus;
MObject SelfReadingNode::readValue;

MStatus SelfReadingNode::initialize() {
    MFnNumericAttribute fn;
    input = fn.create("input", "i", MFnNumericData::kDouble, 1.0);
    how = fn.create("how", "hw", MFnNumericData::kInt, 0.0);
    output = fn.create("output", "o", MFnNumericData::kDouble, 0.0);
    CHECK_MSTATUS_AND_RETURN_IT(fn.setWritable(false));
    CHECK_MSTATUS_AND_RETURN_IT(fn.setStorable(false));
    readStatus = fn.create("readStatus", "rs", MFnNumericData::kInt, 0.0);
    CHECK_MSTATUS_AND_RETURN_IT(fn.setWritable(false));
    CHECK_MSTATUS_AND_RETURN_IT(fn.setStorable(false));
    readValue = fn.create("readValue", "rv", MFnNumericData::kDouble, 0.0);
    CHECK_MSTATUS_AND_RETURN_IT(fn.setWritable(false));
    CHECK_MSTATUS_AND_RETURN_IT(fn.setStorable(false));
    for (const MObject* a : {&input, &how, &output, &readStatus, &readValue})
        CHECK_MSTATUS_AND_RETURN_IT(addAttribute(*a));
    for (const MObject* in : {&input, &how})
        for (const MObject* out : {&output, &readStatus, &readValue})
            CHECK_MSTATUS_AND_RETURN_IT(attributeAffects(*in, *out));
    return MS::kSuccess;
}

MStatus SelfReadingNode::compute(const MPlug& plug, MDataBlock& block) {
    if (plug != output && plug != readStatus && plug != readValue) return MS::kUnknownParameter;
    const double in = block.inputValue(input).asDouble();
    MStatus status;
    double seen = -1.0;
    switch (block.inputValue(how).asInt()) {
    case 0:
        status = MGlobal::executeCommand("getAttr " + name() + ".output", seen);
        break;
    case 1:
        status = MPlug(thisMObject(), output).getValue(seen);
        break;
    default: {
        const double value = block.inputValue(output, &status).asDouble();
        if (status) seen = value;
        break;
    }
    }
    if (!status) seen = -1.0;
    block.outputValue(output).set(in * 2.0);
    block.outputValue(readStatus).set(static_cast<int>(status.statusCode()));
    block.outputValue(readValue).set(seen);
    for (const MObject* out : {&output, &readStatus, &readValue})
        CHECK_MSTATUS_AND_RETURN_IT(block.setClean(*out));
    return MS::kSuccess;
}

} // namespace

PLUGIN_EXPORT MStatus initializePlugin(MObject obj) {
    MFnPlugin plugin(obj, "QEL tests", "1.0", "Any");
    return plugin.registerNode("qelSelfReader", SelfReadingNode::id, SelfReadingNode::creator,
                               SelfReadingNode::initialize);
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject obj) {
    MFnPlugin plugin(obj);
    return plugin.deregisterNode(SelfReadingNode::id);
}

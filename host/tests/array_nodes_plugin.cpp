// A test plug-in with array (multi) attributes, written with the API-500 calls for them:
// sparse float and compound arrays read through MArrayDataHandle, an output array grown
// with MArrayDataBuilder, and elements of both wired to other nodes.
//   qelArrayNode: sum     = sum of values[i] + sum of pairs[i].pairA * pairs[i].pairB
//                 count   = how many elements values has
//                 doubled[i] = 2 * values[i], for every element i of values
#include <maya/MArrayDataBuilder.h>
#include <maya/MArrayDataHandle.h>
#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MPlug.h>
#include <maya/MPxNode.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>

#include <vector>

namespace {

int computes = 0;

class ArrayNode : public MPxNode {
public:
    static void* creator() { return new ArrayNode; }

    static MStatus initialize() {
        MStatus status;
        MFnNumericAttribute numeric;
        MFnCompoundAttribute compound;

        values = numeric.create("values", "v", MFnNumericData::kFloat, 0.0, &status);
        CHECK_MSTATUS_AND_RETURN_IT(status);
        CHECK_MSTATUS_AND_RETURN_IT(numeric.setArray(true));

        pairA = numeric.create("pairA", "pa", MFnNumericData::kFloat, 1.0, &status);
        CHECK_MSTATUS_AND_RETURN_IT(status);
        pairB = numeric.create("pairB", "pb", MFnNumericData::kFloat, 3.0, &status);
        CHECK_MSTATUS_AND_RETURN_IT(status);
        pairs = compound.create("pairs", "ps", &status);
        CHECK_MSTATUS_AND_RETURN_IT(status);
        CHECK_MSTATUS_AND_RETURN_IT(compound.addChild(pairA));
        CHECK_MSTATUS_AND_RETURN_IT(compound.addChild(pairB));
        CHECK_MSTATUS_AND_RETURN_IT(compound.setArray(true));

        sum = numeric.create("sum", "s", MFnNumericData::kFloat, 0.0, &status);
        CHECK_MSTATUS_AND_RETURN_IT(status);
        CHECK_MSTATUS_AND_RETURN_IT(numeric.setWritable(false));
        CHECK_MSTATUS_AND_RETURN_IT(numeric.setStorable(false));
        count = numeric.create("count", "c", MFnNumericData::kInt, 0.0, &status);
        CHECK_MSTATUS_AND_RETURN_IT(status);
        CHECK_MSTATUS_AND_RETURN_IT(numeric.setWritable(false));
        CHECK_MSTATUS_AND_RETURN_IT(numeric.setStorable(false));
        doubled = numeric.create("doubled", "d", MFnNumericData::kFloat, 0.0, &status);
        CHECK_MSTATUS_AND_RETURN_IT(status);
        CHECK_MSTATUS_AND_RETURN_IT(numeric.setArray(true));
        CHECK_MSTATUS_AND_RETURN_IT(numeric.setUsesArrayDataBuilder(true));
        CHECK_MSTATUS_AND_RETURN_IT(numeric.setWritable(false));
        CHECK_MSTATUS_AND_RETURN_IT(numeric.setStorable(false));

        for (const MObject& a : {values, pairs, sum, count, doubled})
            CHECK_MSTATUS_AND_RETURN_IT(addAttribute(a));
        for (const MObject& in : {values, pairs})
            CHECK_MSTATUS_AND_RETURN_IT(attributeAffects(in, sum));
        CHECK_MSTATUS_AND_RETURN_IT(attributeAffects(values, count));
        CHECK_MSTATUS_AND_RETURN_IT(attributeAffects(values, doubled));
        return MS::kSuccess;
    }

    MStatus compute(const MPlug& plug, MDataBlock& block) override {
        ++computes;
        MStatus status;
        if (plug == sum) {
            float total = 0.0f;
            MArrayDataHandle v = block.inputArrayValue(values, &status);
            CHECK_MSTATUS_AND_RETURN_IT(status);
            for (unsigned int i = 0; i < v.elementCount(); ++i, v.next())
                total += v.inputValue().asFloat();
            MArrayDataHandle p = block.inputArrayValue(pairs, &status);
            CHECK_MSTATUS_AND_RETURN_IT(status);
            if (p.elementCount() > 0) do {
                    MDataHandle element = p.inputValue();
                    total += element.child(pairA).asFloat() * element.child(pairB).asFloat();
                } while (p.next() == MS::kSuccess);
            block.outputValue(sum).set(total);
            return block.setClean(plug);
        }
        if (plug == count) {
            MArrayDataHandle v = block.inputArrayValue(values);
            block.outputValue(count).set(static_cast<int>(v.elementCount()));
            return block.setClean(plug);
        }
        if (plug == doubled) {
            // The output has an element for each input element, at the same logical index.
            MArrayDataHandle v = block.inputArrayValue(values);
            std::vector<std::pair<unsigned int, float>> items;
            for (unsigned int i = 0; i < v.elementCount(); ++i, v.next())
                items.emplace_back(v.elementIndex(), v.inputValue().asFloat());
            MArrayDataHandle out = block.outputArrayValue(doubled, &status);
            CHECK_MSTATUS_AND_RETURN_IT(status);
            MArrayDataBuilder builder(doubled, static_cast<unsigned int>(items.size()), &status);
            CHECK_MSTATUS_AND_RETURN_IT(status);
            for (const auto& [index, value] : items)
                builder.addElement(index).set(2.0f * value);
            CHECK_MSTATUS_AND_RETURN_IT(out.set(builder));
            return out.setAllClean();
        }
        return MS::kUnknownParameter;
    }

    static MObject values, pairA, pairB, pairs, sum, count, doubled;
};

MObject ArrayNode::values, ArrayNode::pairA, ArrayNode::pairB, ArrayNode::pairs, ArrayNode::sum,
    ArrayNode::count, ArrayNode::doubled;

const MTypeId kArrayNodeId(0x0007F002, 0x01);

} // namespace

extern "C" PLUGIN_EXPORT int qelArrayNodeComputeCount() {
    return computes;
}

PLUGIN_EXPORT MStatus initializePlugin(MObject obj) {
    MStatus status;
    MFnPlugin plugin(obj, "QEL tests", "1.0", "Any", &status);
    CHECK_MSTATUS_AND_RETURN_IT(status);
    return plugin.registerNode("qelArrayNode", kArrayNodeId, ArrayNode::creator,
                               ArrayNode::initialize);
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject obj) {
    MFnPlugin plugin(obj);
    return plugin.deregisterNode(kArrayNodeId);
}

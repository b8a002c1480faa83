// A node type with an attribute of every kind of value the batch host reads and writes, for
// the scene-file tests: each numeric kind plain and with hard limits, a string, compounds of 2
// and of 12 mixed children, and a computed output.
//   scaled = source * 10
#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MPxNode.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>

#include <string>

namespace {

class ValueKindsNode : public MPxNode {
public:
    static void* creator() { return new ValueKindsNode; }
    static MStatus initialize();
    MStatus compute(const MPlug& plug, MDataBlock& block) override {
        if (plug != scaled) return MS::kUnknownParameter;
        MDataHandle out = block.outputValue(scaled);
        out.set(block.inputValue(source).asDouble() * 10.0);
        out.setClean();
        return MS::kSuccess;
    }

    static const MTypeId id;
    static MObject source;
    static MObject scaled;
};

const MTypeId ValueKindsNode::id(0x0007F000, 0x20);
MObject ValueKindsNode::source;
MObject ValueKindsNode::scaled;

MObject numberAttribute(const char* name, const char* brief, MFnNumericData::Type type,
                        double lower = 0, double upper = 0, bool limited = false) {
    MFnNumericAttribute fn;
    MObject a = fn.create(name, brief, type, 0.0);
    if (limited) {
        (void)fn.setMin(lower);
        (void)fn.setMax(upper);
    }
    return a;
}

MStatus ValueKindsNode::initialize() {
    struct Row {
        const char* name;
        const char* brief;
        MFnNumericData::Type type;
        double lower, upper;
        bool limited;
    };
    const Row rows[] = {
        {"boolA", "ba", MFnNumericData::kBoolean, 0, 0, false},
        {"byteA", "bya", MFnNumericData::kByte, 0, 0, false},
        {"byteLimited", "byl", MFnNumericData::kByte, 10, 200, true},
        {"charA", "ca", MFnNumericData::kChar, 0, 0, false},
        {"shortA", "sa", MFnNumericData::kShort, 0, 0, false},
        {"shortLimited", "sl", MFnNumericData::kShort, -5, 5, true},
        {"longA", "la", MFnNumericData::kLong, 0, 0, false},
        {"intLimited", "il", MFnNumericData::kInt, 1, 100, true},
        {"floatA", "fa", MFnNumericData::kFloat, 0, 0, false},
        {"floatLimited", "fl", MFnNumericData::kFloat, -1, 1, true},
        {"doubleA", "da", MFnNumericData::kDouble, 0, 0, false},
        {"doubleLimited", "dl", MFnNumericData::kDouble, 0, 10, true},
    };
    for (const Row& r : rows)
        (void)addAttribute(numberAttribute(r.name, r.brief, r.type, r.lower, r.upper, r.limited));

    MFnTypedAttribute typed;
    (void)addAttribute(typed.create("stringA", "sta", MFnData::kString));

    MFnNumericAttribute numeric;
    MFnCompoundAttribute compound;
    MObject pairX = numeric.create("pairX", "px", MFnNumericData::kFloat, 0.0);
    MObject pairY = numeric.create("pairY", "py", MFnNumericData::kFloat, 0.0);
    MObject pair = compound.create("pair", "pr");
    (void)compound.addChild(pairX);
    (void)compound.addChild(pairY);
    (void)addAttribute(pair);

    // Twelve children of mixed kinds: written as "double12".
    const MFnNumericData::Type kinds[] = {MFnNumericData::kFloat, MFnNumericData::kDouble,
                                          MFnNumericData::kInt, MFnNumericData::kBoolean};
    MObject many = compound.create("many", "mn");
    for (int i = 0; i < 12; ++i) {
        const std::string n = std::to_string(i);
        (void)compound.addChild(
            numeric.create(("many" + n).c_str(), ("mn" + n).c_str(), kinds[i % 4], 0.0));
    }
    (void)addAttribute(many);

    source = numeric.create("source", "src", MFnNumericData::kDouble, 0.0);
    (void)addAttribute(source);
    scaled = numeric.create("scaled", "scd", MFnNumericData::kDouble, 0.0);
    (void)numeric.setWritable(false);
    (void)numeric.setStorable(false);
    (void)addAttribute(scaled);
    (void)attributeAffects(source, scaled);
    return MS::kSuccess;
}

} // namespace

PLUGIN_EXPORT MStatus initializePlugin(MObject obj) {
    MFnPlugin plugin(obj, "QEL tests", "1.0", "Any");
    return plugin.registerNode("qelValueKinds", ValueKindsNode::id, ValueKindsNode::creator,
                               ValueKindsNode::initialize);
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject obj) {
    MFnPlugin plugin(obj);
    return plugin.deregisterNode(ValueKindsNode::id);
}

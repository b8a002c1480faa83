// Stand-ins for node types of the wider product that feed the energy shader, for tests
// and the demo: the float and HDRI textures (with their on/off switches), the survey
// shader, and a relay with two colour inputs for building graphs.
//
// Every type passes colour through: outColor = the sum of its colour inputs. The textures
// take the energy on "energy"; the relay adds "inputA" and "inputB".
#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFloatVector.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MPlug.h>
#include <maya/MPxNode.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>

#include <vector>

namespace {

MObject makeColour(const char* longName, const char* shortName, bool output) {
    MFnNumericAttribute fn;
    const MString l(longName), s(shortName);
    MObject r = fn.create(l + "R", s + "r", MFnNumericData::kFloat, 0.0);
    MObject g = fn.create(l + "G", s + "g", MFnNumericData::kFloat, 0.0);
    MObject b = fn.create(l + "B", s + "b", MFnNumericData::kFloat, 0.0);
    MObject colour = fn.create(l, s, r, g, b);
    fn.setUsedAsColor(true);
    if (output) {
        fn.setWritable(false);
        fn.setStorable(false);
    }
    return colour;
}

// One node class per type; each keeps its own attribute handles.
template <int Kind> class PassThroughNode : public MPxNode {
public:
    static void* creator() { return new PassThroughNode(); }

    static MStatus initialize() {
        outColor = makeColour("outColor", "oc", true);
        for (const auto& [l, s] : inputNames())
            inputs().push_back(makeColour(l, s, false));
        if (switchName()) {
            MFnNumericAttribute fn;
            onSwitch = fn.create(switchName(), switchName(), MFnNumericData::kLong, 1.0);
        }
        for (const MObject& in : inputs())
            addAttribute(in);
        if (!onSwitch.isNull()) addAttribute(onSwitch);
        addAttribute(outColor);
        for (const MObject& in : inputs())
            attributeAffects(in, outColor);
        // Switching a texture changes what the shader it feeds shows, so it dirties downstream.
        if (!onSwitch.isNull()) attributeAffects(onSwitch, outColor);
        return MStatus::kSuccess;
    }

    MStatus compute(const MPlug& plug, MDataBlock& block) override {
        if (plug != outColor) return MStatus::kUnknownParameter;
        MFloatVector sum;
        for (const MObject& in : inputs()) {
            const MFloatVector v = block.inputValue(in).asFloatVector();
            sum = MFloatVector(sum.x + v.x, sum.y + v.y, sum.z + v.z);
        }
        MDataHandle out = block.outputValue(outColor);
        out.asFloatVector() = sum;
        out.setClean();
        return MStatus::kSuccess;
    }

private:
    static std::vector<std::pair<const char*, const char*>> inputNames() {
        if (Kind == 3) return {{"inputA", "ia"}, {"inputB", "ib"}};
        return {{"energy", "en"}};
    }
    static const char* switchName() {
        return Kind == 0 ? "floatTexture" : Kind == 1 ? "hdriTexture" : nullptr;
    }
    static std::vector<MObject>& inputs() {
        static std::vector<MObject> v;
        return v;
    }
    static MObject outColor;
    static MObject onSwitch;
};

template <int Kind> MObject PassThroughNode<Kind>::outColor;
template <int Kind> MObject PassThroughNode<Kind>::onSwitch;

struct TypeEntry {
    const char* name;
    unsigned int id;
    MCreatorFunction creator;
    MInitializeFunction initialize;
};

const TypeEntry kTypes[] = {
    {"QEL_floatTexture", 0x90F01, PassThroughNode<0>::creator, PassThroughNode<0>::initialize},
    {"QEL_hdriTexture", 0x90F02, PassThroughNode<1>::creator, PassThroughNode<1>::initialize},
    {"QEL_surveyShader", 0x90F03, PassThroughNode<2>::creator, PassThroughNode<2>::initialize},
    {"qelRelay", 0x90F04, PassThroughNode<3>::creator, PassThroughNode<3>::initialize},
};

} // namespace

PLUGIN_EXPORT MStatus initializePlugin(MObject obj) {
    MFnPlugin plugin(obj, "QEL test fixtures", "1.0", "Any");
    for (const TypeEntry& t : kTypes) {
        MStatus s = plugin.registerNode(t.name, t.id, t.creator, t.initialize);
        if (!s) {
            s.perror("registerNode");
            return s;
        }
    }
    return MStatus::kSuccess;
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject obj) {
    MFnPlugin plugin(obj);
    MStatus result;
    for (const TypeEntry& t : kTypes)
        if (MStatus s = plugin.deregisterNode(t.id); !s) result = s;
    return result;
}

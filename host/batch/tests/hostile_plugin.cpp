// A plug-in that acts inside every host call it gets: at each one it runs the MEL held in a
// global string variable the test script sets (empty: nothing), with the node's name in the
// global $qelHostileNode, then goes on as a well-behaved node would, touching its own node.
//   $qelHostileCompute      in compute, before it reads its input
//   $qelHostilePost         in postConstructor
//   $qelHostileDestroy      in the destructor
//   $qelHostileBroken       in connectionBroken (each end)
//   $qelHostileInitialize   in initializePlugin, before it registers its node type
//   $qelHostileUninitialize in uninitializePlugin
// qelHostile passes inColor to outColor (both colours). Asked for a child of outColor, its
// compute answers kUnknownParameter, so the host asks again for outColor. With deleteSelf on,
// its compute also deletes its own node through MGlobal::deleteNode and says how that went.
#include <maya/MDataBlock.h>
#include <maya/MDataHandle.h>
#include <maya/MFloatVector.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MGlobal.h>
#include <maya/MPlug.h>
#include <maya/MPxNode.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>

namespace {

void runHook(const char* variable, const MString& node) {
    const MString command = MString("global string $qelHostileNode; $qelHostileNode = \"") + node +
                            "\"; global string $" + variable + "; eval $" + variable + ";";
    (void)MGlobal::executeCommand(command, false, false);
}

class HostileNode : public MPxNode {
public:
    static void* creator() { return new HostileNode; }
    static MStatus initialize();
    ~HostileNode() override { runHook("qelHostileDestroy", name_); }
    void postConstructor() override {
        name_ = MFnDependencyNode(thisMObject()).name();
        runHook("qelHostilePost", name_);
        // The node it was made for must still be there.
        name_ = MFnDependencyNode(thisMObject()).name();
    }
    MStatus compute(const MPlug& plug, MDataBlock& block) override;
    MStatus connectionBroken(const MPlug& plug, const MPlug& other, bool asSource) override {
        runHook("qelHostileBroken", MFnDependencyNode(thisMObject()).name());
        name_ = MFnDependencyNode(thisMObject()).name();
        return MPxNode::connectionBroken(plug, other, asSource);
    }

    static const MTypeId id;
    static MObject inColor, outColor, deleteSelf;

private:
    MString name_;
};

const MTypeId HostileNode::id(0x0007F000, 0x50);
MObject HostileNode::inColor;
MObject HostileNode::outColor;
MObject HostileNode::deleteSelf;

MStatus HostileNode::initialize() {
    MFnNumericAttribute fn;
    MStatus status;
    inColor = fn.createColor("inColor", "ic", &status);
    CHECK_MSTATUS_AND_RETURN_IT(status);
    outColor = fn.createColor("outColor", "oc", &status);
    CHECK_MSTATUS_AND_RETURN_IT(status);
    CHECK_MSTATUS_AND_RETURN_IT(fn.setWritable(false));
    CHECK_MSTATUS_AND_RETURN_IT(fn.setStorable(false));
    deleteSelf = fn.create("deleteSelf", "ds", MFnNumericData::kBoolean, 0.0, &status);
    CHECK_MSTATUS_AND_RETURN_IT(status);
    CHECK_MSTATUS_AND_RETURN_IT(addAttribute(inColor));
    CHECK_MSTATUS_AND_RETURN_IT(addAttribute(outColor));
    CHECK_MSTATUS_AND_RETURN_IT(addAttribute(deleteSelf));
    CHECK_MSTATUS_AND_RETURN_IT(attributeAffects(deleteSelf, outColor));
    return attributeAffects(inColor, outColor);
}

MStatus HostileNode::compute(const MPlug& plug, MDataBlock& block) {
    runHook("qelHostileCompute", MFnDependencyNode(thisMObject()).name());
    // Its own node and members, as a shader asks for its name or state.
    name_ = MFnDependencyNode(thisMObject()).name();
    if (plug != outColor) return MStatus::kUnknownParameter;
    MStatus status;
    if (block.inputValue(deleteSelf, &status).asBool()) {
        MObject self = thisMObject();
        const MStatus deleted = MGlobal::deleteNode(self);
        MGlobal::displayInfo(deleted ? "MGlobal::deleteNode deleted its node"
                                     : "MGlobal::deleteNode refused to delete its node");
        name_ = MFnDependencyNode(thisMObject()).name();
    }
    MDataHandle in = block.inputValue(inColor, &status);
    CHECK_MSTATUS_AND_RETURN_IT(status);
    const MFloatVector colour = in.asFloatVector();
    MDataHandle out = block.outputValue(outColor, &status);
    CHECK_MSTATUS_AND_RETURN_IT(status);
    out.asFloatVector() = colour;
    out.setClean();
    return MStatus::kSuccess;
}

} // namespace

PLUGIN_EXPORT MStatus initializePlugin(MObject object) {
    runHook("qelHostileInitialize", "");
    MFnPlugin plugin(object, "QEL tests", "1.0", "Any");
    return plugin.registerNode("qelHostile", HostileNode::id, HostileNode::creator,
                               HostileNode::initialize);
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject object) {
    runHook("qelHostileUninitialize", "");
    MFnPlugin plugin(object);
    return plugin.deregisterNode(HostileNode::id);
}

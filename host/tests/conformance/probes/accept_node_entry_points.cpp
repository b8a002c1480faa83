// A plug-in's node and its entry points as API 500 declares them.
#include <maya/MFnPlugin.h>
#include <maya/MObject.h>
#include <maya/MPxNode.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>

class ProbeNode : public MPxNode {
public:
    static void* creator() { return new ProbeNode; }
    static MStatus initialize() { return inheritAttributesFrom("dependNode"); }
    MStatus compute(const MPlug&, MDataBlock&) override { return MS::kUnknownParameter; }
};

PLUGIN_EXPORT MStatus initializePlugin(MObject obj) {
    MFnPlugin plugin(obj, "probe", "1.0", "Any");
    char* version = MApiVersion;
    (void)version;
    return plugin.registerNode("probeNode", MTypeId(0x00081000, 0x2), ProbeNode::creator,
                               ProbeNode::initialize);
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject obj) {
    MFnPlugin plugin(obj);
    return plugin.deregisterNode(MTypeId(0x00081000, 0x2));
}

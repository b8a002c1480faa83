// A node type whose creator refuses while the environment variable QEL_PICKY_REFUSES is set:
// a creator that works when a scene is made and refuses when it is made again.
//   level: a stored number; tint: a colour input
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MObject.h>
#include <maya/MPxNode.h>
#include <maya/MStatus.h>
#include <maya/MTypeId.h>

#include <cstdlib>

namespace {

class PickyNode : public MPxNode {
public:
    static void* creator() {
        const char* refuse = std::getenv("QEL_PICKY_REFUSES");
        return refuse && *refuse ? nullptr : new PickyNode;
    }
    static MStatus initialize() {
        MFnNumericAttribute numeric;
        (void)addAttribute(numeric.create("level", "lv", MFnNumericData::kDouble, 0.0));
        (void)addAttribute(numeric.createColor("tint", "tn"));
        return MS::kSuccess;
    }

    static const MTypeId id;
};

const MTypeId PickyNode::id(0x0007F000, 0x2B);

} // namespace

PLUGIN_EXPORT MStatus initializePlugin(MObject obj) {
    MFnPlugin plugin(obj, "QEL tests", "1.0", "Any");
    return plugin.registerNode("qelPicky", PickyNode::id, PickyNode::creator,
                               PickyNode::initialize);
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject obj) {
    MFnPlugin plugin(obj);
    return plugin.deregisterNode(PickyNode::id);
}

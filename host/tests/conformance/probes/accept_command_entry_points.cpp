// A plug-in's command as API 500 declares it: doIt with its MArgList, undo, results, and its
// registration without a syntax function.
#include <maya/MArgList.h>
#include <maya/MFnPlugin.h>
#include <maya/MObject.h>
#include <maya/MPxCommand.h>
#include <maya/MStatus.h>
#include <maya/MString.h>

class ProbeCommand : public MPxCommand {
public:
    static void* creator() { return new ProbeCommand; }
    MStatus doIt(const MArgList& args) override {
        const unsigned int flag = args.flagIndex("n", "number");
        if (flag == MArgList::kInvalidArgIndex) return redoIt();
        MStatus status;
        setResult(args.asInt(flag + 1, &status));
        appendToResult(2.5);
        return status;
    }
    MStatus undoIt() override { return MS::kSuccess; }
    MStatus redoIt() override {
        clearResult();
        return MS::kSuccess;
    }
    bool isUndoable() const override { return currentResultType() != kNoArg; }
};

PLUGIN_EXPORT MStatus initializePlugin(MObject obj) {
    MFnPlugin plugin(obj, "probe", "1.0", "Any");
    return plugin.registerCommand("probeCommand", ProbeCommand::creator);
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject obj) {
    MFnPlugin plugin(obj);
    return plugin.deregisterCommand("probeCommand");
}

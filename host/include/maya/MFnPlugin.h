// Function set a plug-in uses to register what it adds to the host.
//
// Including this header in one source file of a plug-in also defines the plug-in's
// MApiVersion export, unless MNoVersionString is defined first.
#pragma once

#include <maya/MApiVersion.h>
#include <maya/MFnBase.h>
#include <maya/MPxNode.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

class QEL_HOST_API MFnPlugin : public MFnBase {
public:
    MFnPlugin();
    // Records the vendor, version and required API version the plug-in gives.
    MFnPlugin(MObject& object, const char* vendor = "Unknown", const char* version = "Unknown",
              const char* requiredApiVersion = "Any", MStatus* ReturnStatus = 0);
    ~MFnPlugin() override;
    MFn::Type type() const override;

    MString vendor(MStatus* ReturnStatus = NULL) const;
    MString version(MStatus* ReturnStatus = NULL) const;
    MString apiVersion(MStatus* ReturnStatus = NULL) const;
    MString name(MStatus* ReturnStatus = NULL) const;
    MString loadPath(MStatus* ReturnStatus = NULL) const;
    // Renames the plug-in (the name it is unloaded by); refused when another plug-in has it.
    MStatus setName(const MString& newName, bool allowRename = true);
    // Script procedures the host runs once the plug-in is loaded, and before it unloads it.
    MStatus registerUI(const MString& creationProcedure, const MString& deletionProcedure);

    // Adds a command the host's scripts run as its own; refused when a command of that name
    // exists. With a syntax function, the host reads each call by its syntax before doIt and
    // refuses one that does not fit.
    MStatus registerCommand(const MString& commandName, MCreatorFunction creatorFunction,
                            MCreateSyntaxFunction createSyntaxFunction = NULL);
    // Refused for a command this plug-in did not register. Its commands left registered go
    // with it when it is unloaded.
    MStatus deregisterCommand(const MString& commandName);
    // Only dependency nodes (MPxNode::kDependNode) are stood in.
    MStatus registerNode(const MString& typeName, const MTypeId& typeId,
                         MCreatorFunction creatorFunction, MInitializeFunction initFunction,
                         MPxNode::Type type = MPxNode::kDependNode,
                         const MString* classification = NULL);
    MStatus deregisterNode(const MTypeId& typeId);
    // A loaded plug-in by name, or the null object.
    static MObject findPlugin(const MString& pluginName);

protected:
    const char* className() const override;

private:
    MFnPlugin(const MObject& object, const char* vendor = "Unknown",
              const char* version = "Unknown", const char* requiredApiVersion = "Any",
              MStatus* ReturnStatus = 0);
    MFnPlugin& operator=(const MFnPlugin&) const;
    MFnPlugin& operator=(const MFnPlugin&);
    MFnPlugin* operator&() const;
    MFnPlugin* operator&();
};

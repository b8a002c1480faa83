// Function set a plug-in uses to register what it adds to the host.
//
// Including this header in one source file of a plug-in also defines the plug-in's
// MApiVersion export, unless MNoVersionString is defined first.
#pragma once

#include <maya/MFnBase.h>
#include <maya/MPxNode.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>

#define QEL_HOST_API_VERSION_STRING "500"

class QEL_HOST_API MFnPlugin : public MFnBase {
public:
    MFnPlugin() = default;
    explicit MFnPlugin(MObject& object, const char* vendor = "Unknown",
                       const char* version = "Unknown", const char* requiredApiVersion = "Any",
                       MStatus* ReturnStatus = nullptr);
    MFn::Type type() const override { return MFn::kPlugin; }

    MString vendor(MStatus* ReturnStatus = nullptr) const;
    MString version(MStatus* ReturnStatus = nullptr) const;
    MString apiVersion(MStatus* ReturnStatus = nullptr) const;
    MString name(MStatus* ReturnStatus = nullptr) const;
    MString loadPath(MStatus* ReturnStatus = nullptr) const;

    MStatus registerNode(const MString& typeName, const MTypeId& typeId,
                         MCreatorFunction creatorFunction, MInitializeFunction initFunction,
                         MPxNode::Type type = MPxNode::kDependNode,
                         const MString* classification = nullptr);
    MStatus deregisterNode(const MTypeId& typeId);
};

#ifndef MNoVersionString
PLUGIN_EXPORT const char MApiVersion[] = QEL_HOST_API_VERSION_STRING;
#endif

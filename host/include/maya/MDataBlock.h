// A node's values as its compute sees them.
#pragma once

#include <maya/MDataHandle.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

#include <maya/MArrayDataHandle.h>
#include <maya/MDataHandle.h>

class QEL_HOST_API MDataBlock {
public:
    virtual ~MDataBlock();
    // Brings the value up to date (pulling through connections) and gives it.
    MDataHandle inputValue(const MPlug& plug, MStatus* ReturnStatus = NULL);
    MDataHandle inputValue(const MObject& attribute, MStatus* ReturnStatus = NULL);
    // Gives the value for writing, as it stands.
    MDataHandle outputValue(const MPlug& plug, MStatus* ReturnStatus = NULL);
    MDataHandle outputValue(const MObject& attribute, MStatus* ReturnStatus = NULL);
    // An array attribute's elements; the input form brings each up to date first.
    MArrayDataHandle inputArrayValue(const MPlug& plug, MStatus* ReturnStatus = NULL);
    MArrayDataHandle inputArrayValue(const MObject& attribute, MStatus* ReturnStatus = NULL);
    MArrayDataHandle outputArrayValue(const MPlug& plug, MStatus* ReturnStatus = NULL);
    MArrayDataHandle outputArrayValue(const MObject& attribute, MStatus* ReturnStatus = NULL);
    MStatus setClean(const MPlug& plug);
    MStatus setClean(const MObject& attribute);
    bool isClean(const MPlug& plug);
    bool isClean(const MObject& attribute, MStatus* ReturnStatus = NULL);
    MDGContext context(MStatus* ReturnStatus = NULL);
    // Only the normal context is stood in; any other is refused.
    MStatus setContext(const MDGContext& context);

private:
    friend class MPxNode;
    friend class QelHostAccess;
    const char* className() const;
    MDataBlock(void* node);
    void* node_;
};

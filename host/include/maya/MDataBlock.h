// A node's values as its compute sees them.
#pragma once

#include <maya/MDataHandle.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>

class QEL_HOST_API MDataBlock {
public:
    explicit MDataBlock(qelhost::NodeImpl* node) : node_(node) {}

    // Brings the value up to date (pulling through connections) and gives it.
    MDataHandle inputValue(const MObject& attribute, MStatus* ReturnStatus = nullptr);
    MDataHandle inputValue(const MPlug& plug, MStatus* ReturnStatus = nullptr);
    // Gives the value for writing, as it stands.
    MDataHandle outputValue(const MObject& attribute, MStatus* ReturnStatus = nullptr);
    MDataHandle outputValue(const MPlug& plug, MStatus* ReturnStatus = nullptr);

    MStatus setClean(const MObject& attribute);
    MStatus setClean(const MPlug& plug);
    bool isClean(const MObject& attribute, MStatus* ReturnStatus = nullptr);

private:
    MDataHandle handleFor(qelhost::AttributeImpl* attribute, MStatus* status);

    qelhost::NodeImpl* node_;
};

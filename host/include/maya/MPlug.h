// A point on a node where an attribute's value is read, written or connected.
#pragma once

#include <maya/MDGContext.h>
#include <maya/MIntArray.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

class MAngle;
class MDistance;
class MTime;

class QEL_HOST_API MPlug {
public:
    enum MValueSelector { kAll = 0, kNonDefault = 1, kChanged = 2, kLastAttrSelector = 3 };
    enum FreeToChangeState {
        kFreeToChange = 0,
        kNotFreeToChange = 1,
        kChildrenNotFreeToChange = 2
    };

    MPlug() = default;
    MPlug(const MPlug& other) = default;
    MPlug(const MObject& node, const MObject& attribute);
    ~MPlug() = default;

    MStatus setAttribute(MObject& attribute);
    MObject attribute(MStatus* ReturnStatus = NULL) const;
    MObject node(MStatus* ReturnStatus = NULL) const;
    // "node.attribute" with the attribute's long name ("node.array[3].child" inside arrays).
    MString name(MStatus* ReturnStatus = NULL) const;
    // The attribute's short name (long with useLongNames), with the node name when asked.
    MString partialName(bool includeNodeName = false, bool includeNonMandatoryIndices = false,
                        bool includeInstancedIndices = false, bool useAlias = false,
                        bool useFullAttributePath = false, bool useLongNames = false,
                        MStatus* ReturnStatus = NULL) const;
    bool isNetworked(MStatus* ReturnStatus = NULL) const;
    bool isArray(MStatus* ReturnStatus = NULL) const;
    bool isElement(MStatus* ReturnStatus = NULL) const;
    bool isCompound(MStatus* ReturnStatus = NULL) const;
    bool isChild(MStatus* ReturnStatus = NULL) const;
    bool isProcedural(MStatus* ReturnStatus = NULL) const;
    unsigned int logicalIndex(MStatus* ReturnStatus = NULL) const;
    MStatus selectAncestorLogicalIndex(unsigned int index,
                                       const MObject& attribute = MObject::kNullObj);
    unsigned int numElements(MStatus* ReturnStatus = NULL) const;
    unsigned int evaluateNumElements(MStatus* ReturnStatus = NULL);
    // The logical indices of the elements the array has, in physical order; their count.
    unsigned int getExistingArrayAttributeIndices(MIntArray& indices, MStatus* ReturnStatus = NULL);
    unsigned int numChildren(MStatus* ReturnStatus = NULL) const;
    unsigned int numConnectedElements(MStatus* ReturnStatus = NULL) const;
    unsigned int numConnectedChildren(MStatus* ReturnStatus = NULL) const;
    MPlug child(MObject& attribute, MStatus* ReturnStatus = NULL) const;
    MPlug child(unsigned int index, MStatus* ReturnStatus = NULL) const;
    MPlug parent(MStatus* ReturnStatus = NULL) const;
    MPlug array(MStatus* ReturnStatus = NULL) const;
    // Makes the element when the array has none at the index.
    MPlug elementByLogicalIndex(unsigned int index, MStatus* ReturnStatus = NULL) const;
    MPlug elementByPhysicalIndex(unsigned int index, MStatus* ReturnStatus = NULL) const;
    MPlug connectionByPhysicalIndex(unsigned int index, MStatus* ReturnStatus = NULL) const;
    // asDst: the plugs feeding this one; asSrc: the plugs this one feeds.
    bool connectedTo(MPlugArray& array, bool asDst, bool asSrc, MStatus* ReturnStatus = NULL) const;
    bool isConnected(MStatus* ReturnStatus = NULL) const;
    bool isKeyable(MStatus* ReturnStatus = NULL) const;
    MStatus setKeyable(bool keyable);
    bool isLocked(MStatus* ReturnStatus = NULL) const;
    MStatus setLocked(bool locked);
    bool isNull(MStatus* ReturnStatus = NULL) const;
    // "node.attribute" with the attribute's short name.
    MString info(MStatus* ReturnStatus = NULL) const;
    bool isFromReferencedFile(MStatus* ReturnStatus = NULL) const;
    MPlug::FreeToChangeState isFreeToChange(bool checkParents = true, bool checkChildren = true,
                                            MStatus* ReturnStatus = NULL) const;

    MStatus getValue(double& value, MDGContext& context = MDGContext::fsNormal) const;
    // Unit attributes' values as their unit classes; another unit type is kInvalidParameter.
    MStatus getValue(MDistance& value, MDGContext& context = MDGContext::fsNormal) const;
    MStatus getValue(MAngle& value, MDGContext& context = MDGContext::fsNormal) const;
    MStatus getValue(MTime& value, MDGContext& context = MDGContext::fsNormal) const;
    MStatus getValue(float& value, MDGContext& context = MDGContext::fsNormal) const;
    MStatus getValue(int& value, MDGContext& context = MDGContext::fsNormal) const;
    MStatus getValue(short& value, MDGContext& context = MDGContext::fsNormal) const;
    MStatus getValue(bool& value, MDGContext& context = MDGContext::fsNormal) const;
    MStatus getValue(char& value, MDGContext& context = MDGContext::fsNormal) const;
    MStatus getValue(MString& value, MDGContext& context = MDGContext::fsNormal) const;
    // A typed attribute's value as a new data object of its type.
    MStatus getValue(MObject& data, MDGContext& context = MDGContext::fsNormal) const;

    MStatus setValue(MDataHandle& value);
    MStatus setValue(double value);
    MStatus setValue(MDistance& value);
    MStatus setValue(MAngle& value);
    MStatus setValue(MTime& value);
    MStatus setValue(float value);
    MStatus setValue(int value);
    MStatus setValue(short value);
    MStatus setValue(bool value);
    MStatus setValue(char value);
    MStatus setValue(MString& value);
    MStatus setValue(const char* value);
    // Stores a copy of a data object of the attribute's type.
    MStatus setValue(MObject& data);

    MPlug& operator=(const MPlug& other) = default;
    MPlug operator[](MObject& attribute) const;
    MPlug operator[](unsigned int index) const;
    bool operator!() const;
    bool operator==(const MPlug& other) const;
    // Compares the plug's attribute with an attribute handle (an element's is its array's).
    bool operator==(const MObject& attribute) const;
    bool operator!=(const MPlug& other) const;
    bool operator!=(const MObject& attribute) const;
    // The plug's attribute.
    operator MObject() const; // NOLINT: implicit, as the host's

private:
    friend class QelHostAccess;
    const char* className() const;
    MPlug(const void*, bool);
    MObject node_;
    MObject attribute_;
    unsigned int index_ = 0xffffffffu; // an element's logical index; all bits set: none
};

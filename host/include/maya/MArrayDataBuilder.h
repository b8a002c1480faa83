// Builds the elements of an array attribute's value, to be handed to
// MArrayDataHandle::set; it holds its own copy until then.
#pragma once

#include <maya/MStatus.h>
#include <maya/MTypes.h>

#include <maya/MArrayDataHandle.h>
#include <maya/MDataHandle.h>

class MArrayDataHandle;
class MObject;

class QEL_HOST_API MArrayDataBuilder {
public:
    // An empty builder for the array attribute (one added to a node type); the count is a
    // size hint.
    MArrayDataBuilder(const MObject& attribute, unsigned int numElements,
                      MStatus* ReturnStatus = NULL);
    // A new element after the last logical index (0 when empty).
    MDataHandle addLast(MStatus* ReturnStatus = NULL);
    // The element at a logical index, made when missing.
    MDataHandle addElement(unsigned int index, MStatus* ReturnStatus = NULL);
    // Arrays do not nest in the stand-in: always kFailure.
    MArrayDataHandle addLastArray(MStatus* ReturnStatus = NULL);
    MArrayDataHandle addElementArray(unsigned int index, MStatus* ReturnStatus = NULL);
    MStatus removeElement(unsigned int index);
    unsigned int elementCount(MStatus* ReturnStatus = NULL) const;
    // Size hints: the stand-in grows as elements are added.
    MStatus growArray(unsigned int amount);
    MStatus setGrowSize(unsigned int size);
    // Copies share the elements being built.
    MArrayDataBuilder(const MArrayDataBuilder& other);
    MArrayDataBuilder& operator=(const MArrayDataBuilder& other);
    ~MArrayDataBuilder();

private:
    friend class MArrayDataHandle;
    friend class QelHostAccess;
    const char* className() const;
    MArrayDataBuilder();
    MArrayDataBuilder(void* data);
    void* data_;
};

// Access to the elements of an array attribute inside a node's data block, one element at a
// time in the order of their logical indices.
#pragma once

// The host's header brings in the C string functions; plug-ins written against it use them.
#include <string.h>

#include <maya/MStatus.h>
#include <maya/MTypes.h>

#include <maya/MArrayDataBuilder.h>
#include <maya/MDataHandle.h>

class MArrayDataBuilder;

class QEL_HOST_API MArrayDataHandle {
public:
    // From the handle of an array attribute (MDataBlock::inputValue of the array).
    MArrayDataHandle(const MDataHandle& array, MStatus* ReturnStatus = NULL);
    // The element the handle stands on; inputValue brings it up to date first.
    MDataHandle inputValue(MStatus* ReturnStatus = NULL);
    MDataHandle outputValue(MStatus* ReturnStatus = NULL);
    // Arrays do not nest in the stand-in: always kFailure.
    MArrayDataHandle inputArrayValue(MStatus* ReturnStatus = NULL);
    MArrayDataHandle outputArrayValue(MStatus* ReturnStatus = NULL);
    // To the next element; kFailure after the last.
    MStatus next();
    unsigned int elementCount(MStatus* ReturnStatus = NULL);
    // The logical index of the element the handle stands on.
    unsigned int elementIndex(MStatus* ReturnStatus = NULL);
    // To the element of this logical index; kInvalidParameter when there is none.
    MStatus jumpToElement(unsigned int index);
    MStatus setClean();
    // The array and every element clean.
    MStatus setAllClean();
    // A builder holding a copy of the elements, to change and give back with set().
    MArrayDataBuilder builder(MStatus* ReturnStatus = NULL);
    // The array becomes the builder's elements (connected elements stay).
    MStatus set(MArrayDataBuilder& builder);
    MArrayDataHandle(const MArrayDataHandle& other);
    MArrayDataHandle& operator=(const MArrayDataHandle& other);

private:
    friend class MDataBlock;
    friend class MArrayDataBuilder;
    friend class QelHostAccess;
    const char* className() const;
    MArrayDataHandle(void* node);
    MArrayDataHandle();
    void* node_;
    void* attribute_;
    unsigned int position_; // the physical index of the element stood on
};

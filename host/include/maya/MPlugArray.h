// An array of plugs.
#pragma once

#include <maya/MStatus.h>
#include <maya/MTypes.h>

class QEL_HOST_API MPlugArray {
public:
    MPlugArray();
    MPlugArray(const MPlugArray& other);
    MPlugArray(const MPlug* plugs, unsigned int count);
    ~MPlugArray();

    MPlug operator[](unsigned int index) const;
    MPlug operator[](unsigned int index);
    MPlugArray& operator=(const MPlugArray& other);
    // Replaces element `index`; fails when there is none.
    MStatus set(const MPlug& plug, unsigned int index);
    MStatus setLength(unsigned int length);
    unsigned int length() const;
    MStatus remove(unsigned int index);
    // Inserts before element `index` (at the end when `index` is the length).
    MStatus insert(const MPlug& plug, unsigned int index);
    MStatus append(const MPlug& plug);
    MStatus clear();
    // Copies the elements into `array`, which holds at least length() of them.
    MStatus get(MPlug* array) const;
    void setSizeIncrement(unsigned int increment);
    unsigned int sizeIncrement() const;

private:
    friend class MPlug;
    friend class QelHostAccess; // the host library's own view of its objects
    MPlugArray(void*);
    static const char* className();
    struct Items;
    Items* items_; // null when empty
    unsigned int increment_;
};

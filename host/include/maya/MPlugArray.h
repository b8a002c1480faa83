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
    unsigned int length() const { return length_; }
    MStatus remove(unsigned int index);
    // Inserts before element `index` (at the end when `index` is the length).
    MStatus insert(const MPlug& plug, unsigned int index);
    MStatus append(const MPlug& plug);
    MStatus clear() {
        if (length_) dropAll();
        return MStatus::kSuccess;
    }
    // Copies the elements into `array`, which holds at least length() of them.
    MStatus get(MPlug* array) const;
    void setSizeIncrement(unsigned int increment);
    unsigned int sizeIncrement() const;

private:
    friend class MPlug;
    friend class QelHostAccess; // the host library's own view of its objects
    MPlugArray(void*);
    static const char* className();
    // Lets go of every plug.
    void dropAll();
    // Room for at least `count` plugs, those held kept.
    void reserve(unsigned int count);
    // The plugs, made in place in one block that emptying keeps: plug-ins walking the graph
    // fill the same arrays on every step. Null until the first plug.
    MPlug* plugs_;
    // The length, kept here so that asking for it, or emptying an empty array, costs no
    // call: plug-ins walking the graph do both on every step.
    unsigned int length_;
    unsigned int capacity_;
    unsigned int increment_;
};

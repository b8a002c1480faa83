// The arguments a command is given, in order: flags as written ("-name", dash included), then
// their values and the command's own arguments, each read as the type the command expects.
#pragma once

#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypes.h>

class MAngle;
class MDistance;
class MDoubleArray;
class MIntArray;
class MMatrix;
class MPoint;
class MTime;
class MVector;

class QEL_HOST_API MArgList {
public:
    // What flagIndex gives for a flag that is not there.
    static const unsigned int kInvalidArgIndex;

    MArgList();
    MArgList(const MArgList& other);
    ~MArgList();

    unsigned int length(MStatus* ReturnStatus = NULL) const;
    // A number (non-zero is true) or true/false, on/off, yes/no.
    bool asBool(unsigned int index, MStatus* ReturnStatus = NULL) const;
    // A whole number, in range.
    int asInt(unsigned int index, MStatus* ReturnStatus = NULL) const;
    double asDouble(unsigned int index, MStatus* ReturnStatus = NULL) const;
    // Any argument, as written.
    MString asString(unsigned int index, MStatus* ReturnStatus = NULL) const;
    // A number in the units the user works in (MDistance::uiUnit() and its kin).
    MDistance asDistance(unsigned int index, MStatus* ReturnStatus = NULL) const;
    MAngle asAngle(unsigned int index, MStatus* ReturnStatus = NULL) const;
    MTime asTime(unsigned int index, MStatus* ReturnStatus = NULL) const;
    // `numElements` numbers from `index`, which moves past them on success.
    MVector asVector(unsigned int& index, unsigned int numElements = 3,
                     MStatus* ReturnStatus = NULL) const;
    MPoint asPoint(unsigned int& index, unsigned int numElements = 3,
                   MStatus* ReturnStatus = NULL) const;

    MStatus get(unsigned int index, bool& ret) const;
    MStatus get(unsigned int index, int& ret) const;
    MStatus get(unsigned int index, double& ret) const;
    MStatus get(unsigned int index, MString& ret) const;
    MStatus get(unsigned int index, MDistance& ret) const;
    MStatus get(unsigned int index, MAngle& ret) const;
    MStatus get(unsigned int index, MTime& ret) const;
    MStatus get(unsigned int& index, MVector& ret, unsigned int numElements = 3) const;
    MStatus get(unsigned int& index, MPoint& ret, unsigned int numElements = 3) const;
    // Sixteen numbers, row by row.
    MStatus get(unsigned int& index, MMatrix& ret) const;
    // The arguments from `index` up to the next flag or the end; `index` moves past them.
    MStatus get(unsigned int& index, MIntArray& ret) const;
    MStatus get(unsigned int& index, MDoubleArray& ret) const;
    MStatus get(unsigned int& index, MStringArray& ret) const;

    MArgList& operator=(const MArgList& other);

    // The index of the flag given by its short or long name (without the dash), or
    // kInvalidArgIndex.
    unsigned int flagIndex(const char* shortFlag, const char* longFlag = NULL) const;

    MStatus addArg(bool arg);
    MStatus addArg(int arg);
    MStatus addArg(double arg);
    MStatus addArg(const MString& arg);
    MStatus addArg(const MDistance& arg);
    MStatus addArg(const MAngle& arg);
    MStatus addArg(const MTime& arg);
    MStatus addArg(const MVector& arg);
    MStatus addArg(const MPoint& arg);

private:
    const char* className() const;
    // The host's arguments: `count` strings at `texts`.
    MArgList(const void* texts, unsigned int count);
    friend class QelHostAccess;
    struct Items;
    Items* items_;
};

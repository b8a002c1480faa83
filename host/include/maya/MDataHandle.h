// Access to one attribute's value inside a node's data block.
#pragma once

// The host's header brings in the C string functions; plug-ins written against it use them.
#include <string.h>

#include <maya/MFnData.h>
#include <maya/MFnNumericData.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MTypeId.h>
#include <maya/MTypes.h>

class MFloatMatrix;
class MMatrix;
class MTime;
class MVector;

class QEL_HOST_API MDataHandle {
public:
    MDataHandle()
        : node_(nullptr), attribute_(nullptr), index_(0xffffffffu), value_(nullptr),
          stored_(kNotStored) {}
    bool isNumeric() const;
    MFnNumericData::Type numericType() const;
    MFnData::Type type() const;
    MTypeId typeId() const;
    // The value as a data object (typed attributes): for the array kinds the node's own, so
    // writes through it are kept; a copy for strings and matrices; null for numbers.
    MObject data();
    // Copies the value of another handle of the same shape.
    MStatus copy(const MDataHandle& source);
    // Marks the value as up to date, so the next read does not recompute it.
    void setClean();

    // References to the stored value. An accessor that does not match the attribute's
    // numeric type gives a converted copy: writes through it are not kept.
    bool& asBool() const;
    char& asChar() const;
    unsigned char& asUChar() const;
    short& asShort() const;
    int& asLong() const;
    int& asInt() const;
    float& asFloat() const;
    double& asDouble() const;
    // Two- and three-value compounds; only three-float compounds keep writes through these.
    short2& asShort2() const;
    long2& asLong2() const;
    int2& asInt2() const;
    float2& asFloat2() const;
    double2& asDouble2() const;
    short3& asShort3() const;
    long3& asLong3() const;
    int3& asInt3() const;
    float3& asFloat3() const;
    double3& asDouble3() const;
    MFloatVector& asFloatVector() const;
    MString& asString() const;
    // A three-value compound as doubles; writes through it are not kept (use set).
    MVector& asVector() const;
    // A matrix attribute's value; the float form is a copy whose writes are not kept.
    MMatrix& asMatrix() const;
    MFloatMatrix& asFloatMatrix() const;
    // A time attribute's value, in the UI time unit.
    MTime asTime() const;

    void set(bool value);
    void set(char value);
    void set(short value);
    void set(int value);
    void set(float value);
    void set(double value);
    void set(const MFloatVector& value);
    void set(short a, short b);
    void set(int a, int b);
    void set(float a, float b);
    void set(double a, double b);
    void set(short a, short b, short c);
    void set(int a, int b, int c);
    void set(float a, float b, float c);
    void set(double a, double b, double c);
    void set(const MString& value);
    void set(const MVector& value);
    void set(const MMatrix& value);
    void set(const MFloatMatrix& value);
    void set(const MTime& value);
    // Stores a copy of a data object of the attribute's type; kInvalidParameter otherwise.
    MStatus set(const MObject& data);

    MDataHandle child(const MPlug& plug);
    MDataHandle child(const MObject& attribute);
    MDataHandle& operator=(const MDataHandle& other) = default;
    MDataHandle(const MDataHandle& other) = default;

private:
    friend class MDataBlock;
    friend class MArrayDataBuilder;
    friend class MArrayDataHandle;
    friend class MItGeometry;
    friend class QelHostAccess;
    const char* className() const;
    MDataHandle(void*);
    MPtrBase* node_;
    MPtrBase* attribute_;
    unsigned int index_; // the element's logical index inside its array; all bits set: none
    // Where the value lives when it is stored as the type asked for (a compute's usual read),
    // so the accessors below read it without a look-up; otherwise they ask the host.
    enum : unsigned char {
        kNotStored,
        kStoredBool,
        kStoredInt,
        kStoredFloat,
        kStoredDouble,
        kStoredVector
    };
    void* value_;
    unsigned char stored_;
    bool& lookUpBool() const;
    int& lookUpInt() const;
    float& lookUpFloat() const;
    double& lookUpDouble() const;
    MFloatVector& lookUpFloatVector() const;
};

inline bool& MDataHandle::asBool() const {
    return stored_ == kStoredBool ? *static_cast<bool*>(value_) : lookUpBool();
}
inline int& MDataHandle::asInt() const {
    return stored_ == kStoredInt ? *static_cast<int*>(value_) : lookUpInt();
}
inline int& MDataHandle::asLong() const {
    return asInt();
}
inline float& MDataHandle::asFloat() const {
    return stored_ == kStoredFloat ? *static_cast<float*>(value_) : lookUpFloat();
}
inline double& MDataHandle::asDouble() const {
    return stored_ == kStoredDouble ? *static_cast<double*>(value_) : lookUpDouble();
}
inline MFloatVector& MDataHandle::asFloatVector() const {
    return stored_ == kStoredVector ? *static_cast<MFloatVector*>(value_) : lookUpFloatVector();
}

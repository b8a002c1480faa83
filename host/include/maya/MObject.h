// Handle to a host object: a node, an attribute or a plug-in.
#pragma once

#include <maya/MFn.h>
#include <maya/MTypes.h>

class QEL_HOST_API MObject {
public:
    MObject() : ptr_(nullptr) {}
    MObject(const MObject& other);
    ~MObject();

    bool hasFn(MFn::Type type) const;
    bool isNull() const { return ptr_ == nullptr; }
    MFn::Type apiType() const;
    const char* apiTypeStr() const;
    bool operator==(const MObject& other) const { return ptr_ == other.ptr_; }
    bool operator!=(const MObject& other) const { return ptr_ != other.ptr_; }
    MObject& operator=(const MObject& other);

    static MObject kNullObj;

private:
    friend class QelHostAccess; // the host library's own view of its objects
    MPtrBase* ptr_;             // the host object, kept alive by the handle
};

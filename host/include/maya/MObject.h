// Handle to a host object: a node, an attribute or a plug-in.
#pragma once

// The host's header brings in C standard input and output; plug-ins written against it use it.
#include <stdio.h>

#include <maya/MFn.h>
#include <maya/MTypes.h>

class QEL_HOST_API MObject {
public:
    MObject() : ptr_(nullptr), count_(nullptr) {}
    MObject(const MObject& other) : ptr_(other.ptr_), count_(other.count_) {
        if (count_) ++*count_;
    }
    ~MObject() {
        if (count_ && --*count_ == 0) destroy(ptr_);
    }

    bool hasFn(MFn::Type type) const;
    bool isNull() const { return ptr_ == nullptr; }
    MFn::Type apiType() const;
    const char* apiTypeStr() const;
    bool operator==(const MObject& other) const { return ptr_ == other.ptr_; }
    bool operator!=(const MObject& other) const { return ptr_ != other.ptr_; }
    MObject& operator=(const MObject& other) {
        if (other.count_) ++*other.count_;
        if (count_ && --*count_ == 0) destroy(ptr_);
        ptr_ = other.ptr_;
        count_ = other.count_;
        return *this;
    }

    static MObject kNullObj;

private:
    friend class QelHostAccess; // the host library's own view of its objects
    // Deletes the host object when its last handle goes.
    static void destroy(MPtrBase* ptr);
    MPtrBase* ptr_; // the host object, kept alive by the handle
    long* count_;   // the object's count of handles (null with no object)
};

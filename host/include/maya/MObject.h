// Handle to a host object: a node, an attribute or a plug-in.
#pragma once

#include <maya/MFn.h>
#include <maya/MTypes.h>

namespace qelhost {

// What every host object shares: a count of the handles that keep it. The host is used
// from one thread at a time, so the count is a plain one.
class QEL_HOST_API Counted {
public:
    Counted() = default;
    virtual ~Counted();
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;

    void retain() const noexcept { ++handles_; }
    void release() const noexcept {
        if (--handles_ == 0) delete this;
    }

private:
    mutable long handles_ = 0;
};

struct ObjectImpl;

} // namespace qelhost

class QEL_HOST_API MObject {
public:
    MObject() = default;
    // Stand-in extension: a handle to a host-side object (kept alive by the handle).
    explicit MObject(qelhost::ObjectImpl* impl);
    MObject(const MObject& other) noexcept : impl_(other.impl_), counted_(other.counted_) {
        if (counted_) counted_->retain();
    }
    MObject(MObject&& other) noexcept : impl_(other.impl_), counted_(other.counted_) {
        other.impl_ = nullptr;
        other.counted_ = nullptr;
    }
    MObject& operator=(const MObject& other) noexcept {
        if (other.counted_) other.counted_->retain();
        if (counted_) counted_->release();
        impl_ = other.impl_;
        counted_ = other.counted_;
        return *this;
    }
    MObject& operator=(MObject&& other) noexcept {
        if (this != &other) {
            if (counted_) counted_->release();
            impl_ = other.impl_;
            counted_ = other.counted_;
            other.impl_ = nullptr;
            other.counted_ = nullptr;
        }
        return *this;
    }
    ~MObject() {
        if (counted_) counted_->release();
    }

    bool isNull() const { return impl_ == nullptr; }
    MFn::Type apiType() const;
    bool hasFn(MFn::Type type) const;

    bool operator==(const MObject& other) const { return impl_ == other.impl_; }
    bool operator!=(const MObject& other) const { return impl_ != other.impl_; }

    static const MObject kNullObj;

    // Stand-in extension: the host-side object behind the handle.
    qelhost::ObjectImpl* impl() const { return impl_; }

private:
    qelhost::ObjectImpl* impl_ = nullptr;
    const qelhost::Counted* counted_ = nullptr; // the same object, seen as counted
};

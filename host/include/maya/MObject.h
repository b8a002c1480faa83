// Handle to a host object: a node, an attribute or a plug-in.
#pragma once

#include <maya/MFn.h>
#include <maya/MTypes.h>

#include <memory>

namespace qelhost {
struct ObjectImpl;
}

class QEL_HOST_API MObject {
public:
    MObject() = default;
    explicit MObject(std::shared_ptr<qelhost::ObjectImpl> impl) : impl_(std::move(impl)) {}

    bool isNull() const { return impl_ == nullptr; }
    MFn::Type apiType() const;
    bool hasFn(MFn::Type type) const;

    bool operator==(const MObject& other) const { return impl_ == other.impl_; }
    bool operator!=(const MObject& other) const { return impl_ != other.impl_; }

    static const MObject kNullObj;

    // Stand-in extension: the host-side object behind the handle.
    const std::shared_ptr<qelhost::ObjectImpl>& impl() const { return impl_; }

private:
    std::shared_ptr<qelhost::ObjectImpl> impl_;
};

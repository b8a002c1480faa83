// A handle that can tell whether its object is still alive, and hash it.
#pragma once

#include <maya/MObject.h>

class QEL_HOST_API MObjectHandle {
public:
    MObjectHandle() = default;
    MObjectHandle(const MObject& object) : object_(object) {} // NOLINT: implicit as in the host API

    bool isValid() const;
    bool isAlive() const { return isValid(); }
    const MObject& objectRef() const { return object_; }
    MObject object() const { return object_; }
    // Equal objects have equal codes; different objects may share one.
    unsigned int hashCode() const;

    bool operator==(const MObjectHandle& other) const { return object_ == other.object_; }
    bool operator!=(const MObjectHandle& other) const { return object_ != other.object_; }

private:
    MObject object_;
};

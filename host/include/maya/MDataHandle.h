// Access to one attribute's value inside a node's data block.
#pragma once

#include <maya/MFloatVector.h>
#include <maya/MStatus.h>
#include <maya/MString.h>

namespace qelhost {
class NodeImpl;
struct AttributeImpl;
} // namespace qelhost

class QEL_HOST_API MDataHandle {
public:
    MDataHandle() = default;
    MDataHandle(qelhost::NodeImpl* node, const qelhost::AttributeImpl* attribute)
        : node_(node), attribute_(attribute) {}

    bool isNull() const { return node_ == nullptr; }

    bool& asBool() const;
    int& asInt() const;
    int& asLong() const { return asInt(); }
    float& asFloat() const;
    double& asDouble() const;
    MFloatVector& asFloatVector() const;
    MString& asString() const;

    void set(bool value) const { asBool() = value; }
    void set(int value) const { asInt() = value; }
    void set(float value) const { asFloat() = value; }
    void set(double value) const { asDouble() = value; }
    void set(const MFloatVector& value) const { asFloatVector() = value; }
    void set(const MString& value) const { asString() = value; }
    void set3Float(float x, float y, float z) const { asFloatVector() = MFloatVector(x, y, z); }

    // Marks the value as up to date, so the next read does not recompute it.
    void setClean() const;

private:
    qelhost::NodeImpl* node_ = nullptr;
    const qelhost::AttributeImpl* attribute_ = nullptr;
};

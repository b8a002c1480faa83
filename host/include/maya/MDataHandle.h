// Access to one attribute's value inside a node's data block.
#pragma once

#include <maya/MFloatVector.h>
#include <maya/MStatus.h>
#include <maya/MString.h>

namespace qelhost {
class NodeImpl;
struct AttributeImpl;
// The type an attribute's value is stored as (host-internal).
enum class ValueKind : unsigned char { None, Bool, Int, Float, Double, Vector, String };
} // namespace qelhost

class QEL_HOST_API MDataHandle {
public:
    MDataHandle() = default;
    MDataHandle(qelhost::NodeImpl* node, const qelhost::AttributeImpl* attribute)
        : node_(node), attribute_(attribute) {}

    bool isNull() const { return node_ == nullptr; }

    // The value itself when the type asked for is the one the attribute stores (the usual
    // case, and a compute's hot path); otherwise a converted copy.
    bool& asBool() const {
        return kind_ == qelhost::ValueKind::Bool ? *static_cast<bool*>(value_) : convertedBool();
    }
    int& asInt() const {
        return kind_ == qelhost::ValueKind::Int ? *static_cast<int*>(value_) : convertedInt();
    }
    int& asLong() const { return asInt(); }
    float& asFloat() const {
        return kind_ == qelhost::ValueKind::Float ? *static_cast<float*>(value_) : convertedFloat();
    }
    double& asDouble() const {
        return kind_ == qelhost::ValueKind::Double ? *static_cast<double*>(value_)
                                                   : convertedDouble();
    }
    MFloatVector& asFloatVector() const {
        return kind_ == qelhost::ValueKind::Vector ? *static_cast<MFloatVector*>(value_)
                                                   : convertedVector();
    }
    MString& asString() const {
        return kind_ == qelhost::ValueKind::String ? *static_cast<MString*>(value_)
                                                   : convertedString();
    }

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
    friend class MDataBlock;

    bool& convertedBool() const;
    int& convertedInt() const;
    float& convertedFloat() const;
    double& convertedDouble() const;
    MFloatVector& convertedVector() const;
    MString& convertedString() const;

    qelhost::NodeImpl* node_ = nullptr;
    const qelhost::AttributeImpl* attribute_ = nullptr;
    // The attribute's own stored value, looked up once by the block, and its type.
    void* value_ = nullptr;
    qelhost::ValueKind kind_ = qelhost::ValueKind::None;
};

// Numeric identifier of a node type.
#pragma once

#include <maya/MStatus.h>
#include <maya/MTypes.h>

class QEL_HOST_API MTypeId {
public:
    MTypeId() : id_(0) {}
    ~MTypeId() = default;
    MTypeId(unsigned int id) : id_(id) {} // NOLINT: implicit, as the host's
    // A type id from a registered prefix (the upper 24 bits) and an id within it (the low 8).
    MTypeId(unsigned int prefix, unsigned int id) : id_((prefix << 8) | (id & 0xffu)) {}
    MTypeId(const MTypeId& other) = default;
    MTypeId& operator=(const MTypeId& other) = default;
    bool operator==(const MTypeId& other) const { return id_ == other.id_; }
    bool operator!=(const MTypeId& other) const { return id_ != other.id_; }
    unsigned int id(MStatus* ReturnStatus = NULL) const;

private:
    static const char* className();
    unsigned int id_;
};

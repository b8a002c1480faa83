// Numeric identifier of a node type.
#pragma once

#include <maya/MTypes.h>

class QEL_HOST_API MTypeId {
public:
    MTypeId() = default;
    MTypeId(unsigned int id) : id_(id) {} // NOLINT: implicit as in the host API
    unsigned int id() const { return id_; }
    bool operator==(const MTypeId& other) const { return id_ == other.id_; }
    bool operator!=(const MTypeId& other) const { return id_ != other.id_; }

private:
    unsigned int id_ = 0;
};

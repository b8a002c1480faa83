// An array of plugs.
#pragma once

#include <maya/MPlug.h>

#include <vector>

class QEL_HOST_API MPlugArray {
public:
    MPlugArray() = default;
    unsigned int length() const { return static_cast<unsigned int>(plugs_.size()); }
    MStatus append(const MPlug& plug) {
        plugs_.push_back(plug);
        return MStatus::kSuccess;
    }
    MStatus clear() {
        plugs_.clear();
        return MStatus::kSuccess;
    }
    MPlug& operator[](unsigned int index) { return plugs_[index]; }
    const MPlug& operator[](unsigned int index) const { return plugs_[index]; }

private:
    std::vector<MPlug> plugs_;
};

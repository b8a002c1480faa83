// An array of host strings.
#pragma once

#include <maya/MStatus.h>
#include <maya/MString.h>

#include <vector>

class QEL_HOST_API MStringArray {
public:
    MStringArray() = default;
    unsigned int length() const { return static_cast<unsigned int>(items_.size()); }
    MStatus append(const MString& item) {
        items_.push_back(item);
        return MStatus::kSuccess;
    }
    MStatus clear() {
        items_.clear();
        return MStatus::kSuccess;
    }
    MStatus setLength(unsigned int length) {
        items_.resize(length);
        return MStatus::kSuccess;
    }
    MString& operator[](unsigned int index) { return items_[index]; }
    const MString& operator[](unsigned int index) const { return items_[index]; }

private:
    std::vector<MString> items_;
};

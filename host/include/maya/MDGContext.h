// Evaluation context; the stand-in evaluates at the normal context only.
#pragma once

#include <maya/MStatus.h>
#include <maya/MTypes.h>

class QEL_HOST_API MDGContext {
public:
    MDGContext() : normal_(true) {}
    MDGContext(const MDGContext& other) = default;
    ~MDGContext() = default;
    bool isNormal(MStatus* ReturnStatus = NULL) const;
    MDGContext& operator=(const MDGContext& other) = default;

    static MDGContext fsNormal;

private:
    friend class MPlug;
    friend class MDataBlock;
    const char* className() const;
    MDGContext(const void*);
    bool normal_;
};

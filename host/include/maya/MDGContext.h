// Evaluation context; the stand-in evaluates at the normal context only.
#pragma once

#include <maya/MTypes.h>

class QEL_HOST_API MDGContext {
public:
    MDGContext() = default;
    bool isNormal() const { return true; }
    static MDGContext fsNormal;
};

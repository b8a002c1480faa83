// Base of the function sets that operate on host objects.
#pragma once

#include <maya/MFn.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>

class QEL_HOST_API MFnBase {
public:
    MFnBase() = default;
    virtual ~MFnBase() = default;
    MFnBase(const MFnBase&) = default;
    MFnBase& operator=(const MFnBase&) = default;

    virtual MFn::Type type() const { return MFn::kBase; }
    MObject object(MStatus* ReturnStatus = nullptr) const;
    virtual MStatus setObject(const MObject& object);
    bool hasObj(const MObject& object) const;

protected:
    MObject object_;
};

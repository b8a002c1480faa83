// Base of the function sets that operate on host objects.
#pragma once

#include <maya/MFn.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

class QEL_HOST_API MFnBase {
public:
    MFnBase(const MFnBase& other); // NOLINT: as the implicit one, with the handle counted
    virtual ~MFnBase();
    virtual MFn::Type type() const;
    bool hasObj(MFn::Type type) const;
    bool hasObj(const MObject& object) const;
    MObject object(MStatus* ReturnStatus = NULL) const;
    virtual MStatus setObject(MObject& object);
    virtual MStatus setObject(const MObject& object);

protected:
    MFnBase();
    virtual const char* className() const;
    void setPtr(MPtrBase* ptr);
    void setPtr(const MPtrBase* ptr);
    void setPtrNull();
    virtual bool objectChanged(MFn::Type type, MStatus* ReturnStatus);

private:
    friend class QelHostAccess;
    MPtrBase* ptr_; // the object worked on, kept alive as by an MObject handle
    long* count_;

    MFnBase& operator=(const MFnBase&) const;
    MFnBase& operator=(const MFnBase&);
    MFnBase* operator&() const;
    MFnBase* operator&();
};

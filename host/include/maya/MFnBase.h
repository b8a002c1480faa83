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

// The members a function set declares for itself, for a plug-in that derives a function set of
// its own (and defines them). Each macro leaves the class public.
//
// declareMinimalMFn: what every function set has: its type, destructor and class name
// (overriding MFnBase's), and its address and assignment refused, as for the host's own.
#define declareMinimalMFn(MFnClass)                                                                \
private:                                                                                           \
    MFnClass& operator=(const MFnClass&) const;                                                    \
    MFnClass& operator=(const MFnClass&);                                                          \
    MFnClass* operator&() const;                                                                   \
    MFnClass* operator&();                                                                         \
                                                                                                   \
protected:                                                                                         \
    const char* className() const override;                                                        \
                                                                                                   \
public:                                                                                            \
    MFn::Type type() const override;                                                               \
    ~MFnClass() override

// declareMFnNoConstructor: those and the empty function set, given its object by setObject
// (a set whose constructors from an object take more, as MFnPlugin's do, declares them itself).
#define declareMFnNoConstructor(MFnClass, MFnParentClass)                                          \
    declareMinimalMFn(MFnClass);                                                                   \
    MFnClass()

// declareMFn: those and the constructors from an object, implicit as the host's are.
#define declareMFn(MFnClass, MFnParentClass)                                                       \
    declareMFnNoConstructor(MFnClass, MFnParentClass);                                             \
    MFnClass(MObject& object, MStatus* ReturnStatus = NULL);                                       \
    MFnClass(const MObject& object, MStatus* ReturnStatus = NULL)

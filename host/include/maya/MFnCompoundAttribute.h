// Function set for compound attributes and their children.
#pragma once

#include <maya/MFnAttribute.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

class QEL_HOST_API MFnCompoundAttribute : public MFnAttribute {
public:
    MFn::Type type() const override;
    ~MFnCompoundAttribute() override;
    MFnCompoundAttribute();
    MFnCompoundAttribute(MObject& object,
                         MStatus* ReturnStatus = NULL); // NOLINT: implicit, as the host's
    MFnCompoundAttribute(const MObject& object,
                         MStatus* ReturnStatus = NULL); // NOLINT: implicit, as the host's

    // A compound without children yet; addChild gives it numeric children.
    MObject create(const MString& fullName, const MString& briefName, MStatus* ReturnStatus = NULL);
    // Takes a numeric attribute not yet in a compound or a node type; before the compound
    // joins a node type.
    MStatus addChild(const MObject& child);
    MStatus removeChild(const MObject& child);
    unsigned int numChildren(MStatus* ReturnStatus = NULL) const;
    MObject child(unsigned int index, MStatus* ReturnStatus = NULL) const;

protected:
    const char* className() const override;

private:
    MFnCompoundAttribute& operator=(const MFnCompoundAttribute&) const;
    MFnCompoundAttribute& operator=(const MFnCompoundAttribute&);
    MFnCompoundAttribute* operator&() const;
    MFnCompoundAttribute* operator&();
};

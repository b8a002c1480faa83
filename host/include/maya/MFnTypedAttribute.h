// Function set for attributes that hold typed data, such as strings.
#pragma once

#include <maya/MFnAttribute.h>
#include <maya/MFnData.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

class QEL_HOST_API MFnTypedAttribute : public MFnAttribute {
public:
    MFn::Type type() const override;
    ~MFnTypedAttribute() override;
    MFnTypedAttribute();
    MFnTypedAttribute(MObject& object,
                      MStatus* ReturnStatus = NULL); // NOLINT: implicit, as the host's
    MFnTypedAttribute(const MObject& object,
                      MStatus* ReturnStatus = NULL); // NOLINT: implicit, as the host's

    // Only string data is stood in, with no default data object.
    MObject create(const MString& fullName, const MString& briefName, MFnData::Type type,
                   MObject defaultData = MObject::kNullObj, MStatus* ReturnStatus = NULL);
    MFnData::Type attrType(MStatus* ReturnStatus = NULL) const;
    MObject create(const MString& fullName, const MString& briefName, MFnData::Type type,
                   MStatus* ReturnStatus);

protected:
    const char* className() const override;

private:
    MFnTypedAttribute& operator=(const MFnTypedAttribute&) const;
    MFnTypedAttribute& operator=(const MFnTypedAttribute&);
    MFnTypedAttribute* operator&() const;
    MFnTypedAttribute* operator&();
};

// Function set for numeric attributes and numeric compounds.
#pragma once

#include <maya/MFnAttribute.h>
#include <maya/MFnNumericData.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

class QEL_HOST_API MFnNumericAttribute : public MFnAttribute {
public:
    MFn::Type type() const override;
    ~MFnNumericAttribute() override;
    MFnNumericAttribute();
    MFnNumericAttribute(MObject& object,
                        MStatus* ReturnStatus = NULL); // NOLINT: implicit, as the host's
    MFnNumericAttribute(const MObject& object,
                        MStatus* ReturnStatus = NULL); // NOLINT: implicit, as the host's

    MObject create(const MString& fullName, const MString& briefName, MFnNumericData::Type unitType,
                   double defaultValue = 0, MStatus* ReturnStatus = NULL);
    // Three float children, fullName + "R"/"G"/"B", used as a colour.
    MObject createColor(const MString& fullName, const MString& briefName,
                        MStatus* ReturnStatus = NULL);
    // Three float children, fullName + "X"/"Y"/"Z".
    MObject createPoint(const MString& fullName, const MString& briefName,
                        MStatus* ReturnStatus = NULL);
    // A compound of two or three numeric children not yet in a compound.
    MObject create(const MString& fullName, const MString& briefName, const MObject& child1,
                   const MObject& child2, const MObject& child3 = MObject::kNullObj,
                   MStatus* ReturnStatus = NULL);
    MFnNumericData::Type unitType(MStatus* ReturnStatus = NULL) const;
    MObject child(unsigned int index, MStatus* ReturnStatus = NULL) const;

    bool hasMin(MStatus* ReturnStatus = NULL) const;
    bool hasMax(MStatus* ReturnStatus = NULL) const;
    bool hasSoftMin(MStatus* ReturnStatus = NULL) const;
    bool hasSoftMax(MStatus* ReturnStatus = NULL) const;
    // One value: the attribute's own limit; two or three: its children's.
    MStatus getMin(double& min1) const;
    MStatus getMin(double& min1, double& min2) const;
    MStatus getMin(double& min1, double& min2, double& min3) const;
    MStatus getMax(double& max1) const;
    MStatus getMax(double& max1, double& max2) const;
    MStatus getMax(double& max1, double& max2, double& max3) const;
    MStatus getSoftMin(double& min1) const;
    MStatus getSoftMax(double& max1) const;
    MStatus setMin(double min1);
    MStatus setMin(double min1, double min2);
    MStatus setMin(double min1, double min2, double min3);
    MStatus setMax(double max1);
    MStatus setMax(double max1, double max2);
    MStatus setMax(double max1, double max2, double max3);
    MStatus setSoftMin(double min1);
    MStatus setSoftMax(double max1);

    // One value: a numeric leaf's default; two or three: a compound's children's.
    MStatus getDefault(bool& value);
    MStatus getDefault(char& value);
    MStatus getDefault(int& value);
    MStatus getDefault(int& value1, int& value2);
    MStatus getDefault(int& value1, int& value2, int& value3);
    MStatus getDefault(float& value);
    MStatus getDefault(float& value1, float& value2);
    MStatus getDefault(float& value1, float& value2, float& value3);
    MStatus getDefault(double& value);
    MStatus getDefault(double& value1, double& value2);
    MStatus getDefault(double& value1, double& value2, double& value3);
    MStatus setDefault(bool value);
    MStatus setDefault(char value);
    MStatus setDefault(int value);
    MStatus setDefault(int value1, int value2);
    MStatus setDefault(int value1, int value2, int value3);
    MStatus setDefault(float value);
    MStatus setDefault(float value1, float value2);
    MStatus setDefault(float value1, float value2, float value3);
    MStatus setDefault(double value);
    MStatus setDefault(double value1, double value2);
    MStatus setDefault(double value1, double value2, double value3);

protected:
    const char* className() const override;

private:
    MFnNumericAttribute& operator=(const MFnNumericAttribute&) const;
    MFnNumericAttribute& operator=(const MFnNumericAttribute&);
    MFnNumericAttribute* operator&() const;
    MFnNumericAttribute* operator&();
    bool objectChanged(MFn::Type type, MStatus* ReturnStatus) override;
    MObject internalCreate(const MString& fullName, const MString& briefName,
                           MFnNumericData::Type unitType, const char** childSuffixes,
                           double defaultValue, MStatus* ReturnStatus);
};

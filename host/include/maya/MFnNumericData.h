// Function set for numeric data (two or three values of one kind), and the kinds of numeric
// values.
#pragma once

#include <maya/MFnData.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

class QEL_HOST_API MFnNumericData : public MFnData {
public:
    MFn::Type type() const override;
    ~MFnNumericData() override;
    MFnNumericData();
    MFnNumericData(MObject& object,
                   MStatus* ReturnStatus = NULL); // NOLINT: implicit, as the host's
    MFnNumericData(const MObject& object,
                   MStatus* ReturnStatus = NULL); // NOLINT: implicit, as the host's

    enum Type {
        kInvalid = 0,
        kBoolean = 1,
        kByte = 2,
        kChar = 3,
        kShort = 4,
        k2Short = 5,
        k3Short = 6,
        kLong = 7,
        kInt = kLong,
        k2Long = 8,
        k2Int = k2Long,
        k3Long = 9,
        k3Int = k3Long,
        kFloat = 10,
        k2Float = 11,
        k3Float = 12,
        kDouble = 13,
        k2Double = 14,
        k3Double = 15,
        kLast = 16
    };

    MObject create(MFnNumericData::Type dataType, MStatus* ReturnStatus = NULL);
    MFnNumericData::Type numericType(MStatus* ReturnStatus = NULL);
    MStatus getData(short& val1, short& val2);
    MStatus getData(int& val1, int& val2);
    MStatus getData(float& val1, float& val2);
    MStatus getData(double& val1, double& val2);
    MStatus getData(short& val1, short& val2, short& val3);
    MStatus getData(int& val1, int& val2, int& val3);
    MStatus getData(float& val1, float& val2, float& val3);
    MStatus getData(double& val1, double& val2, double& val3);
    MStatus setData(short val1, short val2);
    MStatus setData(int val1, int val2);
    MStatus setData(float val1, float val2);
    MStatus setData(double val1, double val2);
    MStatus setData(short val1, short val2, short val3);
    MStatus setData(int val1, int val2, int val3);
    MStatus setData(float val1, float val2, float val3);
    MStatus setData(double val1, double val2, double val3);

protected:
    const char* className() const override;

private:
    MFnNumericData& operator=(const MFnNumericData&) const;
    MFnNumericData& operator=(const MFnNumericData&);
    MFnNumericData* operator&() const;
    MFnNumericData* operator&();
};

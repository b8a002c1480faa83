// Function set for numeric data, and the kinds of numeric values.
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
        kInt = 8,
        k2Long = 9,
        k2Int = 10,
        k3Long = 11,
        k3Int = 12,
        kFloat = 13,
        k2Float = 14,
        k3Float = 15,
        kDouble = 16,
        k2Double = 17,
        k3Double = 18,
        kLast = 19
    };

protected:
    const char* className() const override;

private:
    MFnNumericData& operator=(const MFnNumericData&) const;
    MFnNumericData& operator=(const MFnNumericData&);
    MFnNumericData* operator&() const;
    MFnNumericData* operator&();
};

// Function set for attribute data, and the kinds of typed attribute data.
#pragma once

#include <maya/MFnBase.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

class QEL_HOST_API MFnData : public MFnBase {
public:
    MFn::Type type() const override;
    ~MFnData() override;
    MFnData();
    MFnData(MObject& object, MStatus* ReturnStatus = NULL);       // NOLINT: implicit, as the host's
    MFnData(const MObject& object, MStatus* ReturnStatus = NULL); // NOLINT: implicit, as the host's

    enum Type {
        kInvalid = 0,
        kNumeric = 1,
        kPlugin = 2,
        kPluginGeometry = 3,
        kString = 4,
        kMatrix = 5,
        kStringArray = 6,
        kDoubleArray = 7,
        kIntArray = 8,
        kPointArray = 9,
        kVectorArray = 10,
        kComponentList = 11,
        kMesh = 12,
        kLattice = 13,
        kNurbsCurve = 14,
        kNurbsSurface = 15,
        kSphere = 16,
        kDynArrayAttrs = 17,
        kDynSweptGeometry = 18,
        kSubdSurface = 19,
        kLast = 20
    };

protected:
    const char* className() const override;

private:
    MFnData& operator=(const MFnData&) const;
    MFnData& operator=(const MFnData&);
    MFnData* operator&() const;
    MFnData* operator&();
};

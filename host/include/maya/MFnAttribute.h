// Function set for any attribute: names and flags.
#pragma once

#include <maya/MFnBase.h>
#include <maya/MFnData.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

class QEL_HOST_API MFnAttribute : public MFnBase {
public:
    MFn::Type type() const override;
    ~MFnAttribute() override;
    MFnAttribute();
    MFnAttribute(MObject& object, MStatus* ReturnStatus = NULL); // NOLINT: implicit, as the host's
    MFnAttribute(const MObject& object,
                 MStatus* ReturnStatus = NULL); // NOLINT: implicit, as the host's

    enum DisconnectBehavior { kDelete = 0, kReset = 1, kNothing = 2 };

    bool isReadable(MStatus* ReturnStatus = NULL) const;
    bool isWritable(MStatus* ReturnStatus = NULL) const;
    bool isConnectable(MStatus* ReturnStatus = NULL) const;
    bool isStorable(MStatus* ReturnStatus = NULL) const;
    bool isCached(MStatus* ReturnStatus = NULL) const;
    bool isArray(MStatus* ReturnStatus = NULL) const;
    bool indexMatters(MStatus* ReturnStatus = NULL) const;
    bool isKeyable(MStatus* ReturnStatus = NULL) const;
    bool isHidden(MStatus* ReturnStatus = NULL) const;
    bool isUsedAsColor(MStatus* ReturnStatus = NULL) const;
    bool isIndeterminant(MStatus* ReturnStatus = NULL) const;
    bool isRenderSource(MStatus* ReturnStatus = NULL) const;
    // Attributes are static (added by a node type's initializer), never dynamic.
    bool isDynamic(MStatus* ReturnStatus = NULL) const;
    MFnAttribute::DisconnectBehavior disconnectBehavior(MStatus* ReturnStatus = NULL) const;
    bool usesArrayDataBuilder(MStatus* ReturnStatus = NULL) const;

    MStatus setReadable(bool state);
    MStatus setWritable(bool state);
    MStatus setConnectable(bool state);
    MStatus setStorable(bool state);
    MStatus setCached(bool state);
    // Arrays do not nest; set before the attribute is added to a node type.
    MStatus setArray(bool state);
    MStatus setIndexMatters(bool state);
    MStatus setKeyable(bool state);
    MStatus setHidden(bool state);
    MStatus setUsedAsColor(bool state);
    MStatus setIndeterminant(bool state);
    MStatus setRenderSource(bool state);
    MStatus setDisconnectBehavior(MFnAttribute::DisconnectBehavior behavior);
    MStatus setUsesArrayDataBuilder(bool state);

    // Whether a typed attribute holds data of the kind.
    bool accepts(MFnData::Type type, MStatus* ReturnStatus = NULL) const;
    // Plug-in data types are not stood in: always false.
    bool accepts(const MTypeId& id, MStatus* ReturnStatus = NULL) const;
    MObject parent(MStatus* ReturnStatus = NULL) const;
    MString name(MStatus* ReturnStatus = NULL) const;
    MString shortName(MStatus* ReturnStatus = NULL) const;

protected:
    const char* className() const override;
    void setPtr(MPtrBase* ptr);

private:
    MFnAttribute& operator=(const MFnAttribute&) const;
    MFnAttribute& operator=(const MFnAttribute&);
    MFnAttribute* operator&() const;
    MFnAttribute* operator&();
    bool objectChanged(MFn::Type type, MStatus* ReturnStatus) override;
};

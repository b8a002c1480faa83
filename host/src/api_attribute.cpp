// Attribute function sets: creation, defaults, limits and flags.
#include "object_model.h"

#include <qelhost/faults.h>

#include <maya/MFnAttribute.h>
#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>

#include <algorithm>

using qelhost::AttributeImpl;
using qelhost::AttributeKind;

namespace {

AttributeImpl* attr(const MObject& o) {
    return qelhost::attributeOf(o);
}

template <typename F> MStatus change(const MObject& o, const char* operation, F&& apply) {
    AttributeImpl* a = attr(o);
    if (!a || qelhost::shouldRefuse(operation)) return MStatus::kFailure;
    return apply(*a) ? MStatus::kSuccess : MStatus::kFailure;
}

bool query(const MObject& o, MStatus* status) {
    const bool ok = attr(o) != nullptr;
    if (status) *status = ok ? MStatus::kSuccess : MStatus::kFailure;
    return ok;
}

bool isNumericLeaf(const AttributeImpl& a) {
    return a.attributeKind == AttributeKind::Numeric;
}

} // namespace

// ---- MFnAttribute ----

MFnAttribute::MFnAttribute(const MObject& object, MStatus* ReturnStatus) {
    object_ = object;
    if (ReturnStatus) *ReturnStatus = attr(object) ? MStatus::kSuccess : MStatus::kInvalidParameter;
}

MString MFnAttribute::name(MStatus* ReturnStatus) const {
    return query(object_, ReturnStatus) ? MString(attr(object_)->longName) : MString();
}

MString MFnAttribute::shortName(MStatus* ReturnStatus) const {
    return query(object_, ReturnStatus) ? MString(attr(object_)->shortName) : MString();
}

MObject MFnAttribute::parent(MStatus* ReturnStatus) const {
    if (!query(object_, ReturnStatus) || !attr(object_)->parent) return MObject();
    return attr(object_)->parent->handle();
}

#define QEL_FLAG_ACCESSORS(Getter, Setter, field)                                                  \
    bool MFnAttribute::Getter(MStatus* ReturnStatus) const {                                       \
        return query(object_, ReturnStatus) && attr(object_)->flags.field;                         \
    }                                                                                              \
    MStatus MFnAttribute::Setter(bool state) {                                                     \
        return change(object_, #Setter, [state](AttributeImpl& a) {                                \
            a.flags.field = state;                                                                 \
            return true;                                                                           \
        });                                                                                        \
    }

QEL_FLAG_ACCESSORS(isReadable, setReadable, readable)
QEL_FLAG_ACCESSORS(isWritable, setWritable, writable)
QEL_FLAG_ACCESSORS(isConnectable, setConnectable, connectable)
QEL_FLAG_ACCESSORS(isStorable, setStorable, storable)
QEL_FLAG_ACCESSORS(isKeyable, setKeyable, keyable)
QEL_FLAG_ACCESSORS(isHidden, setHidden, hidden)
QEL_FLAG_ACCESSORS(isRenderSource, setRenderSource, renderSource)
QEL_FLAG_ACCESSORS(isUsedAsColor, setUsedAsColor, usedAsColor)
#undef QEL_FLAG_ACCESSORS

// ---- MFnNumericAttribute ----

MFnNumericAttribute::MFnNumericAttribute(const MObject& object, MStatus* ReturnStatus) {
    object_ = object;
    AttributeImpl* a = attr(object);
    const bool ok = a && a->attributeKind != AttributeKind::Typed;
    if (ReturnStatus) *ReturnStatus = ok ? MStatus::kSuccess : MStatus::kInvalidParameter;
}

MObject MFnNumericAttribute::create(const MString& fullName, const MString& briefName,
                                    MFnNumericData::Type unitType, double defaultValue,
                                    MStatus* ReturnStatus) {
    object_ = MObject();
    const bool known = unitType > MFnNumericData::kInvalid && unitType < MFnNumericData::kLast;
    if (!known || fullName.length() == 0 || qelhost::shouldRefuse("MFnNumericAttribute::create")) {
        if (ReturnStatus) *ReturnStatus = MStatus::kFailure;
        return MObject();
    }
    auto a = qelhost::makeRef<AttributeImpl>();
    a->attributeKind = AttributeKind::Numeric;
    a->longName = fullName.str();
    a->shortName = briefName.length() ? briefName.str() : fullName.str();
    a->numericType = unitType;
    a->defaultValue = defaultValue;
    object_ = MObject(a.get());
    if (ReturnStatus) *ReturnStatus = MStatus::kSuccess;
    return object_;
}

MObject MFnNumericAttribute::create(const MString& fullName, const MString& briefName,
                                    const MObject& child1, const MObject& child2,
                                    const MObject& child3, MStatus* ReturnStatus) {
    object_ = MObject();
    std::vector<qelhost::Ref<AttributeImpl>> children;
    bool ok = fullName.length() > 0 && !qelhost::shouldRefuse("MFnNumericAttribute::create");
    for (const MObject* c : {&child1, &child2, &child3}) {
        if (c == &child3 && c->isNull()) continue; // two-child compound
        AttributeImpl* a = attr(*c);
        if (!a || !isNumericLeaf(*a) || a->parent)
            ok = false;
        else
            children.push_back(qelhost::Ref<AttributeImpl>(a));
    }
    if (!ok) {
        if (ReturnStatus) *ReturnStatus = MStatus::kFailure;
        return MObject();
    }
    auto a = qelhost::makeRef<AttributeImpl>();
    a->attributeKind = AttributeKind::NumericCompound;
    a->longName = fullName.str();
    a->shortName = briefName.length() ? briefName.str() : fullName.str();
    a->numericType = children.size() == 3 && children[0]->numericType == MFnNumericData::kFloat
                         ? MFnNumericData::k3Float
                         : (children.size() == 2 ? MFnNumericData::k2Long : MFnNumericData::k3Long);
    for (unsigned int i = 0; i < children.size(); ++i) {
        children[i]->parent = a.get();
        children[i]->childIndex = i;
    }
    a->children = std::move(children);
    a->float3 = a->children.size() == 3 &&
                std::all_of(a->children.begin(), a->children.end(),
                            [](const auto& c) { return c->numericType == MFnNumericData::kFloat; });
    object_ = MObject(a.get());
    if (ReturnStatus) *ReturnStatus = MStatus::kSuccess;
    return object_;
}

MObject MFnNumericAttribute::createColor(const MString& fullName, const MString& briefName,
                                         MStatus* ReturnStatus) {
    MFnNumericAttribute leaf;
    MObject r = leaf.create(fullName + "R", briefName + "r", MFnNumericData::kFloat);
    MObject g = leaf.create(fullName + "G", briefName + "g", MFnNumericData::kFloat);
    MObject b = leaf.create(fullName + "B", briefName + "b", MFnNumericData::kFloat);
    MObject color = create(fullName, briefName, r, g, b, ReturnStatus);
    (void)setUsedAsColor(true);
    return color;
}

MFnNumericData::Type MFnNumericAttribute::unitType(MStatus* ReturnStatus) const {
    return query(object_, ReturnStatus) ? attr(object_)->numericType : MFnNumericData::kInvalid;
}

MObject MFnNumericAttribute::child(unsigned int index, MStatus* ReturnStatus) const {
    AttributeImpl* a = attr(object_);
    const bool ok = a && index < a->children.size();
    if (ReturnStatus) *ReturnStatus = ok ? MStatus::kSuccess : MStatus::kInvalidParameter;
    return ok ? a->children[index]->handle() : MObject();
}

namespace {

MStatus setScalarDefault(const MObject& o, double value) {
    return change(o, "setDefault", [value](AttributeImpl& a) {
        if (!isNumericLeaf(a)) return false;
        a.defaultValue = value;
        return true;
    });
}

MStatus setCompoundDefault(const MObject& o, std::initializer_list<double> values) {
    return change(o, "setDefault", [values](AttributeImpl& a) {
        if (!a.isCompound() || a.children.size() != values.size()) return false;
        std::size_t i = 0;
        for (double v : values)
            a.children[i++]->defaultValue = v;
        return true;
    });
}

} // namespace

MStatus MFnNumericAttribute::setDefault(bool value) {
    return setScalarDefault(object_, value ? 1.0 : 0.0);
}
MStatus MFnNumericAttribute::setDefault(int value) {
    return setScalarDefault(object_, value);
}
MStatus MFnNumericAttribute::setDefault(float value) {
    return setScalarDefault(object_, value);
}
MStatus MFnNumericAttribute::setDefault(double value) {
    return setScalarDefault(object_, value);
}
MStatus MFnNumericAttribute::setDefault(int value1, int value2) {
    return setCompoundDefault(object_, {double(value1), double(value2)});
}
MStatus MFnNumericAttribute::setDefault(float value1, float value2, float value3) {
    return setCompoundDefault(object_, {double(value1), double(value2), double(value3)});
}
MStatus MFnNumericAttribute::setDefault(double value1, double value2, double value3) {
    return setCompoundDefault(object_, {value1, value2, value3});
}

MStatus MFnNumericAttribute::getDefault(bool& value) {
    AttributeImpl* a = attr(object_);
    if (!a || !isNumericLeaf(*a)) return MStatus::kFailure;
    value = a->defaultValue != 0.0;
    return MStatus::kSuccess;
}

MStatus MFnNumericAttribute::getDefault(int& value) {
    AttributeImpl* a = attr(object_);
    if (!a || !isNumericLeaf(*a)) return MStatus::kFailure;
    value = static_cast<int>(a->defaultValue);
    return MStatus::kSuccess;
}

MStatus MFnNumericAttribute::getDefault(float& value) {
    AttributeImpl* a = attr(object_);
    if (!a || !isNumericLeaf(*a)) return MStatus::kFailure;
    value = static_cast<float>(a->defaultValue);
    return MStatus::kSuccess;
}

MStatus MFnNumericAttribute::getDefault(double& value) {
    AttributeImpl* a = attr(object_);
    if (!a || !isNumericLeaf(*a)) return MStatus::kFailure;
    value = a->defaultValue;
    return MStatus::kSuccess;
}

MStatus MFnNumericAttribute::getDefault(float& value1, float& value2, float& value3) {
    AttributeImpl* a = attr(object_);
    if (!a || !a->isCompound() || a->children.size() != 3) return MStatus::kFailure;
    value1 = static_cast<float>(a->children[0]->defaultValue);
    value2 = static_cast<float>(a->children[1]->defaultValue);
    value3 = static_cast<float>(a->children[2]->defaultValue);
    return MStatus::kSuccess;
}

#define QEL_LIMIT_ACCESSORS(Setter, Has, Getter, flag, field)                                      \
    MStatus MFnNumericAttribute::Setter(double value) {                                            \
        return change(object_, #Setter, [value](AttributeImpl& a) {                                \
            a.flag = true;                                                                         \
            a.field = value;                                                                       \
            return true;                                                                           \
        });                                                                                        \
    }                                                                                              \
    bool MFnNumericAttribute::Has(MStatus* ReturnStatus) const {                                   \
        return query(object_, ReturnStatus) && attr(object_)->flag;                                \
    }                                                                                              \
    MStatus MFnNumericAttribute::Getter(double& value) const {                                     \
        AttributeImpl* a = attr(object_);                                                          \
        if (!a || !a->flag) return MStatus::kFailure;                                              \
        value = a->field;                                                                          \
        return MStatus::kSuccess;                                                                  \
    }

QEL_LIMIT_ACCESSORS(setMin, hasMin, getMin, hasMin, min)
QEL_LIMIT_ACCESSORS(setMax, hasMax, getMax, hasMax, max)
QEL_LIMIT_ACCESSORS(setSoftMin, hasSoftMin, getSoftMin, hasSoftMin, softMin)
QEL_LIMIT_ACCESSORS(setSoftMax, hasSoftMax, getSoftMax, hasSoftMax, softMax)
#undef QEL_LIMIT_ACCESSORS

// ---- MFnTypedAttribute ----

MFnTypedAttribute::MFnTypedAttribute(const MObject& object, MStatus* ReturnStatus) {
    object_ = object;
    AttributeImpl* a = attr(object);
    const bool ok = a && a->attributeKind == AttributeKind::Typed;
    if (ReturnStatus) *ReturnStatus = ok ? MStatus::kSuccess : MStatus::kInvalidParameter;
}

MObject MFnTypedAttribute::create(const MString& fullName, const MString& briefName,
                                  MFnData::Type type, const MObject& defaultData,
                                  MStatus* ReturnStatus) {
    object_ = MObject();
    // Only strings are stood in for; a default string object is not supported.
    const bool ok = type == MFnData::kString && defaultData.isNull() && fullName.length() > 0 &&
                    !qelhost::shouldRefuse("MFnTypedAttribute::create");
    if (!ok) {
        if (ReturnStatus) *ReturnStatus = MStatus::kFailure;
        return MObject();
    }
    auto a = qelhost::makeRef<AttributeImpl>();
    a->attributeKind = AttributeKind::Typed;
    a->longName = fullName.str();
    a->shortName = briefName.length() ? briefName.str() : fullName.str();
    a->dataType = type;
    object_ = MObject(a.get());
    if (ReturnStatus) *ReturnStatus = MStatus::kSuccess;
    return object_;
}

MFnData::Type MFnTypedAttribute::attrType(MStatus* ReturnStatus) const {
    return query(object_, ReturnStatus) ? attr(object_)->dataType : MFnData::kInvalid;
}

// ---- MFnCompoundAttribute ----

MFnCompoundAttribute::MFnCompoundAttribute(const MObject& object, MStatus* ReturnStatus) {
    object_ = object;
    AttributeImpl* a = attr(object);
    if (ReturnStatus)
        *ReturnStatus = a && a->isCompound() ? MStatus::kSuccess : MStatus::kInvalidParameter;
}

unsigned int MFnCompoundAttribute::numChildren(MStatus* ReturnStatus) const {
    AttributeImpl* a = attr(object_);
    if (ReturnStatus) *ReturnStatus = a ? MStatus::kSuccess : MStatus::kFailure;
    return a ? static_cast<unsigned int>(a->children.size()) : 0u;
}

MObject MFnCompoundAttribute::child(unsigned int index, MStatus* ReturnStatus) const {
    AttributeImpl* a = attr(object_);
    const bool ok = a && index < a->children.size();
    if (ReturnStatus) *ReturnStatus = ok ? MStatus::kSuccess : MStatus::kInvalidParameter;
    return ok ? a->children[index]->handle() : MObject();
}

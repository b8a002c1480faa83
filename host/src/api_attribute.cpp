// Attribute function sets: creation, defaults, limits and flags.
#include "function_set_basics.h"
#include "numeric_cast.h"
#include "object_model.h"
#include "refusals.h"

#include <maya/MFnAttribute.h>
#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MGlobal.h>

#include <algorithm>
#include <string>
#include <utility>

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

// This host holds compounds of leaves only: a compound inside a compound (a point or colour
// included) is refused when it is added, with a message naming both, rather than failing
// later in evaluation or scene files.
bool refuseNestedCompound(const std::string& parent, const AttributeImpl& child,
                          const char* operation) {
    if (child.attributeKind != AttributeKind::Compound &&
        child.attributeKind != AttributeKind::NumericCompound)
        return false;
    MGlobal::displayError(qelhost::toMString(
        std::string(operation) + ": \"" + child.longName +
        "\" is a compound; this host does not hold a compound inside a compound (\"" + parent +
        "\")"));
    return true;
}

// The numeric type of a compound of `count` children of the first child's type.
MFnNumericData::Type compoundType(MFnNumericData::Type child, std::size_t count) {
    const bool three = count == 3;
    switch (child) {
    case MFnNumericData::kShort:
        return three ? MFnNumericData::k3Short : MFnNumericData::k2Short;
    case MFnNumericData::kFloat:
        return three ? MFnNumericData::k3Float : MFnNumericData::k2Float;
    case MFnNumericData::kDouble:
        return three ? MFnNumericData::k3Double : MFnNumericData::k2Double;
    default:
        return three ? MFnNumericData::k3Long : MFnNumericData::k2Long;
    }
}

// Enum, unit, message and matrix attributes have function sets of their own.
bool isNumericSet(const AttributeImpl* a) {
    return a &&
           (a->attributeKind == AttributeKind::Numeric ||
            a->attributeKind == AttributeKind::NumericCompound) &&
           a->fnType == MFn::kInvalid;
}
bool isTypedSet(const AttributeImpl* a) {
    return a && a->attributeKind == AttributeKind::Typed && a->fnType == MFn::kInvalid;
}

} // namespace

// ---- What every attribute function set shares ----

QEL_FUNCTION_SET_BASICS(MFnAttribute, MFn::kAttribute, attr(object) != nullptr)
QEL_FUNCTION_SET_BASICS(MFnNumericAttribute, MFn::kNumericAttribute, isNumericSet(attr(object)))
QEL_FUNCTION_SET_BASICS(MFnTypedAttribute, MFn::kTypedAttribute, isTypedSet(attr(object)))
QEL_FUNCTION_SET_BASICS(MFnCompoundAttribute, MFn::kCompoundAttribute,
                        attr(object) && attr(object)->isCompound())
#undef QEL_FUNCTION_SET_BASICS

void MFnAttribute::setPtr(MPtrBase* ptr) {
    MFnBase::setPtr(ptr);
}

bool MFnAttribute::objectChanged(MFn::Type, MStatus* ReturnStatus) {
    if (ReturnStatus) *ReturnStatus = MStatus::kSuccess;
    return true;
}

bool MFnNumericAttribute::objectChanged(MFn::Type, MStatus* ReturnStatus) {
    if (ReturnStatus) *ReturnStatus = MStatus::kSuccess;
    return true;
}

// ---- MFnAttribute ----

MString MFnAttribute::name(MStatus* ReturnStatus) const {
    return query(fnObject(*this), ReturnStatus)
               ? qelhost::toMString(attr(fnObject(*this))->longName)
               : MString();
}

MString MFnAttribute::shortName(MStatus* ReturnStatus) const {
    return query(fnObject(*this), ReturnStatus)
               ? qelhost::toMString(attr(fnObject(*this))->shortName)
               : MString();
}

MObject MFnAttribute::parent(MStatus* ReturnStatus) const {
    if (!query(fnObject(*this), ReturnStatus) || !attr(fnObject(*this))->parent) return MObject();
    return attr(fnObject(*this))->parent->handle();
}

#define QEL_FLAG_ACCESSORS(Getter, Setter, field)                                                  \
    bool MFnAttribute::Getter(MStatus* ReturnStatus) const {                                       \
        return query(fnObject(*this), ReturnStatus) && attr(fnObject(*this))->flags.field;         \
    }                                                                                              \
    MStatus MFnAttribute::Setter(bool state) {                                                     \
        return change(fnObject(*this), #Setter, [state](AttributeImpl& a) {                        \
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
QEL_FLAG_ACCESSORS(isCached, setCached, cached)
QEL_FLAG_ACCESSORS(indexMatters, setIndexMatters, indexMatters)
QEL_FLAG_ACCESSORS(isIndeterminant, setIndeterminant, indeterminant)
QEL_FLAG_ACCESSORS(usesArrayDataBuilder, setUsesArrayDataBuilder, usesArrayDataBuilder)
#undef QEL_FLAG_ACCESSORS

bool MFnAttribute::isArray(MStatus* ReturnStatus) const {
    return query(fnObject(*this), ReturnStatus) && attr(fnObject(*this))->array;
}

// Fixed once the attribute belongs to a node type: its nodes keep their plugs by it.
MStatus MFnAttribute::setArray(bool state) {
    return change(fnObject(*this), "setArray", [state](AttributeImpl& a) {
        if (a.owner) return a.array == state;
        a.array = state;
        return true;
    });
}

bool MFnAttribute::isDynamic(MStatus* ReturnStatus) const {
    (void)query(fnObject(*this), ReturnStatus);
    return false;
}

MFnAttribute::DisconnectBehavior MFnAttribute::disconnectBehavior(MStatus* ReturnStatus) const {
    return query(fnObject(*this), ReturnStatus)
               ? static_cast<DisconnectBehavior>(attr(fnObject(*this))->flags.disconnectBehavior)
               : kNothing;
}

MStatus MFnAttribute::setDisconnectBehavior(MFnAttribute::DisconnectBehavior behavior) {
    return change(fnObject(*this), "setDisconnectBehavior", [behavior](AttributeImpl& a) {
        a.flags.disconnectBehavior = behavior;
        return true;
    });
}

bool MFnAttribute::accepts(MFnData::Type type, MStatus* ReturnStatus) const {
    if (!query(fnObject(*this), ReturnStatus)) return false;
    const AttributeImpl* a = attr(fnObject(*this));
    return a->attributeKind == AttributeKind::Typed ? a->dataType == type
                                                    : type == MFnData::kNumeric;
}

bool MFnAttribute::accepts(const MTypeId&, MStatus* ReturnStatus) const {
    (void)query(fnObject(*this), ReturnStatus);
    return false;
}

// ---- MFnNumericAttribute ----

MObject MFnNumericAttribute::create(const MString& fullName, const MString& briefName,
                                    MFnNumericData::Type unitType, double defaultValue,
                                    MStatus* ReturnStatus) {
    setFnObject(*this, MObject());
    // A two- or three-value type is a compound of that many children, named after it with
    // the child's number, each starting at the default.
    if (const auto [childType, count] = qelhost::splitMultiValue(unitType); count > 0) {
        MFnNumericAttribute leaf;
        MObject children[3];
        for (int i = 0; i < count; ++i) {
            const MString number(std::to_string(i).c_str());
            children[i] =
                leaf.create(fullName + number, briefName.length() ? briefName + number : MString(),
                            childType, defaultValue, ReturnStatus);
            if (children[i].isNull()) return MObject();
        }
        return create(fullName, briefName, children[0], children[1], children[2], ReturnStatus);
    }
    const bool known = unitType > MFnNumericData::kInvalid && unitType < MFnNumericData::kLast;
    if (!known || fullName.length() == 0 || qelhost::shouldRefuse("MFnNumericAttribute::create")) {
        if (ReturnStatus) *ReturnStatus = MStatus::kFailure;
        return MObject();
    }
    auto a = qelhost::makeRef<AttributeImpl>();
    a->attributeKind = AttributeKind::Numeric;
    a->longName = qelhost::toStd(fullName);
    a->shortName = briefName.length() ? qelhost::toStd(briefName) : a->longName;
    a->numericType = unitType;
    a->defaultValue = defaultValue;
    setFnObject(*this, a->handle());
    if (ReturnStatus) *ReturnStatus = MStatus::kSuccess;
    return fnObject(*this);
}

MObject MFnNumericAttribute::create(const MString& fullName, const MString& briefName,
                                    const MObject& child1, const MObject& child2,
                                    const MObject& child3, MStatus* ReturnStatus) {
    setFnObject(*this, MObject());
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
    a->longName = qelhost::toStd(fullName);
    a->shortName = briefName.length() ? qelhost::toStd(briefName) : a->longName;
    a->numericType = compoundType(children[0]->numericType, children.size());
    for (unsigned int i = 0; i < children.size(); ++i) {
        children[i]->parent = a.get();
        children[i]->childIndex = i;
    }
    a->children = std::move(children);
    a->float3 = a->children.size() == 3 &&
                std::all_of(a->children.begin(), a->children.end(),
                            [](const auto& c) { return c->numericType == MFnNumericData::kFloat; });
    setFnObject(*this, a->handle());
    if (ReturnStatus) *ReturnStatus = MStatus::kSuccess;
    return fnObject(*this);
}

MObject MFnNumericAttribute::internalCreate(const MString& fullName, const MString& briefName,
                                            MFnNumericData::Type unitType,
                                            const char** childSuffixes, double defaultValue,
                                            MStatus* ReturnStatus) {
    MFnNumericAttribute leaf;
    MObject children[3];
    for (int i = 0; i < 3; ++i) {
        const MString upper(childSuffixes[i]);
        MString lower(childSuffixes[i]);
        (void)lower.toLowerCase();
        children[i] = leaf.create(fullName + upper, briefName + lower, unitType, defaultValue);
    }
    return create(fullName, briefName, children[0], children[1], children[2], ReturnStatus);
}

MObject MFnNumericAttribute::createColor(const MString& fullName, const MString& briefName,
                                         MStatus* ReturnStatus) {
    const char* suffixes[] = {"R", "G", "B"};
    MObject color =
        internalCreate(fullName, briefName, MFnNumericData::kFloat, suffixes, 0.0, ReturnStatus);
    if (!color.isNull()) (void)setUsedAsColor(true);
    return color;
}

MObject MFnNumericAttribute::createPoint(const MString& fullName, const MString& briefName,
                                         MStatus* ReturnStatus) {
    const char* suffixes[] = {"X", "Y", "Z"};
    return internalCreate(fullName, briefName, MFnNumericData::kFloat, suffixes, 0.0, ReturnStatus);
}

MFnNumericData::Type MFnNumericAttribute::unitType(MStatus* ReturnStatus) const {
    return query(fnObject(*this), ReturnStatus) ? attr(fnObject(*this))->numericType
                                                : MFnNumericData::kInvalid;
}

MObject MFnNumericAttribute::child(unsigned int index, MStatus* ReturnStatus) const {
    AttributeImpl* a = attr(fnObject(*this));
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
        if (a.attributeKind != AttributeKind::NumericCompound || a.children.size() != values.size())
            return false;
        std::size_t i = 0;
        for (double v : values)
            a.children[i++]->defaultValue = v;
        return true;
    });
}

template <typename T> MStatus getScalarDefault(const MObject& o, T& value) {
    AttributeImpl* a = attr(o);
    if (!a || !isNumericLeaf(*a)) return MStatus::kFailure;
    value = qelhost::numericCast<T>(a->defaultValue);
    return MStatus::kSuccess;
}

template <typename T>
MStatus getCompoundDefault(const MObject& o, std::initializer_list<T*> values) {
    AttributeImpl* a = attr(o);
    if (!a || a->attributeKind != AttributeKind::NumericCompound ||
        a->children.size() != values.size())
        return MStatus::kFailure;
    std::size_t i = 0;
    for (T* v : values)
        *v = qelhost::numericCast<T>(a->children[i++]->defaultValue);
    return MStatus::kSuccess;
}

// Limits of a compound's children, one value each.
MStatus setChildLimits(const MObject& o, const char* operation, bool AttributeImpl::*has,
                       double AttributeImpl::*field, std::initializer_list<double> values) {
    return change(o, operation, [&](AttributeImpl& a) {
        if (a.attributeKind != AttributeKind::NumericCompound || a.children.size() != values.size())
            return false;
        std::size_t i = 0;
        for (double v : values) {
            AttributeImpl& c = *a.children[i++];
            c.*has = true;
            c.*field = v;
        }
        return true;
    });
}

MStatus getChildLimits(const MObject& o, bool AttributeImpl::*has, double AttributeImpl::*field,
                       std::initializer_list<double*> values) {
    AttributeImpl* a = attr(o);
    if (!a || a->attributeKind != AttributeKind::NumericCompound ||
        a->children.size() != values.size())
        return MStatus::kFailure;
    for (const auto& c : a->children)
        if (!(c.get()->*has)) return MStatus::kFailure;
    std::size_t i = 0;
    for (double* v : values)
        *v = a->children[i++].get()->*field;
    return MStatus::kSuccess;
}

} // namespace

MStatus MFnNumericAttribute::setDefault(bool value) {
    return setScalarDefault(fnObject(*this), value ? 1.0 : 0.0);
}
MStatus MFnNumericAttribute::setDefault(char value) {
    return setScalarDefault(fnObject(*this), value);
}
MStatus MFnNumericAttribute::setDefault(int value) {
    return setScalarDefault(fnObject(*this), value);
}
MStatus MFnNumericAttribute::setDefault(float value) {
    return setScalarDefault(fnObject(*this), value);
}
MStatus MFnNumericAttribute::setDefault(double value) {
    return setScalarDefault(fnObject(*this), value);
}
MStatus MFnNumericAttribute::setDefault(int value1, int value2) {
    return setCompoundDefault(fnObject(*this), {double(value1), double(value2)});
}
MStatus MFnNumericAttribute::setDefault(int value1, int value2, int value3) {
    return setCompoundDefault(fnObject(*this), {double(value1), double(value2), double(value3)});
}
MStatus MFnNumericAttribute::setDefault(float value1, float value2) {
    return setCompoundDefault(fnObject(*this), {double(value1), double(value2)});
}
MStatus MFnNumericAttribute::setDefault(float value1, float value2, float value3) {
    return setCompoundDefault(fnObject(*this), {double(value1), double(value2), double(value3)});
}
MStatus MFnNumericAttribute::setDefault(double value1, double value2) {
    return setCompoundDefault(fnObject(*this), {value1, value2});
}
MStatus MFnNumericAttribute::setDefault(double value1, double value2, double value3) {
    return setCompoundDefault(fnObject(*this), {value1, value2, value3});
}

MStatus MFnNumericAttribute::getDefault(bool& value) {
    AttributeImpl* a = attr(fnObject(*this));
    if (!a || !isNumericLeaf(*a)) return MStatus::kFailure;
    value = a->defaultValue != 0.0;
    return MStatus::kSuccess;
}
MStatus MFnNumericAttribute::getDefault(char& value) {
    return getScalarDefault(fnObject(*this), value);
}
MStatus MFnNumericAttribute::getDefault(int& value) {
    return getScalarDefault(fnObject(*this), value);
}
MStatus MFnNumericAttribute::getDefault(float& value) {
    return getScalarDefault(fnObject(*this), value);
}
MStatus MFnNumericAttribute::getDefault(double& value) {
    return getScalarDefault(fnObject(*this), value);
}
MStatus MFnNumericAttribute::getDefault(int& value1, int& value2) {
    return getCompoundDefault<int>(fnObject(*this), {&value1, &value2});
}
MStatus MFnNumericAttribute::getDefault(int& value1, int& value2, int& value3) {
    return getCompoundDefault<int>(fnObject(*this), {&value1, &value2, &value3});
}
MStatus MFnNumericAttribute::getDefault(float& value1, float& value2) {
    return getCompoundDefault<float>(fnObject(*this), {&value1, &value2});
}
MStatus MFnNumericAttribute::getDefault(float& value1, float& value2, float& value3) {
    return getCompoundDefault<float>(fnObject(*this), {&value1, &value2, &value3});
}
MStatus MFnNumericAttribute::getDefault(double& value1, double& value2) {
    return getCompoundDefault<double>(fnObject(*this), {&value1, &value2});
}
MStatus MFnNumericAttribute::getDefault(double& value1, double& value2, double& value3) {
    return getCompoundDefault<double>(fnObject(*this), {&value1, &value2, &value3});
}

#define QEL_LIMIT_ACCESSORS(Setter, Has, Getter, flag, field)                                      \
    MStatus MFnNumericAttribute::Setter(double value) {                                            \
        return change(fnObject(*this), #Setter, [value](AttributeImpl& a) {                        \
            a.flag = true;                                                                         \
            a.field = value;                                                                       \
            return true;                                                                           \
        });                                                                                        \
    }                                                                                              \
    bool MFnNumericAttribute::Has(MStatus* ReturnStatus) const {                                   \
        return query(fnObject(*this), ReturnStatus) && attr(fnObject(*this))->flag;                \
    }                                                                                              \
    MStatus MFnNumericAttribute::Getter(double& value) const {                                     \
        AttributeImpl* a = attr(fnObject(*this));                                                  \
        if (!a || !a->flag) return MStatus::kFailure;                                              \
        value = a->field;                                                                          \
        return MStatus::kSuccess;                                                                  \
    }

QEL_LIMIT_ACCESSORS(setMin, hasMin, getMin, hasMin, min)
QEL_LIMIT_ACCESSORS(setMax, hasMax, getMax, hasMax, max)
QEL_LIMIT_ACCESSORS(setSoftMin, hasSoftMin, getSoftMin, hasSoftMin, softMin)
QEL_LIMIT_ACCESSORS(setSoftMax, hasSoftMax, getSoftMax, hasSoftMax, softMax)
#undef QEL_LIMIT_ACCESSORS

MStatus MFnNumericAttribute::setMin(double min1, double min2) {
    return setChildLimits(fnObject(*this), "setMin", &AttributeImpl::hasMin, &AttributeImpl::min,
                          {min1, min2});
}
MStatus MFnNumericAttribute::setMin(double min1, double min2, double min3) {
    return setChildLimits(fnObject(*this), "setMin", &AttributeImpl::hasMin, &AttributeImpl::min,
                          {min1, min2, min3});
}
MStatus MFnNumericAttribute::setMax(double max1, double max2) {
    return setChildLimits(fnObject(*this), "setMax", &AttributeImpl::hasMax, &AttributeImpl::max,
                          {max1, max2});
}
MStatus MFnNumericAttribute::setMax(double max1, double max2, double max3) {
    return setChildLimits(fnObject(*this), "setMax", &AttributeImpl::hasMax, &AttributeImpl::max,
                          {max1, max2, max3});
}
MStatus MFnNumericAttribute::getMin(double& min1, double& min2) const {
    return getChildLimits(fnObject(*this), &AttributeImpl::hasMin, &AttributeImpl::min,
                          {&min1, &min2});
}
MStatus MFnNumericAttribute::getMin(double& min1, double& min2, double& min3) const {
    return getChildLimits(fnObject(*this), &AttributeImpl::hasMin, &AttributeImpl::min,
                          {&min1, &min2, &min3});
}
MStatus MFnNumericAttribute::getMax(double& max1, double& max2) const {
    return getChildLimits(fnObject(*this), &AttributeImpl::hasMax, &AttributeImpl::max,
                          {&max1, &max2});
}
MStatus MFnNumericAttribute::getMax(double& max1, double& max2, double& max3) const {
    return getChildLimits(fnObject(*this), &AttributeImpl::hasMax, &AttributeImpl::max,
                          {&max1, &max2, &max3});
}

// ---- MFnTypedAttribute ----

namespace {

bool typedKindStoodIn(MFnData::Type type) {
    return type == MFnData::kString || type == MFnData::kMatrix ||
           qelhost::DataImpl::isArrayKind(type);
}

// Takes a data object as the attribute's default: one of the attribute's type, or none.
bool takeDefault(AttributeImpl& a, const MObject& data) {
    if (data.isNull()) return true;
    const qelhost::DataImpl* d = qelhost::dataOf(data);
    if (!d || d->type != a.dataType) return false;
    if (a.isMatrix())
        a.matrixDefault = d->matrix;
    else
        a.dataDefault = d->copy();
    return true;
}

} // namespace

MObject MFnTypedAttribute::create(const MString& fullName, const MString& briefName,
                                  MFnData::Type type, MObject defaultData, MStatus* ReturnStatus) {
    setFnObject(*this, MObject());
    const bool ok = typedKindStoodIn(type) && fullName.length() > 0 &&
                    !qelhost::shouldRefuse("MFnTypedAttribute::create");
    auto a = ok ? qelhost::makeRef<AttributeImpl>() : qelhost::Ref<AttributeImpl>();
    if (a) {
        a->attributeKind = AttributeKind::Typed;
        a->dataType = type;
    }
    if (!a || !takeDefault(*a, defaultData)) {
        if (ReturnStatus) *ReturnStatus = ok ? MStatus::kInvalidParameter : MStatus::kFailure;
        return MObject();
    }
    a->longName = qelhost::toStd(fullName);
    a->shortName = briefName.length() ? qelhost::toStd(briefName) : a->longName;
    setFnObject(*this, a->handle());
    if (ReturnStatus) *ReturnStatus = MStatus::kSuccess;
    return fnObject(*this);
}

MStatus MFnTypedAttribute::getDefault(MObject& defaultData) {
    AttributeImpl* a = attr(fnObject(*this));
    if (!a || a->attributeKind != AttributeKind::Typed) return MStatus::kFailure;
    auto d =
        a->dataDefault ? a->dataDefault->copy() : qelhost::makeRef<qelhost::DataImpl>(a->dataType);
    if (a->isMatrix()) d->matrix = a->matrixDefault;
    defaultData = d->handle();
    return MStatus::kSuccess;
}

MStatus MFnTypedAttribute::setDefault(const MObject& defaultData) {
    AttributeImpl* a = attr(fnObject(*this));
    if (!a || a->attributeKind != AttributeKind::Typed || qelhost::shouldRefuse("setDefault"))
        return MStatus::kFailure;
    // Nodes made already keep their values; the default is for what comes next.
    return !defaultData.isNull() && takeDefault(*a, defaultData) ? MStatus::kSuccess
                                                                 : MStatus::kInvalidParameter;
}

MObject MFnTypedAttribute::create(const MString& fullName, const MString& briefName,
                                  MFnData::Type type, MStatus* ReturnStatus) {
    return create(fullName, briefName, type, MObject::kNullObj, ReturnStatus);
}

MFnData::Type MFnTypedAttribute::attrType(MStatus* ReturnStatus) const {
    return query(fnObject(*this), ReturnStatus) ? attr(fnObject(*this))->dataType
                                                : MFnData::kInvalid;
}

// ---- MFnCompoundAttribute ----

MObject MFnCompoundAttribute::create(const MString& fullName, const MString& briefName,
                                     MStatus* ReturnStatus) {
    setFnObject(*this, MObject());
    if (fullName.length() == 0 || qelhost::shouldRefuse("MFnCompoundAttribute::create")) {
        if (ReturnStatus) *ReturnStatus = MStatus::kFailure;
        return MObject();
    }
    auto a = qelhost::makeRef<AttributeImpl>();
    a->attributeKind = AttributeKind::Compound;
    a->longName = qelhost::toStd(fullName);
    a->shortName = briefName.length() ? qelhost::toStd(briefName) : a->longName;
    setFnObject(*this, a->handle());
    if (ReturnStatus) *ReturnStatus = MStatus::kSuccess;
    return fnObject(*this);
}

MStatus MFnCompoundAttribute::addChild(const MObject& child) {
    AttributeImpl* c = attr(child);
    const AttributeImpl* self = attr(fnObject(*this));
    if (self && c && self->attributeKind == AttributeKind::Compound &&
        refuseNestedCompound(self->longName, *c, "MFnCompoundAttribute::addChild"))
        return MStatus::kNotImplemented;
    return change(fnObject(*this), "addChild", [c](AttributeImpl& a) {
        if (a.attributeKind != AttributeKind::Compound || a.owner || !c || c == &a ||
            !isNumericLeaf(*c) || c->parent || c->owner)
            return false;
        c->parent = &a;
        c->childIndex = static_cast<unsigned int>(a.children.size());
        a.children.push_back(qelhost::Ref<AttributeImpl>(c));
        return true;
    });
}

MStatus MFnCompoundAttribute::removeChild(const MObject& child) {
    AttributeImpl* c = attr(child);
    return change(fnObject(*this), "removeChild", [c](AttributeImpl& a) {
        if (a.attributeKind != AttributeKind::Compound || a.owner || !c || c->parent != &a)
            return false;
        c->parent = nullptr;
        a.children.erase(a.children.begin() + c->childIndex);
        for (std::size_t i = 0; i < a.children.size(); ++i)
            a.children[i]->childIndex = static_cast<unsigned int>(i);
        return true;
    });
}

unsigned int MFnCompoundAttribute::numChildren(MStatus* ReturnStatus) const {
    AttributeImpl* a = attr(fnObject(*this));
    if (ReturnStatus) *ReturnStatus = a ? MStatus::kSuccess : MStatus::kFailure;
    return a ? static_cast<unsigned int>(a->children.size()) : 0u;
}

MObject MFnCompoundAttribute::child(unsigned int index, MStatus* ReturnStatus) const {
    AttributeImpl* a = attr(fnObject(*this));
    const bool ok = a && index < a->children.size();
    if (ReturnStatus) *ReturnStatus = ok ? MStatus::kSuccess : MStatus::kInvalidParameter;
    return ok ? a->children[index]->handle() : MObject();
}

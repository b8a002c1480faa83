// The attribute function sets beyond numeric, typed and compound: enum (a short with named
// fields), unit (a double that is an angle, distance or time), message (connections only)
// matrix and light data attributes.
#include "function_set_basics.h"
#include "numeric_cast.h"
#include "object_model.h"
#include "refusals.h"

#include <maya/MAngle.h>
#include <maya/MDistance.h>
#include <maya/MFloatMatrix.h>
#include <maya/MFnEnumAttribute.h>
#include <maya/MFnLightDataAttribute.h>
#include <maya/MFnMatrixAttribute.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnUnitAttribute.h>
#include <maya/MMatrix.h>
#include <maya/MTime.h>

#include <algorithm>

using qelhost::AttributeImpl;
using qelhost::AttributeKind;

namespace {

// The attribute behind a function set when it is of `kind`. The matrix function set takes
// float matrix attributes too.
AttributeImpl* of(const MObject& o, MFn::Type kind) {
    // Resolves the object to its attribute record first; a null result, meaning the object holds
    // no attribute, fails every kind check.
    AttributeImpl* a = qelhost::attributeOf(o);
    if (!a) return nullptr;
    // Only the matrix kind has this widening; every other kind needs an exact fnType match, so an
    // enum attribute never passes as a numeric or unit one.
    if (kind == MFn::kMatrixAttribute && a->fnType == MFn::kFloatMatrixAttribute) return a;
    return a->fnType == kind ? a : nullptr;
}

// Maps a yes/no outcome to kSuccess or kInvalidParameter, writes it through the optional status
// pointer when one is given, and also returns it.
MStatus answer(MStatus* status, bool ok) {
    const MStatus s = ok ? MStatus::kSuccess : MStatus::kInvalidParameter;
    if (status) *status = s;
    return s;
}

// A new attribute for a create call, or null (and the function set cleared) when refused.
qelhost::Ref<AttributeImpl> made(MFnBase& fn, const MString& fullName, const MString& briefName,
                                 const char* operation) {
    // The function set is cleared before any check, so a refused create leaves it holding no
    // object rather than the one it held before.
    setFnObject(fn, MObject());
    // An empty full name or a refusal registered for this operation name yields a null reference,
    // which finish turns into kFailure.
    if (fullName.length() == 0 || qelhost::shouldRefuse(operation)) return {};
    auto a = qelhost::makeRef<AttributeImpl>();
    a->longName = qelhost::toStd(fullName);
    // An empty brief name falls back to the full name, so create("weight", "") gives both names as
    // "weight".
    a->shortName = briefName.length() ? qelhost::toStd(briefName) : a->longName;
    return a;
}

// A null attribute reports kFailure and returns a null object; otherwise the function set is
// pointed at the new attribute and its object is returned.
MObject finish(MFnBase& fn, const qelhost::Ref<AttributeImpl>& a, MStatus* status) {
    if (status) *status = a ? MStatus::kSuccess : MStatus::kFailure;
    if (!a) return MObject();
    setFnObject(fn, a->handle());
    return fnObject(fn);
}

} // namespace

// Each function set gets its MFn type and the test that decides whether an object suits it, built
// on of, so the matrix set also takes float matrix attributes.
QEL_FUNCTION_SET_BASICS(MFnEnumAttribute, MFn::kEnumAttribute,
                        of(object, MFn::kEnumAttribute) != nullptr)
QEL_FUNCTION_SET_BASICS(MFnMessageAttribute, MFn::kMessageAttribute,
                        of(object, MFn::kMessageAttribute) != nullptr)
QEL_FUNCTION_SET_BASICS(MFnMatrixAttribute, MFn::kMatrixAttribute,
                        of(object, MFn::kMatrixAttribute) != nullptr)
QEL_FUNCTION_SET_BASICS(MFnUnitAttribute, MFn::kUnitAttribute,
                        of(object, MFn::kUnitAttribute) != nullptr)
QEL_FUNCTION_SET_BASICS(MFnLightDataAttribute, MFn::kLightDataAttribute,
                        of(object, MFn::kLightDataAttribute) != nullptr)
#undef QEL_FUNCTION_SET_BASICS

// ---- MFnEnumAttribute ----

MObject MFnEnumAttribute::create(const MString& fullName, const MString& briefName,
                                 short defaultValue, MStatus* ReturnStatus) {
    auto a = made(*this, fullName, briefName, "MFnEnumAttribute::create");
    if (a) {
        // An enum is kept as a numeric short attribute with its own fnType, so the enum function
        // set recognises it while the short value holds the chosen field index.
        a->attributeKind = AttributeKind::Numeric;
        a->numericType = MFnNumericData::kShort;
        a->fnType = MFn::kEnumAttribute;
        // The default is any short and need not name a field; fields are added afterwards with
        // addField.
        a->defaultValue = defaultValue;
    }
    return finish(*this, a, ReturnStatus);
}

MStatus MFnEnumAttribute::addField(const MString& fieldName, short index) {
    AttributeImpl* a = of(fnObject(*this), MFn::kEnumAttribute);
    const std::string name = qelhost::toStd(fieldName);
    // An empty name, an attribute that already has an owner, or a refusal gives kFailure, which is
    // distinct from the kInvalidParameter a clash returns below.
    if (!a || name.empty() || a->owner || qelhost::shouldRefuse("addField"))
        return MStatus::kFailure;
    for (const auto& [value, field] : a->enumFields)
        if (value == index || field == name) return MStatus::kInvalidParameter;
    // Fields stay in the order they were added, not sorted by index; getMin and getMax search the
    // whole list for that reason.
    a->enumFields.emplace_back(index, name);
    return MStatus::kSuccess;
}

MString MFnEnumAttribute::fieldName(short index, MStatus* ReturnStatus) const {
    // A linear search that returns the first field with this index; the uniqueness kept by
    // addField means at most one can match.
    if (AttributeImpl* a = of(fnObject(*this), MFn::kEnumAttribute))
        for (const auto& [value, field] : a->enumFields)
            if (value == index) {
                answer(ReturnStatus, true);
                return qelhost::toMString(field);
            }
    // An unknown index, or an object that is not an enum attribute, gives an empty string with
    // kInvalidParameter.
    answer(ReturnStatus, false);
    return MString();
}

short MFnEnumAttribute::fieldIndex(const MString& fieldName, MStatus* ReturnStatus) const {
    const std::string name = qelhost::toStd(fieldName);
    if (AttributeImpl* a = of(fnObject(*this), MFn::kEnumAttribute))
        for (const auto& [value, field] : a->enumFields)
            if (field == name) {
                answer(ReturnStatus, true);
                return value;
            }
    answer(ReturnStatus, false);
    // Zero is also a valid field index, so only the status tells a miss apart from a field at
    // index 0.
    return 0;
}

MStatus MFnEnumAttribute::getMin(short& minValue) const {
    AttributeImpl* a = of(fnObject(*this), MFn::kEnumAttribute);
    if (!a || a->enumFields.empty()) return MStatus::kFailure;
    // The pairs compare by index first, and indices are unique, so the name never decides; for
    // fields (2, "b") and (0, "a") the minimum is 0.
    minValue = std::min_element(a->enumFields.begin(), a->enumFields.end())->first;
    return MStatus::kSuccess;
}

MStatus MFnEnumAttribute::getMax(short& maxValue) const {
    AttributeImpl* a = of(fnObject(*this), MFn::kEnumAttribute);
    if (!a || a->enumFields.empty()) return MStatus::kFailure;
    // Same search as getMin for the largest index; with a single field both return its index.
    maxValue = std::max_element(a->enumFields.begin(), a->enumFields.end())->first;
    return MStatus::kSuccess;
}

MStatus MFnEnumAttribute::setDefault(short index) {
    // The index is stored as given, with no check that a field carries it.
    return commonSetDefault(index);
}

MStatus MFnEnumAttribute::setDefault(const MString& fieldName) {
    MStatus status;
    // An unknown name makes fieldIndex fail, and that kInvalidParameter is returned with the
    // stored default left as it was.
    const short value = fieldIndex(fieldName, &status);
    return status ? commonSetDefault(value) : status;
}

MStatus MFnEnumAttribute::getDefault(short& index) const {
    return commonGetDefault(index);
}

MStatus MFnEnumAttribute::getDefault(MString& name) const {
    short value = 0;
    // The stored default may name no field, in which case fieldName fails and name is set to an
    // empty string.
    MStatus status = commonGetDefault(value);
    if (!status) return status;
    name = fieldName(value, &status);
    return status;
}

MStatus MFnEnumAttribute::commonGetDefault(short& index) const {
    AttributeImpl* a = of(fnObject(*this), MFn::kEnumAttribute);
    if (!a) return MStatus::kFailure;
    // The default is kept in the attribute's shared double slot, so it is narrowed back to short
    // here.
    index = static_cast<short>(a->defaultValue);
    return MStatus::kSuccess;
}

MStatus MFnEnumAttribute::commonSetDefault(short index) const {
    AttributeImpl* a = of(fnObject(*this), MFn::kEnumAttribute);
    if (!a || qelhost::shouldRefuse("setDefault")) return MStatus::kFailure;
    // The short widens exactly into the double slot, so commonGetDefault reads back the same
    // value.
    a->defaultValue = index;
    return MStatus::kSuccess;
}

// ---- MFnMessageAttribute ----

MObject MFnMessageAttribute::create(const MString& fullName, const MString& briefName,
                                    MStatus* ReturnStatus) {
    auto a = made(*this, fullName, briefName, "MFnMessageAttribute::create");
    if (a) {
        // A message attribute is a typed attribute with no data type set, told apart from other
        // typed attributes only by its fnType.
        a->attributeKind = AttributeKind::Typed;
        a->fnType = MFn::kMessageAttribute;
        a->flags.storable = false; // a message carries no value to save
    }
    return finish(*this, a, ReturnStatus);
}

// ---- MFnMatrixAttribute ----

MObject MFnMatrixAttribute::create(const MString& fullName, const MString& briefName,
                                   MFnMatrixAttribute::Type matrixType, MStatus* ReturnStatus) {
    // Matrix types other than float and double never reach made, so create returns a null object
    // with kFailure.
    auto a = (matrixType == kFloat || matrixType == kDouble)
                 ? made(*this, fullName, briefName, "MFnMatrixAttribute::create")
                 : qelhost::Ref<AttributeImpl>();
    if (a) {
        a->attributeKind = AttributeKind::Typed;
        // Both precisions share one matrix data type and one double-precision default; only the
        // fnType and the floatMatrix flag differ.
        a->dataType = MFnData::kMatrix;
        // As the host has it: a float matrix attribute is an object of its own type.
        a->floatMatrix = matrixType == kFloat;
        a->fnType = a->floatMatrix ? MFn::kFloatMatrixAttribute : MFn::kMatrixAttribute;
    }
    return finish(*this, a, ReturnStatus);
}

// The default is stored in double precision, so it comes back unchanged for either precision of
// attribute.
MStatus MFnMatrixAttribute::getDefault(MMatrix& matrix) {
    AttributeImpl* a = of(fnObject(*this), MFn::kMatrixAttribute);
    if (!a) return MStatus::kFailure;
    matrix = a->matrixDefault;
    return MStatus::kSuccess;
}

MStatus MFnMatrixAttribute::getDefault(MFloatMatrix& matrix) {
    AttributeImpl* a = of(fnObject(*this), MFn::kMatrixAttribute);
    if (!a) return MStatus::kFailure;
    // The double default is narrowed to float on the way out, so values beyond float precision are
    // rounded.
    matrix = MFloatMatrix(a->matrixDefault.matrix);
    return MStatus::kSuccess;
}

MStatus MFnMatrixAttribute::setDefault(const MMatrix& matrix) {
    AttributeImpl* a = of(fnObject(*this), MFn::kMatrixAttribute);
    // The default is replaced whole; nothing checks that the matrix is invertible or affine.
    if (!a || qelhost::shouldRefuse("setDefault")) return MStatus::kFailure;
    a->matrixDefault = matrix;
    return MStatus::kSuccess;
}

MStatus MFnMatrixAttribute::setDefault(const MFloatMatrix& matrix) {
    // The float matrix is widened to double and stored through the same refusal check as the
    // double overload.
    return setDefault(MMatrix(matrix.matrix));
}

// ---- MFnUnitAttribute ----

namespace {

// A value of each unit class in the internal unit the attribute keeps.
double internal(const MTime& t) {
    // Times are stored in seconds, so 48 frames at 24 fps are kept as 2.0.
    return t.as(MTime::kSeconds);
}
double internal(const MAngle& a) {
    // Angles are stored in radians, so 180 degrees are kept as about 3.14159.
    return a.as(MAngle::kRadians);
}
double internal(const MDistance& d) {
    // Distances are stored in centimetres, so 1 metre is kept as 100.
    return d.as(MDistance::kCentimeters);
}
void fromInternal(double v, MTime& t) {
    // The value is built in seconds and then switched to the current UI time unit; the status of
    // setUnit is ignored.
    t = MTime(v, MTime::kSeconds);
    (void)t.setUnit(MTime::uiUnit());
}
void fromInternal(double v, MAngle& a) {
    a = MAngle(v, MAngle::kRadians);
}
void fromInternal(double v, MDistance& d) {
    d = MDistance(v, MDistance::kCentimeters);
}
// These overloads are picked by the pointer's static type, so a null U* names the unit class at
// compile time with no object needed.
constexpr int unitOf(const MTime*) {
    return MFnUnitAttribute::kTime;
}
constexpr int unitOf(const MAngle*) {
    return MFnUnitAttribute::kAngle;
}
constexpr int unitOf(const MDistance*) {
    return MFnUnitAttribute::kDistance;
}

// A unit attribute must match exactly; no other kind is widened into it.
AttributeImpl* unitAttr(const MObject& o) {
    return of(o, MFn::kUnitAttribute);
}

// Which of the four limits.
enum class Limit { Min, Max, SoftMin, SoftMax };

// Returns a reference so setLimit can raise the flag through the same switch it uses to read it;
// the default branch serves SoftMax.
bool& has(AttributeImpl& a, Limit l) {
    switch (l) {
    case Limit::Min:
        return a.hasMin;
    case Limit::Max:
        return a.hasMax;
    case Limit::SoftMin:
        return a.hasSoftMin;
    default:
        return a.hasSoftMax;
    }
}

// Pairs with has: each limit's value and flag are reached by the same Limit, so the two never fall
// out of step.
double& value(AttributeImpl& a, Limit l) {
    switch (l) {
    case Limit::Min:
        return a.min;
    case Limit::Max:
        return a.max;
    case Limit::SoftMin:
        return a.softMin;
    default:
        return a.softMax;
    }
}

MStatus getLimit(const MObject& o, Limit l, double& out) {
    AttributeImpl* a = unitAttr(o);
    // A limit that was never set fails with kFailure even when its stored value is nonzero.
    if (!a || !has(*a, l)) return MStatus::kFailure;
    out = value(*a, l);
    return MStatus::kSuccess;
}

MStatus setLimit(const MObject& o, Limit l, double v) {
    AttributeImpl* a = unitAttr(o);
    if (!a || qelhost::shouldRefuse("setLimit")) return MStatus::kFailure;
    // The flag and value are set together; nothing keeps min no greater than max or the soft
    // limits inside the hard ones.
    has(*a, l) = true;
    value(*a, l) = v;
    return MStatus::kSuccess;
}

template <typename U> MStatus getLimitAs(const MObject& o, Limit l, U& out) {
    AttributeImpl* a = unitAttr(o);
    // Asking an angle attribute for its limit as an MTime is refused with kInvalidParameter before
    // checking whether the limit exists.
    if (!a || a->unitType != unitOf(static_cast<U*>(nullptr))) return MStatus::kInvalidParameter;
    double v = 0;
    MStatus s = getLimit(o, l, v);
    // Only a found limit is converted; on failure out is left as the caller passed it.
    if (s) fromInternal(v, out);
    return s;
}

template <typename U> MStatus setLimitAs(const MObject& o, Limit l, const U& v) {
    AttributeImpl* a = unitAttr(o);
    // The unit class of the value must equal the attribute's unit, so an MDistance limit cannot be
    // put on a time attribute.
    if (!a || a->unitType != unitOf(static_cast<const U*>(nullptr)))
        return MStatus::kInvalidParameter;
    // The value is stored in the internal unit, so setting a distance max of 2 metres stores 200.
    return setLimit(o, l, internal(v));
}

} // namespace

MObject MFnUnitAttribute::create(const MString& fullName, const MString& briefName,
                                 MFnUnitAttribute::Type unitType, double defaultValue,
                                 MStatus* ReturnStatus) {
    // Only types strictly between kInvalid and kLast are accepted; others give kFailure without
    // calling made.
    auto a = (unitType > kInvalid && unitType < kLast)
                 ? made(*this, fullName, briefName, "MFnUnitAttribute::create")
                 : qelhost::Ref<AttributeImpl>();
    if (a) {
        a->attributeKind = AttributeKind::Numeric;
        a->numericType = MFnNumericData::kDouble;
        a->fnType = MFn::kUnitAttribute;
        a->unitType = unitType;
        // The double default is taken as already in the internal unit: radians, centimetres or
        // seconds.
        a->defaultValue = defaultValue;
    }
    return finish(*this, a, ReturnStatus);
}

MObject MFnUnitAttribute::create(const MString& fullName, const MString& briefName,
                                 const MTime& defaultValue, MStatus* ReturnStatus) {
    // Converted to seconds before storing, so the typed overloads and the double overload share
    // one stored form.
    return create(fullName, briefName, kTime, internal(defaultValue), ReturnStatus);
}
MObject MFnUnitAttribute::create(const MString& fullName, const MString& briefName,
                                 const MAngle& defaultValue, MStatus* ReturnStatus) {
    return create(fullName, briefName, kAngle, internal(defaultValue), ReturnStatus);
}
MObject MFnUnitAttribute::create(const MString& fullName, const MString& briefName,
                                 const MDistance& defaultValue, MStatus* ReturnStatus) {
    return create(fullName, briefName, kDistance, internal(defaultValue), ReturnStatus);
}

MFnUnitAttribute::Type MFnUnitAttribute::unitType(MStatus* ReturnStatus) const {
    AttributeImpl* a = unitAttr(fnObject(*this));
    answer(ReturnStatus, a != nullptr);
    // Gives kInvalid with kInvalidParameter when the object is no unit attribute.
    return a ? static_cast<Type>(a->unitType) : kInvalid;
}

// Expands into the has, get and set overloads of one limit; the double overloads skip the unit
// check that the typed ones make.
#define QEL_UNIT_LIMIT(Name, L)                                                                    \
    bool MFnUnitAttribute::has##Name(MStatus* ReturnStatus) const {                                \
        AttributeImpl* a = unitAttr(fnObject(*this));                                              \
        answer(ReturnStatus, a != nullptr);                                                        \
        return a && has(*a, Limit::L);                                                             \
    }                                                                                              \
    MStatus MFnUnitAttribute::get##Name(double& value) const {                                     \
        return getLimit(fnObject(*this), Limit::L, value);                                         \
    }                                                                                              \
    MStatus MFnUnitAttribute::get##Name(MTime& value) const {                                      \
        return getLimitAs(fnObject(*this), Limit::L, value);                                       \
    }                                                                                              \
    MStatus MFnUnitAttribute::get##Name(MAngle& value) const {                                     \
        return getLimitAs(fnObject(*this), Limit::L, value);                                       \
    }                                                                                              \
    MStatus MFnUnitAttribute::get##Name(MDistance& value) const {                                  \
        return getLimitAs(fnObject(*this), Limit::L, value);                                       \
    }                                                                                              \
    MStatus MFnUnitAttribute::set##Name(double value) {                                            \
        return setLimit(fnObject(*this), Limit::L, value);                                         \
    }                                                                                              \
    MStatus MFnUnitAttribute::set##Name(const MTime& value) {                                      \
        return setLimitAs(fnObject(*this), Limit::L, value);                                       \
    }                                                                                              \
    MStatus MFnUnitAttribute::set##Name(const MAngle& value) {                                     \
        return setLimitAs(fnObject(*this), Limit::L, value);                                       \
    }                                                                                              \
    MStatus MFnUnitAttribute::set##Name(const MDistance& value) {                                  \
        return setLimitAs(fnObject(*this), Limit::L, value);                                       \
    }

// Four expansions, one for each Limit, give the complete min, max, soft min and soft max
// accessors.
QEL_UNIT_LIMIT(Min, Min)
QEL_UNIT_LIMIT(Max, Max)
QEL_UNIT_LIMIT(SoftMin, SoftMin)
QEL_UNIT_LIMIT(SoftMax, SoftMax)
#undef QEL_UNIT_LIMIT

namespace {

template <typename U> MStatus getDefaultAs(const MObject& o, U& out) {
    AttributeImpl* a = unitAttr(o);
    // Unit mismatch is kInvalidParameter; a match always succeeds, since every unit attribute
    // holds a default from create.
    if (!a || a->unitType != unitOf(static_cast<U*>(nullptr))) return MStatus::kInvalidParameter;
    fromInternal(a->defaultValue, out);
    return MStatus::kSuccess;
}

template <typename U> MStatus setDefaultAs(const MObject& o, const U& v) {
    AttributeImpl* a = unitAttr(o);
    if (!a || a->unitType != unitOf(static_cast<const U*>(nullptr)))
        return MStatus::kInvalidParameter;
    // The unit check comes before the refusal check, so a mismatch reports kInvalidParameter even
    // when setDefault is refused.
    if (qelhost::shouldRefuse("setDefault")) return MStatus::kFailure;
    a->defaultValue = internal(v);
    return MStatus::kSuccess;
}

} // namespace

MStatus MFnUnitAttribute::getDefault(double& value) {
    AttributeImpl* a = unitAttr(fnObject(*this));
    if (!a) return MStatus::kFailure;
    // Returns the raw stored value in the internal unit, with no unit check, so an angle default
    // of 90 degrees reads about 1.5708.
    value = a->defaultValue;
    return MStatus::kSuccess;
}
MStatus MFnUnitAttribute::getDefault(MTime& value) {
    return getDefaultAs(fnObject(*this), value);
}
MStatus MFnUnitAttribute::getDefault(MAngle& value) {
    return getDefaultAs(fnObject(*this), value);
}
MStatus MFnUnitAttribute::getDefault(MDistance& value) {
    return getDefaultAs(fnObject(*this), value);
}
MStatus MFnUnitAttribute::setDefault(double value) {
    AttributeImpl* a = unitAttr(fnObject(*this));
    // A failure here is kFailure, unlike the typed overloads, which report a unit mismatch as
    // kInvalidParameter.
    if (!a || qelhost::shouldRefuse("setDefault")) return MStatus::kFailure;
    a->defaultValue = value;
    return MStatus::kSuccess;
}
MStatus MFnUnitAttribute::setDefault(const MTime& value) {
    return setDefaultAs(fnObject(*this), value);
}
MStatus MFnUnitAttribute::setDefault(const MAngle& value) {
    return setDefaultAs(fnObject(*this), value);
}
MStatus MFnUnitAttribute::setDefault(const MDistance& value) {
    return setDefaultAs(fnObject(*this), value);
}

// ---- MFnLightDataAttribute ----

namespace {

// The light data compound has exactly eight children, in the order of create's parameters.
constexpr std::size_t kLightDataChildren = 8;

// Direction and intensity hold three numbers; the other children one each.
bool fitsLightData(const AttributeImpl* c, std::size_t position) {
    // A child must still be free, with no parent, no owner and no array flag, since create
    // reparents it.
    if (!c || c->parent || c->owner || c->array) return false;
    // Positions 0 and 1, direction and intensity, need a numeric compound of exactly three
    // children.
    if (position < 2)
        return c->attributeKind == AttributeKind::NumericCompound && c->children.size() == 3;
    return c->attributeKind == AttributeKind::Numeric;
}

// The children's default values in order: three each for direction and intensity.
std::vector<AttributeImpl*> lightDataLeaves(AttributeImpl& a) {
    // Flattens one level only: a child without children is taken itself, and a compound child
    // gives each of its children, so a valid attribute yields 3 + 3 + 6 = 12 leaves.
    std::vector<AttributeImpl*> out;
    for (const auto& c : a.children) {
        if (c->children.empty())
            out.push_back(c.get());
        else
            for (const auto& g : c->children)
                out.push_back(g.get());
    }
    return out;
}

} // namespace

MObject MFnLightDataAttribute::create(const MString& fullName, const MString& briefName,
                                      const MObject& direction, const MObject& intensity,
                                      const MObject& ambient, const MObject& diffuse,
                                      const MObject& specular, const MObject& shadowFraction,
                                      const MObject& preShadowIntensity, const MObject& blindData,
                                      MStatus* ReturnStatus) {
    // Fixes the child order that fitsLightData's positions and the leaf indices in getDefault and
    // setDefault depend on.
    const MObject* given[kLightDataChildren] = {
        &direction,      &intensity,          &ambient,  &diffuse, &specular,
        &shadowFraction, &preShadowIntensity, &blindData};
    AttributeImpl* children[kLightDataChildren] = {};
    for (std::size_t k = 0; k < kLightDataChildren; ++k) {
        children[k] = qelhost::attributeOf(*given[k]);
        for (std::size_t j = 0; j < k; ++j)
            if (children[j] == children[k]) children[k] = nullptr; // each child once
        // Every child is checked before made, so a rejected call leaves all the given attributes
        // unparented.
        if (!fitsLightData(children[k], k)) {
            setFnObject(*this, MObject());
            if (ReturnStatus) *ReturnStatus = MStatus::kInvalidParameter;
            return MObject();
        }
    }
    // A refusal or empty full name here comes after validation, and the children are left
    // unparented.
    auto a = made(*this, fullName, briefName, "MFnLightDataAttribute::create");
    if (a) {
        a->attributeKind = AttributeKind::Compound;
        a->fnType = MFn::kLightDataAttribute;
        for (AttributeImpl* c : children) {
            c->parent = a.get();
            // childIndex follows push order, so direction gets 0 and blind data gets 7.
            c->childIndex = static_cast<unsigned int>(a->children.size());
            a->children.push_back(qelhost::Ref<AttributeImpl>(c));
        }
    }
    return finish(*this, a, ReturnStatus);
}

MStatus MFnLightDataAttribute::getDefault(float& defaultDirectionX, float& defaultDirectionY,
                                          float& defaultDirectionZ, float& defaultIntensityR,
                                          float& defaultIntensityG, float& defaultIntensityB,
                                          bool& defaultAmbientOn, bool& defaultDiffuseOn,
                                          bool& defaultSpecularOn, float& defaultShadowFraction,
                                          float& defaultPreShadowIntensity,
                                          unsigned int& defaultBlindData) {
    AttributeImpl* a = of(fnObject(*this), MFn::kLightDataAttribute);
    if (!a) return MStatus::kFailure;
    const std::vector<AttributeImpl*> leaves = lightDataLeaves(*a);
    // Any leaf count other than 12 fails before any output is written, so the outputs change all
    // together or not at all.
    if (leaves.size() != 12) return MStatus::kFailure;
    float* floats[] = {&defaultDirectionX, &defaultDirectionY, &defaultDirectionZ,
                       &defaultIntensityR, &defaultIntensityG, &defaultIntensityB};
    for (std::size_t k = 0; k < 6; ++k)
        *floats[k] = static_cast<float>(leaves[k]->defaultValue);
    // The on/off children are stored as doubles; any nonzero value reads as true.
    defaultAmbientOn = leaves[6]->defaultValue != 0.0;
    defaultDiffuseOn = leaves[7]->defaultValue != 0.0;
    defaultSpecularOn = leaves[8]->defaultValue != 0.0;
    defaultShadowFraction = static_cast<float>(leaves[9]->defaultValue);
    defaultPreShadowIntensity = static_cast<float>(leaves[10]->defaultValue);
    // Blind data goes through numericCast into an unsigned int rather than a plain cast.
    defaultBlindData = qelhost::numericCast<unsigned int>(leaves[11]->defaultValue);
    return MStatus::kSuccess;
}

MStatus MFnLightDataAttribute::setDefault(float defaultDirectionX, float defaultDirectionY,
                                          float defaultDirectionZ, float defaultIntensityR,
                                          float defaultIntensityG, float defaultIntensityB,
                                          bool defaultAmbientOn, bool defaultDiffuseOn,
                                          bool defaultSpecularOn, float defaultShadowFraction,
                                          float defaultPreShadowIntensity,
                                          unsigned int defaultBlindData) {
    AttributeImpl* a = of(fnObject(*this), MFn::kLightDataAttribute);
    if (!a || qelhost::shouldRefuse("setDefault")) return MStatus::kFailure;
    const std::vector<AttributeImpl*> leaves = lightDataLeaves(*a);
    // The leaf count is checked before any write, so a mismatched structure leaves every default
    // unchanged.
    if (leaves.size() != 12) return MStatus::kFailure;
    const double values[12] = {defaultDirectionX,
                               defaultDirectionY,
                               defaultDirectionZ,
                               defaultIntensityR,
                               defaultIntensityG,
                               defaultIntensityB,
                               defaultAmbientOn ? 1.0 : 0.0,
                               defaultDiffuseOn ? 1.0 : 0.0,
                               defaultSpecularOn ? 1.0 : 0.0,
                               defaultShadowFraction,
                               defaultPreShadowIntensity,
                               double(defaultBlindData)};
    for (std::size_t k = 0; k < 12; ++k)
        leaves[k]->defaultValue = values[k];
    return MStatus::kSuccess;
}

MObject MFnLightDataAttribute::child(unsigned int index, MStatus* ReturnStatus) {
    AttributeImpl* a = of(fnObject(*this), MFn::kLightDataAttribute);
    // Indices at or beyond the child count give a null object and kInvalidParameter; a valid
    // attribute has eight children, so index 8 already fails.
    const bool ok = a && index < a->children.size();
    answer(ReturnStatus, ok);
    return ok ? a->children[index]->handle() : MObject();
}

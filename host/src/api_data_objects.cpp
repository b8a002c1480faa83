// Data objects and their function sets: MFnData, MFnStringData, MFnMatrixData,
// MFnNumericData and the array data sets. An object holds one value of its type; data handles and
// plugs copy values in and out of a node (a data handle's data() of an array kind is the node's own
// object).
#include "function_set_basics.h"
#include "numeric_cast.h"
#include "object_model.h"
#include "refusals.h"

#include <maya/MDoubleArray.h>
#include <maya/MFnDoubleArrayData.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MFnMatrixData.h>
#include <maya/MFnNumericData.h>
#include <maya/MFnPointArrayData.h>
#include <maya/MFnStringArrayData.h>
#include <maya/MFnStringData.h>
#include <maya/MFnVectorArrayData.h>
#include <maya/MIntArray.h>
#include <maya/MPointArray.h>
#include <maya/MStringArray.h>
#include <maya/MVectorArray.h>

#include <initializer_list>
#include <new>

using qelhost::DataImpl;

namespace {

// The data object behind a function set when it is of `type` (any type for kInvalid).
DataImpl* dataAs(const MObject& o, MFnData::Type type) {
    DataImpl* d = qelhost::dataOf(o);
    return d && (type == MFnData::kInvalid || d->type == type) ? d : nullptr;
}

template <typename T> T answer(MStatus* status, bool ok, T value) {
    if (status) *status = ok ? MStatus::kSuccess : MStatus::kInvalidParameter;
    return value;
}

// A new object of `type` for the function set to work on, or a null one when refused.
DataImpl* made(MFnBase& fn, MFnData::Type type, MStatus* status) {
    setFnObject(fn, MObject());
    if (qelhost::shouldRefuse("MFnData::create")) {
        if (status) *status = MStatus::kFailure;
        return nullptr;
    }
    try {
        auto d = qelhost::makeRef<DataImpl>(type);
        setFnObject(fn, d->handle());
    } catch (const std::bad_alloc&) {
        if (status) *status = MStatus::kInsufficientMemory;
        return nullptr;
    }
    if (status) *status = MStatus::kSuccess;
    return qelhost::dataOf(fnObject(fn));
}

MObject objectOf(const MFnBase& fn, DataImpl* d) {
    return d ? fnObject(fn) : MObject();
}

// What an out-of-range element reads and writes: never memory outside the array.
template <typename T> T& scratchElement() {
    static T value;
    value = T();
    return value;
}

template <typename T> T& element(std::vector<T>* items, unsigned int index) {
    return items && index < items->size() ? (*items)[index] : scratchElement<T>();
}

// Copies between the API array classes and the object's elements.
template <typename A, typename T> void toArray(const std::vector<T>& in, A& out) {
    (void)out.setLength(static_cast<unsigned int>(in.size()));
    for (unsigned int i = 0; i < in.size(); ++i)
        out[i] = in[i];
}

template <typename A, typename T> MStatus fromArray(const A& in, std::vector<T>& out) {
    try {
        std::vector<T> items(in.length());
        for (unsigned int i = 0; i < in.length(); ++i)
            items[i] = in[i];
        out.swap(items);
    } catch (const std::bad_alloc&) {
        return MStatus::kInsufficientMemory;
    }
    return MStatus::kSuccess;
}

} // namespace

QEL_FUNCTION_SET_BASICS(MFnData, DataImpl::apiTypeOf(MFnData::kInvalid),
                        dataAs(object, MFnData::kInvalid) != nullptr)
QEL_FUNCTION_SET_BASICS(MFnStringData, DataImpl::apiTypeOf(MFnData::kString),
                        dataAs(object, MFnData::kString) != nullptr)
QEL_FUNCTION_SET_BASICS(MFnMatrixData, DataImpl::apiTypeOf(MFnData::kMatrix),
                        dataAs(object, MFnData::kMatrix) != nullptr)
QEL_FUNCTION_SET_BASICS(MFnNumericData, DataImpl::apiTypeOf(MFnData::kNumeric),
                        dataAs(object, MFnData::kNumeric) != nullptr)
QEL_FUNCTION_SET_BASICS(MFnIntArrayData, DataImpl::apiTypeOf(MFnData::kIntArray),
                        dataAs(object, MFnData::kIntArray) != nullptr)
QEL_FUNCTION_SET_BASICS(MFnDoubleArrayData, DataImpl::apiTypeOf(MFnData::kDoubleArray),
                        dataAs(object, MFnData::kDoubleArray) != nullptr)
QEL_FUNCTION_SET_BASICS(MFnPointArrayData, DataImpl::apiTypeOf(MFnData::kPointArray),
                        dataAs(object, MFnData::kPointArray) != nullptr)
QEL_FUNCTION_SET_BASICS(MFnVectorArrayData, DataImpl::apiTypeOf(MFnData::kVectorArray),
                        dataAs(object, MFnData::kVectorArray) != nullptr)
QEL_FUNCTION_SET_BASICS(MFnStringArrayData, DataImpl::apiTypeOf(MFnData::kStringArray),
                        dataAs(object, MFnData::kStringArray) != nullptr)
#undef QEL_FUNCTION_SET_BASICS

// ---- MFnStringData ----

MString MFnStringData::string(MStatus* ReturnStatus) const {
    DataImpl* d = dataAs(fnObject(*this), MFnData::kString);
    return answer(ReturnStatus, d != nullptr, d ? d->string : MString());
}

MStatus MFnStringData::set(const MString& newString) {
    DataImpl* d = dataAs(fnObject(*this), MFnData::kString);
    if (!d) return MStatus::kInvalidParameter;
    d->string = newString;
    return MStatus::kSuccess;
}

MObject MFnStringData::create(MStatus* ReturnStatus) {
    return objectOf(*this, made(*this, MFnData::kString, ReturnStatus));
}

MObject MFnStringData::create(const MString& in, MStatus* ReturnStatus) {
    DataImpl* d = made(*this, MFnData::kString, ReturnStatus);
    if (d) d->string = in;
    return objectOf(*this, d);
}

// ---- MFnMatrixData ----

bool MFnMatrixData::isTransformation(MStatus* ReturnStatus) const {
    return answer(ReturnStatus, dataAs(fnObject(*this), MFnData::kMatrix) != nullptr, false);
}

const MMatrix& MFnMatrixData::matrix(MStatus* ReturnStatus) const {
    DataImpl* d = dataAs(fnObject(*this), MFnData::kMatrix);
    return answer<const MMatrix&>(ReturnStatus, d != nullptr,
                                  d ? d->matrix : scratchElement<MMatrix>());
}

MStatus MFnMatrixData::set(const MMatrix& matrix) {
    DataImpl* d = dataAs(fnObject(*this), MFnData::kMatrix);
    if (!d) return MStatus::kInvalidParameter;
    d->matrix = matrix;
    return MStatus::kSuccess;
}

MObject MFnMatrixData::create(MStatus* ReturnStatus) {
    return objectOf(*this, made(*this, MFnData::kMatrix, ReturnStatus));
}

MObject MFnMatrixData::create(const MMatrix& in, MStatus* ReturnStatus) {
    DataImpl* d = made(*this, MFnData::kMatrix, ReturnStatus);
    if (d) d->matrix = in;
    return objectOf(*this, d);
}

// ---- MFnNumericData ----
//
// Two or three values of one kind. Reading or writing takes as many values as the kind has,
// converted as plugs convert; a value set is held as the kind holds it (a short cut to a short).

namespace {

double heldAs(MFnNumericData::Type element, double value) {
    switch (element) {
    case MFnNumericData::kShort:
        return qelhost::numericCast<short>(value);
    case MFnNumericData::kLong:
        return qelhost::numericCast<int>(value);
    case MFnNumericData::kFloat:
        return static_cast<float>(value);
    default:
        return value;
    }
}

template <typename T> MStatus getNumbers(const MFnNumericData& fn, std::initializer_list<T*> out) {
    const DataImpl* d = dataAs(fnObject(fn), MFnData::kNumeric);
    if (!d || qelhost::splitMultiValue(d->numericType).second != static_cast<int>(out.size()))
        return MStatus::kInvalidParameter;
    const double* value = d->numbers;
    for (T* o : out)
        *o = qelhost::numericCast<T>(*value++);
    return MStatus::kSuccess;
}

MStatus setNumbers(const MFnNumericData& fn, std::initializer_list<double> in) {
    DataImpl* d = dataAs(fnObject(fn), MFnData::kNumeric);
    if (!d) return MStatus::kInvalidParameter;
    const auto [element, count] = qelhost::splitMultiValue(d->numericType);
    if (count != static_cast<int>(in.size())) return MStatus::kInvalidParameter;
    double* value = d->numbers;
    for (double v : in)
        *value++ = heldAs(element, v);
    return MStatus::kSuccess;
}

} // namespace

MObject MFnNumericData::create(MFnNumericData::Type dataType, MStatus* ReturnStatus) {
    // Only the kinds of two or three values: the set reads and writes no single value.
    if (qelhost::splitMultiValue(dataType).second == 0) {
        setFnObject(*this, MObject());
        if (ReturnStatus) *ReturnStatus = MStatus::kInvalidParameter;
        return MObject();
    }
    DataImpl* d = made(*this, MFnData::kNumeric, ReturnStatus);
    if (d) d->numericType = dataType;
    return objectOf(*this, d);
}

MFnNumericData::Type MFnNumericData::numericType(MStatus* ReturnStatus) {
    const DataImpl* d = dataAs(fnObject(*this), MFnData::kNumeric);
    return answer(ReturnStatus, d != nullptr, d ? d->numericType : kInvalid);
}

MStatus MFnNumericData::getData(short& val1, short& val2) {
    return getNumbers(*this, {&val1, &val2});
}
MStatus MFnNumericData::getData(int& val1, int& val2) {
    return getNumbers(*this, {&val1, &val2});
}
MStatus MFnNumericData::getData(float& val1, float& val2) {
    return getNumbers(*this, {&val1, &val2});
}
MStatus MFnNumericData::getData(double& val1, double& val2) {
    return getNumbers(*this, {&val1, &val2});
}
MStatus MFnNumericData::getData(short& val1, short& val2, short& val3) {
    return getNumbers(*this, {&val1, &val2, &val3});
}
MStatus MFnNumericData::getData(int& val1, int& val2, int& val3) {
    return getNumbers(*this, {&val1, &val2, &val3});
}
MStatus MFnNumericData::getData(float& val1, float& val2, float& val3) {
    return getNumbers(*this, {&val1, &val2, &val3});
}
MStatus MFnNumericData::getData(double& val1, double& val2, double& val3) {
    return getNumbers(*this, {&val1, &val2, &val3});
}
MStatus MFnNumericData::setData(short val1, short val2) {
    return setNumbers(*this, {double(val1), double(val2)});
}
MStatus MFnNumericData::setData(int val1, int val2) {
    return setNumbers(*this, {double(val1), double(val2)});
}
MStatus MFnNumericData::setData(float val1, float val2) {
    return setNumbers(*this, {double(val1), double(val2)});
}
MStatus MFnNumericData::setData(double val1, double val2) {
    return setNumbers(*this, {val1, val2});
}
MStatus MFnNumericData::setData(short val1, short val2, short val3) {
    return setNumbers(*this, {double(val1), double(val2), double(val3)});
}
MStatus MFnNumericData::setData(int val1, int val2, int val3) {
    return setNumbers(*this, {double(val1), double(val2), double(val3)});
}
MStatus MFnNumericData::setData(float val1, float val2, float val3) {
    return setNumbers(*this, {double(val1), double(val2), double(val3)});
}
MStatus MFnNumericData::setData(double val1, double val2, double val3) {
    return setNumbers(*this, {val1, val2, val3});
}

// ---- the array data sets ----

#define QEL_ARRAY_DATA_SET(Class, DataType, Member, Array, Const, Element)                         \
    unsigned int Class::length(MStatus* ReturnStatus) const {                                      \
        DataImpl* d = dataAs(fnObject(*this), DataType);                                           \
        return answer(ReturnStatus, d != nullptr,                                                  \
                      d ? static_cast<unsigned int>(d->Member.size()) : 0u);                       \
    }                                                                                              \
    Const Class::operator[](unsigned int index) const {                                            \
        DataImpl* d = dataAs(fnObject(*this), DataType);                                           \
        return element(d ? &d->Member : nullptr, index);                                           \
    }                                                                                              \
    Element& Class::operator[](unsigned int index) {                                               \
        DataImpl* d = dataAs(fnObject(*this), DataType);                                           \
        return element(d ? &d->Member : nullptr, index);                                           \
    }                                                                                              \
    MStatus Class::copyTo(Array& dest) const {                                                     \
        DataImpl* d = dataAs(fnObject(*this), DataType);                                           \
        if (!d) return MStatus::kInvalidParameter;                                                 \
        toArray(d->Member, dest);                                                                  \
        return dest.length() == d->Member.size() ? MStatus::kSuccess                               \
                                                 : MStatus::kInsufficientMemory;                   \
    }                                                                                              \
    MStatus Class::set(const Array& newArray) {                                                    \
        DataImpl* d = dataAs(fnObject(*this), DataType);                                           \
        return d ? fromArray(newArray, d->Member) : MStatus::kInvalidParameter;                    \
    }                                                                                              \
    Array Class::array(MStatus* ReturnStatus) {                                                    \
        Array out;                                                                                 \
        const MStatus s = copyTo(out);                                                             \
        if (ReturnStatus) *ReturnStatus = s;                                                       \
        return out;                                                                                \
    }                                                                                              \
    MObject Class::create(MStatus* ReturnStatus) {                                                 \
        return objectOf(*this, made(*this, DataType, ReturnStatus));                               \
    }                                                                                              \
    MObject Class::create(const Array& in, MStatus* ReturnStatus) {                                \
        DataImpl* d = made(*this, DataType, ReturnStatus);                                         \
        if (d) {                                                                                   \
            const MStatus s = fromArray(in, d->Member);                                            \
            if (!s) {                                                                              \
                if (ReturnStatus) *ReturnStatus = s;                                               \
                setFnObject(*this, MObject());                                                     \
                return MObject();                                                                  \
            }                                                                                      \
        }                                                                                          \
        return objectOf(*this, d);                                                                 \
    }

QEL_ARRAY_DATA_SET(MFnIntArrayData, MFnData::kIntArray, ints, MIntArray, int, int)
QEL_ARRAY_DATA_SET(MFnDoubleArrayData, MFnData::kDoubleArray, doubles, MDoubleArray, double, double)
QEL_ARRAY_DATA_SET(MFnPointArrayData, MFnData::kPointArray, points, MPointArray, const MPoint&,
                   MPoint)
QEL_ARRAY_DATA_SET(MFnVectorArrayData, MFnData::kVectorArray, vectors, MVectorArray, const MVector&,
                   MVector)
QEL_ARRAY_DATA_SET(MFnStringArrayData, MFnData::kStringArray, strings, MStringArray, const MString&,
                   MString)
#undef QEL_ARRAY_DATA_SET

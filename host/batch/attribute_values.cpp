#include "attribute_values.h"

#include "scene_file_grammar.h"

#include <qelhost/plug_values.h>
#include <qelhost/scene.h>
#include <qelhost/strings.h>

#include <maya/MAngle.h>
#include <maya/MDistance.h>
#include <maya/MDoubleArray.h>
#include <maya/MFnAttribute.h>
#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnDoubleArrayData.h>
#include <maya/MFnEnumAttribute.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MFnMatrixAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPointArrayData.h>
#include <maya/MFnStringArrayData.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnUnitAttribute.h>
#include <maya/MFnVectorArrayData.h>
#include <maya/MIntArray.h>
#include <maya/MMatrix.h>
#include <maya/MPlugArray.h>
#include <maya/MPointArray.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>
#include <maya/MTime.h>
#include <maya/MVectorArray.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace qel::batch {

namespace {

// Unit attributes: scripts and scene files give their values in the UI units (degrees,
// frames, centimetres), the host keeps the internal ones (radians, seconds, centimetres).
// A converted value to 15 significant digits: the conversion's last-bit error (30 degrees
// through radians and back is 29.999999999999996) is not shown as if it were the value.
double tidy(double v) {
    if (!std::isfinite(v)) return v;
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", v);
    return std::strtod(text, nullptr);
}

double internalToUi(const MObject& attribute, double v) {
    MStatus status;
    MFnUnitAttribute unit(attribute, &status);
    if (!status) return v;
    switch (unit.unitType()) {
    case MFnUnitAttribute::kAngle:
        return tidy(MAngle::internalToUI(v));
    case MFnUnitAttribute::kDistance:
        return tidy(MDistance::internalToUI(v));
    case MFnUnitAttribute::kTime:
        return tidy(MTime(v, MTime::kSeconds).as(MTime::uiUnit()));
    default:
        return v;
    }
}

double uiToInternal(const MObject& attribute, double v) {
    MStatus status;
    MFnUnitAttribute unit(attribute, &status);
    if (!status) return v;
    switch (unit.unitType()) {
    case MFnUnitAttribute::kAngle:
        return MAngle::uiToInternal(v);
    case MFnUnitAttribute::kDistance:
        return MDistance::uiToInternal(v);
    case MFnUnitAttribute::kTime:
        return MTime(v, MTime::uiUnit()).as(MTime::kSeconds);
    default:
        return v;
    }
}

// A numeric leaf's hard limits, from the function set that made it (internal units).
bool hardLimit(const MObject& attribute, bool maximum, double& limit) {
    MStatus status;
    MFnUnitAttribute unit(attribute, &status);
    if (status)
        return maximum ? unit.hasMax() && unit.getMax(limit) : unit.hasMin() && unit.getMin(limit);
    MFnEnumAttribute enumeration(attribute, &status);
    if (status) return false;
    MFnNumericAttribute fn(attribute);
    return maximum ? fn.hasMax() && fn.getMax(limit) : fn.hasMin() && fn.getMin(limit);
}

} // namespace

Shape shapeOf(const MObject& attribute) {
    MStatus status;
    if (MFnEnumAttribute(attribute, &status); status) return Shape::Int;
    if (MFnUnitAttribute(attribute, &status); status) return Shape::Double;
    if (MFnMatrixAttribute(attribute, &status); status) return Shape::Matrix;
    MFnTypedAttribute typed(attribute, &status);
    if (status) {
        if (typed.attrType() == MFnData::kString) return Shape::String;
        if (typed.attrType() == MFnData::kMatrix) return Shape::Matrix;
        return dataArrayTypeName(attribute).empty() ? Shape::Unsupported : Shape::DataArray;
    }
    MFnCompoundAttribute compound(attribute, &status);
    if (status) return Shape::Compound;
    MFnNumericAttribute numeric(attribute, &status);
    if (!status) return Shape::Unsupported;
    switch (numeric.unitType()) {
    case MFnNumericData::kBoolean:
        return Shape::Bool;
    case MFnNumericData::kByte:
    case MFnNumericData::kChar:
    case MFnNumericData::kShort:
    case MFnNumericData::kLong:
        return Shape::Int;
    case MFnNumericData::kFloat:
        return Shape::Float;
    case MFnNumericData::kDouble:
        return Shape::Double;
    default:
        return Shape::Unsupported;
    }
}

bool isNumericLeaf(Shape shape) {
    return shape == Shape::Bool || shape == Shape::Int || shape == Shape::Float ||
           shape == Shape::Double;
}

std::vector<MObject> childrenOf(const MObject& attribute) {
    std::vector<MObject> out;
    MStatus status;
    MFnCompoundAttribute compound(attribute, &status);
    if (!status) return out;
    for (unsigned int i = 0; i < compound.numChildren(); ++i)
        out.push_back(compound.child(i));
    return out;
}

bool hasValueForm(const MObject& attribute) {
    const Shape shape = shapeOf(attribute);
    if (shape != Shape::Compound) return shape != Shape::Unsupported;
    for (const MObject& child : childrenOf(attribute))
        if (!isNumericLeaf(shapeOf(child))) return false;
    return true;
}

namespace {

mel::Value numberAs(Shape shape, double v) {
    switch (shape) {
    case Shape::Bool:
        return mel::Value::ofBool(v != 0.0);
    case Shape::Int:
        return mel::Value::ofInt(static_cast<int>(v));
    case Shape::Float:
        return mel::Value::ofFloat(static_cast<float>(v));
    default:
        return mel::Value::ofDouble(v);
    }
}

[[noreturn]] void unsupported(const std::string& what) {
    throw mel::MelError("The attribute " + what + " has a kind of data this host cannot show.");
}

bool isFloatMatrix(const MObject& attribute) {
    return attribute.hasFn(MFn::kFloatMatrixAttribute);
}

// A matrix as scripts and scene files give it: its 16 numbers row by row, at single precision
// for a float matrix attribute (what it holds).
mel::Value matrixValue(const MObject& attribute, const MMatrix& m) {
    const bool single = isFloatMatrix(attribute);
    std::vector<mel::Value> items;
    items.reserve(16);
    for (const auto& row : m.matrix)
        for (double v : row)
            items.push_back(single ? mel::Value::ofFloat(static_cast<float>(v))
                                   : mel::Value::ofDouble(v));
    return mel::Value::ofArray(std::move(items));
}

} // namespace

namespace {

// A data array's elements as one array of values, each element's values in turn (a point's
// x y z w, a vector's x y z).
mel::Value dataArrayValue(const MObject& data) {
    std::vector<mel::Value> items;
    MStatus status;
    if (MFnDoubleArrayData d(data, &status); status) {
        for (unsigned int i = 0; i < d.length(); ++i)
            items.push_back(mel::Value::ofDouble(d[i]));
    } else if (MFnIntArrayData n(data, &status); status) {
        for (unsigned int i = 0; i < n.length(); ++i)
            items.push_back(mel::Value::ofInt(n[i]));
    } else if (MFnStringArrayData t(data, &status); status) {
        for (unsigned int i = 0; i < t.length(); ++i)
            items.push_back(mel::Value::ofString(qelhost::toStd(t[i])));
    } else if (MFnPointArrayData p(data, &status); status) {
        for (unsigned int i = 0; i < p.length(); ++i)
            for (unsigned int k = 0; k < 4; ++k)
                items.push_back(mel::Value::ofDouble(p[i][k]));
    } else if (MFnVectorArrayData v(data, &status); status) {
        for (unsigned int i = 0; i < v.length(); ++i)
            for (unsigned int k = 0; k < 3; ++k)
                items.push_back(mel::Value::ofDouble(v[i][k]));
    }
    return mel::Value::ofArray(std::move(items));
}

// A data object of the attribute's array type holding the pending value.
MObject dataArrayObject(const MObject& attribute, const PendingValue& value) {
    const std::vector<double>& n = value.numbers;
    switch (MFnTypedAttribute(attribute).attrType()) {
    case MFnData::kDoubleArray:
        return MFnDoubleArrayData().create(
            MDoubleArray(n.data(), static_cast<unsigned int>(n.size())));
    case MFnData::kIntArray: {
        MIntArray a;
        for (double x : n)
            a.append(static_cast<int>(x));
        return MFnIntArrayData().create(a);
    }
    case MFnData::kStringArray: {
        MStringArray a;
        for (const std::string& t : value.texts)
            a.append(qelhost::toMString(t));
        return MFnStringArrayData().create(a);
    }
    case MFnData::kPointArray: {
        MPointArray a;
        for (std::size_t i = 0; i + 3 < n.size(); i += 4)
            a.append(MPoint(n[i], n[i + 1], n[i + 2], n[i + 3]));
        return MFnPointArrayData().create(a);
    }
    case MFnData::kVectorArray: {
        MVectorArray a;
        for (std::size_t i = 0; i + 2 < n.size(); i += 3)
            a.append(MVector(n[i], n[i + 1], n[i + 2]));
        return MFnVectorArrayData().create(a);
    }
    default:
        return MObject();
    }
}

const char* typedDataName(MFnData::Type type) {
    switch (type) {
    case MFnData::kString:
        return "string";
    case MFnData::kMatrix:
        return "matrix";
    case MFnData::kStringArray:
        return "stringArray";
    case MFnData::kDoubleArray:
        return "doubleArray";
    case MFnData::kIntArray:
        return "Int32Array";
    case MFnData::kPointArray:
        return "pointArray";
    case MFnData::kVectorArray:
        return "vectorArray";
    case MFnData::kMesh:
        return "mesh";
    case MFnData::kNurbsCurve:
        return "nurbsCurve";
    case MFnData::kNurbsSurface:
        return "nurbsSurface";
    default:
        return "data";
    }
}

} // namespace

std::string dataArrayTypeName(const MObject& attribute) {
    MStatus status;
    MFnTypedAttribute typed(attribute, &status);
    if (!status) return {};
    const MFnData::Type type = typed.attrType();
    switch (type) {
    case MFnData::kStringArray:
    case MFnData::kDoubleArray:
    case MFnData::kIntArray:
    case MFnData::kPointArray:
    case MFnData::kVectorArray:
        return typedDataName(type);
    default:
        return {};
    }
}

mel::Value readValue(const MPlug& plug, const ComputeFailureHint& hint) {
    // Brought up to date first, as a whole: a computed compound is computed once, and a
    // compute that fails is an error here, never an old value passed off as the plug's.
    MPlug failed;
    const MStatus status = qelhost::evaluate(plug, &failed);
    if (!status) {
        if (qelhost::isBeingEvaluated(failed))
            throw mel::MelError("Cannot get " + std::string(failed.name().asChar()) +
                                " while its value is being computed: a compute cannot read the "
                                "plug it computes, nor one that waits on it.");
        const std::string failedNode = MFnDependencyNode(failed.node()).name().asChar();
        const std::string why = hint ? hint(failed) : std::string();
        throw mel::MelError("Cannot get " + std::string(plug.name().asChar()) +
                            ": the compute of node " + failedNode + " failed for " +
                            failed.name().asChar() + " " + status.errorString().asChar() + "." +
                            (why.empty() ? "" : " " + why));
    }
    if (plug.isArray()) {
        // An array gives its elements' values one after the other.
        std::vector<mel::Value> items;
        for (unsigned int i = 0; i < plug.numElements(); ++i) {
            mel::Value v = readValue(plug.elementByPhysicalIndex(i));
            if (v.kind() == mel::Value::Kind::Array) {
                for (const mel::Value& item : v.items())
                    items.push_back(item);
            } else {
                items.push_back(std::move(v));
            }
        }
        return mel::Value::ofArray(std::move(items));
    }
    const MObject attribute = plug.attribute();
    const Shape shape = shapeOf(attribute);
    switch (shape) {
    case Shape::Bool:
        return mel::Value::ofBool(qelhost::asBool(plug));
    case Shape::Int:
        return mel::Value::ofInt(qelhost::asInt(plug));
    case Shape::Float:
        return mel::Value::ofFloat(qelhost::asFloat(plug));
    case Shape::Double:
        return mel::Value::ofDouble(internalToUi(attribute, qelhost::asDouble(plug)));
    case Shape::String:
        return mel::Value::ofString(qelhost::toStd(qelhost::asString(plug)));
    case Shape::Compound: {
        std::vector<mel::Value> items;
        for (unsigned int i = 0; i < plug.numChildren(); ++i)
            items.push_back(readValue(plug.child(i)));
        return mel::Value::ofArray(std::move(items));
    }
    case Shape::DataArray: {
        MObject data;
        if (plug.getValue(data)) return dataArrayValue(data);
        break;
    }
    case Shape::Matrix: {
        MMatrix m;
        if (!qelhost::getMatrix(plug, m)) break;
        return matrixValue(attribute, m);
    }
    case Shape::Unsupported:
        break;
    }
    unsupported(qelhost::toStd(plug.name()));
}

mel::Value defaultValue(const MObject& attribute) {
    const Shape shape = shapeOf(attribute);
    if (shape == Shape::String) return mel::Value::ofString("");
    if (shape == Shape::DataArray) {
        MObject data;
        (void)MFnTypedAttribute(attribute).getDefault(data);
        return dataArrayValue(data);
    }
    if (shape == Shape::Matrix) {
        MMatrix m;
        (void)MFnMatrixAttribute(attribute).getDefault(m);
        return matrixValue(attribute, m);
    }
    if (shape == Shape::Compound) {
        std::vector<mel::Value> items;
        for (const MObject& child : childrenOf(attribute))
            items.push_back(defaultValue(child));
        return mel::Value::ofArray(std::move(items));
    }
    if (!isNumericLeaf(shape)) unsupported(qelhost::toStd(MFnAttribute(attribute).name()));
    MStatus status;
    MFnEnumAttribute enumeration(attribute, &status);
    if (status) {
        short field = 0;
        (void)enumeration.getDefault(field);
        return numberAs(shape, field);
    }
    MFnUnitAttribute unit(attribute, &status);
    if (status) {
        double v = 0.0;
        (void)unit.getDefault(v);
        return numberAs(shape, internalToUi(attribute, v));
    }
    MFnNumericAttribute fn(attribute);
    double v = 0.0;
    (void)fn.getDefault(v);
    return numberAs(shape, v);
}

namespace {

// From the midpoint between FLT_MAX and 2^128 on, a double rounds to infinity in single
// precision; anything below rounds to a finite float (FLT_MAX at most), so it is a value the
// attribute holds and the scene writer spells it back the same.
constexpr double kFloatOverflow = 0x1.ffffffp127;

// What an integer attribute's kind holds.
std::pair<double, double> integerRange(const MObject& attribute) {
    MStatus status;
    if (MFnEnumAttribute(attribute, &status); status) return {SHRT_MIN, SHRT_MAX};
    const MFnNumericData::Type type = MFnNumericAttribute(attribute).unitType();
    if (type == MFnNumericData::kByte) return {0, UCHAR_MAX};
    if (type == MFnNumericData::kChar) return {CHAR_MIN, CHAR_MAX};
    if (type == MFnNumericData::kShort) return {SHRT_MIN, SHRT_MAX};
    return {INT_MIN, INT_MAX};
}

std::string shown(double v) {
    return mel::Value::ofDouble(v).format();
}

double convertLeaf(const MObject& attribute, const std::string& plugName,
                   const mel::Argument& argument, Limits limits,
                   std::vector<std::string>* warnings) {
    const Shape shape = shapeOf(attribute);
    double v = 0.0;
    switch (shape) {
    case Shape::Bool:
        return argument.asBool() ? 1.0 : 0.0;
    case Shape::Int:
        v = argument.asInt();
        break;
    case Shape::Float:
    case Shape::Double:
        // Infinity and NaN as the scene writer spells them: values the attribute may hold.
        if (const auto special = scene_grammar::nonFiniteNumber(argument)) {
            v = *special;
            break;
        }
        v = argument.asDouble();
        if (shape == Shape::Float && std::fabs(v) >= kFloatOverflow)
            throw mel::MelError("Value " + argument.text() +
                                    " is too large for the float attribute " + plugName + ".",
                                argument.line());
        v = uiToInternal(attribute, v);
        break;
    default:
        throw mel::MelError("The attribute " + plugName + " does not take a number.",
                            argument.line());
    }
    if (limits == Limits::Clamp) {
        double limit = 0.0;
        if (hardLimit(attribute, false, limit) && v < limit) {
            if (warnings)
                warnings->push_back("Value " + argument.text() + " is below the minimum " +
                                    shown(internalToUi(attribute, limit)) + " of " + plugName +
                                    "; clamped to it.");
            v = limit;
        }
        if (hardLimit(attribute, true, limit) && v > limit) {
            if (warnings)
                warnings->push_back("Value " + argument.text() + " is above the maximum " +
                                    shown(internalToUi(attribute, limit)) + " of " + plugName +
                                    "; clamped to it.");
            v = limit;
        }
    }
    if (shape == Shape::Int) {
        // The kind's own range bounds it too (a byte holds 0 to 255); a limit itself may lie
        // beyond it.
        const auto [lowest, highest] = integerRange(attribute);
        if (v < lowest || v > highest) {
            if (warnings && limits == Limits::Clamp)
                warnings->push_back("Value " + argument.text() +
                                    (v < lowest ? " is below the minimum " + shown(lowest)
                                                : " is above the maximum " + shown(highest)) +
                                    " that " + plugName + " holds; clamped to it.");
            v = std::fmax(lowest, std::fmin(highest, v));
        }
        v = std::round(v);
    }
    return v;
}

constexpr std::size_t kMatrixValues = 16;

// A matrix's 16 numbers, row by row. The host's other spelling, "xform" followed by the
// transformation's parts, is refused by name: composing it is not done here.
PendingValue convertMatrix(const MObject& attribute, const std::string& plugName,
                           const std::vector<mel::Argument>& arguments,
                           const std::string* typeName) {
    if (!typeName || *typeName != "matrix")
        throw mel::MelError("The matrix attribute " + plugName +
                            " needs its value as -type \"matrix\" and 16 numbers.");
    if (!arguments.empty() && arguments.front().text() == "xform")
        throw mel::MelError("The \"xform\" form of a matrix is not read here: give " + plugName +
                            " its 16 numbers row by row.");
    if (arguments.size() != kMatrixValues)
        throw mel::MelError("The matrix attribute " + plugName + " takes 16 values, not " +
                            std::to_string(arguments.size()) + ".");
    const bool single = isFloatMatrix(attribute);
    PendingValue value;
    for (const mel::Argument& argument : arguments) {
        double v = 0.0;
        if (const auto special = scene_grammar::nonFiniteNumber(argument)) {
            v = *special;
        } else {
            v = argument.asDouble();
            if (single && std::fabs(v) >= kFloatOverflow)
                throw mel::MelError("Value " + argument.text() +
                                        " is too large for the float matrix attribute " + plugName +
                                        ".",
                                    argument.line());
        }
        value.numbers.push_back(v);
    }
    return value;
}

} // namespace

std::string compoundTypeName(const MObject& attribute) {
    const std::vector<MObject> children = childrenOf(attribute);
    std::string base = "double";
    if (!children.empty()) {
        const Shape first = shapeOf(children.front());
        bool same = true;
        for (const MObject& c : children)
            same = same && shapeOf(c) == first;
        if (same && first == Shape::Float) base = "float";
        if (same && (first == Shape::Int || first == Shape::Bool)) base = "long";
    }
    return scene_grammar::compoundTypeName(base, children.size());
}

namespace {

const char* numericTypeName(MFnNumericData::Type type) {
    switch (type) {
    case MFnNumericData::kBoolean:
        return "bool";
    case MFnNumericData::kByte:
        return "byte";
    case MFnNumericData::kChar:
        return "char";
    case MFnNumericData::kShort:
        return "short";
    case MFnNumericData::k2Short:
        return "short2";
    case MFnNumericData::k3Short:
        return "short3";
    case MFnNumericData::kLong: // kInt is the same value
        return "long";
    case MFnNumericData::k2Long:
        return "long2";
    case MFnNumericData::k3Long:
        return "long3";
    case MFnNumericData::kFloat:
        return "float";
    case MFnNumericData::k2Float:
        return "float2";
    case MFnNumericData::k3Float:
        return "float3";
    case MFnNumericData::kDouble:
        return "double";
    case MFnNumericData::k2Double:
        return "double2";
    case MFnNumericData::k3Double:
        return "double3";
    default:
        return nullptr;
    }
}

// Kinds told apart by their function set's type rather than a numeric or data type.
const char* otherTypeName(const MObject& attribute) {
    if (attribute.hasFn(MFn::kEnumAttribute)) return "enum";
    if (attribute.hasFn(MFn::kMessageAttribute)) return "message";
    if (attribute.hasFn(MFn::kMatrixAttribute)) return "matrix";
    if (attribute.hasFn(MFn::kFloatMatrixAttribute)) return "fltMatrix";
    if (attribute.hasFn(MFn::kDoubleAngleAttribute)) return "doubleAngle";
    if (attribute.hasFn(MFn::kFloatAngleAttribute)) return "floatAngle";
    if (attribute.hasFn(MFn::kDoubleLinearAttribute)) return "doubleLinear";
    if (attribute.hasFn(MFn::kFloatLinearAttribute)) return "floatLinear";
    if (attribute.hasFn(MFn::kTimeAttribute)) return "time";
    if (attribute.hasFn(MFn::kGenericAttribute)) return "generic";
    return nullptr;
}

} // namespace

std::string attributeTypeName(const MObject& attribute) {
    MStatus status;
    MFnNumericAttribute numeric(attribute, &status);
    if (status)
        if (const char* name = numericTypeName(numeric.unitType())) return name;
    if (attribute.hasFn(MFn::kTypedAttribute)) return "typed";
    if (const char* name = otherTypeName(attribute)) return name;
    if (attribute.hasFn(MFn::kCompoundAttribute)) return "compound";
    return "unknown";
}

std::string dataTypeName(const MObject& attribute) {
    MStatus status;
    MFnTypedAttribute typed(attribute, &status);
    if (status) return typedDataName(typed.attrType());
    const std::string type = attributeTypeName(attribute);
    return type == "compound" ? "TdataCompound" : type;
}

PendingValue convertArguments(const MObject& attribute, const std::string& plugName,
                              const std::vector<mel::Argument>& arguments,
                              const std::string* typeName, std::vector<std::string>* warnings,
                              Limits limits) {
    const Shape shape = shapeOf(attribute);
    PendingValue value;
    if (shape == Shape::String) {
        if (!typeName || *typeName != "string")
            throw mel::MelError("The string attribute " + plugName +
                                " needs its value as -type \"string\" \"TEXT\".");
        if (arguments.size() != 1)
            throw mel::MelError("The string attribute " + plugName + " takes 1 value, not " +
                                std::to_string(arguments.size()) + ".");
        value.text = arguments.front().text();
        return value;
    }
    if (shape == Shape::DataArray) {
        const std::string type = dataArrayTypeName(attribute);
        const scene_grammar::DataArrayForm* form = scene_grammar::dataArrayForm(type);
        if (!typeName || *typeName != type)
            throw mel::MelError("The " + type + " attribute " + plugName +
                                " needs its value as -type \"" + type + "\" COUNT VALUE....");
        for (const mel::Argument& a : scene_grammar::dataArrayItems(*form, arguments, plugName)) {
            if (form->item == scene_grammar::DataArrayForm::Item::String)
                value.texts.push_back(a.text());
            else if (form->item == scene_grammar::DataArrayForm::Item::Integer)
                value.numbers.push_back(a.asInt());
            else if (const auto special = scene_grammar::nonFiniteNumber(a))
                value.numbers.push_back(*special);
            else
                value.numbers.push_back(a.asDouble());
        }
        return value;
    }
    if (shape == Shape::Matrix) return convertMatrix(attribute, plugName, arguments, typeName);
    std::vector<MObject> leaves;
    if (shape == Shape::Compound) {
        leaves = childrenOf(attribute);
        for (const MObject& c : leaves)
            if (!isNumericLeaf(shapeOf(c))) unsupported(plugName);
        if (typeName && scene_grammar::compoundTypeCount(*typeName) != leaves.size())
            throw mel::MelError("The type \"" + *typeName + "\" does not fit " + plugName +
                                ", a compound of " + std::to_string(leaves.size()) +
                                " values (-type \"" + compoundTypeName(attribute) + "\").");
    } else if (isNumericLeaf(shape)) {
        if (typeName)
            throw mel::MelError("The attribute " + plugName + " is a single number: -type \"" +
                                *typeName + "\" does not apply.");
        leaves.push_back(attribute);
    } else {
        unsupported(plugName);
    }
    if (arguments.size() != leaves.size())
        throw mel::MelError("The attribute " + plugName + " takes " +
                            std::to_string(leaves.size()) +
                            (leaves.size() == 1 ? " value, not " : " values, not ") +
                            std::to_string(arguments.size()) + ".");
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        const std::string leafName = shape == Shape::Compound
                                         ? plugName.substr(0, plugName.find('.') + 1) +
                                               qelhost::toStd(MFnAttribute(leaves[i]).name())
                                         : plugName;
        value.numbers.push_back(convertLeaf(leaves[i], leafName, arguments[i], limits, warnings));
    }
    return value;
}

void writeValue(const MPlug& plug, const PendingValue& value) {
    const Shape shape = shapeOf(plug.attribute());
    MPlug target(plug);
    if (shape == Shape::String) {
        MString text = qelhost::toMString(value.text);
        (void)target.setValue(text);
        return;
    }
    if (shape == Shape::DataArray) {
        MObject data = dataArrayObject(plug.attribute(), value);
        (void)target.setValue(data);
        return;
    }
    if (shape == Shape::Compound) {
        for (unsigned int i = 0; i < plug.numChildren() && i < value.numbers.size(); ++i)
            writeValue(plug.child(i), PendingValue{{value.numbers[i]}, {}, {}});
        return;
    }
    if (shape == Shape::Matrix) {
        if (value.numbers.size() != kMatrixValues) return;
        MMatrix m;
        for (std::size_t k = 0; k < kMatrixValues; ++k)
            m.matrix[k / 4][k % 4] = value.numbers[k];
        (void)qelhost::setMatrix(plug, m);
        return;
    }
    if (value.numbers.empty()) return;
    const double v = value.numbers.front();
    switch (shape) {
    case Shape::Bool:
        (void)target.setValue(v != 0.0);
        break;
    case Shape::Int:
        (void)target.setValue(static_cast<int>(v));
        break;
    case Shape::Float:
        (void)target.setValue(static_cast<float>(v));
        break;
    default:
        (void)target.setValue(v);
        break;
    }
}

std::vector<std::string> expandRange(const std::string& plugName) {
    const std::size_t colon = plugName.find(':');
    if (colon == std::string::npos) return {plugName};
    const std::size_t open = plugName.rfind('[', colon);
    const std::size_t close = plugName.find(']', colon);
    auto number = [&](std::size_t from, std::size_t to) {
        const std::string digits = plugName.substr(from, to - from);
        if (digits.empty() || digits.size() > 10 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            throw mel::MelError("Not a valid element range in " + plugName);
        return std::stoul(digits);
    };
    if (open == std::string::npos || close == std::string::npos)
        throw mel::MelError("Not a valid element range in " + plugName);
    const unsigned long first = number(open + 1, colon);
    const unsigned long last = number(colon + 1, close);
    if (last < first || last - first >= kMaxRangeElements)
        throw mel::MelError("The element range of " + plugName + " must run upwards over at most " +
                            std::to_string(kMaxRangeElements) + " elements.");
    std::vector<std::string> out;
    for (unsigned long i = first; i <= last; ++i)
        out.push_back(plugName.substr(0, open + 1) + std::to_string(i) + plugName.substr(close));
    return out;
}

bool hasIncomingConnection(const MPlug& plug) {
    MPlugArray sources;
    if (plug.connectedTo(sources, true, false)) return true;
    if (plug.isChild() && plug.parent().connectedTo(sources, true, false)) return true;
    for (unsigned int i = 0; i < plug.numChildren(); ++i)
        if (plug.child(i).connectedTo(sources, true, false)) return true;
    return false;
}

} // namespace qel::batch

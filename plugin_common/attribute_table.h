// A node type's attributes as one table, and the walker that declares them to the host.
// Header-only and compiled into each plug-in: it includes nothing but the host API and the
// standard library, so every plug-in still stands alone.
//
// Each row names one attribute. declareAttributes() makes these host calls, in this order:
//  1. per row, in table order: create the attribute (numeric scalar, numeric compound of the
//     row's children, or string); when the row sets flags, setReadable, setWritable,
//     setConnectable, setStorable, setKeyable, setHidden, setRenderSource; then the row's
//     steps in the order given (default, limits, used-as-colour);
//  2. addAttribute for every row, in table order, except that rows marked addedLast join
//     after all others (in table order among themselves);
//  3. attributeAffects(row, row.affects) for every row that names an affected attribute, in
//     the order of step 2.
// Host refusals are ignored throughout: the rest is still declared.
#pragma once

#include <maya/MFnAttribute.h>
#include <maya/MFnData.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnNumericData.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>

#include <array>
#include <cstddef>

namespace qel::attribute_table {

// Compound: a numeric compound of the row's children (two or three).
enum class Kind { Boolean, Int, Float, String, Compound };

struct Flags {
    bool set; // false: no flag setter is called and the host's own flags stay
    bool readable, writable, connectable, storable, keyable, hidden, renderSource;
};

constexpr Flags flags(bool readable, bool writable, bool connectable, bool storable, bool keyable,
                      bool hidden, bool renderSource) {
    return Flags{true, readable, writable, connectable, storable, keyable, hidden, renderSource};
}
constexpr Flags kHostFlags{false, false, false, false, false, false, false, false};

// What a numeric row sets after its flags. Min and SoftMin set the row's lower bound, Max
// and SoftMax its upper bound; Default calls the setDefault overload of the row's kind.
enum class Step : unsigned char { End, Default, Min, Max, SoftMin, SoftMax, UsedAsColor };
using Steps = std::array<Step, 4>; // in order; End (or the array's end) stops

using Children = std::array<MObject*, 3>; // a compound's children; null: none (kNullObj)

struct Row {
    MObject* handle;
    const char* longName;
    const char* shortName;
    Kind kind;
    Children children;
    Flags flags;
    Steps steps;
    float defaults[3]; // the first for a scalar, all three for a compound
    double lower, upper;
    MObject* affects; // the attribute a change of this one makes dirty, or null
    bool addedLast;
};

// A row the walker can declare as written: compounds have at least two children, scalars
// none, and a string sets no numeric steps.
constexpr bool wellFormed(const Row& row) {
    const bool hasChildren = row.children[0] != nullptr && row.children[1] != nullptr;
    const bool noChildren =
        row.children[0] == nullptr && row.children[1] == nullptr && row.children[2] == nullptr;
    if (row.kind == Kind::Compound ? !hasChildren : !noChildren) return false;
    return row.kind != Kind::String || row.steps[0] == Step::End;
}

template <std::size_t N> constexpr bool wellFormed(const Row (&rows)[N]) {
    for (const Row& row : rows)
        if (!wellFormed(row)) return false;
    return true;
}

namespace detail {

inline MObject create(MFnNumericAttribute& numeric, MFnTypedAttribute& typed, const Row& row) {
    switch (row.kind) {
    case Kind::Boolean:
        return numeric.create(row.longName, row.shortName, MFnNumericData::kBoolean, 0.0);
    case Kind::Int:
        return numeric.create(row.longName, row.shortName, MFnNumericData::kLong, 0.0);
    case Kind::Float:
        return numeric.create(row.longName, row.shortName, MFnNumericData::kFloat, 0.0);
    case Kind::String:
        return typed.create(row.longName, row.shortName, MFnData::kString, MObject::kNullObj);
    case Kind::Compound:
        return numeric.create(row.longName, row.shortName, *row.children[0], *row.children[1],
                              row.children[2] != nullptr ? *row.children[2] : MObject::kNullObj);
    }
    return MObject();
}

inline void setFlags(MFnAttribute& fn, const Flags& f) {
    if (!f.set) return;
    (void)fn.setReadable(f.readable);
    (void)fn.setWritable(f.writable);
    (void)fn.setConnectable(f.connectable);
    (void)fn.setStorable(f.storable);
    (void)fn.setKeyable(f.keyable);
    (void)fn.setHidden(f.hidden);
    (void)fn.setRenderSource(f.renderSource);
}

inline void setDefault(MFnNumericAttribute& fn, const Row& row) {
    switch (row.kind) {
    case Kind::Boolean:
        (void)fn.setDefault(row.defaults[0] != 0.0f);
        break;
    case Kind::Int:
        (void)fn.setDefault(static_cast<int>(row.defaults[0]));
        break;
    case Kind::Float:
        (void)fn.setDefault(row.defaults[0]);
        break;
    case Kind::Compound:
        (void)fn.setDefault(row.defaults[0], row.defaults[1], row.defaults[2]);
        break;
    case Kind::String:
        break;
    }
}

inline void runSteps(MFnNumericAttribute& fn, const Row& row) {
    for (const Step step : row.steps) {
        switch (step) {
        case Step::End:
            return;
        case Step::Default:
            setDefault(fn, row);
            break;
        case Step::Min:
            (void)fn.setMin(row.lower);
            break;
        case Step::Max:
            (void)fn.setMax(row.upper);
            break;
        case Step::SoftMin:
            (void)fn.setSoftMin(row.lower);
            break;
        case Step::SoftMax:
            (void)fn.setSoftMax(row.upper);
            break;
        case Step::UsedAsColor:
            (void)fn.setUsedAsColor(true);
            break;
        }
    }
}

template <std::size_t N, typename Visit> void inAddOrder(const Row (&rows)[N], Visit&& visit) {
    for (const Row& row : rows)
        if (!row.addedLast) visit(row);
    for (const Row& row : rows)
        if (row.addedLast) visit(row);
}

} // namespace detail

// addAttribute and attributeAffects are the node class's protected statics: the caller
// passes them in, e.g. [](const MObject& a) { return addAttribute(a); }.
template <std::size_t N, typename Add, typename Affects>
void declareAttributes(const Row (&rows)[N], Add&& addAttribute, Affects&& attributeAffects) {
    MFnNumericAttribute numeric;
    MFnTypedAttribute typed;
    for (const Row& row : rows) {
        *row.handle = detail::create(numeric, typed, row);
        if (row.kind == Kind::String) {
            detail::setFlags(typed, row.flags);
            continue;
        }
        detail::setFlags(numeric, row.flags);
        detail::runSteps(numeric, row);
    }
    detail::inAddOrder(rows, [&](const Row& row) { (void)addAttribute(*row.handle); });
    detail::inAddOrder(rows, [&](const Row& row) {
        if (row.affects != nullptr) (void)attributeAffects(*row.handle, *row.affects);
    });
}

} // namespace qel::attribute_table

// What every function set of the host writes alike: its constructors, which bind it to an
// object and say whether the object is of the set's kind, type() and className().
#pragma once

#include "object_model.h"

// `accepts` is an expression in `object`, true when the set works on it.
#define QEL_FUNCTION_SET_BASICS(Class, Kind, accepts)                                              \
    Class::Class() = default;                                                                      \
    Class::~Class() = default;                                                                     \
    Class::Class(MObject& object, MStatus* ReturnStatus)                                           \
        : Class(static_cast<const MObject&>(object), ReturnStatus) {}                              \
    Class::Class(const MObject& object, MStatus* ReturnStatus) {                                   \
        setFnObject(*this, object);                                                                \
        const bool accepted = (accepts);                                                           \
        if (ReturnStatus)                                                                          \
            *ReturnStatus = accepted ? MStatus::kSuccess : MStatus::kInvalidParameter;             \
    }                                                                                              \
    MFn::Type Class::type() const {                                                                \
        return Kind;                                                                               \
    }                                                                                              \
    const char* Class::className() const {                                                         \
        return #Class;                                                                             \
    }

// MStatus texts and printing; MTypeId; MFloatVector's arithmetic beyond the inline.
#include <maya/MFloatVector.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>

#include <cmath>
#include <cstdio>
#include <ostream>

MString MStatus::errorString() const {
    switch (code_) {
    case kSuccess:
        return "(kSuccess): No error";
    case kFailure:
        return "(kFailure): The operation failed";
    case kInsufficientMemory:
        return "(kInsufficientMemory): Not enough memory";
    case kInvalidParameter:
        return "(kInvalidParameter): An argument was not valid";
    case kLicenseFailure:
        return "(kLicenseFailure): No licence";
    case kUnknownParameter:
        return "(kUnknownParameter): The object does not handle this request";
    case kNotImplemented:
        return "(kNotImplemented): Not implemented";
    case kNotFound:
        return "(kNotFound): Not found";
    case kEndOfFile:
        return "(kEndOfFile): End of file";
    }
    return "(unknown status)";
}

void MStatus::perror(const char* text) const {
    std::fprintf(stderr, "%s: %s\n", text ? text : "", errorString().asChar());
    std::fflush(stderr);
}

void MStatus::perror(const MString& text) const {
    perror(text.asChar());
}

std::ostream& operator<<(std::ostream& out, MStatus& status) {
    return out << status.errorString();
}

// ---- MTypeId ----

unsigned int MTypeId::id(MStatus* ReturnStatus) const {
    if (ReturnStatus) *ReturnStatus = MStatus::kSuccess;
    return id_;
}

// ---- MFloatVector ----

const MFloatVector MFloatVector::zero(0.0f, 0.0f, 0.0f);
const MFloatVector MFloatVector::xAxis(1.0f, 0.0f, 0.0f);
const MFloatVector MFloatVector::yAxis(0.0f, 1.0f, 0.0f);
const MFloatVector MFloatVector::zAxis(0.0f, 0.0f, 1.0f);
const MFloatVector MFloatVector::xNegAxis(-1.0f, 0.0f, 0.0f);
const MFloatVector MFloatVector::yNegAxis(0.0f, -1.0f, 0.0f);
const MFloatVector MFloatVector::zNegAxis(0.0f, 0.0f, -1.0f);

float MFloatVector::length() const {
    return std::sqrt(x * x + y * y + z * z);
}

MFloatVector MFloatVector::normal() const {
    MFloatVector n(*this);
    (void)n.normalize();
    return n;
}

MStatus MFloatVector::normalize() {
    const float l = length();
    if (l == 0.0f) return MStatus::kFailure;
    *this /= l;
    return MStatus::kSuccess;
}

float MFloatVector::angle(const MFloatVector& other) const {
    const float l = length() * other.length();
    if (l == 0.0f) return 0.0f;
    float c = (*this * other) / l;
    c = c > 1.0f ? 1.0f : (c < -1.0f ? -1.0f : c);
    return std::acos(c);
}

bool MFloatVector::isEquivalent(const MFloatVector& other, float tolerance) const {
    return (*this - other).length() <= tolerance;
}

bool MFloatVector::isParallel(const MFloatVector& other, float tolerance) const {
    const float l = length() * other.length();
    if (l == 0.0f) return false;
    return 1.0f - std::fabs((*this * other) / l) <= tolerance;
}

std::ostream& operator<<(std::ostream& out, const MFloatVector& v) {
    return out << '[' << v.x << ", " << v.y << ", " << v.z << ']';
}

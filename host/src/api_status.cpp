// MStatus texts and printing.
#include <maya/MStatus.h>
#include <maya/MString.h>

#include <cstdio>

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

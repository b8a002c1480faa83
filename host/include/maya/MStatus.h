// Result of a host call.
#pragma once

#include <maya/MTypes.h>

class MString;

class QEL_HOST_API MStatus {
public:
    enum MStatusCode {
        kSuccess = 0,
        kFailure,
        kInsufficientMemory,
        kInvalidParameter,
        kLicenseFailure,
        kUnknownParameter,
        kNotImplemented,
        kNotFound,
        kEndOfFile
    };

    MStatus() = default;
    MStatus(MStatusCode code) : code_(code) {} // NOLINT: implicit by design, as in the host API

    bool operator!() const { return code_ != kSuccess; }
    explicit operator bool() const { return code_ == kSuccess; }
    bool operator==(const MStatus& other) const { return code_ == other.code_; }
    bool operator==(MStatusCode code) const { return code_ == code; }
    bool operator!=(const MStatus& other) const { return code_ != other.code_; }
    bool operator!=(MStatusCode code) const { return code_ != code; }

    MStatusCode statusCode() const { return code_; }
    MString errorString() const;
    void clear() { code_ = kSuccess; }

    // Prints "text: <error string>" on stderr.
    void perror(const char* text) const;
    void perror(const MString& text) const;

private:
    MStatusCode code_ = kSuccess;
};

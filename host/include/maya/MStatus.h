// Result of a host call, and the macros that check one.
#pragma once

#include <maya/MIOStream.h>
#include <maya/MTypes.h>

class QEL_HOST_API MStatus {
public:
    enum MStatusCode {
        kSuccess = 0,
        kFailure = 1,
        kInsufficientMemory = 2,
        kInvalidParameter = 3,
        kLicenseFailure = 4,
        kUnknownParameter = 5,
        kNotImplemented = 6,
        kNotFound = 7,
        kEndOfFile = 8
    };

    MStatus() : code_(kSuccess) {}
    MStatus(MStatus::MStatusCode code) : code_(code) {} // NOLINT: implicit, as the host's
    MStatus(const MStatus& other) = default;
    MStatus& operator=(const MStatus& other) = default;

    bool operator==(const MStatus& other) const { return code_ == other.code_; }
    bool operator==(const MStatus::MStatusCode code) const { return code_ == code; }
    bool operator!=(const MStatus& other) const { return code_ != other.code_; }
    bool operator!=(const MStatus::MStatusCode code) const { return code_ != code; }
    operator bool() const { return code_ == kSuccess; } // NOLINT: implicit, as the host's
    bool error() const { return code_ != kSuccess; }
    void clear() { code_ = kSuccess; }
    MStatus::MStatusCode statusCode() const { return code_; }
    MString errorString() const;
    // Prints "text: <error string>" on stderr.
    void perror(const char* text) const;
    void perror(const MString& text) const;

    friend QEL_HOST_API std::ostream& operator<<(std::ostream& out, MStatus& status);
    friend bool operator==(const MStatus::MStatusCode code, const MStatus& status);
    friend bool operator!=(const MStatus::MStatusCode code, const MStatus& status);

private:
    MStatusCode code_;
};

inline bool operator==(const MStatus::MStatusCode code, const MStatus& status) {
    return status.code_ == code;
}
inline bool operator!=(const MStatus::MStatusCode code, const MStatus& status) {
    return status.code_ != code;
}

typedef MStatus MS;

// True when a status is not success.
#define MFAIL(_status) (MStatus::kSuccess != (_status))

// Each check evaluates its argument once; a failure prints where it was detected and the
// status (perror) on stderr. The host writes to an unqualified cerr, which only compiles where
// a plug-in has brought the standard names in; std::cerr prints the same everywhere.
#define CHECK_MSTATUS(_status)                                                                     \
    do {                                                                                           \
        MStatus _maStat = (_status);                                                               \
        if (MStatus::kSuccess != _maStat) {                                                        \
            std::cerr << "\nAPI error detected in " << __FILE__ << " at line " << __LINE__         \
                      << std::endl;                                                                \
            _maStat.perror("");                                                                    \
        }                                                                                          \
    } while (0)

#define CHECK_MSTATUS_AND_RETURN(_status, _retVal)                                                 \
    do {                                                                                           \
        MStatus _maStat = (_status);                                                               \
        if (MStatus::kSuccess != _maStat) {                                                        \
            std::cerr << "\nAPI error detected in " << __FILE__ << " at line " << __LINE__         \
                      << std::endl;                                                                \
            _maStat.perror("");                                                                    \
            return (_retVal);                                                                      \
        }                                                                                          \
    } while (0)

#define CHECK_MSTATUS_AND_RETURN_IT(_status) CHECK_MSTATUS_AND_RETURN((_status), (_status))

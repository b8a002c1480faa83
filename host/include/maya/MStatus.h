// Result of a host call, and the macros that check one.
#pragma once

#include <maya/MTypes.h>

#include <iosfwd>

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

// Prints a failed status with the place of the check, and goes on.
#define CHECK_MSTATUS(_status)                                                                     \
    do {                                                                                           \
        MStatus _maStat = (_status);                                                               \
        if (MStatus::kSuccess != _maStat) {                                                        \
            _maStat.perror(__FILE__ ":" QEL_MSTATUS_LINE_TEXT);                                    \
        }                                                                                          \
    } while (0)

// Prints a failed status with the place of the check, and returns `_retVal`.
#define CHECK_MSTATUS_AND_RETURN(_status, _retVal)                                                 \
    do {                                                                                           \
        MStatus _maStat = (_status);                                                               \
        if (MStatus::kSuccess != _maStat) {                                                        \
            _maStat.perror(__FILE__ ":" QEL_MSTATUS_LINE_TEXT);                                    \
            return (_retVal);                                                                      \
        }                                                                                          \
    } while (0)

// Prints a failed status with the place of the check, and returns that status.
#define CHECK_MSTATUS_AND_RETURN_IT(_status)                                                       \
    do {                                                                                           \
        MStatus _maStat = (_status);                                                               \
        if (MStatus::kSuccess != _maStat) {                                                        \
            _maStat.perror(__FILE__ ":" QEL_MSTATUS_LINE_TEXT);                                    \
            return _maStat;                                                                        \
        }                                                                                          \
    } while (0)

#define QEL_MSTATUS_STRINGIZE(x) #x
#define QEL_MSTATUS_LINE_STRING(x) QEL_MSTATUS_STRINGIZE(x)
#define QEL_MSTATUS_LINE_TEXT QEL_MSTATUS_LINE_STRING(__LINE__)

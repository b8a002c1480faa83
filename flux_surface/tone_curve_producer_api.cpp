/*
 * Wraps the registry and the file loader in C entry points that return a handle or 0 and never let
 * an exception escape. Loading a file parses it, registers its values and writes a shortened,
 * NUL-terminated message into the caller's buffer, empty on success.
 */
#include <qel/tone_curve_producer_api.h>

#include "tone_curve_file.h"
#include "tone_curve_registry.h"
#include "tone_curve_table.h"

#include <cstring>
#include <string>

namespace {

// Copies at most errorTextSize - 1 bytes and always terminates; with size 5 and a 12-character
// message, 4 characters and a NUL are written.
void writeError(const std::string& message, char* errorText, unsigned int errorTextSize) {
    if (errorText == nullptr || errorTextSize == 0) return;
    const std::size_t length =
        message.size() < errorTextSize - 1 ? message.size() : errorTextSize - 1;
    std::memcpy(errorText, message.data(), length);
    errorText[length] = '\0';
}

} // namespace

// Exceptions must not cross into a C caller; the only ones possible here are allocation and
// mutex failures, and each is answered as "no table".
extern "C" QEL_TONE_CURVE_API int QEL_toneCurveRegister(const float* rows,
                                                        unsigned int floatCount) {
    // Any count other than 768 floats is refused before the registry reads the pointer.
    if (rows == nullptr || floatCount != qel::ToneCurveTable::kValueCount) return 0;
    try {
        return qel::ToneCurveRegistry::instance().registerTable(rows);
    } catch (...) {
        return 0;
    }
}

extern "C" QEL_TONE_CURVE_API int QEL_toneCurveRelease(int handle) {
    try {
        // Releasing 0, an unissued or an already retired handle returns 0 because the registry
        // finds no entry.
        return qel::ToneCurveRegistry::instance().release(handle) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

extern "C" QEL_TONE_CURVE_API int QEL_toneCurveLoadFile(const char* path, char* errorText,
                                                        unsigned int errorTextSize) {
    try {
        if (path == nullptr) {
            writeError("(null): cannot open: no file name given", errorText, errorTextSize);
            return 0;
        }
        const qel::ToneCurveFile file = qel::loadToneCurveFile(path);
        if (!file.ok) {
            writeError(file.error, errorText, errorTextSize);
            return 0;
        }
        const int handle = qel::ToneCurveRegistry::instance().registerTable(file.values.data());
        // Success still writes an empty string, so a buffer reused after an earlier failure keeps
        // no stale text.
        writeError(handle == 0 ? std::string(path) + ": no tone-curve handle left" : std::string(),
                   errorText, errorTextSize);
        return handle;
    } catch (...) {
        writeError("tone-curve table could not be stored (out of memory)", errorText,
                   errorTextSize);
        return 0;
    }
}

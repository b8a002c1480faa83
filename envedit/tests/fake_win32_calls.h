#pragma once

#include "win32_calls.h"

#include <map>
#include <string>

namespace envedit::testing {

// The Win32 functions over a registry in memory, answering as Windows does: a size query
// without a buffer, ERROR_MORE_DATA (234) for a buffer too small, ERROR_INVALID_PARAMETER
// (87) for a value name longer than 16,383 characters, and data stored exactly as given
// (Windows adds no terminating NUL); a mutex that is always free. The system texts end in a
// line break, as Windows's do.
class FakeWin32Calls final : public Win32Calls {
public:
    struct Value {
        std::uint32_t type;
        std::string bytes;
    };

    long regOpenKeyEx(KeyHandle parent, const char16_t* subKey, std::uint32_t options,
                      std::uint32_t access, KeyHandle* result) override;
    long regQueryValueEx(KeyHandle key, const char16_t* name, std::uint32_t* type,
                         unsigned char* data, std::uint32_t* byteCount) override;
    long regSetValueEx(KeyHandle key, const char16_t* name, std::uint32_t reserved,
                       std::uint32_t type, const unsigned char* data,
                       std::uint32_t byteCount) override;
    long regDeleteValue(KeyHandle key, const char16_t* name) override;
    long regCloseKey(KeyHandle key) override;
    std::intptr_t sendMessageTimeout(std::uintptr_t window, std::uint32_t message,
                                     std::uintptr_t wParam, const char* lParamText,
                                     std::uint32_t flags, std::uint32_t timeoutMs,
                                     std::uintptr_t* result) override;
    ObjectHandle createMutex(const char16_t* name, long* error) override;
    std::uint32_t waitForSingleObject(ObjectHandle object, std::uint32_t timeoutMs,
                                      long* error) override;
    bool releaseMutex(ObjectHandle mutex) override;
    bool closeHandle(ObjectHandle object) override;
    std::u16string formatSystemMessage(long error) override;

private:
    // One process, one thread: a mutex is always free. Handle -> owned.
    std::map<ObjectHandle, bool> mutexes_;
    ObjectHandle nextObject_ = 0x4000;
    // Key handle -> path below HKEY_LOCAL_MACHINE, "SYSTEM\CurrentControlSet\...".
    std::map<KeyHandle, std::u16string> openKeys_;
    // Path -> values of that key.
    std::map<std::u16string, std::map<std::u16string, Value>> keys_;
    KeyHandle nextKey_ = 0x1000;
};

} // namespace envedit::testing

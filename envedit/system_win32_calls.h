#pragma once

#include "win32_calls.h"

namespace envedit {

// The system's own functions, one to one.
class SystemWin32Calls final : public Win32Calls {
public:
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
};

} // namespace envedit

#pragma once

#include "env_store.h"

#include <cstdint>
#include <string>

namespace envedit {

// The Win32 values envedit passes and tells apart, spelt out so that the code that chooses
// them builds and is tested anywhere; system_win32_calls.cpp checks them against <windows.h>.
namespace win32 {
inline constexpr long kErrorSuccess = 0;
inline constexpr long kErrorFileNotFound = 2;
inline constexpr long kErrorMoreData = 234;
// HKEY_LOCAL_MACHINE, (HKEY)(LONG)0x80000002 widened with its sign.
inline constexpr KeyHandle kLocalMachine =
    static_cast<KeyHandle>(static_cast<std::intptr_t>(-0x7FFFFFFE));
inline constexpr std::uint32_t kKeyReadWrite = 0x2001F; // KEY_READ | KEY_WRITE
inline constexpr std::uintptr_t kHwndBroadcast = 0xFFFF;
inline constexpr std::uint32_t kWmSettingChange = 0x001A;
inline constexpr std::uint32_t kSmtoAbortIfHung = 0x0002;
inline constexpr std::uint32_t kWaitObject0 = 0x000;
inline constexpr std::uint32_t kWaitAbandoned = 0x080;
inline constexpr std::uint32_t kWaitTimeout = 0x102;
inline constexpr std::uint32_t kWaitFailed = 0xFFFFFFFF;
} // namespace win32

// A kernel object handle (a mutex here), 0 for none.
using ObjectHandle = std::uintptr_t;

// The Win32 functions envedit calls, one method each, with their arguments as Win32 takes
// them. The system's own functions on Windows; in tests a fake or a recorder around them, to
// see every argument and to make any call fail. Names and key paths are NUL-terminated UTF-16.
class Win32Calls {
public:
    virtual ~Win32Calls() = default;

    // RegOpenKeyExW
    virtual long regOpenKeyEx(KeyHandle parent, const char16_t* subKey, std::uint32_t options,
                              std::uint32_t access, KeyHandle* result) = 0;
    // RegQueryValueExW, reserved null; `data` null asks for type and size only.
    virtual long regQueryValueEx(KeyHandle key, const char16_t* name, std::uint32_t* type,
                                 unsigned char* data, std::uint32_t* byteCount) = 0;
    // RegSetValueExW
    virtual long regSetValueEx(KeyHandle key, const char16_t* name, std::uint32_t reserved,
                               std::uint32_t type, const unsigned char* data,
                               std::uint32_t byteCount) = 0;
    // RegDeleteValueW
    virtual long regDeleteValue(KeyHandle key, const char16_t* name) = 0;
    // RegCloseKey
    virtual long regCloseKey(KeyHandle key) = 0;
    // SendMessageTimeoutA with an lParam that points to text.
    virtual std::intptr_t sendMessageTimeout(std::uintptr_t window, std::uint32_t message,
                                             std::uintptr_t wParam, const char* lParamText,
                                             std::uint32_t flags, std::uint32_t timeoutMs,
                                             std::uintptr_t* result) = 0;
    // CreateMutexW, default security, not owned at first: the handle, or 0 with the error in
    // `error` (GetLastError()).
    virtual ObjectHandle createMutex(const char16_t* name, long* error) = 0;
    // WaitForSingleObject: one of the kWait values; for kWaitFailed the error in `error`.
    virtual std::uint32_t waitForSingleObject(ObjectHandle object, std::uint32_t timeoutMs,
                                              long* error) = 0;
    // ReleaseMutex
    virtual bool releaseMutex(ObjectHandle mutex) = 0;
    // CloseHandle
    virtual bool closeHandle(ObjectHandle object) = 0;
    // FormatMessageW from the system's table, inserts ignored: the text as the system words
    // it, line break included; empty when it has none.
    virtual std::u16string formatSystemMessage(long error) = 0;
};

} // namespace envedit

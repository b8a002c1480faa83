#include "system_win32_calls.h"

#include <windows.h>

namespace envedit {

namespace {

static_assert(win32::kErrorSuccess == ERROR_SUCCESS);
static_assert(win32::kErrorFileNotFound == ERROR_FILE_NOT_FOUND);
static_assert(win32::kErrorMoreData == ERROR_MORE_DATA);
static_assert(win32::kKeyReadWrite == (KEY_READ | KEY_WRITE));
static_assert(win32::kHwndBroadcast == 0xFFFF); // HWND_BROADCAST, a pointer constant
static_assert(win32::kWmSettingChange == WM_SETTINGCHANGE);
static_assert(win32::kSmtoAbortIfHung == SMTO_ABORTIFHUNG);
static_assert(win32::kWaitObject0 == WAIT_OBJECT_0 && win32::kWaitAbandoned == WAIT_ABANDONED &&
              win32::kWaitTimeout == WAIT_TIMEOUT && win32::kWaitFailed == WAIT_FAILED);
static_assert(kTypeSz == REG_SZ && kTypeExpandSz == REG_EXPAND_SZ);
static_assert(sizeof(ObjectHandle) == sizeof(HANDLE));
static_assert(sizeof(KeyHandle) == sizeof(HKEY) && sizeof(std::uint32_t) == sizeof(DWORD));
// wchar_t is UTF-16 here, so the texts pass as they are.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

HKEY toHkey(KeyHandle key) {
    return reinterpret_cast<HKEY>(key);
}

LPCWSTR wide(const char16_t* text) {
    return reinterpret_cast<LPCWSTR>(text);
}

} // namespace

long SystemWin32Calls::regOpenKeyEx(KeyHandle parent, const char16_t* subKey, std::uint32_t options,
                                    std::uint32_t access, KeyHandle* result) {
    HKEY key = nullptr;
    const LSTATUS status = RegOpenKeyExW(toHkey(parent), wide(subKey), options, access, &key);
    *result = reinterpret_cast<KeyHandle>(key);
    return status;
}

long SystemWin32Calls::regQueryValueEx(KeyHandle key, const char16_t* name, std::uint32_t* type,
                                       unsigned char* data, std::uint32_t* byteCount) {
    DWORD dwordType = 0;
    DWORD dwordCount = *byteCount;
    const LSTATUS status =
        RegQueryValueExW(toHkey(key), wide(name), nullptr, type != nullptr ? &dwordType : nullptr,
                         data, &dwordCount);
    if (type != nullptr) *type = dwordType;
    *byteCount = dwordCount;
    return status;
}

long SystemWin32Calls::regSetValueEx(KeyHandle key, const char16_t* name, std::uint32_t reserved,
                                     std::uint32_t type, const unsigned char* data,
                                     std::uint32_t byteCount) {
    return RegSetValueExW(toHkey(key), wide(name), reserved, type, data, byteCount);
}

long SystemWin32Calls::regDeleteValue(KeyHandle key, const char16_t* name) {
    return RegDeleteValueW(toHkey(key), wide(name));
}

long SystemWin32Calls::regCloseKey(KeyHandle key) {
    return RegCloseKey(toHkey(key));
}

std::intptr_t SystemWin32Calls::sendMessageTimeout(std::uintptr_t window, std::uint32_t message,
                                                   std::uintptr_t wParam, const char* lParamText,
                                                   std::uint32_t flags, std::uint32_t timeoutMs,
                                                   std::uintptr_t* result) {
    DWORD_PTR reply = 0;
    const LRESULT sent =
        SendMessageTimeoutA(reinterpret_cast<HWND>(window), message, wParam,
                            reinterpret_cast<LPARAM>(lParamText), flags, timeoutMs, &reply);
    *result = reply;
    return sent;
}

ObjectHandle SystemWin32Calls::createMutex(const char16_t* name, long* error) {
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, wide(name));
    *error = mutex == nullptr ? static_cast<long>(GetLastError()) : 0;
    return reinterpret_cast<ObjectHandle>(mutex);
}

std::uint32_t SystemWin32Calls::waitForSingleObject(ObjectHandle object, std::uint32_t timeoutMs,
                                                    long* error) {
    const DWORD result = WaitForSingleObject(reinterpret_cast<HANDLE>(object), timeoutMs);
    *error = result == WAIT_FAILED ? static_cast<long>(GetLastError()) : 0;
    return result;
}

bool SystemWin32Calls::releaseMutex(ObjectHandle mutex) {
    return ReleaseMutex(reinterpret_cast<HANDLE>(mutex)) != FALSE;
}

bool SystemWin32Calls::closeHandle(ObjectHandle object) {
    return CloseHandle(reinterpret_cast<HANDLE>(object)) != FALSE;
}

std::u16string SystemWin32Calls::formatSystemMessage(long error) {
    wchar_t text[512] = {};
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                       static_cast<DWORD>(error), 0, text, sizeof text / sizeof text[0], nullptr);
    return std::u16string(text, text + length);
}

} // namespace envedit

#include "win32_env_store.h"

#include <windows.h>

#include <algorithm>
#include <limits>

namespace envedit {

namespace {

// KEY_READ | KEY_WRITE, asked for at every level of the path.
constexpr REGSAM kAccess = 0x2001F;
static_assert(kAccess == (KEY_READ | KEY_WRITE));
static_assert(kTypeSz == REG_SZ && kTypeExpandSz == REG_EXPAND_SZ);

constexpr UINT kBroadcastTimeoutMs = 5000;
constexpr char kEnvironmentSection[] = "Environment";

HKEY toHkey(KeyHandle key) {
    return reinterpret_cast<HKEY>(key);
}

DWORD toDword(std::size_t size) {
    return static_cast<DWORD>(std::min<std::size_t>(size, std::numeric_limits<DWORD>::max()));
}

} // namespace

KeyHandle Win32EnvStore::machineRoot() {
    return reinterpret_cast<KeyHandle>(HKEY_LOCAL_MACHINE);
}

OpenedKey Win32EnvStore::openKey(KeyHandle parent, const std::string& subKey) {
    HKEY key = nullptr;
    const LSTATUS status = RegOpenKeyExA(toHkey(parent), subKey.c_str(), 0, kAccess, &key);
    return {status, reinterpret_cast<KeyHandle>(key)};
}

void Win32EnvStore::closeKey(KeyHandle key) {
    RegCloseKey(toHkey(key));
}

ValueSize Win32EnvStore::queryValueSize(KeyHandle key, const std::string& name) {
    DWORD type = 0;
    DWORD byteCount = 0;
    const LSTATUS status =
        RegQueryValueExA(toHkey(key), name.c_str(), nullptr, &type, nullptr, &byteCount);
    if (status == ERROR_SUCCESS) return {SizeOutcome::Found, type, byteCount, status};
    if (status == ERROR_FILE_NOT_FOUND) return {SizeOutcome::Missing, 0, 0, status};
    return {SizeOutcome::Failed, 0, 0, status};
}

ValueRead Win32EnvStore::readValue(KeyHandle key, const std::string& name, char* buffer,
                                   std::size_t capacity) {
    DWORD byteCount = toDword(capacity);
    const LSTATUS status = RegQueryValueExA(toHkey(key), name.c_str(), nullptr, nullptr,
                                            reinterpret_cast<LPBYTE>(buffer), &byteCount);
    return {status, byteCount};
}

SystemError Win32EnvStore::setValue(KeyHandle key, const std::string& name, std::uint32_t type,
                                    const std::string& text) {
    return RegSetValueExA(toHkey(key), name.c_str(), 0, type,
                          reinterpret_cast<const BYTE*>(text.c_str()), toDword(text.size() + 1));
}

SystemError Win32EnvStore::deleteValue(KeyHandle key, const std::string& name) {
    return RegDeleteValueA(toHkey(key), name.c_str());
}

void Win32EnvStore::broadcastEnvironmentChange() {
    DWORD_PTR reply = 0;
    SendMessageTimeoutA(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                        reinterpret_cast<LPARAM>(kEnvironmentSection), SMTO_ABORTIFHUNG,
                        kBroadcastTimeoutMs, &reply);
}

std::string Win32EnvStore::describeError(SystemError error) const {
    char text[512] = {};
    const DWORD length =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                       static_cast<DWORD>(error), 0, text, sizeof text, nullptr);
    std::string message(text, length);
    // The system's texts end in a line break; the report puts them on one line.
    message.erase(message.find_last_not_of(" \r\n") + 1);
    if (message.empty()) message = "unknown error";
    return message + " (error " + std::to_string(error) + ")";
}

} // namespace envedit

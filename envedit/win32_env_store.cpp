#include "win32_env_store.h"

#include "utf.h"

#include <algorithm>
#include <limits>

namespace envedit {

namespace {

constexpr char kEnvironmentSection[] = "Environment";

std::uint32_t toDword(std::size_t size) {
    return static_cast<std::uint32_t>(
        std::min<std::size_t>(size, std::numeric_limits<std::uint32_t>::max()));
}

} // namespace

OpenedKey Win32EnvStore::openKey(KeyHandle parent, const std::u16string& subKey) {
    KeyHandle key = 0;
    const long status = calls_.regOpenKeyEx(parent, subKey.c_str(), 0, win32::kKeyReadWrite, &key);
    return {status, key};
}

void Win32EnvStore::closeKey(KeyHandle key) {
    calls_.regCloseKey(key);
}

ValueSize Win32EnvStore::queryValueSize(KeyHandle key, const std::u16string& name) {
    std::uint32_t type = 0;
    std::uint32_t byteCount = 0;
    const long status = calls_.regQueryValueEx(key, name.c_str(), &type, nullptr, &byteCount);
    if (status == win32::kErrorSuccess) return {SizeOutcome::Found, type, byteCount, status};
    // Only "not found" means missing: any other failure taken for missing would have the
    // variable overwritten with the value alone.
    if (status == win32::kErrorFileNotFound) return {SizeOutcome::Missing, 0, 0, status};
    return {SizeOutcome::Failed, 0, 0, status};
}

ValueRead Win32EnvStore::readValue(KeyHandle key, const std::u16string& name, unsigned char* buffer,
                                   std::size_t capacity) {
    std::uint32_t byteCount = toDword(capacity);
    const long status = calls_.regQueryValueEx(key, name.c_str(), nullptr, buffer, &byteCount);
    return {status, byteCount};
}

SystemError Win32EnvStore::setValue(KeyHandle key, const std::u16string& name, std::uint32_t type,
                                    const std::u16string& text) {
    // UTF-16 little-endian, as the registry keeps it, with the terminating NUL: Windows stores
    // exactly the bytes it is given.
    std::basic_string<unsigned char> bytes;
    bytes.reserve((text.size() + 1) * 2);
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<unsigned char>(unit & 0xFF));
        bytes.push_back(static_cast<unsigned char>(unit >> 8));
    }
    bytes.append(2, 0);
    return calls_.regSetValueEx(key, name.c_str(), 0, type, bytes.data(), toDword(bytes.size()));
}

SystemError Win32EnvStore::deleteValue(KeyHandle key, const std::u16string& name) {
    return calls_.regDeleteValue(key, name.c_str());
}

void Win32EnvStore::broadcastEnvironmentChange() {
    std::uintptr_t reply = 0;
    calls_.sendMessageTimeout(win32::kHwndBroadcast, win32::kWmSettingChange, 0,
                              kEnvironmentSection, win32::kSmtoAbortIfHung, kBroadcastTimeoutMs,
                              &reply);
}

std::string Win32EnvStore::describeError(SystemError error) const {
    // The system's texts end in a line break and some hold more: the report is one line.
    std::string message;
    for (const char c : utf8FromUtf16(calls_.formatSystemMessage(error))) {
        const bool lineBreak = c == '\r' || c == '\n';
        if (!lineBreak) {
            message.push_back(c);
        } else if (!message.empty() && message.back() != ' ') {
            message.push_back(' ');
        }
    }
    message.erase(message.find_last_not_of(' ') + 1);
    if (message.empty()) message = "unknown error";
    return message + " (error " + std::to_string(error) + ")";
}

} // namespace envedit

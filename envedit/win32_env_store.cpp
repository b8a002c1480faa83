#include "win32_env_store.h"

#include "message_text.h"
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

Win32EnvStore::~Win32EnvStore() {
    endTurn();
}

Turn Win32EnvStore::beginTurn(std::uint32_t timeoutMs) {
    long error = 0;
    const ObjectHandle mutex = calls_.createMutex(kTurnMutexName, &error);
    if (mutex == 0) return {TurnOutcome::Failed, error};
    const std::uint32_t waited = calls_.waitForSingleObject(mutex, timeoutMs, &error);
    // Abandoned: a run ended without giving its turn back. Each value it wrote was written
    // whole, so the key is as consistent as after any run; the turn is ours now.
    if (waited == win32::kWaitObject0 || waited == win32::kWaitAbandoned) {
        turnMutex_ = mutex;
        return {TurnOutcome::Taken, 0};
    }
    calls_.closeHandle(mutex);
    if (waited == win32::kWaitTimeout) return {TurnOutcome::TimedOut, 0};
    return {TurnOutcome::Failed, waited == win32::kWaitFailed ? error : static_cast<long>(waited)};
}

void Win32EnvStore::endTurn() {
    if (turnMutex_ == 0) return;
    calls_.releaseMutex(turnMutex_);
    calls_.closeHandle(turnMutex_);
    turnMutex_ = 0;
}

std::string Win32EnvStore::turnObjectName() const {
    return "the mutex " + utf8FromUtf16(kTurnMutexName);
}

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
    if (status == win32::kErrorSuccess) return {ReadOutcome::Read, status, byteCount};
    // Grown past the buffer, or gone, since the size query.
    if (status == win32::kErrorMoreData || status == win32::kErrorFileNotFound)
        return {ReadOutcome::Changed, status, 0};
    return {ReadOutcome::Failed, status, 0};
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
    std::u16string text;
    for (const char16_t c : calls_.formatSystemMessage(error)) {
        const bool lineBreak = c == u'\r' || c == u'\n';
        if (!lineBreak) {
            text.push_back(c);
        } else if (!text.empty() && text.back() != u' ') {
            text.push_back(u' ');
        }
    }
    std::string message = messageText(text);
    message.erase(message.find_last_not_of(' ') + 1);
    if (message.empty()) message = "unknown error";
    return message + " (error " + std::to_string(error) + ")";
}

} // namespace envedit

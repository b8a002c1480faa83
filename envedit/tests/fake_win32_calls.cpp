/*
 * Implements the Win32 calls over in-memory maps. openKeys_ maps each issued key handle to its
 * path below the local-machine root, and keys_ maps each path to its values, so two handles on one
 * path share data. Registry calls return Win32 codes, with kErrorInvalidHandle for a handle not
 * open. Each mutex carries an owned flag that waitForSingleObject sets and releaseMutex clears.
 * makeWin32Backend returns this fake, and backendIsTheSystem says it is not the real system.
 */
#include "fake_win32_calls.h"

#include "win32_backend.h"

#include <memory>

namespace envedit::testing {

namespace {

constexpr long kErrorInvalidHandle = 6;
constexpr long kErrorInvalidParameter = 87;
constexpr long kErrorMoreData = 234;
constexpr std::size_t kMaxValueNameLength = 16383;

} // namespace

// Opening never fails for an unknown sub-key. A handle for "SYSTEM" plus sub-key "Environment"
// yields the path "SYSTEM\Environment".
long FakeWin32Calls::regOpenKeyEx(KeyHandle parent, const char16_t* subKey, std::uint32_t,
                                  std::uint32_t, KeyHandle* result) {
    *result = 0;
    std::u16string path;
    if (parent != win32::kLocalMachine) {
        const auto found = openKeys_.find(parent);
        if (found == openKeys_.end()) return kErrorInvalidHandle;
        path = found->second + u'\\';
    }
    path += subKey;
    const KeyHandle key = nextKey_++;
    openKeys_[key] = path;
    // operator[] gives the path an empty value map if it had none, so later queries find a key
    // with no values.
    keys_[path]; // every key of the path exists
    *result = key;
    return win32::kErrorSuccess;
}

long FakeWin32Calls::regQueryValueEx(KeyHandle key, const char16_t* name, std::uint32_t* type,
                                     unsigned char* data, std::uint32_t* byteCount) {
    const auto open = openKeys_.find(key);
    if (open == openKeys_.end()) return kErrorInvalidHandle;
    // Over-long names are rejected before any lookup.
    if (std::u16string_view(name).size() > kMaxValueNameLength) return kErrorInvalidParameter;
    const auto& values = keys_[open->second];
    const auto found = values.find(name);
    if (found == values.end()) return win32::kErrorFileNotFound;
    const Value& value = found->second;
    if (type != nullptr) *type = value.type;
    const auto size = static_cast<std::uint32_t>(value.bytes.size());
    // A null data pointer is a size query: only byteCount and type are filled.
    if (data != nullptr) {
        // With a buffer too small, nothing is copied: for a 10-byte value and byteCount 8,
        // byteCount becomes 10 and 234 is returned.
        if (*byteCount < size) {
            *byteCount = size;
            return kErrorMoreData;
        }
        value.bytes.copy(reinterpret_cast<char*>(data), size);
    }
    *byteCount = size;
    return win32::kErrorSuccess;
}

long FakeWin32Calls::regSetValueEx(KeyHandle key, const char16_t* name, std::uint32_t,
                                   std::uint32_t type, const unsigned char* data,
                                   std::uint32_t byteCount) {
    const auto open = openKeys_.find(key);
    if (open == openKeys_.end()) return kErrorInvalidHandle;
    if (std::u16string_view(name).size() > kMaxValueNameLength) return kErrorInvalidParameter;
    // Replaces any earlier value and keeps exactly byteCount bytes.
    keys_[open->second][name] =
        Value{type, std::string(reinterpret_cast<const char*>(data), byteCount)};
    return win32::kErrorSuccess;
}

long FakeWin32Calls::regDeleteValue(KeyHandle key, const char16_t* name) {
    const auto open = openKeys_.find(key);
    if (open == openKeys_.end()) return kErrorInvalidHandle;
    return keys_[open->second].erase(name) != 0 ? win32::kErrorSuccess : win32::kErrorFileNotFound;
}

long FakeWin32Calls::regCloseKey(KeyHandle key) {
    // A second close of the same handle returns kErrorInvalidHandle.
    return openKeys_.erase(key) != 0 ? win32::kErrorSuccess : kErrorInvalidHandle;
}

std::intptr_t FakeWin32Calls::sendMessageTimeout(std::uintptr_t, std::uint32_t, std::uintptr_t,
                                                 const char*, std::uint32_t, std::uint32_t,
                                                 std::uintptr_t* result) {
    *result = 0;
    // Every broadcast reports success with result 0 and is not recorded.
    return 1;
}

ObjectHandle FakeWin32Calls::createMutex(const char16_t*, long* error) {
    *error = 0;
    // Each call makes a new unowned mutex; the name is ignored, so calls with the same name do not
    // share a mutex.
    const ObjectHandle mutex = nextObject_++;
    mutexes_[mutex] = false;
    return mutex;
}

std::uint32_t FakeWin32Calls::waitForSingleObject(ObjectHandle object, std::uint32_t, long* error) {
    *error = 0;
    const auto found = mutexes_.find(object);
    if (found == mutexes_.end()) {
        *error = kErrorInvalidHandle;
        return win32::kWaitFailed;
    }
    // Never blocks and ignores the timeout; waiting on a mutex already owned also succeeds.
    found->second = true;
    return win32::kWaitObject0;
}

bool FakeWin32Calls::releaseMutex(ObjectHandle mutex) {
    const auto found = mutexes_.find(mutex);
    // Releasing a mutex that is unknown or not owned returns false.
    if (found == mutexes_.end() || !found->second) return false;
    found->second = false;
    return true;
}

bool FakeWin32Calls::closeHandle(ObjectHandle object) {
    return mutexes_.erase(object) != 0;
}

std::u16string FakeWin32Calls::formatSystemMessage(long error) {
    std::u16string text = u"Fake system text for error ";
    // Widens each decimal digit to one UTF-16 unit.
    for (const char c : std::to_string(error))
        text.push_back(static_cast<char16_t>(c));
    return text + u".\r\n";
}

std::unique_ptr<Win32Calls> makeWin32Backend() {
    return std::make_unique<FakeWin32Calls>();
}

bool backendIsTheSystem() {
    return false;
}

} // namespace envedit::testing

/*
 * Serves as an in-memory EnvStore for tests. Each override logs a call string in order, then uses
 * gtest expectations to check that the caller is inside a taken turn and touches only open keys.
 * It answers from the values map, or from the fault maps and hooks the test has set. beginTurn and
 * endTurn bracket the run. openKey hands out handles counting up from 100, and closeKey takes them
 * back. Every value call must go through the open key named "Environment".
 */
#include "fake_env_store.h"

#include "utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>

namespace envedit::testing {

// Writes the low byte first, so u'A' (0x0041) becomes 0x41, 0x00; no terminating NUL is added
// here.
std::string FakeEnvStore::utf16Bytes(std::u16string_view units) {
    std::string bytes;
    for (const char16_t unit : units) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

std::string FakeEnvStore::utf16Bytes(const std::string& utf8) {
    return utf16Bytes(std::u16string_view(utf16FromUtf8(utf8)));
}

std::ostream& operator<<(std::ostream& out, const FakeEnvStore::Value& value) {
    std::u16string units;
    // Rebuilds little-endian units from byte pairs; the i + 1 bound skips an odd trailing byte.
    for (std::size_t i = 0; i + 1 < value.bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(value.bytes[i]) |
                                              static_cast<unsigned char>(value.bytes[i + 1]) << 8));
    // Shows only the first 80 units, with "..." when more exist, while the byte count printed is
    // the full size.
    const std::string text = utf8FromUtf16(units.substr(0, 80));
    return out << "type " << value.type << ", " << value.bytes.size() << " bytes \"" << text
               << (units.size() > 80 ? "..." : "") << "\"";
}

std::optional<FakeEnvStore::Value> FakeEnvStore::value(const std::string& name) const {
    const auto found = values.find(name);
    if (found == values.end()) return std::nullopt;
    return found->second;
}

Turn FakeEnvStore::beginTurn(std::uint32_t timeoutMs) {
    calls.push_back("begin turn");
    turnTimeoutMs = timeoutMs;
    // Keys left open from earlier work fail the test here, before the turn is granted.
    EXPECT_TRUE(openKeys_.empty()) << "turn begun with keys open";
    // Only Taken enters the turn, so after any other outcome a call to endTurn or openKey fails
    // its check.
    if (turnOutcome == TurnOutcome::Taken) inTurn_ = true;
    // Failed reports kAccessDenied; any other outcome reports error 0.
    return {turnOutcome, turnOutcome == TurnOutcome::Failed ? kAccessDenied : 0};
}

void FakeEnvStore::endTurn() {
    calls.push_back("end turn");
    EXPECT_TRUE(inTurn_) << "turn ended that was not taken";
    EXPECT_TRUE(openKeys_.empty()) << "turn ended with keys open";
    inTurn_ = false;
}

OpenedKey FakeEnvStore::openKey(KeyHandle parent, const std::u16string& wideSubKey) {
    const std::string subKey = utf8FromUtf16(wideSubKey);
    calls.push_back("open " + subKey);
    EXPECT_TRUE(inTurn_) << "opened " << subKey << " outside the run's turn";
    // The parent must be the root handle or a handle that is still open.
    EXPECT_TRUE(parent == kRoot || openKeys_.count(parent) != 0)
        << "opened " << subKey << " below a key that is not open";
    // A failed open is still logged but uses no handle, and handle 0 is returned.
    if (failOpenOf == subKey) return {kAccessDenied, 0};
    // Handles are never reused, so a stale handle cannot match a newer key.
    const KeyHandle key = nextKey_++;
    openKeys_[key] = subKey;
    // Closed handles stay in everOpened_, which lets closeKey tell a double close from a handle
    // never issued.
    everOpened_.insert(key);
    return {0, key};
}

void FakeEnvStore::closeKey(KeyHandle key) {
    const auto found = openKeys_.find(key);
    if (found == openKeys_.end()) {
        ADD_FAILURE() << "closed key " << key
                      << (everOpened_.count(key) ? " twice" : ", never opened");
        return;
    }
    calls.push_back("close " + found->second);
    openKeys_.erase(found);
}

void FakeEnvStore::expectEnvironmentKey(KeyHandle key) const {
    EXPECT_TRUE(inTurn_) << "value access outside the run's turn";
    const auto found = openKeys_.find(key);
    EXPECT_TRUE(found != openKeys_.end() && found->second == "Environment")
        << "value access through a key other than the open environment key";
}

ValueSize FakeEnvStore::queryValueSize(KeyHandle key, const std::u16string& wideName) {
    const std::string name = utf8FromUtf16(wideName);
    calls.push_back("query " + name);
    expectEnvironmentKey(key);
    // An injected error takes precedence over the value's presence, so a fault fires even for a
    // missing name.
    if (const auto error = sizeQueryErrors.find(name); error != sizeQueryErrors.end())
        return {SizeOutcome::Failed, 0, 0, error->second};
    const auto found = values.find(name);
    if (found == values.end()) return {SizeOutcome::Missing, 0, 0, kFileNotFound};
    const ValueSize size{SizeOutcome::Found, found->second.type, found->second.bytes.size(), 0};
    // The hook runs after the size is taken, so the caller gets the old size. If the hook grows a
    // 10-byte value to 20, the read sees 20 > 10 and answers Changed with kMoreData.
    if (afterSizeQuery) afterSizeQuery(*this, name);
    return size;
}

ValueRead FakeEnvStore::readValue(KeyHandle key, const std::u16string& wideName,
                                  unsigned char* buffer, std::size_t capacity) {
    const std::string name = utf8FromUtf16(wideName);
    calls.push_back("read " + name);
    expectEnvironmentKey(key);
    // Checked before readErrors, so the throw wins when both are set for one name.
    if (readOfThrowsBadAlloc == name) throw std::bad_alloc();
    if (const auto error = readErrors.find(name); error != readErrors.end())
        return {ReadOutcome::Failed, error->second, 0};
    const auto found = values.find(name);
    // A value removed after its size query reads as Changed rather than Failed.
    if (found == values.end()) return {ReadOutcome::Changed, kFileNotFound, 0};
    const std::string& bytes = found->second.bytes;
    if (bytes.size() > capacity) return {ReadOutcome::Changed, kMoreData, 0};
    std::copy(bytes.begin(), bytes.end(), buffer);
    return {ReadOutcome::Read, 0, bytes.size()};
}

SystemError FakeEnvStore::setValue(KeyHandle key, const std::u16string& wideName,
                                   std::uint32_t type, const std::u16string& text) {
    const std::string name = utf8FromUtf16(wideName);
    calls.push_back("set " + name);
    expectEnvironmentKey(key);
    if (const auto error = setErrors.find(name); error != setErrors.end()) return error->second;
    // Stores the text with a two-byte NUL, as text() does: "ab" becomes 6 bytes.
    values[name] = Value{type, utf16Bytes(std::u16string_view(text)) + std::string(2, '\0')};
    return 0;
}

SystemError FakeEnvStore::deleteValue(KeyHandle key, const std::u16string& wideName) {
    const std::string name = utf8FromUtf16(wideName);
    calls.push_back("delete " + name);
    expectEnvironmentKey(key);
    if (const auto error = deleteErrors.find(name); error != deleteErrors.end())
        return error->second;
    // Deleting an absent name reports kFileNotFound.
    if (values.erase(name) == 0) return kFileNotFound;
    return 0;
}

} // namespace envedit::testing

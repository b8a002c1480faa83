#include "fake_env_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>

namespace envedit::testing {

std::optional<FakeEnvStore::Value> FakeEnvStore::value(const std::string& name) const {
    const auto found = values.find(name);
    if (found == values.end()) return std::nullopt;
    return found->second;
}

OpenedKey FakeEnvStore::openKey(KeyHandle parent, const std::string& subKey) {
    calls.push_back("open " + subKey);
    EXPECT_TRUE(parent == kRoot || openKeys_.count(parent) != 0)
        << "opened " << subKey << " below a key that is not open";
    if (failOpenOf == subKey) return {kAccessDenied, 0};
    const KeyHandle key = nextKey_++;
    openKeys_[key] = subKey;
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
    const auto found = openKeys_.find(key);
    EXPECT_TRUE(found != openKeys_.end() && found->second == "Environment")
        << "value access through a key other than the open environment key";
}

ValueSize FakeEnvStore::queryValueSize(KeyHandle key, const std::string& name) {
    calls.push_back("query " + name);
    expectEnvironmentKey(key);
    if (const auto error = sizeQueryErrors.find(name); error != sizeQueryErrors.end())
        return {SizeOutcome::Failed, 0, 0, error->second};
    const auto found = values.find(name);
    if (found == values.end()) return {SizeOutcome::Missing, 0, 0, kFileNotFound};
    const ValueSize size{SizeOutcome::Found, found->second.type, found->second.bytes.size(), 0};
    if (afterSizeQuery) afterSizeQuery(*this, name);
    return size;
}

ValueRead FakeEnvStore::readValue(KeyHandle key, const std::string& name, char* buffer,
                                  std::size_t capacity) {
    calls.push_back("read " + name);
    expectEnvironmentKey(key);
    if (readOfThrowsBadAlloc == name) throw std::bad_alloc();
    const auto found = values.find(name);
    if (found == values.end()) return {kFileNotFound, 0};
    const std::string& bytes = found->second.bytes;
    if (bytes.size() > capacity) return {kMoreData, bytes.size()};
    std::copy(bytes.begin(), bytes.end(), buffer);
    return {0, bytes.size()};
}

SystemError FakeEnvStore::setValue(KeyHandle key, const std::string& name, std::uint32_t type,
                                   const std::string& text) {
    calls.push_back("set " + name);
    expectEnvironmentKey(key);
    if (const auto error = setErrors.find(name); error != setErrors.end()) return error->second;
    values[name] = Value{type, text + '\0'};
    return 0;
}

SystemError FakeEnvStore::deleteValue(KeyHandle key, const std::string& name) {
    calls.push_back("delete " + name);
    expectEnvironmentKey(key);
    if (const auto error = deleteErrors.find(name); error != deleteErrors.end())
        return error->second;
    if (values.erase(name) == 0) return kFileNotFound;
    return 0;
}

} // namespace envedit::testing

#pragma once

#include "env_store.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace envedit::testing {

// The environment key in memory, with the faults that a real registry seldom shows on demand.
// Every call is logged in order ("open SYSTEM", "query PATH", "close Environment", ...).
// Names are kept and logged in UTF-8; data is kept as the registry keeps it, UTF-16LE bytes.
class FakeEnvStore final : public EnvStore {
public:
    static constexpr SystemError kFileNotFound = 2;
    static constexpr SystemError kAccessDenied = 5;
    static constexpr SystemError kMoreData = 234;
    static constexpr std::uint32_t kTypeBinary = 3;
    static constexpr std::uint32_t kTypeDword = 4;
    static constexpr std::uint32_t kTypeMultiSz = 7;

    struct Value {
        std::uint32_t type;
        std::string bytes; // as stored, terminating NUL included where there is one
        bool operator==(const Value& other) const {
            return type == other.type && bytes == other.bytes;
        }
        friend std::ostream& operator<<(std::ostream& out, const Value& value);
    };

    // UTF-16LE bytes of UTF-16 or UTF-8 text, without a terminating NUL.
    static std::string utf16Bytes(std::u16string_view units);
    static std::string utf16Bytes(const std::string& utf8);
    // A variable stored the way Windows stores text: UTF-16LE and a terminating NUL.
    static Value text(const std::string& utf8, std::uint32_t type = kTypeSz) {
        return {type, utf16Bytes(utf8) + std::string(2, '\0')};
    }

    std::map<std::string, Value> values;
    std::vector<std::string> calls;

    // Faults.
    std::optional<std::string> failOpenOf; // sub-key whose open fails with kAccessDenied
    std::map<std::string, SystemError> sizeQueryErrors;
    std::map<std::string, SystemError> readErrors;
    std::map<std::string, SystemError> setErrors;
    std::map<std::string, SystemError> deleteErrors;
    // Runs after a successful size query, as another process would change the variable.
    std::function<void(FakeEnvStore&, const std::string& name)> afterSizeQuery;
    std::optional<std::string> readOfThrowsBadAlloc; // as when its buffer cannot be had
    TurnOutcome turnOutcome = TurnOutcome::Taken;    // what beginTurn answers

    std::optional<Value> value(const std::string& name) const;
    bool allKeysClosed() const { return openKeys_.empty(); }
    bool turnEnded() const { return !inTurn_; }

    // The timeout beginTurn was given, 0 before it is called.
    std::uint32_t turnTimeoutMs = 0;

    Turn beginTurn(std::uint32_t timeoutMs) override;
    void endTurn() override;
    std::string turnObjectName() const override { return "the fake mutex"; }
    KeyHandle machineRoot() override { return kRoot; }
    OpenedKey openKey(KeyHandle parent, const std::u16string& subKey) override;
    void closeKey(KeyHandle key) override;
    ValueSize queryValueSize(KeyHandle key, const std::u16string& name) override;
    ValueRead readValue(KeyHandle key, const std::u16string& name, unsigned char* buffer,
                        std::size_t capacity) override;
    SystemError setValue(KeyHandle key, const std::u16string& name, std::uint32_t type,
                         const std::u16string& text) override;
    SystemError deleteValue(KeyHandle key, const std::u16string& name) override;
    void broadcastEnvironmentChange() override { calls.push_back("broadcast"); }
    std::string describeError(SystemError error) const override {
        return "fake error " + std::to_string(error);
    }

private:
    static constexpr KeyHandle kRoot = 1;

    void expectEnvironmentKey(KeyHandle key) const;

    bool inTurn_ = false;
    KeyHandle nextKey_ = 100;
    std::map<KeyHandle, std::string> openKeys_; // handle -> sub-key name
    std::set<KeyHandle> everOpened_;
};

} // namespace envedit::testing

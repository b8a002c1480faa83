#pragma once

#include "env_store.h"
#include "win32_calls.h"

namespace envedit {

// The registry and the change broadcast through the Win32 functions: the wide registry
// functions, so that every character of names and texts survives, and the ANSI broadcast
// that applications listen for. Chooses every argument and maps every result; the calls
// themselves go through `calls`.
class Win32EnvStore final : public EnvStore {
public:
    // How long each window may take to answer the broadcast; hung windows are skipped.
    static constexpr std::uint32_t kBroadcastTimeoutMs = 5000;
    // The mutex every envedit run holds from its first key open to its last close. In the
    // Global namespace, so that runs in other sessions (a service, another user's installer)
    // take turns too.
    static constexpr char16_t kTurnMutexName[] = u"Global\\QEL_envedit_environment";

    explicit Win32EnvStore(Win32Calls& calls) : calls_(calls) {}

    Win32EnvStore(const Win32EnvStore&) = delete;
    Win32EnvStore& operator=(const Win32EnvStore&) = delete;
    ~Win32EnvStore() override;

    Turn beginTurn(std::uint32_t timeoutMs) override;
    void endTurn() override;
    std::string turnObjectName() const override;
    KeyHandle machineRoot() override { return win32::kLocalMachine; }
    OpenedKey openKey(KeyHandle parent, const std::u16string& subKey) override;
    void closeKey(KeyHandle key) override;
    ValueSize queryValueSize(KeyHandle key, const std::u16string& name) override;
    ValueRead readValue(KeyHandle key, const std::u16string& name, unsigned char* buffer,
                        std::size_t capacity) override;
    SystemError setValue(KeyHandle key, const std::u16string& name, std::uint32_t type,
                         const std::u16string& text) override;
    SystemError deleteValue(KeyHandle key, const std::u16string& name) override;
    void broadcastEnvironmentChange() override;
    std::string describeError(SystemError error) const override;

private:
    Win32Calls& calls_;
    ObjectHandle turnMutex_ = 0; // held while not 0
};

} // namespace envedit

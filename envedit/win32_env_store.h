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

    explicit Win32EnvStore(Win32Calls& calls) : calls_(calls) {}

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
};

} // namespace envedit

#pragma once

#include "env_store.h"

namespace envedit {

// The Windows registry and window messaging, through their ANSI functions.
class Win32EnvStore final : public EnvStore {
public:
    KeyHandle machineRoot() override;
    OpenedKey openKey(KeyHandle parent, const std::string& subKey) override;
    void closeKey(KeyHandle key) override;
    ValueSize queryValueSize(KeyHandle key, const std::string& name) override;
    ValueRead readValue(KeyHandle key, const std::string& name, char* buffer,
                        std::size_t capacity) override;
    SystemError setValue(KeyHandle key, const std::string& name, std::uint32_t type,
                         const std::string& text) override;
    SystemError deleteValue(KeyHandle key, const std::string& name) override;
    void broadcastEnvironmentChange() override;
    std::string describeError(SystemError error) const override;
};

} // namespace envedit

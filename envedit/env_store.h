#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace envedit {

// Registry value types the flow tells apart, numbered as the registry numbers them.
inline constexpr std::uint32_t kTypeSz = 1;       // REG_SZ
inline constexpr std::uint32_t kTypeExpandSz = 2; // REG_EXPAND_SZ

// A system error code, 0 for success. Only the store can put it into words.
using SystemError = long;

// An open registry key, opaque to the flow.
using KeyHandle = std::uintptr_t;

struct OpenedKey {
    SystemError error; // 0: `key` is open and must be closed
    KeyHandle key;
};

enum class SizeOutcome {
    Found,   // `type` and `byteCount` hold the variable's
    Missing, // the variable does not exist
    Failed,  // anything else; see `error`
};

struct ValueSize {
    SizeOutcome outcome;
    std::uint32_t type;
    std::size_t byteCount;
    SystemError error;
};

enum class ReadOutcome {
    Read,    // `byteCount` bytes of the buffer hold the stored data
    Changed, // the variable grew or vanished since it was measured: measure it again
    Failed,  // anything else; see `error`
};

struct ValueRead {
    ReadOutcome outcome;
    SystemError error; // 0 when read
    std::size_t byteCount;
};

enum class TurnOutcome {
    Taken,    // this run's turn, until endTurn()
    TimedOut, // another run kept its turn for the whole wait
    Failed,   // the turn could not be asked for; see `error`
};

struct Turn {
    TurnOutcome outcome;
    SystemError error;
};

// Names and texts are UTF-16, as the registry keeps them; byte counts count bytes.

// The registry and the change broadcast as the flow uses them: Win32 on Windows, a fake in
// tests.
class EnvStore {
public:
    virtual ~EnvStore() = default;

    // Runs take turns at the environment key, so that none rewrites a variable from a text
    // that another has changed since it was read. Waits at most `timeoutMs` for the turn;
    // a taken turn is held until endTurn().
    virtual Turn beginTurn(std::uint32_t timeoutMs) = 0;
    virtual void endTurn() = 0;
    // What the runs take turns with, as a message names it.
    virtual std::string turnObjectName() const = 0;

    // HKEY_LOCAL_MACHINE; never closed.
    virtual KeyHandle machineRoot() = 0;
    // Opens `subKey` below `parent` for reading and writing.
    virtual OpenedKey openKey(KeyHandle parent, const std::u16string& subKey) = 0;
    virtual void closeKey(KeyHandle key) = 0;

    // Type and stored byte count of a variable, without its data.
    virtual ValueSize queryValueSize(KeyHandle key, const std::u16string& name) = 0;
    // Reads the stored data into `buffer`, at most `capacity` bytes.
    virtual ValueRead readValue(KeyHandle key, const std::u16string& name, unsigned char* buffer,
                                std::size_t capacity) = 0;
    // Stores `text` and its terminating NUL with the given type.
    virtual SystemError setValue(KeyHandle key, const std::u16string& name, std::uint32_t type,
                                 const std::u16string& text) = 0;
    virtual SystemError deleteValue(KeyHandle key, const std::u16string& name) = 0;

    // Tells every top-level window that the environment has changed.
    virtual void broadcastEnvironmentChange() = 0;

    // The system's text for an error code, on one line, in UTF-8.
    virtual std::string describeError(SystemError error) const = 0;
};

} // namespace envedit

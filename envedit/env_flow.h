#pragma once

#include "env_store.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace envedit {

// The most characters (UTF-16 units) an environment variable can hold, terminating NUL not
// counted.
inline constexpr std::size_t kMaxVariableLength = 32767;

// How long a run waits for its turn at the environment key. A turn lasts as long as the
// run's registry work (milliseconds a pair), so only a run that hangs, or a program that
// holds the mutex for its own reasons, makes a run wait this long.
inline constexpr std::uint32_t kTurnTimeoutMs = 60000;

// How often a pair measures and reads its variable when it keeps changing in between.
inline constexpr int kReadAttempts = 5;

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// Toggles the value of each (variable name, value) pair of `args`, the arguments after the
// program name, in the machine-wide environment, in its turn with other runs, then
// broadcasts the change. A pair that cannot be done, a name Windows cannot hold among them,
// leaves its variable as it was and is reported as one line on `errors`; the other pairs
// still run. Returns the exit status: kExitFailure when any pair was not done, kExitSuccess
// otherwise. Arguments that are not pairs change nothing and broadcast nothing: the usage
// line goes to `errors` and the status is kExitUsage, or, for a help option alone, the help
// goes to `out` and the status is kExitSuccess. The arguments are UTF-16; the lines written
// are UTF-8.
int runEnvedit(EnvStore& store, const std::vector<std::u16string>& args, std::ostream& out,
               std::ostream& errors);

} // namespace envedit

#pragma once

#include "env_store.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace envedit {

// The most characters (UTF-16 units) an environment variable can hold, terminating NUL not
// counted.
inline constexpr std::size_t kMaxVariableLength = 32767;

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;

// Toggles the value of each (variable name, value) pair of `args`, the arguments after the
// program name, in the machine-wide environment, then broadcasts the change. A pair that
// cannot be done leaves its variable as it was and is reported as one line on `errors`;
// the other pairs still run. Returns the exit status: kExitFailure when any pair was not
// done, kExitSuccess otherwise. The arguments are UTF-16; the report lines are UTF-8.
int runEnvedit(EnvStore& store, const std::vector<std::u16string>& args, std::ostream& errors);

} // namespace envedit

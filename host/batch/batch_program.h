// qelhost's program: runs MEL commands and scripts against the stand-in host, headless.
//
//   qelhost [-c "COMMANDS"]... [SCRIPT.mel | -]...
//
// Each -c string, each script and the standard input (-) runs on its own, in the order given:
// an error ends that one and the rest still run. Exit status: 0 when all succeeded, 1 when any
// had an error (an error shown for a command a plug-in ran counts), 2 for bad usage; output
// that cannot be written counts as an error.
#pragma once

#include <functional>

namespace qel::batch {

class Session;

// The whole program; `addCommands` adds commands beyond the host's own to the session's
// command table before anything runs.
int runBatchHost(int argc, char** argv, const std::function<void(Session&)>& addCommands);

} // namespace qel::batch

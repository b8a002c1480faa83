// The Win32 store's tests under Wine run on the system's own functions.
#include "system_win32_calls.h"
#include "win32_backend.h"

namespace envedit::testing {

std::unique_ptr<Win32Calls> makeWin32Backend() {
    return std::make_unique<SystemWin32Calls>();
}

bool backendIsTheSystem() {
    return true;
}

} // namespace envedit::testing

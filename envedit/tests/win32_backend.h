#pragma once

#include "win32_calls.h"

#include <memory>

namespace envedit::testing {

// What the Win32 store's tests run on: a fake registry natively, the system under Wine.
std::unique_ptr<Win32Calls> makeWin32Backend();
// True where the backend is the system: its mutexes keep other threads waiting.
bool backendIsTheSystem();

} // namespace envedit::testing

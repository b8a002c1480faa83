// The host's side of fault injection (qelhost/faults.h arms refusals): every refusable host
// call asks here first.
#pragma once

namespace qelhost {

// True when this call is to be refused.
bool shouldRefuseArmed(const char* operation);
// Whether any refusal is armed; checked first, as host calls are on evaluation's hot path.
extern bool refusalsArmed;

inline bool shouldRefuse(const char* operation) {
    return refusalsArmed && shouldRefuseArmed(operation);
}

} // namespace qelhost

/*
 * Resolves a handle to its table once; 0 skips the registry.
 */
#include "tone_curve_hold.h"

namespace qel {

ToneCurveHold::ToneCurveHold(int handle, const ToneCurveRegistry& registry)
    : handle_(handle), table_(handle == 0 ? nullptr : registry.acquire(handle)) {}

} // namespace qel

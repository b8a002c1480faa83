#include "tone_curve_registry.h"

#include <limits>
#include <utility>

namespace qel {

ToneCurveRegistry& ToneCurveRegistry::instance() {
    static ToneCurveRegistry registry;
    return registry;
}

int ToneCurveRegistry::registerTable(const float* values) {
    if (values == nullptr) return 0;
    // Built outside the lock: the copy and the ascending checks need no shared state.
    auto table = std::make_shared<const ToneCurveTable>(values);
    const std::lock_guard<std::mutex> lock(mutex_);
    // Handles are never reused, so running out means refusing rather than wrapping around.
    if (lastIssued_ >= std::numeric_limits<int>::max()) return 0;
    const int handle = static_cast<int>(++lastIssued_);
    live_.emplace(handle, std::move(table));
    return handle;
}

bool ToneCurveRegistry::release(int handle) {
    std::shared_ptr<const ToneCurveTable> released;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto it = live_.find(handle);
        if (it == live_.end()) return false;
        released = std::move(it->second);
        live_.erase(it);
    }
    // The table, if nobody else holds it, is freed here, outside the lock.
    return true;
}

std::shared_ptr<const ToneCurveTable> ToneCurveRegistry::acquire(int handle) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    const auto it = live_.find(handle);
    return it == live_.end() ? nullptr : it->second;
}

} // namespace qel

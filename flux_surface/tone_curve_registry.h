// The plug-in's registry of tone-curve tables.
//
// A node learns which table to use only from a 32-bit integer attribute, which anybody can
// type anything into and which cannot hold an address on a 64-bit host. So a table is never
// named by its address: a producer hands its values to the registry and gets a handle, a
// positive int issued from a counter (never 0, never issued twice while the plug-in stays
// loaded). Only a handle that is issued and not yet retired resolves to a table; any other
// value resolves to nothing and so can never be read through or freed.
//
// Tables are shared: the registry keeps one reference for the producer until release(), and
// every reader keeps its own (see ToneCurveHold). A table is freed exactly once, when the last
// of these lets go. Once released, the handle is retired: a reader still holding the table
// keeps it, but no new acquire() of that handle succeeds.
//
// A producer may call from another thread than the host's evaluation, hence the mutex.
#pragma once

#include "tone_curve_table.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace qel {

class ToneCurveRegistry {
public:
    ToneCurveRegistry() = default;
    ToneCurveRegistry(const ToneCurveRegistry&) = delete;
    ToneCurveRegistry& operator=(const ToneCurveRegistry&) = delete;

    // The registry of this plug-in library; it lives until the library is unloaded.
    static ToneCurveRegistry& instance();

    // Copies ToneCurveTable::kValueCount floats, row-major, and returns the new table's handle:
    // the producer's hold on it. Returns 0 if `values` is null or every handle has been issued.
    // May throw std::bad_alloc.
    int registerTable(const float* values);

    // Drops the producer's hold and retires the handle. False if the handle was never issued
    // or is already retired.
    bool release(int handle);

    // The table of a live handle; null for 0, a value never issued, or a retired handle.
    std::shared_ptr<const ToneCurveTable> acquire(int handle) const;

private:
    mutable std::mutex mutex_;
    std::unordered_map<int, std::shared_ptr<const ToneCurveTable>> live_;
    std::int64_t lastIssued_ = 0;
};

} // namespace qel

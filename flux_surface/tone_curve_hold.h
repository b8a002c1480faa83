// What a node keeps of the last tone-curve handle it read.
//
// Holds the value read, whatever it is, and a share of the table when the registry resolved
// it. Assigning a new hold lets go of the old table; destroying the hold lets go of the current
// one. Whichever of producer and holders lets go last frees the table, exactly once. A value the
// registry did not issue, or has retired, holds no table: table() is null and nothing is ever
// read through or freed for it.
#pragma once

#include "tone_curve_registry.h"
#include "tone_curve_table.h"

#include <memory>

namespace qel {

class ToneCurveHold {
public:
    ToneCurveHold() = default;
    explicit ToneCurveHold(int handle,
                           const ToneCurveRegistry& registry = ToneCurveRegistry::instance());

    // The value read, 0 included.
    int handle() const noexcept { return handle_; }
    // The table, or null when the handle did not resolve.
    const ToneCurveTable* table() const noexcept { return table_.get(); }

private:
    int handle_ = 0;
    std::shared_ptr<const ToneCurveTable> table_;
};

} // namespace qel

// The tone-curve mapping of an energy, as a parameter set made once from the node's
// settings and a pure function of the energy.
//
// Parameters (ToneCurveSettings are the attributes as read):
//   factor = float(pow(2, double exposureValue) * double lensSteRadian
//                  * double lensCompensatingCoef)            one rounding, in this order
// apply(energy), per channel:
//   e     = energy / 3.141593          only when the illuminance switch is on (float)
//   e     = factor * e                 (float)
//   log   = float(ln(double e))        0 gives -inf, a negative NaN; neither is trapped
//   level = lookupToneCurve(table, log)
// The table is the caller's: it must outlive the mapping.
#pragma once

#include "tone_curve_table.h"

#include <maya/MFloatVector.h>

namespace qel {

struct ToneCurveSettings {
    float lensCompensatingCoef = 0.838f;
    float lensSteRadian = 0.785398f;
    float exposureValue = 0.0f;
    bool illuminanceSwitch = true; // divide the energy by 3.141593 first
};

class ToneCurveMapping {
public:
    ToneCurveMapping(const ToneCurveSettings& settings, const ToneCurveTable& table);

    MFloatVector apply(const MFloatVector& energy) const;

    float factor() const { return factor_; }

private:
    float factor_;
    bool dividesByPi_;
    const ToneCurveTable* table_;
};

} // namespace qel

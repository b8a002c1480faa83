/*
 * Builds the mapping's constant factor once from the settings, then maps each energy channel
 * through the optional pi division, scaling and natural log into the tone-curve lookup.
 */
#include "tone_curve_mapping.h"

#include "colour_constants.h"
#include "lookup_tone_curve.h"

#include <cmath>

namespace qel {

namespace {

float logOf(float value) {
    return static_cast<float>(std::log(static_cast<double>(value)));
}

} // namespace

ToneCurveMapping::ToneCurveMapping(const ToneCurveSettings& s, const ToneCurveTable& table)
    : factor_(static_cast<float>(std::pow(2.0, static_cast<double>(s.exposureValue)) *
                                 static_cast<double>(s.lensSteRadian) *
                                 static_cast<double>(s.lensCompensatingCoef))),
      dividesByPi_(s.illuminanceSwitch), table_(&table) {}

MFloatVector ToneCurveMapping::apply(const MFloatVector& energy) const {
    MFloatVector e = energy;
    if (dividesByPi_) e = MFloatVector(e.x / kPiApprox, e.y / kPiApprox, e.z / kPiApprox);
    e = MFloatVector(factor_ * e.x, factor_ * e.y, factor_ * e.z);
    return lookupToneCurve(*table_, MFloatVector(logOf(e.x), logOf(e.y), logOf(e.z)));
}

} // namespace qel

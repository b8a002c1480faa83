/*
 * Turns DisplaySettings into constant mapping parameters once, in the constructor, and applies
 * them to each energy in apply(). apply() optionally divides and tints the energy, scales it by
 * the reference coefficient, maps it by HLS or RGB and clamps the result between the black and
 * white balance. Nothing changes after construction.
 */
#include "display_mapping.h"

#include "clamp_value.h"
#include "colour_constants.h"
#include "map_by_hls.h"
#include "map_by_rgb.h"

#include <cmath>

namespace qel {

namespace {

// Below the floor, or not a number: the floor. Exactly the floor passes unchanged.
float floored(float value) {
    return value >= kParameterFloor ? value : kParameterFloor;
}

} // namespace

DisplayMapping::DisplayMapping(const DisplaySettings& s)
    : inverseGamma_(1.0f / floored(s.gamma)),
      scale_(kMidGrey /
             floored(static_cast<float>(std::pow(static_cast<double>(floored(s.referenceEnergy)),
                                                 static_cast<double>(inverseGamma_))))),
      contrast_(s.contrast), brightness_(s.brightness),
      referenceCoefficient_(floored(s.referenceEnergyCoefficient)), white_(s.white),
      black_(s.black), colorCoefficient_(s.colorCoefficient),
      useColorCoefficient_(s.useColorCoefficient), byHLS_(s.byHLS || !s.byRGB),
      dividesByPi_(s.illuminanceSwitch) {}

MFloatVector DisplayMapping::apply(const MFloatVector& energy) const {
    MFloatVector e = energy;
    if (dividesByPi_) e = MFloatVector(e.x / kPiApprox, e.y / kPiApprox, e.z / kPiApprox);
    if (useColorCoefficient_)
        e = MFloatVector(e.x * colorCoefficient_.x, e.y * colorCoefficient_.y,
                         e.z * colorCoefficient_.z);
    e = MFloatVector(referenceCoefficient_ * e.x, referenceCoefficient_ * e.y,
                     referenceCoefficient_ * e.z);
    // The mappings take their numbers by reference (the node's forwarding members' form).
    float scale = scale_, inverseGamma = inverseGamma_, contrast = contrast_,
          brightness = brightness_;
    // Starts at zero; the chosen mapping writes its result into it by reference.
    MFloatVector mapped(0.0f, 0.0f, 0.0f);
    if (byHLS_)
        mapByHLS(e, scale, inverseGamma, contrast, brightness, mapped);
    else
        mapByRGB(e, scale, inverseGamma, contrast, brightness, mapped);
    return clampColor(mapped, black_, white_);
}

} // namespace qel

// The display mapping of an energy, as a parameter set made once from the node's settings
// and a pure function of the energy.
//
// Parameters (DisplaySettings are the attributes as read; floor(x) is x when x >= 0.0001,
// else 0.0001, NaN included):
//   inverseGamma = float(1 / floor(Gamma))
//   reference    = floor(float(pow(double floor(ReferenceEnergy), double inverseGamma)))
//   scale        = float(0.5 / reference)        an energy of ReferenceEnergy maps to 0.5
//   mode         = mapByHLS if ByHLS or not ByRGB, else mapByRGB
// apply(energy), each step per channel and rounded to float:
//   e = energy / 3.141593                   only when the illuminance switch is on
//   e = e * ColorCoefficient                only when UseColorCoefficient
//   e = e * floor(ReferenceEnergyCoefficient)
//   mapped = mode(e, scale, inverseGamma, Contrast, Brightness)
//   result = clampColor(mapped, BlackBalance, WhiteBalance)
#pragma once

#include <maya/MFloatVector.h>

namespace qel {

struct DisplaySettings {
    float gamma = 2.5f;
    float contrast = 0.0f;
    float brightness = 0.0f;
    MFloatVector white{1.0f, 1.0f, 1.0f};
    MFloatVector black{0.0f, 0.0f, 0.0f};
    MFloatVector colorCoefficient{0.299f, 0.587f, 0.114f};
    bool useColorCoefficient = false;
    float referenceEnergy = 0.5f;
    float referenceEnergyCoefficient = 1.0f;
    bool byHLS = false;
    bool byRGB = true;
    bool illuminanceSwitch = true; // divide the energy by 3.141593 first
};

class DisplayMapping {
public:
    explicit DisplayMapping(const DisplaySettings& settings);

    MFloatVector apply(const MFloatVector& energy) const;

    float inverseGamma() const { return inverseGamma_; }
    float scale() const { return scale_; }

private:
    float inverseGamma_;
    float scale_;
    float contrast_;
    float brightness_;
    float referenceCoefficient_;
    MFloatVector white_;
    MFloatVector black_;
    MFloatVector colorCoefficient_;
    bool useColorCoefficient_;
    bool byHLS_;
    bool dividesByPi_;
};

} // namespace qel

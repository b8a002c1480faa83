// A tone-curve file to go with the example map: a film-like S-curve over the natural log of
// the exposed energy, neutral in the three channels, in the plug-in's file layout (256
// lines of red, green and blue thresholds, row 0 first).
#pragma once

#include <string>

namespace qel::examples {

// Level r/255 is reached at log energy `centre` + `spread` x logit((r - 0.5) / 255).
// The defaults suit the example map at the shader's default exposure.
bool writeExampleToneCurve(const std::string& path, std::string* error, double centre = -1.5,
                           double spread = 0.9);

} // namespace qel::examples

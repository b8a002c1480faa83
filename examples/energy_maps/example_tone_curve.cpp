#include "example_tone_curve.h"

#include <cmath>
#include <cstdio>

namespace qel::examples {

bool writeExampleToneCurve(const std::string& path, std::string* error, double centre,
                           double spread) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        if (error) *error = "tone curve \"" + path + "\" cannot be written";
        return false;
    }
    for (int row = 0; row < 256; ++row) {
        // Row 0 is never read; give it the value below row 1.
        const double level = (row == 0 ? 0.25 : row - 0.5) / 255.0;
        const double threshold = centre + spread * std::log(level / (1.0 - level));
        std::fprintf(file, "%.6f %.6f %.6f\n", threshold, threshold, threshold);
    }
    if (std::fclose(file) != 0) {
        if (error) *error = "tone curve \"" + path + "\" cannot be written";
        return false;
    }
    return true;
}

} // namespace qel::examples

// An image held as three floats a pixel (red, green, blue), rows from the top: the energy
// map as read, and the picture as shaded.
#pragma once

#include <cstddef>
#include <vector>

namespace qel::imaging {

struct EnergyImage {
    int width = 0;
    int height = 0;
    std::vector<float> rgb; // 3 * width * height values

    std::size_t pixelCount() const {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }
    float* pixel(std::size_t index) { return rgb.data() + 3 * index; }
    const float* pixel(std::size_t index) const { return rgb.data() + 3 * index; }
};

} // namespace qel::imaging

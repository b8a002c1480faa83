// Shading an energy map through an energy shader node of the scene, pixel by pixel, the way
// a renderer samples a shading network: each pixel's energy is set on the texture that feeds
// the shader's InputEnergy (or on InputEnergy itself when nothing feeds it), and outColor
// is pulled through the host, so the node's own compute, with every attribute, the texture
// switch and the tone curve, makes the colour.
#pragma once

#include "energy_image.h"
#include "progress_bar.h"

#include <string>

namespace qel::imaging {

// Shades `energy` through the QEL_fluxSurface node named `shaderName` into `picture`
// (same size). The energy input that took the pixels gets its value back afterwards.
// False with a message when the node is missing or not an energy shader, when its
// InputEnergy is fed by something whose energy cannot be set per pixel, or when the node
// does not compute outColor (the tone curve switched on without a table); also when
// `energy` holds fewer or more values than its size says.
bool shadeEnergyImage(const std::string& shaderName, const EnergyImage& energy,
                      EnergyImage& picture, std::string* error, ProgressBar* progress = nullptr);

struct ShadeReport {
    int width = 0;
    int height = 0;
    double readSeconds = 0.0;
    double shadeSeconds = 0.0;
    double writeSeconds = 0.0;
    // Said of a shading that works but is likely not what was meant (nothing of the
    // product's feeds the shader, so the energy passes through unmapped); empty otherwise.
    std::string warning;
};

// The whole job behind a shadeImage command: checks the node and the output path first,
// reads the map, shades it (with a progress bar on stderr when that is a terminal and the
// map is big or slow) and writes the picture in the format of the output's extension. The
// report (if given) also carries a warning when no texture of the product feeds the shader.
bool shadeEnergyMap(const std::string& shaderName, const std::string& inputPath,
                    const std::string& outputPath, std::string* error,
                    ShadeReport* report = nullptr);

} // namespace qel::imaging

// make_energy_map [--size WxH] [--tone-curve FILE] OUTPUT
//
// Writes the example room's energy map (256x192 unless --size says otherwise) and, with
// --tone-curve, a tone-curve file that suits it. An .exr output holds half floats (ample
// for energies up to 65504, and half the size); other extensions go through the imaging
// library's writer. Prints the map's size and range.
#include "energy_map_io.h"
#include "example_tone_curve.h"
#include "scene_energy.h"

#include <OpenImageIO/imageio.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kUsage = "usage: make_energy_map [--size WxH] [--tone-curve FILE] OUTPUT\n";

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// Asked for: on stdout, and a failure if it cannot be written there.
int help() {
    std::fputs(kUsage, stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
    std::fprintf(stderr, "make_energy_map: cannot write the output: %s\n", std::strerror(errno));
    return 1;
}

bool writeHalfExr(const std::string& path, const qel::imaging::EnergyImage& map,
                  std::string* error) {
    auto out = OIIO::ImageOutput::create("openexr");
    OIIO::ImageSpec spec(map.width, map.height, 3, OIIO::TypeDesc::HALF);
    spec.attribute("compression", "zip");
    // A fixed stamp, so the same map gives the same file.
    spec.attribute("DateTime", "2024:01:01 00:00:00");
    if (!out || !out->open(path, spec) || !out->write_image(OIIO::TypeFloat, map.rgb.data()) ||
        !out->close()) {
        *error = "energy map \"" + path +
                 "\" cannot be written: " + (out ? out->geterror() : OIIO::geterror());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int width = 256, height = 192;
    std::string output, toneCurve;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            return help();
        } else if (arg == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 ||
                height <= 0 || width > 16384 || height > 16384)
                return usage();
        } else if (arg == "--tone-curve" && i + 1 < argc) {
            toneCurve = argv[++i];
        } else if ((arg.size() > 1 && arg[0] == '-') || !output.empty()) {
            return usage();
        } else {
            output = arg;
        }
    }
    if (output.empty()) return usage();

    const qel::imaging::EnergyImage map = qel::examples::makeSceneEnergy(width, height);
    const bool exr = std::filesystem::path(output).extension() == ".exr";
    std::string error;
    if (!(exr ? writeHalfExr(output, map, &error)
              : qel::imaging::writePicture(output, map, &error)) ||
        (!toneCurve.empty() && !qel::examples::writeExampleToneCurve(toneCurve, &error))) {
        std::fprintf(stderr, "make_energy_map: %s\n", error.c_str());
        return 1;
    }
    float low = INFINITY, high = 0;
    for (float v : map.rgb)
        if (v > 0) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    std::printf("%s: %dx%d, energy %.3g to %.3g (%.1f orders of magnitude), %ju bytes\n",
                output.c_str(), width, height, static_cast<double>(low), static_cast<double>(high),
                std::log10(static_cast<double>(high / low)),
                static_cast<std::uintmax_t>(std::filesystem::file_size(output)));
    return 0;
}

// Test support: a temporary folder per test run, and images written and read straight through
// OpenImageIO, so the code under test never checks itself.
#pragma once

#include <OpenImageIO/imageio.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qel::imaging::test {

class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name =
            std::string("qel-imaging-") + info->test_suite_name() + "-" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        // A folder of this run's own: runs of the same test side by side (two build trees,
        // say) never share or remove each other's files.
        std::string pattern =
            (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "cannot make a temporary folder from " << pattern;
            return;
        }
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string operator/(const std::string& file) const { return (path_ / file).string(); }

private:
    std::filesystem::path path_;
};

// Writes float pixels (`channels` a pixel, rows from the top) in the format the extension
// names, stored as `stored`.
inline void writeImage(const std::string& path, int width, int height, int channels,
                       const std::vector<float>& pixels,
                       const OIIO::TypeDesc& stored = OIIO::TypeDesc::FLOAT) {
    auto out = OIIO::ImageOutput::create(path);
    ASSERT_TRUE(out) << OIIO::geterror();
    ASSERT_TRUE(out->open(path, OIIO::ImageSpec(width, height, channels, stored)))
        << out->geterror();
    ASSERT_TRUE(out->write_image(OIIO::TypeFloat, pixels.data())) << out->geterror();
    ASSERT_TRUE(out->close());
}

struct ReadBack {
    int width = 0, height = 0, channels = 0;
    OIIO::TypeDesc stored;
    std::vector<float> pixels;
};

inline ReadBack readImage(const std::string& path) {
    ReadBack r;
    auto in = OIIO::ImageInput::open(path);
    EXPECT_TRUE(in) << OIIO::geterror();
    if (!in) return r;
    const OIIO::ImageSpec& spec = in->spec();
    r.width = spec.width;
    r.height = spec.height;
    r.channels = spec.nchannels;
    r.stored = spec.format;
    r.pixels.resize(static_cast<std::size_t>(r.width) * r.height * r.channels);
    EXPECT_TRUE(in->read_image(0, 0, 0, r.channels, OIIO::TypeFloat, r.pixels.data()));
    return r;
}

// A field of /proc/self/status in kB: VmRSS now, VmHWM the peak since the last reset.
inline long statusKb(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return -1;
}

// Resets the peak memory of this process to the present (VmHWM to VmRSS).
inline void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// An OpenEXR file of a header alone, as the format lays it out (little-endian): each
// channel `type` (0 uint, 1 half, 2 float), and a tile size for a tiled file (0 for
// scanlines), then `padding` zero bytes.
inline std::string exrHeader(int width, int height, const std::vector<std::string>& channels,
                             int type, int compression, unsigned tileSize, std::size_t padding) {
    std::string bytes;
    const auto u8 = [&](int v) { bytes += static_cast<char>(v); };
    const auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            u8(static_cast<int>(v >> (8 * i) & 0xff));
    };
    const auto f32 = [&](float v) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        u32(bits);
    };
    const auto attribute = [&](const char* name, const char* kind, std::uint32_t size) {
        bytes += name + std::string(1, '\0') + kind + std::string(1, '\0');
        u32(size);
    };
    bytes += "\x76\x2f\x31\x01";
    u32(tileSize != 0 ? 0x202 : 2); // version 2, single-part tiled flag
    std::uint32_t listSize = 1;
    for (const std::string& c : channels)
        listSize += static_cast<std::uint32_t>(c.size()) + 1 + 16;
    attribute("channels", "chlist", listSize);
    for (const std::string& c : channels) {
        bytes += c + std::string(1, '\0');
        u32(static_cast<std::uint32_t>(type));
        u32(0); // linear flag and reserved bytes
        u32(1); // x and y sampling
        u32(1);
    }
    u8(0);
    attribute("compression", "compression", 1);
    u8(compression);
    for (const char* window : {"dataWindow", "displayWindow"}) {
        attribute(window, "box2i", 16);
        for (int v : {0, 0, width - 1, height - 1})
            u32(static_cast<std::uint32_t>(v));
    }
    attribute("lineOrder", "lineOrder", 1);
    u8(0);
    attribute("pixelAspectRatio", "float", 4);
    f32(1.0f);
    attribute("screenWindowCenter", "v2f", 8);
    f32(0.0f);
    f32(0.0f);
    attribute("screenWindowWidth", "float", 4);
    f32(1.0f);
    if (tileSize != 0) {
        attribute("tiles", "tiledesc", 9);
        u32(tileSize);
        u32(tileSize);
        u8(0); // one level, rounded down
    }
    u8(0);
    return bytes + std::string(padding, '\0');
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

} // namespace qel::imaging::test

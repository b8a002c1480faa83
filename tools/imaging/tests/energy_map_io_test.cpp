// Energy maps in every format the command reads, pictures out by extension, and the
// errors, each naming its file.
#include "energy_map_io.h"

#include "imaging_test_support.h"

#include <cmath>

using namespace qel::imaging;
using namespace qel::imaging::test;

namespace {

// 4 x 3, every value different, a wide range: a wrong row order, flip or channel order
// shows.
std::vector<float> wideRangeMap() {
    std::vector<float> v;
    v.reserve(36);
    for (int i = 0; i < 36; ++i)
        v.push_back(0.001f * std::pow(2.0f, static_cast<float>(i) / 2.5f));
    return v;
}

// OpenImageIO 2.4 reads PFM but does not write it: little-endian floats, bottom row first.
void writePfm(const std::string& path, int width, int height, const std::vector<float>& rgb) {
    std::ofstream out(path, std::ios::binary);
    out << "PF\n" << width << " " << height << "\n-1.0\n";
    for (int y = height - 1; y >= 0; --y)
        out.write(reinterpret_cast<const char*>(&rgb[static_cast<std::size_t>(y) * width * 3]),
                  static_cast<std::streamsize>(sizeof(float)) * width * 3);
}

TEST(ReadEnergyMap, ReadsEachFormatTopRowFirst) {
    TempFolder dir;
    const std::vector<float> map = wideRangeMap();
    writePfm(dir / "map.pfm", 4, 3, map);
    struct Case {
        const char* file;
        float relativeTolerance; // Radiance HDR keeps an 8-bit mantissa
    } cases[] = {{"map.exr", 0}, {"map.tif", 0}, {"map.pfm", 0}, {"map.hdr", 0.01f}};
    for (const Case& c : cases) {
        if (!std::filesystem::exists(dir / c.file)) writeImage(dir / c.file, 4, 3, 3, map);
        EnergyImage image;
        std::string error;
        ASSERT_TRUE(readEnergyMap(dir / c.file, image, &error)) << c.file << ": " << error;
        ASSERT_EQ(image.width, 4);
        ASSERT_EQ(image.height, 3);
        for (std::size_t i = 0; i < map.size(); ++i)
            EXPECT_NEAR(image.rgb[i], map[i], c.relativeTolerance * map[i]) << c.file << " " << i;
    }
}

TEST(ReadEnergyMap, GreyMapsFillAllThreeChannelsAndAlphaIsLeftOut) {
    TempFolder dir;
    writeImage(dir / "grey.exr", 2, 1, 1, {0.25f, 8.0f});
    writeImage(dir / "rgba.exr", 1, 1, 4, {1, 2, 3, 0.5f});
    EnergyImage grey, rgba;
    ASSERT_TRUE(readEnergyMap(dir / "grey.exr", grey, nullptr));
    ASSERT_TRUE(readEnergyMap(dir / "rgba.exr", rgba, nullptr));
    EXPECT_EQ(grey.rgb, (std::vector<float>{0.25f, 0.25f, 0.25f, 8, 8, 8}));
    EXPECT_EQ(rgba.rgb, (std::vector<float>{1, 2, 3}));
}

// Stored values with alpha as written (unassociated), whatever the format's convention: a map's
// energy is never multiplied by its alpha, not even a transparent pixel's.
TEST(ReadEnergyMap, AlphaNeverScalesTheEnergy) {
    TempFolder dir;
    const std::vector<unsigned char> pixels = {255, 128, 64, 0, 10, 20, 30, 128};
    for (const char* file : {"rgba.png", "rgba.tif"}) {
        auto out = OIIO::ImageOutput::create(dir / file);
        ASSERT_TRUE(out) << OIIO::geterror();
        OIIO::ImageSpec spec(2, 1, 4, OIIO::TypeDesc::UINT8);
        spec.attribute("oiio:UnassociatedAlpha", 1);
        ASSERT_TRUE(out->open(dir / file, spec)) << out->geterror();
        ASSERT_TRUE(out->write_image(OIIO::TypeDesc::UINT8, pixels.data()));
        ASSERT_TRUE(out->close());
        EnergyImage image;
        std::string error;
        ASSERT_TRUE(readEnergyMap(dir / file, image, &error)) << error;
        const std::vector<float> expected = {255 / 255.0f, 128 / 255.0f, 64 / 255.0f,
                                             10 / 255.0f,  20 / 255.0f,  30 / 255.0f};
        ASSERT_EQ(image.rgb.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(image.rgb[i], expected[i], 1e-6f) << file << " " << i;
    }
}

// OpenEXR maps go through the OpenEXR library (other channel sets through OpenImageIO): every
// layout gives what OpenImageIO itself reads, the first three channels in its order or grey.
TEST(ReadEnergyMap, OpenExrMapsReadAsOpenImageIoReadsThem) {
    TempFolder dir;
    const int width = 37, height = 41; // not a multiple of any tile or block
    struct Case {
        const char* file;
        std::vector<std::string> channels;
        OIIO::TypeDesc stored;
        int tile; // 0: scanlines
        int x, y; // the data window's corner
        const char* compression;
        const char* lineOrder;
    } cases[] = {
        {"float.exr", {"R", "G", "B"}, OIIO::TypeDesc::FLOAT, 0, 0, 0, "none", "increasingY"},
        {"half_zip.exr", {"R", "G", "B"}, OIIO::TypeDesc::HALF, 0, 0, 0, "zip", "increasingY"},
        {"tiled.exr", {"R", "G", "B", "A"}, OIIO::TypeDesc::HALF, 16, 0, 0, "piz", "increasingY"},
        {"window.exr", {"R", "G", "B"}, OIIO::TypeDesc::FLOAT, 0, 5, -3, "zips", "decreasingY"},
        {"grey.exr", {"Y"}, OIIO::TypeDesc::HALF, 0, 0, 0, "zip", "increasingY"},
        {"grey_alpha.exr", {"Y", "A"}, OIIO::TypeDesc::FLOAT, 0, 0, 0, "none", "increasingY"},
        {"layers.exr",
         {"diffuse.R", "diffuse.G", "diffuse.B", "Z"},
         OIIO::TypeDesc::FLOAT,
         0,
         0,
         0,
         "none",
         "increasingY"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const int channels = static_cast<int>(c.channels.size());
        std::vector<float> pixels(static_cast<std::size_t>(width) * height * channels);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = 0.01f * static_cast<float>((i * 7919) % 5003) - 3.0f;
        OIIO::ImageSpec spec(width, height, channels, c.stored);
        spec.x = c.x;
        spec.y = c.y;
        spec.channelnames = c.channels;
        spec.alpha_channel = -1;
        if (c.tile) spec.tile_width = spec.tile_height = c.tile;
        spec.attribute("compression", c.compression);
        spec.attribute("openexr:lineOrder", c.lineOrder);
        auto out = OIIO::ImageOutput::create(dir / c.file);
        ASSERT_TRUE(out && out->open(dir / c.file, spec)) << OIIO::geterror();
        ASSERT_TRUE(out->write_image(OIIO::TypeFloat, pixels.data())) << out->geterror();
        ASSERT_TRUE(out->close());

        const ReadBack theirs = readImage(dir / c.file);
        EnergyImage ours;
        std::string error;
        ASSERT_TRUE(readEnergyMap(dir / c.file, ours, &error)) << error;
        ASSERT_EQ(ours.width, width);
        ASSERT_EQ(ours.height, height);
        const int used = theirs.channels >= 3 ? 3 : 1;
        for (std::size_t p = 0; p < ours.pixelCount(); ++p)
            for (int ch = 0; ch < 3; ++ch)
                ASSERT_EQ(ours.rgb[3 * p + ch],
                          theirs.pixels[p * theirs.channels + (used == 3 ? ch : 0)])
                    << "pixel " << p << " channel " << ch;
    }
}

TEST(ReadEnergyMap, ErrorsNameTheFileAndTheReason) {
    TempFolder dir;
    writeText(dir / "notes.exr", "this is text, not an image\n");
    writeText(dir / "wide.pfm", "PF\n99999999999 1\n-1.0\n");
    struct Case {
        std::string path, reason;
    } cases[] = {
        {dir / "missing.exr", "does not exist"},
        {dir / "wide.pfm", "is too large: 2147483647 x 1 pixels or more, as its header declares"},
        {dir / "notes.exr", "is not in a format OpenImageIO can read"},
        {dir / "", "is a folder"},
    };
    for (const Case& c : cases) {
        EnergyImage image;
        image.width = 7;
        std::string error;
        EXPECT_FALSE(readEnergyMap(c.path, image, &error)) << c.path;
        EXPECT_NE(error.find("\"" + c.path + "\""), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(image.width, 7) << "a failed read leaves the image alone";
    }
}

TEST(WritePicture, FormatFollowsTheExtension) {
    TempFolder dir;
    EnergyImage picture;
    picture.width = 3;
    picture.height = 2;
    // Out of range on both sides; no value lies on a half 8-bit level, so the rounding
    // has one answer.
    picture.rgb = {-1.0f,  0.0f,  0.2f,  0.52f, 0.75f, 1.0f,  1.5f,  100.0f, 0.001f,
                   0.999f, 0.33f, 0.66f, 1e-6f, 3.0f,  0.12f, 0.92f, 0.4f,   0.6f};
    struct Case {
        const char* file;
        OIIO::TypeDesc stored;
    } cases[] = {{"p.png", OIIO::TypeDesc::UINT8},
                 {"p.exr", OIIO::TypeDesc::FLOAT},
                 {"p.tif", OIIO::TypeDesc::FLOAT},
                 {"P.TIFF", OIIO::TypeDesc::FLOAT}};
    for (const Case& c : cases) {
        std::string error;
        ASSERT_TRUE(writePicture(dir / c.file, picture, &error)) << error;
        const ReadBack r = readImage(dir / c.file);
        ASSERT_EQ(r.width, 3);
        ASSERT_EQ(r.height, 2);
        ASSERT_EQ(r.channels, 3);
        EXPECT_EQ(r.stored, c.stored) << c.file;
        for (std::size_t i = 0; i < picture.rgb.size(); ++i) {
            const float v = picture.rgb[i];
            if (c.stored == OIIO::TypeDesc::UINT8)
                EXPECT_EQ(std::round(r.pixels[i] * 255),
                          std::round(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255))
                    << c.file << " value " << i;
            else
                EXPECT_EQ(r.pixels[i], v) << c.file << " value " << i;
        }
    }
}

TEST(WritePicture, TallPicturesArriveWholeAndFloatExrIsPlainScanlines) {
    // More rows than one write call takes, and not a multiple of it: every row, in order.
    TempFolder dir;
    EnergyImage picture;
    picture.width = 5;
    picture.height = 150;
    picture.rgb.resize(3 * picture.pixelCount());
    for (std::size_t i = 0; i < picture.rgb.size(); ++i)
        picture.rgb[i] = static_cast<float>(i % 997) / 996.0f;
    for (const char* file : {"tall.exr", "tall.tif", "tall.png"}) {
        std::string error;
        ASSERT_TRUE(writePicture(dir / file, picture, &error)) << error;
        const ReadBack r = readImage(dir / file);
        ASSERT_EQ(r.pixels.size(), picture.rgb.size()) << file;
        const bool png = std::string(file) == "tall.png";
        for (std::size_t i = 0; i < picture.rgb.size(); ++i) {
            if (png)
                ASSERT_EQ(std::round(r.pixels[i] * 255), std::round(picture.rgb[i] * 255))
                    << file << " value " << i;
            else
                ASSERT_EQ(r.pixels[i], picture.rgb[i]) << file << " value " << i;
        }
    }
    auto in = OIIO::ImageInput::open(dir / "tall.exr");
    ASSERT_TRUE(in);
    EXPECT_EQ(in->spec().get_string_attribute("compression"), "none");
    EXPECT_EQ(in->spec().tile_width, 0) << "scanlines, not tiles";
}

TEST(WritePicture, RefusesUnknownExtensionsAndMissingFolders) {
    TempFolder dir;
    EnergyImage picture;
    picture.width = picture.height = 1;
    picture.rgb = {1, 1, 1};
    struct Case {
        std::string path, reason;
    } cases[] = {
        {dir / "p.jpg", "unsupported output format"},
        {dir / "p", "unsupported output format"},
        {dir / "no-folder/p.exr", "does not exist"},
    };
    for (const Case& c : cases) {
        std::string checkError, writeError;
        EXPECT_FALSE(checkPictureOutput(c.path, &checkError));
        EXPECT_FALSE(writePicture(c.path, picture, &writeError));
        for (const std::string& e : {checkError, writeError}) {
            EXPECT_NE(e.find(c.path), std::string::npos) << e;
            EXPECT_NE(e.find(c.reason), std::string::npos) << e;
        }
        EXPECT_FALSE(std::filesystem::exists(c.path));
    }
}

} // namespace

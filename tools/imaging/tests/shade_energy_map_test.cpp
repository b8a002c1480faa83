// Shading small maps through the plug-ins: every pixel of the picture is what the node's
// own outColor gives for that pixel's energy, on each path of the shader and in each output
// format; and the errors, which leave no picture and the scene as it was.
#include "shade_energy_map.h"

#include <qel/tone_curve_producer_api.h>
#include <qelhost/plug_values.h>

#include "imaging_test_support.h"

#include <qelhost_testing.h>

#include <cmath>
#include <functional>

using namespace qel::imaging;
using namespace qel::imaging::test;
using namespace qelhost;
using namespace qelhost::testing;

namespace {

constexpr int kWidth = 4;
constexpr int kHeight = 3;

// From deep shadow to a light source, grey and coloured, one zero and one negative channel.
const std::vector<float> kMap = {
    0.0f,   0.0f,  0.0f,  1e-4f, 2e-4f, 3e-4f, 0.01f, 0.02f, 0.005f, 0.5f,  0.5f,  0.5f,
    1.0f,   0.8f,  0.6f,  3.0f,  1.0f,  0.2f,  0.2f,  1.0f,  5.0f,   10.0f, 12.0f, 9.0f,
    100.0f, 90.0f, 80.0f, 1e4f,  1e4f,  9e3f,  2.0f,  0.0f,  -1.0f,  0.7f,  0.3f,  0.1f,
};

void setColour(const MObject& node, const char* attribute, const float* rgb) {
    const MPlug p = plug(node, attribute);
    for (unsigned int i = 0; i < 3; ++i)
        ASSERT_TRUE(p.child(i).setValue(rgb[i])) << attribute;
}

std::vector<float> colourOf(const MObject& node, const char* attribute) {
    const MPlug p = plug(node, attribute);
    return {qelhost::asFloat(p.child(0)), qelhost::asFloat(p.child(1)),
            qelhost::asFloat(p.child(2))};
}

// Public: the table-driven cases set the fixture's graph up through lambdas.
class ShadeEnergyMap : public ::testing::Test {
public:
    LoadedPlugins plugins{{"QEL_fluxSurface", "QEL_upstreamNodes"}};
    TempFolder dir;
    std::string map = dir / "map.exr";
    MObject shader, texture;
    // Where the test sets a pixel's energy to ask the node: the texture, or the shader's
    // InputEnergy when nothing feeds it.
    MObject energyNode;
    const char* energyAttribute = "energy";

    void SetUp() override {
        // The product's script hook that every new shader runs; nothing to do here.
        defineProcedure("QEL_registAutoLoadQelNodeScript",
                        [] { return MStatus(MStatus::kSuccess); });
        writeImage(map, kWidth, kHeight, 3, kMap);
    }
    void TearDown() override { removeProcedure("QEL_registAutoLoadQelNodeScript"); }

    void build(const char* textureType) {
        clearScene();
        shader = create("QEL_fluxSurface", "shader");
        if (textureType) {
            texture = create(textureType, "texture");
            link(texture, "outColor", shader, "InputEnergy");
            energyNode = texture;
            energyAttribute = "energy";
        } else {
            texture = MObject();
            energyNode = shader;
            energyAttribute = "InputEnergy";
        }
    }

    // The node's own answer for one energy: set it, pull outColor, read the children.
    std::vector<float> nodeColour(const float* energy) {
        setColour(energyNode, energyAttribute, energy);
        evaluate(plug(shader, "outColor"));
        return colourOf(shader, "outColor");
    }

    int toneCurveTable() {
        const auto registerTable = qel::findToneCurveProducer([](const char* symbol) {
                                       return pluginSymbol("QEL_fluxSurface", symbol);
                                   }).registerTable;
        EXPECT_TRUE(registerTable);
        if (!registerTable) return 0;
        // Every column: level r/255 from log energy (r - 128) / 16 on.
        float rows[768];
        for (int r = 0; r < 256; ++r)
            for (int c = 0; c < 3; ++c)
                rows[3 * r + c] = static_cast<float>(r - 128) / 16.0f;
        return registerTable(rows, 768);
    }

    void useToneCurve() {
        ASSERT_TRUE(plug(shader, "useHDRShopToneCurve").setValue(true));
        const int handle = toneCurveTable();
        ASSERT_NE(handle, 0);
        ASSERT_TRUE(plug(shader, "curveTable").setValue(handle));
    }
};

TEST_F(ShadeEnergyMap, EveryPixelIsTheNodesOwnOutColorOnEachPathAndFormat) {
    struct Case {
        const char* name;
        const char* textureType; // null: InputEnergy unconnected, set directly
        std::function<void(ShadeEnergyMap&)> settings;
    };
    const Case cases[] = {
        {"display mapping, defaults", "QEL_floatTexture", [](ShadeEnergyMap&) {}},
        {"display mapping, gamma 1, by HLS, contrast", "QEL_floatTexture",
         [](ShadeEnergyMap& t) {
             ASSERT_TRUE(plug(t.shader, "Gamma").setValue(1.0f));
             ASSERT_TRUE(plug(t.shader, "ByHLS").setValue(true));
             ASSERT_TRUE(plug(t.shader, "Contrast").setValue(0.3f));
             ASSERT_TRUE(plug(t.shader, "ReferenceEnergy").setValue(2.0f));
         }},
        {"tone curve", "QEL_floatTexture", [](ShadeEnergyMap& t) { t.useToneCurve(); }},
        {"HDRI texture", "QEL_hdriTexture",
         [](ShadeEnergyMap& t) { ASSERT_TRUE(plug(t.shader, "Gamma").setValue(1.8f)); }},
        {"no texture: pass-through", nullptr,
         [](ShadeEnergyMap& t) {
             const float diffuse[3] = {0.5f, 1.0f, 0.25f};
             setColour(t.shader, "DiffuseColor", diffuse);
         }},
    };
    const char* outputs[] = {"out.exr", "out.tif", "out.png"};
    const float before[3] = {7, 8, 9};

    for (const Case& c : cases)
        for (const char* output : outputs) {
            SCOPED_TRACE(std::string(c.name) + " -> " + output);
            build(c.textureType);
            c.settings(*this);
            setColour(energyNode, energyAttribute, before);

            std::string error;
            ASSERT_TRUE(shadeEnergyMap("shader", map, dir / output, &error)) << error;
            EXPECT_EQ(colourOf(energyNode, energyAttribute), std::vector<float>(before, before + 3))
                << "the energy input gets its value back";

            const ReadBack picture = readImage(dir / output);
            ASSERT_EQ(picture.width, kWidth);
            ASSERT_EQ(picture.height, kHeight);
            const bool png = std::string(output).find(".png") != std::string::npos;
            for (std::size_t p = 0; p < kMap.size() / 3; ++p) {
                const std::vector<float> expected = nodeColour(&kMap[3 * p]);
                for (std::size_t ch = 0; ch < 3; ++ch) {
                    const float got = picture.pixels[3 * p + ch];
                    if (png)
                        EXPECT_NEAR(got, std::fmin(std::fmax(expected[ch], 0.0f), 1.0f),
                                    0.5f / 255 + 1e-6f)
                            << "pixel " << p << " channel " << ch;
                    else
                        EXPECT_EQ(got, expected[ch]) << "pixel " << p << " channel " << ch;
                }
            }
        }
}

TEST_F(ShadeEnergyMap, ToneCurveAndDisplayMappingMakeDifferentPictures) {
    build("QEL_floatTexture");
    std::string error;
    ASSERT_TRUE(shadeEnergyMap("shader", map, dir / "display.exr", &error)) << error;
    useToneCurve();
    ASSERT_TRUE(shadeEnergyMap("shader", map, dir / "curve.exr", &error)) << error;
    const ReadBack display = readImage(dir / "display.exr");
    const ReadBack curve = readImage(dir / "curve.exr");
    EXPECT_NE(display.pixels, curve.pixels);
    for (float v : curve.pixels) // the curve's levels come in steps of 1/255
        EXPECT_NEAR(v * 255.0f, std::round(v * 255.0f), 1e-3f) << v;
}

TEST_F(ShadeEnergyMap, TextureSwitchedOffGivesDiffuseTimesIntensityEverywhere) {
    build("QEL_floatTexture");
    ASSERT_TRUE(plug(texture, "floatTexture").setValue(0));
    const float diffuse[3] = {0.5f, 0.25f, 1.0f};
    setColour(shader, "DiffuseColor", diffuse);
    ASSERT_TRUE(plug(shader, "DiffuseIntensity").setValue(0.8f));
    std::string error;
    ASSERT_TRUE(shadeEnergyMap("shader", map, dir / "off.exr", &error)) << error;
    const ReadBack picture = readImage(dir / "off.exr");
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        EXPECT_EQ(picture.pixels[i], 0.8f * diffuse[i % 3]) << i;
}

TEST_F(ShadeEnergyMap, ErrorsLeaveNoPictureAndTheEnergyAsItWas) {
    writeText(dir / "notes.exr", "this is text, not an image\n");
    struct Case {
        const char* name;
        std::function<void(ShadeEnergyMap&)> graph;
        std::string node, input, output, message;
    };
    const Case cases[] = {
        {"no such node", {}, "nobody", map, "out.exr", "no node named \"nobody\""},
        {"not a shader", {}, "texture", map, "out.exr", "\"texture\" is not an energy shader"},
        {"missing map", {}, "shader", dir / "missing.exr", "out.exr", "does not exist"},
        {"text named .exr",
         {},
         "shader",
         dir / "notes.exr",
         "out.exr",
         "is not in a format OpenImageIO can read"},
        {"unsupported output", {}, "shader", map, "out.jpg", "unsupported output format"},
        {"fed by a node without energy",
         [](ShadeEnergyMap& t) {
             ASSERT_TRUE(
                 disconnect(plug(t.texture, "outColor"), plug(t.shader, "InputEnergy"), nullptr));
             const MObject relay = create("qelRelay", "relay");
             link(relay, "outColor", t.shader, "InputEnergy");
         },
         "shader", map, "out.exr", "no colour input \"energy\""},
        {"texture's energy fed in turn",
         [](ShadeEnergyMap& t) {
             const MObject survey = create("QEL_surveyShader", "survey");
             link(survey, "outColor", t.texture, "energy");
         },
         "shader", map, "out.exr", "texture.energy is fed by survey.outColor"},
        {"tone curve without a table",
         [](ShadeEnergyMap& t) {
             ASSERT_TRUE(plug(t.shader, "useHDRShopToneCurve").setValue(true));
         },
         "shader", map, "out.exr", "did not compute outColor for pixel (0, 0)"},
    };
    const float before[3] = {7, 8, 9};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build("QEL_floatTexture");
        if (c.graph) c.graph(*this);
        setColour(texture, "energy", before);
        const std::vector<float> energy = colourOf(texture, "energy"); // fed: the feed's
        std::string error;
        EXPECT_FALSE(shadeEnergyMap(c.node, c.input, dir / c.output, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_FALSE(std::filesystem::exists(dir / c.output));
        EXPECT_EQ(colourOf(texture, "energy"), energy);
    }
}

} // namespace

namespace {

// The picture would replace the map it is made from: refused, whatever path names the map.
TEST_F(ShadeEnergyMap, TheMapItselfIsRefusedAsTheOutput) {
    build("QEL_floatTexture");
    std::filesystem::create_symlink(map, dir / "link.exr");
    std::filesystem::create_directory(dir / "sub");
    const auto before = std::filesystem::last_write_time(map);
    const std::uintmax_t size = std::filesystem::file_size(map);
    for (const std::string& output : {map, dir / "link.exr", dir / "sub/../map.exr"}) {
        std::string error;
        EXPECT_FALSE(shadeEnergyMap("shader", map, output, &error)) << output;
        EXPECT_NE(error.find("is the energy map \"" + map + "\" itself"), std::string::npos)
            << error;
    }
    EXPECT_EQ(std::filesystem::last_write_time(map), before);
    EXPECT_EQ(std::filesystem::file_size(map), size);
}

} // namespace

namespace {

// A map of many bands: each band read, shaded and written before the next, every pixel as
// the whole map shaded at once gives it, in a streamed format (EXR) and a gathered one
// (TIFF). A map whose rows run out part way leaves no picture, no temporary file, and the
// energy as it was.
TEST_F(ShadeEnergyMap, MapsOfManyBandsShadeWholeOrNotAtAll) {
    build("QEL_floatTexture");
    const int width = 1000, height = 300; // about 87 rows a band
    EnergyImage big;
    big.width = width;
    big.height = height;
    big.rgb.resize(3 * big.pixelCount());
    for (std::size_t i = 0; i < big.rgb.size(); ++i)
        big.rgb[i] = 0.001f * static_cast<float>((i * 7919) % 100003);
    writeImage(dir / "big.exr", width, height, 3, big.rgb);
    EnergyImage whole;
    std::string error;
    ASSERT_TRUE(shadeEnergyImage("shader", big, whole, &error)) << error;
    for (const char* output : {"big_out.exr", "big_out.tif"}) {
        ASSERT_TRUE(shadeEnergyMap("shader", dir / "big.exr", dir / output, &error)) << error;
        const ReadBack picture = readImage(dir / output);
        ASSERT_EQ(picture.pixels.size(), whole.rgb.size()) << output;
        EXPECT_TRUE(picture.pixels == whole.rgb) << output;
    }

    // Cut short past its first bands.
    std::filesystem::copy_file(dir / "big.exr", dir / "cut.exr");
    std::filesystem::resize_file(dir / "cut.exr", std::filesystem::file_size(dir / "big.exr") / 2);
    const float before[3] = {7, 8, 9};
    setColour(texture, "energy", before);
    const auto entries = [&] {
        std::size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir / ""))
            ++n;
        return n;
    };
    const std::size_t files = entries();
    EXPECT_FALSE(shadeEnergyMap("shader", dir / "cut.exr", dir / "cut_out.exr", &error));
    EXPECT_NE(error.find("are missing or damaged"), std::string::npos) << error;
    EXPECT_EQ(error.find("rows 0 to"), std::string::npos) << "fails past the first band: " << error;
    EXPECT_FALSE(std::filesystem::exists(dir / "cut_out.exr"));
    EXPECT_EQ(entries(), files) << "no temporary file is left";
    EXPECT_EQ(colourOf(texture, "energy"), std::vector<float>(before, before + 3));
}

} // namespace

namespace {

// A float RGB TIFF's header and strip tables alone, one row a strip, every strip placed past
// the end of the file: a format without a floor on its file's size, so its pixels are found
// missing only when read.
std::string tiffWithoutPixels(std::uint32_t width, std::uint32_t height) {
    std::string bytes = "II*";
    bytes += '\0';
    const auto u16 = [&](std::uint32_t v) {
        bytes += static_cast<char>(v & 0xff);
        bytes += static_cast<char>(v >> 8 & 0xff);
    };
    const auto u32 = [&](std::uint32_t v) {
        u16(v & 0xffff);
        u16(v >> 16);
    };
    constexpr std::uint32_t kEntries = 11, kShort = 3, kLong = 4;
    const std::uint32_t bits = 8 + 2 + 12 * kEntries + 4, formats = bits + 6, offsets = formats + 6,
                        counts = offsets + 4 * height;
    u32(8);
    u16(kEntries);
    const auto entry = [&](std::uint32_t tag, std::uint32_t type, std::uint32_t count,
                           std::uint32_t value) {
        u16(tag);
        u16(type);
        u32(count);
        u32(value);
    };
    entry(256, kLong, 1, width);
    entry(257, kLong, 1, height);
    entry(258, kShort, 3, bits); // bits a sample
    entry(259, kShort, 1, 1);    // no compression
    entry(262, kShort, 1, 2);    // RGB
    entry(273, kLong, height, offsets);
    entry(277, kShort, 1, 3); // samples a pixel
    entry(278, kLong, 1, 1);  // rows a strip
    entry(279, kLong, height, counts);
    entry(284, kShort, 1, 1);       // samples interleaved
    entry(339, kShort, 3, formats); // IEEE floats
    u32(0);
    for (int i = 0; i < 3; ++i)
        u16(32);
    for (int i = 0; i < 3; ++i)
        u16(3);
    const std::uint32_t end = counts + 4 * height;
    for (std::uint32_t i = 0; i < height; ++i)
        u32(end + 4096 + i * width * 12);
    for (std::uint32_t i = 0; i < height; ++i)
        u32(width * 12);
    return bytes;
}

// A map whose pixels are missing takes neither memory nor disk for a picture it will never
// make, and fails at once: an OpenEXR file of 1 x 2^26 pixels in under a kilobyte (its
// header's claim refused as it opens; an EXR picture of that size would have begun with a
// 512 MB table of offsets and run for minutes), and a TIFF of 8000 x 8000 (a format with no
// floor on its file's size: the picture is begun only once the map's first rows are in, and
// a PNG picture would have gathered 768 MB).
TEST_F(ShadeEnergyMap, AMapWithoutPixelsTakesNothingForThePicture) {
    build("QEL_floatTexture");
    std::ofstream(dir / "empty.exr", std::ios::binary)
        << exrHeader(1, 1 << 26, {"B", "G", "R"}, 2, 0, 0, 400);
    std::ofstream(dir / "empty.tif", std::ios::binary) << tiffWithoutPixels(8000, 8000);
    for (const char* input : {"empty.exr", "empty.tif"})
        for (const char* output : {"out.png", "out.exr"}) {
            SCOPED_TRACE(std::string(input) + " to " + output);
            resetPeakMemory();
            const long before = statusKb("VmRSS");
            std::string error;
            EXPECT_FALSE(shadeEnergyMap("shader", dir / input, dir / output, &error));
            EXPECT_NE(error.find("\"" + dir / input + "\" cannot be read: "), std::string::npos)
                << error;
            EXPECT_LT(statusKb("VmHWM") - before, 200 * 1024) << "kB taken at the peak";
            EXPECT_FALSE(std::filesystem::exists(dir / output));
        }
}

} // namespace

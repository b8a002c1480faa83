// shadeImage and contactSheet: an energy map through a shader of the scene to a picture,
// each pixel as the node's own outColor for that energy.
#include "batch_test_support.h"
#include "energy_map_io.h"
#include "tool_commands.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace qel::batch {
namespace {

using testing_support::BatchTest;
using testing_support::kLoadAll;

const std::string kShader =
    "createNode QEL_floatTexture -n tex;\ncreateNode QEL_fluxSurface -n s;\n"
    "connectAttr tex.outColor s.InputEnergy;\n";

// Runs the script in a session that has the image commands too.
testing_support::RunResult runWithImages(const std::string& script) {
    std::ostringstream out, err;
    testing_support::RunResult r;
    {
        Session session(out, err);
        registerImageCommands(session);
        r.ok = session.runCommands(kLoadAll + kShader + script);
    }
    r.out = out.str();
    r.err = err.str();
    return r;
}

// The three floats of the last "// Result: a b c //" line.
std::vector<float> lastColour(const std::string& out) {
    const auto at = out.rfind("// Result: ");
    std::vector<float> v;
    const char* p = out.c_str() + at + 11;
    for (int i = 0; i < 3; ++i) {
        char* end = nullptr;
        v.push_back(std::strtof(p, &end));
        p = end;
    }
    return v;
}

using ImageCommands = BatchTest;

TEST_F(ImageCommands, EveryPixelIsTheNodesOwnOutColorForItsEnergy) {
    const std::vector<float> energies = {0.25f, 0.5f, 1.0f, 4.0f, 2.0f, 1.0f, 0.0f, 30.0f, 0.001f};
    imaging::EnergyImage map{3, 1, energies};
    std::string error;
    ASSERT_TRUE(imaging::writePicture((root_ / "map.exr").string(), map, &error)) << error;

    for (const char* settings : {"", "setAttr s.Gamma 1;\nsetAttr s.ByHLS 1;\n"}) {
        const auto shaded = runWithImages(std::string(settings) +
                                          "shadeImage -node s -input map.exr -output out.tif;");
        ASSERT_TRUE(shaded.ok) << shaded.err;
        imaging::EnergyImage picture;
        ASSERT_TRUE(imaging::readEnergyMap((root_ / "out.tif").string(), picture, &error)) << error;
        ASSERT_EQ(picture.pixelCount(), 3u);
        for (std::size_t p = 0; p < 3; ++p) {
            const float* e = map.pixel(p);
            const auto asked = runWithImages(std::string(settings) + "setAttr tex.energy " +
                                             std::to_string(e[0]) + " " + std::to_string(e[1]) +
                                             " " + std::to_string(e[2]) + ";\ngetAttr s.outColor;");
            ASSERT_TRUE(asked.ok) << asked.err;
            const std::vector<float> expected = lastColour(asked.out);
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(picture.pixel(p)[c], expected[static_cast<std::size_t>(c)])
                    << "pixel " << p << " channel " << c << " settings: " << settings;
        }
    }
}

TEST_F(ImageCommands, ClearErrorsAndASheetOfLabelledPictures) {
    imaging::EnergyImage map{2, 2, std::vector<float>(12, 0.5f)};
    std::string error;
    ASSERT_TRUE(imaging::writePicture((root_ / "map.exr").string(), map, &error)) << error;
    write("not_a_map.exr", "plain text");

    struct Row {
        const char* script;
        const char* errorStart;
    } rows[] = {
        {"shadeImage -node s -input absent.exr -output out.png;", "// Error: line 5: shadeImage: "},
        {"shadeImage -node s -input not_a_map.exr -output out.png;",
         "// Error: line 5: shadeImage: "},
        {"shadeImage -node tex -input map.exr -output out.png;", "// Error: line 5: shadeImage: "},
        {"shadeImage -node s -input map.exr -output out.jpg;", "// Error: line 5: shadeImage: "},
        {"shadeImage -node s -input map.exr;", "// Error: line 5: shadeImage needs"},
        {"shadeImage -node s -input map.exr -output ./map.exr;",
         "// Error: line 5: shadeImage: picture \"./map.exr\" is the energy map \"map.exr\" "
         "itself"},
    };
    for (const Row& row : rows) {
        const auto r = runWithImages(row.script);
        EXPECT_FALSE(r.ok) << row.script;
        EXPECT_EQ(r.err.rfind(row.errorStart, 0), 0u) << r.err;
    }

    const auto sheet =
        runWithImages("shadeImage -node s -input map.exr -output a.png;\n"
                      "contactSheet -output sheet.png a.png \"first\" a.png \"again\";");
    ASSERT_TRUE(sheet.ok) << sheet.err;
    imaging::EnergyImage picture;
    ASSERT_TRUE(imaging::readEnergyMap((root_ / "sheet.png").string(), picture, &error)) << error;
    EXPECT_GT(picture.width, 2 * 2);
}

// A shader that nothing of the product feeds maps nothing: the picture is made, with a warning
// that says so and what to connect. A contact sheet calls what it shows pictures.
TEST_F(ImageCommands, WhatALikelyMistakeIsToldAs) {
    imaging::EnergyImage map{1, 1, std::vector<float>(3, 0.5f)};
    std::string error;
    ASSERT_TRUE(imaging::writePicture((root_ / "map.exr").string(), map, &error)) << error;
    // The second shading, of the shader the texture feeds, says nothing.
    const auto bare = runWithImages("createNode QEL_fluxSurface -n bare;\n"
                                    "shadeImage -node bare -input map.exr -output bare.png;\n"
                                    "shadeImage -node s -input map.exr -output s.png;");
    EXPECT_TRUE(bare.ok) << bare.err;
    EXPECT_EQ(bare.err, "// Warning: line 6: shadeImage: no QEL_floatTexture or QEL_hdriTexture "
                        "feeds bare.InputEnergy, so the shader maps nothing: the picture shows "
                        "the energy itself, tinted by DiffuseColor (connect a texture's outColor "
                        "to InputEnergy to map it) //\n");

    const auto sheet = runWithImages("contactSheet -output sheet.png absent.png \"gone\";");
    EXPECT_FALSE(sheet.ok);
    EXPECT_EQ(sheet.err.rfind("// Error: line 5: contactSheet: picture \"absent.png\" does not "
                              "exist //\n",
                              0),
              0u)
        << sheet.err;
}

// OpenImageIO's libraries take a large part of a second to start: the batch host loads them
// only for an image command that needs them (here a PNG picture), never for a script that
// shades OpenEXR into OpenEXR or touches no image (the loader's own account shows it).
TEST_F(ImageCommands, OpenImageIoIsLoadedOnlyForAScriptThatNeedsIt) {
    imaging::EnergyImage map{2, 1, std::vector<float>(6, 0.5f)};
    std::string error;
    ASSERT_TRUE(imaging::writePicture((root_ / "map.exr").string(), map, &error)) << error;
    const struct {
        const char* commands;
        bool loads;
    } cases[] = {
        {"ls -type QEL_fluxSurface;", false},
        {"shadeImage -node s -input map.exr -output out.exr;", false},
        {"shadeImage -node s -input map.exr -output out.png;", true},
    };
    for (const auto& c : cases) {
        write("s.mel", kLoadAll + kShader + c.commands);
        FILE* pipe = ::popen("LD_DEBUG=libs " QELHOST_BINARY " s.mel 2>&1", "r");
        ASSERT_TRUE(pipe);
        std::string output;
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        EXPECT_EQ(::pclose(pipe), 0) << output;
        EXPECT_EQ(output.find("libOpenImageIO") != std::string::npos, c.loads) << c.commands;
    }
}

} // namespace
} // namespace qel::batch

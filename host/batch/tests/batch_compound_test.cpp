// Compounds wired whole and channel by channel: a read of the parent pulls every connected
// child, fresh and from a saved and reopened scene.
#include "batch_test_support.h"

namespace qel::batch {
namespace {

using testing_support::BatchTest;
using testing_support::kLoadAll;

using CompoundWiring = BatchTest;

// The shader finds the texture only through connections of InputEnergy itself or of a node
// above it: wired into the channels directly, the texture is not upstream of the parent
// plug, so the shader passes the energy through; wired whole (or through a relay it feeds
// by channels), the display mapping applies.
TEST_F(CompoundWiring, ATextureFeedsTheShaderWholeChannelByChannelAndMixed) {
    struct Row {
        const char* what;
        std::string wiring;
        std::string fresh;   // energy 0.25 2 3
        std::string changed; // energy 0.5 1 4
    };
    const Row rows[] = {
        {"whole", "connectAttr tex.outColor sh.InputEnergy;\n", "0.23971656 0.550724 0.647695",
         "0.3163079 0.4173708 0.72668475"},
        {"channel by channel",
         "connectAttr tex.outColorR sh.InputEnergyR;\nconnectAttr tex.outColorG "
         "sh.InputEnergyG;\nconnectAttr tex.outColorB sh.InputEnergyB;\n",
         "0.25 2 3", "0.5 1 4"},
        {"mixed: channels crossed, one set by hand",
         "connectAttr tex.outColorB sh.InputEnergyR;\nconnectAttr tex.outColorR "
         "sh.InputEnergyG;\nsetAttr sh.InputEnergyB 7;\n",
         "3 0.25 7", "4 0.5 7"},
        {"channels into a relay that feeds the shader whole",
         "createNode qelRelay -n relay;\nconnectAttr tex.outColorR relay.inputAR;\n"
         "connectAttr tex.outColorG relay.inputAG;\nconnectAttr tex.outColorB relay.inputAB;\n"
         "connectAttr relay.outColor sh.InputEnergy;\n",
         "0.23971656 0.550724 0.647695", "0.3163079 0.4173708 0.72668475"},
    };
    for (const Row& row : rows) {
        // The shader has computed its colour before the wiring: the new connections must
        // make it out of date.
        const auto made = run("createNode QEL_floatTexture -n tex;\n"
                              "createNode QEL_fluxSurface -n sh;\n"
                              "setAttr tex.energy 0.25 2 3;\ngetAttr sh.outColor;\n" +
                                  row.wiring +
                                  "getAttr sh.outColor;\nsetAttr tex.energy 0.5 1 4;\n"
                                  "getAttr sh.outColor;\nfile -rename \"w.ma\";\nfile -save;",
                              kLoadAll);
        EXPECT_TRUE(made.ok) << row.what << "\n" << made.err;
        const std::string head =
            "// Result: tex //\n// Result: sh //\n// Result: 0 0 0 //\n" +
            std::string(row.wiring.find("relay") != std::string::npos ? "// Result: relay //\n"
                                                                      : "");
        EXPECT_EQ(made.out, head + "// Result: " + row.fresh + " //\n// Result: " + row.changed +
                                " //\n// Result: w.ma //\n// Result: w.ma //\n")
            << row.what;

        const auto reopened = run("file -f -open w.ma;\ngetAttr sh.outColor;\n"
                                  "setAttr tex.energy 0.25 2 3;\ngetAttr sh.outColor;");
        EXPECT_TRUE(reopened.ok) << row.what << "\n" << reopened.err;
        EXPECT_EQ(reopened.out, "// Result: w.ma //\n// Result: " + row.changed +
                                    " //\n// Result: " + row.fresh + " //\n")
            << row.what;
    }
}

} // namespace
} // namespace qel::batch

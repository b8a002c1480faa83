// qelToneCurve: a tone-curve file through the shader plug-in's producer interface into a
// node's curveTable, the tone-curve path end to end, and the host's hold on the tables.
#include "batch_test_support.h"
#include "tone_curve_holds.h"
#include "tool_commands.h"

#include <qel/tone_curve_producer_api.h>
#include <qelhost/plugins.h>

namespace qel::batch {
namespace {

using testing_support::BatchTest;
using testing_support::Case;
using testing_support::kLoadAll;

// Row r holds r - 128: a log energy of 0 lies below row 129 first, so it shows level 128/255.
std::string linearCurve() {
    std::string text;
    for (int r = 0; r < 256; ++r) {
        const std::string v = std::to_string(r - 128);
        text += v + " " + v + " " + v + "\n";
    }
    return text;
}

using ToneCurves = BatchTest;

TEST_F(ToneCurves, LoadedIntoCurveTableAndUsedByTheShader) {
    write("linear.tcv", linearCurve());
    // Factor 2^0 x 1 x 1 and no division by pi: the log energy is ln(energy).
    const std::string shader =
        "createNode QEL_floatTexture -n tex;\ncreateNode QEL_fluxSurface -n s;\n"
        "connectAttr tex.outColor s.InputEnergy;\nsetAttr s.illuminance 0;\n"
        "setAttr s.lensSteRadian 1;\nsetAttr s.lensCompensatingCoef 1;\n"
        "setAttr s.useHDRShopToneCurve 1;\n";
    check({"end to end",
           "catch \"qelToneCurve -load linear.tcv -node s\";\n"
           "setAttr tex.energy 1 0 1e30;\ngetAttr s.outColor;",
           "// Result: 0 //\n// Result: 0.5019608 0 0.7725491 //\n", ""},
          kLoadAll + shader);
}

// Without a table the shader's compute fails: reading outColor, or anything made from it, is
// an error naming the node, the plug and the status, never the value left from before, and
// it says how a table is attached.
TEST_F(ToneCurves, AFailedComputeIsAnErrorNotAValue) {
    write("linear.tcv", linearCurve());
    const std::string shader =
        "createNode QEL_floatTexture -n tex;\ncreateNode QEL_fluxSurface -n s;\n"
        "connectAttr tex.outColor s.InputEnergy;\nsetAttr tex.energy 1 1 1;\n"
        "createNode qelRelay -n r;\nconnectAttr s.outColor r.inputA;\n"
        "getAttr s.outColor;\ngetAttr r.outColor;\nsetAttr s.useHDRShopToneCurve 1;\n";
    const std::string how = " useHDRShopToneCurve is on but no tone-curve table is attached: "
                            "load one with qelToneCurve -load FILE -node s (setting "
                            "toneCurveFileName attaches none). //\n";
    const std::string failed =
        "the compute of node s failed for s.outColor (kFailure): The operation failed." + how;
    const Case cases[] = {
        {"the output itself", "getAttr s.outColor;\nprint \"never\";", "",
         "// Error: line 1: Cannot get s.outColor: " + failed, false},
        {"a child of it", "getAttr s.outColorG;", "",
         "// Error: line 1: Cannot get s.outColorG: the compute of node s failed for "
         "s.outColorG (kFailure): The operation failed." +
             how,
         false},
        {"a node fed by it", "getAttr r.outColor;", "",
         "// Error: line 1: Cannot get r.outColor: " + failed, false},
        {"it stays out of date, and a table mends it",
         "catch \"getAttr r.outColor\";\nisDirty s.outColor;\nisDirty r.outColor;\n"
         "setAttr s.useHDRShopToneCurve 0;\ngetAttr r.outColor;",
         "// Result: 1 //\n// Result: 1 //\n// Result: 1 //\n"
         "// Result: 0.4173708 0.4173708 0.4173708 //\n",
         "// Error: line 1: Cannot get r.outColor: " + failed},
        {"a scene holding it still saves (outputs are not stored)",
         "file -rename f.ma;\nfile -save;", "// Result: f.ma //\n// Result: f.ma //\n", ""},
    };
    for (const Case& c : cases)
        check(c, kLoadAll + shader);
}

TEST_F(ToneCurves, Refusals) {
    write("short.tcv", "1 2 3\n4 5\n");
    const Case cases[] = {
        {"a bad file names its line", "qelToneCurve -load short.tcv -node s;", "",
         "// Error: line 1: short.tcv:2: ", false},
        {"a file that is not there", "qelToneCurve -load absent.tcv -node s;", "",
         "// Error: line 1: absent.tcv: cannot open", false},
        {"a node without curveTable", "qelToneCurve -load short.tcv -node r;", "",
         "// Error: line 1: The node r has no curveTable attribute. //\n", false},
        {"flags missing", "qelToneCurve -load short.tcv;", "",
         "// Error: line 1: qelToneCurve needs -load FILE and -node NODE. //\n", false},
    };
    for (const Case& c : cases) {
        const auto r = run(c.script, kLoadAll + "createNode QEL_fluxSurface -n s;\n"
                                                "createNode qelRelay -n r;\n");
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.out, c.out) << c.what;
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << c.what << "\n" << r.err;
    }
}

// The host gives its hold back when the scene is replaced; the producer then refuses a second
// release of the same handle. Unloading the plug-in after that must not call into it.
TEST_F(ToneCurves, HoldsAreGivenBackWithTheScene) {
    write("linear.tcv", linearCurve());
    std::ostringstream out, err;
    Session session(out, err);
    const ToneCurveHolds& holds = registerToneCurveCommand(session);
    ASSERT_TRUE(session.runCommands(kLoadAll + "createNode QEL_fluxSurface -n s;")) << err.str();
    const int first =
        session.interpreter().evaluate("qelToneCurve -load linear.tcv -node s").value.intValue();
    const int second =
        session.interpreter().evaluate("qelToneCurve -load linear.tcv -node s").value.intValue();
    ASSERT_NE(first, 0) << err.str();
    ASSERT_NE(second, first);
    EXPECT_EQ(session.interpreter().evaluate("getAttr s.curveTable").value.intValue(), second);
    EXPECT_EQ(holds.size(), 2u);
    const auto release = qel::findToneCurveProducer([](const char* symbol) {
                             return qelhost::pluginSymbol("QEL_fluxSurface", symbol);
                         }).release;
    ASSERT_NE(release, nullptr);

    ASSERT_TRUE(session.runCommands("file -f -new;"));
    EXPECT_EQ(holds.size(), 0u);
    EXPECT_EQ(release(first), 0);
    EXPECT_EQ(release(second), 0);

    ASSERT_TRUE(session.runCommands("createNode QEL_fluxSurface -n s;\n"
                                    "qelToneCurve -load linear.tcv -node s;\ndelete s;\n"
                                    "unloadPlugin QEL_fluxSurface;"))
        << err.str();
    EXPECT_EQ(holds.size(), 0u);
}

} // namespace
} // namespace qel::batch

// Plug-in, node and attribute commands, and how errors end a script: script text in,
// exact output, messages and success out.
#include "batch_test_support.h"

#include <qelhost/commands.h>
#include <qelhost/plugins.h>

#include <maya/MDoubleArray.h>
#include <maya/MGlobal.h>
#include <maya/MIntArray.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>

#include <sstream>
#include <stdexcept>
#include <vector>

namespace qel::batch {
namespace {

using testing_support::BatchTest;
using testing_support::Case;
using testing_support::kLoadAll;

using Plugins = BatchTest;

TEST_F(Plugins, LoadAndUnload) {
    const Case cases[] = {
        {"by name, then by path; again warns",
         "loadPlugin QEL_fluxSurface;\nloadPlugin \"" QEL_PLUGIN_DIR "/QEL_upstreamNodes.so\";\n"
         "loadPlugin QEL_fluxSurface;",
         "// Result: QEL_fluxSurface //\n// Result: QEL_upstreamNodes //\n"
         "// Result: QEL_fluxSurface //\n",
         "// Warning: line 3: Plug-in \"QEL_fluxSurface\" is already loaded. //\n"},
        {"unknown name", "loadPlugin QEL_noSuchPlugin;", "",
         "// Error: line 1: Plug-in \"QEL_noSuchPlugin\" was not found: no QEL_noSuchPlugin.so or "
         "QEL_noSuchPlugin in the build's plug-in folder \"" QEL_PLUGIN_DIR "\", searched "
         "because MAYA_PLUG_IN_PATH is not set. //\n",
         false},
        {"a library without the exports", "loadPlugin qelNotAPlugin;", "",
         "// Error: line 1: \"" QEL_PLUGIN_DIR "/qelNotAPlugin.so\" is not a plug-in: it lacks "
         "initializePlugin. //\n",
         false},
        {"unload refused while its nodes exist, then allowed",
         "loadPlugin -qt QEL_fluxSurface;\ncreateNode QEL_fluxSurface;\n"
         "catch \"unloadPlugin QEL_fluxSurface\";\ndelete QEL_fluxSurface1;\n"
         "unloadPlugin QEL_fluxSurface;\ncreateNode QEL_fluxSurface;",
         "// Result: QEL_fluxSurface //\n// Result: QEL_fluxSurface1 //\n// Result: 1 //\n",
         "// Error: line 3: Plug-in \"QEL_fluxSurface\" is in use: nodes of type QEL_fluxSurface "
         "exist in the scene. //\n"
         "// Error: line 6: Unknown object type: QEL_fluxSurface //\n",
         false},
        {"not from inside the plug-in's own creator",
         "loadPlugin -qt QEL_fluxSurface;\n"
         "global proc QEL_registAutoLoadQelNodeScript() { unloadPlugin QEL_fluxSurface; }\n"
         "createNode QEL_fluxSurface;\ndelete QEL_fluxSurface1;\nunloadPlugin QEL_fluxSurface;",
         "// Result: QEL_fluxSurface //\n// Result: QEL_fluxSurface1 //\n",
         "// Error: line 2: A plug-in cannot be unloaded from a command that a plug-in runs. //\n",
         false},
        {"nor the scene replaced from there",
         "loadPlugin -qt QEL_fluxSurface;\n"
         "global proc QEL_registAutoLoadQelNodeScript() { file -f -new; }\n"
         "createNode QEL_fluxSurface -n a;\ncreateNode QEL_fluxSurface -n b;\nls;",
         "// Result: QEL_fluxSurface //\n// Result: a //\n// Result: b //\n// Result: a b //\n",
         "// Error: line 2: The scene cannot be replaced from a command that a plug-in runs. //\n"
         "// Error: line 2: The scene cannot be replaced from a command that a plug-in runs. //\n",
         false},
        {"unloading what is not loaded", "unloadPlugin QEL_fluxSurface;", "",
         "// Error: line 1: Plug-in \"QEL_fluxSurface\" is not loaded. //\n", false},
    };
    for (const Case& c : cases)
        check(c);
}

TEST_F(Plugins, SearchPathComesFirst) {
    std::filesystem::create_directories(root_ / "mine");
    std::filesystem::copy_file(QEL_PLUGIN_DIR "/QEL_upstreamNodes.so",
                               root_ / "mine" / "QEL_upstreamNodes.so");
    setenv("MAYA_PLUG_IN_PATH", ("/nonexistent::" + (root_ / "mine").string()).c_str(), 1);
    std::ostringstream out, err;
    {
        Session session(out, err);
        ASSERT_TRUE(session.runCommands("loadPlugin QEL_upstreamNodes;")) << err.str();
        qelhost::PluginInfo info;
        ASSERT_TRUE(qelhost::pluginInfo("QEL_upstreamNodes", &info));
        EXPECT_EQ(info.path, (root_ / "mine" / "QEL_upstreamNodes.so").string());
    }
}

// A search path that is set is the only one: a typo in it finds nothing rather than the
// build's own plug-ins, and the error names the folders searched. pluginInfo tells which file
// a plug-in came from.
TEST_F(Plugins, ASetSearchPathIsTheOnlyOne) {
    setenv("MAYA_PLUG_IN_PATH", "/nonexistent/plug-ins:/tmp/typo", 1);
    check({"not found there", "loadPlugin QEL_fluxSurface;", "",
           "// Error: line 1: Plug-in \"QEL_fluxSurface\" was not found: no QEL_fluxSurface.so or "
           "QEL_fluxSurface in the folders of MAYA_PLUG_IN_PATH (\"/nonexistent/plug-ins\", "
           "\"/tmp/typo\"). //\n",
           false});
    setenv("MAYA_PLUG_IN_PATH", "", 1);
    check({"an empty one is as if unset",
           "loadPlugin QEL_fluxSurface;\n"
           "pluginInfo -q -path QEL_fluxSurface;",
           "// Result: QEL_fluxSurface //\n// Result: " QEL_PLUGIN_DIR "/QEL_fluxSurface.so //\n",
           ""});
    check({"a path that is not there", "loadPlugin \"/nonexistent/QEL_fluxSurface.so\";", "",
           "// Error: line 1: Plug-in file \"/nonexistent/QEL_fluxSurface.so\" was not found (no "
           "such regular file). //\n",
           false});
}

// What a plug-in shows through MGlobal goes to the session's streams, as a script's output
// and messages do; a plug-in's source of a missing file fails.
TEST_F(Plugins, TheirMessagesAndCommandsRunThroughTheSession) {
    qelhost::CommandInterpreter* const before = qelhost::commandInterpreter();
    std::ostringstream out, err;
    {
        Session session(out, err);
        EXPECT_NE(qelhost::commandInterpreter(), before);
        MGlobal::displayInfo("info");
        MGlobal::displayWarning("careful");
        MGlobal::displayError("wrong");
        EXPECT_FALSE(MGlobal::sourceFile("no_such_script_here.mel"));
        // Outside tests that ask for it, nothing keeps the commands plug-ins run.
        for (int i = 0; i < 100; ++i)
            (void)MGlobal::executeCommand("ls");
        EXPECT_TRUE(qelhost::commandLog().empty());
    }
    EXPECT_EQ(qelhost::commandInterpreter(), before) << "the session puts back the one before";
    EXPECT_EQ(out.str(), "info\n");
    // The search's account after the host's message depends on MAYA_SCRIPT_PATH.
    const std::string messages = "// Warning: careful //\n// Error: wrong //\n"
                                 "// Error: line 1: Cannot find file \"no_such_script_here.mel\" "
                                 "for source statement. It was looked for in ";
    EXPECT_EQ(err.str().substr(0, messages.size()), messages) << err.str();
}

// A plug-in asks for a command's numeric array as ints or doubles; what is not an array of
// numbers is refused and leaves the plug-in's array as it was.
TEST_F(Plugins, TheirCommandsGiveNumericArrays) {
    std::ostringstream out, err;
    Session session(out, err);
    ASSERT_TRUE(MGlobal::executeCommand("global proc int[] ints() { return {4, -5}; }"
                                        "global proc float[] floats() { return {0.5, 2.75}; }"
                                        "global proc string[] texts() { return {\"a\"}; }"
                                        "global proc int[] none() { int $n[]; return $n; }"));
    struct Row {
        const char* command;
        bool ok;
        std::vector<int> ints;
        std::vector<double> doubles;
    };
    const Row rows[] = {
        {"ints()", true, {4, -5}, {4, -5}}, {"floats()", true, {0, 2}, {0.5, 2.75}},
        {"none()", true, {}, {}},           {"texts()", false, {7}, {7}},
        {"size(\"abc\")", false, {7}, {7}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.command);
        MIntArray ints(1, 7);
        MDoubleArray doubles(1, 7.0);
        EXPECT_EQ(bool(MGlobal::executeCommand(r.command, ints)), r.ok);
        EXPECT_EQ(bool(MGlobal::executeCommand(r.command, doubles)), r.ok);
        ASSERT_EQ(ints.length(), r.ints.size());
        ASSERT_EQ(doubles.length(), r.doubles.size());
        for (unsigned int i = 0; i < ints.length(); ++i) {
            EXPECT_EQ(ints[i], r.ints[i]);
            EXPECT_EQ(doubles[i], r.doubles[i]);
        }
    }
    MStringArray texts;
    EXPECT_TRUE(MGlobal::executeCommand("floats()", texts)) << "any array reads as text";
    ASSERT_EQ(texts.length(), 2u);
    EXPECT_STREQ(texts[1].asChar(), "2.75");
    EXPECT_EQ(err.str(), "");
}

using Nodes = BatchTest;

TEST_F(Nodes, CreateDeleteListConnect) {
    const Case cases[] = {
        {"names as the host makes them",
         "createNode QEL_fluxSurface;\ncreateNode QEL_fluxSurface;\n"
         "createNode QEL_floatTexture -n tex;\ncreateNode QEL_floatTexture -n tex;\n"
         "ls;\nls -type QEL_floatTexture;\nls -typ qelRelay;",
         "// Result: QEL_fluxSurface1 //\n// Result: QEL_fluxSurface2 //\n// Result: tex //\n"
         "// Result: tex1 //\n// Result: QEL_fluxSurface1 QEL_fluxSurface2 tex tex1 //\n"
         "// Result: tex tex1 //\n// Result:  //\n",
         ""},
        {"a type that does not exist is said so", "ls -type QEL_floatTextur;", "// Result:  //\n",
         "// Warning: line 1: Unknown object type: QEL_floatTextur //\n"},
        {"unknown type and bad name",
         "catch \"createNode noSuchType\";\ncreateNode QEL_floatTexture -n \"a b\";",
         "// Result: 1 //\n",
         "// Error: line 1: Unknown object type: noSuchType //\n"
         "// Error: line 2: Invalid node name: \"a b\" //\n",
         false},
        {"delete checks every name first",
         "createNode qelRelay -n r;\ncatch \"delete r nothing\";\nls;\ndelete r;\nls;",
         "// Result: r //\n// Result: 1 //\n// Result: r //\n// Result:  //\n",
         "// Error: line 2: No object matches name: nothing //\n"},
        {"connect, refuse a second source, force, disconnect",
         "createNode qelRelay -n a;\ncreateNode qelRelay -n b;\ncreateNode qelRelay -n c;\n"
         "connectAttr a.outColor c.inputA;\n"
         "catch \"connectAttr b.outColor c.inputA\";\n"
         "connectAttr -f b.outColor c.inputA;\n"
         "catch \"disconnectAttr a.outColor c.inputA\";\n"
         "disconnectAttr b.outColor c.inputA;",
         "// Result: a //\n// Result: b //\n// Result: c //\n// Result: 1 //\n// Result: 1 //\n",
         "// Error: line 5: c.inputA already has an incoming connection from a.outColor. //\n"
         "// Error: line 7: There is no connection from a.outColor to c.inputA to disconnect. "
         "//\n"},
        {"connection ends that do not exist or cannot connect",
         "createNode QEL_fluxSurface -n s;\ncreateNode qelRelay -n r;\n"
         "catch \"connectAttr r.outColor s.nothing\";\n"
         "connectAttr r.outColor s.outColor;",
         "// Result: s //\n// Result: r //\n// Result: 1 //\n",
         "// Error: line 3: No object matches name: s.nothing //\n"
         "// Error: line 4: The destination attribute 's.outColor' cannot be connected. //\n",
         false},
    };
    for (const Case& c : cases)
        check(c, kLoadAll);
}

// The settings node's creator runs `ls`, `source` and `print` through the batch host itself.
TEST_F(Nodes, OneSettingsNodePerScene) {
    check({"second creation refused with the banner",
           "createNode QEL_radiosityGlobals;\ncreateNode QEL_radiosityGlobals;",
           "// Result: QEL_radiosityGlobals1 //\n"
           "\n\n###### QEL_WARNING_MESSAGE BEGIN ###### -from QEL_radiosityGlobals-\n"
           "    QEL_radiosityGlobals already exists. Not create.\n"
           "###### QEL_WARNING_MESSAGE END ######\n\n",
           "// Error: line 2: The creator of QEL_radiosityGlobals made no node. //\n", false},
          kLoadAll);
    check({"allowed again once the first is deleted",
           "createNode QEL_radiosityGlobals -n g;\ndelete g;\n"
           "createNode QEL_radiosityGlobals -n g;",
           "// Result: g //\n// Result: g //\n", ""},
          kLoadAll);
}

using Attributes = BatchTest;

TEST_F(Attributes, SetAndGet) {
    const std::string shader = "createNode QEL_fluxSurface -n s;\n";
    const std::string made = "// Result: s //\n";
    const Case cases[] = {
        {"floats in their shortest form; compounds; booleans in words",
         shader + "setAttr s.Gamma 1.1;\ngetAttr s.Gamma;\ngetAttr s.ColorCoefficient;\n"
                  "setAttr s.DiffuseColor 0.5 0.25 1;\ngetAttr s.DiffuseColor;\n"
                  "setAttr s.dfscg 0.75;\ngetAttr s.DiffuseColor;\n"
                  "setAttr s.DiffuseColor -type double3 0 0 0;\ngetAttr s.dfrgb;\n"
                  "setAttr s.ShaderOn off;\ngetAttr s.ShaderOn;\nsetAttr s.sdo yes;\n"
                  "getAttr s.ShaderOn;\nsetAttr s.UseColorCoefficient 2;\n"
                  "getAttr s.UseColorCoefficient;",
         made + "// Result: 1.1 //\n// Result: 0.299 0.587 0.114 //\n// Result: 0.5 0.25 1 //\n"
                "// Result: 0.5 0.75 1 //\n// Result: 0 0 0 //\n// Result: 0 //\n"
                "// Result: 1 //\n// Result: 1 //\n",
         ""},
        {"strings need -type string",
         shader + "setAttr s.toneCurveFileName -type \"string\" \"a \\\"b\\\"\\n\";\n"
                  "getAttr s.tcvf;\nsetAttr s.tcvf \"c\";",
         made + "// Result: a \"b\"\n //\n",
         "// Error: line 4: The string attribute s.toneCurveFileName needs its value as -type "
         "\"string\" \"TEXT\". //\n",
         false},
        {"hard limits clamp with a warning; soft limits do not",
         shader + "setAttr s.Contrast 5;\ngetAttr s.Contrast;\nsetAttr s.Gamma -1;\n"
                  "getAttr s.Gamma;\nsetAttr s.DiffuseColor 2 0.5 -1;\ngetAttr s.DiffuseColor;\n"
                  "setAttr s.exposureValue 40;\ngetAttr s.exposureValue;",
         made + "// Result: 1 //\n// Result: 0 //\n// Result: 1 0.5 0 //\n// Result: 40 //\n",
         "// Warning: line 2: Value 5 is above the maximum 1 of s.Contrast; clamped to it. //\n"
         "// Warning: line 4: Value -1 is below the minimum 0 of s.Gamma; clamped to it. //\n"
         "// Warning: line 6: Value 2 is above the maximum 1 of s.DiffuseColorR; clamped to it. "
         "//\n"
         "// Warning: line 6: Value -1 is below the minimum 0 of s.DiffuseColorB; clamped to it. "
         "//\n"},
        {"not writable", shader + "setAttr s.luminance 0;", made,
         "// Error: line 2: The attribute 's.luminance' is not writable. //\n", false},
        {"curveTable is not writable by hand", shader + "setAttr s.curveTable 5;", made,
         "// Error: line 2: The attribute 's.curveTable' is not writable. //\n", false},
        {"wrong value count", shader + "setAttr s.DiffuseColor 1 1;", made,
         "// Error: line 2: The attribute s.DiffuseColor takes 3 values, not 2. //\n", false},
        {"no value", shader + "setAttr s.Gamma;", made,
         "// Error: line 2: The attribute s.Gamma takes 1 value, not 0. //\n", false},
        {"wrong kind of value", shader + "setAttr s.Gamma abc;", made,
         "// Error: line 2: Invalid argument \"abc\": expected a number //\n", false},
        {"too large for a float", shader + "setAttr s.exposureValue 1e300;", made,
         "// Error: line 2: Value 1e300 is too large for the float attribute s.exposureValue. "
         "//\n",
         false},
        {"not a boolean", shader + "setAttr s.ShaderOn maybe;", made,
         "// Error: line 2: Invalid argument \"maybe\": expected a boolean //\n", false},
        {"a type that does not fit", shader + "setAttr s.DiffuseColor -type long2 1 1;", made,
         "// Error: line 2: The type \"long2\" does not fit s.DiffuseColor, a compound of 3 "
         "values (-type \"float3\"). //\n",
         false},
        {"unknown node and attribute",
         shader + "catch \"getAttr nobody.Gamma\";\ngetAttr s.nothing;", made + "// Result: 1 //\n",
         "// Error: line 2: No object matches name: nobody.Gamma //\n"
         "// Error: line 3: No object matches name: s.nothing //\n",
         false},
        {"an unterminated string runs nothing", shader + "setAttr s.Gamma 1;\nprint \"abc;", "",
         "// Error: line 3, column 7: Unterminated string //\n", false},
    };
    for (const Case& c : cases)
        check(c, kLoadAll);
}

TEST_F(Attributes, IntegersAndConnections) {
    const Case cases[] = {
        {"integers must be written as such and fit",
         "createNode QEL_radiosityGlobals -n g;\nsetAttr g.MaxShootCount 70;\n"
         "getAttr g.MaxShootCount;\nsetAttr g.HdriLightSlice 0;\n"
         "getAttr g.HdriLightSlice;\ncatch \"setAttr g.MaxShootCount 1.5\";\n"
         "setAttr g.MaxShootCount 99999999999;",
         "// Result: g //\n// Result: 70 //\n// Result: 4 //\n// Result: 1 //\n",
         "// Warning: line 4: Value 0 is below the minimum 4 of g.HdriLightSlice; clamped to it. "
         "//\n"
         "// Error: line 6: Invalid argument \"1.5\": expected an integer //\n"
         "// Error: line 7: Integer out of range: 99999999999 //\n",
         false},
        {"a connected destination, or a child of one, is refused",
         "createNode QEL_floatTexture -n t;\ncreateNode QEL_fluxSurface -n s;\n"
         "connectAttr t.outColor s.InputEnergy;\n"
         "catch \"setAttr s.InputEnergy 1 1 1\";\nsetAttr s.InputEnergyR 1;",
         "// Result: t //\n// Result: s //\n// Result: 1 //\n",
         "// Error: line 4: The attribute 's.InputEnergy' is connected: its value comes from its "
         "source. //\n"
         "// Error: line 5: The attribute 's.InputEnergyR' is connected: its value comes from its "
         "source. //\n",
         false},
        {"getAttr pulls through the texture and computes outColor",
         "createNode QEL_floatTexture -n t;\ncreateNode QEL_fluxSurface -n s;\n"
         "connectAttr t.outColor s.InputEnergy;\nsetAttr t.energy 0.5 0.5 0.5;\n"
         "getAttr s.InputEnergy;\nsetAttr s.Gamma 1;\nsetAttr s.illuminance 0;\n"
         "getAttr s.outColor;\nsetAttr s.ReferenceEnergy 1;\ngetAttr s.outColorG;\n"
         "setAttr t.floatTexture 0;\nsetAttr s.DiffuseColor 0.5 0.5 0.5;\n"
         "getAttr s.outColor;",
         "// Result: t //\n// Result: s //\n// Result: 0.5 0.5 0.5 //\n// Result: 0.5 0.5 0.5 //\n"
         "// Result: 0.25 //\n// Result: 0.5 0.5 0.5 //\n",
         ""},
        {"a compound built child by child, of a float and an int (the host's kInt)",
         "loadPlugin qelHostApiNodes;\ncreateNode qelApiNode -n n;\ngetAttr n.pair;\n"
         "setAttr n.pairB 7;\ncatch \"setAttr n.pairB 0.5\";\ngetAttr n.pair;",
         "// Result: qelHostApiNodes //\n// Result: n //\n// Result: 1 2 //\n// Result: 1 //\n"
         "// Result: 1 7 //\n",
         "// Error: line 5: Invalid argument \"0.5\": expected an integer //\n"},
    };
    for (const Case& c : cases)
        check(c, kLoadAll);
}

// qelSelfReader (self_reading_plugin.cpp): its compute reads the plug it is computing, as `how`
// chooses, and keeps the read's status and value. The plug has no value until that compute
// gives it one: the read fails (kFailure, 1) rather than pass the old value off as current.
TEST_F(Attributes, AComputeReadingItsOwnPlugGetsNoValue) {
    const std::string setup = "loadPlugin qelSelfReader;\ncreateNode qelSelfReader -n r;\n"
                              "setAttr r.input 3;\n";
    const std::string reads = "getAttr r.output;\ngetAttr r.readStatus;\ngetAttr r.readValue;";
    const std::string failedRead = "// Result: 6 //\n// Result: 1 //\n// Result: -1 //\n";
    const Case cases[] = {
        {"getAttr run by the compute", reads, failedRead,
         "// Error: line 1: Cannot get r.output while its value is being computed: a compute "
         "cannot read the plug it computes, nor one that waits on it. //\n",
         false},
        {"MPlug::getValue", "setAttr r.how 1;\n" + reads, failedRead, ""},
        {"the data block's inputValue", "setAttr r.how 2;\n" + reads, failedRead, ""},
    };
    for (const Case& c : cases)
        check(c, setup);
}

using Language = BatchTest;

TEST_F(Language, ProceduresSourceAndErrors) {
    const Case cases[] = {
        {"comments, procedures, escapes",
         "/* a\nblock */ global proc greet() { print \"hi\\t\\\"there\\\"\\n\"; } // end\n"
         "greet;\ngreet();",
         "hi\t\"there\"\nhi\t\"there\"\n", ""},
        {"an unknown procedure", "print \"a\";\nnothing;\nprint \"b\";", "a",
         "// Error: line 2: Cannot find procedure \"nothing\". //\n", false},
        {"an unknown flag", "ls -bogus;", "", "// Error: line 1: Invalid flag: -bogus //\n", false},
        {"a syntax error runs nothing", "print \"a\";\nls -type;;\n}", "",
         "// Error: line 3, column 1: Syntax error near \"}\" //\n", false},
        {"a flag without its value", "createNode QEL_fluxSurface -n;", "",
         "// Error: line 1: Flag -n needs a value //\n", false},
        {"the product's scripts are found by name (MAYA_SCRIPT_PATH)",
         "QEL_registAutoLoadQelNodeScript;\nsource \"AEQEL_floatTextureTemplate.mel\";\n"
         "AEQEL_floatTextureTemplate;",
         "", ""},
    };
    for (const Case& c : cases)
        check(c);
}

// An exception other than the language's own, from any command (the host's, a tool's, one a
// plug-in runs), is that command's error: the script goes on as after any error, and the host
// keeps running.
TEST_F(Language, ExceptionsFromCommandsAreTheirErrors) {
    std::ostringstream out, err;
    Session session(out, err);
    mel::Interpreter& in = session.interpreter();
    in.registerCommand("throwsStd", mel::CommandSpec{},
                       [](const mel::CommandArgs&, mel::Interpreter&) -> mel::CommandResult {
                           throw std::runtime_error("disk on fire");
                       });
    in.registerCommand(
        "throwsInt", mel::CommandSpec{},
        [](const mel::CommandArgs&, mel::Interpreter&) -> mel::CommandResult { throw 7; });
    in.registerCommand("runsAsAPlugin", mel::CommandSpec{},
                       [](const mel::CommandArgs&, mel::Interpreter&) {
                           const MStatus s = MGlobal::executeCommand("throwsInt");
                           return mel::CommandResult::ok(mel::Value::ofInt(s ? 1 : 0));
                       });
    EXPECT_FALSE(session.runCommands("throwsStd;"));
    EXPECT_FALSE(session.runCommands("throwsInt;"));
    (void)session.runCommands("runsAsAPlugin;");
    EXPECT_TRUE(session.runCommands("print \"on\\n\";"));
    EXPECT_NE(out.str().find("on\n"), std::string::npos) << out.str();
    EXPECT_NE(err.str().find("throwsStd failed: disk on fire //\n"), std::string::npos);
    EXPECT_NE(err.str().find("throwsInt failed with an exception of unknown type. //\n"),
              std::string::npos);
}

} // namespace
} // namespace qel::batch

// What is saved reopens: every kind of value (infinity, NaN and -0 included), names and
// compound types are written in forms the reader takes back to the same value, and a failed
// open puts back exactly the scene that was open.
#include "batch_test_support.h"

#include <filesystem>

namespace qel::batch {
namespace {

using testing_support::BatchTest;
using testing_support::Case;
using testing_support::kLoadAll;

using SceneValues = BatchTest;

const std::string kLoadKinds = "loadPlugin -qt qelValueKinds;\n";

// Values at the edges of every kind, set by script.
const std::string kEdges = "createNode qelValueKinds -n v;\n"
                           "setAttr v.boolA on;\n"
                           "setAttr v.byteA 255;\n"
                           "setAttr v.byteLimited 250;\n"
                           "setAttr v.charA -128;\n"
                           "setAttr v.shortA 40000;\n"
                           "setAttr v.shortLimited -5;\n"
                           "setAttr v.longA -2147483648;\n"
                           "setAttr v.intLimited 0;\n"
                           "setAttr v.floatA \"-nan\";\n"
                           "setAttr v.floatLimited \"-inf\";\n"
                           "setAttr v.doubleA \"inf\";\n"
                           "setAttr v.doubleLimited nan;\n"
                           "setAttr v.stringA -type \"string\" \"tab\\there \\\"q\\\" \\\\\";\n"
                           "setAttr v.pair -type \"float2\" -0 3.4028235e+38;\n"
                           "setAttr v.many -type \"double12\" 1.5 \"-inf\" 3 1 nan 2.5 -7 0 0.1 "
                           "\"-nan\" 2147483647 yes;\n"
                           "setAttr v.source 1e-300;\n"
                           "createNode qelValueKinds -n w;\n"
                           "setAttr w.floatA inf;\n"
                           "setAttr w.doubleA -0;\n"
                           "setAttr w.source 5e-324;\n";

const std::string kEdgesFile =
    "//Maya ASCII qelhost scene\n"
    "//Name: f.ma\n"
    "requires \"qelValueKinds\" \"1.0\";\n"
    "createNode qelValueKinds -n \"v\";\n"
    "\tsetAttr \".boolA\" 1;\n"
    "\tsetAttr \".byteA\" 255;\n"
    "\tsetAttr \".byteLimited\" 200;\n"
    "\tsetAttr \".charA\" -128;\n"
    "\tsetAttr \".shortA\" 32767;\n"
    "\tsetAttr \".shortLimited\" -5;\n"
    "\tsetAttr \".longA\" -2147483648;\n"
    "\tsetAttr \".intLimited\" 1;\n"
    "\tsetAttr \".floatA\" \"-nan\";\n"
    "\tsetAttr \".floatLimited\" -1;\n"
    "\tsetAttr \".doubleA\" \"inf\";\n"
    "\tsetAttr \".doubleLimited\" \"nan\";\n"
    "\tsetAttr \".stringA\" -type \"string\" \"tab\\there \\\"q\\\" \\\\\";\n"
    "\tsetAttr \".pair\" -type \"float2\" -0 3.4028235e+38;\n"
    "\tsetAttr \".many\" -type \"double12\" 1.5 \"-inf\" 3 1 \"nan\" 2.5 -7 0 0.1 \"-nan\" "
    "2147483647 1;\n"
    "\tsetAttr \".source\" 1e-300;\n"
    "createNode qelValueKinds -n \"w\";\n"
    "\tsetAttr \".floatA\" \"inf\";\n"
    "\tsetAttr \".doubleA\" -0;\n"
    "\tsetAttr \".source\" 5e-324;\n"
    "// End of f.ma\n";

TEST_F(SceneValues, EveryKindOfValueIsWrittenAsItReadsBack) {
    const auto saved = run(kEdges + "file -rename f.ma;\nfile -save;", kLoadKinds);
    ASSERT_TRUE(saved.ok) << saved.err;
    EXPECT_EQ(saved.err,
              "// Warning: line 4: Value 250 is above the maximum 200 of v.byteLimited; clamped "
              "to it. //\n"
              "// Warning: line 6: Value 40000 is above the maximum 32767 that v.shortA holds; "
              "clamped to it. //\n"
              "// Warning: line 9: Value 0 is below the minimum 1 of v.intLimited; clamped to "
              "it. //\n"
              "// Warning: line 11: Value -inf is below the minimum -1 of v.floatLimited; "
              "clamped to it. //\n");
    EXPECT_EQ(read("f.ma"), kEdgesFile);

    // Reopened in a fresh session, the values are those set; saved again, the same bytes.
    check({"reopened",
           "file -open f.ma;\ngetAttr v.floatA;\ngetAttr v.doubleA;\ngetAttr v.doubleLimited;\n"
           "getAttr v.pair;\ngetAttr v.many;\ngetAttr v.source;\ngetAttr w.doubleA;\n"
           "getAttr w.source;\ngetAttr v.stringA;\nfile -save;",
           "// Result: f.ma //\n// Result: -nan //\n// Result: inf //\n// Result: nan //\n"
           "// Result: -0 3.4028235e+38 //\n"
           "// Result: 1.5 -inf 3 1 nan 2.5 -7 0 0.1 -nan 2147483647 1 //\n"
           "// Result: 1e-300 //\n// Result: -0 //\n// Result: 5e-324 //\n"
           "// Result: tab\there \"q\" \\ //\n// Result: f.ma //\n",
           ""});
    EXPECT_EQ(read("f.ma"), kEdgesFile);
}

// Whatever the scene holds, a failed open puts it back as it was: saved before and after, the
// bytes are the same. An input keeps the last value its connection gave it (here an overflow
// to infinity) after the source is gone.
TEST_F(SceneValues, AFailedOpenRestoresExactlyWhatWasThere) {
    write("two.ma", "//Maya ASCII qelhost scene\n"
                    "requires \"QEL_radiosityGlobals\" \"1.0\";\n"
                    "createNode QEL_radiosityGlobals -n g1;\n"
                    "createNode QEL_radiosityGlobals -n g2;\n"
                    "// End of two.ma\n");
    const std::string before = kEdges +
                               "createNode qelValueKinds -n src;\n"
                               "connectAttr src.scaled w.doubleA;\n"
                               "setAttr src.source 1e308;\ngetAttr w.doubleA;\ndelete src;\n"
                               "createNode qelValueKinds -n fed;\n"
                               "connectAttr v.pair fed.pair;\n"
                               "file -rename f.ma;\nfile -save;\n";
    const auto first = run(before, kLoadAll + kLoadKinds);
    ASSERT_TRUE(first.ok) << first.err;
    const std::string saved = read("f.ma");
    EXPECT_NE(saved.find("\tsetAttr \".doubleA\" \"inf\";\n\tsetAttr \".source\" 5e-324;"),
              std::string::npos)
        << saved;
    std::filesystem::remove(root_ / "f.ma");
    const auto restored =
        run(before + "catch \"file -open two.ma\";\nfile -save;\nls;", kLoadAll + kLoadKinds);
    EXPECT_NE(restored.err.find("(the scene open before is restored) //\n"), std::string::npos)
        << restored.err;
    EXPECT_EQ(restored.err.find("restoring it failed"), std::string::npos) << restored.err;
    EXPECT_NE(restored.out.find("// Result: v w fed //\n"), std::string::npos) << restored.out;
    EXPECT_EQ(read("f.ma"), saved);
}

// A plug-in's name is its file name without the suffix, whatever that holds: `requires`
// carries it, and the file opens again with the plug-in found by that name.
TEST_F(SceneValues, AnyPluginNameIsRequiredAsItIsFound) {
    for (const std::string name : {"-up", "..", "a \"b\" c", "tab\tnew\nline"}) {
        const std::filesystem::path folder = root_ / "plugins";
        std::filesystem::create_directories(folder);
        const std::filesystem::path file = folder / (name + ".so");
        std::filesystem::copy_file(QEL_PLUGIN_DIR "/QEL_upstreamNodes.so", file);
        std::string literal = "\"";
        for (const char c : file.string())
            literal += c == '"'    ? "\\\""
                       : c == '\t' ? "\\t"
                       : c == '\n' ? "\\n"
                                   : std::string(1, c);
        literal += "\"";
        const auto saved = run("loadPlugin " + literal +
                               ";\ncreateNode qelRelay -n a;\nsetAttr a.inputA 1 2 3;\n"
                               "file -rename s.ma;\nfile -save;");
        ASSERT_TRUE(saved.ok) << name << "\n" << saved.err;
        setenv("MAYA_PLUG_IN_PATH", folder.c_str(), 1);
        check({"reopened with the plug-in found by its name", "file -open s.ma;\ngetAttr a.inputA;",
               "// Result: s.ma //\n// Result: 1 2 3 //\n", ""});
        unsetenv("MAYA_PLUG_IN_PATH");
        std::filesystem::remove_all(folder);
    }
}

} // namespace
} // namespace qel::batch

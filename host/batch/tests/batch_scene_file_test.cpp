// Scene files: what a save holds, that reopening restores it, and that a bad file or a failed
// rebuild leaves the scene that was open as it was.
#include "batch_test_support.h"

#include <sys/stat.h>

namespace qel::batch {
namespace {

using testing_support::BatchTest;
using testing_support::Case;
using testing_support::kLoadAll;

using SceneFiles = BatchTest;

const std::string kBuild =
    "createNode QEL_floatTexture -n tex;\ncreateNode QEL_fluxSurface -n shader;\n"
    "connectAttr tex.outColor shader.InputEnergy;\nsetAttr tex.floatTexture 0;\n"
    "setAttr shader.Gamma 1.7;\nsetAttr shader.WhiteBalance 1 0.9 0.8;\n"
    "setAttr shader.useHDRShopToneCurve 1;\n"
    "setAttr shader.toneCurveFileName -type \"string\" \"C:\\\\curves\\\\\\\"film\\\".tcv\";\n"
    "createNode QEL_radiosityGlobals -n globals;\nsetAttr globals.MaxShootCount 80;\n"
    "setAttr globals.Interval 2;\ngetAttr shader.outColor;\n";

TEST_F(SceneFiles, SaveHoldsStorableValuesAndReopenRestoresThem) {
    const auto saved =
        run(kBuild + "file -rename \"scene.ma\";\nfile -save -type \"mayaAscii\";", kLoadAll);
    ASSERT_TRUE(saved.ok) << saved.err;
    EXPECT_EQ(read("scene.ma"), "//Maya ASCII qelhost scene\n"
                                "//Name: scene.ma\n"
                                "requires \"QEL_fluxSurface\" \"1.0\";\n"
                                "requires \"QEL_upstreamNodes\" \"1.0\";\n"
                                "requires \"QEL_radiosityGlobals\" \"1.0\";\n"
                                "createNode QEL_floatTexture -n \"tex\";\n"
                                "\tsetAttr \".floatTexture\" 0;\n"
                                "createNode QEL_fluxSurface -n \"shader\";\n"
                                "\tsetAttr \".Gamma\" 1.7;\n"
                                "\tsetAttr \".WhiteBalance\" -type \"float3\" 1 0.9 0.8;\n"
                                "\tsetAttr \".useHDRShopToneCurve\" 1;\n"
                                "\tsetAttr \".toneCurveFileName\" -type \"string\" "
                                "\"C:\\\\curves\\\\\\\"film\\\".tcv\";\n"
                                "createNode QEL_radiosityGlobals -n \"globals\";\n"
                                "\tsetAttr \".Interval\" 2;\n"
                                "\tsetAttr \".MaxShootCount\" 80;\n"
                                "connectAttr \"tex.outColor\" \"shader.InputEnergy\";\n"
                                "// End of scene.ma\n");

    // A fresh session: the plug-ins are loaded from the requires lines.
    check({"reopened",
           "file -f -open scene.ma;\nls;\ngetAttr shader.Gamma;\ngetAttr shader.WhiteBalance;\n"
           "getAttr shader.tcvf;\ngetAttr tex.floatTexture;\ngetAttr globals.Interval;\n"
           "getAttr shader.curveTable;\nsetAttr tex.energy 2 2 2;\ngetAttr shader.outColor;\n"
           "file -q -sn;\nfile -f -new;\nls;\nfile -q -sceneName;",
           "// Result: scene.ma //\n// Result: tex shader globals //\n// Result: 1.7 //\n"
           "// Result: 1 0.9 0.8 //\n// Result: C:\\curves\\\"film\".tcv //\n// Result: 0 //\n"
           "// Result: 2 //\n// Result: 0 //\n// Result: 1 1 1 //\n// Result: scene.ma //\n"
           "// Result:  //\n// Result:  //\n",
           ""});
}

// Each bad file is refused with its line; the scene open before it is untouched.
TEST_F(SceneFiles, BadFilesChangeNothing) {
    const std::string head = "//Maya ASCII qelhost scene\n";
    const std::string tail = "// End of x.ma\n";
    struct Bad {
        const char* what;
        std::string text;
        const char* message;
    };
    const Bad bad[] = {
        {"not a scene file", "createNode qelRelay -n a;\n" + tail,
         "line 1: Not a scene file: the first line is not \"//Maya ASCII ...\""},
        {"cut inside a statement", head + "createNode qelRelay -n a;\n\tsetAttr \".inputA\" 1 2",
         "line 3: The file ends early, inside a statement"},
        {"cut inside a value", head + "createNode qelRelay -n a;\n\tsetAttr \".b\" (\"x\" +\n",
         "line 3: The file ends early, inside a value"},
        {"cut inside a string", head + "createNode qelRelay -n \"a", "line 2: The file ends early"},
        {"unterminated string", head + "createNode qelRelay -n \"a;\n" + tail,
         "line 2: Unterminated string"},
        {"unknown statement", head + "evalDeferred \"quit\";\n" + tail,
         "line 2: Unexpected statement \"evalDeferred\""},
        {"a parenthesised value that is no joined strings",
         head + "createNode qelRelay -n a;\nsetAttr \".b\" -type \"string\" (\"x\" + 2);\n" + tail,
         "line 3: A value in parentheses must be strings joined by '+'"},
        {"select of a node the file does not create", head + "select -ne a;\n" + tail,
         "line 2: select names a, a node the file does not create"},
        {"a parent the file does not create", head + "createNode transform -n b -p a;\n" + tail,
         "line 2: createNode -p names a, a node not created before"},
        {"the same name under the same parent",
         head +
             "createNode transform -n a;\ncreateNode mesh -n s -p a;\n"
             "createNode mesh -n s -p a;\n" +
             tail,
         "line 4: A second node named s"},
        {"procedure", head + "global proc p() { }\n" + tail,
         "line 2: A scene file holds no procedures"},
        {"a path where a plug-in name belongs", head + "requires \"/tmp/evil\" \"1.0\";\n" + tail,
         "line 2: Not a plug-in name: \"/tmp/evil\""},
        {"createNode without a name", head + "createNode qelRelay;\n" + tail,
         "line 2: createNode needs -n NAME in a scene file"},
        {"the same name twice",
         head + "createNode qelRelay -n a;\ncreateNode qelRelay -n a;\n" + tail,
         "line 3: A second node named a"},
        {"setAttr before any node", head + "setAttr \".inputA\" 1 1 1;\n" + tail,
         "line 2: setAttr \".inputA\" before any createNode"},
        {"unknown attribute", head + "createNode qelRelay -n a;\nsetAttr \".nothing\" 1;\n" + tail,
         "line 3: No attribute a.nothing"},
        {"not storable", head + "createNode QEL_fluxSurface -n s;\nsetAttr \".crvt\" 7;\n" + tail,
         "line 3: The attribute s.crvt is not storable"},
        {"wrong value count",
         head + "createNode qelRelay -n a;\n\n\tsetAttr \".inputA\" -type float3 1 2;\n" + tail,
         "line 4: The attribute a.inputA takes 3 values, not 2."},
        {"connection to a node not in the file",
         head + "createNode qelRelay -n a;\nconnectAttr a.outColor b.inputA;\n" + tail,
         "line 3: connectAttr names b, a node the file does not create"},
        {"connection into an output",
         head +
             "createNode qelRelay -n a;\ncreateNode qelRelay -n b;\n"
             "connectAttr a.outColor b.outColor;\n" +
             tail,
         "line 4: The attribute b.outColor cannot be connected"},
        {"connection between attributes of different shapes",
         head +
             "createNode qelRelay -n a;\ncreateNode qelRelay -n b;\n"
             "connectAttr a.outColorR b.inputA;\n" +
             tail,
         "line 4: The attributes are not compatible: a.outColorR -> b.inputA //"},
    };
    const std::string before = "createNode qelRelay -n keep;\nsetAttr keep.inputA 1 2 3;\n";
    for (const Bad& b : bad) {
        write("x.ma", b.text);
        const auto r = run("file -f -open x.ma;", kLoadAll + before);
        EXPECT_FALSE(r.ok) << b.what;
        EXPECT_EQ(r.out, "") << b.what;
        const std::string prefix =
            "// Error: line 1: Scene file \"x.ma\" " + std::string(b.message);
        EXPECT_EQ(r.err.substr(0, prefix.size()), prefix) << b.what << "\n" << r.err;
    }
    // After a refused open the scene answers as before.
    write("x.ma", head + "createNode qelRelay -n a;\nsetAttr \".nothing\" 1;\n" + tail);
    check({"scene kept", "catch \"file -f -open x.ma\";\nls;\ngetAttr keep.inputA;\nfile -q -sn;",
           "// Result: 1 //\n// Result: keep //\n// Result: 1 2 3 //\n// Result:  //\n",
           "// Error: line 1: Scene file \"x.ma\" line 3: No attribute a.nothing //\n"},
          kLoadAll + before);
    check({"a file that cannot be read", "file -f -open absent.ma;", "",
           "// Error: line 1: Cannot read the scene file \"absent.ma\": No such file or "
           "directory. //\n",
           false});
    std::filesystem::create_directories(root_ / "folder.ma");
    check({"a folder", "file -f -open folder.ma;", "",
           "// Error: line 1: Cannot read the scene file \"folder.ma\": Is a directory. //\n",
           false});
}

// The file is sound but building it fails part way (a second settings node is refused by its
// creator): the scene open before comes back, values that are not stored included.
TEST_F(SceneFiles, FailedRebuildRestoresThePreviousScene) {
    write("two.ma", "//Maya ASCII qelhost scene\n"
                    "requires \"QEL_radiosityGlobals\" \"1.0\";\n"
                    "createNode QEL_radiosityGlobals -n g1;\n"
                    "createNode QEL_radiosityGlobals -n g2;\n"
                    "// End of two.ma\n");
    const std::string before =
        "createNode QEL_floatTexture -n tex;\ncreateNode QEL_fluxSurface -n shader;\n"
        "connectAttr tex.outColor shader.InputEnergy;\nsetAttr shader.Gamma 3;\n"
        "qelToneCurve -load \"" QEL_EXAMPLES_DIR "/tone_curves/film.tcv\" -node shader;\n"
        "createNode QEL_radiosityGlobals -n mine;\nfile -rename before.ma;\n";
    check({"restored",
           "catch \"file -f -open two.ma\";\nls;\ngetAttr shader.Gamma;\n"
           "getAttr shader.curveTable;\nfile -q -sn;\nlistConnections;",
           "\n\n###### QEL_WARNING_MESSAGE BEGIN ###### -from QEL_radiosityGlobals-\n"
           "    QEL_radiosityGlobals already exists. Not create.\n"
           "###### QEL_WARNING_MESSAGE END ######\n\n"
           "// Result: 1 //\n// Result: tex shader mine //\n// Result: 3 //\n// Result: 1 //\n"
           "// Result: before.ma //\n",
           "// Error: line 1: Scene file \"two.ma\" line 4: The creator of QEL_radiosityGlobals "
           "made no node. (the scene open before is restored) //\n"
           "// Error: line 6: listConnections needs a node or plug name (this host has no "
           "selection). //\n",
           false},
          kLoadAll + before);
}

// Building a file fails, and so does putting the scene before back: one of its nodes' creators
// now refuses. Every other node comes back with its values and connections, unknown nodes
// included; the error names what was lost, and the scene is no longer the file it came from,
// so that a plain save cannot write the rest over that file.
TEST_F(SceneFiles, FailedRestoreKeepsTheRestAndLeavesTheFileAlone) {
    const std::string before = "//Maya ASCII qelhost scene\n"
                               "//Name: before.ma\n"
                               "requires \"qelPickyNodes\" \"1.0\";\n"
                               "requires \"QEL_upstreamNodes\" \"1.0\";\n"
                               "requires \"mystery\" \"2.0\";\n"
                               "createNode qelPicky -n \"p\";\n"
                               "\tsetAttr \".level\" 2;\n"
                               "createNode mysteryType -n \"u\";\n"
                               "\tsetAttr \".weight\" 4;\n"
                               "createNode qelRelay -n \"a\";\n"
                               "\tsetAttr \".inputA\" -type \"float3\" 1 2 3;\n"
                               "createNode qelRelay -n \"b\";\n"
                               "connectAttr \"a.outColor\" \"b.inputA\";\n"
                               "connectAttr \"a.outColor\" \"p.tint\";\n"
                               "connectAttr \"u.out\" \"b.inputB\";\n"
                               "// End of before.ma\n";
    write("before.ma", before);
    write("other.ma", "//Maya ASCII qelhost scene\nrequires \"qelPickyNodes\" \"1.0\";\n"
                      "createNode qelPicky -n \"q\";\n// End of other.ma\n");
    std::ostringstream out, err;
    {
        Session session(out, err);
        ASSERT_TRUE(session.runCommands("file -open before.ma;")) << err.str();
        out.str("");
        err.str("");
        setenv("QEL_PICKY_REFUSES", "1", 1);
        const bool ok = session.runCommands(
            "catch(`file -open other.ma`);\nls;\ngetAttr a.inputA;\ngetAttr u.weight;\n"
            "listConnections -c 1 -p 1 b;\nfile -q -sn;\ncatch(`file -save`);\n"
            "file -rename after.ma;\nfile -save;\ncreateNode qelRelay -n p;");
        unsetenv("QEL_PICKY_REFUSES");
        EXPECT_TRUE(ok); // every error is caught
    }
    EXPECT_EQ(out.str(), "// Result: 1 //\n// Result: u a b //\n// Result: 1 2 3 //\n"
                         "// Result: 4 //\n"
                         "// Result: b.inputA a.outColor b.inputB u.out //\n// Result:  //\n"
                         "// Result: 1 //\n// Result: after.ma //\n// Result: after.ma //\n"
                         "// Result: p //\n");
    EXPECT_EQ(err.str(),
              "// Error: line 1: Scene file \"other.ma\" line 3: The creator of qelPicky made no "
              "node. The scene open before could not be put back whole; lost: the node p "
              "(qelPicky) with its values and connections: The creator of qelPicky made no node. "
              "The scene is no longer \"before.ma\": it is untitled, so that saving cannot write "
              "what is left over that file (file -rename NAME, then file -save, saves it "
              "elsewhere). //\n"
              "// Error: line 7: The scene has no file name yet: use file -rename first. //\n");
    EXPECT_EQ(read("before.ma"), before);
    // What is left, saved elsewhere: the file's statements but the lost node's.
    std::string left = before;
    for (const std::string lost : {"createNode qelPicky -n \"p\";\n\tsetAttr \".level\" 2;\n",
                                   "connectAttr \"a.outColor\" \"p.tint\";\n"})
        left.erase(left.find(lost), lost.size());
    EXPECT_EQ(read("after.ma"), left);
}

// A node's connection to itself, a plain one and an array's output element into its own
// input, is read, made, put back after a failed open and saved like any other.
TEST_F(SceneFiles, ConnectionsOfANodeToItselfAreKept) {
    const std::string load = "loadPlugin qelValueKinds;\nloadPlugin qelHostArrayNodes;\n"
                             "loadPlugin QEL_radiosityGlobals;\n";
    const std::string make = "createNode qelValueKinds -n v;\nsetAttr v.source 2;\n"
                             "connectAttr v.scaled v.doubleA;\ncreateNode qelArrayNode -n n;\n"
                             "setAttr n.values[0] 1.5;\nconnectAttr n.doubled[0] n.values[1];\n";
    const std::string saved = "//Maya ASCII qelhost scene\n"
                              "//Name: self.ma\n"
                              "requires \"qelValueKinds\" \"1.0\";\n"
                              "requires \"qelHostArrayNodes\" \"1.0\";\n"
                              "createNode qelValueKinds -n \"v\";\n"
                              "\tsetAttr \".source\" 2;\n"
                              "createNode qelArrayNode -n \"n\";\n"
                              "\tsetAttr \".values[0]\" 1.5;\n"
                              "connectAttr \"v.scaled\" \"v.doubleA\";\n"
                              "connectAttr \"n.doubled[0]\" \"n.values[1]\";\n"
                              "// End of self.ma\n";
    ASSERT_TRUE(run(make + "file -rename self.ma;\nfile -save;", load).ok);
    ASSERT_EQ(read("self.ma"), saved);
    write("two.ma", "//Maya ASCII qelhost scene\n"
                    "createNode QEL_radiosityGlobals -n g1;\n"
                    "createNode QEL_radiosityGlobals -n g2;\n// End of two.ma\n");
    const std::string asked = "listConnections -c 1 -p 1 v;\nlistConnections -c 1 -p 1 n;\n"
                              "getAttr v.doubleA;\ngetAttr n.sum;\n";
    const std::string answers = "// Result: v.scaled v.doubleA v.doubleA v.scaled //\n"
                                "// Result: n.doubled[0] n.values[1] n.values[1] n.doubled[0] //\n"
                                "// Result: 20 //\n// Result: 4.5 //\n";
    const std::string globals = "\n\n###### QEL_WARNING_MESSAGE BEGIN ###### -from "
                                "QEL_radiosityGlobals-\n"
                                "    QEL_radiosityGlobals already exists. Not create.\n"
                                "###### QEL_WARNING_MESSAGE END ######\n\n// Result: 1 //\n";
    const Case cases[] = {
        {"reopened, and saved again",
         "file -open self.ma;\n" + asked + "file -rename again.ma;\nfile -save;",
         "// Result: self.ma //\n" + answers + "// Result: again.ma //\n// Result: again.ma //\n",
         ""},
        {"put back after a failed open: made by commands",
         make + "catch(`file -open two.ma`);\n" + asked,
         "// Result: v //\n// Result: n //\n" + globals + answers,
         "// Error: line 7: Scene file \"two.ma\" line 3: The creator of QEL_radiosityGlobals "
         "made no node. (the scene open before is restored) //\n"},
        {"put back after a failed open: opened from the file, then saved",
         "file -open self.ma;\ncatch(`file -open two.ma`);\n" + asked +
             "file -rename again.ma;\nfile -save;",
         "// Result: self.ma //\n" + globals + answers +
             "// Result: again.ma //\n// Result: again.ma //\n",
         "// Error: line 2: Scene file \"two.ma\" line 3: The creator of QEL_radiosityGlobals "
         "made no node. (the scene open before is restored) //\n"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(root_ / "again.ma");
        check(c, load);
        if (c.script.find("again.ma") != std::string::npos) {
            EXPECT_EQ(read("again.ma"), saved) << c.what;
        }
    }
}

TEST_F(SceneFiles, SavingNeverLosesWhatWasThere) {
    write("kept.ma", "old contents");
    std::filesystem::create_directories(root_ / "folder.ma");
    const Case cases[] = {
        {"no name yet", "file -save;", "",
         "// Error: line 1: The scene has no file name yet: use file -rename first. //\n", false},
        {"a folder in the way", "file -rename folder.ma;\nfile -save;", "// Result: folder.ma //\n",
         "// Error: line 2: Cannot save the scene to \"folder.ma\": it is a folder, not a "
         "regular file //\n",
         false},
        {"no such folder", "file -rename missing/kept.ma;\nfile -save;",
         "// Result: missing/kept.ma //\n",
         "// Error: line 2: Cannot save the scene to \"missing/kept.ma\": folder \"missing\": "
         "No such file or directory //\n",
         false},
        {"another format", "file -rename kept.ma;\nfile -save -type mayaBinary;",
         "// Result: kept.ma //\n",
         "// Error: line 2: Unsupported file type \"mayaBinary\": this host reads and writes "
         "\"mayaAscii\" only. //\n",
         false},
        {"two actions", "file -new -save;", "",
         "// Error: line 1: file takes one of -new, -rename NAME, -save, -open FILE or -query "
         "-sceneName. //\n",
         false},
        {"a name with a space, unquoted", "file -rename my scene.ma;", "",
         "// Error: line 1: file -rename takes one name, and \"scene.ma\" follows \"my\": a "
         "name with spaces needs quotes (file -rename \"my scene.ma\"). //\n",
         false},
        {"a name left over", "file -save kept.ma;", "",
         "// Error: line 1: file: \"kept.ma\" is left over: only -open takes a file name at the "
         "end (name the scene with -rename NAME). //\n",
         false},
    };
    for (const Case& c : cases)
        check(c, kLoadAll + "createNode qelRelay -n a;\n");
    EXPECT_EQ(read("kept.ma"), "old contents");
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(root_))
        ++entries;
    EXPECT_EQ(entries, 2u) << "a temporary file was left behind";
}

// Save replaces regular files only, as they were: read-only files, FIFOs, devices and
// folders are refused with the reason; a link is written through; the mode stays.
TEST_F(SceneFiles, SaveRefusesWhatIsNotAWritableFileAndKeepsWhatItReplaces) {
    namespace fs = std::filesystem;
    write("readonly.ma", "read-only contents");
    fs::permissions(root_ / "readonly.ma", fs::perms::owner_read | fs::perms::group_read);
    ASSERT_EQ(::mkfifo((root_ / "fifo.ma").c_str(), 0644), 0);
    write("private.ma", "private contents");
    fs::permissions(root_ / "private.ma", fs::perms::owner_read | fs::perms::owner_write);
    write("real.ma", "real contents");
    fs::create_symlink("real.ma", root_ / "link.ma");
    const Case cases[] = {
        {"read-only", "file -rename readonly.ma;\nfile -save;", "// Result: readonly.ma //\n",
         "// Error: line 2: Cannot save the scene to \"readonly.ma\": the file is read-only //\n",
         false},
        {"a FIFO", "file -rename fifo.ma;\nfile -save;", "// Result: fifo.ma //\n",
         "// Error: line 2: Cannot save the scene to \"fifo.ma\": it is a FIFO, not a regular "
         "file //\n",
         false},
        {"a device", "file -rename \"/dev/null\";\nfile -save;", "// Result: /dev/null //\n",
         "// Error: line 2: Cannot save the scene to \"/dev/null\": it is a device, not a regular "
         "file //\n",
         false},
        {"private", "file -rename private.ma;\nfile -save;",
         "// Result: private.ma //\n"
         "// Result: private.ma //\n",
         ""},
        {"a link", "file -rename link.ma;\nfile -save;",
         "// Result: link.ma //\n"
         "// Result: link.ma //\n",
         ""},
    };
    for (const Case& c : cases)
        check(c, kLoadAll + "createNode qelRelay -n a;\n");
    EXPECT_EQ(read("readonly.ma"), "read-only contents");
    EXPECT_EQ(fs::status(root_ / "readonly.ma").permissions(),
              fs::perms::owner_read | fs::perms::group_read);
    EXPECT_TRUE(fs::is_fifo(root_ / "fifo.ma"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(fs::status(root_ / "private.ma").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_NE(read("private.ma").find("createNode qelRelay"), std::string::npos);
    EXPECT_TRUE(fs::is_symlink(root_ / "link.ma"));
    EXPECT_NE(read("real.ma").find("createNode qelRelay"), std::string::npos);
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(root_))
        ++entries;
    EXPECT_EQ(entries, 5u) << "a temporary file was left behind";
}

// A plug-in whose file name is no identifier, or holds a dot, is named in `requires` as
// loadPlugin takes it, and the file opens again: while it is loaded, and found by that name.
TEST_F(SceneFiles, RequiresNamesThePluginAsLoadPluginTakesIt) {
    for (const std::string name : {"my-nodes", "QEL.nodes"}) {
        const std::filesystem::path folder = root_ / name;
        std::filesystem::create_directories(folder);
        std::filesystem::copy_file(QEL_PLUGIN_DIR "/QEL_upstreamNodes.so", folder / (name + ".so"));
        const std::string load = "loadPlugin \"" + (folder / (name + ".so")).string() + "\";\n";
        check({"saved and reopened while loaded",
               load + "createNode qelRelay -n a;\nsetAttr a.inputA 1 2 3;\nfile -rename s.ma;\n"
                      "file -save;\nfile -f -open s.ma;\ngetAttr a.inputA;",
               "// Result: " + name +
                   " //\n// Result: a //\n// Result: s.ma //\n// Result: s.ma //\n"
                   "// Result: s.ma //\n// Result: 1 2 3 //\n",
               ""});
        EXPECT_NE(read("s.ma").find("\nrequires \"" + name + "\" \"1.0\";\n"), std::string::npos)
            << read("s.ma");
        setenv("MAYA_PLUG_IN_PATH", folder.c_str(), 1);
        check({"found by that name",
               "file -open s.ma;\ngetAttr a.inputA;\nunloadPlugin \"" + name + "\";",
               "// Result: s.ma //\n// Result: 1 2 3 //\n",
               "// Error: line 3: Plug-in \"" + name +
                   "\" is in use: nodes of type qelRelay exist in the scene. //\n",
               false});
        check({"loadPlugin by that name",
               "loadPlugin \"" + name + "\";\nunloadPlugin \"" + name + "\";",
               "// Result: " + name + " //\n", ""});
        unsetenv("MAYA_PLUG_IN_PATH");
    }
}

// While a file opens, the commands plug-ins run (here the shader's creator hook) may look but
// not change the scene or its file: the file opens as written, or the scene before comes back
// whole.
TEST_F(SceneFiles, PluginCommandsCannotChangeTheSceneWhileItOpens) {
    write("s.ma", "//Maya ASCII qelhost scene\n"
                  "requires \"QEL_fluxSurface\" \"1.0\";\nrequires \"QEL_upstreamNodes\" \"1.0\";\n"
                  "createNode QEL_fluxSurface -n s;\ncreateNode qelRelay -n b;\n// End of s.ma\n");
    write("two.ma", "//Maya ASCII qelhost scene\n"
                    "createNode QEL_fluxSurface -n s;\ncreateNode QEL_radiosityGlobals -n g1;\n"
                    "createNode QEL_radiosityGlobals -n g2;\n// End of two.ma\n");
    write("before.ma", "left alone");
    const std::string refused = "// Error: line 1: The scene cannot be changed from a command "
                                "that a plug-in runs while a scene file opens. //\n";
    const std::string before = "createNode QEL_fluxSurface -n old;\nfile -rename before.ma;\n";
    auto hook = [](const std::string& body) {
        return "global proc QEL_registAutoLoadQelNodeScript() { " + body + " }\n";
    };
    const Case cases[] = {
        {"save over the file being left", hook("file -save;") + "file -open s.ma;\nls;",
         "// Result: s.ma //\n// Result: s b //\n", refused, false},
        {"rename, then save", hook("file -rename evil.ma;") + "file -open s.ma;\nfile -q -sn;",
         "// Result: s.ma //\n// Result: s.ma //\n", refused, false},
        {"take a name the file uses", hook("createNode qelRelay -n b;") + "file -open s.ma;\nls;",
         "// Result: s.ma //\n// Result: s b //\n", refused, false},
        {"clear or open", hook("file -f -new; file -open s.ma;") + "file -open s.ma;\nls;",
         "// Result: s.ma //\n// Result: s b //\n", refused, false},
        {"break the restore",
         hook("createNode QEL_fluxSurface -n old;") +
             "catch \"file -open two.ma\";\nls;\nfile -q -sn;",
         "\n\n###### QEL_WARNING_MESSAGE BEGIN ###### -from QEL_radiosityGlobals-\n"
         "    QEL_radiosityGlobals already exists. Not create.\n"
         "###### QEL_WARNING_MESSAGE END ######\n\n"
         "// Result: 1 //\n// Result: old //\n// Result: before.ma //\n",
         // Refused while the file is built, and again while the scene before is put back.
         refused + refused +
             "// Error: line 2: Scene file \"two.ma\" line 4: The creator of QEL_radiosityGlobals "
             "made no node. (the scene open before is restored) //\n"},
    };
    for (const Case& c : cases)
        check(c, kLoadAll + before);
    EXPECT_EQ(read("before.ma"), "left alone");
    EXPECT_FALSE(std::filesystem::exists(root_ / "evil.ma"));
}

// A creator whose commands create nodes whose creators create nodes stops at a bound.
TEST_F(SceneFiles, NestedCreationIsBounded) {
    std::ostringstream out, err;
    Session session(out, err);
    ASSERT_TRUE(session.runCommands(kLoadAll));
    session.interpreter().setMaxCallDepth(100000);
    // The innermost creator's createNode fails: an error shown for a plug-in fails the run.
    EXPECT_FALSE(session.runCommands("global proc QEL_registAutoLoadQelNodeScript() { createNode "
                                     "QEL_fluxSurface; }\ncreateNode QEL_fluxSurface -n top;"));
    EXPECT_NE(err.str().find("Error: line 1: Node creation nested deeper than 8 levels (a "
                             "creator's commands create nodes whose creators do the same)."),
              std::string::npos)
        << err.str();
    const mel::Evaluation all = session.interpreter().evaluate("ls -type QEL_fluxSurface");
    EXPECT_EQ(all.value.items().size(), 8u) << all.value.format();
}

// A float is refused only when single precision cannot hold it: FLT_MAX, as the writer spells
// it, reads back, and so does anything that rounds to it.
TEST_F(SceneFiles, FloatsUpToTheLargestSingleReopen) {
    struct Row {
        const char* written;
        const char* shown; // after single-precision rounding; null: refused
    };
    const Row rows[] = {
        {"3.4028235e+38", "3.4028235e+38"},
        {"-3.4028235e+38", "-3.4028235e+38"},
        {"3.40282356e38", "3.4028235e+38"}, // below the midpoint to the next power of two
        {"3.40282357e38", nullptr},         // above it: rounds to infinity
        {"1e39", nullptr},
    };
    for (const Row& r : rows) {
        const std::string value = r.written;
        const auto set = run("setAttr a.inputA " + value + " 1 2;\ngetAttr a.inputA;",
                             kLoadAll + "createNode qelRelay -n a;");
        EXPECT_EQ(set.ok, r.shown != nullptr) << value << "\n" << set.err;
        if (!r.shown) {
            EXPECT_EQ(set.err, "// Error: line 1: Value " + value +
                                   " is too large for the float attribute a.inputAR. //\n");
            continue;
        }
        EXPECT_EQ(set.out, "// Result: " + std::string(r.shown) + " 1 2 //\n");
        // Saved as the writer spells it, and read back.
        const auto saved =
            run("setAttr a.inputA " + value + " 1 2;\nfile -rename f.ma;\nfile -save;",
                kLoadAll + "createNode qelRelay -n a;");
        ASSERT_TRUE(saved.ok) << saved.err;
        EXPECT_NE(read("f.ma").find("setAttr \".inputA\" -type \"float3\" " + std::string(r.shown) +
                                    " 1 2;"),
                  std::string::npos)
            << read("f.ma");
        check({"reopened", "file -o f.ma;\ngetAttr a.inputA;",
               "// Result: f.ma //\n// Result: " + std::string(r.shown) + " 1 2 //\n", ""});
    }
}

TEST_F(SceneFiles, ClampedValuesAndVersionsWarn) {
    write("w.ma", "//Maya ASCII qelhost scene\n"
                  "requires \"QEL_fluxSurface\" \"0.9\";\n"
                  "createNode QEL_fluxSurface -n s;\n"
                  "\tsetAttr \".Contrast\" 4;\n"
                  "// End of w.ma\n");
    check({"opened with warnings", "file -o w.ma;\ngetAttr s.Contrast;",
           "// Result: w.ma //\n// Result: 1 //\n",
           "// Warning: line 1: Scene file \"w.ma\" line 2: the scene was saved with "
           "QEL_fluxSurface 0.9; version 1.0 is loaded //\n"
           "// Warning: line 1: Scene file \"w.ma\" line 4: Value 4 is above the maximum 1 of "
           "s.Contrast; clamped to it. //\n"});
}

} // namespace
} // namespace qel::batch

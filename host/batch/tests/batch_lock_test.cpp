// Plug locks (setAttr -l) on plug-ins' nodes and unknown nodes: a locked plug refuses setAttr,
// connectAttr and disconnectAttr until it is unlocked, getAttr -l and listAttr -l/-u answer, and
// scene files keep locks: a file's lock statements are honoured and written back as they were, a
// lock a command changed is written in the writer's form, and what is saved reopens locked.
#include "batch_test_support.h"

namespace qel::batch {
namespace {

using testing_support::BatchTest;
using testing_support::Case;

using Locks = BatchTest;

// qelMultiValues (multi_value_plugin.cpp): compounds uv, bias, offset and count, each made by
// one create (children uv0, uv1 …), and outputs outUV, outSum, outCount of the same shapes.
// qelArrayNode (host/tests/array_nodes_plugin.cpp): values[], pairs[].pairA/pairB, and count,
// how many elements values has.
const std::string kLoad = "loadPlugin -qt qelMultiValues;\nloadPlugin -qt qelHostArrayNodes;\n"
                          "createNode qelMultiValues -n m;\ncreateNode qelMultiValues -n src;\n"
                          "createNode qelArrayNode -n n;\n";

std::string result(const std::string& value) {
    return "// Result: " + value + " //\n";
}

std::string lockedAt(int line, const std::string& plug) {
    return "// Error: line " + std::to_string(line) + ": The attribute '" + plug +
           "' is locked. //\n";
}

TEST_F(Locks, ALockedPlugRefusesChangesUntilUnlocked) {
    const Case cases[] = {
        {"setAttr, until the lock is let go of",
         "setAttr -l on m.offset0;\ngetAttr -l m.offset0;\ngetAttr -l m.offset;\n"
         "catch \"setAttr m.offset0 5\";\nsetAttr -l off m.offset0;\nsetAttr m.offset0 5;\n"
         "getAttr m.offset0;",
         result("1") + result("0") + result("1") + result("5"), lockedAt(4, "m.offset0")},
        {"a lock holds what lies inside the plug and the compound it lies in",
         "setAttr -l on m.offset;\ncatch \"setAttr m.offset1 2\";\n"
         "catch \"setAttr m.offset 1 2 3\";\nsetAttr -l off m.offset;\nsetAttr -l true m.uv1;\n"
         "catch \"setAttr m.uv 1 1\";\nsetAttr m.uv0 0.5;\ngetAttr m.uv;",
         result("1") + result("1") + result("1") + result("0.5 0"),
         lockedAt(2, "m.offset1") + lockedAt(3, "m.offset") + lockedAt(6, "m.uv")},
        {"a connection into a locked plug, or into a compound holding one",
         "setAttr -l on m.uv;\ncatch \"connectAttr src.outUV m.uv\";\n"
         "catch \"connectAttr src.outUV0 m.uv0\";\nsetAttr -l 1 m.count1;\n"
         "catch \"connectAttr src.outCount m.count\";\nconnectAttr src.outCount0 m.count0;\n"
         "isConnected src.outCount0 m.count0;\nisConnected src.outUV m.uv;",
         result("1") + result("1") + result("1") + result("1") + result("0"),
         lockedAt(2, "m.uv") + lockedAt(3, "m.uv0") + lockedAt(5, "m.count")},
        {"a locked destination keeps its connection until it is unlocked",
         "connectAttr src.outUV m.uv;\nsetAttr -l on m.uv;\n"
         "catch \"disconnectAttr src.outUV m.uv\";\nisConnected src.outUV m.uv;\n"
         "setAttr -l off m.uv;\ndisconnectAttr src.outUV m.uv;\nisConnected src.outUV m.uv;",
         result("1") + result("1") + result("0"), lockedAt(3, "m.uv")},
        {"-l with values: stored, then locked; -l off: unlocked, then stored",
         "setAttr -l on m.offset 4 5 6;\ngetAttr m.offset;\ngetAttr -l m.offset;\n"
         "setAttr -l off m.offset 7 8 9;\ngetAttr m.offset;\ngetAttr -l m.offset;",
         result("4 5 6") + result("1") + result("7 8 9") + result("0"), ""},
        {"elements: each has its lock, and a range is checked whole before any is stored",
         "setAttr n.values[0:2] 1 2 3;\nsetAttr -l 1 n.values[1];\n"
         "catch \"setAttr n.values[0:2] 4 5 6\";\ngetAttr n.values;\nsetAttr -l on n.values;\n"
         "catch \"setAttr n.values[7] 1\";\ngetAttr -s n.values;",
         result("1") + result("1 2 3") + result("1") + result("3"),
         lockedAt(3, "n.values[1]") + lockedAt(6, "n.values[7]")},
        {"locking an element it lacks gives the array one: what counts them follows",
         "getAttr n.count;\nsetAttr -l on n.values[4];\ngetAttr -s n.values;\ngetAttr n.count;\n"
         "getAttr -l n.values[4];\ngetAttr -l n.values[5];\ngetAttr -s n.values;",
         result("0") + result("1") + result("1") + result("1") + result("0") + result("1"), ""},
        {"listAttr -l and -u; with -m, element by element",
         "setAttr -l on m.uv;\nsetAttr -lock yes m.count1;\nlistAttr -l m;\n"
         "listAttr -u -st \"c*\" m;\nsetAttr n.values[0:2] 1 2 3;\nsetAttr -l 1 n.values[1];\n"
         "listAttr -l n;\nlistAttr -l -m n;\nlistAttr -u -m -st \"values\" n;",
         result("uv count1") + result("caching count0 count") + result("") + result("values[1]") +
             result("values[0] values[2]"),
         ""},
    };
    for (const Case& c : cases)
        check(c, kLoad);
}

TEST_F(Locks, ANewSceneSavesItsLocksAndReopensLocked) {
    const auto saved =
        run("setAttr -l on m.offset 4 5 6;\nsetAttr -l on m.bias;\nsetAttr -l on m.count1;\n"
            "connectAttr src.outUV m.uv;\nsetAttr -l on m.uv;\nsetAttr n.values[2] 5;\n"
            "setAttr -l on n.values[2];\nsetAttr -l on n.pairs[1].pairA;\nsetAttr -l on n.values;\n"
            "file -rename \"locks.ma\";\nfile -save;",
            kLoad);
    ASSERT_TRUE(saved.ok) << saved.err;
    EXPECT_EQ(read("locks.ma"), "//Maya ASCII qelhost scene\n"
                                "//Name: locks.ma\n"
                                "requires \"qelMultiValues\" \"1.0\";\n"
                                "requires \"qelHostArrayNodes\" \"1.0\";\n"
                                "createNode qelMultiValues -n \"m\";\n"
                                "\tsetAttr -l on \".uv\";\n"
                                "\tsetAttr -l on \".bias\";\n"
                                "\tsetAttr -l on \".offset\" -type \"double3\" 4 5 6;\n"
                                "\tsetAttr -l on \".count1\";\n"
                                "createNode qelMultiValues -n \"src\";\n"
                                "createNode qelArrayNode -n \"n\";\n"
                                "\tsetAttr -l on \".values\";\n"
                                "\tsetAttr -l on \".values[2]\" 5;\n"
                                "\tsetAttr \".pairs[1]\" -type \"float2\" 1 3;\n"
                                "\tsetAttr -l on \".pairs[1].pairA\";\n"
                                "connectAttr \"src.outUV\" \"m.uv\";\n"
                                "// End of locks.ma\n");
    check({"reopened locked; saved again to the same bytes",
           "file -f -open locks.ma;\ngetAttr -l m.uv;\ngetAttr -l m.bias;\ngetAttr -l m.offset;\n"
           "getAttr -l m.count1;\ngetAttr -l m.count0;\ngetAttr -l n.values;\n"
           "getAttr -l n.values[2];\ngetAttr -l n.pairs[1].pairA;\ngetAttr m.offset;\n"
           "catch \"setAttr m.offset 0 0 0\";\nfile -rename again.ma;\nfile -save;",
           result("locks.ma") + result("1") + result("1") + result("1") + result("1") +
               result("0") + result("1") + result("1") + result("1") + result("4 5 6") +
               result("1") + result("again.ma") + result("again.ma"),
           lockedAt(11, "m.offset")});
    EXPECT_EQ(read("again.ma"), read("locks.ma"));
    // A file whose build fails part way (a second settings node) puts the locks back too.
    write("two.ma", "//Maya ASCII qelhost scene\n"
                    "requires \"QEL_radiosityGlobals\" \"1.0\";\n"
                    "createNode QEL_radiosityGlobals -n g1;\n"
                    "createNode QEL_radiosityGlobals -n g2;\n"
                    "// End of two.ma\n");
    const auto restored = run("file -f -open locks.ma;\ncatchQuiet(`file -f -open two.ma`);\n"
                              "getAttr -l m.uv;\ngetAttr -l n.pairs[1].pairA;\n"
                              "file -rename restored.ma;\nfile -save;");
    // After the settings plug-in's banner for the node it refused: the open failed, and the
    // locks are back.
    const std::string after =
        result("1") + result("1") + result("1") + result("restored.ma") + result("restored.ma");
    ASSERT_GE(restored.out.size(), after.size()) << restored.out;
    EXPECT_EQ(restored.out.substr(restored.out.size() - after.size()), after);
    EXPECT_EQ(read("restored.ma"), read("locks.ma"));
}

// The host's own files lock with flags before the attribute, alone or with a value, in the
// relative and the absolute form.
const std::string kHeld = "//Maya ASCII 2016 scene\n"
                          "//Name: held.ma\n"
                          "requires \"qelMultiValues\" \"1.0\";\n"
                          "createNode qelMultiValues -n \"m\";\n"
                          "\tsetAttr -k on -l on \".of\" -type \"double3\" 1 2 3;\n"
                          "\tsetAttr -l on \".uv0\";\n"
                          "\tsetAttr \".b\" -type \"float2\" 0.25 0.75;\n"
                          "createNode qelMultiValues -n \"k\";\n"
                          "setAttr -l on \"k.ct\" -type \"long2\" 5 6;\n"
                          "// End of held.ma\n";

TEST_F(Locks, AFileHoldsItsLocksAndWritesThemBack) {
    write("held.ma", kHeld);
    check({"honoured, and written back byte for byte",
           "file -open held.ma;\ngetAttr -l m.offset;\ngetAttr -l m.uv0;\ngetAttr -l m.uv1;\n"
           "getAttr -l k.count;\ncatch \"setAttr m.offset0 9\";\ncatch \"setAttr k.count1 9\";\n"
           "catch \"setAttr m.uv 1 1\";\nfile -rename same.ma;\nfile -save;",
           result("held.ma") + result("1") + result("1") + result("0") + result("1") + result("1") +
               result("1") + result("1") + result("same.ma") + result("same.ma"),
           lockedAt(6, "m.offset0") + lockedAt(7, "k.count1") + lockedAt(8, "m.uv")});
    EXPECT_EQ(read("same.ma"), kHeld);
    const auto changed = run("file -open held.ma;\nsetAttr -l off m.uv0;\n"
                             "setAttr -l off m.offset 4 5 6;\nsetAttr -l on m.bias;\n"
                             "setAttr -l off k.count;\nfile -rename changed.ma;\nfile -save;");
    ASSERT_TRUE(changed.ok) << changed.err;
    EXPECT_EQ(read("changed.ma"), "//Maya ASCII 2016 scene\n"
                                  "//Name: held.ma\n"
                                  "requires \"qelMultiValues\" \"1.0\";\n"
                                  "createNode qelMultiValues -n \"m\";\n"
                                  "\tsetAttr \".offset\" -type \"double3\" 4 5 6;\n"
                                  "\tsetAttr -l on \".bias\" -type \"float2\" 0.25 0.75;\n"
                                  "createNode qelMultiValues -n \"k\";\n"
                                  "setAttr \"k.count\" -type \"long2\" 5 6;\n"
                                  "// End of held.ma\n");
    check({"the changes reopen",
           "file -open changed.ma;\ngetAttr -l m.offset;\ngetAttr -l m.uv0;\ngetAttr -l m.bias;\n"
           "getAttr -l k.count;\ngetAttr m.bias;",
           result("changed.ma") + result("0") + result("0") + result("1") + result("0") +
               result("0.25 0.75"),
           ""});
}

// An unknown node's lock is what the file's statements (and later setAttr -l) say.
TEST_F(Locks, UnknownNodesKeepTheirLocksInTheirStatements) {
    write("pond.ma", "//Maya ASCII 2016 scene\n"
                     "createNode fluidShape -n \"pond\";\n"
                     "\tsetAttr -l on \".tr\" 2;\n"
                     "\tsetAttr \".en\" 1;\n"
                     "// End of pond.ma\n");
    const auto changed =
        run("file -open pond.ma;\ngetAttr -l pond.tr;\ngetAttr -l pond.en;\n"
            "catch \"setAttr pond.tr 3\";\nsetAttr -l off pond.tr;\nsetAttr pond.tr 3;\n"
            "setAttr -l on pond.en 4;\ncatch \"setAttr pond.en 5\";\ngetAttr pond.tr;\n"
            "getAttr -l pond.tr;\ngetAttr -l pond.en;\nfile -rename changed.ma;\nfile -save;");
    EXPECT_EQ(changed.out, result("pond.ma") + result("1") + result("0") + result("1") +
                               result("1") + result("3") + result("0") + result("1") +
                               result("changed.ma") + result("changed.ma"));
    EXPECT_EQ(changed.err, lockedAt(4, "pond.tr") + lockedAt(8, "pond.en"));
    EXPECT_EQ(read("changed.ma"), "//Maya ASCII 2016 scene\n"
                                  "createNode fluidShape -n \"pond\";\n"
                                  "\tsetAttr -l on \".tr\" 3;\n"
                                  "\tsetAttr \".en\" 4;\n"
                                  "\tsetAttr -l off \".tr\";\n"
                                  "\tsetAttr -l on \".en\";\n"
                                  "// End of pond.ma\n");
    check({"reopened", "file -open changed.ma;\ngetAttr -l pond.tr;\ngetAttr -l pond.en;",
           result("changed.ma") + result("0") + result("1"), ""});
}

} // namespace
} // namespace qel::batch

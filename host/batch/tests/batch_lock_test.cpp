// Plug locks (setAttr -l) on plug-ins' nodes and unknown nodes: a locked plug refuses setAttr,
// connectAttr and disconnectAttr until it is unlocked, getAttr -l and listAttr -l/-u answer, and
// scene files keep locks: a file's lock statements are honoured and written back as they were, a
// lock a command changed rewrites its statement keeping the file's other flags (or is written
// in the writer's form where the file had none), and what is saved reopens locked.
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
                                  "\tsetAttr -k on \".of\" -type \"double3\" 4 5 6;\n"
                                  "\tsetAttr -l on \".b\" -type \"float2\" 0.25 0.75;\n"
                                  "createNode qelMultiValues -n \"k\";\n"
                                  "setAttr \"k.ct\" -type \"long2\" 5 6;\n"
                                  "// End of held.ma\n");
    check({"the changes reopen",
           "file -open changed.ma;\ngetAttr -l m.offset;\ngetAttr -l m.uv0;\ngetAttr -l m.bias;\n"
           "getAttr -l k.count;\ngetAttr m.bias;",
           result("changed.ma") + result("0") + result("0") + result("1") + result("0") +
               result("0.25 0.75"),
           ""});
}

// A file's statement written anew for a lock or value a command changed keeps its other flags
// and its attribute as the file wrote them: only -l and the value change. What is saved
// reopens with the same locks and values, and saved again gives the same bytes.
TEST_F(Locks, AStatementWrittenAnewKeepsTheFlagsTheFileGaveIt) {
    struct Row {
        const char* what;
        std::string statements; // the node's statements in the file, and as saved
        std::string script;
        std::string saved;
        std::string query; // answers the same before the save and once reopened
    };
    const std::string m = "createNode qelMultiValues -n \"m\";\n";
    const std::string n = "createNode qelArrayNode -n \"n\";\n";
    const Row rows[] = {
        {"unlocked: -l goes, -k stays",
         m + "\tsetAttr -k on -l on \".of\" -type \"double3\" 4 5 6;\n", "setAttr -l off m.offset;",
         m + "\tsetAttr -k on \".of\" -type \"double3\" 4 5 6;\n",
         "getAttr -l m.offset;\ngetAttr m.offset;"},
        {"locked: -l on after the flags as written",
         m + "\tsetAttr -k off -cb on \".uv\" -type \"float2\" 0.25 0.5;\n", "setAttr -l on m.uv;",
         m + "\tsetAttr -k off -cb on -l on \".uv\" -type \"float2\" 0.25 0.5;\n",
         "getAttr -l m.uv;\ngetAttr m.uv;"},
        {"a new value under the same lock; -ca and -ch stay, -l as written",
         m + "\tsetAttr -l 1 -ca on -ch 2 \".b\" -type \"float2\" 0.25 0.75;\n",
         "setAttr -l off m.bias;\nsetAttr -l on m.bias 0.5 1;",
         m + "\tsetAttr -l 1 -ca on -ch 2 \".b\" -type \"float2\" 0.5 1;\n",
         "getAttr -l m.bias;\ngetAttr m.bias;"},
        {"a -l off that still holds stays; -type before the attribute is written once",
         m + "\tsetAttr -l off -type \"long2\" -cb on \".ct\" 5 6;\n", "setAttr m.count 7 8;",
         m + "\tsetAttr -l off -cb on \".ct\" -type \"long2\" 7 8;\n",
         "getAttr -l m.count;\ngetAttr m.count;"},
        {"the absolute form", m + "setAttr -k on \"m.ct\" -type \"long2\" 5 6;\n",
         "setAttr -l on m.count 7 8;", m + "setAttr -k on -l on \"m.ct\" -type \"long2\" 7 8;\n",
         "getAttr -l m.count;\ngetAttr m.count;"},
        {"back at its default and unlocked: the flags stay on their own",
         m + "\tsetAttr -av -k on -l on \".of\" -type \"double3\" 4 5 6;\n",
         "setAttr -l off m.offset 1 2 3;", m + "\tsetAttr -av -k on \".of\";\n",
         "getAttr -l m.offset;\ngetAttr m.offset;"},
        {"a child's lock taken off keeps its flags; another child's lock joins it",
         m + "\tsetAttr -k on -l on \".uv0\";\n", "setAttr -l off m.uv0;\nsetAttr -l on m.uv1;",
         m + "\tsetAttr -k on \".uv0\";\n\tsetAttr -l on \".uv1\";\n",
         "getAttr -l m.uv0;\ngetAttr -l m.uv1;"},
        {"elements: each statement keeps its flags; a range's stay on their own",
         n + "\tsetAttr -s 3 \".v[0:1]\" 1 2;\n\tsetAttr -k on \".v[2]\" 3;\n",
         "setAttr -l on n.values[2];\nsetAttr n.values[0] 5;",
         n + "\tsetAttr -s 3 \".v[0:1]\";\n\tsetAttr \".values[0]\" 5;\n"
             "\tsetAttr \".values[1]\" 2;\n\tsetAttr -k on -l on \".v[2]\" 3;\n",
         "getAttr -l n.values[2];\ngetAttr n.values;"},
        {"a child in an element, named by short names", n + "\tsetAttr -k on \".ps[1].pa\" 2;\n",
         "setAttr -l on n.pairs[1].pairA;",
         n + "\tsetAttr -k on -l on \".ps[1].pa\";\n"
             "\tsetAttr \".pairs[1]\" -type \"float2\" 2 3;\n",
         "getAttr -l n.pairs[1].pairA;\ngetAttr n.pairs[1];"},
        {"a child of a compound with no value form is its own statement",
         m + "\tsetAttr -k on \".ld\" -type \"float3\" 0 1 0;\n",
         "setAttr -l on m.lightDirection 1 0 0;",
         m + "\tsetAttr -k on -l on \".ld\" -type \"float3\" 1 0 0;\n",
         "getAttr -l m.lightDirection;\ngetAttr m.lightDirection;"},
        {"a lock on a compound with no value form, from the file and by command",
         m + "\tsetAttr -k on -l on \".ltd\";\n\tsetAttr \".la\" no;\n",
         "setAttr -l off m.lightData;\nsetAttr -l on m.lightAmbient;\n",
         m + "\tsetAttr -k on \".ltd\";\n\tsetAttr -l on \".la\" 0;\n",
         "getAttr -l m.lightData;\ngetAttr -l m.lightAmbient;\ngetAttr m.lightAmbient;"},
    };
    auto scene = [](const std::string& statements) {
        return "//Maya ASCII 2016 scene\n"
               "requires \"qelMultiValues\" \"1.0\";\n"
               "requires \"qelHostArrayNodes\" \"1.0\";\n" +
               statements + "// End of flags.ma\n";
    };
    for (const Row& row : rows) {
        write("flags.ma", scene(row.statements));
        const auto changed = run("file -f -open flags.ma;\n" + row.script +
                                 "\nfile -rename changed.ma;\nfile -save;\n" + row.query);
        EXPECT_EQ(changed.err, "") << row.what;
        EXPECT_EQ(read("changed.ma"), scene(row.saved)) << row.what;
        const auto reopened =
            run("file -f -open changed.ma;\nfile -rename again.ma;\nfile -save;\n" + row.query);
        EXPECT_EQ(reopened.err, "") << row.what;
        const std::string before = result("flags.ma") + result("changed.ma") + result("changed.ma");
        const std::string after = result("changed.ma") + result("again.ma") + result("again.ma");
        ASSERT_EQ(changed.out.substr(0, before.size()), before) << row.what;
        EXPECT_EQ(reopened.out, after + changed.out.substr(before.size())) << row.what;
        EXPECT_EQ(read("again.ma"), read("changed.ma")) << row.what;
    }
}

// A compound with no value form of its own (light data: its children are compounds) writes
// its lock alone.
TEST_F(Locks, ACompoundWithNoValueFormSavesItsLock) {
    const auto saved = run("setAttr -l on m.lightData;\ncatch \"setAttr m.lightDirection 0 1 0\";\n"
                           "file -rename \"light.ma\";\nfile -save;",
                           "loadPlugin -qt qelMultiValues;\ncreateNode qelMultiValues -n m;\n");
    EXPECT_EQ(saved.err, lockedAt(2, "m.lightDirection"));
    EXPECT_EQ(read("light.ma"), "//Maya ASCII qelhost scene\n"
                                "//Name: light.ma\n"
                                "requires \"qelMultiValues\" \"1.0\";\n"
                                "createNode qelMultiValues -n \"m\";\n"
                                "\tsetAttr -l on \".lightData\";\n"
                                "// End of light.ma\n");
    check({"reopened locked",
           "file -open light.ma;\ngetAttr -l m.lightData;\n"
           "catch \"setAttr m.lightAmbient 0\";\nfile -save;",
           result("light.ma") + result("1") + result("1") + result("light.ma"),
           lockedAt(3, "m.lightAmbient")});
    write("plain.ma", "//Maya ASCII 2016 scene\n"
                      "requires \"qelMultiValues\" \"1.0\";\n"
                      "createNode qelMultiValues -n \"m\";\n"
                      "\tsetAttr \".ld\" -type \"float3\" 0 1 0;\n"
                      "// End of plain.ma\n");
    const auto locked = run(
        "file -open plain.ma;\nsetAttr -l on m.lightData;\nfile -rename locked.ma;\nfile -save;");
    EXPECT_EQ(locked.err, "");
    EXPECT_EQ(read("locked.ma"), "//Maya ASCII 2016 scene\n"
                                 "requires \"qelMultiValues\" \"1.0\";\n"
                                 "createNode qelMultiValues -n \"m\";\n"
                                 "\tsetAttr \".ld\" -type \"float3\" 0 1 0;\n"
                                 "\tsetAttr -l on \".lightData\";\n"
                                 "// End of plain.ma\n");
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

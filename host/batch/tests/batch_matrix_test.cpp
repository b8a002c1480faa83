// Matrix attributes in scripts and scene files: 16 numbers row by row with -type "matrix",
// float matrices at single precision, one matrix per element of an array, matrices passed
// over connections, and scene files that save, reopen and save again to the same bytes.
#include "batch_test_support.h"

namespace qel::batch {
namespace {

using testing_support::BatchTest;
using testing_support::Case;

using Matrices = BatchTest;

const std::string kLoad = "loadPlugin -qt qelMatrixNodes;\ncreateNode qelMatrices -n m;\n";
const std::string kScale2Move = "2 0 0 0 0 2 0 0 0 0 2 0 10 20 30 1";
const std::string kIdentity = "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1";

std::string result(const std::string& value) {
    return "// Result: " + value + " //\n";
}

// qelMatrices (matrix_nodes_plugin.cpp): outMatrix = world * placement, outPoint = (1, 2, 3)
// through it, outX = the sum of the stack elements' translation x.
TEST_F(Matrices, ScriptsSetAndGetSixteenValuesOfBothKinds) {
    const Case cases[] = {
        {"defaults: identity, and the placement's own",
         "getAttr m.world;\ngetAttr m.placement;\ngetAttr m.outPoint;\n"
         "attributeQuery -n m -listDefault placement;",
         result(kIdentity) + result("1 0 0 0 0 1 0 0 0 0 1 0 1 2 3 1") + result("2 4 6") +
             result("1 0 0 0 0 1 0 0 0 0 1 0 1 2 3 1"),
         ""},
        {"a set matrix reaches the compute",
         "setAttr m.world -type \"matrix\" " + kScale2Move +
             ";\ngetAttr m.world;\ngetAttr m.outMatrix;\ngetAttr m.outPoint;",
         result(kScale2Move) + result("2 0 0 0 0 2 0 0 0 0 2 0 11 22 33 1") + result("13 26 39"),
         ""},
        {"doubles keep every digit; a float matrix holds single precision",
         "setAttr m.world -type \"matrix\" 0.1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1;\n"
         "getAttr m.world;\nsetAttr m.world -type \"matrix\" " +
             kIdentity +
             ";\nsetAttr m.placement -type \"matrix\" 0.1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1;\n"
             "getAttr m.placement;\ngetAttr m.outMatrix;",
         result("0.1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1") + result("0.1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1") +
             result("0.10000000149011612 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1"),
         ""},
        {"types",
         "getAttr -type m.world;\nattributeQuery -n m -at world;\n"
         "attributeQuery -n m -at placement;",
         result("matrix") + result("matrix") + result("fltMatrix"), ""},
        {"infinity and NaN as the writer spells them",
         "setAttr m.world -type \"matrix\" \"inf\" 0 0 0 0 \"-inf\" 0 0 0 0 \"nan\" 0 0 0 0 1;\n"
         "getAttr m.world;",
         result("inf 0 0 0 0 -inf 0 0 0 0 nan 0 0 0 0 1"), ""},
    };
    for (const Case& c : cases)
        check(c, kLoad);
}

TEST_F(Matrices, WrongValuesAreRefused) {
    const std::string sixteen = " 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1;";
    const Case cases[] = {
        {"no -type", "setAttr m.world" + sixteen, "",
         "// Error: line 1: The matrix attribute m.world needs its value as -type \"matrix\" and "
         "16 numbers. //\n",
         false},
        {"another -type", "setAttr m.world -type \"double3\"" + sixteen, "",
         "// Error: line 1: The matrix attribute m.world needs its value as -type \"matrix\" and "
         "16 numbers. //\n",
         false},
        {"too few", "setAttr m.world -type \"matrix\" 1 0 0;", "",
         "// Error: line 1: The matrix attribute m.world takes 16 values, not 3. //\n", false},
        {"the xform form",
         "setAttr m.world -type \"matrix\" \"xform\" 1 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "
         "0 0 0 0 0 0 0 0 0 0 0 0 1 1 1 0 1 1;",
         "",
         "// Error: line 1: The \"xform\" form of a matrix is not read here: give m.world its 16 "
         "numbers row by row. //\n",
         false},
        {"beyond a float",
         "setAttr m.placement -type \"matrix\" 1e39 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1;", "",
         "// Error: line 1: Value 1e39 is too large for the float matrix attribute m.placement. "
         "//\n",
         false},
        {"an output", "setAttr m.outMatrix -type \"matrix\"" + sixteen, "",
         "// Error: line 1: The attribute 'm.outMatrix' is not writable. //\n", false},
    };
    for (const Case& c : cases)
        check(c, kLoad);
}

TEST_F(Matrices, ArrayElementsEachKeepTheirOwnMatrix) {
    const auto r = run("setAttr m.stack[0] -type \"matrix\" 1 0 0 0 0 1 0 0 0 0 1 0 5 0 0 1;\n"
                       "setAttr m.stack[7] -type \"matrix\" 1 0 0 0 0 1 0 0 0 0 1 0 7 0 0 1;\n"
                       "getAttr m.outX;\ngetAttr m.stack[0];\ngetAttr m.stack[7];\n"
                       "getAttr -s m.stack;\n"
                       "setAttr m.stack[2:3] -type \"matrix\" " +
                           kIdentity + " " + kScale2Move +
                           ";\ngetAttr m.stack[3];\ngetAttr m.outX;\ngetAttr m.world;",
                       kLoad);
    EXPECT_TRUE(r.ok) << r.err;
    EXPECT_EQ(r.out, result("12") + result("1 0 0 0 0 1 0 0 0 0 1 0 5 0 0 1") +
                         result("1 0 0 0 0 1 0 0 0 0 1 0 7 0 0 1") + result("2") +
                         result(kScale2Move) + result("22") + result(kIdentity));
}

TEST_F(Matrices, ConnectionsPassTheMatrix) {
    const auto r = run("createNode qelMatrices -n n;\n"
                       "setAttr m.world -type \"matrix\" " +
                           kScale2Move +
                           ";\nconnectAttr m.outMatrix n.world;\n"
                           "connectAttr m.outMatrix n.stack[4];\n"
                           "getAttr n.world;\ngetAttr n.outMatrix;\ngetAttr n.outX;\n"
                           "setAttr m.placement -type \"matrix\" " +
                           kIdentity +
                           ";\ngetAttr n.stack[4];\ngetAttr n.outX;\n"
                           "setAttr m.world -type \"matrix\" 0.1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1;\n"
                           "connectAttr m.outMatrix n.placement;\ngetAttr n.placement;",
                       kLoad);
    EXPECT_TRUE(r.ok) << r.err;
    EXPECT_EQ(r.out, result("n") + result("2 0 0 0 0 2 0 0 0 0 2 0 11 22 33 1") +
                         result("2 0 0 0 0 2 0 0 0 0 2 0 12 24 36 1") + result("11") +
                         result(kScale2Move) + result("10") +
                         result("0.1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1"));
}

TEST_F(Matrices, ScenesSaveInTheHostsFormAndReopenToTheSameBytes) {
    const auto made =
        run("createNode qelMatrices -n n;\n"
            "setAttr m.world -type \"matrix\" " +
                kScale2Move +
                ";\nsetAttr m.placement -type \"matrix\" 0.5 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1;\n"
                "setAttr m.stack[1] -type \"matrix\" " +
                kIdentity + ";\nsetAttr m.stack[5] -type \"matrix\" " + kScale2Move +
                ";\nconnectAttr m.outMatrix n.stack[2];\n"
                "file -rename \"mats.ma\";\nfile -save;",
            kLoad);
    ASSERT_TRUE(made.ok) << made.err;
    const std::string saved = read("mats.ma");
    EXPECT_EQ(saved, "//Maya ASCII qelhost scene\n//Name: mats.ma\n"
                     "requires \"qelMatrixNodes\" \"1.0\";\n"
                     "createNode qelMatrices -n \"m\";\n"
                     "\tsetAttr \".world\" -type \"matrix\" " +
                         kScale2Move +
                         ";\n"
                         "\tsetAttr \".placement\" -type \"matrix\" 0.5 0 0 0 0 1 0 0 0 0 1 0 0 0 "
                         "0 1;\n"
                         "\tsetAttr \".stack[1]\" -type \"matrix\" " +
                         kIdentity + ";\n\tsetAttr \".stack[5]\" -type \"matrix\" " + kScale2Move +
                         ";\ncreateNode qelMatrices -n \"n\";\n"
                         "connectAttr \"m.outMatrix\" \"n.stack[2]\";\n// End of mats.ma\n");

    const auto reopened =
        run("file -f -open mats.ma;\ngetAttr m.world;\ngetAttr m.placement;\n"
            "getAttr m.stack[5];\ngetAttr m.outX;\ngetAttr n.outX;\nfile -rename again.ma;\n"
            "file -save;");
    EXPECT_TRUE(reopened.ok) << reopened.err;
    EXPECT_EQ(reopened.out, result("mats.ma") + result(kScale2Move) +
                                result("0.5 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1") + result(kScale2Move) +
                                result("10") + result("5") + result("again.ma") +
                                result("again.ma"));
    EXPECT_EQ(read("again.ma"), saved) << "an opened file is written back as it was";
}

// A file in the host's own form, as another tool wrote it: kept byte for byte, a changed
// matrix rewritten in place and one back at its default left out.
TEST_F(Matrices, AnOpenedFileKeepsItsMatricesAndRewritesTheChangedOne) {
    const std::string text = "//Maya ASCII 2016 scene\r\n"
                             "requires \"qelMatrixNodes\" \"1.0\";\r\n"
                             "createNode qelMatrices -n \"m\";\r\n"
                             "\tsetAttr \".wo\" -type \"matrix\" 1 0 0 0 0 1 0 0\r\n"
                             "\t\t 0 0 1 0 4 5 6 1;\r\n"
                             "\tsetAttr -s 2 \".st\";\r\n"
                             "\tsetAttr \".st[0]\" -type \"matrix\" 1 0 0 0 0 1 0 0 0 0 1 0 "
                             "3 0 0 1;\r\n"
                             "\tsetAttr \".st[9]\" -type \"matrix\" 1 0 0 0 0 1 0 0 0 0 1 0 "
                             "4 0 0 1;\r\n"
                             "\tsetAttr \".pl\" -type \"matrix\" 1 0 0 0 0 1 0 0 0 0 1 0 1 2 3 "
                             "1;\r\n"
                             "// End of host.ma\r\n";
    write("host.ma", text);
    const auto same = run("file -open host.ma;\ngetAttr m.world;\ngetAttr m.outX;\nfile -save;");
    EXPECT_TRUE(same.ok) << same.err;
    EXPECT_EQ(same.out, result("host.ma") + result("1 0 0 0 0 1 0 0 0 0 1 0 4 5 6 1") +
                            result("7") + result("host.ma"));
    EXPECT_EQ(read("host.ma"), text);

    const auto changed =
        run("file -open host.ma;\nsetAttr m.world -type \"matrix\" " + kScale2Move +
            ";\nsetAttr m.stack[9] -type \"matrix\" " + kIdentity + ";\nfile -save;");
    EXPECT_TRUE(changed.ok) << changed.err;
    std::string expected = text;
    const std::string world = "\tsetAttr \".wo\" -type \"matrix\" 1 0 0 0 0 1 0 0\r\n"
                              "\t\t 0 0 1 0 4 5 6 1;\r\n";
    expected.replace(expected.find(world), world.size(),
                     "\tsetAttr \".wo\" -type \"matrix\" " + kScale2Move + ";\r\n");
    // Each element's statement is written anew in its place (its attribute as the file names
    // it), on the file's line ends.
    const std::string element9 = "\tsetAttr \".st[9]\"";
    const std::string placement = "\tsetAttr \".pl\"";
    expected.replace(expected.find(element9), expected.find(placement) - expected.find(element9),
                     "\tsetAttr \".st[9]\" -type \"matrix\" " + kIdentity + ";\r\n");
    EXPECT_EQ(read("host.ma"), expected);
}

} // namespace
} // namespace qel::batch

// Array (multi) attributes in scripts and scene files: element names, ranges, -size,
// connections into and out of elements, and a scene with elements saved and reopened.
#include "batch_test_support.h"

namespace qel::batch {
namespace {

using testing_support::BatchTest;
using testing_support::Case;

using Arrays = BatchTest;

// qelArrayNode: sum = values summed + pairs[i].pairA * pairs[i].pairB; doubled[i] = 2 values[i].
const std::string kLoad = "loadPlugin qelHostArrayNodes;\ncreateNode qelArrayNode -n n;\n"
                          "createNode qelArrayNode -n m;\n";

TEST_F(Arrays, ElementsByNameAndRange) {
    const Case cases[] = {
        {"sparse elements, a range, the size and the sum",
         "setAttr n.values[3] 1.5;\nsetAttr n.v[0:2] 1 2 3;\ngetAttr n.values;\n"
         "getAttr n.values[1:3];\ngetAttr -s n.values;\ngetAttr n.sum;\n"
         "setAttr n.pairs[2].pairA 2;\ngetAttr n.pairs[2];\ngetAttr n.ps[2].pb;\ngetAttr n.sum;\n"
         "setAttr -s 8 n.values;\ngetAttr -size n.values;\ngetAttr n.doubled;",
         "// Result: 1 2 3 1.5 //\n// Result: 2 3 1.5 //\n// Result: 4 //\n// Result: 7.5 //\n"
         "// Result: 2 3 //\n// Result: 3 //\n// Result: 13.5 //\n// Result: 4 //\n"
         "// Result: 2 4 6 3 //\n",
         ""},
        {"a whole array takes no value", "setAttr n.values 1;", "",
         "// Error: line 1: The attribute 'n.values' is an array: its elements take the values "
         "(n.values[0], or a range n.values[0:2]). //\n",
         false},
        {"values that do not share out over a range", "setAttr n.values[0:1] 1 2 3;", "",
         "// Error: line 1: The 3 values do not share out over the 2 elements of "
         "n.values[0:1]. //\n",
         false},
        {"a range must run upwards", "setAttr n.values[2:1] 1;", "",
         "// Error: line 1: The element range of n.values[2:1] must run upwards over at most "
         "1000000 elements. //\n",
         false},
        {"an index on what is no array", "setAttr n.sum[0] 1;", "",
         "// Error: line 1: The attribute 'sum' is not an array: n.sum[0] //\n", false},
        {"-size of what is no array", "getAttr -s n.sum;", "",
         "// Error: line 1: -size applies to an array: n.sum is none. //\n", false},
        {"an output element is not writable", "setAttr n.doubled[0] 1;", "",
         "// Error: line 1: The attribute 'n.doubled[0]' is not writable. //\n", false},
    };
    for (const Case& c : cases)
        check(c, kLoad);
}

TEST_F(Arrays, ListAttrMultiNamesTheElements) {
    check({"elements of a multi and of a compound multi's children, by long or short name",
           "setAttr n.values[3] 1.5;\nsetAttr n.v[0] 1;\nsetAttr n.pairs[2].pairA 2;\n"
           "listAttr -m -st \"values\" n;\nlistAttr -multi -st \"pair*\" n;\n"
           "listAttr -m -sn -st \"v\" m;\nlistAttr -st \"values\" n;",
           "// Result: values[0] values[3] //\n"
           "// Result: pairs[2].pairA pairs[2].pairB pairs[2] //\n// Result:  //\n"
           "// Result: values //\n",
           ""},
          kLoad);
}

// A read of an element the array does not have gives that element's defaults and makes no
// element: the array's size, what it affects and what a save writes stay as they were.
TEST_F(Arrays, ReadingAMissingElementMakesNone) {
    const Case cases[] = {
        {"a number",
         "setAttr n.values[0] 2;\ngetAttr n.count;\ngetAttr n.values[5];\n"
         "getAttr -s n.values;\ngetAttr n.count;\nlistAttr -m -st \"values\" n;",
         "// Result: 1 //\n// Result: 0 //\n// Result: 1 //\n// Result: 1 //\n"
         "// Result: values[0] //\n",
         ""},
        {"a compound's children",
         "getAttr n.pairs[3];\ngetAttr n.ps[3].pb;\ngetAttr -s n.pairs;\n"
         "listAttr -m -st \"pairs*\" n;",
         "// Result: 1 3 //\n// Result: 3 //\n// Result: 0 //\n// Result:  //\n", ""},
        {"a range past the last element",
         "setAttr n.values[0] 2;\ngetAttr n.values[0:2];\n"
         "getAttr -s n.values;\ngetAttr n.sum;",
         "// Result: 2 0 0 //\n// Result: 1 //\n// Result: 2 //\n", ""},
    };
    for (const Case& c : cases)
        check(c, kLoad);
    check({"a matrix", "getAttr m.stack[2];\ngetAttr -s m.stack;",
           "// Result: 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 //\n// Result: 0 //\n", ""},
          "loadPlugin -qt qelMatrixNodes;\ncreateNode qelMatrices -n m;\n");
    const auto saved = run("setAttr n.values[1] 2;\ngetAttr n.values[5];\ngetAttr n.pairs[0];\n"
                           "file -rename \"read.ma\";\nfile -save;",
                           kLoad);
    ASSERT_TRUE(saved.ok) << saved.err;
    EXPECT_EQ(read("read.ma"), "//Maya ASCII qelhost scene\n"
                               "//Name: read.ma\n"
                               "requires \"qelHostArrayNodes\" \"1.0\";\n"
                               "createNode qelArrayNode -n \"n\";\n"
                               "\tsetAttr \".values[1]\" 2;\n"
                               "createNode qelArrayNode -n \"m\";\n"
                               "// End of read.ma\n");
}

TEST_F(Arrays, ConnectionsIntoAndOutOfElements) {
    const Case cases[] = {
        {"an output element feeds an input element; the value follows",
         "connectAttr n.doubled[1] m.values[4];\nsetAttr n.values[1] 2;\ngetAttr m.sum;\n"
         "setAttr n.values[1] 5;\ngetAttr m.values[4];\nisDirty m.sum;\ngetAttr m.sum;\n"
         "disconnectAttr n.doubled[1] m.values[4];\nsetAttr n.values[1] 7;\ngetAttr m.sum;",
         "// Result: 4 //\n// Result: 10 //\n// Result: 1 //\n// Result: 10 //\n"
         "// Result: 10 //\n",
         ""},
        {"a connected element refuses a value",
         "connectAttr n.doubled[1] m.values[4];\n"
         "setAttr m.values[4] 1;",
         "",
         "// Error: line 2: The attribute 'm.values[4]' is connected: its value comes from its "
         "source. //\n",
         false},
        {"a whole array is not connected", "connectAttr n.sum m.values;", "",
         "// Error: line 1: An array is connected element by element (NAME[N]): n.sum -> "
         "m.values //\n",
         false},
    };
    for (const Case& c : cases)
        check(c, kLoad);
}

TEST_F(Arrays, ElementsSurviveSaveAndReopen) {
    const auto saved =
        run("setAttr n.values[7] 1.5;\nsetAttr n.values[2] 0;\nsetAttr n.pairs[1].pairA 2;\n"
            "connectAttr n.doubled[7] m.values[0];\nfile -rename \"arrays.ma\";\nfile -save;",
            kLoad);
    ASSERT_TRUE(saved.ok) << saved.err;
    EXPECT_EQ(read("arrays.ma"), "//Maya ASCII qelhost scene\n"
                                 "//Name: arrays.ma\n"
                                 "requires \"qelHostArrayNodes\" \"1.0\";\n"
                                 "createNode qelArrayNode -n \"n\";\n"
                                 "\tsetAttr \".values[2]\" 0;\n"
                                 "\tsetAttr \".values[7]\" 1.5;\n"
                                 "\tsetAttr \".pairs[1]\" -type \"float2\" 2 3;\n"
                                 "createNode qelArrayNode -n \"m\";\n"
                                 "connectAttr \"n.doubled[7]\" \"m.values[0]\";\n"
                                 "// End of arrays.ma\n");
    check({"reopened",
           "file -f -open arrays.ma;\ngetAttr -s n.values;\ngetAttr n.values;\n"
           "getAttr n.sum;\ngetAttr m.sum;",
           "// Result: arrays.ma //\n// Result: 2 //\n// Result: 0 1.5 //\n// Result: 7.5 //\n"
           "// Result: 3 //\n",
           ""});
    // Ranges and element paths as the host's own files write them.
    std::ofstream("ranges.ma") << ("//Maya ASCII qelhost scene\n"
                                   "requires \"qelHostArrayNodes\" \"1.0\";\n"
                                   "createNode qelArrayNode -n \"r\";\n"
                                   "\tsetAttr -s 3 \".v[0:2]\" 1 2 4;\n"
                                   "\tsetAttr \".ps[5].pb\" 10;\n"
                                   "// End of ranges.ma\n");
    check({"a file with ranges", "file -f -open ranges.ma;\ngetAttr r.values;\ngetAttr r.sum;",
           "// Result: ranges.ma //\n// Result: 1 2 4 //\n// Result: 17 //\n", ""});
}

} // namespace
} // namespace qel::batch

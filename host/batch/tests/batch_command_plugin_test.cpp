// A plug-in's commands run as the host's own: arguments and flags read through MArgList,
// results as script values, messages and failures where the script's statement is, undo and
// redo of the undoable ones, and the scene edits their doIt may make.
#include "batch_test_support.h"

#include <string>

namespace qel::batch::testing_support {
namespace {

const std::string kLoad = "loadPlugin qelCommands;\n";

class BatchCommandPluginTest : public BatchTest {};

TEST_F(BatchCommandPluginTest, ArgumentsFlagsAndResults) {
    const Case cases[] = {
        {"ints sum to an int", "qelSum 1 2 3;", "// Result: 6 //\n", ""},
        {"a fraction makes a double", "qelSum 1 2.5;", "// Result: 3.5 //\n", ""},
        {"no arguments", "qelSum;", "// Result: 0 //\n", ""},
        {"in an expression", "int $n = `qelSum 4 5`; print ($n * 2);", "18", ""},
        {"function syntax, variables as arguments", "float $x = 1.5; print(qelSum($x, 2));", "3.5",
         ""},
        {"flags of each type, in any order", "qelDescribe -d 2 -s a b c -v 1 2 3.5 -b on -int 4;",
         "// Result: int 4 bool true vector 1 2 3.5 next 10 strings a b c distance cm 2 //\n", ""},
        {"an array flag stops at the next flag", "qelDescribe -s x y -i 7;",
         "// Result: int 7 strings x y //\n", ""},
        {"an array flag with nothing after it", "qelDescribe -s;", "// Result: strings //\n", ""},
        {"a value the command cannot read is its error", "qelDescribe -i 2.5; print \"no\";", "",
         "// Error: line 1: qelDescribe: -int cannot read \"2.5\". //\n", false},
        {"a missing vector component", "qelDescribe -v 1 2;", "",
         "// Error: line 1: qelDescribe: -vector cannot read \"1\". //\n", false},
        {"appended ints", "qelCollect ints;", "// Result: 1 2 //\n", ""},
        {"a double appended to an int", "float $f[] = `qelCollect mixed`; print $f[1];", "2.5", ""},
        {"a string appended makes strings", "string $s[] = `qelCollect strings`; print $s;",
         "3\nx\n", ""},
        {"a double array", "qelCollect doubles;", "// Result: 0.5 -2 //\n", ""},
        {"a boolean is an int", "qelCollect bool;", "// Result: 1 //\n", ""},
        {"a cleared result gives nothing", "qelCollect cleared;", "", ""},
        {"the result read back while it is made", "qelCollect type;", "// Result: 5 //\n", ""},
        {"a warning, and the script goes on", "qelWarn careful; print \"on\";", "on",
         "// Warning: line 1: careful //\n"},
        {"a failure without a message names the command and its status", "qelFail; print \"no\";",
         "", "// Error: line 1: qelFail failed: (kFailure): The operation failed //\n", false},
        {"a failure says what the command displayed, once", "qelFail -message \"no way\";", "",
         "// Error: line 1: no way //\n", false},
        {"caught failures", "print(catch(`qelFail`) + catch(`qelFail -m \"why\"`));", "2",
         "// Error: line 1: qelFail failed: (kFailure): The operation failed //\n"
         "// Error: line 1: why //\n"},
        {"a failing command it runs is its error", "qelMake -n \"bad name\";", "",
         "// Error: line 1: Invalid node name: \"bad name\" //\n", false},
        {"info goes to the output", "qelMake -c 2 -n t -vb;",
         "qelMake: made t\nqelMake: made t1\n// Result: t t1 //\n", ""},
        {"an int into MCommandResult", "qelResultOf \"qelSum 1 2\";", "// Result: kInt 3 //\n", ""},
        {"a double", "qelResultOf \"qelSum 1 .5\";", "// Result: kDouble 1.5 //\n", ""},
        {"a string", "qelResultOf \"file -q -sn\";", "// Result: kString  //\n", ""},
        {"an int array", "qelResultOf \"qelCollect ints\";", "// Result: kIntArray 1 2 //\n", ""},
        {"a double array", "qelResultOf \"qelCollect doubles\";",
         "// Result: kDoubleArray 0.5 -2 //\n", ""},
        {"a string array", "qelMake -c 2; qelResultOf \"ls -type qelTally\";",
         "// Result: tally tally1 //\n// Result: kStringArray tally tally1 //\n", ""},
        {"nothing", "qelResultOf \"qelCollect cleared\";", "// Result: kInvalid //\n", ""},
        {"a command that fails", "qelResultOf \"qelFail\";", "",
         "// Error: line 1: qelFail failed: (kFailure): The operation failed //\n", false},
        {"names it could not take", "qelClashes;",
         "// Result: ls refused print refused undo refused qelSum refused //\n", ""},
    };
    for (const Case& c : cases)
        check(c, kLoad);
}

// Calls read by the command's declared syntax: what does not fit is refused before doIt, in
// the script language's words.
TEST_F(BatchCommandPluginTest, DeclaredSyntax) {
    const Case cases[] = {
        {"flags by either name, values typed",
         "qelSyntax -number 3 -s 0.5 -nm hi -v 1 -2 3 -f base;",
         "// Result: base 3 0.5 hi 1 -2 3 flag //\n", ""},
        {"a multi-use flag, and objects", "qelSyntax -t a b -tag c d e;",
         "// Result: b tag:a tag:c object:d object:e //\n", ""},
        {"query: flags take no values", "qelSyntax -q -n x;", "// Result: query n //\n", ""},
        {"an unknown flag", "qelSyntax -zz base;", "", "// Error: line 1: Invalid flag: -zz //\n",
         false},
        {"a value of the wrong type", "qelSyntax -n 2.5 base;", "",
         "// Error: line 1: Invalid argument \"2.5\": expected an integer //\n", false},
        {"too few values", "qelSyntax -v 1 2 -f base;", "",
         "// Error: line 1: Flag -v needs 3 values //\n", false},
        {"a flag given twice", "qelSyntax -n 1 -n 2 base;", "",
         "// Error: line 1: Flag -n can be used only once //\n", false},
        {"the command's argument missing", "qelSyntax -f;", "",
         "// Error: line 1: Wrong number of arguments on call to qelSyntax //\n", false},
        {"too many objects", "qelSyntax base a b c;", "",
         "// Error: line 1: Wrong number of arguments on call to qelSyntax //\n", false},
        {"refused inside catch too", "print(catch(`qelSyntax -zz`));", "1",
         "// Error: line 1: Invalid flag: -zz //\n"},
    };
    for (const Case& c : cases)
        check(c, kLoad);
}

TEST_F(BatchCommandPluginTest, UndoAndRedo) {
    const Case cases[] = {
        {"undo and redo a creation",
         "qelMake -c 2; undo; print(size(`ls -type qelTally`)); redo; ls -type qelTally;",
         "// Result: tally tally1 //\n// Undo: qelMake -c 2 //\n0// Redo: qelMake -c 2 //\n"
         "// Result: tally tally1 //\n",
         ""},
        {"newest first, each once",
         "qelMake; qelSetValue tally 4; undo; print(`getAttr tally.value` + \"\\n\"); undo; "
         "undo; redo; redo; redo; print(`getAttr tally.value`);",
         "// Result: tally //\n// Result: 0 //\n// Undo: qelSetValue tally 4 //\n0\n"
         "// Undo: qelMake //\n// Redo: qelMake //\n// Redo: qelSetValue tally 4 //\n4",
         "// Warning: line 1: There are no more commands to undo. //\n"
         "// Warning: line 1: There are no more commands to redo. //\n"},
        {"a new command clears what could be redone",
         "qelMake; undo; qelSum 1; redo; qelMake -n other; redo;",
         "// Result: tally //\n// Undo: qelMake //\n// Result: 1 //\n// Redo: qelMake //\n"
         "// Result: other //\n",
         "// Warning: line 1: There are no more commands to redo. //\n"},
        {"commands that are not undoable are not queued", "qelSum 1; qelWarn x; undo;",
         "// Result: 1 //\n",
         "// Warning: line 1: x //\n// Warning: line 1: There are no more commands to undo. //\n"},
        {"a failed command is not queued", "catch(`qelMake -c 0`); undo;", "// Result: 1 //\n",
         "// Error: line 1: qelMake: -count needs a whole number above 0. //\n"
         "// Warning: line 1: There are no more commands to undo. //\n"},
        {"delete in doIt, creation in undoIt, with the values",
         "qelMake -c 2; setAttr tally1.value 3; qelRemoveAll; print(size(`ls -type qelTally`)); "
         "undo; ls -type qelTally; getAttr tally1.value; redo; ls -type qelTally;",
         "// Result: tally tally1 //\n// Result: 2 //\n0// Undo: qelRemoveAll //\n"
         "// Result: tally tally1 //\n// Result: 3 //\n// Redo: qelRemoveAll //\n// Result:  //\n",
         ""},
        {"an undo that fails is the statement's error and is forgotten",
         "qelMake; qelSetValue tally 2; delete tally; undo; undo;",
         "// Result: tally //\n// Result: 0 //\n",
         "// Error: line 1: No object matches name: tally.value //\n"
         "// Error: line 1: qelSetValue tally 2: undo failed: (kFailure): The operation failed "
         "//\n",
         false},
        {"a new scene forgets the queue", "qelMake; file -f -new; undo;", "// Result: tally //\n",
         "// Warning: line 1: There are no more commands to undo. //\n"},
        {"a command's doIt may replace the scene",
         "qelMake; qelNewScene; print(size(`ls -type qelTally`)); undo;", "// Result: tally //\n0",
         "// Warning: line 1: There are no more commands to undo. //\n"},
        {"undo and redo take no arguments", "undo 1;", "",
         "// Error: line 1: Wrong number of arguments on call to undo //\n", false},
    };
    for (const Case& c : cases)
        check(c, kLoad);
}

TEST_F(BatchCommandPluginTest, QueueKeepsTheNewestFifty) {
    std::string out = "// Result: t //\n";
    for (int i = 0; i < 50; ++i)
        out += "// Undo: qelSetValue t " + std::to_string(51 - i) + " //\n";
    out += "1";
    check({"fifty one set, fifty undone",
           "createNode qelTally -n t; for ($i = 1; $i <= 51; $i++) qelSetValue t $i;\n"
           "for ($i = 0; $i < 51; $i++) undo;\nprint(`getAttr t.value`);",
           out, "// Warning: line 2: There are no more commands to undo. //\n"},
          kLoad);
}

TEST_F(BatchCommandPluginTest, CommandsComeAndGoWithThePlugin) {
    const Case cases[] = {
        {"a command cannot unload its own plug-in", "qelUnloadSelf;", "",
         "// Error: line 1: Plug-in \"qelCommands\" is in use: its command qelUnloadSelf is "
         "running. //\n",
         false},
        {"gone after unload, the one it left registered too",
         "unloadPlugin qelCommands; catch(`qelSum 1`); qelClashes;", "// Result: 1 //\n",
         "// Error: line 1: Cannot find procedure \"qelSum\". //\n"
         "// Error: line 1: Cannot find procedure \"qelClashes\". //\n",
         false},
        {"undo forgets the plug-in's commands at unload",
         "qelSum 2; file -f -new; unloadPlugin qelCommands; undo;", "// Result: 2 //\n",
         "// Warning: line 1: There are no more commands to undo. //\n"},
        {"back after a new load", "unloadPlugin qelCommands; loadPlugin qelCommands; qelSum 2;",
         "// Result: qelCommands //\n// Result: 2 //\n", ""},
    };
    for (const Case& c : cases)
        check(c, kLoad);
}

TEST_F(BatchCommandPluginTest, WhatCommandsMadeIsSavedAndOpened) {
    const Case save{"made, set, undone in part, saved",
                    "qelMake -c 2 -n k; qelSetValue k 5; qelSetValue k1 6; undo;\n"
                    "file -rename \"made.ma\"; file -save -type \"mayaAscii\";",
                    "// Result: k k1 //\n// Result: 0 //\n// Result: 0 //\n"
                    "// Undo: qelSetValue k1 6 //\n// Result: made.ma //\n// Result: made.ma //\n",
                    "", true};
    check(save, kLoad);
    check({"opened again, nothing to undo",
           "file -f -open made.ma; ls -type qelTally; getAttr k.value; getAttr k1.value; undo;",
           "// Result: made.ma //\n// Result: k k1 //\n// Result: 5 //\n// Result: 0 //\n",
           "// Warning: line 1: There are no more commands to undo. //\n"},
          kLoad);
}

} // namespace
} // namespace qel::batch::testing_support

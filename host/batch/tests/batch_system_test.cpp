// What pipeline scripts ask before they work: about, getenv/putenv, exists and whatIs,
// workspace, currentTime and playbackOptions, file -q -shn; and the user interface commands,
// which a batch host refuses.
#include "batch_test_support.h"

#include <filesystem>

namespace qel::batch {
namespace {

using testing_support::BatchTest;
using testing_support::Case;

std::string result(const std::string& value) {
    return "// Result: " + value + " //\n";
}

std::string error(const std::string& message, int line = 1) {
    return "// Error: line " + std::to_string(line) + ": " + message + " //\n";
}

// Each query on its own line, with the answer it must echo.
struct Row {
    std::string query;
    std::string answer;
};

class SystemCommands : public BatchTest {
protected:
    static void checkRows(const std::vector<Row>& rows, const std::string& setup = {}) {
        std::string script, expected;
        for (const Row& r : rows) {
            script += r.query + ";\n";
            expected += result(r.answer);
        }
        check({"the table", script, expected, ""}, setup);
    }
    static std::string here() { return std::filesystem::current_path().generic_string(); }
};

TEST_F(SystemCommands, AboutAnswersAsABatchHostOfApi500OnLinux) {
    checkRows({{"about -apiVersion", "500"},
               {"about -api", "500"},
               {"about -batch", "1"},
               {"about -b", "1"},
               {"about -version", "5.0"},
               {"about -v", "5.0"},
               {"about", "5.0"},
               {"about -operatingSystem", "linux64"},
               {"about -os", "linux64"},
               {"about -linux", "1"},
               {"about -li", "1"},
               {"about -linux64", "1"},
               {"about -windows", "0"},
               {"about -win", "0"},
               {"about -nt", "0"},
               {"about -win64", "0"},
               {"about -macOS", "0"},
               {"about -mac", "0"},
               {"about -is64", "1"},
               // The API version is a number, the date and time the host's forms.
               {"abs(`about -api` + 1)", "501"},
               {"size(match(\"^[0-9][0-9][0-9][0-9]/[0-9][0-9]/[0-9][0-9]$\", `about -cd`))", "10"},
               {"size(match(\"^[0-9][0-9]:[0-9][0-9]:[0-9][0-9]$\", `about -currentTime`))", "8"}});
    const Case errors[] = {
        {"two flags", "about -batch -version;", "", error("about takes one flag at a time."),
         false},
        {"no such flag", "about -nope;", "", error("Invalid flag: -nope"), false},
        {"no arguments", "about linux;", "", error("Wrong number of arguments on call to about"),
         false},
    };
    for (const Case& c : errors)
        check(c);
}

TEST_F(SystemCommands, PutenvSetsWhatThisProcessSees) {
    unsetenv("QEL_TEST_VARIABLE");
    const std::string folder = (root_ / "scripts").generic_string();
    std::filesystem::create_directories(folder);
    write("scripts/fromPath.mel", "global proc fromPath() { print \"found\\n\"; }\n");
    check({"set, read, unset reads empty",
           "getenv QEL_TEST_VARIABLE;\nputenv QEL_TEST_VARIABLE \"a b\";\n"
           "getenv QEL_TEST_VARIABLE;\nputenv QEL_TEST_VARIABLE \"\";\ngetenv QEL_TEST_VARIABLE;",
           result("") + result("a b") + result(""), ""});
    // The script path is read at each lookup: a putenv takes effect at once.
    check({"the script path", "putenv MAYA_SCRIPT_PATH \"" + folder + "\";\nfromPath;", "found\n",
           ""});
    const Case errors[] = {
        {"a name with =", "putenv \"A=B\" x;", "",
         error("putenv: \"A=B\" is no environment variable name (it is empty or has \"=\")."),
         false},
        {"an empty name", "putenv \"\" x;", "",
         error("putenv: \"\" is no environment variable name (it is empty or has \"=\")."), false},
        {"putenv without a value", "putenv A;", "",
         error("Wrong number of arguments on call to putenv"), false},
        {"getenv without a name", "getenv;", "",
         error("Wrong number of arguments on call to getenv"), false},
    };
    for (const Case& c : errors)
        check(c);
    unsetenv("QEL_TEST_VARIABLE");
}

TEST_F(SystemCommands, WhatIsAndExistsNameWhatANameStandsFor) {
    const std::string folder = (root_ / "scripts").generic_string();
    std::filesystem::create_directories(folder);
    const std::string onPath = write("scripts/onPath.mel", "global proc onPath() {}\n");
    const std::string sourced =
        write("sourced.mel", "global proc fromFile() {}\n"
                             "proc localOne() {}\n"
                             "global proc string askInside() { return `whatIs localOne`; }\n");
    const std::string setup = "putenv MAYA_SCRIPT_PATH \"" + folder + "\";\nsource \"" + sourced +
                              "\";\nglobal proc typed() {}\nproc typedLocal() {}\n";
    checkRows(
        {// Commands of the table, built-in procedures and the language's own.
         {"whatIs ls", "Command"},
         {"whatIs size", "Command"},
         {"whatIs print", "Command"},
         {"whatIs catch", "Command"},
         {"whatIs window", "Command"},
         {"whatIs fromFile", "Mel procedure found in: " + sourced},
         {"whatIs typed", "Mel procedure entered interactively."},
         // A text's own procedure is seen from that text only.
         {"whatIs typedLocal", "Unknown"},
         {"whatIs localOne", "Unknown"},
         {"askInside", "Mel procedure found in: " + sourced},
         // On the script path and not yet run: a script, until a call sources it.
         {"whatIs onPath", "Script found in: " + onPath},
         {"whatIs \"onPath.mel\"", "Script found in: " + onPath},
         {"whatIs \"sourced.mel\"", "Unknown"},
         {"onPath(); whatIs onPath", "Mel procedure found in: " + onPath},
         {"whatIs nothingLikeIt", "Unknown"},
         {"exists ls", "1"},
         {"exists tokenize", "1"},
         {"exists fromFile", "1"},
         {"exists onPath", "1"},
         {"exists nothingLikeIt", "0"},
         {"exists \"$v\"", "0"}},
        setup);
    checkRows({{"int $abc[42]; whatIs \"$abc\"", "int[] variable"},
               {"$s = \"x\"; whatIs \"$s\"", "string variable"},
               {"whatIs \"$undeclared\"", "Unknown"},
               // A procedure sees its own variables and the globals it declares.
               {"global float $g; global proc string inside() { return `whatIs \"$g\"`; } inside",
                "Unknown"},
               {"global proc string declares() { global float $g; return `whatIs \"$g\"`; } "
                "declares",
                "float variable"}});
    check({"no name", "whatIs;", "", error("Wrong number of arguments on call to whatIs"), false});
}

TEST_F(SystemCommands, WorkspaceIsTheCurrentFolder) {
    checkRows({{"workspace -q -rootDirectory", here() + "/"},
               {"workspace -q -rd", here() + "/"},
               {"workspace -q -fullName", here()},
               {"workspace -q -fn", here()},
               {"workspace -q -shortName", std::filesystem::current_path().filename().string()},
               {"workspace -expandName scenes", here() + "/scenes"},
               {"workspace -en \"images/a.png\"", here() + "/images/a.png"},
               {"workspace -en \"/elsewhere/x\"", "/elsewhere/x"}});
    const std::string refusal = "workspace takes -query with one of -rootDirectory, -fullName or "
                                "-shortName, or -expandName NAME (the project is the current "
                                "folder).";
    const Case errors[] = {
        {"not a query", "workspace -rd;", "", error(refusal), false},
        {"two questions", "workspace -q -rd -fn;", "", error(refusal), false},
        {"no question", "workspace -q;", "", error(refusal), false},
        {"a project file rule", "workspace -fileRule images images;", "",
         error("Invalid flag: -fileRule"), false},
    };
    for (const Case& c : errors)
        check(c);
}

TEST_F(SystemCommands, CurrentTimeIsSetAndQueried) {
    checkRows({{"currentTime -query", "1"},
               {"currentTime -q", "1"},
               {"currentTime 5", "5"},
               {"currentTime -q", "5"},
               {"currentTime -edit 7.5 -update off", "7.5"},
               {"currentTime -e -10 -u no", "-10"},
               {"currentTime", "-10"},
               {"float $t = `currentTime -q`; abs($t * 2)", "20"},
               // A new scene starts at the start again.
               {"file -f -new; currentTime -q", "1"}});
    const Case errors[] = {
        {"a time with units", "currentTime 2sec;", "",
         error("Invalid argument \"2sec\": expected a number"), false},
        {"a query with a time", "currentTime -q 5;", "", error("currentTime -query takes no time."),
         false},
        {"-update takes a boolean", "currentTime 3 -u maybe;", "",
         error("Invalid argument \"maybe\": expected a boolean"), false},
    };
    for (const Case& c : errors)
        check(c);
}

TEST_F(SystemCommands, PlaybackOptionsKeepThePlaybackRangeInsideTheAnimationRange) {
    // A new scene's, as the host of API 500 starts one.
    checkRows({{"playbackOptions -q -minTime", "1"},
               {"playbackOptions -q -min", "1"},
               {"playbackOptions -q -maxTime", "24"},
               {"playbackOptions -q -max", "24"},
               {"playbackOptions -q -animationStartTime", "1"},
               {"playbackOptions -q -ast", "1"},
               {"playbackOptions -q -animationEndTime", "48"},
               {"playbackOptions -q -aet", "48"},
               {"playbackOptions -q -by", "1"},
               {"playbackOptions -q -loop", "continuous"},
               {"playbackOptions -query -l", "continuous"}});
    // A playback range beyond the animation range widens it; a narrower animation range pulls
    // the playback range in.
    checkRows(
        {{"playbackOptions -min -10 -max 100; playbackOptions -q -ast", "-10"},
         {"playbackOptions -q -aet", "100"},
         {"playbackOptions -e -ast 0 -aet 50; playbackOptions -q -min", "0"},
         {"playbackOptions -q -max", "50"},
         {"playbackOptions -ast 60 -aet 70; playbackOptions -q -min", "60"},
         {"playbackOptions -q -max", "60"},
         {"playbackOptions -min 61 -max 65 -by 0.5 -loop oscillate; playbackOptions -q -by", "0.5"},
         {"playbackOptions -q -l", "oscillate"},
         {"playbackOptions -q -min", "61"},
         {"playbackOptions -q -ast", "60"},
         {"file -f -new; playbackOptions -q -max", "24"},
         {"playbackOptions -q -aet", "48"},
         {"playbackOptions -q -l", "continuous"}});
    // A refused change changes nothing.
    const std::string unchanged = "playbackOptions -q -min;\nplaybackOptions -q -max;\n"
                                  "playbackOptions -q -by;\nplaybackOptions -q -l;";
    // catch's 1, then a new scene's values.
    const std::string asNew =
        result("1") + result("1") + result("24") + result("1") + result("continuous");
    const std::string oneOf = "playbackOptions -query takes one of -minTime, -maxTime, "
                              "-animationStartTime, -animationEndTime, -by or -loop.";
    const Case errors[] = {
        {"playback start after its end", "catch(`playbackOptions -min 30 -max 20`);\n" + unchanged,
         asNew, error("playbackOptions: the playback range starts after it ends."), true},
        {"animation start after its end",
         "catch(`playbackOptions -ast 30 -aet 20 -min 5`);\n" + unchanged, asNew,
         error("playbackOptions: the animation range starts after it ends."), true},
        {"no step", "catch(`playbackOptions -by 0 -max 30`);\n" + unchanged, asNew,
         error("playbackOptions -by takes a step above 0."), true},
        {"no such loop", "catch(`playbackOptions -loop bounce -min 3`);\n" + unchanged, asNew,
         error("playbackOptions -loop takes \"once\", \"continuous\" or \"oscillate\", not "
               "\"bounce\"."),
         true},
        {"a time with units", "playbackOptions -min 1sec;", "",
         error("Invalid argument \"1sec\": expected a number"), false},
        {"two questions", "playbackOptions -q -min -max;", "", error(oneOf), false},
        {"no question", "playbackOptions -q;", "", error(oneOf), false},
    };
    for (const Case& c : errors)
        check(c);
}

TEST_F(SystemCommands, OpeningASceneStartsItsTimeAfresh) {
    check({"open",
           "file -rename \"a.ma\";\nfile -save;\ncurrentTime 9;\nplaybackOptions -max 90;\n"
           "file -f -open \"a.ma\";\ncurrentTime -q;\nplaybackOptions -q -max;",
           result("a.ma") + result("a.ma") + result("9") + result("a.ma") + result("1") +
               result("24"),
           ""});
}

TEST_F(SystemCommands, FileQueryShortNameIsTheSceneFileNameAlone) {
    checkRows({{"file -q -sn -shn", ""},
               {"file -rename \"sub/scene.ma\"", "sub/scene.ma"},
               {"file -q -sn", "sub/scene.ma"},
               {"file -q -sceneName -shortName", "scene.ma"},
               {"file -q -shn -sn", "scene.ma"}});
    check(
        {"without -sceneName", "file -q -shn;", "", error("file -query needs -sceneName."), false});
}

TEST_F(SystemCommands, InterfaceCommandsAreRefusedAsSuch) {
    const auto refused = [](const std::string& name) {
        return error(name + " is a user interface command, and this batch host has no user "
                            "interface (about -batch gives 1).");
    };
    const Case cases[] = {
        {"a window with flags and a name", "window -title \"Tool\" -widthHeight 300 200 toolWin;",
         "", refused("window"), false},
        {"showWindow", "showWindow toolWin;", "", refused("showWindow"), false},
        {"a layout", "columnLayout -adjustableColumn true;", "", refused("columnLayout"), false},
        {"a button with a command", "button -label \"Go\" -command \"print 1\";", "",
         refused("button"), false},
        {"a dialog", "confirmDialog -title \"Sure?\" -message \"Really?\" -button Yes;", "",
         refused("confirmDialog"), false},
        {"a prompt", "promptDialog -message \"Name:\";", "", refused("promptDialog"), false},
        {"a progress window", "progressWindow -isInterruptable 1;", "", refused("progressWindow"),
         false},
        {"a menu item", "menuItem -label \"x\";", "", refused("menuItem"), false},
        {"a text field, function syntax", "textField(\"-text\", \"x\");", "", refused("textField"),
         false},
        // As in the host's batch mode the commands exist; scripts ask about -batch.
        {"guarded by about -batch",
         "print(`exists window`);\nif (!`about -batch`) window;\nprint \" skipped\\n\";",
         "1 skipped\n", "", true},
        {"caught", "print(catch(`window`));", "1", refused("window"), true},
    };
    for (const Case& c : cases)
        check(c);
}

} // namespace
} // namespace qel::batch

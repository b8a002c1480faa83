// The qelhost program itself: arguments, the order items run in, and the exit status.
#include "batch_test_support.h"

#include <sys/wait.h>

namespace qel::batch {
namespace {

using testing_support::BatchTest;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

class Binary : public BatchTest {
protected:
    // `arguments` is shell text, quoted by the caller; standard input comes from `input`.
    Outcome runBinary(const std::string& arguments, const std::string& input = "/dev/null") {
        const std::string command = std::string("'") + QELHOST_BINARY + "' " + arguments +
                                    " >out.txt 2>err.txt <'" + input + "'";
        const int raw = std::system(command.c_str());
        Outcome o;
        o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        o.out = read("out.txt");
        o.err = read("err.txt");
        return o;
    }
};

TEST_F(Binary, EachItemRunsOnItsOwnInOrder) {
    const std::string script = write("s.mel", "print \"script\\n\";\nnope;\nprint \"never\";\n");
    const Outcome o =
        runBinary("-c 'print \"first\\n\"; bad;' -c 'loadPlugin QEL_upstreamNodes;' s.mel "
                  "-c 'createNode qelRelay; print \"last\\n\";'");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out,
              "first\n// Result: QEL_upstreamNodes //\nscript\n// Result: qelRelay1 //\nlast\n");
    EXPECT_EQ(o.err, "// Error: line 1: Cannot find procedure \"bad\". //\n"
                     "// Error: file: s.mel line 2: Cannot find procedure \"nope\". //\n");
}

// Output that cannot be written is a failure too, whichever item made it, the help text
// included.
TEST_F(Binary, AnOutputThatCannotBeWrittenFails) {
    for (const char* arguments :
         {"-c 'print \"x\"'", "-c 'loadPlugin QEL_upstreamNodes;'", "-c 'ls;'", "-h", "--help"}) {
        const std::string command = std::string("'") + QELHOST_BINARY + "' " + arguments +
                                    " >/dev/full 2>err.txt </dev/null";
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << arguments;
        EXPECT_EQ(read("err.txt"), "qelhost: cannot write the output: No space left on device\n")
            << arguments;
    }
}

// A broken plug-in file is an error naming the file and what is wrong, never a crash inside
// the system loader; what was printed before a library is loaded is out even if it crashes.
TEST_F(Binary, BrokenPluginFilesAreErrors) {
    const std::string plugin = read(QEL_PLUGIN_DIR "/QEL_upstreamNodes.so");
    ASSERT_GT(plugin.size(), 5000u);
    auto patched = [&](std::size_t at, std::string bytes) {
        std::string p = plugin;
        p.replace(at, bytes.size(), bytes);
        return p;
    };
    struct Broken {
        const char* what;
        std::string contents;
        std::string reason;
    };
    const Broken broken[] = {
        {"cut short", plugin.substr(0, 5000),
         "the file is cut short: 5000 bytes, but its segment "},
        {"cut inside its header", plugin.substr(0, 40),
         "the file is cut short: 40 bytes, less than its ELF header"},
        {"cut inside its program headers", plugin.substr(0, 100),
         "the file is cut short: 100 bytes, but its program headers end at byte "},
        {"empty", "", "it is not a shared library (no ELF header)"},
        {"text", "not a library\n", "it is not a shared library (no ELF header)"},
        {"32-bit", patched(4, "\x01"), "it is a 32-bit library; this host is 64-bit"},
        {"another machine", patched(18, std::string("\xb7\x00", 2)),
         "it is built for AArch64; this host runs on x86-64"},
    };
    for (const Broken& b : broken) {
        write("t.so", b.contents);
        const Outcome o =
            runBinary("-c 'print \"before\\n\"; loadPlugin \"./t.so\";' -c 'print \"after\\n\";'");
        EXPECT_EQ(o.status, 1) << b.what;
        EXPECT_EQ(o.out, "before\nafter\n") << b.what;
        const std::string expected =
            "// Error: line 1: Unable to load plug-in \"./t.so\": " + b.reason;
        EXPECT_EQ(o.err.substr(0, expected.size()), expected) << b.what << "\n" << o.err;
    }

    const std::string command = std::string("'") + QELHOST_BINARY +
                                "' -c 'print \"before\\n\"; loadPlugin qelAbortsOnLoad;' "
                                ">out.txt 2>err.txt </dev/null";
    const int raw = std::system(command.c_str());
    EXPECT_FALSE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
    EXPECT_EQ(read("out.txt"), "before\n");
}

TEST_F(Binary, ExitStatus) {
    write("ok.mel", "print \"ok\";");
    EXPECT_EQ(runBinary("ok.mel -c 'ls;'").status, 0);
    EXPECT_EQ(runBinary("missing.mel").status, 1);

    const Outcome help = runBinary("-h");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: qelhost [-c \"COMMANDS\"]... [SCRIPT.mel | -]...\n", 0), 0u);
    // The commands, the host's and the product's, and where plug-ins come from.
    for (const char* word :
         {"\nCommands:", "listConnections", "qelToneCurve", "MAYA_PLUG_IN_PATH", QEL_PLUGIN_DIR})
        EXPECT_NE(help.out.find(word), std::string::npos) << word << " in\n" << help.out;

    for (const char* bad : {"", "-x", "-c", "ok.mel -c"}) {
        const Outcome o = runBinary(bad);
        EXPECT_EQ(o.status, 2) << bad;
        EXPECT_EQ(o.out, "") << bad;
        EXPECT_NE(o.err.find("usage: qelhost"), std::string::npos) << bad;
    }
}

// `-` reads the commands from standard input, as text given directly.
TEST_F(Binary, StandardInputIsAnItemToo) {
    write("in.mel", "print \"piped\\n\";\nnope;\n");
    const Outcome o = runBinary("-c 'print \"first\\n\";' -", "in.mel");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "first\npiped\n");
    EXPECT_EQ(o.err, "// Error: line 2: Cannot find procedure \"nope\". //\n");
    EXPECT_EQ(runBinary("-", "in.mel").status, 1);
    write("fine.mel", "print \"fine\";");
    EXPECT_EQ(runBinary("-", "fine.mel").status, 0);
}

// An error in MEL that a plug-in runs (its creator's procedure, missing when MAYA_SCRIPT_PATH
// is unset) is shown at the script's line that led to it, says where the procedure was looked
// for, and fails the run though the plug-in went on.
TEST_F(Binary, APlugInsErrorIsTheScriptsAndFailsTheRun) {
    write("s.mel", "loadPlugin QEL_fluxSurface;\ncreateNode QEL_fluxSurface -n s;\n"
                   "print \"after\\n\";\n");
    unsetenv("MAYA_SCRIPT_PATH");
    const Outcome unset = runBinary("s.mel");
    EXPECT_EQ(unset.status, 1);
    EXPECT_EQ(unset.out, "// Result: QEL_fluxSurface //\n// Result: s //\nafter\n");
    EXPECT_EQ(unset.err, "// Error: file: s.mel line 2: Cannot find procedure "
                         "\"QEL_registAutoLoadQelNodeScript\". A plug-in called it; no "
                         "QEL_registAutoLoadQelNodeScript.mel was found anywhere: "
                         "MAYA_SCRIPT_PATH is not set. //\n");
    setenv("MAYA_SCRIPT_PATH", "/nonexistent", 1);
    EXPECT_NE(runBinary("s.mel").err.find("was found in the folders of MAYA_SCRIPT_PATH "
                                          "(\"/nonexistent\")."),
              std::string::npos);
    // Inside a catch the script handles it.
    write("c.mel", "loadPlugin QEL_fluxSurface;\ncatch \"createNode QEL_fluxSurface\";\n");
    EXPECT_EQ(runBinary("c.mel").status, 0);
}

} // namespace
} // namespace qel::batch

#include "mel_interpreter.h"
#include "mel_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace qel::mel {
namespace {

namespace fs = std::filesystem;
using testing_support::CapturedInterpreter;

// A scratch tree: first/, second/ and work/ (made the current folder), removed afterwards.
// MAYA_SCRIPT_PATH is the test's to set; each test runs in a process of its own.
class Source : public testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("qel_mel_source_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        for (const char* d : {"first", "second", "work"})
            fs::create_directories(root_ / d);
        previous_ = fs::current_path();
        fs::current_path(root_ / "work");
        unsetenv("MAYA_SCRIPT_PATH");
    }
    void TearDown() override {
        fs::current_path(previous_);
        fs::remove_all(root_);
        unsetenv("MAYA_SCRIPT_PATH");
    }
    std::string write(const std::string& relative, const std::string& text) {
        const fs::path p = root_ / relative;
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    std::string dir(const char* name) const { return (root_ / name).string(); }
    void setScriptPath(const std::string& value) { setenv("MAYA_SCRIPT_PATH", value.c_str(), 1); }

    fs::path root_;
    fs::path previous_;
    CapturedInterpreter h;
};

TEST_F(Source, SearchesScriptPathInOrderThenCurrentFolder) {
    write("first/s.mel", "print \"first\";");
    write("second/s.mel", "print \"second\";");
    write("second/t.mel", "print \"second-t\";");
    write("work/s.mel", "print \"cwd\";");
    write("work/t.mel", "print \"cwd-t\";");
    write("work/u.mel", "print \"cwd-u\";");
    setScriptPath(":" + dir("first") + "::" + dir("second") + "/:");
    EXPECT_TRUE(h.in.runScript("source \"s.mel\"; source t.mel; source u.mel;"));
    EXPECT_EQ(h.out.str(), "firstsecond-tcwd-u");
    EXPECT_EQ(h.err.str(), "");
}

TEST_F(Source, AbsolutePathIsTakenAsIs) {
    write("first/s.mel", "print \"first\";");
    const std::string absolute = write("second/s.mel", "print \"absolute\";");
    setScriptPath(dir("first"));
    EXPECT_TRUE(h.in.runScript("source \"" + absolute + "\";"));
    EXPECT_EQ(h.out.str(), "absolute");
}

// The error says where the file was looked for, and when the script path is not set, that
// it is not: the usual reason a script that runs in the host is not found here.
TEST_F(Source, NotFound) {
    fs::create_directories(root_ / "first" / "dir.mel"); // a folder is not a script
    setScriptPath(dir("first"));
    EXPECT_FALSE(h.in.runScript("print \"a\";\nsource \"dir.mel\";\nprint \"b\";"));
    EXPECT_EQ(h.out.str(), "a");
    EXPECT_EQ(h.err.str(), "// Error: line 2: Cannot find file \"dir.mel\" for source statement. "
                           "It was looked for in the folders of MAYA_SCRIPT_PATH (\"" +
                               dir("first") + "\") and the current folder. //\n");

    h.err.str("");
    unsetenv("MAYA_SCRIPT_PATH");
    EXPECT_FALSE(h.in.runScript("source \"AEQEL_floatTextureTemplate.mel\";"));
    EXPECT_EQ(h.err.str(), "// Error: line 1: Cannot find file \"AEQEL_floatTextureTemplate.mel\" "
                           "for source statement. It was looked for in the current folder only: "
                           "MAYA_SCRIPT_PATH is not set. //\n");

    h.err.str("");
    EXPECT_FALSE(h.in.runScript("source \"" + dir("work") + "/absent.mel\";"));
    EXPECT_EQ(h.err.str(), "// Error: line 1: Cannot find file \"" + dir("work") +
                               "/absent.mel\" for source statement. //\n")
        << "an absolute name is looked for nowhere else";
}

TEST_F(Source, DefinesProceduresWithoutEchoingResults) {
    write("first/AEQEL_floatTextureTemplate.mel",
          "value int;\nglobal proc QEL_template() { print \"template\"; }\n");
    setScriptPath(dir("first"));
    EXPECT_TRUE(h.in.evaluate("source \"AEQEL_floatTextureTemplate.mel\"", true).ok);
    EXPECT_TRUE(h.in.runScript("QEL_template;"));
    EXPECT_EQ(h.out.str(), "template");
    EXPECT_EQ(h.err.str(), "");
}

TEST_F(Source, ErrorInsideIsReportedOnceAtItsOwnFileAndLine) {
    const std::string lib = write("first/lib.mel", "print \"lib\";\n\nnope;\nprint \"never\";");
    const std::string procs = write("first/procs.mel", "global proc p() {\n  fail;\n}\n");
    setScriptPath(dir("first"));
    EXPECT_FALSE(h.in.runScript("source lib.mel;\nprint \"after\";", "main.mel"));
    EXPECT_EQ(h.out.str(), "lib");
    EXPECT_EQ(h.err.str(),
              "// Error: file: " + lib + " line 3: Cannot find procedure \"nope\". //\n");

    // A procedure keeps the location of the file that defined it.
    h.err.str("");
    EXPECT_TRUE(h.in.runScript("source procs.mel;"));
    EXPECT_FALSE(h.in.runScript("p;"));
    EXPECT_EQ(h.err.str(), "// Error: file: " + procs + " line 2: it failed //\n");
}

TEST_F(Source, FileSourcingItselfHitsTheDepthLimit) {
    const std::string loop = write("work/loop.mel", "print \".\";\nsource loop.mel;\n");
    EXPECT_FALSE(h.in.runScript("source loop.mel;"));
    EXPECT_EQ(h.out.str(), std::string(255, '.'));
    EXPECT_EQ(h.err.str(),
              "// Error: file: loop.mel line 2: Call depth limit of 256 exceeded //\n");
}

TEST_F(Source, RunFileAndFileAccess) {
    const std::string script = write("work/run.mel", "print \"ran\";\nvalue int;");
    EXPECT_TRUE(h.in.runFile(script));
    EXPECT_EQ(h.out.str(), "ran// Result: 42 //\n");
    EXPECT_FALSE(h.in.runFile(dir("work") + "/absent.mel"));
    EXPECT_EQ(h.err.str(), "// Error: Cannot read file \"" + dir("work") +
                               "/absent.mel\": No such file or directory. //\n");
    h.err.str("");
    EXPECT_FALSE(h.in.runFile(dir("work")));
    EXPECT_EQ(h.err.str(),
              "// Error: Cannot read file \"" + dir("work") + "\": Is a directory. //\n");

    h.err.str("");
    h.in.setFileAccess(false);
    EXPECT_FALSE(h.in.runScript("source run.mel;"));
    EXPECT_FALSE(h.in.runFile(script));
    EXPECT_EQ(h.err.str(),
              "// Error: line 1: Cannot find file \"run.mel\" for source statement. //\n"
              "// Error: Cannot read file \"" +
                  script + "\": file access is off. //\n");
}

// An unknown procedure NAME is first looked for as NAME.mel on the script path, as the host
// does for the product's procedures that plug-ins call by bare name.
TEST_F(Source, UnknownProcedureLoadsItsScript) {
    write(
        "first/QEL_registAutoLoadQelNodeScript.mel",
        "print \"loaded \";\nglobal proc QEL_registAutoLoadQelNodeScript() { print \"ran \"; }\n");
    write("first/noProc.mel", "print \"sourced \";\n");
    const std::string broken = write("first/broken.mel", "print \"b\";\nnope;\n");
    setScriptPath(dir("first"));
    EXPECT_TRUE(
        h.in.runScript("QEL_registAutoLoadQelNodeScript;\nQEL_registAutoLoadQelNodeScript;"));
    EXPECT_EQ(h.out.str(), "loaded ran ran ");
    EXPECT_EQ(h.err.str(), "");

    h.out.str("");
    EXPECT_FALSE(h.in.runScript("noProc;"));
    EXPECT_EQ(h.out.str(), "sourced ");
    EXPECT_EQ(h.err.str(), "// Error: line 1: Cannot find procedure \"noProc\". //\n");

    h.err.str("");
    EXPECT_FALSE(h.in.runScript("broken;"));
    EXPECT_EQ(h.err.str(),
              "// Error: file: " + broken + " line 2: Cannot find procedure \"nope\". //\n");

    h.err.str("");
    h.in.setFileAccess(false);
    EXPECT_FALSE(h.in.runScript("undefinedHere;"));
    EXPECT_EQ(h.err.str(), "// Error: line 1: Cannot find procedure \"undefinedHere\". //\n");
}

// The lookup of an unknown procedure's script searches the script path only, never the
// current folder (whatever lies there is not the product's); `source` still looks there.
TEST_F(Source, UnknownProcedureIgnoresTheCurrentFolder) {
    write("work/fromHere.mel", "print \"sourced \";\nglobal proc fromHere() { print \"ran \"; }\n");
    for (const bool withPath : {false, true}) {
        if (withPath) setScriptPath(dir("first"));
        h.out.str("");
        h.err.str("");
        EXPECT_FALSE(h.in.runScript("fromHere;")) << withPath;
        EXPECT_EQ(h.out.str(), "") << withPath;
        EXPECT_EQ(h.err.str(), "// Error: line 1: Cannot find procedure \"fromHere\". //\n");
    }
    h.out.str("");
    EXPECT_TRUE(h.in.runScript("source fromHere.mel;\nfromHere;"));
    EXPECT_EQ(h.out.str(), "sourced ran ");
}

} // namespace
} // namespace qel::mel

// Runs batch-host scripts in-process, each in a session of its own with the commands the
// qelhost program adds, in a scratch folder that is the current folder for the length of a
// test. MAYA_SCRIPT_PATH points at the demo's stand-in scripts; plug-ins are found in the
// build's plug-in folder.
#pragma once

#include "batch_session.h"
#include "tool_commands.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace qel::batch::testing_support {

struct RunResult {
    bool ok = false;
    std::string out;
    std::string err;
};

// One row of a table: the script, and what the host must print and answer.
struct Case {
    const char* what;
    std::string script;
    std::string out;
    std::string err;
    bool ok = true;
};

class BatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("qelhost_batch_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(root_);
        setenv("MAYA_SCRIPT_PATH", QEL_EXAMPLES_DIR "/scripts", 1);
        unsetenv("MAYA_PLUG_IN_PATH");
    }
    void TearDown() override {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(root_);
    }

    // The commands as one -c argument, in a fresh session, after `setup` (whose output is not
    // kept) as another.
    static RunResult run(const std::string& script, const std::string& setup = {}) {
        std::ostringstream out, err;
        RunResult r;
        {
            Session session(out, err);
            registerToolCommands(session);
            if (!setup.empty()) {
                EXPECT_TRUE(session.runCommands(setup)) << err.str();
                out.str("");
                err.str("");
            }
            r.ok = session.runCommands(script);
        }
        r.out = out.str();
        r.err = err.str();
        return r;
    }

    static void check(const Case& c, const std::string& setup = {}) {
        const RunResult r = run(c.script, setup);
        EXPECT_EQ(r.out, c.out) << c.what;
        EXPECT_EQ(r.err, c.err) << c.what;
        EXPECT_EQ(r.ok, c.ok) << c.what;
    }

    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(root_ / name, std::ios::binary) << text;
        return (root_ / name).string();
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path root_;
    std::filesystem::path previous_;
};

inline const std::string kLoadAll = "loadPlugin -qt QEL_fluxSurface;"
                                    "loadPlugin -qt QEL_upstreamNodes;"
                                    "loadPlugin -qt QEL_radiosityGlobals;\n";

} // namespace qel::batch::testing_support

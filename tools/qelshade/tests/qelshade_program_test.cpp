// qelshade's --set takes a value as setAttr does: clamped at a hard limit with a warning,
// refused when it is no finite number or too large for the attribute.
#include "imaging_test_support.h"

#include <cstdio>
#include <sys/wait.h>

using namespace qel::imaging::test;

namespace {

struct ProgramRun {
    int status = -1;
    std::string output; // stdout and stderr together
};

ProgramRun qelshade(const std::string& arguments, const std::string& environment = "") {
    ProgramRun run;
    const std::string command =
        environment + " " + std::string(QELSHADE_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        run.output += buffer;
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(QelshadeProgram, SetAppliesTheAttributeLimitsAsSetAttrDoes) {
    TempFolder dir;
    writeImage(dir / "map.exr", 2, 2, 3, std::vector<float>(12, 0.5f));
    struct Case {
        const char* setting;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"Contrast=0.5", 0, ""},
        {"Contrast=1e10", 0,
         "qelshade: warning: Value 1e10 is above the maximum 1 of fluxShader.Contrast; clamped "
         "to it.\n"},
        {"Gamma=-5", 0,
         "qelshade: warning: Value -5 is below the minimum 0 of fluxShader.Gamma; clamped to "
         "it.\n"},
        {"Contrast=nan", 1, "qelshade: --set Contrast=nan: nan is not a finite number\n"},
        {"Contrast=-inf", 1, "qelshade: --set Contrast=-inf: -inf is not a finite number\n"},
        {"exposureValue=1e300", 1,
         "qelshade: --set exposureValue=1e300: Value 1e300 is too large for the float "
         "attribute fluxShader.exposureValue.\n"},
    };
    for (const Case& c : cases) {
        const std::string output = dir / "out.png";
        std::remove(output.c_str());
        const ProgramRun run =
            qelshade("--set " + std::string(c.setting) + " " + dir / "map.exr" + " " + output);
        EXPECT_EQ(run.status, c.status) << c.setting << ": " << run.output;
        EXPECT_EQ(run.output, c.message) << c.setting;
        EXPECT_EQ(std::filesystem::exists(output), c.status == 0) << c.setting;
    }
}

// OpenImageIO's libraries take a large part of a second to start: a run that reads and
// writes OpenEXR alone never loads them; one that writes PNG does (the loader's own account
// of the libraries it opens shows both).
TEST(QelshadeProgram, OpenImageIoIsLoadedOnlyForFormatsBeyondOpenExr) {
    TempFolder dir;
    writeImage(dir / "map.exr", 2, 2, 3, std::vector<float>(12, 0.5f));
    writeImage(dir / "half.exr", 2, 2, 3, std::vector<float>(12, 0.5f), OIIO::TypeDesc::HALF);
    const struct {
        std::string input, output;
        bool loads;
    } cases[] = {{"map.exr", "out.exr", false},
                 {"half.exr", "out.exr", false},
                 {"map.exr", "out.png", true}};
    for (const auto& c : cases) {
        const ProgramRun run = qelshade(dir / c.input + " " + dir / c.output, "LD_DEBUG=libs");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_EQ(run.output.find("libOpenImageIO") != std::string::npos, c.loads)
            << c.input << " -> " << c.output;
    }
}

} // namespace

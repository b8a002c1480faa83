// When the bar shows, how often it redraws, and that it cleans up after itself.
#include "progress_bar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using qel::imaging::ProgressBar;

namespace {

struct JobOutput {
    std::string text;
    int draws = 0;
};

// Runs a job of `total` units in `steps` equal updates, the clock advancing `secondsPerStep`
// before each, and gives what the bar wrote.
JobOutput runJob(bool terminal, std::size_t total, int steps, double secondsPerStep) {
    std::FILE* stream = std::tmpfile();
    double now = 100.0;
    {
        ProgressBar::Settings s;
        s.stream = stream;
        s.terminal = terminal;
        s.clock = [&now] { return now; };
        ProgressBar bar("shading map.exr", total, s);
        for (int i = 1; i <= steps; ++i) {
            now += secondsPerStep;
            bar.update(total * static_cast<std::size_t>(i) / static_cast<std::size_t>(steps));
        }
    }
    JobOutput run;
    std::rewind(stream);
    for (int c; (c = std::fgetc(stream)) != EOF;)
        run.text += static_cast<char>(c);
    std::fclose(stream);
    for (std::size_t at = run.text.find('%'); at != std::string::npos;
         at = run.text.find('%', at + 1))
        ++run.draws;
    return run;
}

TEST(ProgressBar, ShowsOnATerminalForBigOrSlowJobsOnly) {
    struct Case {
        const char* name;
        bool terminal;
        std::size_t total;
        int steps;
        double secondsPerStep;
        bool shown;
    } cases[] = {
        {"not a terminal", false, 1000000, 100, 0.05, false},
        {"small and quick", true, 1000, 10, 0.01, false},
        {"small but slow", true, 1000, 10, 0.1, true},
        {"big", true, 1000000, 10, 0.01, true},
    };
    for (const Case& c : cases) {
        const JobOutput run = runJob(c.terminal, c.total, c.steps, c.secondsPerStep);
        EXPECT_EQ(run.draws > 0, c.shown) << c.name << ": " << run.text;
        if (c.shown) {
            EXPECT_EQ(run.text.rfind("\r\x1b[K"), run.text.size() - 4)
                << c.name << ": the finished bar erases its line";
            EXPECT_NE(run.text.find("shading map.exr ["), std::string::npos) << c.name;
        }
    }
}

TEST(ProgressBar, RedrawsAtMostEveryTenthOfASecond) {
    // 1000 updates over 2 seconds: 20 redraws, give or take the first.
    const JobOutput run = runJob(true, 1000000, 1000, 0.002);
    EXPECT_GE(run.draws, 19);
    EXPECT_LE(run.draws, 21);
}

} // namespace

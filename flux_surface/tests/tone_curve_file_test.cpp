// Tone-curve files: what is accepted, and that every rejection names the file and the line.
#include "tone_curve_file.h"
#include "tone_curve_hold.h"
#include <qel/tone_curve_producer_api.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using qel::ToneCurveTable;

std::string rows(int count, const std::string& row = "-1.5 0 2.25") {
    std::string text;
    for (int r = 0; r < count; ++r)
        text += row + "\n";
    return text;
}

class ToneCurveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() / (std::string("qel_tone_curve_") + info->name() + "_" +
                                           std::to_string(std::random_device{}()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string write(const std::string& name, const std::string& text) const {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    fs::path dir;
};

TEST_F(ToneCurveFileTest, ReadsRowsInOrderWithLogValuesOfZeroAndLooseWhitespace) {
    std::string text = "  -inf\t-INF  nan\r\n";     // row 0, CRLF line end
    text += "+1.5 -2.5e-1 1e-50\n";                 // row 1: '+', exponent, underflow to 0
    text += rows(253, "0 0 0");                     // rows 2..254
    text += "3.4028235e38 Infinity -0.125\n\n  \n"; // row 255, then blank lines
    const qel::ToneCurveFile file = qel::loadToneCurveFile(write("good.txt", text));
    ASSERT_TRUE(file.ok) << file.error;
    const auto at = [&](int row, int column) {
        return file.values[ToneCurveTable::index(row, column)];
    };
    EXPECT_EQ(at(0, 0), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(at(0, 1), -std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(at(0, 2)));
    EXPECT_EQ(at(1, 0), 1.5f);
    EXPECT_EQ(at(1, 1), -0.25f);
    EXPECT_EQ(at(1, 2), 0.0f);
    EXPECT_EQ(at(255, 0), std::numeric_limits<float>::max());
    EXPECT_EQ(at(255, 1), std::numeric_limits<float>::infinity());
    EXPECT_EQ(at(255, 2), -0.125f);
}

TEST_F(ToneCurveFileTest, RejectsMalformedFilesNamingFileAndLine) {
    struct Case {
        const char* name;
        std::string text;
        int line;
        const char* what;
    };
    const std::vector<Case> cases = {
        {"empty", "", 1, "file ends after 0 rows; 256 are needed"},
        {"short", rows(255), 256, "file ends after 255 rows; 256 are needed"},
        {"long", rows(257), 257, "more than 256 rows"},
        {"long_after_blank", rows(256) + "\n1 2 3\n", 258, "more than 256 rows"},
        {"blank_inside", rows(4) + "\n" + rows(252), 5, "empty line where row 4 was expected"},
        {"two_values", rows(2) + "1 2\n" + rows(253), 3,
         "expected 3 values (red green blue), found 2"},
        {"four_values", rows(9) + "1 2 3 4\n" + rows(246), 10,
         "expected 3 values (red green blue), found 4"},
        {"garbage", rows(99) + "1 x 3\n" + rows(156), 100, "value 2 'x' is not a number"},
        {"trailing_junk", "1 2 3.5e\n" + rows(255), 1, "value 3 '3.5e' is not a number"},
        {"decimal_comma", "1,5 2 3\n" + rows(255), 1, "value 1 '1,5' is not a number"},
        {"too_large", rows(6) + "1e39 0 0\n" + rows(249), 7,
         "value 1 '1e39' is out of single-precision range"},
        {"nan_in_a_row_read", rows(1) + "0 nan 1\n" + rows(254), 2,
         "value 2 'nan' is not a number (NaN); a threshold must be comparable"},
        {"nan_all_rows", rows(256, "nan NaN -NAN"), 2,
         "value 1 'nan' is not a number (NaN); a threshold must be comparable"},
        {"nan_last_row", rows(255) + "1 2 nan\n", 256,
         "value 3 'nan' is not a number (NaN); a threshold must be comparable"},
        {"endless_line", rows(3) + "1 2 " + std::string(5000, '3') + "\n" + rows(252), 4,
         "the line is longer than 4096 bytes; a row is three numbers"},
        {"endless_spaces", rows(255) + std::string(4097, ' '), 256,
         "the line is longer than 4096 bytes; a row is three numbers"},
    };
    for (const Case& c : cases) {
        const std::string path = write(std::string(c.name) + ".txt", c.text);
        const qel::ToneCurveFile file = qel::loadToneCurveFile(path);
        EXPECT_FALSE(file.ok) << c.name;
        EXPECT_EQ(file.error, path + ":" + std::to_string(c.line) + ": " + c.what) << c.name;
    }
}

TEST_F(ToneCurveFileTest, UnreadablePathSaysWhy) {
    const std::string absent = (dir / "absent.txt").string();
    EXPECT_EQ(qel::loadToneCurveFile(absent).error,
              absent + ": cannot open: No such file or directory");
    // A directory fails to open on some systems and to read on others.
    const std::string folder = dir.string();
    EXPECT_EQ(qel::loadToneCurveFile(folder).error.rfind(folder + ": cannot ", 0), 0u)
        << qel::loadToneCurveFile(folder).error;
}

// Opening a FIFO would block until a writer came; a device may never end.
TEST_F(ToneCurveFileTest, OnlyRegularFilesAreOpened) {
    const std::string fifo = (dir / "curve.fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string real = write("real.txt", rows(256));
    const std::string link = (dir / "link.txt").string();
    fs::create_symlink(real, link);
    const std::pair<std::string, std::string> refused[] = {
        {fifo, "it is a FIFO, not a regular file"},
        {"/dev/zero", "it is a device, not a regular file"},
        {dir.string(), "it is a folder, not a regular file"},
    };
    for (const auto& [path, reason] : refused)
        EXPECT_EQ(qel::loadToneCurveFile(path).error, path + ": cannot open: " + reason);
    EXPECT_TRUE(qel::loadToneCurveFile(link).ok) << "a link to a regular file is read";
}

TEST_F(ToneCurveFileTest, LoadFileExportRegistersOrReportsWithinTheBuffer) {
    const std::string good = write("good.txt", rows(256, "-1 0 inf"));
    char message[64] = "untouched";
    const int handle = QEL_toneCurveLoadFile(good.c_str(), message, sizeof message);
    ASSERT_GT(handle, 0) << message;
    EXPECT_STREQ(message, "");
    const qel::ToneCurveHold node(handle);
    ASSERT_NE(node.table(), nullptr);
    EXPECT_EQ(node.table()->value(200, 0), -1.0f);
    EXPECT_EQ(QEL_toneCurveRelease(handle), 1);

    const std::string bad = write("bad.txt", rows(10));
    const std::string full = bad + ":11: file ends after 10 rows; 256 are needed";
    EXPECT_EQ(QEL_toneCurveLoadFile(bad.c_str(), message, sizeof message), 0);
    EXPECT_EQ(std::string(message), full.substr(0, sizeof message - 1)) << "cut to fit";

    char tiny[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(QEL_toneCurveLoadFile(bad.c_str(), tiny, 0), 0);
    EXPECT_EQ(tiny[0], 'x') << "a zero-sized buffer is not written";
    EXPECT_EQ(QEL_toneCurveLoadFile(bad.c_str(), tiny, 1), 0);
    EXPECT_EQ(tiny[0], '\0');
    EXPECT_EQ(QEL_toneCurveLoadFile(bad.c_str(), nullptr, 100), 0);
    EXPECT_EQ(QEL_toneCurveLoadFile(nullptr, message, sizeof message), 0);
    EXPECT_STRNE(message, "");
}

} // namespace

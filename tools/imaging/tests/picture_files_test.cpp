// Files the imaging commands read and write when something is wrong with them: a full disk
// part way through a picture, targets that are not regular writable files, inputs that are
// not regular files, and headers that declare more pixels than can be held.
#include "energy_map_io.h"

#include "imaging_test_support.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iterator>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace qel::imaging;
using namespace qel::imaging::test;

namespace {

namespace fs = std::filesystem;

// Noise, so that no format can compress the picture below the size limit of the tests.
EnergyImage noisePicture(int width, int height) {
    EnergyImage picture;
    picture.width = width;
    picture.height = height;
    picture.rgb.resize(3 * picture.pixelCount());
    unsigned state = 12345;
    for (float& v : picture.rgb) {
        state = state * 1103515245u + 12345u;
        v = static_cast<float>(state >> 8) / 16777216.0f;
    }
    return picture;
}

std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Runs `job` while the process's files may not grow past `limit` bytes, as on a full disk.
// In this process, not a child: OpenImageIO's threads do not survive a fork.
bool withFileLimit(rlim_t limit, const std::function<bool()>& job) {
    struct rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    struct rlimit lowered = saved;
    lowered.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
    const bool result = job();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    return result;
}

TEST(PictureFiles, AFullDiskPartWayLeavesTheOldPictureWholeAndSaysWhy) {
    TempFolder dir;
    const EnergyImage picture = noisePicture(64, 64);
    for (const char* name : {"p.png", "p.exr", "p.tif"}) {
        SCOPED_TRACE(name);
        writeText(dir / name, "the old picture");
        const std::string reason = std::strerror(EFBIG);
        std::string error;
        EXPECT_FALSE(
            withFileLimit(4096, [&] { return writePicture(dir / name, picture, &error); }));
        EXPECT_NE(error.find(reason), std::string::npos) << error;
        EXPECT_NE(error.find(dir / name), std::string::npos) << error;
        std::ifstream in(dir / name);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the old picture");
    }
    EXPECT_EQ(namesIn(dir / ""), (std::vector<std::string>{"p.exr", "p.png", "p.tif"}))
        << "no temporary file is left";
}

TEST(PictureFiles, OnlyRegularWritableFilesAreReplacedAndTheyKeepTheirMode) {
    TempFolder dir;
    const EnergyImage picture = noisePicture(2, 2);
    writeText(dir / "readonly.png", "read-only");
    ::chmod((dir / "readonly.png").c_str(), 0444);
    ASSERT_EQ(::mkfifo((dir / "fifo.png").c_str(), 0644), 0);
    fs::create_directory(dir / "folder.png");
    fs::create_symlink("/dev/null", dir / "device.png");
    struct Case {
        std::string path, reason;
    };
    const Case refused[] = {
        {dir / "readonly.png", "the file is read-only"},
        {dir / "fifo.png", "it is a FIFO, not a regular file"},
        {dir / "folder.png", "it is a folder, not a regular file"},
        {dir / "device.png", "it is a device, not a regular file"},
    };
    for (const Case& c : refused) {
        std::string checkError, writeError;
        EXPECT_FALSE(checkPictureOutput(c.path, &checkError)) << c.path;
        EXPECT_FALSE(writePicture(c.path, picture, &writeError)) << c.path;
        for (const std::string& e : {checkError, writeError})
            EXPECT_NE(e.find(c.reason), std::string::npos) << c.path << ": " << e;
    }
    EXPECT_TRUE(fs::is_fifo(dir / "fifo.png"));
    EXPECT_EQ(fs::file_size(dir / "readonly.png"), 9u);

    writeText(dir / "private.png", "old");
    ::chmod((dir / "private.png").c_str(), 0600);
    fs::create_symlink("private.png", dir / "link.png");
    std::string error;
    ASSERT_TRUE(writePicture(dir / "link.png", picture, &error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir / "link.png"));
    EXPECT_EQ(readImage(dir / "private.png").width, 2);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "private.png").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST(EnergyMapFiles, InputsThatAreNotRegularFilesAreRefusedWithoutOpening) {
    TempFolder dir;
    ASSERT_EQ(::mkfifo((dir / "fifo.exr").c_str(), 0644), 0); // opening it would block
    fs::create_directory(dir / "folder.exr");
    const std::pair<std::string, std::string> cases[] = {
        {dir / "fifo.exr", "it is a FIFO, not a regular file"},
        {dir / "folder.exr", "it is a folder, not a regular file"},
        {"/dev/zero", "it is a device, not a regular file"},
    };
    for (const auto& [path, reason] : cases) {
        EnergyImage image;
        std::string error;
        EXPECT_FALSE(readEnergyMap(path, image, &error)) << path;
        EXPECT_EQ(error, "energy map \"" + path + "\" cannot be read: " + reason);
    }
}

void writePfmHeader(const std::string& path, const std::string& size) {
    std::ofstream(path, std::ios::binary) << "PF\n" << size << "\n-1.0\n";
}

TEST(EnergyMapFiles, DeclaredSizesBeyondTheLimitOrTheMemoryAreRefusedUpFront) {
    TempFolder dir;
    const std::pair<std::string, std::string> cases[] = {
        {"2147483647 2147483647", "is too large: 2147483647 x 2147483647 pixels"},
        {"25000 25000", "is too large: 25000 x 25000 pixels"},
        {"1 2147483647", "is too large: 1 x 2147483647 pixels"},
    };
    for (const auto& [size, message] : cases) {
        writePfmHeader(dir / "huge.pfm", size);
        EnergyImage image;
        std::string error;
        EXPECT_FALSE(readEnergyMap(dir / "huge.pfm", image, &error)) << size;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
}

TEST(EnergyMapFiles, ImageSizesAreBoundedWithoutOverflow) {
    constexpr std::int64_t kLimit = std::int64_t{1} << 28;
    struct Case {
        std::int64_t width, height;
        bool fits;
    };
    const Case cases[] = {
        {1, 1, true},
        {4096, 1024, true}, // 100 MB held: any machine takes it
        {kLimit, 2, false},
        {kLimit + 1, 1, false},
        {std::int64_t{1} << 40, std::int64_t{1} << 40, false}, // the product overflows 64 bits
        {0, 5, false},
        {-3, 5, false},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(checkImageSize(c.width, c.height, "sheet", &error), c.fits)
            << c.width << " x " << c.height << ": " << error;
    }
}

// A field of /proc/self/status in kB: VmRSS now, VmHWM the peak since the last reset.
long statusKb(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    return -1;
}

// 8000 x 8000 fits the limit (768 MB of float RGB), but the file ends after its header: the
// read fails on the first rows, without having filled memory for the whole map first.
TEST(EnergyMapFiles, AHeaderWithoutPixelsFailsBeforeTakingMemoryForThemAll) {
    TempFolder dir;
    writePfmHeader(dir / "empty.pfm", "8000 8000");
    std::ofstream("/proc/self/clear_refs") << "5"; // resets the peak to the present
    const long before = statusKb("VmRSS");
    ASSERT_GT(before, 0);
    EnergyImage image;
    std::string error;
    EXPECT_FALSE(readEnergyMap(dir / "empty.pfm", image, &error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
    EXPECT_LT(statusKb("VmHWM") - before, 200 * 1024) << "kB taken at the peak";
}

} // namespace

// Pictures made when memory runs out: said as such, never as a file that cannot be written.
// This program replaces the global allocation functions, so that every allocation in turn
// can be made to fail; the image libraries' own C++ allocations resolve to them too.
#include "energy_map_io.h"

#include "imaging_test_support.h"

#include <replaced_allocation.h>

using namespace qel::imaging;
using namespace qel::imaging::test;
using qelhost::testing::throwingNewOnce;

namespace {

// Runs `job` with its first, second, third... allocation failing until it succeeds. Memory
// running out is never reported as the file's failure ("cannot be written: std::bad_alloc"):
// it is said as the memory's, as `expected` begins, or std::bad_alloc is left to the caller
// (before the picture's own work began).
template <typename Job> void failEachAllocationInTurn(const std::string& expected, Job job) {
    bool done = false;
    int said = 0;
    for (long allowance = 0; !done && allowance < 100000; ++allowance) {
        std::string error;
        bool thrown = false;
        throwingNewOnce = allowance;
        try {
            done = job(&error);
        } catch (const std::bad_alloc&) {
            thrown = true;
        }
        throwingNewOnce = -1;
        if (done || thrown) continue;
        // Where the image libraries catch it themselves, they give a reason of their own.
        EXPECT_EQ(error.find("bad_alloc"), std::string::npos) << "after " << allowance;
        said += error.rfind(expected, 0) == 0;
    }
    EXPECT_TRUE(done);
    EXPECT_GT(said, 0) << "memory never ran out where the picture could say so";
}

TEST(PictureMemory, RunningOutWhileWritingIsNotAWriteFailure) {
    TempFolder dir;
    EnergyImage picture;
    picture.width = 40;
    picture.height = 30;
    picture.rgb.assign(3 * picture.pixelCount(), 0.5f);
    // OpenEXR, through its own library. OpenImageIO (PNG, TIFF) ends the program on some
    // allocations that fail (in functions that may not throw), so it cannot be run so.
    for (const char* name : {"p.exr"}) {
        SCOPED_TRACE(name);
        std::string error;
        ASSERT_TRUE(writePicture(dir / name, picture, &error)) << error; // loads what it needs
        const std::string expected =
            "not enough memory for picture \"" + dir / name + "\" (40 x 30 pixels)";
        failEachAllocationInTurn(
            expected, [&](std::string* e) { return writePicture(dir / name, picture, e); });
        failEachAllocationInTurn(expected, [&](std::string* e) {
            PictureWriter writer;
            return writer.begin(dir / name, 40, 30, e) &&
                   writer.writeRows(picture.rgb.data(), 30, e) && writer.commit(e);
        });
    }
}

} // namespace

// Inputs are read only when they are regular files; same-file detection through links.
#include "file_input.h"
#include "files_test_support.h"

#include <cstring>
#include <unistd.h>

namespace {

using Input = qel::files::test::TempFolder;
namespace fs = std::filesystem;

TEST_F(Input, OnlyRegularFilesAreReadable) {
    put(at("map.exr"), "data");
    ASSERT_EQ(::mkfifo(at("fifo.exr").c_str(), 0644), 0);
    fs::create_directory(at("folder.exr"));
    ASSERT_EQ(::symlink("map.exr", at("link.exr").c_str()), 0);
    struct Case {
        std::string path;
        bool readable;
        std::string reason;
    };
    const Case cases[] = {
        {at("map.exr"), true, ""},
        {at("link.exr"), true, ""},
        {at("fifo.exr"), false, "it is a FIFO, not a regular file"},
        {at("folder.exr"), false, "it is a folder, not a regular file"},
        {"/dev/zero", false, "it is a device, not a regular file"},
        {at("absent.exr"), false, std::strerror(ENOENT)},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(qel::files::checkRegularInput(c.path, "map \"m\"", &error), c.readable) << c.path;
        if (!c.readable) {
            EXPECT_EQ(error, "map \"m\" cannot be read: " + c.reason);
        }
    }
}

TEST_F(Input, SameFileWhateverTheSpelling) {
    put(at("m.exr"), "data");
    put(at("other.exr"), "data");
    ASSERT_EQ(::symlink("m.exr", at("link.exr").c_str()), 0);
    fs::create_directory(at("sub"));
    EXPECT_TRUE(qel::files::sameFile(at("m.exr"), at("m.exr")));
    EXPECT_TRUE(qel::files::sameFile(at("m.exr"), at("link.exr")));
    EXPECT_TRUE(qel::files::sameFile(at("m.exr"), at("sub/../m.exr")));
    EXPECT_FALSE(qel::files::sameFile(at("m.exr"), at("other.exr")));
    EXPECT_FALSE(qel::files::sameFile(at("m.exr"), at("absent.exr")));
}

} // namespace

// Replacing output files: what is refused, what is kept, and that a failure part way
// leaves the old file whole and nothing behind.
#include "file_output.h"
#include "files_test_support.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using qel::files::replaceFileContents;
using Replace = qel::files::test::TempFolder;
namespace fs = std::filesystem;

TEST_F(Replace, WritesANewFileWithTheUsualModeAndNothingElse) {
    std::string error;
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(replaceFileContents(at("new.ma"), "hello\n", "scene", &error)) << error;
    ::umask(mask);
    EXPECT_EQ(contents(at("new.ma")), "hello\n");
    EXPECT_EQ(modeOf(at("new.ma")), 0644u);
    EXPECT_EQ(names(), (std::vector<std::string>{"new.ma"}));
}

TEST_F(Replace, KeepsTheModeOfTheFileItReplaces) {
    for (unsigned mode : {0600u, 0640u, 0755u}) {
        put(at("kept.ma"), "old");
        ::chmod(at("kept.ma").c_str(), mode);
        std::string error;
        ASSERT_TRUE(replaceFileContents(at("kept.ma"), "new", "scene", &error)) << error;
        EXPECT_EQ(contents(at("kept.ma")), "new");
        EXPECT_EQ(modeOf(at("kept.ma")), mode);
    }
}

TEST_F(Replace, WritesThroughASymbolicLinkToItsTarget) {
    put(at("real.ma"), "old");
    ::chmod(at("real.ma").c_str(), 0600);
    ASSERT_EQ(::symlink("real.ma", at("link.ma").c_str()), 0);
    ASSERT_EQ(::symlink("link.ma", at("chain.ma").c_str()), 0);
    ASSERT_EQ(::symlink("absent.ma", at("dangling.ma").c_str()), 0);
    std::string error;
    ASSERT_TRUE(replaceFileContents(at("chain.ma"), "new", "scene", &error)) << error;
    EXPECT_EQ(contents(at("real.ma")), "new");
    EXPECT_EQ(modeOf(at("real.ma")), 0600u);
    EXPECT_TRUE(fs::is_symlink(at("link.ma")));
    EXPECT_TRUE(fs::is_symlink(at("chain.ma")));
    ASSERT_TRUE(replaceFileContents(at("dangling.ma"), "made", "scene", &error)) << error;
    EXPECT_TRUE(fs::is_symlink(at("dangling.ma")));
    EXPECT_EQ(contents(at("absent.ma")), "made");
    EXPECT_EQ(names(), (std::vector<std::string>{"absent.ma", "chain.ma", "dangling.ma", "link.ma",
                                                 "real.ma"}));
}

TEST_F(Replace, RefusesWhatIsNotARegularWritableFile) {
    put(at("readonly.ma"), "keep me");
    ::chmod(at("readonly.ma").c_str(), 0444);
    ASSERT_EQ(::mkfifo(at("fifo.ma").c_str(), 0644), 0);
    fs::create_directory(at("folder.ma"));
    ASSERT_EQ(::symlink("fifo.ma", at("link-to-fifo.ma").c_str()), 0);
    ASSERT_EQ(::symlink("loop.ma", at("loop.ma").c_str()), 0);
    struct Case {
        std::string path, reason;
    };
    const Case cases[] = {
        {at("readonly.ma"), "the file is read-only"},
        {at("fifo.ma"), "it is a FIFO, not a regular file"},
        {at("link-to-fifo.ma"), "it is a FIFO, not a regular file"},
        {at("folder.ma"), "it is a folder, not a regular file"},
        {"/dev/null", "it is a device, not a regular file"},
        {at("loop.ma"), std::strerror(ELOOP)},
        {at("missing/x.ma"), std::strerror(ENOENT)},
        {"", "no file name"},
    };
    for (const Case& c : cases) {
        std::string error, checked;
        EXPECT_FALSE(
            qel::files::checkOutputTarget(c.path, "scene \"x\" cannot be written", &checked))
            << c.path;
        EXPECT_FALSE(replaceFileContents(c.path, "new", "scene \"x\" cannot be written", &error))
            << c.path;
        EXPECT_NE(error.find("scene \"x\" cannot be written"), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
        EXPECT_EQ(checked, error) << "the check up front says the same";
    }
    EXPECT_EQ(contents(at("readonly.ma")), "keep me");
    EXPECT_EQ(modeOf(at("readonly.ma")), 0444u);
    EXPECT_TRUE(fs::is_fifo(at("fifo.ma")));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(names(), (std::vector<std::string>{"fifo.ma", "folder.ma", "link-to-fifo.ma",
                                                 "loop.ma", "readonly.ma"}));
}

// A file-size limit (as a full disk would) stops the write part way: an error with the
// system's reason, not a signal; the old file whole; no temporary file left.
TEST_F(Replace, AWriteThatFailsPartWayLeavesTheOldFileWhole) {
    put(at("big.ma"), "old contents");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct rlimit limit {};
        limit.rlim_cur = limit.rlim_max = 4096;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::string error;
        const bool done =
            replaceFileContents(at("big.ma"), std::string(100000, 'x'), "scene", &error);
        const bool reported = error.find(std::strerror(EFBIG)) != std::string::npos;
        ::_exit(done ? 1 : reported ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: reported success; 2: no EFBIG reason";
    EXPECT_EQ(contents(at("big.ma")), "old contents");
    EXPECT_EQ(names(), (std::vector<std::string>{"big.ma"}));
}

TEST_F(Replace, AnAbandonedReplacementLeavesNothing) {
    put(at("x.png"), "old");
    {
        qel::files::FileReplacement file;
        std::string error;
        ASSERT_TRUE(file.begin(at("x.png"), "picture", &error)) << error;
        EXPECT_EQ(fs::path(file.temporaryPath()).extension(), ".png");
        EXPECT_EQ(fs::path(file.temporaryPath()).parent_path(), folder);
        ASSERT_TRUE(file.write("partial", 7, &error)) << error;
    }
    EXPECT_EQ(contents(at("x.png")), "old");
    EXPECT_EQ(names(), (std::vector<std::string>{"x.png"}));
}

} // namespace

namespace {

// A name up to the 255-byte limit is written; the temporary file's name stays within it too,
// whatever the extension.
TEST_F(Replace, NamesUpToTheLimitAreWritten) {
    for (const std::string& name :
         {std::string(247, 'a') + ".ma", std::string(255, 'b'), "c." + std::string(253, 'x'),
          std::string(200, 'd') + "." + std::string(54, 'e')}) {
        for (const auto naming : {qel::files::FileReplacement::Naming::WhenComplete,
                                  qel::files::FileReplacement::Naming::FromStart}) {
            qel::files::FileReplacement file;
            std::string error;
            ASSERT_TRUE(file.begin(at(name), "scene", &error, naming)) << error;
            EXPECT_LE(fs::path(file.temporaryPath()).filename().string().size(), 255u);
            ASSERT_TRUE(file.write("data", 4, &error)) << error;
            ASSERT_TRUE(file.commit(&error)) << error;
            EXPECT_EQ(contents(at(name)), "data");
            EXPECT_EQ(names(), std::vector<std::string>{name});
            fs::remove(at(name));
        }
    }
}

// INT, TERM and HUP in the middle of a replacement: the temporary file goes, the old file
// stays whole, and the process ends as the signal ends it.
TEST_F(Replace, AnInterruptedReplacementLeavesNothing) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        for (const auto naming : {qel::files::FileReplacement::Naming::WhenComplete,
                                  qel::files::FileReplacement::Naming::FromStart}) {
            put(at("x.exr"), "old");
            const pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                qel::files::FileReplacement file;
                std::string error;
                if (!file.begin(at("x.exr"), "picture", &error, naming) ||
                    !file.write("partial", 7, &error))
                    ::_exit(2);
                ::kill(::getpid(), signal);
                ::_exit(3); // not reached
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
            EXPECT_EQ(WTERMSIG(status), signal);
            EXPECT_EQ(contents(at("x.exr")), "old");
            EXPECT_EQ(names(), std::vector<std::string>{"x.exr"}) << "signal " << signal;
        }
    }
}

// A process killed outright cannot clean up: the next replacement of the same target removes
// what it left, but never a temporary file another writer still holds, nor other files.
TEST_F(Replace, TheNextReplacementRemovesWhatAKilledOneLeft) {
    put(at("x.ma"), "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        qel::files::FileReplacement file;
        std::string error;
        if (!file.begin(at("x.ma"), "scene", &error,
                        qel::files::FileReplacement::Naming::FromStart) ||
            !file.write("partial", 7, &error))
            ::_exit(2);
        ::kill(::getpid(), SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(names().size(), 2u) << "the killed writer's temporary file";

    qel::files::FileReplacement holder; // another writer's, in use
    std::string error;
    ASSERT_TRUE(
        holder.begin(at("x.ma"), "scene", &error, qel::files::FileReplacement::Naming::FromStart))
        << error;
    const std::string held = fs::path(holder.temporaryPath()).filename().string();
    put(at(".x.ma-other.ma"), "not a temporary name");
    put(at(".y.ma-abcdef.ma"), "another target's");
    ASSERT_TRUE(replaceFileContents(at("x.ma"), "new", "scene", &error)) << error;
    EXPECT_EQ(contents(at("x.ma")), "new");
    std::vector<std::string> left = {held, ".x.ma-other.ma", ".y.ma-abcdef.ma", "x.ma"};
    std::sort(left.begin(), left.end());
    EXPECT_EQ(names(), left);
}

} // namespace

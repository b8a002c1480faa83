// Writing output files so that a failure loses nothing.
//
// Every output (scenes, pictures, contact sheets) is written to a new temporary file in the
// target's own folder, flushed to the disk and checked, and only then renamed over the target.
// Until that rename the old file stays whole; on any failure the temporary file is removed and
// the error gives the reason in the system's words.
//
// The target must be a regular file or not exist yet. A symbolic link is followed: its final
// target is replaced and the link stays. Folders, FIFOs, devices and sockets are refused, as
// are existing files without write permission (also for a user whom the system would let
// write). A replaced file keeps its permission bits (and its owner, where the process may
// set it). A process file-size limit becomes an error rather than a signal: the first
// replacement sets SIGXFSZ to be ignored.
//
// Nothing is left behind. Where the file system allows (Linux's O_TMPFILE), the temporary
// file has no name until it is complete; it gets its hidden name (".NAME-XXXXXX.EXT", within
// the 255-byte name limit) just before the rename. Elsewhere it has that name from the start.
// INT, TERM and HUP (where they have their default action, from the first replacement on)
// remove a named temporary file and then end the process as the signal would have. A
// temporary file of the same target that a killed process left is removed by the next
// replacement; one in use is locked by its writer and left alone.
#pragma once

#include <cstddef>
#include <string>

namespace qel::files {

// Checks, before any work is done, that `path` can be replaced as described above. Messages
// are `what`, ": " and the reason, e.g. with `what` "picture \"x.png\" cannot be written":
// "picture \"x.png\" cannot be written: the file is read-only".
bool checkOutputTarget(const std::string& path, const std::string& what, std::string* error);

// One replacement in progress. Data goes to the temporary file (by write(), or by a library
// that writes to descriptor()); commit() makes it the target's contents.
class FileReplacement {
public:
    FileReplacement() = default;
    ~FileReplacement(); // removes the temporary file unless committed
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    enum class Naming {
        WhenComplete, // no name until commit, where the file system allows
        FromStart,    // named from the start: for a library that opens it by its name
    };

    // Checks the target and creates the temporary file beside it.
    bool begin(const std::string& path, const std::string& what, std::string* error,
               Naming naming = Naming::WhenComplete);

    // The hidden name the temporary file has or will have, beside the target, with the
    // target's extension.
    const std::string& temporaryPath() const { return temporary_; }
    int descriptor() const { return fd_; }

    // Writes all of `size` bytes at the current end.
    bool write(const void* data, std::size_t size, std::string* error);

    // Flushes to the disk, closes and renames over the target. On failure the temporary file
    // is removed and the target is as it was.
    bool commit(std::string* error);

    // Gives up: removes the temporary file.
    void abandon();

private:
    bool giveName(std::string* error);

    std::string what_;
    std::string target_;    // the file that is replaced (a symbolic link's final target)
    std::string temporary_; // empty when none is open
    int fd_ = -1;
    bool unnamed_ = false; // the file has no name yet
    int slot_ = -1;        // where the signal handler finds its name
};

// The whole of a replacement for contents held in memory.
bool replaceFileContents(const std::string& path, const std::string& contents,
                         const std::string& what, std::string* error);

} // namespace qel::files

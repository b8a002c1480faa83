// The files a session's scripts opened with fopen, by id. Ids count from 1 and are never given
// again, so an id kept after fclose is refused rather than reaching a later file. Whatever is
// still open is closed when the table goes (the session ends).
//
// Only regular files are opened: a folder holds no data, a FIFO would block the script and a
// device may act on being opened. A script's file is written where it names it, as it writes
// it (appending is what "a" asks for), not through a temporary file.
#pragma once

#include <cstdio>
#include <map>
#include <string>

namespace qel::batch {

class OpenFiles {
public:
    // At most this many at once: the rest of the host needs descriptors too.
    static constexpr std::size_t kMaxOpen = 256;

    struct File {
        std::FILE* stream = nullptr;
        std::string path;
        bool readable = false;
        bool writable = false;
        // For "+" modes: the C library needs a seek between reading and writing.
        enum class Last { None, Read, Write } last = Last::None;
    };

    OpenFiles() = default;
    ~OpenFiles();
    OpenFiles(const OpenFiles&) = delete;
    OpenFiles& operator=(const OpenFiles&) = delete;

    // True when `mode` is one fopen takes: r, w or a, then optionally + (and b, which changes
    // nothing here).
    static bool validMode(const std::string& mode);
    // Opens `path` as `mode` (valid). Returns the new id, or 0 with *reason.
    int open(const std::string& path, const std::string& mode, std::string* reason);
    // The open file `id`; throws mel::MelError naming `command` when it is not open.
    File& get(int id, const char* command);
    // Ready for reading or writing: refuses what the mode does not allow (MelError).
    std::FILE* forReading(int id, const char* command) {
        return ready(id, command, File::Last::Read);
    }
    std::FILE* forWriting(int id, const char* command) {
        return ready(id, command, File::Last::Write);
    }
    // Closes `id` (MelError when not open). Returns false with *reason when data could not be
    // written out.
    bool close(int id, const char* command, std::string* reason);

private:
    std::FILE* ready(int id, const char* command, File::Last use);

    std::map<int, File> files_;
    int next_ = 1;
};

} // namespace qel::batch

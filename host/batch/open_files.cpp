#include "open_files.h"

#include "file_input.h"
#include "mel_command.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qel::batch {

using mel::MelError;

namespace {

std::string notOpen(int id, const char* command) {
    return std::string(command) + ": file id " + std::to_string(id) +
           " is not open (fopen gives the ids; fclose ends them).";
}

} // namespace

OpenFiles::~OpenFiles() {
    for (auto& [id, file] : files_)
        std::fclose(file.stream);
}

bool OpenFiles::validMode(const std::string& mode) {
    if (mode.empty() || (mode[0] != 'r' && mode[0] != 'w' && mode[0] != 'a')) return false;
    const std::string rest = mode.substr(1);
    return rest.empty() || rest == "+" || rest == "b" || rest == "+b" || rest == "b+";
}

int OpenFiles::open(const std::string& path, const std::string& mode, std::string* reason) {
    if (files_.size() >= kMaxOpen) {
        *reason = "already " + std::to_string(kMaxOpen) + " files open (fclose some first)";
        return 0;
    }
    if (next_ == INT_MAX) {
        *reason = "no file ids are left";
        return 0;
    }
    const bool both = mode.find('+') != std::string::npos;
    int flags = both ? O_RDWR : mode[0] == 'r' ? O_RDONLY : O_WRONLY;
    if (mode[0] == 'w') flags |= O_CREAT | O_TRUNC;
    if (mode[0] == 'a') flags |= O_CREAT | O_APPEND;
    // Checked before opening, so that nothing but a regular file is ever truncated or created
    // over; and again on what was opened (without blocking), in case the name changed between.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        *reason = files::notRegularReason(st.st_mode);
        return 0;
    }
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        *reason = std::strerror(errno);
        return 0;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *reason = files::notRegularReason(st.st_mode);
        ::close(fd);
        return 0;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const char* streamMode = mode[0] == 'r'   ? (both ? "r+" : "r")
                             : mode[0] == 'w' ? (both ? "w+" : "w")
                                              : (both ? "a+" : "a");
    std::FILE* stream = ::fdopen(fd, streamMode);
    if (!stream) {
        *reason = std::strerror(errno);
        ::close(fd);
        return 0;
    }
    const int id = next_++;
    File& file = files_[id];
    file.stream = stream;
    file.path = path;
    file.readable = mode[0] == 'r' || both;
    file.writable = mode[0] != 'r' || both;
    return id;
}

OpenFiles::File& OpenFiles::get(int id, const char* command) {
    const auto it = files_.find(id);
    if (it == files_.end()) throw MelError(notOpen(id, command));
    return it->second;
}

std::FILE* OpenFiles::ready(int id, const char* command, File::Last use) {
    File& file = get(id, command);
    const bool reading = use == File::Last::Read;
    if (!(reading ? file.readable : file.writable))
        throw MelError(std::string(command) + ": file id " + std::to_string(id) + " (\"" +
                       file.path + "\") is open for " + (reading ? "writing" : "reading") +
                       " only.");
    if (file.last != File::Last::None && file.last != use) std::fseek(file.stream, 0, SEEK_CUR);
    file.last = use;
    return file.stream;
}

bool OpenFiles::close(int id, const char* command, std::string* reason) {
    File& file = get(id, command);
    const bool failed = std::ferror(file.stream) != 0;
    const int saved = errno;
    const bool closed = std::fclose(file.stream) == 0;
    if (!closed)
        *reason = std::strerror(errno);
    else if (failed)
        *reason = std::strerror(saved != 0 ? saved : EIO);
    files_.erase(id);
    return closed && !failed;
}

} // namespace qel::batch

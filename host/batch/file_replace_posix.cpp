#include "file_replace.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qel::batch {

namespace {

bool fail(std::string* error, const std::string& what, int code) {
    if (error) *error = what + ": " + std::strerror(code);
    return false;
}

} // namespace

bool replaceFileContents(const std::string& path, const std::string& contents, std::string* error) {
    if (path.empty()) return fail(error, "no file name", ENOENT);
    std::vector<char> temporary(path.begin(), path.end());
    for (char c : std::string(".tmpXXXXXX"))
        temporary.push_back(c);
    temporary.push_back('\0');
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return fail(error, "cannot create a file beside " + path, errno);
    const std::string temporaryPath(temporary.data());
    auto abandon = [&](const std::string& what, int code) {
        ::close(fd);
        ::unlink(temporaryPath.c_str());
        return fail(error, what, code);
    };
    // mkstemp makes the file private; give it the mode a newly written file would get.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    (void)::fchmod(fd, static_cast<mode_t>(0666 & ~mask));
    std::size_t written = 0;
    while (written < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return abandon("cannot write " + temporaryPath, errno);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) return abandon("cannot write " + temporaryPath, errno);
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temporaryPath.c_str());
        return fail(error, "cannot write " + temporaryPath, code);
    }
    if (::rename(temporaryPath.c_str(), path.c_str()) != 0) {
        const int code = errno;
        ::unlink(temporaryPath.c_str());
        return fail(error, "cannot replace " + path, code);
    }
    return true;
}

} // namespace qel::batch

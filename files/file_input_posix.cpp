#include "file_input.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace qel::files {

bool checkRegularInput(const std::string& path, const std::string& what, std::string* error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (error) *error = what + " cannot be read: " + std::strerror(errno);
        return false;
    }
    if (S_ISREG(st.st_mode)) return true;
    if (error) *error = what + " cannot be read: " + notRegularReason(st.st_mode);
    return false;
}

std::string notRegularReason(unsigned mode) {
    const char* kind = S_ISDIR(mode)                    ? "a folder"
                       : S_ISFIFO(mode)                 ? "a FIFO"
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                       : S_ISSOCK(mode)                 ? "a socket"
                                                        : "something else";
    return "it is " + std::string(kind) + ", not a regular file";
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat sa {};
    struct stat sb {};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace qel::files

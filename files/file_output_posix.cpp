#include "file_output.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qel::files {

namespace {

constexpr int kMaxLinkHops = 40;
// Room for the temporary name's additions within the usual 255-byte limit of a name.
constexpr std::size_t kMaxBaseInTemporaryName = 200;

bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

bool failCode(std::string* error, const std::string& what, int code) {
    return fail(error, what + ": " + std::strerror(code));
}

// With SIGXFSZ ignored, a write past the process's file-size limit fails with EFBIG, which
// is reported and cleaned up, instead of ending the process with a half-written file.
void ignoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        (void)::sigaction(SIGXFSZ, &ignore, nullptr);
    });
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return "";
    return path.substr(0, slash + 1); // keeps the slash; "/" for the root
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a write to `path` lands in: symbolic links followed to the end (which need not
// exist yet). 0 on success, else the errno.
int resolveLinks(const std::string& path, std::string& resolved) {
    std::string current = path;
    for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0) {
            if (errno != ENOENT) return errno;
            resolved = current;
            return 0;
        }
        if (!S_ISLNK(st.st_mode)) {
            resolved = current;
            return 0;
        }
        std::vector<char> buffer(static_cast<std::size_t>(PATH_MAX) + 1);
        const ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size() - 1);
        if (n < 0) return errno;
        const std::string link(buffer.data(), static_cast<std::size_t>(n));
        current = !link.empty() && link[0] == '/' ? link : folderOf(current) + link;
    }
    return ELOOP;
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

// Checks the resolved target; `existing` tells whether there is a file to keep the mode of.
bool checkResolved(const std::string& target, const std::string& what, struct stat& st,
                   bool& existing, std::string* error) {
    existing = false;
    if (::stat(target.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;
        return failCode(error, what, errno);
    }
    if (!S_ISREG(st.st_mode))
        return fail(error,
                    what + ": it is " + std::string(kindOf(st.st_mode)) + ", not a regular file");
    // No write bit at all counts as read-only even for a user the system lets write anyway.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0)
        return fail(error, what + ": the file is read-only");
    existing = true;
    return true;
}

struct Target {
    std::string path; // symbolic links followed
    struct stat existing {};
    bool exists = false;
};

// The whole check of an output path: links, kind, permission, folder.
bool inspectTarget(const std::string& path, const std::string& what, Target& target,
                   std::string* error) {
    if (path.empty()) return fail(error, what + ": no file name");
    if (const int code = resolveLinks(path, target.path)) return failCode(error, what, code);
    if (!checkResolved(target.path, what, target.existing, target.exists, error)) return false;
    // A new file needs a folder to go in.
    std::string folder = folderOf(target.path);
    if (folder.size() > 1) folder.pop_back();
    if (folder.empty()) folder = ".";
    struct stat folderStat {};
    if (::stat(folder.c_str(), &folderStat) != 0)
        return failCode(error, what + ": folder \"" + folder + "\"", errno);
    if (!S_ISDIR(folderStat.st_mode))
        return fail(error, what + ": \"" + folder + "\" is not a folder");
    return true;
}

} // namespace

bool checkOutputTarget(const std::string& path, const std::string& what, std::string* error) {
    Target target;
    return inspectTarget(path, what, target, error);
}

FileReplacement::~FileReplacement() {
    abandon();
}

bool FileReplacement::begin(const std::string& path, const std::string& what, std::string* error) {
    abandon();
    ignoreFileSizeSignal();
    what_ = what;
    Target target;
    if (!inspectTarget(path, what, target, error)) return false;
    target_ = target.path;
    const struct stat& st = target.existing;

    const std::string name = nameOf(target_);
    const std::size_t dot = name.find_last_of('.');
    const std::string extension = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
    std::string pattern =
        folderOf(target_) + "." + name.substr(0, kMaxBaseInTemporaryName) + "-XXXXXX" + extension;
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkstemps(buffer.data(), static_cast<int>(extension.size()));
    if (fd < 0) return failCode(error, what + ": no temporary file can be made beside it", errno);
    fd_ = fd;
    temporary_ = buffer.data();

    if (target.exists) {
        // The replacement is the same file to its users: same permissions, same owner.
        if (::geteuid() == 0) (void)::fchown(fd_, st.st_uid, st.st_gid);
        if (::fchmod(fd_, st.st_mode & 07777) != 0) {
            const int code = errno;
            abandon();
            return failCode(error, what + ": its permissions cannot be kept", code);
        }
    } else {
        // mkstemp makes the file private; give it the mode a newly created file gets.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        (void)::fchmod(fd_, static_cast<mode_t>(0666 & ~mask));
    }
    return true;
}

bool FileReplacement::write(const void* data, std::size_t size, std::string* error) {
    if (fd_ < 0) return fail(error, what_ + ": no file is open");
    const char* bytes = static_cast<const char*>(data);
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd_, bytes + written, size - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int code = errno;
            abandon();
            return failCode(error, what_, code);
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

bool FileReplacement::commit(std::string* error) {
    if (fd_ < 0) return fail(error, what_ + ": no file is open");
    if (::fsync(fd_) != 0) {
        const int code = errno;
        abandon();
        return failCode(error, what_, code);
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        const int code = errno;
        abandon();
        return failCode(error, what_, code);
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int code = errno;
        abandon();
        return failCode(error, what_, code);
    }
    temporary_.clear();
    // Make the rename itself last; a failure here leaves the new contents in place.
    const std::string folder = folderOf(target_).empty() ? "." : folderOf(target_);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        (void)::close(dir);
    }
    return true;
}

void FileReplacement::abandon() {
    if (fd_ >= 0) {
        (void)::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        (void)::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

bool replaceFileContents(const std::string& path, const std::string& contents,
                         const std::string& what, std::string* error) {
    FileReplacement file;
    return file.begin(path, what, error) && file.write(contents.data(), contents.size(), error) &&
           file.commit(error);
}

} // namespace qel::files

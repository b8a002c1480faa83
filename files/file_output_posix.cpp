#include "file_output.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <memory>
#include <mutex>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qel::files {

namespace {

constexpr int kMaxLinkHops = 40;
// The usual limit of a name in a folder; the temporary name stays within it.
constexpr std::size_t kMaxName = 255;
// A longer "extension" is part of the name rather than a format's mark.
constexpr std::size_t kMaxExtension = 16;
constexpr std::size_t kRandomLetters = 6;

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

// The hidden name a temporary file of `name` goes by: ".NAME-XXXXXX.EXT" (the target's
// extension kept, for libraries that choose a format by it), cut to fit the name limit.
std::string temporaryName(const std::string& name, const std::string& letters) {
    const std::size_t dot = name.find_last_of('.');
    std::string extension = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
    if (extension.size() > kMaxExtension) extension.clear();
    const std::size_t room = kMaxName - 2 - letters.size() - extension.size();
    return "." + name.substr(0, std::min(room, name.size())) + "-" + letters + extension;
}

std::string randomLetters() {
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mutex lock;
    static std::mt19937_64 generator{std::random_device{}()};
    std::lock_guard<std::mutex> held(lock);
    std::string out;
    for (std::size_t i = 0; i < kRandomLetters; ++i)
        out += kLetters[generator() % (sizeof kLetters - 1)];
    return out;
}

// Whether `entry` (a name in the target's folder) is a temporary file of `name`.
bool isTemporaryOf(const std::string& entry, const std::string& name) {
    const std::string pattern = temporaryName(name, std::string(kRandomLetters, '?'));
    if (entry.size() != pattern.size()) return false;
    for (std::size_t i = 0; i < entry.size(); ++i)
        if (pattern[i] != '?' && pattern[i] != entry[i]) return false;
    return true;
}

// Temporary files that have a name, removed by the handler of INT, TERM and HUP before the
// signal ends the process. Slots are claimed and given back with atomics: the handler may
// run at any moment, in any thread.
struct NamedTemporary {
    std::atomic<bool> used{false};
    std::atomic<bool> ready{false};
    char path[PATH_MAX] = {};
};
constexpr std::size_t kSlots = 16;
NamedTemporary namedTemporaries[kSlots];
constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removeTemporariesAndDie(int signal) {
    for (NamedTemporary& t : namedTemporaries)
        if (t.ready.load()) (void)::unlink(t.path);
    // The handler was reset to the default on entry: the signal now ends the process, with
    // the status it would have had.
    (void)::raise(signal);
}

// Installed once, where the signal still has its default action (an ignored HUP stays
// ignored; a program's own handler stays its own).
void handleInterruptions() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const int signal : kCleanedSignals) {
            struct sigaction current {};
            if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
                (current.sa_flags & SA_SIGINFO))
                continue;
            struct sigaction cleanup {};
            cleanup.sa_handler = removeTemporariesAndDie;
            sigemptyset(&cleanup.sa_mask);
            for (const int other : kCleanedSignals)
                sigaddset(&cleanup.sa_mask, other);
            cleanup.sa_flags = SA_RESETHAND | SA_NODEFER;
            (void)::sigaction(signal, &cleanup, nullptr);
        }
    });
}

// Takes a slot for `path` while it exists; -1 when all are taken (then a signal leaves the
// file for the next replacement of the same target to clean up).
int rememberTemporary(const std::string& path) {
    if (path.size() >= PATH_MAX) return -1;
    for (std::size_t i = 0; i < kSlots; ++i) {
        bool expected = false;
        if (!namedTemporaries[i].used.compare_exchange_strong(expected, true)) continue;
        std::memcpy(namedTemporaries[i].path, path.c_str(), path.size() + 1);
        namedTemporaries[i].ready.store(true);
        return static_cast<int>(i);
    }
    return -1;
}

void forgetTemporary(int& slot) {
    if (slot < 0) return;
    namedTemporaries[slot].ready.store(false);
    namedTemporaries[slot].used.store(false);
    slot = -1;
}

// Removes temporary files of `target` that a process ended without a chance to clean up
// (KILL, a power cut) left behind. A temporary file in use is locked by its writer; one whose
// lock can be taken has none.
void removeAbandonedTemporaries(const std::string& target) {
    const std::string folder = folderOf(target).empty() ? "." : folderOf(target);
    const std::string name = nameOf(target);
    // Closed however the scan ends: building a path may throw std::bad_alloc.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return;
    while (const struct dirent* entry = ::readdir(dir.get())) {
        if (!isTemporaryOf(entry->d_name, name)) continue;
        const std::string path = folderOf(target) + entry->d_name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat opened {
        }, named{};
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(path.c_str(), &named) == 0 &&
            named.st_ino == opened.st_ino && named.st_dev == opened.st_dev)
            (void)::unlink(path.c_str());
        (void)::close(fd);
    }
}

// An open file without a name in `folder` (Linux's O_TMPFILE), or -1 where the file system
// or the platform has none. It is given its name only when complete, through /proc.
int openUnnamed(const std::string& folder) {
#ifdef O_TMPFILE
    if (::access("/proc/self/fd", X_OK) != 0) return -1;
    return ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
#else
    (void)folder;
    return -1;
#endif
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

bool FileReplacement::begin(const std::string& path, const std::string& what, std::string* error,
                            Naming naming) {
    abandon();
    ignoreFileSizeSignal();
    handleInterruptions();
    what_ = what;
    Target target;
    if (!inspectTarget(path, what, target, error)) return false;
    target_ = target.path;
    const struct stat& st = target.existing;
    removeAbandonedTemporaries(target_);

    const std::string folder = folderOf(target_);
    temporary_ = folder + temporaryName(nameOf(target_), randomLetters());
    if (naming == Naming::WhenComplete) fd_ = openUnnamed(folder.empty() ? "." : folder);
    unnamed_ = fd_ >= 0;
    if (!unnamed_) {
        // A named temporary file: made with a fresh name, remembered for the signal handler.
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            temporary_ = folder + temporaryName(nameOf(target_), randomLetters());
            fd_ = ::open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd_ < 0 && errno != EEXIST) break;
        }
        if (fd_ < 0) {
            const int code = errno;
            temporary_.clear();
            return failCode(error, what + ": no temporary file can be made beside it", code);
        }
        slot_ = rememberTemporary(temporary_);
    }
    // Held while the file lives: the mark that it is in use, not abandoned.
    (void)::flock(fd_, LOCK_EX | LOCK_NB);

    if (target.exists) {
        // The replacement is the same file to its users: same permissions, same owner.
        if (::geteuid() == 0) (void)::fchown(fd_, st.st_uid, st.st_gid);
        if (::fchmod(fd_, st.st_mode & 07777) != 0) {
            const int code = errno;
            abandon();
            return failCode(error, what + ": its permissions cannot be kept", code);
        }
    } else {
        // Give it the mode a newly created file gets.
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
    if (unnamed_ && !giveName(error)) return false;
    const int fd = fd_;
    fd_ = -1;
    // Closed only after the rename: the lock marks the named file as in use until then.
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int code = errno;
        (void)::close(fd);
        abandon();
        return failCode(error, what_, code);
    }
    forgetTemporary(slot_);
    temporary_.clear();
    if (::close(fd) != 0) return failCode(error, what_, errno);
    // Make the rename itself last; a failure here leaves the new contents in place.
    const std::string folder = folderOf(target_).empty() ? "." : folderOf(target_);
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        (void)::close(dir);
    }
    return true;
}

bool FileReplacement::giveName(std::string* error) {
    const std::string proc = "/proc/self/fd/" + std::to_string(fd_);
    const std::string folder = folderOf(target_);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Remembered first: a signal between the link and the rename still removes it.
        slot_ = rememberTemporary(temporary_);
        if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, temporary_.c_str(), AT_SYMLINK_FOLLOW) ==
            0) {
            unnamed_ = false;
            return true;
        }
        const int code = errno;
        forgetTemporary(slot_);
        if (code != EEXIST) {
            temporary_.clear();
            abandon();
            return failCode(error, what_ + ": the finished file cannot be given a name", code);
        }
        temporary_ = folder + temporaryName(nameOf(target_), randomLetters());
    }
    temporary_.clear();
    abandon();
    return failCode(error, what_ + ": the finished file cannot be given a name", EEXIST);
}

void FileReplacement::abandon() {
    // A named file goes before its descriptor (and its lock) does.
    if (!temporary_.empty() && !unnamed_) (void)::unlink(temporary_.c_str());
    forgetTemporary(slot_);
    temporary_.clear();
    unnamed_ = false;
    if (fd_ >= 0) {
        (void)::close(fd_);
        fd_ = -1;
    }
}

bool replaceFileContents(const std::string& path, const std::string& contents,
                         const std::string& what, std::string* error) {
    FileReplacement file;
    return file.begin(path, what, error) && file.write(contents.data(), contents.size(), error) &&
           file.commit(error);
}

} // namespace qel::files

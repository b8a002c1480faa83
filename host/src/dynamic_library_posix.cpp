#include "dynamic_library.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qelhost {

namespace {

#if defined(__x86_64__)
constexpr int kMachine = EM_X86_64;
constexpr const char* kMachineName = "x86-64";
#elif defined(__aarch64__)
constexpr int kMachine = EM_AARCH64;
constexpr const char* kMachineName = "AArch64";
#elif defined(__i386__)
constexpr int kMachine = EM_386;
constexpr const char* kMachineName = "x86";
#else
constexpr int kMachine = -1; // not checked
constexpr const char* kMachineName = "";
#endif

#if UINTPTR_MAX > 0xffffffffu
using Header = Elf64_Ehdr;
using ProgramHeader = Elf64_Phdr;
constexpr unsigned char kClass = ELFCLASS64;
#else
using Header = Elf32_Ehdr;
using ProgramHeader = Elf32_Phdr;
constexpr unsigned char kClass = ELFCLASS32;
#endif

std::string machineName(int machine) {
    switch (machine) {
    case EM_X86_64:
        return "x86-64";
    case EM_386:
        return "x86";
    case EM_AARCH64:
        return "AArch64";
    case EM_ARM:
        return "ARM";
    case EM_RISCV:
        return "RISC-V";
    case EM_PPC64:
        return "PowerPC 64";
    default:
        return "machine " + std::to_string(machine);
    }
}

bool readAt(int fd, void* buffer, std::size_t size, std::uint64_t offset) {
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, bytes + done, size - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// The system loader maps a library's segments from its file: one that reaches past the end
// of a cut-short file ends the process with SIGBUS when touched, and a library for another
// machine fails with a message that does not say so. Checked first, with our own words.
// Empty when the file may go to the loader.
std::string checkLibraryFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::strerror(errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::strerror(errno);
    if (!S_ISREG(st.st_mode)) return "it is not a regular file";
    const auto size = static_cast<std::uint64_t>(st.st_size);
    unsigned char ident[EI_NIDENT] = {};
    if (size < EI_NIDENT || !readAt(fd, ident, EI_NIDENT, 0) ||
        std::memcmp(ident, ELFMAG, SELFMAG) != 0)
        return "it is not a shared library (no ELF header)";
    if (ident[EI_CLASS] != kClass)
        return std::string("it is a ") + (ident[EI_CLASS] == ELFCLASS32 ? "32" : "64") +
               "-bit library; this host is " + (kClass == ELFCLASS64 ? "64" : "32") + "-bit";
    if (ident[EI_DATA] != (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? ELFDATA2LSB : ELFDATA2MSB))
        return "its byte order is not this machine's";
    Header header{};
    if (size < sizeof header || !readAt(fd, &header, sizeof header, 0))
        return "the file is cut short: " + std::to_string(size) +
               " bytes, less than its ELF header";
    if (header.e_type != ET_DYN)
        return "it is not a shared library (ELF type " + std::to_string(header.e_type) + ")";
    if (kMachine >= 0 && header.e_machine != kMachine)
        return "it is built for " + machineName(header.e_machine) + "; this host runs on " +
               kMachineName;
    if (header.e_phnum == 0 || header.e_phentsize != sizeof(ProgramHeader))
        return "its program headers are missing or malformed";
    const std::uint64_t tableEnd =
        static_cast<std::uint64_t>(header.e_phoff) +
        static_cast<std::uint64_t>(header.e_phnum) * sizeof(ProgramHeader);
    if (tableEnd > size)
        return "the file is cut short: " + std::to_string(size) +
               " bytes, but its program headers end at byte " + std::to_string(tableEnd);
    std::vector<ProgramHeader> segments(header.e_phnum);
    if (!readAt(fd, segments.data(), segments.size() * sizeof(ProgramHeader), header.e_phoff))
        return std::strerror(errno != 0 ? errno : EIO);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const ProgramHeader& p = segments[i];
        const std::uint64_t end =
            static_cast<std::uint64_t>(p.p_offset) + static_cast<std::uint64_t>(p.p_filesz);
        if (end < p.p_offset || end > size)
            return "the file is cut short: " + std::to_string(size) + " bytes, but its segment " +
                   std::to_string(i + 1) + " of " + std::to_string(segments.size()) +
                   " reaches byte " + std::to_string(end);
    }
    return {};
}

} // namespace

std::unique_ptr<DynamicLibrary> DynamicLibrary::open(const std::string& path, std::string* error) {
    const std::string problem = checkLibraryFile(path);
    if (!problem.empty()) {
        if (error) *error = problem;
        return nullptr;
    }
    // A library's own start-up code may still end the process: what was printed before is
    // out first.
    std::cout.flush();
    std::cerr.flush();
    (void)std::fflush(nullptr);
    // Local symbols: each plug-in keeps its own statics even when names coincide.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        if (error) {
            const char* text = dlerror();
            *error = text ? text : "cannot open " + path;
        }
        return nullptr;
    }
    return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle));
}

DynamicLibrary::~DynamicLibrary() {
    dlclose(handle_);
}

void* DynamicLibrary::symbol(const char* name) const {
    return dlsym(handle_, name);
}

const char* DynamicLibrary::suffix() {
    return ".so";
}

} // namespace qelhost

#include "descriptor_output.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace qel::imaging {

DescriptorOutput::DescriptorOutput(int fd, const std::string& name)
    : IOProxy(name, IOProxy::Write), fd_(fd) {}

void DescriptorOutput::record(int code) {
    int none = 0;
    (void)failure_.compare_exchange_strong(none, code != 0 ? code : EIO);
}

size_t DescriptorOutput::read(void* buf, size_t size) {
    const size_t n = pread(buf, size, m_pos);
    m_pos += static_cast<int64_t>(n);
    return n;
}

size_t DescriptorOutput::write(const void* buf, size_t size) {
    const size_t n = pwrite(buf, size, m_pos);
    m_pos += static_cast<int64_t>(n);
    return n;
}

size_t DescriptorOutput::pread(void* buf, size_t size, int64_t offset) {
    char* bytes = static_cast<char*>(buf);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd_, bytes + done, size - done,
                                  static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break; // a short read is the reader's to judge
        done += static_cast<size_t>(n);
    }
    return done;
}

size_t DescriptorOutput::pwrite(const void* buf, size_t size, int64_t offset) {
    const char* bytes = static_cast<const char*>(buf);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(fd_, bytes + done, size - done,
                                   static_cast<off_t>(offset) + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            record(n < 0 ? errno : ENOSPC);
            break;
        }
        done += static_cast<size_t>(n);
    }
    return done;
}

size_t DescriptorOutput::size() const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return 0;
    return static_cast<size_t>(st.st_size);
}

} // namespace qel::imaging

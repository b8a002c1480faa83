// OpenImageIO writes through this proxy into an open file descriptor (the temporary file of
// an output being replaced), so that every failed write is seen: some format writers ignore
// a short write of their own file. The first failure's errno is kept.
#pragma once

#include <OpenImageIO/filesystem.h>

#include <atomic>

namespace qel::imaging {

class DescriptorOutput final : public OIIO::Filesystem::IOProxy {
public:
    DescriptorOutput(int fd, const std::string& name);

    const char* proxytype() const override { return "descriptor"; }
    size_t read(void* buf, size_t size) override;
    size_t write(const void* buf, size_t size) override;
    size_t pread(void* buf, size_t size, int64_t offset) override;
    size_t pwrite(const void* buf, size_t size, int64_t offset) override;
    size_t size() const override;

    // 0 while every write went through, else the errno of the first that did not.
    int failure() const { return failure_.load(); }

private:
    void record(int code);

    int fd_;
    std::atomic<int> failure_{0};
};

} // namespace qel::imaging

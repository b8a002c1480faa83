// A shared library opened at run time. The platform file behind it is the only one
// that calls the system loader.
#pragma once

#include <memory>
#include <string>

namespace qelhost {

class DynamicLibrary {
public:
    // Opens a library with its own symbol namespace; null with a message on failure.
    static std::unique_ptr<DynamicLibrary> open(const std::string& path, std::string* error);
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    void* symbol(const char* name) const;

    // The file name suffix of a library on this platform, e.g. ".so".
    static const char* suffix();

private:
    explicit DynamicLibrary(void* handle) : handle_(handle) {}
    void* handle_;
};

} // namespace qelhost

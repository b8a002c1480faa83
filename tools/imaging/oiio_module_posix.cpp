// Loads the OpenImageIO module on first use (dlopen), as OpenImageIO loads its own format
// plug-ins: once, kept for the life of the program.
#include "oiio_formats.h"

#include <dlfcn.h>

#include <mutex>

namespace qel::imaging {

OiioFormats* loadOiioModule(std::string* error) {
    static std::once_flag once;
    static OiioFormats* formats = nullptr;
    static std::string failure;
    std::call_once(once, [] {
        // Local symbols: the module's OpenImageIO and its dependencies stay its own.
        void* module = ::dlopen(QEL_IMAGING_OIIO_MODULE, RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = ::dlerror();
            failure = std::string("the OpenImageIO module cannot be loaded: ") +
                      (why ? why : QEL_IMAGING_OIIO_MODULE);
            return;
        }
        using Entry = OiioFormats* (*)();
        auto entry = reinterpret_cast<Entry>(::dlsym(module, "qelImagingOiioFormats"));
        if (!entry) {
            failure = std::string("the OpenImageIO module ") + QEL_IMAGING_OIIO_MODULE +
                      " has no entry point";
            return;
        }
        formats = entry();
    });
    if (!formats && error) *error = failure;
    return formats;
}

} // namespace qel::imaging

# OpenImageIO, for the image tools, their tests, the example generators and the benchmarks.
# Found once here, at the top, so every folder below sees the same imported targets.
find_package(OpenImageIO CONFIG REQUIRED)

# Debian's OpenImageIO package names /usr/include/opencv4 among its include folders
# whether or not OpenCV's headers are installed; CMake refuses an imported target with a
# missing folder, so keep only the folders that exist.
get_target_property(_qel_oiio_includes OpenImageIO::OpenImageIO INTERFACE_INCLUDE_DIRECTORIES)
set(_qel_oiio_existing)
foreach(_dir IN LISTS _qel_oiio_includes)
    if(EXISTS "${_dir}")
        list(APPEND _qel_oiio_existing "${_dir}")
    endif()
endforeach()
set_target_properties(OpenImageIO::OpenImageIO PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_qel_oiio_existing}")

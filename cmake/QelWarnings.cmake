# The project's one warning set. Every build of ours includes this file: the main project,
# host/mel built on its own, and the mingw-w64 build of envedit (a separate CMake project).
# qel_warnings: an interface library carrying the set; link it PRIVATE.
set(QEL_WARNING_FLAGS
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion
    -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-align
    $<$<CXX_COMPILER_ID:Clang>:-Wno-return-type-c-linkage>
    $<$<BOOL:${QEL_WARNINGS_AS_ERRORS}>:-Werror>)
if(NOT TARGET qel_warnings)
    add_library(qel_warnings INTERFACE)
    target_compile_options(qel_warnings INTERFACE ${QEL_WARNING_FLAGS})
endif()

# qel_add_plugin(NAME SOURCES...): a plug-in shared library named after its node type,
# linked against the host libraries (the stand-in or the SDK: see QelHostApi.cmake).
function(qel_add_plugin name)
    add_library(${name} MODULE ${ARGN})
    target_link_libraries(${name} PRIVATE qel_host_api qel_warnings)
    set_target_properties(${name} PROPERTIES
        PREFIX ""
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON
        LIBRARY_OUTPUT_DIRECTORY ${QEL_PLUGIN_DIR})
    # Unique (STB_GNU_UNIQUE) symbols would keep a plug-in mapped after unload and
    # carry its statics into the next load.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${name} PRIVATE -fno-gnu-unique)
    endif()
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
    target_link_libraries(${name} PRIVATE qel_exact_float)
endfunction()

# The plug-ins' arithmetic is bit-exact: no fused multiply-add may merge two roundings.
# Sources compiled apart from the plug-in (object libraries) link this too.
if(NOT TARGET qel_exact_float)
    add_library(qel_exact_float INTERFACE)
    target_compile_options(qel_exact_float INTERFACE
        $<$<OR:$<CXX_COMPILER_ID:GNU>,$<CXX_COMPILER_ID:Clang>>:-ffp-contract=off>)
endif()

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
    # The entry points are marked PLUGIN_EXPORT, which the host's headers leave empty on Linux
    # unless it is defined first: here it keeps them visible under -fvisibility=hidden.
    target_compile_definitions(${name} PRIVATE
        "PLUGIN_EXPORT=__attribute__((visibility(\"default\")))")
endfunction()

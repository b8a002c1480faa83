include(${CMAKE_CURRENT_LIST_DIR}/windows/QelWindowsPlugin.cmake)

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
    target_link_libraries(${name} PRIVATE qel_exact_float qel_plugin_code)
    if(WIN32)
        # The host looks the entry points up by their undecorated names (cmake/windows).
        qel_export_plugin_entry_points(${name})
    else()
        target_link_options(${name} PRIVATE -Wl,--no-undefined)
        # The entry points are marked PLUGIN_EXPORT, which the host's headers leave empty on
        # Linux unless it is defined first: here it keeps them visible under -fvisibility=hidden.
        target_compile_definitions(${name} PRIVATE
            "PLUGIN_EXPORT=__attribute__((visibility(\"default\")))")
    endif()
endfunction()

# qel_plugin_exports(NAME [SYMBOL...]): on Linux, the plug-in's dynamic symbol table holds
# only its entry points, MApiVersion and the extern "C" SYMBOLs given; everything else, the
# weak instances of templates it uses above all, stays inside it (a linker version script),
# as the Windows build's export table does (cmake/windows).
function(qel_plugin_exports name)
    if(WIN32 OR APPLE)
        return()
    endif()
    set(symbols "")
    foreach(symbol IN LISTS ARGN)
        string(APPEND symbols "    ${symbol};\n")
    endforeach()
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}.exports)
    file(CONFIGURE OUTPUT ${script} CONTENT [=[{
global:
    MApiVersion;
    extern "C++" {
        "initializePlugin(MObject)";
        "uninitializePlugin(MObject)";
    };
@symbols@local:
    *;
};
]=] @ONLY)
    target_link_options(${name} PRIVATE -Wl,--version-script=${script})
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${script})
endfunction()

# qel_check_gnu_dialect(NAME TARGET...): compiles the targets' sources once more in the GNU
# dialect (-std=gnu++17, where `linux` and `unix` are predefined macros), as builds against
# the host's SDK often use it; the build fails if they do not compile there too.
function(qel_check_gnu_dialect name)
    set(sources)
    foreach(target IN LISTS ARGN)
        get_target_property(dir ${target} SOURCE_DIR)
        get_target_property(files ${target} SOURCES)
        foreach(file IN LISTS files)
            if(NOT file MATCHES "^\\$<")
                get_filename_component(file ${file} ABSOLUTE BASE_DIR ${dir})
                list(APPEND sources ${file})
            endif()
        endforeach()
    endforeach()
    add_library(${name} OBJECT ${sources})
    foreach(target IN LISTS ARGN)
        target_include_directories(${name} PRIVATE
            $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>)
        target_compile_definitions(${name} PRIVATE
            $<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>)
    endforeach()
    target_link_libraries(${name} PRIVATE qel_host_api qel_warnings)
    set_target_properties(${name} PROPERTIES CXX_EXTENSIONS ON)
endfunction()

# Code that goes into a plug-in: the plug-in's own sources and every object library linked
# into one. Unique (STB_GNU_UNIQUE) symbols, which GCC gives the statics of inline functions
# and templates, would keep a plug-in mapped after unload and carry its statics into the next
# load; one such object file is enough.
if(NOT TARGET qel_plugin_code)
    add_library(qel_plugin_code INTERFACE)
    target_compile_options(qel_plugin_code INTERFACE
        $<$<CXX_COMPILER_ID:GNU>:-fno-gnu-unique>)
endif()

# The plug-ins' arithmetic is bit-exact: no fused multiply-add may merge two roundings.
# Sources compiled apart from the plug-in (object libraries) link this too.
if(NOT TARGET qel_exact_float)
    add_library(qel_exact_float INTERFACE)
    target_compile_options(qel_exact_float INTERFACE
        $<$<OR:$<CXX_COMPILER_ID:GNU>,$<CXX_COMPILER_ID:Clang>>:-ffp-contract=off>)
endif()

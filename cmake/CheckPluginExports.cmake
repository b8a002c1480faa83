# The test plugins_export_only_their_entry_points: each plug-in's dynamic symbol table (nm -D
# --defined-only) holds exactly its entry points, MApiVersion and, for the shader's plug-in,
# the tone-curve producer functions (qel_plugin_exports in QelPlugin.cmake). Anything more
# (a template's weak instance, say) could be bound by the host or another plug-in instead of
# its own copy.
#   cmake -DNM=nm -DPLUGIN_DIR=... -P CheckPluginExports.cmake
include(${CMAKE_CURRENT_LIST_DIR}/QelPluginExportList.cmake)
foreach(plugin IN LISTS QEL_PLUGINS)
    set(library ${PLUGIN_DIR}/${plugin}.so)
    execute_process(COMMAND ${NM} -D --defined-only ${library}
                    OUTPUT_VARIABLE table RESULT_VARIABLE listed)
    if(NOT listed EQUAL 0)
        message(FATAL_ERROR "${NM} cannot list ${library}")
    endif()
    # One "ADDRESS TYPE NAME" line a symbol.
    string(REGEX MATCHALL "[0-9a-fA-F]+ [A-Za-z] [^\n]+" rows "${table}")
    set(exports "")
    foreach(row IN LISTS rows)
        string(REGEX REPLACE "^[0-9a-fA-F]+ [A-Za-z] " "" row "${row}")
        list(APPEND exports ${row})
    endforeach()
    qel_check_plugin_exports(${plugin} ${library} "${exports}")
endforeach()

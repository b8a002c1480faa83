# The test plugins_export_only_their_entry_points: each plug-in's dynamic symbol table (nm -D
# --defined-only) holds exactly its entry points, MApiVersion and, for the shader's plug-in,
# the tone-curve producer functions (qel_plugin_exports in QelPlugin.cmake). Anything more
# (a template's weak instance, say) could be bound by the host or another plug-in instead of
# its own copy.
#   cmake -DNM=nm -DFLUX_SURFACE=... -DRADIOSITY_GLOBALS=... -P CheckPluginExports.cmake
set(entry_points MApiVersion _Z16initializePlugin7MObject _Z18uninitializePlugin7MObject)
set(QEL_fluxSurface_exports ${entry_points}
    QEL_toneCurveLoadFile QEL_toneCurveRegister QEL_toneCurveRelease)
set(QEL_radiosityGlobals_exports ${entry_points})
set(QEL_fluxSurface_library ${FLUX_SURFACE})
set(QEL_radiosityGlobals_library ${RADIOSITY_GLOBALS})
foreach(plugin QEL_fluxSurface QEL_radiosityGlobals)
    set(library ${${plugin}_library})
    execute_process(COMMAND ${NM} -D --defined-only ${library}
                    OUTPUT_VARIABLE table RESULT_VARIABLE listed)
    if(NOT listed EQUAL 0)
        message(FATAL_ERROR "${NM} cannot list ${library}")
    endif()
    string(REPLACE "\n" ";" rows "${table}")
    set(exports "")
    foreach(row IN LISTS rows)
        # "ADDRESS TYPE NAME"
        if(row MATCHES "^[0-9a-fA-F]* *[A-Za-z] ([^ @]+)")
            list(APPEND exports ${CMAKE_MATCH_1})
        endif()
    endforeach()
    list(SORT exports)
    set(expected ${${plugin}_exports})
    list(SORT expected)
    if(NOT exports STREQUAL expected)
        message(FATAL_ERROR "${library} exports [${exports}]; expected [${expected}]")
    endif()
    message(STATUS "${plugin} exports ${exports}")
endforeach()

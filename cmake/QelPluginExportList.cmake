# What the plug-ins export, for the checks of their export tables (CheckPluginExports.cmake on
# Linux, windows/CheckWindowsPluginBuild.cmake on Windows), included by both in script mode.
set(QEL_PLUGINS QEL_fluxSurface QEL_radiosityGlobals)

# qel_check_plugin_exports(PLUGIN LIBRARY EXPORTS [NAME...]): fails unless the list EXPORTS,
# read from LIBRARY, is exactly MApiVersion, the entry points by their C++ names, the shader's
# producer functions and the NAMEs given (the entry points' undecorated names on Windows).
function(qel_check_plugin_exports plugin library exports)
    set(expected MApiVersion _Z16initializePlugin7MObject _Z18uninitializePlugin7MObject ${ARGN})
    if(plugin STREQUAL "QEL_fluxSurface")
        list(APPEND expected QEL_toneCurveLoadFile QEL_toneCurveRegister QEL_toneCurveRelease)
    endif()
    list(SORT expected)
    list(SORT exports)
    if(NOT exports STREQUAL expected)
        message(FATAL_ERROR "${library} exports [${exports}]; expected [${expected}]")
    endif()
    message(STATUS "${library} exports ${exports}")
endfunction()

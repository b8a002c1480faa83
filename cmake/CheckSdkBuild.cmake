# Lays out an SDK (include/maya, lib) from the stand-in host, builds the two plug-ins
# against it with QEL_MAYA_SDK, and checks that they export the entry points as the host
# looks them up.
file(REMOVE_RECURSE ${WORK_DIR})
file(COPY ${SOURCE_DIR}/host/include/maya DESTINATION ${WORK_DIR}/sdk/include)
file(COPY ${OPENMAYA} ${FOUNDATION} DESTINATION ${WORK_DIR}/sdk/lib FOLLOW_SYMLINK_CHAIN)

# Make the layout ask of the build what the host's own SDK headers ask: the macros they
# test, a folder whose warnings must not count (so: a system folder), MArrayDataHandle
# declared before MDataBlock.h is read, and an export macro that is empty unless the build
# defines it.
set(maya ${WORK_DIR}/sdk/include/maya)
file(READ ${maya}/MTypes.h types_h)
file(WRITE ${maya}/MTypes.h [=[
#if !defined(_BOOL) || !defined(REQUIRE_IOSTREAM) || !defined(LINUX) || !defined(linux)
#error "the SDK's headers need _BOOL, REQUIRE_IOSTREAM, LINUX and linux defined"
#endif
#ifndef PLUGIN_EXPORT
#define PLUGIN_EXPORT
#endif
static inline int qelSdkHeaderWarns(int unused) { int shadowed = 0; { int shadowed = 1; return shadowed; } }
]=] "${types_h}")
file(READ ${maya}/MDataBlock.h data_block_h)
file(WRITE ${maya}/MDataBlock.h "MArrayDataHandle* qelSdkNamesArrayDataHandle();\n" "${data_block_h}")

execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
            -DQEL_MAYA_SDK=${WORK_DIR}/sdk -DQEL_WARNINGS_AS_ERRORS=ON
            -DQEL_ENVEDIT_WINE_TESTS=OFF
    RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
    message(FATAL_ERROR "configuring against the SDK failed")
endif()
execute_process(
    COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/build --target QEL_fluxSurface QEL_radiosityGlobals
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "building the plug-ins against the SDK failed")
endif()
# The host finds the entry points by their C++ names (MStatus initializePlugin(MObject)) and
# MApiVersion by its C name. C names for the entry points pass only while the headers'
# PLUGIN_EXPORT itself still says extern "C".
file(STRINGS ${SOURCE_DIR}/host/include/maya/MTypes.h c_export REGEX "define[ \t]+PLUGIN_EXPORT.*extern[ \t]+\"C\"")
if(c_export)
    set(entry_points initializePlugin uninitializePlugin)
    message(STATUS "PLUGIN_EXPORT adds extern \"C\": the entry points are looked for by their C names")
else()
    set(entry_points _Z16initializePlugin7MObject _Z18uninitializePlugin7MObject)
endif()
foreach(plugin QEL_fluxSurface QEL_radiosityGlobals)
    set(library ${WORK_DIR}/build/plug-ins/${plugin}.so)
    execute_process(COMMAND nm -D --defined-only ${library} OUTPUT_VARIABLE symbols RESULT_VARIABLE listed)
    foreach(symbol ${entry_points} MApiVersion)
        if(NOT listed EQUAL 0 OR NOT symbols MATCHES " ${symbol}\n")
            message(FATAL_ERROR "${library} does not export ${symbol}")
        endif()
    endforeach()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})

# Lays out an SDK (include/maya, lib) from the stand-in host, builds the two plug-ins
# against it with QEL_MAYA_SDK, and checks that they export the entry points.
file(REMOVE_RECURSE ${WORK_DIR})
file(COPY ${SOURCE_DIR}/host/include/maya DESTINATION ${WORK_DIR}/sdk/include)
file(COPY ${OPENMAYA} ${FOUNDATION} DESTINATION ${WORK_DIR}/sdk/lib FOLLOW_SYMLINK_CHAIN)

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
foreach(plugin QEL_fluxSurface QEL_radiosityGlobals)
    set(library ${WORK_DIR}/build/plug-ins/${plugin}.so)
    execute_process(COMMAND nm -D --defined-only ${library} OUTPUT_VARIABLE symbols RESULT_VARIABLE listed)
    # The entry points by their C++ names, the API version by its C name.
    foreach(symbol _Z16initializePlugin7MObject _Z18uninitializePlugin7MObject MApiVersion)
        if(NOT listed EQUAL 0 OR NOT symbols MATCHES " ${symbol}\n")
            message(FATAL_ERROR "${library} does not export ${symbol}")
        endif()
    endforeach()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})

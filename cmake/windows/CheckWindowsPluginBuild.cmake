# Cross-compiles both plug-ins for Windows with mingw-w64 against the stand-in's headers
# (their Windows branch) and checks each DLL's export table: exactly the entry points under
# both names, MApiVersion and, for the shader, its tone-curve producer functions.
#
# The host's libraries are stood in for by import libraries made from what the stand-in's
# Linux libraries export (C++ names mangle alike with both compilers), so every host call a
# plug-in makes must exist there, and nothing is compiled for Windows but the plug-ins.
# Expects SOURCE_DIR, WORK_DIR, OPENMAYA, FOUNDATION, GENERATOR, MINGW_PREFIX (the tools'
# name prefix, e.g. x86_64-w64-mingw32-) and NM.
file(REMOVE_RECURSE ${WORK_DIR})
file(COPY ${SOURCE_DIR}/host/include/maya DESTINATION ${WORK_DIR}/sdk/include)
file(MAKE_DIRECTORY ${WORK_DIR}/sdk/lib)

foreach(library OPENMAYA FOUNDATION)
    get_filename_component(name ${${library}} NAME_WE)
    string(REGEX REPLACE "^lib" "" name ${name})
    execute_process(COMMAND ${NM} -D --defined-only ${${library}}
                    OUTPUT_VARIABLE symbols RESULT_VARIABLE listed)
    if(NOT listed EQUAL 0)
        message(FATAL_ERROR "cannot list the symbols of ${${library}}")
    endif()
    # Functions as they are; everything else (vtables, type info, static members) is data,
    # which a plug-in reaches only through the import table.
    set(def "LIBRARY ${name}.dll\nEXPORTS\n")
    string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
    foreach(line IN LISTS lines)
        if(line MATCHES "^[0-9a-f]+ ([A-Za-z]) (.+)$")
            set(symbol ${CMAKE_MATCH_2})
            if(CMAKE_MATCH_1 MATCHES "^[TtWi]$")
                string(APPEND def "    ${symbol}\n")
            else()
                string(APPEND def "    ${symbol} DATA\n")
            endif()
        endif()
    endforeach()
    file(WRITE ${WORK_DIR}/${name}.def "${def}")
    execute_process(COMMAND ${MINGW_PREFIX}dlltool -d ${WORK_DIR}/${name}.def -D ${name}.dll
                            -l ${WORK_DIR}/sdk/lib/lib${name}.dll.a
                    RESULT_VARIABLE made)
    if(NOT made EQUAL 0)
        message(FATAL_ERROR "dlltool could not make the import library of ${name}")
    endif()
endforeach()

# The shader keeps a std::mutex: the posix-thread compilers' library has it.
execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}/build -G ${GENERATOR}
            -DCMAKE_TOOLCHAIN_FILE=${SOURCE_DIR}/envedit/cmake/mingw-w64-x86_64.cmake
            -DQEL_MINGW_THREADS=posix
            -DQEL_MAYA_SDK=${WORK_DIR}/sdk -DQEL_WARNINGS_AS_ERRORS=ON
            -DQEL_BUILD_TESTS=OFF -DQEL_BUILD_BENCHMARKS=OFF -DQEL_ENVEDIT_WINE_TESTS=OFF
    RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
    message(FATAL_ERROR "configuring the Windows build of the plug-ins failed")
endif()
execute_process(
    COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR}/build --target QEL_fluxSurface QEL_radiosityGlobals
    RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "building the plug-ins for Windows failed")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/../QelPluginExportList.cmake)
foreach(plugin IN LISTS QEL_PLUGINS)
    set(library ${WORK_DIR}/build/plug-ins/${plugin}.dll)
    execute_process(COMMAND ${MINGW_PREFIX}objdump -p ${library}
                    OUTPUT_VARIABLE headers RESULT_VARIABLE read)
    if(NOT read EQUAL 0)
        message(FATAL_ERROR "cannot read the headers of ${library}")
    endif()
    # The names follow "[Ordinal/Name Pointer] Table", one "[   N] NAME" line each.
    set(exports "")
    string(FIND "${headers}" "[Ordinal/Name Pointer] Table" at)
    if(at GREATER -1)
        string(SUBSTRING "${headers}" ${at} -1 table)
        string(FIND "${table}" "\n\n" end)
        string(SUBSTRING "${table}" 0 ${end} table)
        string(REGEX MATCHALL "\n\t\\[ *[0-9]+\\] [^\n]+" rows "${table}")
        foreach(row IN LISTS rows)
            string(REGEX REPLACE "^\n\t\\[ *[0-9]+\\] " "" row "${row}")
            list(APPEND exports ${row})
        endforeach()
    endif()
    qel_check_plugin_exports(${plugin} ${library} "${exports}" initializePlugin uninitializePlugin)
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})

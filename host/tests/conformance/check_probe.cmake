# One compile probe against the host interface headers.
#   PROBE=<file>  EXPECT=accept|refuse  COMPILER=<c++>  INCLUDE_DIR=<folder holding maya/>
# accept: the file must compile. refuse: it must not, while its PROBE_CONTROL variant (the
# same code written the way API 500 allows) must, so a typo cannot pass for a refusal.
function(compile_probe result output)
    execute_process(
        COMMAND ${COMPILER} -std=c++17 -fsyntax-only -I ${INCLUDE_DIR} ${ARGN} ${PROBE}
        RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(${result} ${code} PARENT_SCOPE)
    set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

get_filename_component(name ${PROBE} NAME)
if(EXPECT STREQUAL "accept")
    compile_probe(code out)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "${name}: API 500 accepts this code, the headers refuse it:\n${out}")
    endif()
elseif(EXPECT STREQUAL "refuse")
    compile_probe(code out -DPROBE_CONTROL)
    if(NOT code EQUAL 0)
        message(FATAL_ERROR "${name}: the control (valid API-500 code) does not compile:\n${out}")
    endif()
    compile_probe(code out)
    if(code EQUAL 0)
        message(FATAL_ERROR "${name}: API 500 refuses this code, the headers accept it")
    endif()
else()
    message(FATAL_ERROR "EXPECT must be accept or refuse, not '${EXPECT}'")
endif()
message(STATUS "${name}: as API 500, the headers ${EXPECT} it")

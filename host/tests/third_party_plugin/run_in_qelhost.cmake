# Runs qelhost on one command string and checks that it succeeds and prints the expected
# results, in order. Arguments (CTest hands them over more easily without semicolons):
#   QELHOST=<program>
#   COMMANDS=<MEL statements, separated by "~">
#   EXPECTED=<results, separated by "|">   (each printed as "// Result: X //")
string(REPLACE "~" ";" mel "${COMMANDS}")
execute_process(COMMAND ${QELHOST} -c "${mel}"
                RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "qelhost exited with ${code} running\n  ${mel}\n${out}${err}")
endif()
string(REGEX MATCHALL "// Result: [^\n]* //" results "${out}")
string(REPLACE "|" ";" expected "${EXPECTED}")
set(wanted)
foreach(result IN LISTS expected)
    list(APPEND wanted "// Result: ${result} //")
endforeach()
if(NOT results STREQUAL wanted)
    string(REPLACE ";" "\n  " results_text "${results}")
    string(REPLACE ";" "\n  " wanted_text "${wanted}")
    message(FATAL_ERROR "running\n  ${mel}\ngot:\n  ${results_text}\nexpected:\n  ${wanted_text}\n"
                        "output:\n${out}${err}")
endif()

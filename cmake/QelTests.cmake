# qel_discover_tests(TARGET [gtest_discover_tests options...]): registers a GoogleTest program's
# tests with CTest. The list is asked for when the tests run, not when the program is built: a
# slow start on a busy machine then cannot fail the build, and the generous timeout keeps it
# from failing the test run either.
function(qel_discover_tests target)
    gtest_discover_tests(${target} ${ARGN}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 300)
endfunction()

# Runs a source check over a tree planted with what it must find and expects it to fail
# naming exactly that: the check must exit with 1 and print the expected file's text.
# -DCHECKER=<program> -DTREE=<src folder> -DEXPECTED=<file>
execute_process(COMMAND ${CHECKER} ${TREE} RESULT_VARIABLE result OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)
file(READ ${EXPECTED} expected)
if(NOT result EQUAL 1)
  message(FATAL_ERROR "the check should fail with 1, gave ${result}\n${output}${errors}")
endif()
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "the check reported\n${output}\ninstead of\n${expected}")
endif()

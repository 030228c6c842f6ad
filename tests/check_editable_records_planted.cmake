# Runs the check of the records' writers over a tree where a record of core is written
# by core itself (allowed) and by two other folders, and expects it to name exactly
# those two.
execute_process(COMMAND ${CHECKER} ${TREE} RESULT_VARIABLE result OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)
set(expected
"app/startup.cpp:6: EditableThing() belongs to core/ (core/thing.h)
editor/counter.cpp:10: EditableThing() belongs to core/ (core/thing.h)
")
if(NOT result EQUAL 1)
  message(FATAL_ERROR "the check should fail with 1, gave ${result}\n${output}${errors}")
endif()
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "the check reported\n${output}\ninstead of\n${expected}")
endif()

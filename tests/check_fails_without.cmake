# Runs tests with something they need taken away and expects each to fail and say why:
# a test that skipped itself would count as passed and prove nothing.
#   RUNNER    how the test program is run ("" or the display wrapper)
#   PROGRAM   the test program
#   TESTS     the tests, separated by ";"
#   VARIABLE  the environment variable that takes it away, VALUE its value
#   REASON    text the failure must show
foreach(test IN LISTS TESTS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env ${VARIABLE}=${VALUE} ${RUNNER} ${PROGRAM} --gtest_filter=${test}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(result EQUAL 0)
    message(FATAL_ERROR "${test} passed without ${VALUE}\n${output}${errors}")
  endif()
  string(FIND "${output}" "${REASON}" reasonAt)
  if(reasonAt EQUAL -1 OR NOT output MATCHES "\\[  FAILED  \\] ${test}")
    message(FATAL_ERROR "${test} did not fail for the missing ${VALUE}\n${output}${errors}")
  endif()
endforeach()

# Runs tests that need the fake compiler with it taken away (the variable names a file
# that does not exist) and expects each to fail and say why: a test that skipped itself
# would count as passed, and a build test would then prove nothing.
#   RUNNER   how the test program is run ("" or the display wrapper)
#   PROGRAM  the test program
#   TESTS    the tests, separated by ";"
set(missing "${CMAKE_CURRENT_BINARY_DIR}/no-such-fake-compiler")
foreach(test IN LISTS TESTS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env VOSTREL_TEST_FAKE_COMPILER=${missing} ${RUNNER} ${PROGRAM}
            --gtest_filter=${test}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(result EQUAL 0)
    message(FATAL_ERROR "${test} passed without the fake compiler\n${output}${errors}")
  endif()
  if(NOT output MATCHES "the fake compiler \\(tests/fakecompiler\\) is not built"
     OR NOT output MATCHES "\\[  FAILED  \\] ${test}")
    message(FATAL_ERROR "${test} did not fail for the missing fake compiler\n${output}${errors}")
  endif()
endforeach()

# Fails naming every source file that clang-format (.clang-format at the root) would
# change. Run from ctest; `scripts/format.sh` rewrites them.
find_program(CLANG_FORMAT clang-format REQUIRED)
file(GLOB_RECURSE sources RELATIVE ${ROOT}
     ${ROOT}/src/*.cpp ${ROOT}/src/*.h ${ROOT}/src/*.mm
     ${ROOT}/tests/*.cpp ${ROOT}/tests/*.h
     ${ROOT}/bench/*.cpp ${ROOT}/bench/*.h ${ROOT}/tools/*.cpp)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${sources}
                WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE report)
if(NOT result EQUAL 0)
  # One line per file that would change: the first warning clang-format gives on it.
  string(REGEX MATCHALL "[^\n]*: (warning|error): [^\n]*" findings "${report}")
  set(unformatted "")
  foreach(finding IN LISTS findings)
    string(REGEX REPLACE ":[0-9]+:[0-9]+: .*" "" file "${finding}")
    list(APPEND unformatted "${file}")
  endforeach()
  list(REMOVE_DUPLICATES unformatted)
  list(JOIN unformatted "\n  " listed)
  message(FATAL_ERROR "not formatted as .clang-format asks (run scripts/format.sh):\n  ${listed}")
endif()

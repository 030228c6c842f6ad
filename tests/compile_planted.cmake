# Compiles planted sources with the very flags the build gives a file of the program
# (from compile_commands.json), to show what the build's include folders let that file's
# folder reach. Included by a test script with BUILD (the build tree) and PLANTED (a
# folder for the planted sources) set.
file(READ ${BUILD}/compile_commands.json compile_commands)
string(JSON compile_command_count LENGTH "${compile_commands}")
math(EXPR last_compile_command "${compile_command_count} - 1")

# The index of the first command whose file matches `pattern`, in `index` ("" for none).
function(find_compile_command pattern index)
  foreach(i RANGE ${last_compile_command})
    string(JSON file GET "${compile_commands}" ${i} file)
    if(file MATCHES "${pattern}")
      set(${index} ${i} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${index} "" PARENT_SCOPE)
endfunction()

# The source of entry `index`'s command replaced by `text`, only checked; its output and
# errors in `output`, whether it compiled in `compiled`.
function(compile_planted index name text output compiled)
  string(JSON command GET "${compile_commands}" ${index} command)
  string(JSON directory GET "${compile_commands}" ${index} directory)
  string(JSON file GET "${compile_commands}" ${index} file)
  separate_arguments(arguments UNIX_COMMAND "${command}")
  set(kept "")
  set(skip FALSE)
  foreach(argument IN LISTS arguments)
    if(skip)
      set(skip FALSE)
    elseif(argument STREQUAL "-o" OR argument STREQUAL "-c")
      set(skip TRUE)
    elseif(NOT argument STREQUAL file)
      list(APPEND kept "${argument}")
    endif()
  endforeach()
  file(MAKE_DIRECTORY ${PLANTED})
  file(WRITE ${PLANTED}/${name}.cpp "${text}")
  execute_process(COMMAND ${kept} -fsyntax-only ${PLANTED}/${name}.cpp WORKING_DIRECTORY ${directory}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${output} "${out}${err}" PARENT_SCOPE)
  if(result EQUAL 0)
    set(${compiled} TRUE PARENT_SCOPE)
  else()
    set(${compiled} FALSE PARENT_SCOPE)
  endif()
endfunction()

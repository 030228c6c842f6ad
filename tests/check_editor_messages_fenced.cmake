# The build gives the editing component's numbers and the procedures that send them only
# to the toolkit and the typed layer (editor/editor_text.cpp): planted sources that reach
# for them are compiled with the very flags the build gives editor_text.cpp and a file of
# compile/ (from compile_commands.json), and must compile with the first only.
file(READ ${BUILD}/compile_commands.json commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(typed_layer "")
set(other_folder "")
foreach(i RANGE ${last})
  string(JSON file GET "${commands}" ${i} file)
  if(file MATCHES "/src/editor/editor_text\\.cpp$")
    set(typed_layer ${i})
  elseif(file MATCHES "/src/compile/[^/]+\\.cpp$" AND other_folder STREQUAL "")
    set(other_folder ${i})
  endif()
endforeach()
if(typed_layer STREQUAL "" OR other_folder STREQUAL "")
  message(FATAL_ERROR "compile_commands.json names no editor/editor_text.cpp or no file of compile/")
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# The source of entry `index`'s command replaced by `text`, only checked; its output and
# errors in `output`, whether it compiled in `compiled`.
function(compile_planted index name text output compiled)
  string(JSON command GET "${commands}" ${index} command)
  string(JSON directory GET "${commands}" ${index} directory)
  string(JSON file GET "${commands}" ${index} file)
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
  file(WRITE ${WORK}/${name}.cpp "${text}")
  execute_process(COMMAND ${kept} -fsyntax-only ${WORK}/${name}.cpp WORKING_DIRECTORY ${directory}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${output} "${out}${err}" PARENT_SCOPE)
  if(result EQUAL 0)
    set(${compiled} TRUE PARENT_SCOPE)
  else()
    set(${compiled} FALSE PARENT_SCOPE)
  endif()
endfunction()

set(raw_message "#include \"toolkit/editor_messages.h\"
#include \"toolkit/scintilla_ids.h\"
long Length(int editor) { return tk::SendEditorMessage(editor, sci::SCI_GETLENGTH); }
")
set(numbers_only "#include \"toolkit/scintilla_ids.h\"
int kLength = sci::SCI_GETLENGTH;
")
set(through_the_widget "#include \"toolkit/editor_widget.h\"
long Length(int editor) { return tk::SendEditorMessage(editor, 2006); }
")

compile_planted(${typed_layer} typed_raw_message "${raw_message}" output compiled)
if(NOT compiled)
  message(FATAL_ERROR "the typed layer's flags should reach the component's messages:\n${output}")
endif()
set(refused "")
foreach(plant raw_message numbers_only through_the_widget)
  compile_planted(${other_folder} ${plant} "${${plant}}" output compiled)
  if(compiled)
    list(APPEND refused "${plant} compiled with the flags of a file of compile/")
  elseif(NOT output MATCHES "No such file|not declared|has not been declared|is not a member")
    list(APPEND refused "${plant} failed for another reason:\n${output}")
  endif()
endforeach()
compile_planted(${typed_layer} typed_through_the_widget "${through_the_widget}" output compiled)
if(compiled)
  list(APPEND refused "the editor widget's header declares the sending procedures")
endif()
if(refused)
  list(JOIN refused "\n" listed)
  message(FATAL_ERROR "${listed}")
endif()

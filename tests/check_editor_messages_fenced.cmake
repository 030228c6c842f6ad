# The build gives the editing component's numbers and the procedures that send them only
# to the toolkit and the typed layer (editor/editor_text.cpp): planted sources that reach
# for them are compiled with the very flags the build gives editor_text.cpp and a file of
# compile/ (from compile_commands.json), and must compile with the first only.
file(REMOVE_RECURSE ${WORK})
set(PLANTED ${WORK})
include(${CMAKE_CURRENT_LIST_DIR}/compile_planted.cmake)
find_compile_command("/src/editor/editor_text\\.cpp$" typed_layer)
find_compile_command("/src/compile/[^/]+\\.cpp$" other_folder)
if(typed_layer STREQUAL "" OR other_folder STREQUAL "")
  message(FATAL_ERROR "compile_commands.json names no editor/editor_text.cpp or no file of compile/")
endif()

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

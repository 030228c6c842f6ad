# Runs the dependency check over a tree with one crossing of each kind and expects it to
# fail naming exactly those crossings (and nothing the rule allows): among them an include
# that climbs with "..", one through a macro, one written from the root or with "." parts,
# a program folder named in <...>, the raw messages behind a using-directive, in longer
# names, through a token paste, across a continued line and behind "%:include" or
# "#import", includes the compiler reads where a plain reading sees none (after a
# byte-order mark, after a lone carriage return ending the line before, after a form
# feed or with a vertical tab inside), a file that is neither .h nor .cpp, one that is
# not text, two modules of a folder including each other (a folder's state record and a
# part among them) and a longer loop. The tree is copied first, and links and a pipe that
# git does not keep are added to the copy.
#
# Then the build's own fence: includes that climb with ".." out of a folder a file may
# use, compiled with the flags the build gives a file of compile/ and one of mainwindow/
# (from compile_commands.json), must find nothing, while the plain includes beside them
# compile.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/tree)
file(COPY ${TREE} DESTINATION ${WORK}/tree)
file(CREATE_LINK ../mainwindow ${WORK}/tree/src/compile/mw SYMBOLIC)
file(CREATE_LINK ../toolkit/widget.cpp ${WORK}/tree/src/compile/ids.h SYMBOLIC)
execute_process(COMMAND mkfifo ${WORK}/tree/src/compile/pipe.h RESULT_VARIABLE made)
if(NOT made EQUAL 0)
  message(FATAL_ERROR "could not make the planted pipe")
endif()
execute_process(COMMAND ${CHECKER} ${DESIGN} ${WORK}/tree/src RESULT_VARIABLE result OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)
set(expected
"src/compile/blob.inc:1: holds a NUL byte: it is not text, so what it includes cannot be checked
src/compile/build.cpp:1: includes \"build.h\" without its folder
src/compile/build.cpp:3: includes toolkit/scintilla_ids.h outside the typed editing-component layer
src/compile/ids.h:1: is a symbolic link; the source tree holds plain files and folders only
src/compile/marked.h:1: includes mainwindow/main_window.h, but compile may include only controls, core, editor, logic, toolkit (docs/design.md)
src/compile/mw:1: is a symbolic link; the source tree holds plain files and folders only
src/compile/old_line_ends.inc:2: includes mainwindow/layout.h, but compile may include only controls, core, editor, logic, toolkit (docs/design.md)
src/compile/page_break.inc:2: includes mainwindow/layout.h, but compile may include only controls, core, editor, logic, toolkit (docs/design.md)
src/compile/page_break.inc:3: includes settingswindow/settings_window.h, but compile may include only controls, core, editor, logic, toolkit (docs/design.md)
src/compile/pasted.cpp:3: pastes onto a, a macro parameter: a paste must start from a name written out
src/compile/pasted.cpp:4: pastes onto SendEditor, which can begin SendEditorMessage
src/compile/pipe.h:1: is neither a plain file nor a folder
src/compile/run.cpp:1: includes editor/../mainwindow/appearance.h, a path that climbs with ..
src/compile/run.cpp:3: includes through a macro or an unwritten name; name the header itself
src/compile/siblings.cpp:2: uses SendEditorMessageText outside the typed editing-component layer
src/compile/siblings.cpp:3: uses kSCI_LIMIT outside the typed editing-component layer
src/compile/siblings.cpp:3: uses scintilla outside the typed editing-component layer
src/compile/siblings.cpp:3: uses raw_sci outside the typed editing-component layer
src/compile/spelled.inc:2: uses SendEditorMessage outside the typed editing-component layer
src/compile/spelled.inc:4: includes toolkit/scintilla_ids.h outside the typed editing-component layer
src/compile/spelled.inc:5: includes toolkit/scintilla_ids.h outside the typed editing-component layer
src/compile/spelled.inc:6: includes toolkit/./scintilla_ids.h, a path not written plainly (from the root, a . part or //)
src/compile/spelled.inc:6: includes toolkit/scintilla_ids.h outside the typed editing-component layer
src/compile/spelled.inc:7: pastes onto kind, a macro parameter: a paste must start from a name written out
src/core/setting_rows.inc:2: includes mainwindow/main_window.h, but core may include only logic, toolkit (docs/design.md)
src/editor/document.cpp:2: includes mainwindow/main_window.h, but editor may include only controls, core, logic, toolkit (docs/design.md)
src/editor/document.cpp:9: uses SendEditorMessage outside the typed editing-component layer
src/editor/document.cpp:9: uses sci outside the typed editing-component layer
src/editor/document.cpp:9: uses SCI_UNDO outside the typed editing-component layer
src/editor/document_text.cpp:3: uses sci outside the typed editing-component layer
src/editor/document_text.cpp:6: uses SCI_GETLENGTH outside the typed editing-component layer
src/logic/rules.cpp:4: includes <unistd.h>, a library header logic may not use
src/logic/rules.h:6: includes toolkit/widgets.h, but logic may include no other folder (docs/design.md)
src/mainwindow/window.cpp:1: includes <wx/wx.h>, a library header mainwindow may not use
src/mainwindow/window.cpp:4: includes settingswindow/settings_window.h, but mainwindow may include only compile, controls, core, editor, logic, platform, toolkit (docs/design.md)
src/platform/desktop.cpp:2: includes mainwindow/main_window.h, but platform may include only core, logic, toolkit (docs/design.md)
src/platform/desktop.cpp:3: includes toolkit/scintilla_ids.h outside the typed editing-component layer
src/stray/file.cpp:1: is in stray, a folder the dependency rule does not name
src/controls/tab_bar.h:3: controls/tab_bar and controls/tree_list include each other (src/controls/tree_list.cpp:1)
src/core/ini_file.h:3: is in an include loop of 3 modules: core/ini_file, core/settings_file, core/text_file
src/logic/logic_state.h:4: logic/logic_state and logic/themes include each other (src/logic/themes.cpp:1)
41 crossing(s) of the dependency rule
")
if(NOT result EQUAL 1)
  message(FATAL_ERROR "the check should fail with 1, gave ${result}\n${output}${errors}")
endif()
# Which folders a folder may use is the design's to change: only the crossings count.
string(REGEX REPLACE ", but [^\n]*" "" output "${output}")
string(REGEX REPLACE ", but [^\n]*" "" expected "${expected}")
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "the check reported\n${output}\ninstead of\n${expected}")
endif()

set(PLANTED ${WORK}/compiled)
include(${CMAKE_CURRENT_LIST_DIR}/compile_planted.cmake)
find_compile_command("/src/compile/[^/]+\\.cpp$" file_of_compile)
find_compile_command("/src/mainwindow/[^/]+\\.cpp$" file_of_mainwindow)
if(file_of_compile STREQUAL "" OR file_of_mainwindow STREQUAL "")
  message(FATAL_ERROR "compile_commands.json names no file of compile/ or of mainwindow/")
endif()
# Each plant: the folder of the file whose flags it takes, a name, the include, and
# whether it is found.
set(plants
  "compile|through_a_folder|editor/../mainwindow/main_window.h|refused"
  "compile|to_the_messages|editor/../toolkit/editor_messages.h|refused"
  "compile|through_a_subfolder|core/packed/../../mainwindow/main_window.h|refused"
  "mainwindow|out_of_a_subfolder|platform/linux/../../settingswindow/settings_window.h|refused"
  "compile|a_folder_it_uses|editor/documents.h|found"
  "compile|a_subfolder_it_uses|core/packed/packed_data.h|found"
  "mainwindow|a_platform_subfolder|platform/linux/desktop_shell.h|found")
set(wrong "")
foreach(plant IN LISTS plants)
  string(REPLACE "|" ";" fields "${plant}")
  list(GET fields 0 folder)
  list(GET fields 1 name)
  list(GET fields 2 header)
  list(GET fields 3 expected)
  compile_planted(${file_of_${folder}} ${name} "#include \"${header}\"\n" output compiled)
  if(expected STREQUAL "found" AND NOT compiled)
    list(APPEND wrong "${header} should compile with the flags of a file of ${folder}/:\n${output}")
  elseif(expected STREQUAL "refused" AND compiled)
    list(APPEND wrong "${header} compiled with the flags of a file of ${folder}/")
  elseif(expected STREQUAL "refused")
    string(FIND "${output}" "${header}: No such file" missing)
    if(missing EQUAL -1)
      list(APPEND wrong "${header} was found, or failed for another reason:\n${output}")
    endif()
  endif()
endforeach()
if(wrong)
  list(JOIN wrong "\n" listed)
  message(FATAL_ERROR "${listed}")
endif()

# Runs the dependency check over a tree with one crossing of each kind and expects it to
# fail naming exactly those crossings (and nothing the rule allows): among them an include
# that climbs with "..", one through a macro, the raw messages behind a using-directive, a
# file that is neither .h nor .cpp, two modules of a folder including each other (a
# folder's state record and a part among them) and a longer loop.
execute_process(COMMAND ${CHECKER} ${DESIGN} ${TREE} RESULT_VARIABLE result OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)
set(expected
"src/compile/build.cpp:1: includes \"build.h\" without its folder
src/compile/build.cpp:3: includes toolkit/scintilla_ids.h outside the typed editing-component layer
src/compile/run.cpp:1: includes editor/../mainwindow/appearance.h, a path that climbs with ..
src/compile/run.cpp:3: includes through a macro or an unwritten name; name the header itself
src/core/setting_rows.inc:2: includes mainwindow/main_window.h, but core may include only logic, toolkit (docs/design.md)
src/editor/document.cpp:2: includes mainwindow/main_window.h, but editor may include only controls, core, logic, toolkit (docs/design.md)
src/editor/document.cpp:9: uses sci outside the typed editing-component layer
src/editor/document.cpp:9: uses SCI_ outside the typed editing-component layer
src/editor/document.cpp:9: uses SendEditorMessage outside the typed editing-component layer
src/editor/document_text.cpp:3: uses sci outside the typed editing-component layer
src/editor/document_text.cpp:6: uses SCI_ outside the typed editing-component layer
src/logic/rules.cpp:4: includes <unistd.h>, a library header logic may not use
src/logic/rules.h:6: includes toolkit/widgets.h, but logic may include no other folder (docs/design.md)
src/mainwindow/window.cpp:1: includes <wx/wx.h>, a library header mainwindow may not use
src/mainwindow/window.cpp:4: includes settingswindow/settings_window.h, but mainwindow may include only compile, controls, core, editor, logic, platform, toolkit (docs/design.md)
src/stray/file.cpp:1: is in stray, a folder the dependency rule does not name
src/controls/tab_bar.h:3: controls/tab_bar and controls/tree_list include each other (src/controls/tree_list.cpp:1)
src/core/ini_file.h:3: is in an include loop of 3 modules: core/ini_file, core/settings_file, core/text_file
src/logic/logic_state.h:4: logic/logic_state and logic/themes include each other (src/logic/themes.cpp:1)
19 crossing(s) of the dependency rule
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

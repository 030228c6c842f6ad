# Runs the settings check over a tree whose table has a setting of each kind nothing
# reads (one only declared, stored, mentioned in comments and texts, read by the settings
# window or by the file's writer alone) beside settings read in every form the program
# reads them, and expects it to name exactly those; also a setting listed as kept unused
# that is read, and a listed one the table does not have.
execute_process(COMMAND ${CHECKER} ${TREE} RESULT_VARIABLE result OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)
set(expected
"logic/settings_table.h:12: Planted is read by nothing but the settings file and window
logic/settings_table.h:14: OnlyStored is read by nothing but the settings file and window
logic/settings_table.h:15: OnlyMentioned is read by nothing but the settings file and window
logic/settings_table.h:16: OnlyInWindow is read by nothing but the settings file and window
logic/settings_table.h:17: OnlyWritten is read by nothing but the settings file and window
logic/settings_table.h:19: LaunchCommand is read, but listed as kept unused
Fullscreen is listed as kept unused, but no setting has that member
7 setting(s) not read as the list says
")
if(NOT result EQUAL 1)
  message(FATAL_ERROR "the check should fail with 1, gave ${result}\n${output}${errors}")
endif()
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "the check reported\n${output}\ninstead of\n${expected}")
endif()

// Commands around the language installation and the program's own files: rebuilding
// the installation's documentation, its example programs in the File menu, the target's
// configuration file, and deleting the program's log files.
#pragma once

namespace compile {

// Runs the documentation builder beside the current compiler in its own folder and
// waits for it with the window answering (the user can stop it; it has a time limit),
// then the help shows its home page. Nothing without a compiler.
void RebuildHelpDocs();

// Reads the example programs of the current compiler's installation into the build
// state's list; when the list changed the menus are rebuilt. Returns how many there are.
int ScanInstallationExamples();
// Opens the example of an examples-menu command.
void OpenExample(int command);

// Opens the configuration file of the selected target's build folder for the main
// build document (else the active one), or says why there is none.
void OpenTargetConfig();

// Deletes the program's log files from the settings folders and says how many went.
void DeleteProgramLogs();

}  // namespace compile

// The current compiler as the user sees and chooses it: the start-up search, the
// compiler box of the toolbar, the file requester, the installation's own files, and
// the settings hooks that carry the installations and the current compiler across runs.
#pragma once

#include <string>

#include "compile/compilers.h"
#include "core/settings.h"

namespace compile {

// Start-up, after the settings are read and the main window exists: searches the usual
// folders, fills the compiler box, takes the newest installation when none is current
// (and says so in the status bar), reads its examples, then refreshes the targets
// silently.
void InitCompilers();

// Adds an installation and fills the compiler box again (as every addition does).
int AddCompilerToBox(const std::string& path, CompilerOrigin origin);
// Clears and fills the compiler box; the current compiler's row is selected.
void FillCompilerCombo();
// Selects the current compiler's row (row 0 when it has none).
void SelectCurrentCompiler();
// The settings window applied a compiler path: its row becomes current, the targets and
// the help follow.
void SelectCompilerByPath(const std::string& path);
// The compiler path the settings window applied becomes the current compiler: added to
// the box and selected there, its help indexed and its targets read ("": no compiler).
void UseConfiguredCompiler(const std::string& path);
// The user chose a row of the compiler box.
void HandleCompilerBoxChoice();
// The installation the compiler box shows ("" for the Browse or "No Compilers" row).
// Without a current compiler it is the one a build would use.
std::string ShownCompilerEntry();
// Makes the installation current when it may run (asking about a found one): the
// targets are refreshed and the help follows. False when it was refused; the box then
// shows the current compiler again.
bool ChooseCompiler(const std::string& path);
// Asks the current compiler for its targets (with a time limit) and fills the target
// box. 1 when at least one target is listed, else 0. Silent: no status texts and no
// requester when no compiler is set.
int RefreshTargets(bool silent);
// Command Refresh Targets: refreshes and says when nothing or a different number of
// targets is available.
void RefreshTargetsCommand();
// File requester for a compiler: field = a settings-window entry to fill, 0 for the
// current compiler. 1 chosen, 0 cancelled.
int BrowseForCompiler(int field);

// Commands: the compiler's configuration file and the installation's VERSIONS.TXT.
void OpenCompilerConfig();
void OpenCompilerVersions();

// A document was saved: saving the compiler's configuration file refreshes the targets.
void NoteDocumentSaved(const std::string& path);

// The question asked once before a compiler that the search found by itself is run.
bool AskRunFoundCompiler(const std::string& path);
// The question about one found compiler the user picked or builds with.
bool AskRunChosenCompiler(const std::string& path);

// Start-up, before the settings are read: the settings hooks of the compiler list, the
// current compiler and the remembered target; the worker counter and the question above.
void RegisterBuildHooks();
// Before the settings are written: the current compiler, the selected target's reported
// name and the Debug box.
void StoreBuildSettings(core::Settings& settings);

}  // namespace compile

// External tools in the running program: the tools of a trigger, of a Tools menu item
// and of a tool shortcut, each with its macros, its temporary copy, its start, the wait
// for it (which the user can stop and which has a time limit), its verdict and what the
// user is told. Tools nobody waits for are watched until they end.
#pragma once

#include <string>

#include "editor/documents.h"
#include "logic/tool_launch.h"
#include "toolkit/process.h"

namespace compile {

// Runs the trigger's tools for the document (null: without one); false when one of
// them vetoed. Nothing runs, and the result is true, when no tool is bound to it.
bool PassToolTrigger(int trigger, editor::EditorDocument* document);
// A Tools menu item (the first tool menu command + the tool's list index), for the
// active document; a command whose tool is gone does nothing.
void RunMenuTool(int command);
// A tool shortcut command: the tools bound to that shortcut, for the active document.
void RunShortcutTools(int command);

// Waits for the child with the window answering, until it ends, the user stops the
// wait or `limitMs` passes. A child that ends at once shows no requester. The child is
// neither stopped nor closed here.
// With `showLines` the child's output goes to the build log meanwhile.
ToolWaitEnd WaitForChild(tk::ChildProcess child, const std::string& text, int limitMs,
                         bool showLines = false);
// Takes a started child nobody waits for: once it has ended it is closed and its
// temporary copy (when not "") removed. With a name its output lines go to the build
// log as they come, and a line with the name and the exit code ends them.
void WatchToolRun(tk::ChildProcess child, const std::string& tempFile, const std::string& shownName = "");
// Shows the watched runs' new lines, closes the runs that have ended and removes their
// copies.
void SweepEndedTools();
// Shut-down: the watched runs still going are let go (they outlive the program); the
// others are closed and their copies removed.
void ReleaseToolsForExit();

// Start-up, before the settings are read: the settings file's tool list and its
// reference lines.
void RegisterToolHooks();
// The list the settings window edited becomes the tools list; true when anything
// differed.
bool CommitEditedTools(const ToolList& edited);

// The per-user folder that holds launched untitled documents' copies (created when
// missing, private to the user); "" when it cannot be made safely.
std::string TemporaryCopyRoot();

}  // namespace compile

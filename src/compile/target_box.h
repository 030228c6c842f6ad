// The targets the current compiler offers, as the toolbar's target box shows them, and
// the commands that refresh and step through them and switch the configuration.
#pragma once

#include <string>

namespace compile {

// Asks the current compiler for its targets (with a time limit) and fills the target
// box; without a compiler the box lists none. 1 when at least one target is listed,
// else 0. Silent: no status texts. Nothing (0) while a build or another refresh runs.
// Either way the import modules of the current compiler are listed again afterwards.
// RefreshTargets (compiler_box.h) first asks for a compiler when none is set.
int RefreshTargetList(bool silent);
// Tells the number of targets now available (after a refresh changed it).
void ShowTargetCountChanged();

// The table row of the box's selection; -1 without a box, rows or selection.
int GetSelectedTarget();
// The box row showing the table row, or -1.
int FindTargetRow(int tableRow);
// Selects the box row showing the table row; false when the box does not list it.
bool SelectTarget(int tableRow);
void UpdateTargetTooltip();
// The build folder of the document for the selected target and the current compiler
// (with a trailing separator; "" without a path).
std::string CurrentTargetBuildFolder(const std::string& documentPath);
// Next (+1) or previous (-1) target, wrapping; the table row now selected, or -1.
int StepTarget(int direction);
// The id of the selected target as the compiler reported it; "" when none is offered.
std::string SelectedTargetId();
// Selects the target of the id when the compiler offers it; false (the box unchanged)
// when the id names no target on offer.
bool SelectTargetById(const std::string& id);
// Sets the Debug box (and the setting) without a message.
void SetDebugBox(bool debug);
// Switches the Debug box; the new state (0 Release, 1 Debug).
int ToggleDebugConfig();
// The Debug box's state (the Debug setting without a box).
bool IsDebugConfig();

}  // namespace compile

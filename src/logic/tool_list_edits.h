// Editing a working copy of the external tool list, decided without a window: the texts
// of a tool's row, the rows' check marks, deleting and moving rows, a tool made from the
// tool editor's fields, and taking the copy back into the real list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "logic/external_tools.h"

namespace compile {

// The option bits the tool editor's boxes show (all but Disabled, which is the tools
// list's check mark).
inline constexpr std::uint32_t kToolEditorOptions =
    ToolHidden | ToolWait | ToolNoWarn | ToolCancel | ToolTempFile;

// Column 0 and 1 of a tool's row: its name and its triggers' names, each the translated
// "None" when empty.
struct ToolRowTexts {
    std::string name;
    std::string triggers;
};
ToolRowTexts MakeToolRowTexts(const ExternalTool& tool);
// A row is checked while its tool is not disabled.
bool IsToolRowChecked(const ExternalTool& tool);
// The rows' check marks into the tools' Disabled bits, by position.
void ApplyToolChecks(ToolList& tools, const std::vector<bool>& checked);

// What deleting a row leaves: whether it went, and the row to select then (-1: none).
struct ToolRowDeletion {
    bool removed = false;
    int select = -1;
};
// Removes the tool at the row; a row outside the list does nothing. The same row is
// selected again, or the previous one when the last went; nothing when none is left.
ToolRowDeletion DeleteToolAt(ToolList& tools, int row);
// Exchanges the tool at the row with its neighbour above (-1) or below (1); returns the
// row the tool is now at (the same row when it cannot move, -1 for no row).
int MoveToolAt(ToolList& tools, int row, int direction);

// The tool editor's fields as typed.
struct ToolEditorFields {
    std::string executable;
    std::string name;
    std::string parameters;
    std::string folder;
    std::uint32_t triggers = 0;
    std::uint32_t options = 0;  // kToolEditorOptions bits
};
// The fields as a tool keeps them: each trimmed, the executable and the folder without
// surrounding double quotes; the options beside the previous Disabled bit.
ExternalTool MakeToolFromFields(const ToolEditorFields& fields, std::uint32_t previousFlags);
// The name a chosen executable gives an empty name field: its file name without its
// extension.
std::string ToolNameFromExecutable(const std::string& path);

// Every stored part compared, texts exactly.
bool SameTool(const ExternalTool& a, const ExternalTool& b);
// Copies `copy` into `list`; true when anything differed (length, or any tool's name,
// executable, parameters, folder, triggers or flags).
bool CommitToolList(const ToolList& copy, ToolList& list);

}  // namespace compile

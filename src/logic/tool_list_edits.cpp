/*
 * Works on a working copy of the external tool list without any window: each tool yields its row
 * texts and check mark, row deletions and moves report which row to select next, and the editor's
 * fields become a tool. CommitToolList then copies the working list back over the real one and
 * reports whether anything changed, comparing tool by tool with SameTool.
 */
#include "logic/tool_list_edits.h"

#include <utility>

#include "logic/paths.h"
#include "logic/text_helpers.h"
#include "logic/translations.h"

namespace compile {

ToolRowTexts MakeToolRowTexts(const ExternalTool& tool) {
    const std::string none = core::Translate("Misc.None");
    const std::string triggers = FormatToolTriggers(tool.triggers, true);
    // Either column falls back to the translated "Misc.None" when its text is empty, so an unnamed
    // tool or one with no triggers never shows a blank cell.
    return {tool.name.empty() ? none : tool.name, triggers.empty() ? none : triggers};
}

bool IsToolRowChecked(const ExternalTool& tool) {
    return (tool.flags & ToolDisabled) == 0;
}

void ApplyToolChecks(ToolList& tools, const std::vector<bool>& checked) {
    // Only positions present in both vectors are touched: a shorter checked vector leaves the
    // remaining tools' flags as they are, and extra marks are ignored.
    for (std::size_t i = 0; i < tools.size() && i < checked.size(); ++i) {
        if (checked[i])
            tools[i].flags &= ~std::uint32_t{ToolDisabled};
        else
            tools[i].flags |= ToolDisabled;
    }
}

ToolRowDeletion DeleteToolAt(ToolList& tools, int row) {
    const int count = static_cast<int>(tools.size());
    // An out-of-range row returns the default {false, -1} and leaves the list unchanged.
    if (row < 0 || row >= count) return {};
    tools.erase(tools.begin() + row);
    ToolRowDeletion result{true, -1};
    // count is the size before erasing. With 3 tools, deleting row 1 selects row 1 (the tool that
    // moved up), deleting row 2 selects row 1, and deleting the only tool leaves select at -1.
    if (count > 1) result.select = row < count - 1 ? row : row - 1;
    return result;
}

int MoveToolAt(ToolList& tools, int row, int direction) {
    const int count = static_cast<int>(tools.size());
    if (row < 0 || row >= count) return -1;
    // Any negative direction moves up; zero or any positive value moves down.
    const int target = row + (direction < 0 ? -1 : 1);
    // At an edge, such as row 0 moving up, the list stays unchanged and the same row is returned.
    if (target < 0 || target >= count) return row;
    std::swap(tools[static_cast<std::size_t>(row)], tools[static_cast<std::size_t>(target)]);
    return target;
}

ExternalTool MakeToolFromFields(const ToolEditorFields& fields, std::uint32_t previousFlags) {
    ExternalTool tool;
    tool.executable = StripQuotes(core::TrimBlanks(fields.executable));
    tool.name = std::string(core::TrimBlanks(fields.name));
    tool.parameters = std::string(core::TrimBlanks(fields.parameters));
    tool.workingFolder = StripQuotes(core::TrimBlanks(fields.folder));
    tool.triggers = fields.triggers;
    // Disabled comes only from previousFlags, and every other bit only from the fields, masked to
    // kToolEditorOptions so stray bits in fields.options are dropped.
    tool.flags = (previousFlags & ToolDisabled) | (fields.options & kToolEditorOptions);
    return tool;
}

std::string ToolNameFromExecutable(const std::string& path) {
    const std::string file = core::GetLastPathPart(path);
    const std::size_t dot = file.rfind('.');
    // The last dot is cut, so "tool.tar.gz" gives "tool.tar"; a leading dot (dot == 0), as in
    // ".profile", keeps the whole file name.
    return dot == std::string::npos || dot == 0 ? file : file.substr(0, dot);
}

bool SameTool(const ExternalTool& a, const ExternalTool& b) {
    return a.name == b.name && a.executable == b.executable && a.parameters == b.parameters &&
           a.workingFolder == b.workingFolder && a.triggers == b.triggers && a.flags == b.flags;
}

bool CommitToolList(const ToolList& copy, ToolList& list) {
    bool changed = copy.size() != list.size();
    // The comparison stops at the first difference; list is assigned from copy in every case, even
    // when nothing differed.
    for (std::size_t i = 0; !changed && i < copy.size(); ++i) changed = !SameTool(copy[i], list[i]);
    list = copy;
    return changed;
}

}  // namespace compile

/*
 * Keeps the list widget kToolList and the static ToolListCopy in step, with row i showing tool i.
 * RefillToolsList copies the build state's tool list into ToolListCopy. Edits change the copy and
 * redraw rows through ShowToolRow, and CommitToolsList hands the copy to CommitEditedTools.
 * Deleting, moving, committing and the tool editor all call ReadToolChecks first, so check marks
 * the user toggled are folded into the copy before it is used or changed.
 */
#include "settingswindow/tools_page.h"

#include <vector>

#include "compile/build_state.h"
#include "compile/tool_run.h"
#include "logic/tool_list_edits.h"
#include "settingswindow/settings_numbers.h"
#include "toolkit/form_widgets.h"
#include "toolkit/widgets.h"

namespace settingswindow {
namespace {

int RowCount() {
    return tk::CountListRows(kToolList);
}

}  // namespace

compile::ToolList& ToolListCopy() {
    static compile::ToolList copy;
    return copy;
}

void RefillToolsList() {
    // The copy is taken even when the list widget does not exist yet; rows are added only when it
    // does.
    ToolListCopy() = compile::Builds().tools;
    if (!tk::IsWidget(kToolList)) return;
    tk::ClearListRows(kToolList);
    for (std::size_t i = 0; i < ToolListCopy().size(); ++i) {
        tk::AddListRow(kToolList, "");
        ShowToolRow(static_cast<int>(i));
    }
}

void ShowToolRow(int row) {
    // Both bounds are checked, so a copy longer than the list never addresses rows that are not
    // there.
    if (row < 0 || row >= static_cast<int>(ToolListCopy().size()) || row >= RowCount()) return;
    const compile::ExternalTool& tool = ToolListCopy()[static_cast<std::size_t>(row)];
    const compile::ToolRowTexts texts = compile::MakeToolRowTexts(tool);
    tk::SetListCell(kToolList, row, 0, texts.name);
    tk::SetListCell(kToolList, row, 1, texts.triggers);
    tk::SetListRowChecked(kToolList, row, compile::IsToolRowChecked(tool));
}

int AppendToolRow(const compile::ExternalTool& tool) {
    ToolListCopy().push_back(tool);
    const int row = tk::AddListRow(kToolList, "");
    ShowToolRow(row);
    return row;
}

void ReadToolChecks() {
    std::vector<bool> checked;
    // One check mark per existing row, in row order, is matched against the copy.
    for (int row = 0; row < RowCount(); ++row) checked.push_back(tk::IsListRowChecked(kToolList, row));
    compile::ApplyToolChecks(ToolListCopy(), checked);
}

void DeleteToolRow(int row) {
    if (row < 0) row = tk::SelectedListRow(kToolList);
    // The checks are read before deleting, while rows and tools still line up index for index.
    ReadToolChecks();
    const compile::ToolRowDeletion deletion = compile::DeleteToolAt(ToolListCopy(), row);
    if (!deletion.removed) return;
    tk::RemoveListRow(kToolList, row);
    tk::SelectListRow(kToolList, deletion.select);
    // Focus moves to the list only when the deletion left a row selected.
    if (deletion.select >= 0) tk::SetWidgetFocus(kToolList);
}

void MoveToolRow(int direction) {
    const int row = tk::SelectedListRow(kToolList);
    if (row < 0) return;
    ReadToolChecks();
    const int moved = compile::MoveToolAt(ToolListCopy(), row, direction);
    // A move that leaves the row where it was, or fails, changes nothing on screen. Otherwise both
    // affected rows are redrawn and the selection follows the moved tool.
    if (moved == row || moved < 0) return;
    ShowToolRow(row);
    ShowToolRow(moved);
    tk::SelectListRow(kToolList, moved);
}

bool CommitToolsList() {
    ReadToolChecks();
    return compile::CommitEditedTools(ToolListCopy());
}

}  // namespace settingswindow

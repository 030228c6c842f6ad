#include "mainwindow/outline_panel.h"

#include <algorithm>
#include <chrono>

#include "controls/tree_list.h"
#include "core/settings.h"
#include "core/settings_changes.h"
#include "editor/editor_language.h"
#include "editor/editor_text.h"
#include "editor/jump_to_line.h"
#include "logic/ids.h"
#include "logic/translations.h"
#include "mainwindow/appearance_state.h"
#include "mainwindow/menus.h"
#include "mainwindow/outline_lists.h"
#include "mainwindow/sidebar_panels.h"
#include "mainwindow/window_numbers.h"
#include "toolkit/menus.h"
#include "toolkit/widgets.h"

namespace mainwindow {
namespace {

using Clock = std::chrono::steady_clock;

// One step of a fill: at most this long, and at most about this many rows that must be
// measured again (new or changed text); rows that stay as they are cost little. Each
// step ends in a layout and a repaint of the whole list, which cost as much as writing
// hundreds of rows: steps of several hundred rows keep that share small, and with the
// layout a step stays well within a frame, also in the timer tick that follows a pause
// in typing (the reparse and the first step of the refill). The rows are chosen and
// written in parts of a few hundred entries, each part whole, between two looks at the
// clock.
constexpr std::chrono::milliseconds kFillStepTime{8};
constexpr int kChangedRowsPerStep = 600;
constexpr std::size_t kEntriesPerPart = 256;
// The list keeps room for an eighth more rows than the document may have, so that an
// edit that adds a few rows does not move all of them to a larger block in one step.
constexpr std::size_t kRowGrowthDivisor = 8;

OutlineOptions CurrentOptions(const editor::EditorDocument& document) {
    const auto& s = core::CurrentSettings();
    OutlineOptions options;
    options.categories = s.TreeCategories;
    options.compact = s.TreeCompact;
    options.expandClasses = s.ExpandClasses;
    options.expandInterfaces = s.ExpandInterfaces;
    options.sourceDocument = editor::HasFlag(document, editor::DocSource);
    return options;
}

bool IsRowCollapsed(const controls::TreeListGadget& list, std::size_t row) {
    return (list.rows[row].flags & controls::TreeRowCollapsed) != 0;
}

// What the list stands for now: its own rows, or while `underWay` writes over them, what
// that fill began from, read from the list where it has not written yet (the user may
// have switched those rows meanwhile).
OutlineStatesBehind ReadStatesBehind(const controls::TreeListGadget& list, const OutlineFill* underWay) {
    const std::size_t shown = list.rows.size();
    OutlineStatesBehind behind;
    if (!underWay) {
        behind.collapsed.resize(shown);
        behind.liveTo = shown;
    } else {
        behind = underWay->behind;
        behind.liveFrom = std::max(behind.liveFrom, underWay->next);
        behind.liveTo = std::min({behind.liveTo, shown, behind.collapsed.size()});
    }
    for (std::size_t i = behind.liveFrom; i < behind.liveTo; ++i)
        behind.collapsed[i] = IsRowCollapsed(list, i);
    return behind;
}

// The tooltip of a row whose line makes it: that line of the list's document as it is now.
std::string MakeLineTooltip(editor::DocumentId id, const controls::TreeListGadget& list, int row) {
    const editor::EditorDocument* document = editor::FindDocument(id);
    if (!document) return {};
    const int editor = document->editor;
    const std::int64_t line = list.rows[static_cast<std::size_t>(row)].userData;
    if (line < 0 || line >= editor::GetEditorLineCount(editor)) return {};
    const int start = editor::GetEditorLineStart(editor, static_cast<int>(line));
    const int end = editor::GetEditorLineEnd(editor, static_cast<int>(line));
    return GetOutlineLineText(editor::PeekEditorSpan(editor, start, std::max(start, end)));
}

// Writes one row; true when its text or look changed (it is measured again).
bool WriteOutlineRow(controls::TreeListId id, int index, const OutlineRow& row) {
    using namespace controls;
    const std::string tooltip = row.tooltipKey.empty() ? std::string() : core::Translate(row.tooltipKey);
    const int image = MenuImage(row.image);
    const std::int64_t color = GetThemeRowColor(row.colorRole);
    TreeListGadget* list = FindTreeList(id);
    if (!list) return false;
    if (index >= static_cast<int>(list->rows.size())) {
        InsertTreeListRow(id, -1, row.text, image, row.collapsed ? std::uint32_t{TreeRowCollapsed} : 0u);
        SetTreeListRowAttribute(id, index, TreeRowLevel, row.level);
        SetTreeListRowAttribute(id, index, TreeRowColor, color);
        SetTreeListRowAttribute(id, index, TreeRowUserData, row.line);
        SetTreeListRowText(id, index, TreeRowTooltip, tooltip);
        SetTreeListRowAttribute(id, index, TreeRowTooltipFromSource, row.lineTooltip ? 1 : 0);
        return true;
    }
    const TreeListRow& shown = list->rows[static_cast<std::size_t>(index)];
    const bool changed = shown.text != row.text || shown.image != image || shown.level != row.level;
    if (shown.text != row.text) SetTreeListRowText(id, index, TreeRowText, row.text);
    if (shown.image != image && image >= 0) SetTreeListRowAttribute(id, index, TreeRowImage, image);
    if (shown.level != row.level) SetTreeListRowAttribute(id, index, TreeRowLevel, row.level);
    if (((shown.flags & TreeRowCollapsed) != 0) != row.collapsed)
        SetTreeListRowAttribute(id, index, TreeRowCollapsedState, row.collapsed ? 1 : 0);
    if (GetTreeRowColor(shown) != color) SetTreeListRowAttribute(id, index, TreeRowColor, color);
    if (FindTreeRowTooltip(*list, index) != tooltip) SetTreeListRowText(id, index, TreeRowTooltip, tooltip);
    if (shown.userData != row.line) SetTreeListRowAttribute(id, index, TreeRowUserData, row.line);
    if (((shown.flags & TreeRowSourcedTooltip) != 0) != row.lineTooltip)
        SetTreeListRowAttribute(id, index, TreeRowTooltipFromSource, row.lineTooltip ? 1 : 0);
    return changed;
}

// Makes the rows of the next part of the document's entries into `rows`; true when it
// was the last part (the last rows are among them then, and the memory is updated).
bool ChooseOutlinePart(const editor::EditorDocument& document, OutlineFill& fill,
                       const editor::OutlineEntryList& entries, std::vector<OutlineRow>& rows) {
    OutlineRowChoice& choice = fill.choice;
    if (choice.next < choice.end) {
        // Only the lines of the part's entries, read again each part: the whole text
        // would make the editing component move all of it to close its gap.
        const std::size_t partEnd = GetOutlineChoicePartEnd(choice, kEntriesPerPart);
        const int editor = document.editor;
        const int length = editor::GetEditorLength(editor);
        const auto lineOf = [&](const editor::OutlineEntry& entry) {
            return editor::GetEditorLineOfPosition(editor, std::clamp(entry.start, 0, length));
        };
        const int from = editor::GetEditorLineStart(editor, lineOf(entries[choice.next]));
        const int to = editor::GetEditorLineEnd(editor, lineOf(entries[partEnd - 1]));
        const std::string_view text = editor::PeekEditorSpan(editor, from, std::max(from, to));
        StepOutlineRowChoice(choice, entries, text, kEntriesPerPart, static_cast<std::size_t>(from));
    }
    if (choice.next < choice.end) {
        rows = TakeOutlineChoiceRows(choice);
        return false;
    }
    rows = EndOutlineRowStream(choice, OutlinePanel().memory);
    return true;
}

// Writes rows chosen for the list from the fill's next row on; how many were measured
// again.
int WriteChosenRows(controls::TreeListId list, OutlineFill& fill, const std::vector<OutlineRow>& rows) {
    int changed = 0;
    for (const OutlineRow& row : rows) {
        if (WriteOutlineRow(list, static_cast<int>(fill.next), row)) ++changed;
        ++fill.next;
    }
    return changed;
}

// Starts the fill's choice, or starts it again when the entries changed since it began
// (another document's parse moves them too: they are read by index).
void StartOutlineChoice(editor::EditorDocument& document, controls::TreeListGadget& list, OutlineFill& fill) {
    if (fill.started) {
        fill.behind = ReadStatesBehind(list, &fill);
        fill.next = 0;
    }
    if (!list.tooltipSource) {
        const editor::DocumentId id = document.id;
        controls::SetTreeListTooltipSource(list.id, [id](const controls::TreeListGadget& shown, int row) {
            return MakeLineTooltip(id, shown, row);
        });
    }
    const editor::OutlineEntryList& entries = editor::OutlineEntries();
    StartOutlineRowStream(fill.choice, entries, static_cast<int>(document.id), CurrentOptions(document),
                          fill.behind.collapsed, OutlinePanel().memory);
    fill.entriesGeneration = editor::Language().entriesGeneration;
    fill.started = true;
    // Sized once for every row there may be: grown a row at a time, a large list would
    // be copied into a block twice the size while the old one is still held.
    const std::size_t most = fill.choice.rowsAtMost;
    if (list.rows.capacity() < most) list.rows.reserve(most + most / kRowGrowthDivisor);
}

// Chooses and writes the next parts of a fill; true when it is done.
bool AdvanceOutlineFill(editor::DocumentId id, OutlineFill& fill, Clock::time_point deadline) {
    editor::EditorDocument* document = editor::FindDocument(id);
    const controls::TreeListId list = DocumentOutline(id);
    controls::TreeListGadget* gadget = controls::FindTreeList(list);
    if (!document || !gadget) return true;
    if (!fill.started || fill.entriesGeneration != editor::Language().entriesGeneration)
        StartOutlineChoice(*document, *gadget, fill);
    const editor::OutlineEntryList& entries = editor::OutlineEntries();
    controls::SetTreeListOption(list, controls::TreeOptionRedrawLocked, 1);
    int changed = 0;
    bool done = false;
    std::vector<OutlineRow> rows;
    while (!done) {
        done = ChooseOutlinePart(*document, fill, entries, rows);
        changed += WriteChosenRows(list, fill, rows);
        if (!done && (changed >= kChangedRowsPerStep || Clock::now() >= deadline)) break;
    }
    if (done) controls::TrimTreeListRowsTo(list, static_cast<int>(fill.next));
    controls::SetTreeListOption(list, controls::TreeOptionRedrawLocked, 0);
    // The row under the mouse may stand for another line now, or its line have changed.
    controls::RefreshTreeListTooltip(list);
    return done;
}

}  // namespace

void RefillAllOutlines() {
    for (editor::DocumentId id : editor::DocumentIds())
        if (editor::EditorDocument* document = editor::FindDocument(id)) FillCodeOutline(*document);
}

OutlinePanelState& OutlinePanel() {
    static OutlinePanelState state;
    return state;
}

void ResetOutlinePanel() {
    OutlinePanel() = OutlinePanelState{};
}

void FillCodeOutline(editor::EditorDocument& document) {
    const controls::TreeListGadget* list = controls::FindTreeList(DocumentOutline(document.id));
    if (!list) return;
    OutlineFill fill;
    const auto underWay = OutlinePanel().fills.find(document.id);
    fill.behind =
        ReadStatesBehind(*list, underWay != OutlinePanel().fills.end() ? &underWay->second : nullptr);
    if (underWay != OutlinePanel().fills.end()) OutlinePanel().fills.erase(underWay);
    if (!AdvanceOutlineFill(document.id, fill, Clock::now() + kFillStepTime))
        OutlinePanel().fills[document.id] = std::move(fill);
}

bool StepOutlineFills() {
    const Clock::time_point deadline = Clock::now() + kFillStepTime;
    for (auto it = OutlinePanel().fills.begin(); it != OutlinePanel().fills.end();) {
        if (Clock::now() >= deadline) break;
        if (AdvanceOutlineFill(it->first, it->second, deadline))
            it = OutlinePanel().fills.erase(it);
        else
            ++it;
    }
    // A list whose rows were written again may still have rows to measure, a part a step.
    bool unsettled = false;
    for (editor::DocumentId id : editor::DocumentIds()) {
        if (OutlinePanel().fills.count(id) != 0) continue;
        if (Clock::now() < deadline)
            unsettled = controls::SettleTreeListWidths(DocumentOutline(id)) || unsettled;
        else
            unsettled = unsettled || IsOutlineFilling(id);
    }
    return !OutlinePanel().fills.empty() || unsettled;
}

bool IsOutlineFilling(editor::DocumentId id) {
    if (OutlinePanel().fills.count(id) != 0) return true;
    const controls::TreeListGadget* list = controls::FindTreeList(DocumentOutline(id));
    return list && (list->flags & controls::TreeListWidthsUnsettled) != 0;
}

void ForgetDocumentOutline(editor::DocumentId id) {
    OutlinePanel().fills.erase(id);
    ForgetOutlineExpansion(OutlinePanel().memory, static_cast<int>(id));
}

void ForgetOutlineExpansions() {
    OutlinePanel().memory.clear();
    // A refill under way read the switched rows when it began.
    for (auto& [id, fill] : OutlinePanel().fills) fill.started = false;
}

void ToggleOutlineCategories(int bits) {
    const auto& s = core::CurrentSettings();
    core::SetTreeCategories(ToggleOutlineCategories(s.TreeCategories, bits));
    if (tk::IsMenu(kOutlinePopup))
        for (const OutlineMenuTick& tick : GetOutlineMenuTicks(s.TreeCategories, s.TreeCompact))
            tk::SetMenuItemChecked(kOutlinePopup, tick.command, tick.checked);
    if (bits != 0) RefillAllOutlines();
}

void ToggleOutlineCompact() {
    core::ToggleTreeCompact();
    ToggleOutlineCategories(0);
    for (editor::DocumentId id : editor::DocumentIds()) editor::ParseSourceOutline(editor::FindDocument(id));
}

void HandleOutlineEvent(int subtype, int row) {
    const editor::EditorDocument* active = editor::ActiveDocument();
    if (!active) return;
    if (subtype == controls::TreeListRightClick) {
        ToggleOutlineCategories(0);
        tk::ShowPopupMenu(kOutlinePopup, kMainWindow);
        return;
    }
    if (subtype != controls::TreeListLeftPress || row < 0) return;
    const controls::TreeListId list = DocumentOutline(active->id);
    int line = static_cast<int>(controls::GetTreeListRowAttribute(list, row, controls::TreeRowUserData));
    if (line == kOutlineBottomLine) line = editor::GetEditorLineCount(active->editor) - 1;
    // The line is shown selected only for a moment: with the keyboard in the editor, a
    // lasting selection would be replaced by the next key typed.
    editor::JumpToLine(active->editor, line + 1, true, true);
    tk::SetWidgetFocus(active->editor);
}

namespace {

void LayOutActiveOutline(int pageWidth, int pageHeight) {
    if (const controls::TreeListId outline = ActiveOutline())
        controls::ResizeTreeList(outline, controls::kKeepValue, controls::kKeepValue, pageWidth, pageHeight);
}

void StyleOutlineLists() {
    for (const controls::TreeListId list : DocumentOutlines()) StyleOutlineList(list);
}

bool IsActiveOutline(std::int64_t list) {
    return list == ActiveOutline();
}

// Commands 158..165: the categories of rows, and compact rows.
void RunOutlineCommand(int command) {
    if (command == core::SWM_TreeCompact)
        ToggleOutlineCompact();
    else
        ToggleOutlineCategories(GetOutlineCategoryOfCommand(command));
}

}  // namespace

extern const SidebarPanel kCodePanel;
constexpr SidebarPanel kCodePanel{
    .tab = kSidebarCodeTab,
    .tabTextKey = "Sidebar.Code",
    .tabImage = core::SWI_Code,
    .layOut = LayOutActiveOutline,
    .applyAppearance = StyleOutlineLists,
    .refillForTheme = RefillAllOutlines,
    .ownsList = IsActiveOutline,
    .handleListEvent = HandleOutlineEvent,
    .firstCommand = core::SWM_TreeClasses,
    .lastCommand = core::SWM_TreeRegions,
    .runCommand = RunOutlineCommand,
    .reset = ResetOutlinePanel,
};

}  // namespace mainwindow

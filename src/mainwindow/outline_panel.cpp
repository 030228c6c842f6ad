#include "mainwindow/outline_panel.h"

#include <algorithm>
#include <chrono>

#include "controls/tree_list.h"
#include "core/settings.h"
#include "core/settings_changes.h"
#include "editor/editor_language.h"
#include "editor/editor_text.h"
#include "editor/jump_to_line.h"
#include "logic/translations.h"
#include "mainwindow/appearance.h"
#include "mainwindow/document_chrome.h"
#include "mainwindow/menus.h"
#include "mainwindow/window_numbers.h"
#include "toolkit/menus.h"
#include "toolkit/widgets.h"

namespace mainwindow {
namespace {

using Clock = std::chrono::steady_clock;

// One part of a fill: at most this long, and at most this many rows that must be
// measured again (new or changed text); rows that stay as they are cost little. Each
// part ends in a layout and a repaint of the whole list, which cost as much as writing
// hundreds of rows: parts of several hundred rows keep that share small, and with the
// layout a part stays well within a frame, also in the timer tick that follows a pause
// in typing (the reparse and the first part of the refill).
constexpr std::chrono::milliseconds kFillStepTime{8};
constexpr int kChangedRowsPerStep = 600;
constexpr int kRowsPerClockCheck = 256;
constexpr std::size_t kEntriesPerClockCheck = 256;

OutlinePanelState state;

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

// The collapsed state of each row the list stands for now: rows already written as the
// list shows them, rows a replaced fill had still to write as it would have written them.
std::vector<bool> ShownCollapsedStates(const controls::TreeListGadget& list, const OutlineFill& fill) {
    const std::size_t shown = list.rows.size();
    const bool waiting = fill.replacesFill;
    const std::size_t count = waiting ? fill.waitingFrom + fill.waitingCollapsed.size() : shown;
    std::vector<bool> states;
    states.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (waiting && (i >= fill.waitingFrom || i >= shown))
            states.push_back(i >= fill.waitingFrom && fill.waitingCollapsed[i - fill.waitingFrom]);
        else
            states.push_back((list.rows[i].flags & controls::TreeRowCollapsed) != 0);
    }
    return states;
}

// Writes one row; true when its text or look changed (it is measured again).
bool WriteOutlineRow(controls::TreeListId id, int index, const OutlineRow& row) {
    using namespace controls;
    const std::string tooltip = row.tooltipKey.empty() ? row.tooltip : core::Translate(row.tooltipKey);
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
        return true;
    }
    const TreeListRow& shown = list->rows[static_cast<std::size_t>(index)];
    const bool changed = shown.text != row.text || shown.image != image || shown.level != row.level;
    if (shown.text != row.text) SetTreeListRowText(id, index, TreeRowText, row.text);
    if (shown.image != image && image >= 0) SetTreeListRowAttribute(id, index, TreeRowImage, image);
    if (shown.level != row.level) SetTreeListRowAttribute(id, index, TreeRowLevel, row.level);
    if (((shown.flags & TreeRowCollapsed) != 0) != row.collapsed)
        SetTreeListRowAttribute(id, index, TreeRowCollapsedState, row.collapsed ? 1 : 0);
    if (shown.color != color) SetTreeListRowAttribute(id, index, TreeRowColor, color);
    if (shown.tooltip != tooltip) SetTreeListRowText(id, index, TreeRowTooltip, tooltip);
    if (shown.userData != row.line) SetTreeListRowAttribute(id, index, TreeRowUserData, row.line);
    return changed;
}

// Writes the next part of the document's waiting rows; true when all are written.
bool WriteOutlinePart(editor::DocumentId document, OutlineFill& fill, Clock::time_point deadline) {
    const controls::TreeListId list = DocumentOutline(document);
    controls::TreeListGadget* gadget = controls::FindTreeList(list);
    if (!gadget) return true;
    // Sized once: grown a row at a time, a large list would be copied into a block
    // twice the size while the old one is still held.
    gadget->rows.reserve(fill.rows.size());
    controls::SetTreeListOption(list, controls::TreeOptionRedrawLocked, 1);
    int changed = 0;
    for (int sinceCheck = 0; fill.next < fill.rows.size(); ++sinceCheck) {
        if (sinceCheck >= kRowsPerClockCheck) {
            if (Clock::now() >= deadline) break;
            sinceCheck = 0;
        }
        if (changed >= kChangedRowsPerStep) break;
        const int index = static_cast<int>(fill.next);
        OutlineRow& row = fill.rows[fill.next];
        if (WriteOutlineRow(list, index, row)) ++changed;
        // The list holds its own copy now: a large outline's texts are not held twice
        // while the rest of it is written.
        std::string().swap(row.text);
        std::string().swap(row.tooltip);
        ++fill.next;
    }
    const bool done = fill.next >= fill.rows.size();
    if (done) controls::TrimTreeListRowsTo(list, static_cast<int>(fill.rows.size()));
    controls::SetTreeListOption(list, controls::TreeOptionRedrawLocked, 0);
    return done;
}

// Chooses more of the document's rows; true when all are chosen. The choice starts
// again when the entries changed since it began (another document's parse moves them
// too): it reads them by index.
bool ChooseOutlinePart(editor::DocumentId id, OutlineFill& fill, Clock::time_point deadline) {
    editor::EditorDocument* document = editor::FindDocument(id);
    const controls::TreeListGadget* gadget = controls::FindTreeList(DocumentOutline(id));
    if (!document || !gadget) return true;
    const editor::OutlineEntryList& entries = editor::OutlineEntries();
    const std::uint64_t generation = editor::Language().entriesGeneration;
    if (fill.entriesGeneration != generation) {
        StartOutlineRowChoice(fill.choice, entries, static_cast<int>(id), CurrentOptions(*document));
        fill.entriesGeneration = generation;
    }
    while (fill.choice.next < fill.choice.end) {
        // Only the lines of the part's entries, read again each part: the whole text
        // would make the editing component move all of it to close its gap.
        const std::size_t partEnd = GetOutlineChoicePartEnd(fill.choice, kEntriesPerClockCheck);
        const int editor = document->editor;
        const int length = editor::GetEditorLength(editor);
        const auto lineOf = [&](const editor::OutlineEntry& entry) {
            return editor::GetEditorLineOfPosition(editor, std::clamp(entry.start, 0, length));
        };
        const int from = editor::GetEditorLineStart(editor, lineOf(entries[fill.choice.next]));
        const int to = editor::GetEditorLineEnd(editor, lineOf(entries[partEnd - 1]));
        const std::string_view text = editor::PeekEditorSpan(editor, from, std::max(from, to));
        StepOutlineRowChoice(fill.choice, entries, text, kEntriesPerClockCheck,
                             static_cast<std::size_t>(from));
        if (fill.choice.next < fill.choice.end && Clock::now() >= deadline) return false;
    }
    fill.rows =
        FinishOutlineRowChoice(fill.choice, entries, ShownCollapsedStates(*gadget, fill), state.memory);
    fill.chosen = true;
    fill.replacesFill = false;
    fill.waitingCollapsed = {};
    return true;
}

// Chooses or writes the next part of a fill; true when it is done.
bool AdvanceOutlineFill(editor::DocumentId id, OutlineFill& fill, Clock::time_point deadline) {
    if (!fill.chosen) {
        if (!ChooseOutlinePart(id, fill, deadline)) return false;
        if (!fill.chosen) return true;  // the document or its list is gone
        if (Clock::now() >= deadline) return false;
    }
    return WriteOutlinePart(id, fill, deadline);
}

}  // namespace

void RefillAllOutlines() {
    for (editor::DocumentId id : editor::DocumentIds())
        if (editor::EditorDocument* document = editor::FindDocument(id)) FillCodeOutline(*document);
}

OutlinePanelState& OutlinePanel() {
    return state;
}

void ResetOutlinePanel() {
    state = OutlinePanelState{};
}

void FillCodeOutline(editor::EditorDocument& document) {
    const controls::TreeListId list = DocumentOutline(document.id);
    if (!controls::FindTreeList(list)) return;
    OutlineFill fill;
    if (const auto waiting = state.fills.find(document.id); waiting != state.fills.end()) {
        OutlineFill& old = waiting->second;
        fill.replacesFill = true;
        if (old.chosen) {
            // Only the states of the rows it had still to write are kept: a large
            // document's rows would otherwise be held twice.
            fill.waitingFrom = old.next;
            fill.waitingCollapsed.reserve(old.rows.size() - std::min(old.next, old.rows.size()));
            for (std::size_t i = old.next; i < old.rows.size(); ++i)
                fill.waitingCollapsed.push_back(old.rows[i].collapsed);
        } else {
            fill.waitingFrom = old.waitingFrom;
            fill.waitingCollapsed = std::move(old.waitingCollapsed);
        }
        state.fills.erase(waiting);
    }
    if (!AdvanceOutlineFill(document.id, fill, Clock::now() + kFillStepTime))
        state.fills[document.id] = std::move(fill);
}

bool StepOutlineFills() {
    const Clock::time_point deadline = Clock::now() + kFillStepTime;
    for (auto it = state.fills.begin(); it != state.fills.end();) {
        if (Clock::now() >= deadline) break;
        if (AdvanceOutlineFill(it->first, it->second, deadline))
            it = state.fills.erase(it);
        else
            ++it;
    }
    return !state.fills.empty();
}

bool IsOutlineFilling(editor::DocumentId id) {
    return state.fills.count(id) != 0;
}

void ForgetDocumentOutline(editor::DocumentId id) {
    state.fills.erase(id);
    ForgetOutlineExpansion(state.memory, static_cast<int>(id));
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
    editor::JumpToLine(active->editor, line + 1, true, false);
    tk::SetWidgetFocus(active->editor);
}

}  // namespace mainwindow

/*
 * Backs the shortcuts page of the settings window. A function-static row table is built from the
 * program's menu definition and mirrors the rows of list kShortcutList. It holds each row's code
 * until CommitShortcutList writes the rows back into that definition. FillShortcutList must run
 * first, because every other function indexes that table by list row. Editing functions change
 * rows through the mainwindow row helpers and then redraw only the rows those helpers report as
 * changed. Functions that need the menu definition stop early when there is none.
 */
#include "settingswindow/shortcuts_page.h"

#include <cstdint>
#include <string>

#include "logic/menu_definition.h"
#include "logic/shortcut_codes.h"
#include "logic/shortcut_rows.h"
#include "logic/translations.h"
#include "mainwindow/menus.h"
#include "mainwindow/shortcut_dialog.h"
#include "mainwindow/window_numbers.h"
#include "settingswindow/settings_numbers.h"
#include "toolkit/dialogs.h"
#include "toolkit/form_widgets.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace settingswindow {
namespace {

// The page's rows, in the order of list 133.
mainwindow::ShortcutRows& Rows() {
    // Function-static, so the rows outlive each opening of the window; FillShortcutList rebuilds
    // them.
    static mainwindow::ShortcutRows rows;
    return rows;
}

// What the capture dialog returns for Cancel: no code has this value.
constexpr int kCaptureCancelled = -1;

constexpr const char* kMessageTitle = "Vostrel";

mainwindow::MenuDefinition* Definition() {
    return mainwindow::ProgramMenuDefinition();
}

void ShowRowText(int row) {
    // Out-of-range and hidden rows are left untouched; a row without a menu entry (entry below 0)
    // gets an empty shortcut cell.
    if (row < 0 || row >= static_cast<int>(Rows().size())) return;
    const auto& r = Rows()[static_cast<std::size_t>(row)];
    if (r.hidden) return;
    tk::SetListCell(kShortcutList, row, 1, r.entry < 0 ? "" : mainwindow::DescribeShortcut(r.code, 0));
}

void ShowAllRowTexts() {
    for (int row = 0; row < static_cast<int>(Rows().size()); ++row) ShowRowText(row);
}

int ResolveRow(int row) {
    // A negative row stands for the row selected in the list.
    return row < 0 ? tk::SelectedListRow(kShortcutList) : row;
}

int FindEntryRow(std::string_view mmid) {
    auto* definition = Definition();
    // Gives -1 when there is no menu definition, which EntryRowShortcut and SetEntryRowShortcut
    // treat as no row.
    return definition ? mainwindow::FindOrAddEntryRow(Rows(), *definition, mmid) : -1;
}

void SetRowCode(int row, int code) {
    auto* definition = Definition();
    if (!definition) return;
    // Setting one row's code can change other rows as well, and SetRowShortcut returns every
    // changed row, so each one is redrawn.
    for (int changed : mainwindow::SetRowShortcut(Rows(), *definition, row, code)) ShowRowText(changed);
}

}  // namespace

void FillShortcutList() {
    tk::ClearListRows(kShortcutList);
    // The table is emptied before the definition check, so without a definition both the list and
    // the table stay empty and still agree.
    Rows().clear();
    auto* definition = Definition();
    if (!definition) return;
    Rows() = mainwindow::MakeShortcutRows(*definition);
    for (std::size_t i = 0; i < Rows().size(); ++i) {
        const int row = tk::AddListRow(kShortcutList, Rows()[i].label);
        // Row data is the entry index plus one, so a row without an entry (-1) stores 0.
        tk::SetListRowData(kShortcutList, row, Rows()[i].entry + 1);
    }
    ShowAllRowTexts();
    // The shortcuts are never cut; the names get the rest of the list's width.
    tk::FitListColumns(kShortcutList);
    tk::FillListColumn(kShortcutList, 0);
}

void ShowShortcutTexts() {
    if (auto* definition = Definition()) mainwindow::ShowCurrentShortcuts(Rows(), *definition);
    ShowAllRowTexts();
}

bool CommitShortcutList() {
    auto* definition = Definition();
    return definition && mainwindow::CommitShortcutRows(Rows(), *definition);
}

void CaptureRowShortcut(int row) {
    row = ResolveRow(row);
    auto* definition = Definition();
    if (!definition) return;
    const auto* entry = mainwindow::RowEntry(Rows(), *definition, row);
    // A row with no menu entry or a hidden row ends the capture without any message.
    if (!entry || Rows()[static_cast<std::size_t>(row)].hidden) return;
    const std::string label = Rows()[static_cast<std::size_t>(row)].label;
    if (entry->flags & mainwindow::MenuEntryLocked) {
        tk::MessageBox(kMessageTitle, core::TranslateWithValues("Shortcuts.NoChange", {{"NAME", label}}),
                       tk::MessageWarning);
        return;
    }
    // The loop repeats only after a refused shortcut; every other verdict returns, and Cancel in
    // the dialog yields the Cancelled verdict.
    for (;;) {
        const int current = Rows()[static_cast<std::size_t>(row)].code;
        const int answer =
            mainwindow::AskForShortcut(core::Translate("Shortcuts.Shortcut"),
                                       core::TranslateWithValues("Shortcuts.Prompt", {{"NAME", label}}),
                                       current, kCaptureCancelled, mainwindow::kSettingsWindow);
        tk::SetWidgetFocus(kShortcutList);
        // Filled by JudgeCapturedShortcut and read only on the Accepted verdict.
        int code = 0;
        switch (mainwindow::JudgeCapturedShortcut(answer, kCaptureCancelled, definition, code)) {
            case mainwindow::CaptureVerdict::Cancelled:
                return;
            case mainwindow::CaptureVerdict::Removed:
                ClearShortcutRow(row);
                return;
            case mainwindow::CaptureVerdict::Refused:
                tk::MessageBox(kMessageTitle, mainwindow::ShortcutMessage(), tk::MessageWarning);
                continue;  // ask again; Cancel ends it
            case mainwindow::CaptureVerdict::NotRecognized:
                tk::MessageBox(kMessageTitle, core::Translate("Shortcuts.NotRecognized"), tk::MessageWarning);
                return;
            case mainwindow::CaptureVerdict::Accepted:
                SetRowCode(row, code);
                return;
        }
    }
}

void ClearShortcutRow(int row) {
    row = ResolveRow(row);
    if (mainwindow::ClearRowShortcut(Rows(), row)) ShowRowText(row);
}

void RestoreDefaultShortcut(int row) {
    row = ResolveRow(row);
    auto* definition = Definition();
    if (!definition) return;
    for (int changed : mainwindow::RestoreRowDefault(Rows(), *definition, row)) ShowRowText(changed);
}

void ResetAllShortcuts() {
    if (auto* definition = Definition()) mainwindow::ResetRowsToDefaults(Rows(), *definition);
    ShowAllRowTexts();
    // After a full reset no row stays selected.
    tk::SelectListRow(kShortcutList, -1);
    tk::SetWidgetFocus(kShortcutList);
}

int EntryRowShortcut(std::string_view mmid) {
    const int row = FindEntryRow(mmid);
    // 0 when no row matches mmid or there is no menu definition.
    return row < 0 ? 0 : Rows()[static_cast<std::size_t>(row)].code;
}

void SetEntryRowShortcut(std::string_view mmid, int code) {
    const int row = FindEntryRow(mmid);
    if (row >= 0) SetRowCode(row, code);
}

}  // namespace settingswindow

#include "settingswindow/shortcuts_page.h"

#include <cstdint>
#include <vector>

#include "core/translations.h"
#include "mainwindow/menu_definition.h"
#include "mainwindow/shortcut_codes.h"
#include "settingswindow/settings_numbers.h"
#include "toolkit/form_widgets.h"

namespace settingswindow {
namespace {

// The shortcut each row holds, by row.
std::vector<int> rowCodes;

mainwindow::MenuEntry* RowEntry(int row) {
    auto* definition = mainwindow::ProgramMenuDefinition();
    if (!definition) return nullptr;
    const std::int64_t index = tk::GetListRowData(kShortcutList, row) - 1;
    if (index < 0 || index >= static_cast<std::int64_t>(definition->entries.size())) return nullptr;
    return &definition->entries[static_cast<std::size_t>(index)];
}

}  // namespace

void FillShortcutList() {
    tk::ClearListRows(kShortcutList);
    rowCodes.clear();
    auto* definition = mainwindow::ProgramMenuDefinition();
    if (!definition) return;
    for (std::size_t i = 0; i < definition->entries.size(); ++i) {
        const auto& entry = definition->entries[i];
        if (entry.command == 0) continue;
        const int row = tk::AddListRow(kShortcutList, core::TranslatePlain(entry.text));
        tk::SetListRowData(kShortcutList, row, static_cast<std::int64_t>(i) + 1);
    }
    ShowShortcutTexts();
}

void ShowShortcutTexts() {
    rowCodes.assign(static_cast<std::size_t>(tk::CountListRows(kShortcutList)), 0);
    for (int row = 0; row < tk::CountListRows(kShortcutList); ++row)
        if (auto* entry = RowEntry(row)) SetRowShortcut(row, entry->shortcut);
}

int RowShortcut(int row) {
    return row >= 0 && row < static_cast<int>(rowCodes.size()) ? rowCodes[static_cast<std::size_t>(row)] : 0;
}

void SetRowShortcut(int row, int code) {
    if (row < 0 || row >= static_cast<int>(rowCodes.size())) return;
    rowCodes[static_cast<std::size_t>(row)] = code;
    tk::SetListCell(kShortcutList, row, 1, mainwindow::DescribeShortcut(code, 0));
}

bool CommitShortcutList() {
    bool changed = false;
    for (int row = 0; row < static_cast<int>(rowCodes.size()); ++row) {
        auto* entry = RowEntry(row);
        if (!entry || entry->shortcut == RowShortcut(row)) continue;
        entry->shortcut = RowShortcut(row);
        changed = true;
    }
    return changed;
}

}  // namespace settingswindow

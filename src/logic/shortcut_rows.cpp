/*
 * Builds and edits rows that mirror a MenuDefinition's entries, so shortcuts can be changed in
 * memory before being written back. MakeShortcutRows creates one labelled row per listed entry,
 * with blank rows between menu groups. Rows point to entries by index, and a row whose index is
 * negative or out of range belongs to no entry. The row-editing functions change only the rows,
 * and CommitShortcutRows copies their codes into the definition, skipping locked entries.
 * JudgeCapturedShortcut sorts a captured answer into a verdict through ValidateShortcut.
 */
#include "logic/shortcut_rows.h"

#include "logic/shortcut_codes.h"
#include "logic/translations.h"

namespace mainwindow {
namespace {

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";
constexpr std::string_view kGroupJoin = " \xC2\xB7 ";  // " · "

// Definition notation without its mnemonic marks ("~~" is a tilde).
std::string WithoutMnemonics(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '~') {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '~') {
            out += '~';
            ++i;
        }
    }
    return out;
}

// Strips ellipsis characters and periods in any mix until neither ends the text, so "Save..."
// gives "Save".
std::string WithoutTrailingDots(std::string text) {
    for (;;) {
        if (text.ends_with(kEllipsis))
            text.resize(text.size() - kEllipsis.size());
        else if (text.ends_with('.'))
            text.pop_back();
        else
            return text;
    }
}

// Ungrouped entries show their raw mmid. Otherwise the mmid's translation comes first, then the
// display text if it differs from the mmid. The translated menu name, when there is one, goes in
// front.
std::string RowLabel(const MenuEntry& entry, const std::string& group) {
    if (group.empty()) return entry.mmid;
    std::string label;
    if (core::HasTranslation(entry.mmid)) {
        label = WithoutTrailingDots(core::TranslatePlain(entry.mmid));
    } else {
        const std::string shown = WithoutMnemonics(entry.displayText);
        label = shown != entry.mmid && !shown.empty() ? shown : entry.mmid;
    }
    const std::string menu = "Menus." + group;
    if (core::HasTranslation(menu)) label = core::TranslatePlain(menu) + std::string(kGroupJoin) + label;
    return label;
}

bool ValidRow(const ShortcutRows& rows, int row) {
    return row >= 0 && row < static_cast<int>(rows.size());
}

}  // namespace

// An mmid without a dot leaves group empty, and such entries neither start a group nor reset
// previous. Example: File.Open, File.Save, Edit.Copy give rows Open, Save, blank, Copy. No blank
// row comes first.
ShortcutRows MakeShortcutRows(const MenuDefinition& definition) {
    ShortcutRows rows;
    std::string previous;
    for (std::size_t i = 0; i < definition.entries.size(); ++i) {
        const MenuEntry& entry = definition.entries[i];
        if (entry.flags & MenuEntryUnlisted) continue;
        const std::size_t dot = entry.mmid.find('.');
        std::string group;
        if (dot != std::string::npos) {
            group = entry.mmid.substr(0, dot);
            if (group != previous) {
                if (!rows.empty()) rows.push_back(ShortcutRow{});
                previous = group;
            }
        }
        // The stored index counts unlisted entries too, so it always addresses definition.entries
        // directly.
        rows.push_back(ShortcutRow{static_cast<int>(i), RowLabel(entry, group), entry.shortcut});
    }
    return rows;
}

// Rows that belong to no entry, such as group breaks, keep their code.
void ShowCurrentShortcuts(ShortcutRows& rows, const MenuDefinition& definition) {
    for (int row = 0; row < static_cast<int>(rows.size()); ++row)
        if (const MenuEntry* entry = RowEntry(rows, definition, row))
            rows[static_cast<std::size_t>(row)].code = entry->shortcut;
}

// Only the first entry with the mmid is used. The function returns that entry's existing row, or
// appends one labelled with the raw mmid and its extra flag set to true. It returns -1 when no
// entry has the mmid.
int FindOrAddEntryRow(ShortcutRows& rows, const MenuDefinition& definition, std::string_view mmid) {
    for (std::size_t i = 0; i < definition.entries.size(); ++i) {
        const MenuEntry& entry = definition.entries[i];
        if (entry.mmid != mmid) continue;
        for (int row = 0; row < static_cast<int>(rows.size()); ++row)
            if (rows[static_cast<std::size_t>(row)].entry == static_cast<int>(i)) return row;
        rows.push_back(ShortcutRow{static_cast<int>(i), entry.mmid, entry.shortcut, true});
        return static_cast<int>(rows.size()) - 1;
    }
    return -1;
}

// Returns null for a row out of range and for a row whose entry index lies outside the entries.
const MenuEntry* RowEntry(const ShortcutRows& rows, const MenuDefinition& definition, int row) {
    if (!ValidRow(rows, row)) return nullptr;
    const int index = rows[static_cast<std::size_t>(row)].entry;
    if (index < 0 || index >= static_cast<int>(definition.entries.size())) return nullptr;
    return &definition.entries[static_cast<std::size_t>(index)];
}

// Returns the rows whose codes changed, so the caller can redraw just those. A locked entry
// accepts only its default. A non-zero code is taken from every other entry row that holds it,
// while code 0 clears only this row.
std::vector<int> SetRowShortcut(ShortcutRows& rows, const MenuDefinition& definition, int row, int code) {
    std::vector<int> changed;
    const MenuEntry* entry = RowEntry(rows, definition, row);
    if (!entry) return changed;
    if ((entry->flags & MenuEntryLocked) && code != entry->defaultShortcut) return changed;
    for (int other = 0; other < static_cast<int>(rows.size()); ++other) {
        ShortcutRow& r = rows[static_cast<std::size_t>(other)];
        if (other == row) {
            if (r.code != code) changed.push_back(other);
            r.code = code;
        } else if (code != 0 && r.entry >= 0 && r.code == code) {
            r.code = 0;
            changed.push_back(other);
        }
    }
    return changed;
}

// Returns false for rows out of range and rows that belong to no entry.
bool ClearRowShortcut(ShortcutRows& rows, int row) {
    if (!ValidRow(rows, row) || rows[static_cast<std::size_t>(row)].entry < 0) return false;
    rows[static_cast<std::size_t>(row)].code = 0;
    return true;
}

// Goes through SetRowShortcut, so the restored default is taken from any other row that had it.
std::vector<int> RestoreRowDefault(ShortcutRows& rows, const MenuDefinition& definition, int row) {
    const MenuEntry* entry = RowEntry(rows, definition, row);
    if (!entry) return {};
    return SetRowShortcut(rows, definition, row, entry->defaultShortcut);
}

// Unlike RestoreRowDefault, this writes each default directly, with no duplicate sweep, and skips
// hidden rows.
void ResetRowsToDefaults(ShortcutRows& rows, const MenuDefinition& definition) {
    for (int row = 0; row < static_cast<int>(rows.size()); ++row)
        if (const MenuEntry* entry = RowEntry(rows, definition, row);
            entry && !rows[static_cast<std::size_t>(row)].hidden)
            rows[static_cast<std::size_t>(row)].code = entry->defaultShortcut;
}

// Locked entries are never written, so row edits to them have no effect. The result says whether
// any entry changed.
bool CommitShortcutRows(const ShortcutRows& rows, MenuDefinition& definition) {
    bool changed = false;
    for (const ShortcutRow& row : rows) {
        if (row.entry < 0 || row.entry >= static_cast<int>(definition.entries.size())) continue;
        MenuEntry& entry = definition.entries[static_cast<std::size_t>(row.entry)];
        if ((entry.flags & MenuEntryLocked) || entry.shortcut == row.code) continue;
        entry.shortcut = row.code;
        changed = true;
    }
    return changed;
}

CaptureVerdict JudgeCapturedShortcut(int answer, int cancelled, const MenuDefinition* definition, int& code,
                                     const core::PlatformRules& rules) {
    // The cancelled value is tested before 0, so a cancelled value of 0 gives Cancelled, never
    // Removed. code is written only on Accepted. NotRecognized covers codes that pass validation
    // but whose key has no printable name.
    if (answer == cancelled) return CaptureVerdict::Cancelled;
    if (answer == 0) return CaptureVerdict::Removed;
    int normalised = answer;
    if (!ValidateShortcut(answer, &normalised, definition, rules)) return CaptureVerdict::Refused;
    if (DescribeShortcut(normalised, ShortcutStylePlain, rules).empty()) return CaptureVerdict::NotRecognized;
    code = normalised;
    return CaptureVerdict::Accepted;
}

}  // namespace mainwindow

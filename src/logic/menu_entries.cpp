/*
 * Scans a definition's entries in order for an mmid; an empty mmid finds nothing, even when an
 * entry's mmid is empty.
 */
#include "logic/menu_entries.h"

namespace mainwindow {

MenuEntry* FindMenuEntry(MenuDefinition* definition, std::string_view mmid) {
    if (!definition || mmid.empty()) return nullptr;
    for (MenuEntry& entry : definition->entries)
        if (entry.mmid == mmid) return &entry;
    return nullptr;
}

}  // namespace mainwindow

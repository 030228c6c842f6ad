// The sidebar's panels: each one a record of what the window asks of it, kept in one
// table whose order is the order of the sidebar's tabs. The window's layout, appearance,
// start-up and shut-down and the dispatcher walk the table; none of them names a panel.
// A panel defines its record in its own file; the table holds it by name only, so the
// modules that walk the table include no panel.
#pragma once

#include <cstdint>
#include <span>

#include "core/settings.h"

namespace mainwindow {

struct SidebarPanel {
    int tab = 0;                       // the index of its tab: its row in the table
    const char* tabTextKey = nullptr;  // the tab's text in the language file
    int tabImage = 0;                  // the tab's image id
    // A slot left out is empty: the panel has nothing to do there.
    void (*create)() = nullptr;                               // its widgets on its page
    void (*layOut)(int pageWidth, int pageHeight) = nullptr;  // the page was resized or shown
    void (*applyAppearance)() = nullptr;                      // fonts and colours from the appearance
    void (*refillForTheme)() = nullptr;                       // rows whose look follows the theme
    bool (*ownsList)(std::int64_t list) = nullptr;            // a sidebar list's event is its own
    void (*handleListEvent)(int subtype, int row) = nullptr;
    int firstCommand = 0, lastCommand = -1;  // its commands (menus, popups)
    void (*runCommand)(int command) = nullptr;
    int firstButton = 0, lastButton = -1;  // its canvas buttons on its page
    void (*pressButton)(int button) = nullptr;
    void (*shown)() = nullptr;           // its tab came to the front
    bool (*showsElsewhere)() = nullptr;  // it shows in a window of its own instead of its tab
    void (*returnToSidebar)() = nullptr;
    // Its tab comes to the front only when asked for: the panel steps pass it by, and it
    // is not the tab they and a panel going to a window of its own go back to.
    bool shownOnRequest = false;
    // Find while its tab shows and the keyboard is not in a document or a log finds in
    // the panel (empty: the document's find window opens).
    void (*find)() = nullptr;
    void (*registerSettingsHooks)() = nullptr;  // the lists of the settings file it keeps
    void (*storeSettings)(core::Settings& settings) = nullptr;
    void (*reset)() = nullptr;  // its state back to the start (what came with the settings stays)
    void (*free)() = nullptr;   // the exit: its widgets and caches go
};

std::span<const SidebarPanel* const> SidebarPanels();
// The panel of a tab; nullptr for none.
const SidebarPanel* SidebarPanelOfTab(int tab);
// The panel whose tab shows now; nullptr while the sidebar does not exist.
const SidebarPanel* ShownSidebarPanel();
int SidebarPanelCount();

// Walks of the table, each slot of every panel in the tabs' order.
void CreateSidebarPanels();
void LayOutSidebarPanels(int pageWidth, int pageHeight);
void ApplySidebarPanelsAppearance();
void RefillSidebarPanelsForTheme();
// True when a panel took the list event or the command or the button.
bool RouteSidebarListEvent(std::int64_t list, int subtype, int row);
bool IsSidebarPanelCommand(int command);
bool RunSidebarPanelCommand(int command);
bool IsSidebarPanelButton(int widget);
bool PressSidebarPanelButton(int button);
void RegisterSidebarPanelsSettingsHooks();
void StoreSidebarPanelsSettings(core::Settings& settings);
// The panels' state back to the start (the lists read from the settings stay).
void ResetSidebarPanels();
void FreeSidebarPanels();

}  // namespace mainwindow

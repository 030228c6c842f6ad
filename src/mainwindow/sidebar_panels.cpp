/*
 * Walks one fixed table of four panel records, in tab order, to hand the window's calls to the
 * panels that fill a slot. Broadcast calls go to every panel whose slot is set; routed calls (list
 * events, commands, buttons) stop at the first panel that claims them, so overlapping ranges go to
 * the earlier tab. Null slots are skipped.
 */
#include "mainwindow/sidebar_panels.h"

#include "mainwindow/window_numbers.h"
#include "toolkit/widgets.h"

namespace mainwindow {

// Defined by each panel in its own file.
extern const SidebarPanel kHelpPanel;
extern const SidebarPanel kCodePanel;
extern const SidebarPanel kProjectsPanel;
extern const SidebarPanel kExplorerPanel;

namespace {

// SidebarPanelOfTab indexes this array directly by tab number.
constexpr const SidebarPanel* kPanels[] = {&kHelpPanel, &kCodePanel, &kProjectsPanel, &kExplorerPanel};

// Takes a pointer to one function-pointer member and calls it on each panel that set it; the
// arguments are passed by value.
template <typename Slot, typename... Args>
void CallEach(Slot SidebarPanel::*slot, Args... args) {
    for (const SidebarPanel* panel : kPanels)
        if (panel->*slot) (panel->*slot)(args...);
}

// A command belongs to a panel only if it has runCommand; the default range 0..-1 is empty, so a
// panel that sets no range claims nothing.
const SidebarPanel* PanelOfCommand(int command) {
    for (const SidebarPanel* panel : kPanels)
        if (panel->runCommand && command >= panel->firstCommand && command <= panel->lastCommand)
            return panel;
    return nullptr;
}

// Does not look at pressButton, so IsSidebarPanelButton can be true for a widget while
// PressSidebarPanelButton returns false for it.
const SidebarPanel* PanelOfButton(int widget) {
    for (const SidebarPanel* panel : kPanels)
        if (widget >= panel->firstButton && widget <= panel->lastButton) return panel;
    return nullptr;
}

}  // namespace

std::span<const SidebarPanel* const> SidebarPanels() {
    return kPanels;
}

const SidebarPanel* SidebarPanelOfTab(int tab) {
    if (tab < 0 || tab >= SidebarPanelCount()) return nullptr;
    return kPanels[tab];
}

const SidebarPanel* ShownSidebarPanel() {
    // The sidebar widget's state is read as the shown tab's index; an out-of-range state also
    // gives nullptr.
    return tk::IsWidget(kSidebar) ? SidebarPanelOfTab(tk::GetWidgetState(kSidebar)) : nullptr;
}

int SidebarPanelCount() {
    return static_cast<int>(std::size(kPanels));
}

void CreateSidebarPanels() {
    CallEach(&SidebarPanel::create);
}

void LayOutSidebarPanels(int pageWidth, int pageHeight) {
    CallEach(&SidebarPanel::layOut, pageWidth, pageHeight);
}

void ApplySidebarPanelsAppearance() {
    CallEach(&SidebarPanel::applyAppearance);
}

void RefillSidebarPanelsForTheme() {
    CallEach(&SidebarPanel::refillForTheme);
}

bool RouteSidebarListEvent(std::int64_t list, int subtype, int row) {
    for (const SidebarPanel* panel : kPanels) {
        // A panel needs both ownsList and handleListEvent; the first one that owns the list
        // handles the event.
        if (!panel->ownsList || !panel->handleListEvent || !panel->ownsList(list)) continue;
        panel->handleListEvent(subtype, row);
        return true;
    }
    return false;
}

bool IsSidebarPanelCommand(int command) {
    return PanelOfCommand(command) != nullptr;
}

bool RunSidebarPanelCommand(int command) {
    const SidebarPanel* panel = PanelOfCommand(command);
    if (!panel) return false;
    panel->runCommand(command);
    return true;
}

bool IsSidebarPanelButton(int widget) {
    return PanelOfButton(widget) != nullptr;
}

bool PressSidebarPanelButton(int button) {
    const SidebarPanel* panel = PanelOfButton(button);
    if (!panel || !panel->pressButton) return false;
    panel->pressButton(button);
    return true;
}

void RegisterSidebarPanelsSettingsHooks() {
    CallEach(&SidebarPanel::registerSettingsHooks);
}

void StoreSidebarPanelsSettings(core::Settings& settings) {
    // A loop rather than CallEach so the caller's settings go by reference; CallEach takes its
    // arguments by value.
    for (const SidebarPanel* panel : kPanels)
        if (panel->storeSettings) panel->storeSettings(settings);
}

void ResetSidebarPanels() {
    CallEach(&SidebarPanel::reset);
}

void FreeSidebarPanels() {
    CallEach(&SidebarPanel::free);
}

}  // namespace mainwindow

// The explorer's tab as a sidebar panel: its buttons and path bar above the explorer list.
#include <algorithm>

#include "controls/canvas_button.h"
#include "controls/path_bar.h"
#include "core/icon_sets.h"
#include "logic/ids.h"
#include "mainwindow/explorer_panel.h"
#include "mainwindow/layout_rules.h"
#include "mainwindow/menus.h"
#include "mainwindow/sidebar_panels.h"
#include "mainwindow/sidebar_refresh.h"
#include "mainwindow/window_numbers.h"
#include "toolkit/widgets.h"

namespace mainwindow {
namespace {

// Both tab buttons are square at this size and sit side by side at the page's top: the up button
// at x 0 and the browse button at x 20.
constexpr int kSmallButton = 20;
constexpr int kPathBarWidth = 100;  // until the sidebar is laid out

void CreateExplorerPage() {
    const tk::WidgetParent page{kMainWindow, kSidebar, kSidebarExplorerTab};
    controls::CreateCanvasButton(kExplorerUpButton, page, 0, 0, kSmallButton, kSmallButton,
                                 MenuImage(core::SWI_FolderUp));
    controls::CreateCanvasButton(kExplorerBrowseButton, page, kSmallButton, 0, kSmallButton, kSmallButton,
                                 MenuImage(core::SWI_Open));
    // The list comes before the path bar is filled, because creating it reads the folder from the
    // settings, and UpdateExplorerPathBar shows that folder.
    CreateExplorerList();
    controls::CreatePathBar(kExplorerPathBar, page, kPathBarX, kPathBarY, kPathBarWidth, kPathBarHeight, "");
    UpdateExplorerPathBar();
}

void LayOutExplorerPage(int pageWidth, int pageHeight) {
    LayoutExplorerList(pageWidth, pageHeight);
    // The path bar may be missing. When present it runs from kPathBarX to the page's right edge,
    // and its width is clamped at 0 on a page narrower than kPathBarX.
    if (controls::FindPathBar(kExplorerPathBar))
        controls::ResizePathBar(kExplorerPathBar, std::max(0, pageWidth - kPathBarX), kPathBarHeight,
                                kPathBarX, kPathBarY);
}

bool IsExplorerList(std::int64_t list) {
    return list == Explorer().list;
}

// The refresh button lists the current folder again and refreshes the path bar, through
// ChangeExplorerFolder.
void PressExplorerButton(int button) {
    if (button == kExplorerUpButton)
        OpenExplorerParent();
    else if (button == kExplorerBrowseButton)
        RunExplorerCommand(core::SWM_BroBrowsePath);
    else if (button == kExplorerRefreshButton)
        ChangeExplorerFolder(Explorer().folder);
}

void StoreExplorerSettings(core::Settings& settings) {
    // The folder is stored only while the list exists; after FreeExplorerPage the list id is 0 and
    // the setting keeps its earlier value.
    if (Explorer().list) settings.BrowserPath = Explorer().folder;
}

void FreeExplorerPage() {
    FreeExplorerList();
    controls::FreePathBar(kExplorerPathBar);
}

}  // namespace

// The extern declaration gives the constexpr object external linkage, which a namespace-scope
// const object otherwise lacks. Commands from SWM_BroMenuFirst to SWM_BroMenuLast go to
// RunExplorerCommand, and buttons from the up button to the refresh button go to
// PressExplorerButton.
extern const SidebarPanel kExplorerPanel;
constexpr SidebarPanel kExplorerPanel{
    .tab = kSidebarExplorerTab,
    .tabTextKey = "Sidebar.ExplorerWin",
    .tabImage = core::SWI_Files,
    .create = CreateExplorerPage,
    .layOut = LayOutExplorerPage,
    .applyAppearance = StyleExplorerList,
    .refillForTheme = RequestSidebarRefresh,
    .ownsList = IsExplorerList,
    .handleListEvent = HandleExplorerEvent,
    .firstCommand = core::SWM_BroMenuFirst,
    .lastCommand = core::SWM_BroMenuLast,
    .runCommand = RunExplorerCommand,
    .firstButton = kExplorerUpButton,
    .lastButton = kExplorerRefreshButton,
    .pressButton = PressExplorerButton,
    .shown = RequestSidebarRefresh,
    .storeSettings = StoreExplorerSettings,
    .reset = ResetExplorerPanel,
    .free = FreeExplorerPage,
};

}  // namespace mainwindow

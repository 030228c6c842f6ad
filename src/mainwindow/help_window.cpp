/*
 * Runs the pop-out help window: it is made on first use at a stored place, or at one chosen on a
 * desktop beside the main window, with a row of canvas buttons above help view 19. ShowHelpWindow
 * and CloseHelpWindow hand the shown page between sidebar view 11 and view 19. Before each
 * handover they mark the navigation as the program's own, and they record the popped-out state in
 * the shared HelpView state. HandleHelpWindowEvent routes the window's button clicks, menu
 * commands, close requests, moves and resizes. Moves and resizes write the window's place, size
 * and maximized state to the settings.
 */
#include "mainwindow/help_window.h"

#include <algorithm>

#include "controls/canvas_button.h"
#include "core/settings.h"
#include "core/settings_changes.h"
#include "editor/document_open.h"
#include "editor/documents.h"
#include "logic/ids.h"
#include "logic/menu_definition.h"
#include "logic/translations.h"
#include "mainwindow/appearance_state.h"
#include "mainwindow/help_find.h"
#include "mainwindow/help_view.h"
#include "mainwindow/layout.h"
#include "mainwindow/menus.h"
#include "mainwindow/window_numbers.h"
#include "mainwindow/window_shortcuts.h"
#include "toolkit/shortcuts.h"
#include "toolkit/webview.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace mainwindow {
namespace {

// A view showing this page hands over the start page instead (see TransferredUrl).
constexpr const char* kBlankPage = "about:blank";
constexpr const char* kTitleSuffix = " - Vostrel";
constexpr int kButtonSize = 20;
constexpr int kButtonY = 2;
constexpr int kButtonMargin = 2;
constexpr int kRowPadding = 4;
// Without a stored place: nearly half a desktop wide, most of its height.
constexpr int kWidthTwentieths = 19;
// Width is half the desktop times 19/20: a 1920-wide desktop gives 1920 / 2 * 19 / 20 = 912.
// Height is 8/10, so 1080 gives 864, and the top sits 1/20 down (54).
constexpr int kTwenty = 20;
constexpr int kHeightTenths = 8;
constexpr int kTen = 10;
// The main window's centre at or beyond this share of the desktop puts the help left.
constexpr int kLeftSideTenths = 6;

// Each entry becomes a 20×20 button at y 2, with x stepping by 20.
struct ButtonPlace {
    int widget;
    int image;
    int x;  // -1: right-aligned by LayoutHelpWindow
};
// The pop-in button's -1 is made at 0 through std::max, then moved to the right edge by
// LayoutHelpWindow.
constexpr ButtonPlace kButtons[] = {
    {kHelpWindowHomeButton, core::SWI_Home, 2},        {kHelpWindowBackButton, core::SWI_Back, 22},
    {kHelpWindowForwardButton, core::SWI_Forward, 42}, {kHelpWindowOpenButton, core::SWI_Open, 62},
    {kHelpWindowBookmarksButton, core::SWI_Star, 82},  {kHelpWindowPopInButton, core::SWI_WinDelete, -1},
};

// Without an active document only the main window is activated.
void FocusEditorInMainWindow() {
    if (const editor::EditorDocument* active = editor::ActiveDocument()) tk::SetWidgetFocus(active->editor);
    tk::SetActiveWindow(kMainWindow);
}

// The page one view hands the other: what it shows, its empty page counting as the
// start page.
std::string TransferredUrl(int from) {
    // When the help is unavailable the start address is "", and ShowHelpPage then leaves the
    // receiving view as it is.
    const std::string url = GetHelpViewUrl(from);
    return url.empty() || url == kBlankPage ? GetHelpStartUrl() : url;
}

// The window opens invisible. ShowHelpWindow shows it and hands over the page, and a false answer
// makes it give up.
bool CreateHelpWindow() {
    const auto& s = core::CurrentSettings();
    // A missing stored Y becomes 0; a missing stored X is passed as storedPlace false, so the
    // stored values are ignored.
    const HelpWindowPlace stored{s.HelpX, s.HelpY == core::kNoSavedPlace ? 0 : s.HelpY, s.HelpWidth,
                                 s.HelpHeight, s.HelpMaximized};
    const int mainCentre = tk::WindowX(kMainWindow) + tk::WindowOuterWidth(kMainWindow) / 2;
    const HelpWindowPlace place = ChooseHelpWindowPlace(CurrentDesktops(), GetWindowDisplay(kMainWindow),
                                                        mainCentre, stored, s.HelpX != core::kNoSavedPlace);
    unsigned flags = tk::WindowTitleBar | tk::WindowSystemMenu | tk::WindowSizeable | tk::WindowMaximizeBox |
                     tk::WindowInvisible;
    if (place.maximized) flags |= tk::WindowMaximized;
    const std::string title = core::Translate("Sidebar.Help") + kTitleSuffix;
    if (tk::OpenWindow(kHelpWindow, place.x, place.y, place.width, place.height, title, flags, kMainWindow) <
        0)
        return false;
    const tk::WidgetParent window{kHelpWindow, -1, -1};
    for (const ButtonPlace& b : kButtons)
        controls::CreateCanvasButton(b.widget, window, std::max(b.x, 0), kButtonY, kButtonSize, kButtonSize,
                                     MenuImage(b.image));
    const int row = kButtonSize + kRowPadding;
    // The view first gets the full width and the height below the button row, at least 1 each. The
    // resize event posted below lays it out to the window's real inner size.
    MakeHelpView(kHelpWindowView, window,
                 tk::Rect{0, row, std::max(1, place.width), std::max(1, place.height - row)});
    ApplyToolbarColors(false);
    tk::AddWindowShortcut(kHelpWindow, tk::KeyEscape, core::SWM_Escape);
    if (MenuDefinition* definition = ProgramMenuDefinition())
        InstallWindowShortcuts(*definition, kHelpWindow);
    tk::EventPost(tk::ToolkitEvent{tk::WindowResizeEvent, kHelpWindow, -1, 0, 0});
    // The window exists but is hidden, so ShowHelpWindow still takes its handover branch.
    NoteHelpPoppedOut(false);
    return true;
}

void RunHelpWindowButton(int button) {
    switch (button) {
        case kHelpWindowBackButton:
            NavigateHelpBack(kHelpWindowView);
            break;
        case kHelpWindowForwardButton:
            NavigateHelpForward(kHelpWindowView);
            break;
        case kHelpWindowHomeButton:
            NavigateHelpHome(kHelpWindowView);
            break;
        case kHelpWindowOpenButton:
            OpenFileInHelp(kHelpWindowView);
            break;
        case kHelpWindowBookmarksButton:
            ShowFavoritesMenu(kHelpWindowView);
            break;
        case kHelpWindowFindButton:
            OpenHelpFind(kHelpWindowView);
            break;
        // The help goes back into the sidebar, whose help tab is brought forward, and view 11
        // takes the focus.
        case kHelpWindowPopInButton:
            CloseHelpWindow();
            ShowSidebarTab(kSidebarHelpTab);
            tk::SetWidgetFocus(kHelpView);
            break;
        default:
            break;
    }
}

void RunHelpWindowCommand(int command) {
    switch (command) {
        case core::SWM_Close:
            CloseHelpWindow();
            break;
        case core::SWM_Quit:
            editor::CloseAllDocuments(true, nullptr);
            break;
        case core::SWM_Find:
            OpenHelpFind(kHelpWindowView);
            break;
        case core::SWM_Preferences:  // the settings window is the main window's to open
            tk::PostMenuChoice(kMainWindow, core::SWM_Preferences);
            break;
        // Inside the help window, context help has no caret word: it shows the start page in view
        // 19.
        case core::SWM_ContextHelp:
            ShowHelpPage(kHelpWindowView, GetHelpStartUrl());
            break;
        case core::SWM_ContextHelpExt:
            ToggleHelpPopout();
            break;
        case core::SWM_HelpHome:
        case core::SWM_HelpBack:
        case core::SWM_HelpForward:
        case core::SWM_HelpOpen:
            RunHelpCommand(command);
            break;
        case core::SWM_Escape:
            FocusEditorInMainWindow();
            break;
        default:
            break;
    }
}

// Only a normal window stores its position; any other state, such as minimized, stores nothing.
void NoteHelpWindowMoved() {
    if (tk::GetWindowState(kHelpWindow) == tk::WindowStateMaximized) {
        core::SetHelpWindowMaximized(true);
    } else if (tk::GetWindowState(kHelpWindow) == tk::WindowStateNormal) {
        core::SetHelpWindowMaximized(false);
        core::SetHelpWindowPlace(tk::WindowX(kHelpWindow), tk::WindowY(kHelpWindow));
    }
}

}  // namespace

HelpWindowPlace ChooseHelpWindowPlace(const DesktopList& desktops, int mainDesktop, int mainCentreX,
                                      const HelpWindowPlace& stored, bool storedPlace) {
    // The computed place is used only when nothing was saved and at least one desktop is known.
    if (storedPlace || desktops.empty()) return stored;
    const int count = static_cast<int>(desktops.size());
    // An out-of-range display number is clamped: -1 becomes desktop 0.
    const int own = std::clamp(mainDesktop, 0, count - 1);
    // With several desktops the help goes to the first one that is not the main window's own.
    const int target = count == 1 ? 0 : (own == 0 ? 1 : 0);
    const tk::DesktopRect& d = desktops[static_cast<std::size_t>(target)];
    HelpWindowPlace place;
    place.width = d.width / 2 * kWidthTwentieths / kTwenty;
    place.height = d.height * kHeightTenths / kTen;
    place.y = d.y + d.height / kTwenty;
    bool leftHalf = false;
    // With one desktop, a main window centred at 1200 on a 1920-wide desktop gives 12000 >= 11520,
    // so the help takes the left half.
    if (count == 1)
        leftHalf = (mainCentreX - d.x) * kTen >= d.width * kLeftSideTenths;
    else
        leftHalf = desktops[static_cast<std::size_t>(own)].x < d.x;
    place.x = d.x + (leftHalf ? 0 : d.width / 2);
    return place;
}

void ShowHelpWindow() {
    // Without documentation the window is neither made nor shown.
    if (!HelpView().help.available) return;
    if (!tk::IsWindow(kHelpWindow) && !CreateHelpWindow()) return;
    if (!IsHelpPoppedOut()) {
        // The mark must come before the handover, so the navigation policy lets the new page
        // through.
        MarkHelpNavigationOwn();
        ShowHelpPage(kHelpWindowView, TransferredUrl(kHelpView));
        tk::HideWindow(kHelpWindow, false);
        NoteHelpPoppedOut(true);
    }
    // The sidebar leaves the help tab for the tab shown before it.
    if (tk::IsWidget(kSidebar) && tk::GetWidgetState(kSidebar) == kSidebarHelpTab)
        ShowSidebarTab(Layout().lastSidebarTab);
    FocusEditorInMainWindow();
}

void CloseHelpWindow() {
    if (tk::IsWindow(kHelpWindow)) {
        // The window is hidden while the page is read from view 19, and that read comes before the
        // popped-out flag is cleared.
        tk::HideWindow(kHelpWindow, true);
        MarkHelpNavigationOwn();
        const std::string url = TransferredUrl(kHelpWindowView);
        NoteHelpPoppedOut(false);
        // View 11 is made only while its tab is shown; otherwise the page waits until it exists.
        if (tk::IsWidget(kSidebar) && tk::GetWidgetState(kSidebar) == kSidebarHelpTab) EnsureHelpView();
        ShowHelpPage(kHelpView, url);
    }
    // This runs even without a window, so the state always ends as not popped out.
    NoteHelpPoppedOut(false);
    FocusEditorInMainWindow();
}

void ToggleHelpPopout() {
    if (IsHelpPoppedOut()) {
        CloseHelpWindow();
        ShowSidebarTab(kSidebarHelpTab);
    } else {
        ShowHelpWindow();
    }
}

void HandleHelpWindowEvent(const tk::ToolkitEvent& event) {
    switch (event.kind) {
        case tk::WidgetEvent: {
            const int widget = static_cast<int>(event.object);
            // Only the help window's own buttons are handled here.
            if (widget < kHelpWindowFirstButton || widget > kHelpWindowLastButton) break;
            // Presses and other button results are not acted on; only a click runs the button.
            if (controls::HandleCanvasButtonEvent(widget) != controls::ButtonResultClicked) break;
            RunHelpWindowButton(widget);
            controls::HandleCanvasButtonEvent(widget, controls::kCanvasButtonClickSubtype);
            break;
        }
        case tk::MenuChoiceEvent:
            RunHelpWindowCommand(static_cast<int>(event.object));
            break;
        case tk::CloseRequestEvent:
            CloseHelpWindow();
            break;
        case tk::WindowMoveEvent:
            NoteHelpWindowMoved();
            break;
        case tk::WindowResizeEvent:
            LayoutHelpWindow();
            break;
        default:
            break;
    }
}

void LayoutHelpWindow() {
    if (!tk::IsWindow(kHelpWindow)) return;
    const int width = tk::WindowInnerWidth(kHelpWindow);
    const int height = tk::WindowInnerHeight(kHelpWindow);
    // Falls back to 24 (button 20 plus padding 4) before the buttons exist.
    const int row = tk::IsWidget(kHelpWindowHomeButton)
                        ? tk::WidgetHeight(kHelpWindowHomeButton) + kRowPadding
                        : kButtonSize + kRowPadding;
    if (tk::IsWidget(kHelpWindowPopInButton))
        tk::ResizeWidget(kHelpWindowPopInButton,
                         width - tk::WidgetWidth(kHelpWindowPopInButton) - kButtonMargin, -1, -1, -1);
    if (tk::IsWidget(kHelpWindowView))
        tk::ResizeWidget(kHelpWindowView, 0, row, width, std::max(0, height - row));
    // A maximized window stores only its flag, so the normal size saved earlier is kept.
    const int windowState = tk::GetWindowState(kHelpWindow);
    if (windowState == tk::WindowStateMaximized) {
        core::SetHelpWindowMaximized(true);
    } else if (windowState == tk::WindowStateNormal) {
        core::SetHelpWindowMaximized(false);
        core::SetHelpWindowSize(width, height);
    }
}

}  // namespace mainwindow

/*
 * Defines the sidebar's help tab as a SidebarPanel. This file creates the tab's buttons, lays out
 * the page, resets the panel, opens the find window, and routes button presses to help navigation.
 * kHelpPanel ties these functions, and help functions from other files, into the sidebar.
 * OpenContextHelp chooses what to show from the active editor's caret.
 */
#include "mainwindow/help_panel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "controls/canvas_button.h"
#include "core/icon_sets.h"
#include "core/settings.h"
#include "editor/documents.h"
#include "editor/editor_text.h"
#include "logic/context_help.h"
#include "logic/help_navigation.h"
#include "logic/ids.h"
#include "mainwindow/appearance_state.h"
#include "mainwindow/help_find.h"
#include "mainwindow/help_view.h"
#include "mainwindow/help_window.h"
#include "mainwindow/layout.h"
#include "mainwindow/menus.h"
#include "mainwindow/sidebar_panels.h"
#include "mainwindow/window_numbers.h"
#include "platform/linux/desktop_shell.h"
#include "toolkit/widgets.h"

namespace mainwindow {
namespace {

constexpr int kSmallButton = 20;
constexpr int kHelpRowPadding = 4;
constexpr int kDefaultHelpRow = 24;

// x is the button's left position within the page. The pop-out button's -1 places it at 0 first,
// and LayOutHelpPage then moves it to the right edge.
struct HelpButton {
    int widget;
    int image;
    int x;  // -1: right-aligned by the page's layout
};
constexpr HelpButton kHelpButtons[] = {
    {kHelpHomeButton, core::SWI_Home, 0},        {kHelpBackButton, core::SWI_Back, 20},
    {kHelpForwardButton, core::SWI_Forward, 40}, {kHelpOpenButton, core::SWI_Open, 60},
    {kHelpBookmarksButton, core::SWI_Star, 80},  {kHelpPopOutButton, core::SWI_WinAdd, -1},
};

// The help tab's web view is made when the help is first shown (help_view).
void CreateHelpPage() {
    const tk::WidgetParent page{kMainWindow, kSidebar, kSidebarHelpTab};
    for (const HelpButton& b : kHelpButtons)
        controls::CreateCanvasButton(b.widget, page, b.x < 0 ? 0 : b.x, 0, kSmallButton, kSmallButton,
                                     MenuImage(b.image));
    const int background = GetContentColor();
    // Walks the button numbers from back to pop-out. Each number with a canvas button gets the
    // content colour as its normal colour; numbers with none are skipped.
    for (int button = kHelpBackButton; button <= kHelpPopOutButton; ++button)
        if (controls::FindCanvasButton(button))
            controls::SetCanvasButtonOption(button, controls::ButtonOptionNormalColor, background);
}

void LayOutHelpPage(int pageWidth, int pageHeight) {
    // The toolbar row is the open button's height plus 4, for example 20 + 4 = 24, or 24 when that
    // button does not exist.
    const int helpRow =
        tk::IsWidget(kHelpOpenButton) ? tk::WidgetHeight(kHelpOpenButton) + kHelpRowPadding : kDefaultHelpRow;
    if (tk::IsWidget(kHelpPopOutButton))
        tk::ResizeWidget(kHelpPopOutButton, pageWidth - tk::WidgetWidth(kHelpPopOutButton), -1, -1, -1);
    if (tk::IsWidget(kHelpView))
        tk::ResizeWidget(kHelpView, 0, helpRow, pageWidth, std::max(0, pageHeight - helpRow));
}

// The bookmarks came with the settings and stay.
void ResetHelpPanel() {
    ResetHelpViewKeepingFavorites();
    ResetFindInHelp();
}

void FindInShownHelp() {
    OpenHelpFind(kHelpView);
}

}  // namespace

// const at namespace scope has internal linkage by default. This extern declaration gives the
// constexpr object external linkage so other files can refer to it.
extern const SidebarPanel kHelpPanel;
constexpr SidebarPanel kHelpPanel{
    .tab = kSidebarHelpTab,
    .tabTextKey = "Sidebar.Help",
    .tabImage = core::SWI_Help,
    .create = CreateHelpPage,
    .layOut = LayOutHelpPage,
    .firstCommand = core::SWM_HelpHome,
    .lastCommand = core::SWM_HelpOpen,
    .runCommand = RunHelpCommand,
    .firstButton = kHelpFirstButton,
    .lastButton = kHelpLastButton,
    .pressButton = HandleHelpButton,
    .shown = NoteHelpTabShown,
    .showsElsewhere = IsHelpPoppedOut,
    .returnToSidebar = ToggleHelpPopout,
    .shownOnRequest = true,
    .find = FindInShownHelp,
    .registerSettingsHooks = RegisterHelpHooks,
    .reset = ResetHelpPanel,
};

void HandleHelpButton(int button) {
    // The help view is made before any button acts, so navigation always has a view.
    EnsureHelpView();
    switch (button) {
        case kHelpBackButton:
            NavigateHelpBack(kHelpView);
            break;
        case kHelpForwardButton:
            NavigateHelpForward(kHelpView);
            break;
        case kHelpHomeButton:
            NavigateHelpHome(kHelpView);
            break;
        case kHelpOpenButton:
            OpenFileInHelp(kHelpView);
            break;
        case kHelpBookmarksButton:
            ShowFavoritesMenu(kHelpView);
            break;
        case kHelpFindButton:
            OpenHelpFind(kHelpView);
            break;
        case kHelpPopOutButton:
            ShowHelpWindow();
            break;
        default:
            break;
    }
}

void OpenContextHelp() {
    // The PopoutHelp setting shows the help window before the document check, so it happens even
    // with no active document.
    if (core::CurrentSettings().PopoutHelp) ShowHelpWindow();
    const editor::EditorDocument* document = editor::ActiveDocument();
    if (!document) return;
    // The choice depends on the active editor's text and its caret position.
    const editor::ContextHelpChoice choice =
        editor::OpenContextHelp(ContextHelpSource(), editor::PeekEditorText(document->editor),
                                editor::GetEditorCaret(document->editor));
    switch (choice.action) {
        case editor::ContextHelpAction::ShowHelpTab:
            ShowSidebarTab(kSidebarHelpTab);
            break;
        case editor::ContextHelpAction::OpenHomeWithSystem:
            platform::OpenWithShell(choice.target, true);
            break;
        case editor::ContextHelpAction::ShowPage:
            ShowHelpUrl(MakeHelpPageUrl(choice.target), false, false);
            break;
    }
}

}  // namespace mainwindow

/*
 * Builds and drives the find-in-help window. CreateFindInHelpWindow lays out the widgets once and
 * stores their toolkit numbers in the FindInHelp() state, which the other functions share.
 * OpenFindInHelpWindow creates the window on first use, places it over whichever window shows the
 * help, and focuses the entry. HandleFindInHelpEvent turns clicks and menu commands into
 * FindInHelpPage calls. FindInHelpPage reads the entry and the two check boxes and asks the view
 * given by ActiveHelpView to find the text.
 */
#include "mainwindow/help_find.h"

#include <algorithm>

#include "logic/ids.h"
#include "logic/translations.h"
#include "mainwindow/help_view.h"
#include "mainwindow/layout_desktops.h"
#include "mainwindow/menus.h"
#include "mainwindow/window_numbers.h"
#include "mainwindow/window_shortcuts.h"
#include "toolkit/shortcuts.h"
#include "toolkit/toolkit.h"
#include "toolkit/webview.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace mainwindow {
namespace {

constexpr int kWindowWidth = 400;
constexpr int kWindowHeight = 100;
constexpr int kMargin = 8;
constexpr int kRowHeight = 24;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 22;
constexpr int kGap = 6;
// Not translated: the languages have no text of their own for it.
constexpr const char* kWrapCaption = "Wrap search";

bool CreateFindInHelpWindow() {
    const std::string title = core::Translate("Find.InHelp");
    if (tk::OpenWindow(kFindInHelpWindow, 0, 0, kWindowWidth, kWindowHeight, title,
                       tk::WindowTitleBar | tk::WindowSystemMenu | tk::WindowInvisible, kMainWindow) < 0)
        return false;
    // A bordered box around the contents, with the margin all round.
    const int boxWidth = kWindowWidth - kMargin, boxHeight = kWindowHeight - kMargin;
    // The box starts at half the margin, 4 px, and is 392 px wide, so it ends at 396 and leaves 4
    // px on each side.
    const int box = tk::CreateContainer(tk::AnyNumber, tk::WidgetParent{kFindInHelpWindow, -1, -1},
                                        tk::Rect{kMargin / 2, kMargin / 2, boxWidth, boxHeight}, true);
    const tk::WidgetParent inside{kFindInHelpWindow, box, -1};
    // inner is 392 - 16 = 376, so the buttons start at 8 + 376 - 100 = 284. The entry is 376 - 100
    // - 6 = 270 wide, ends at 278 and leaves a 6 px gap before the buttons.
    const int inner = boxWidth - 2 * kMargin;
    // The text and the check boxes at the left, the two buttons above each other at the right.
    const int buttonX = kMargin + inner - kButtonWidth;
    FindInHelp().entry = tk::CreateEntry(
        tk::AnyNumber, inside, tk::Rect{kMargin, kMargin, inner - kButtonWidth - kGap, kRowHeight}, "");
    const int boxesY = kMargin + kRowHeight + kGap;
    FindInHelp().matchCase =
        tk::CreateCheckBox(tk::AnyNumber, inside, tk::Rect{kMargin, boxesY, inner / 2, kRowHeight},
                           core::TranslatePlain("Find.MatchCase"));
    // Each check box is created half the inner width wide and then shrunk to its best width.
    // max(1, ...) keeps the width positive when the toolkit reports 0.
    const int caseWidth = std::max(1, tk::WidgetBestWidth(FindInHelp().matchCase));
    tk::ResizeWidget(FindInHelp().matchCase, -1, -1, caseWidth, -1);
    FindInHelp().wrap =
        tk::CreateCheckBox(tk::AnyNumber, inside,
                           tk::Rect{kMargin + caseWidth + kGap, boxesY, inner / 2, kRowHeight}, kWrapCaption);
    // Example for the test below: caseWidth 100 and wrapWidth 90 give a right edge of 8 + 100 + 6
    // + 90 = 204. That is within 284 - 6 = 278, so the wrap box stays on the same row.
    const int wrapWidth = std::max(1, tk::WidgetBestWidth(FindInHelp().wrap));
    tk::ResizeWidget(FindInHelp().wrap, -1, -1, wrapWidth, -1);
    // Beside the match-case box while it fits left of the buttons, else below it.
    if (kMargin + caseWidth + kGap + wrapWidth > buttonX - kGap)
        tk::ResizeWidget(FindInHelp().wrap, kMargin, boxesY + kRowHeight, -1, -1);
    // Wrap starts checked; match case starts unchecked.
    tk::SetWidgetState(FindInHelp().wrap, 1);
    FindInHelp().next =
        tk::CreateButton(tk::AnyNumber, inside, tk::Rect{buttonX, kMargin, kButtonWidth, kButtonHeight},
                         core::TranslatePlain("Find.Next"), true);
    FindInHelp().previous =
        tk::CreateButton(tk::AnyNumber, inside, tk::Rect{buttonX, boxesY, kButtonWidth, kButtonHeight},
                         core::TranslatePlain("Find.Previous"));
    // Return and Escape arrive as SWM_Enter and SWM_Escape menu choices. HandleFindInHelpEvent
    // maps them to searching forward and closing.
    tk::AddWindowShortcut(kFindInHelpWindow, tk::KeyReturn, core::SWM_Enter);
    tk::AddWindowShortcut(kFindInHelpWindow, tk::KeyEscape, core::SWM_Escape);
    // The program menu's shortcuts are installed as well, so Find Next, Find Previous, Find and
    // Preferences reach this window's event handler. When there is no menu definition, this step
    // is skipped.
    if (MenuDefinition* definition = ProgramMenuDefinition())
        InstallWindowShortcuts(*definition, kFindInHelpWindow);
    // placed is false so that the first OpenFindInHelpWindow centres the window over the help.
    FindInHelp().placed = false;
    return true;
}

// Returns the help window while it exists and is visible, else the main window. The result is the
// window that the find window is placed over.
int HelpWindowShown() {
    return tk::IsWindow(kHelpWindow) && !tk::IsWindowHidden(kHelpWindow) ? kHelpWindow : kMainWindow;
}

}  // namespace

// A function-local static gives one state per program, made on the first call.
FindInHelpState& FindInHelp() {
    static FindInHelpState state;
    return state;
}
void ResetFindInHelp() {
    // Forgets the widget numbers and placement; it does not close or destroy the window.
    FindInHelp() = FindInHelpState{};
}

// The view argument is ignored. FindInHelpPage always searches the view that ActiveHelpView
// returns.
void OpenHelpFind(int) {
    OpenFindInHelpWindow();
}

void OpenFindInHelpWindow() {
    // The window is created lazily. When creation fails, nothing is shown or focused.
    if (!tk::IsWindow(kFindInHelpWindow) && !CreateFindInHelpWindow()) return;
    const int over = HelpWindowShown();
    // The first showing uses CenterWindowOn. Later showings use CenterOnParentDisplay over the
    // same window.
    if (!FindInHelp().placed) {
        CenterWindowOn(kFindInHelpWindow, over);
        FindInHelp().placed = true;
    } else {
        CenterOnParentDisplay(kFindInHelpWindow, over);
    }
    // Passing false to HideWindow makes the window visible.
    tk::HideWindow(kFindInHelpWindow, false);
    tk::SetActiveWindow(kFindInHelpWindow);
    tk::SetWidgetFocus(FindInHelp().entry);
}

void CloseHelpFindWindow() {
    if (tk::IsWindow(kFindInHelpWindow)) tk::HideWindow(kFindInHelpWindow, true);
    // The main window is activated even when the find window was never made.
    tk::SetActiveWindow(kMainWindow);
}

bool FindInHelpPage(bool forward) {
    // Before the window exists the entry number is -1, so searching fails without touching a view.
    if (!tk::IsWidget(FindInHelp().entry)) return false;
    // lastText is replaced on every search, even when that search finds nothing.
    FindInHelp().lastText = tk::GetWidgetText(FindInHelp().entry);
    const bool matchCase = tk::GetWidgetState(FindInHelp().matchCase) != 0;
    const bool wrap = tk::GetWidgetState(FindInHelp().wrap) != 0;
    return tk::WebViewFind(ActiveHelpView(), FindInHelp().lastText, forward, matchCase, wrap);
}

void HandleFindInHelpEvent(const tk::ToolkitEvent& event) {
    switch (event.kind) {
        case tk::CloseRequestEvent:
            CloseHelpFindWindow();
            break;
        case tk::WidgetEvent:
            // Only left clicks act; other widget events, including those on the entry, are
            // ignored.
            if (event.subtype != tk::WidgetLeftClick) break;
            if (event.object == FindInHelp().next)
                FindInHelpPage(true);
            else if (event.object == FindInHelp().previous)
                FindInHelpPage(false);
            break;
        case tk::MenuChoiceEvent:
            switch (event.object) {
                // Return and Find Next both search forward.
                case core::SWM_Enter:
                case core::SWM_FindNext:
                    FindInHelpPage(true);
                    break;
                case core::SWM_FindPrev:
                    FindInHelpPage(false);
                    break;
                case core::SWM_Escape:
                    CloseHelpFindWindow();
                    break;
                // Find while this window is active only moves the focus back to the entry.
                case core::SWM_Find:
                    tk::SetWidgetFocus(FindInHelp().entry);
                    break;
                case core::SWM_Preferences:  // the settings window is the main window's to open
                    CloseHelpFindWindow();
                    tk::PostMenuChoice(kMainWindow, core::SWM_Preferences);
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

}  // namespace mainwindow

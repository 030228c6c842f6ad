// The help browser: the language documentation shown in a web view, in the sidebar's
// help tab (view 11) or in the pop-out help window (view 19); the help index built from
// the current compiler's documentation; the navigation policy that sends local source
// files to the editor; the bookmarks; context help and the help commands.
//
// A web view is made only when the help is first shown: the index needs none, and the
// browser engine is loaded only then. Until its view exists, what it is to show waits.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "logic/context_help.h"
#include "mainwindow/help_index.h"
#include "mainwindow/window_numbers.h"
#include "toolkit/widgets.h"

namespace mainwindow {

struct HelpViewState {
    HelpState help;
    // Start-up asks for the index; it is built at the first idle pass, after the
    // window's first paint.
    bool indexWanted = false;
    // Set before a navigation the program starts itself (see DecideHelpNavigation).
    bool passMark = false;
    bool poppedOut = false;
    // The view whose page the bookmark commands act on (set when the menu is shown).
    int bookmarkView = kHelpView;
    std::vector<std::string> favorites;
    // What a view that does not exist yet is to show: an address, or else an HTML text.
    struct Page {
        std::string url;
        std::string html;
    };
    std::map<int, Page> waiting;
    // The views (11, 19) whose place shows the loading text until the browser engine is
    // ready, with the place they go in.
    std::map<int, tk::WidgetParent> loadingViews;
    // The words the documentation added to the completion words (added again whenever
    // the keyword maps are rebuilt from the built-in words).
    HelpWords words;
};
HelpViewState& HelpView();
void ResetHelpView();
// Back to the start; the bookmarks, which came with the settings, stay.
void ResetHelpViewKeepingFavorites();
// Whether the help shows in its own window now.
void NoteHelpPoppedOut(bool poppedOut);
// The next navigation of a help view is the program's own (the page moved between views).
void MarkHelpNavigationOwn();

// The view that shows the help now: 19 while popped out, else 11.
int ActiveHelpView();
bool IsHelpPoppedOut();
// Makes the help view (11 or 19) at the place given and starts watching it; when no view
// can be made (the web view module or the engine missing) a message saying why stands
// in its place under the same number, and the answer is false. While the engine is
// first loaded, a loading text stands there instead until the idle task puts the view
// in its place (the answer is then true).
bool MakeHelpView(int view, const tk::WidgetParent& parent, const tk::Rect& rect);
// Whether the view's place shows the loading text, the view to follow.
bool IsHelpViewLoading(int view);
// Makes view 11 in the sidebar's help tab when it does not exist yet; false when it
// cannot be made (then the tab shows why, once).
bool EnsureHelpView();
// A new help view (11 or 19) starts watching its navigations and shows what waited.
void WatchHelpView(int view);
// The view goes to the address (or keeps it until it exists).
void ShowHelpPage(int view, const std::string& url);
void ShowHelpHtml(int view, const std::string& html);
// The address the view shows (or will show); "" when none.
std::string GetHelpViewUrl(int view);
// The address of the documentation's start page, "" when the help is not available.
std::string GetHelpStartUrl();

// Start-up: the index is built at the first idle pass.
void RequestHelpIndex();
// Idle task: builds a requested index, makes the sidebar's view when its tab shows and
// puts the views in place of their loading texts once the engine is ready; true while
// that has more to do at the next pass.
bool RunHelpIdleStep();
// The index of the current compiler's documentation; the view shows the start page or
// the not-found page.
void BuildHelpIndex(int view);
// Adds the documentation's words to the completion words (sorted, without repeats).
void AddHelpCompletionWords();

// The address in the help (external: with the desktop's opener). The sidebar switches to
// the help tab unless keepTab is set or the help is popped out.
void ShowHelpUrl(const std::string& url, bool external, bool keepTab);
void NavigateHelpHome(int view);
void NavigateHelpBack(int view);
void NavigateHelpForward(int view);
void OpenFileInHelp(int view);
// Commands 145..148 on the view that shows the help.
void RunHelpCommand(int command);
// The views' navigation callback: true lets the view go; a source file opens in the
// editor instead and the page stays.
bool HandleHelpNavigation(int view, const std::string& url);
// The sidebar shows the help tab now: its view is made.
void NoteHelpTabShown();

// Bookmarks: popup 7 for the view's page; commands 143, 144 and 500 + n.
void ShowFavoritesMenu(int view);
void AddHelpFavorite();
void RemoveHelpFavorite(const std::string& url);
// True when the command chose a bookmark (it is then shown).
bool ShowHelpFavorite(int command);

// Where context help looks the word up: the index, or before it is built the
// documentation of the installation's compiler.
editor::HelpSource ContextHelpSource();
// Commands 131 (the help menu's help), 132 and 133 (the language's website and forums),
// 136 (the program's home page) and 138 (the versions file).
void OpenMenuHelp();
void OpenProgramWebsite();
// The language's website (forums: its forums) at the address the user set, given to the
// desktop's opener; without one, the language's public page.
void OpenLanguagePage(bool forums);
void OpenVersionsFile();

// The bookmarks list of the settings file, the compiler's "help follows" hook and the
// documentation builder's "show the home page" hook.
void RegisterHelpHooks();

}  // namespace mainwindow

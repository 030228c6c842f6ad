// The help browser in the started program: the index built after the window shows, the
// web view made when the help is first shown, source links opened in the editor, the
// history, the bookmarks, the pop-out window and finding in the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "controls/canvas_button.h"
#include "editor/documents.h"
#include "editor/editor_language.h"
#include "editor/editor_text.h"
#include "logic/help_navigation.h"
#include "logic/ids.h"
#include "mainwindow/help_find.h"
#include "mainwindow/help_view.h"
#include "sidebar_gui_fixture.h"
#include "toolkit/dialogs.h"
#include "toolkit/events.h"
#include "toolkit/shortcuts.h"
#include "toolkit/webview.h"
#include "toolkit/widgets.h"

namespace {

using namespace sidebar_test;
using namespace mainwindow;

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The view shows the page (the address ends so) and has finished loading it.
bool Shows(int view, const std::string& page) {
    if (!tk::IsWebView(view) || tk::WebViewIsLoading(view)) return false;
    return EndsWith(tk::WebViewCurrentUrl(view), page) && EndsWith(tk::WebViewLoadedUrl(view), page);
}

// Whether the browser engine's library is mapped into this process.
bool EngineMapped() {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find("libwebkit2gtk") != std::string::npos;
}

bool HasCompletionWord(const std::string& word) {
    const auto& words = editor::Language().tables.completionWords;
    return std::any_of(words.begin(), words.end(), [&](const auto& w) { return w.word == word; });
}

std::string ActivePath() {
    const editor::EditorDocument* active = editor::ActiveDocument();
    return active ? active->path : std::string();
}

class HelpTest : public SidebarTest {
  protected:
    // Starts with the fixture's documentation and the sidebar on the tab given.
    void StartWithHelp(int tab) {
        const std::string compiler = MakeHelpInstallation();
        WriteSettings("[Window]\nSidebarPanel=" + std::to_string(tab) +
                      "\n[Compiler]\nPath-Linux=" + compiler + "\n");
        ASSERT_NO_FATAL_FAILURE(Start());
    }
    // Clicks a link of the page the view shows, as the user's click does.
    void ClickLink(int view, int index) {
        tk::WebViewRunScript(view, "document.links[" + std::to_string(index) + "].click();");
    }
    void ClickButton(int button) { ASSERT_TRUE(tk::SimulateClickWidget(button)); }
};

TEST_F(HelpTest, TheViewIsMadeOnlyWhenTheHelpIsFirstShown) {
    StartWithHelp(kSidebarCodeTab);
    // The index comes from the documentation once the window stands, without a view.
    ASSERT_TRUE(RunUntil([] { return HelpView().help.available; }));
    RunFor(kSettleMs);
    EXPECT_FALSE(tk::IsWebView(kHelpView));
    // Nor is the engine loaded before then.
    EXPECT_FALSE(EngineMapped());
    EXPECT_EQ(FindHelpPage(HelpView().help, "drawimage"), "Modules/mojo.graphics.html#DrawImage");
    EXPECT_TRUE(HasCompletionWord("Print"));  // an index line with "#"
    EXPECT_TRUE(HasCompletionWord("KEY_A"));  // and the key-code pages
    EXPECT_FALSE(HasCompletionWord("List.AddLast(value)"));

    // The help menu's "Help Home": the help tab comes forward with the start page.
    tk::PostMenuChoice(kMainWindow, core::SWM_HelpHome);
    ASSERT_TRUE(RunUntil([] { return Shows(kHelpView, "/home.html"); }));
    EXPECT_EQ(tk::GetWidgetState(kSidebar), kSidebarHelpTab);
    EXPECT_TRUE(EngineMapped());

    // Context help on a word of the index shows its page.
    tk::SetWidgetFocus(editor::ActiveDocument()->editor);
    ASSERT_TRUE(tk::SimulateText("Print"));
    tk::PostMenuChoice(kMainWindow, core::SWM_ContextHelp);
    EXPECT_TRUE(RunUntil([] { return Shows(kHelpView, "/Modules/monkey.lang.html#Print"); }))
        << tk::WebViewCurrentUrl(kHelpView);
}

TEST_F(HelpTest, WithoutTheWebViewModuleTheHelpSaysWhy) {
    const std::string missing = scratch_.path + "/gone/vostrel-webview.so";
    tk::SetWebViewModuleFile(missing);
    StartWithHelp(kSidebarCodeTab);
    ASSERT_TRUE(RunUntil([] { return HelpView().help.available; }));

    // Help Home brings the tab forward; the message stands where the page would be.
    tk::PostMenuChoice(kMainWindow, core::SWM_HelpHome);
    ASSERT_TRUE(RunUntil([] { return tk::IsWidget(kHelpView); }));
    EXPECT_EQ(tk::GetWidgetState(kSidebar), kSidebarHelpTab);
    EXPECT_FALSE(tk::IsWebView(kHelpView));
    const std::string message = tk::GetWidgetText(kHelpView);
    EXPECT_NE(message.find("web view module could not be loaded"), std::string::npos) << message;
    EXPECT_NE(message.find(missing), std::string::npos) << message;
    EXPECT_TRUE(RunUntil([] { return tk::WidgetHeight(kHelpView) > 0; }));

    // The help's buttons and the pop-out window meet the same answer, and the editor goes on.
    ClickButton(kHelpBackButton);
    ClickButton(kHelpPopOutButton);
    ASSERT_TRUE(RunUntil([] { return tk::IsWidget(kHelpWindowView); }));
    EXPECT_EQ(tk::GetWidgetText(kHelpWindowView), message);
    tk::PostMenuChoice(kMainWindow, core::SWM_HelpHome);
    RunFor(kSettleMs);
    EXPECT_FALSE(EngineMapped());
    ASSERT_NE(editor::ActiveDocument(), nullptr);
    tk::SetWidgetFocus(editor::ActiveDocument()->editor);
    ASSERT_TRUE(tk::SimulateText("Print"));
    EXPECT_TRUE(RunUntil([] {
        return editor::PeekEditorText(editor::ActiveDocument()->editor).find("Print") !=
               std::string_view::npos;
    }));
}

TEST_F(HelpTest, ASourceLinkOpensInTheEditorAndThePageStays) {
    StartWithHelp(kSidebarHelpTab);
    ASSERT_TRUE(RunUntil([] { return Shows(kHelpView, "/home.html"); }));
    ClickLink(kHelpView, 1);  // examples/demo%20file.monkey
    const std::string source = docs_ + "examples/demo file.monkey";
    ASSERT_TRUE(RunUntil([&] { return ActivePath() == source; })) << ActivePath();
    RunFor(kSettleMs);
    EXPECT_TRUE(Shows(kHelpView, "/home.html")) << tk::WebViewCurrentUrl(kHelpView);

    // Neither is any other local file that is no page, a script going there included.
    tk::WebViewRunScript(kHelpView, "window.location.href = 'setup.sh';");
    RunFor(kSettleMs);
    EXPECT_TRUE(Shows(kHelpView, "/home.html")) << tk::WebViewCurrentUrl(kHelpView);
    EXPECT_EQ(ActivePath(), source);

    // The refusals were answered: the next link is followed, and the history goes back.
    ClickLink(kHelpView, 0);
    ASSERT_TRUE(RunUntil([] { return Shows(kHelpView, "/Modules/monkey.lang.html"); }));
    ClickButton(kHelpBackButton);
    ASSERT_TRUE(RunUntil([] { return Shows(kHelpView, "/home.html"); }));
    ClickButton(kHelpForwardButton);
    ASSERT_TRUE(RunUntil([] { return Shows(kHelpView, "/Modules/monkey.lang.html"); }));

    // A bookmark of the page stays in the settings.
    tk::PostMenuChoice(kMainWindow, core::SWM_FavAdd);
    ASSERT_TRUE(RunUntil([] { return HelpView().favorites.size() == 1; }));
    EXPECT_TRUE(Shows(kHelpView, HelpView().favorites[0]));
    app::ExitProgram(0);
    EXPECT_NE(ReadSettings().find("Bookmark1=file://"), std::string::npos);
}

TEST_F(HelpTest, PoppingOutCarriesThePageToTheHelpWindowAndBack) {
    StartWithHelp(kSidebarHelpTab);
    ASSERT_TRUE(RunUntil([] { return Shows(kHelpView, "/home.html"); }));
    ClickLink(kHelpView, 0);
    ASSERT_TRUE(RunUntil([] { return Shows(kHelpView, "/Modules/monkey.lang.html"); }));

    ClickButton(kHelpPopOutButton);
    ASSERT_TRUE(RunUntil([] { return Shows(kHelpWindowView, "/Modules/monkey.lang.html"); }));
    EXPECT_FALSE(tk::IsWindowHidden(kHelpWindow));
    EXPECT_NE(tk::GetWidgetState(kSidebar), kSidebarHelpTab);
    EXPECT_EQ(ActiveHelpView(), kHelpWindowView);

    // Home in the help window; popping in brings its page to the sidebar.
    ClickButton(kHelpWindowHomeButton);
    ASSERT_TRUE(RunUntil([] { return Shows(kHelpWindowView, "/home.html"); }));
    ClickButton(kHelpWindowPopInButton);
    ASSERT_TRUE(RunUntil([] { return Shows(kHelpView, "/home.html") && tk::IsWindowHidden(kHelpWindow); }));
    EXPECT_EQ(tk::GetWidgetState(kSidebar), kSidebarHelpTab);
    EXPECT_EQ(ActiveHelpView(), kHelpView);
}

TEST_F(HelpTest, FindInThePageGoesForwardAndBackward) {
    StartWithHelp(kSidebarHelpTab);
    ASSERT_TRUE(RunUntil([] { return Shows(kHelpView, "/home.html"); }));
    // A page of the user's own, shown through the help toolbar's Open button.
    const std::string page = docs_ + "find.html";
    testfixture::WriteText(page, "<html><body><p>alpha beta Alpha gamma ALPHA</p></body></html>");
    tk::PushDialogAnswer(OpenFileAnswer(page));
    ClickButton(kHelpOpenButton);
    ASSERT_TRUE(RunUntil([] { return Shows(kHelpView, "/find.html"); }));

    // Find, while the keyboard is in the help: the find-in-help window.
    tk::SetWidgetFocus(kHelpView);
    tk::PostMenuChoice(kMainWindow, core::SWM_Find);
    ASSERT_TRUE(
        RunUntil([] { return tk::IsWindow(kFindInHelpWindow) && !tk::IsWindowHidden(kFindInHelpWindow); }));
    RunFor(kSettleMs);
    ASSERT_TRUE(tk::SimulateText("alpha"));
    const auto& find = FindInHelp();
    auto selected = [] { return tk::WebViewSelectedText(kHelpView); };
    ClickButton(find.next);
    ASSERT_TRUE(RunUntil([&] { return selected() == "alpha"; })) << selected();
    ClickButton(find.next);
    ASSERT_TRUE(RunUntil([&] { return selected() == "Alpha"; })) << selected();
    ASSERT_TRUE(tk::SimulateShortcut(tk::KeyReturn));  // Return finds the next one too
    ASSERT_TRUE(RunUntil([&] { return selected() == "ALPHA"; })) << selected();
    ClickButton(find.previous);
    ASSERT_TRUE(RunUntil([&] { return selected() == "Alpha"; })) << selected();
    EXPECT_EQ(find.lastText, "alpha");

    // Escape hides the window.
    ASSERT_TRUE(tk::SimulateShortcut(tk::KeyEscape));
    EXPECT_TRUE(RunUntil([] { return tk::IsWindowHidden(kFindInHelpWindow); }));
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
}

}  // namespace

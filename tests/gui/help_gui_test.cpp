// The help browser in the started program: the index built after the window shows, the
// web view made when the help is first shown, source links opened in the editor, the
// history, the bookmarks, the pop-out window and finding in the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "controls/canvas_button.h"
#include "core/settings_location.h"
#include "editor/documents.h"
#include "editor/editor_language.h"
#include "editor/editor_text.h"
#include "logic/help_navigation.h"
#include "logic/ids.h"
#include "logic/translations.h"
#include "mainwindow/help_find.h"
#include "mainwindow/help_view.h"
#include "mainwindow/main_window.h"
#include "settingswindow/settings_numbers.h"
#include "settingswindow/settings_window.h"
#include "sidebar_gui_fixture.h"
#include "toolkit/dialogs.h"
#include "toolkit/editor_widget.h"
#include "toolkit/events.h"
#include "toolkit/scintilla_ids.h"
#include "toolkit/shortcuts.h"
#include "toolkit/simulate.h"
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

bool Shown(int window) {
    return tk::IsWindow(window) && !tk::IsWindowHidden(window);
}

class HelpTest : public SidebarTest {
  protected:
    // Starts with the fixture's documentation and the sidebar on the tab given.
    void StartWithHelp(int tab, const std::string& interfaceKeys = "") {
        compiler_ = MakeHelpInstallation();
        WriteSettings("[Window]\nSidebarPanel=" + std::to_string(tab) +
                      "\n[Compiler]\nPath-Linux=" + compiler_ + "\n[Interface]\n" + interfaceKeys);
        ASSERT_NO_FATAL_FAILURE(Start());
    }
    // Opens the settings window at the page of a field.
    void OpenSettingsAt(int field) {
        tk::PostMenuChoice(kMainWindow, core::SWM_PrefsFirst + settingswindow::PageOfField(field));
        ASSERT_TRUE(RunUntil([] { return settingswindow::IsSettingsOpen(); }));
        RunFor(kSettleMs);
    }
    void ApplyAndCloseSettings() {
        tk::PostMenuChoice(kSettingsWindow, core::SWM_CtrlEnter);
        RunFor(kSettleMs);
        tk::PostMenuChoice(kSettingsWindow, core::SWM_Escape);
        ASSERT_TRUE(RunUntil([] { return !settingswindow::IsSettingsOpen(); }));
    }
    // Clicks a link of the page the view shows, as the user's click does.
    void ClickLink(int view, int index) {
        tk::WebViewRunScript(view, "document.links[" + std::to_string(index) + "].click();");
    }
    void ClickButton(int button) { ASSERT_TRUE(tk::SimulateClickWidget(button)); }
    std::string compiler_;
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

// The engine's first load takes long: the help tab comes forward at once with a text
// saying so, and the view then shows the page asked for last meanwhile.
TEST_F(HelpTest, WhileTheEngineFirstLoadsTheTabSaysSoAndThenShowsTheLastPageAskedFor) {
    StartWithHelp(kSidebarCodeTab);
    ASSERT_TRUE(RunUntil([] { return HelpView().help.available; }));
    tk::PostMenuChoice(kMainWindow, core::SWM_HelpHome);
    ASSERT_TRUE(RunUntil([] { return tk::GetWidgetState(kSidebar) == kSidebarHelpTab; }));
    // The pass that brought the tab forward cannot have made the view as well.
    EXPECT_TRUE(IsHelpViewLoading(kHelpView));
    EXPECT_FALSE(tk::IsWebView(kHelpView));
    EXPECT_EQ(tk::GetWidgetText(kHelpView), core::Translate("Sidebar.HelpLoading"));

    // Context help asks for another page before the view stands: that one comes.
    tk::SetWidgetFocus(editor::ActiveDocument()->editor);
    ASSERT_TRUE(tk::SimulateText("Print"));
    tk::PostMenuChoice(kMainWindow, core::SWM_ContextHelp);
    EXPECT_TRUE(RunUntil([] { return Shows(kHelpView, "/Modules/monkey.lang.html#Print"); }))
        << tk::WebViewCurrentUrl(kHelpView);
    EXPECT_FALSE(IsHelpViewLoading(kHelpView));
    RunFor(kSettleMs);
    EXPECT_TRUE(Shows(kHelpView, "/Modules/monkey.lang.html#Print")) << tk::WebViewCurrentUrl(kHelpView);
}

TEST_F(HelpTest, WithoutTheWebViewModuleTheHelpSaysWhy) {
    const std::string missing = scratch_.path + "/gone/vostrel-webview.so";
    tk::SetWebViewModuleFile(missing);
    StartWithHelp(kSidebarCodeTab);
    ASSERT_TRUE(RunUntil([] { return HelpView().help.available; }));

    // Help Home brings the tab forward; once the load failed, the message stands where
    // the page would be.
    tk::PostMenuChoice(kMainWindow, core::SWM_HelpHome);
    ASSERT_TRUE(RunUntil([] { return tk::IsWidget(kHelpView) && !IsHelpViewLoading(kHelpView); }));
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

// ---- Without a language installation, and without the desktop's opener ----

class HelpWithoutInstallation : public SidebarTest {
  protected:
    void StartWith(const std::string& groups = "") {
        WriteSettings("[Window]\nSidebarPanel=" + std::to_string(kSidebarHelpTab) + "\n" + groups);
        ASSERT_NO_FATAL_FAILURE(Start());
    }
    // The one box a command showed (answered OK); "" when it showed none or several.
    static std::string BoxOf(
        int command, const std::function<bool()>& shown = [] { return true; }) {
        tk::TakeShownDialogs();
        tk::PushDialogAnswer(program_test::Answer(tk::AnswerOk));
        Command(command);
        std::vector<tk::ShownDialog> boxes;
        RunUntil([&] {
            for (tk::ShownDialog& d : tk::TakeShownDialogs()) boxes.push_back(std::move(d));
            return !boxes.empty() && shown();
        });
        return boxes.size() == 1 ? boxes[0].text : std::string();
    }
    // A folder for PATH holding only the programs written into it.
    std::string EmptyBin() {
        const std::string bin = scratch_.path + "/bin";
        fs::create_directories(bin);
        return bin;
    }
};

TEST_F(HelpWithoutInstallation, TheHelpTabSaysHowToChooseAnInstallation) {
    StartWith();
    ASSERT_TRUE(RunUntil([] {
        return tk::IsWebView(kHelpView) && !tk::WebViewIsLoading(kHelpView) &&
               tk::WebViewFind(kHelpView, "No language installation is chosen", true, false, true);
    }));
    EXPECT_TRUE(
        tk::WebViewFind(kHelpView, "Browse... at the end of the compiler box's list", true, false, true));
}

// Each command that needs an installation, or a page nobody set, says why it did nothing.
TEST_F(HelpWithoutInstallation, CommandsThatCannotWorkSayWhy) {
    StartWith();
    const struct {
        int command;
        const char* says;
    } cases[] = {
        {core::SWM_MenuHelp, "No language documentation found."},
        {core::SWM_ComWebsite, "No web page is set for this command."},
        {core::SWM_ComForums, "No web page is set for this command."},
        {core::SWM_RunMakedocs, "No language installation is chosen."},
        {core::SWM_Website, "Vostrel has no website yet."},
    };
    for (const auto& c : cases) {
        const std::string text = BoxOf(c.command);
        EXPECT_EQ(text.rfind(c.says, 0), 0u) << c.command << ": " << text;
    }
    // Help Contents also brings forward the tab that tells how to choose one.
    EXPECT_EQ(tk::GetWidgetState(kSidebar), kSidebarHelpTab);
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
}

// No opener on PATH, or one that gives up: the page the user asked for did not open,
// and the user hears why.
TEST_F(HelpWithoutInstallation, WithoutAnOpenerAWebPageSaysWhyItDidNotOpen) {
    StartWith("[Interface]\nCustomWebsite=https://example.com/lang\n");
    const std::string bin = EmptyBin();
    const testing_gui::ScopedSearchPath path(bin);
    const std::string expected = "Could not open the web page: no program to open it.";
    EXPECT_EQ(BoxOf(core::SWM_ComWebsite).rfind(expected, 0), 0u);

    // An opener that finds no program for the address ends with code 3.
    testfixture::WriteText(bin + "/xdg-open", "#!/bin/sh\nexit 3\n");
    fs::permissions(bin + "/xdg-open", fs::perms::owner_all);
    const std::string text = BoxOf(core::SWM_ComWebsite);
    EXPECT_EQ(text.rfind(expected, 0), 0u) << text;
    EXPECT_NE(text.find("https://example.com/lang"), std::string::npos) << text;
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
}

// Help > program version opens the program's own versions file, which lies beside the
// program in its build folder.
TEST_F(HelpWithoutInstallation, TheVersionCommandOpensTheProgramsVersionsFile) {
    const std::string programFolder = fs::path(VOSTREL_BINARY).parent_path().string() + "/";
    core::SettingsLocation().programFolderSource = [programFolder] { return programFolder; };
    WriteSettings("[Window]\nSidebarPanel=" + std::to_string(kSidebarCodeTab) + "\n");
    ASSERT_NO_FATAL_FAILURE(Start());
    Command(core::SWM_Versions);
    ASSERT_NE(editor::ActiveDocument(), nullptr);
    EXPECT_EQ(ActivePath(), programFolder + "versions.txt");
    const std::string text = editor::GetEditorText(editor::ActiveDocument()->editor);
    // It tells of the version the program is.
    EXPECT_NE(text.find(kVersionText), std::string::npos) << text.substr(0, 200);
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
}

// The find-in-help window takes the main menu's find keys and its Preferences key, and
// gives way to the find/replace window.
TEST_F(HelpTest, FindInHelpTakesTheFindKeysAndPreferencesAndGivesWayToFindReplace) {
    StartWithHelp(kSidebarHelpTab);
    ASSERT_TRUE(RunUntil([] { return Shows(kHelpView, "/home.html"); }));
    const std::string page = docs_ + "find.html";
    testfixture::WriteText(page, "<html><body><p>alpha beta Alpha gamma</p></body></html>");
    tk::PushDialogAnswer(OpenFileAnswer(page));
    ClickButton(kHelpOpenButton);
    ASSERT_TRUE(RunUntil([] { return Shows(kHelpView, "/find.html"); }));

    tk::SetWidgetFocus(kHelpView);
    tk::PostMenuChoice(kMainWindow, core::SWM_Find);
    ASSERT_TRUE(RunUntil([] { return Shown(kFindInHelpWindow); }));
    RunFor(kSettleMs);
    ASSERT_TRUE(tk::SimulateText("alpha"));
    auto selected = [] { return tk::WebViewSelectedText(kHelpView); };
    const int findNext = tk::KeyF1 + 2, findPrevious = tk::kShortcutShift | findNext;
    ASSERT_TRUE(tk::SimulateShortcut(findNext));
    ASSERT_TRUE(RunUntil([&] { return selected() == "alpha"; })) << selected();
    ASSERT_TRUE(tk::SimulateShortcut(findNext));
    ASSERT_TRUE(RunUntil([&] { return selected() == "Alpha"; })) << selected();
    ASSERT_TRUE(tk::SimulateShortcut(findPrevious));
    ASSERT_TRUE(RunUntil([&] { return selected() == "alpha"; })) << selected();

    // Preferences by its key there: the window goes, the settings window opens.
    const auto keys = tk::GetWindowShortcuts(kFindInHelpWindow);
    const auto preferences = std::find_if(
        keys.begin(), keys.end(), [](const auto& key) { return key.second == core::SWM_Preferences; });
    ASSERT_NE(preferences, keys.end());
    tk::PostMenuChoice(kFindInHelpWindow, preferences->second);
    ASSERT_TRUE(RunUntil([] { return settingswindow::IsSettingsOpen() && !Shown(kFindInHelpWindow); }));
    tk::PostMenuChoice(kSettingsWindow, core::SWM_Escape);
    ASSERT_TRUE(RunUntil([] { return !settingswindow::IsSettingsOpen(); }));

    // Find/Replace for a document closes it.
    tk::SetWidgetFocus(kHelpView);
    tk::PostMenuChoice(kMainWindow, core::SWM_Find);
    ASSERT_TRUE(RunUntil([] { return Shown(kFindInHelpWindow); }));
    tk::PostMenuChoice(kMainWindow, core::SWM_New);
    ASSERT_TRUE(RunUntil([] { return editor::ActiveDocument() != nullptr; }));
    tk::SetWidgetFocus(editor::ActiveDocument()->editor);
    tk::PostMenuChoice(kMainWindow, core::SWM_Find);
    ASSERT_TRUE(RunUntil([] { return Shown(kFindReplaceWindow); }));
    EXPECT_TRUE(RunUntil([] { return !Shown(kFindInHelpWindow); }));
    tk::TakeShownDialogs();
}

TEST_F(HelpTest, ThePopOutHelpWindowsPreferencesKeyOpensTheSettings) {
    StartWithHelp(kSidebarHelpTab);
    ASSERT_TRUE(RunUntil([] { return Shows(kHelpView, "/home.html"); }));
    ClickButton(kHelpPopOutButton);
    ASSERT_TRUE(RunUntil([] { return Shows(kHelpWindowView, "/home.html"); }));
    tk::SetActiveWindow(kHelpWindow);
    tk::SetWidgetFocus(kHelpWindowView);
    ASSERT_TRUE(RunUntil([] { return tk::GetActiveWindow() == kHelpWindow; }));
    // The key's command, as the window's shortcut table delivers it.
    const auto keys = tk::GetWindowShortcuts(kHelpWindow);
    ASSERT_TRUE(std::any_of(keys.begin(), keys.end(),
                            [](const auto& key) { return key.second == core::SWM_Preferences; }));
    tk::PostMenuChoice(kHelpWindow, core::SWM_Preferences);
    ASSERT_TRUE(RunUntil([] { return settingswindow::IsSettingsOpen(); }));
    tk::PostMenuChoice(kSettingsWindow, core::SWM_Escape);
    ASSERT_TRUE(RunUntil([] { return !settingswindow::IsSettingsOpen(); }));
    tk::TakeShownDialogs();
}

// A word chosen from the completion list shows its page; the documentation's words stay
// offered after an apply that rebuilds the keywords.
TEST_F(HelpTest, AChosenCompletionWordShowsItsPageAndHelpWordsOutliveAKeywordApply) {
    StartWithHelp(kSidebarHelpTab, "AutoCompleteHelp=1\n");
    ASSERT_TRUE(RunUntil([] { return Shows(kHelpView, "/home.html"); }));
    ASSERT_TRUE(HasCompletionWord("KEY_A"));

    tk::PostMenuChoice(kMainWindow, core::SWM_New);
    ASSERT_TRUE(RunUntil([] { return editor::ActiveDocument() != nullptr; }));
    const int editor = editor::ActiveDocument()->editor;
    tk::SetActiveWindow(kMainWindow);
    tk::SetWidgetFocus(editor);
    ASSERT_TRUE(RunUntil([&] { return tk::FocusedWidget() == editor; }));
    ASSERT_TRUE(tk::SimulateText("prin"));
    ASSERT_TRUE(RunUntil([&] { return editor::ActiveDocument()->lastAutoComplete == "Print"; }));
    ASSERT_TRUE(tk::SimulateShortcut(tk::KeyTab));
    ASSERT_TRUE(RunUntil([&] { return editor::GetEditorText(editor) == "Print"; }))
        << editor::GetEditorText(editor);
    EXPECT_TRUE(RunUntil([] {
        return EndsWith(GetHelpViewUrl(kHelpView), "/Modules/monkey.lang.html#Print");
    })) << GetHelpViewUrl(kHelpView);

    tk::PushDialogAnswer(program_test::Answer(tk::AnswerOk));
    OpenSettingsAt(settingswindow::kCustomKeywordsEntry);
    tk::SetWidgetText(settingswindow::kCustomKeywordsEntry, "Frobnicate");
    ApplyAndCloseSettings();
    EXPECT_TRUE(HasCompletionWord("Frobnicate"));
    EXPECT_TRUE(HasCompletionWord("KEY_A"));
    EXPECT_TRUE(HasCompletionWord("Print"));
    tk::TakeShownDialogs();
}

// Choosing another installation of the same style shows that installation's
// documentation, and its words replace the first one's.
TEST_F(HelpTest, AnotherInstallationOfTheSameStyleBringsItsOwnDocumentation) {
    StartWithHelp(kSidebarHelpTab);
    ASSERT_TRUE(RunUntil([] { return Shows(kHelpView, "/home.html"); }));
    ASSERT_TRUE(HasCompletionWord("KEY_A"));

    const fs::path second = fs::path(scratch_.path) / "second";
    fs::copy(fs::path(VOSTREL_SOURCE_DIR) / "tests/fixtures/help/install", second,
             fs::copy_options::recursive);
    fs::create_directories(second / "bin");
    testfixture::WriteText((second / "bin" / "transcc_linux").string(), "#!/bin/sh\n");
    fs::permissions(second / "bin" / "transcc_linux", fs::perms::owner_all);
    const std::string secondDocs = (second / "docs" / "Html").string() + "/";
    testfixture::WriteText(secondDocs + "index.txt", "SecondOnly:home.html#SecondOnly\n");
    testfixture::WriteText(secondDocs + "key codes.html", "");
    testfixture::WriteText(secondDocs + "Programming_key codes.html", "");

    OpenSettingsAt(settingswindow::kCompilerPathEntry);
    tk::SetWidgetText(settingswindow::kCompilerPathEntry, (second / "bin" / "transcc_linux").string());
    ApplyAndCloseSettings();
    EXPECT_TRUE(RunUntil([&] {
        return GetHelpViewUrl(kHelpView) == MakeHelpPageUrl(secondDocs + "home.html");
    })) << GetHelpViewUrl(kHelpView);
    EXPECT_TRUE(HasCompletionWord("SecondOnly"));
    EXPECT_FALSE(HasCompletionWord("KEY_A"));
    tk::TakeShownDialogs();
}

}  // namespace

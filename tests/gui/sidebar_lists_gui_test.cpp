// The sidebar's lists in the started program: the explorer, the projects and the code
// outline, driven by real clicks and keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "app/event_loop.h"
#include "controls/control_support.h"
#include "controls/path_bar.h"
#include "controls/tab_bar.h"
#include "core/settings.h"
#include "editor/document_open.h"
#include "editor/documents.h"
#include "editor/editor_language.h"
#include "editor/editor_text.h"
#include "editor/recent_files.h"
#include "logic/ids.h"
#include "logic/translations.h"
#include "mainwindow/document_chrome.h"
#include "mainwindow/explorer_panel.h"
#include "mainwindow/outline_panel.h"
#include "mainwindow/projects_panel.h"
#include "mainwindow/requesters.h"
#include "mainwindow/sidebar_panels.h"
#include "settingswindow/field_map.h"
#include "settingswindow/settings_numbers.h"
#include "settingswindow/settings_window.h"
#include "sidebar_gui_fixture.h"
#include "toolkit/canvas.h"
#include "toolkit/dialogs.h"
#include "toolkit/events.h"
#include "toolkit/fonts.h"
#include "toolkit/images.h"
#include "toolkit/painter.h"
#include "toolkit/shortcuts.h"
#include "toolkit/simulate.h"
#include "toolkit/toolkit.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace {

using namespace sidebar_test;
using namespace mainwindow;

std::string ActivePath() {
    const editor::EditorDocument* active = editor::ActiveDocument();
    return active ? active->path : std::string();
}

bool Exists(const std::string& path) {
    return fs::exists(path);
}

// The whole path the explorer's path bar holds (it may show less when narrow).
std::string PathBarPath() {
    const controls::PathBar* bar = controls::FindPathBar(kExplorerPathBar);
    return bar ? bar->fullText : std::string();
}

// ---- Explorer ----

class ExplorerTest : public SidebarTest {
  protected:
    void SetUp() override {
        SidebarTest::SetUp();
        root_ = folder_ + "/explore/";
        testfixture::WriteText(root_ + "a.monkey", "Function Main()\nEnd\n");
        testfixture::WriteText(root_ + "b.txt", "notes\n");
        testfixture::WriteText(root_ + "sub/c.monkey", "\n");
        WriteSettings("[Window]\nSidebarPanel=3\n[Session]\nBrowserPath=" + root_ + "\n");
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_TRUE(RunUntil([] { return RowTexts(Explorer().list).size() == 4; }));
        RunFor(kSettleMs);
    }
    // Runs a command of the explorer's menu for a path, as the menu leaves it.
    void RunMenuCommand(const std::string& path, int command) {
        Explorer().menuPath = path;
        tk::PostMenuChoice(kMainWindow, command);
        RunFor(kSettleMs);
    }
    std::string root_;
};

TEST_F(ExplorerTest, ADoubleClickOpensAFileAndEntersAFolder) {
    const controls::TreeListId list = Explorer().list;
    EXPECT_EQ(RowTexts(list), (std::vector<std::string>{"..", "sub", "a.monkey", "b.txt"}));
    EXPECT_EQ(PathBarPath(), folder_ + "/explore");

    ASSERT_TRUE(ClickRow(list, FindRow(list, "a.monkey"), true));
    ASSERT_TRUE(RunUntil([&] { return ActivePath() == root_ + "a.monkey"; })) << ActivePath();

    ASSERT_TRUE(ClickRow(list, FindRow(list, "sub"), true));
    ASSERT_TRUE(RunUntil([&] { return Explorer().folder == root_ + "sub/"; })) << Explorer().folder;
    EXPECT_EQ(RowTexts(list), (std::vector<std::string>{"..", "c.monkey"}));
    EXPECT_EQ(PathBarPath(), root_ + "sub");

    // The folder-up button leads back; the folder is kept for the next start.
    ASSERT_TRUE(tk::SimulateClickWidget(kExplorerUpButton));
    ASSERT_TRUE(RunUntil([&] { return Explorer().folder == root_; }));
    app::ExitProgram(0);
    EXPECT_NE(ReadSettings().find("BrowserPath=" + root_), std::string::npos);
}

// The pointer rests on a file's row; a file created meanwhile comes before it in the
// list: the highlight does not stay on the row number, which now shows the new file.
TEST_F(ExplorerTest, AFileListedBeforeTheHoveredOneLeavesNoHighlightOnIt) {
    const controls::TreeListId list = Explorer().list;
    const int hovered = FindRow(list, "b.txt");
    ASSERT_NE(HoverRowTooltip(list, hovered), kPointerNotOnRow);
    ASSERT_EQ(controls::GetTreeListHoveredRow(list), hovered);
    Requesters().onShown = [](const OpenRequester& r) {
        tk::SetWidgetText(r.entry, "a5.txt");
        tk::EventPost(tk::ToolkitEvent{tk::WidgetEvent, r.window, r.ok, tk::WidgetLeftClick, 0});
    };
    RunMenuCommand(root_, core::SWM_BroNewFile);
    Requesters().onShown = nullptr;
    ASSERT_EQ(FindRow(list, "a5.txt"), hovered);
    const int now = controls::GetTreeListHoveredRow(list);
    EXPECT_TRUE(now < 0 || RowTexts(list)[static_cast<std::size_t>(now)] == "b.txt")
        << "the highlight sits on " << RowTexts(list)[static_cast<std::size_t>(now)];
}

TEST_F(ExplorerTest, ADoubleClickOnTheParentRowGoesUp) {
    const controls::TreeListId list = Explorer().list;
    ASSERT_TRUE(ClickRow(list, FindRow(list, "sub"), true));
    ASSERT_TRUE(RunUntil([&] { return Explorer().folder == root_ + "sub/"; })) << Explorer().folder;
    RunFor(kSettleMs);
    ASSERT_EQ(FindRow(list, ".."), 0);
    ASSERT_TRUE(ClickRow(list, 0, true));
    ASSERT_TRUE(RunUntil([&] { return Explorer().folder == root_; })) << Explorer().folder;
    EXPECT_EQ(RowTexts(list), (std::vector<std::string>{"..", "sub", "a.monkey", "b.txt"}));
    EXPECT_EQ(PathBarPath(), folder_ + "/explore");
}

TEST_F(ExplorerTest, RenamingAnOpenFileRenamesItsDocument) {
    editor::OpenDocumentFiles({root_ + "a.monkey"}, false);
    ASSERT_EQ(ActivePath(), root_ + "a.monkey");
    tk::PushDialogAnswer(program_test::Answer(tk::AnswerOk));  // "File renamed."
    Requesters().onShown = [](const OpenRequester& r) {
        tk::SetWidgetText(r.entry, "renamed.monkey");
        tk::EventPost(tk::ToolkitEvent{tk::WidgetEvent, r.window, r.ok, tk::WidgetLeftClick, 0});
    };
    RunMenuCommand(root_ + "a.monkey", core::SWM_BroRename);
    Requesters().onShown = nullptr;
    EXPECT_TRUE(Exists(root_ + "renamed.monkey"));
    EXPECT_FALSE(Exists(root_ + "a.monkey"));
    EXPECT_EQ(ActivePath(), root_ + "renamed.monkey");
    EXPECT_EQ(editor::ActiveDocument()->name, "renamed.monkey");
    EXPECT_EQ(controls::GetTabText(kFileTabBar, controls::GetSelectedTabIndex(kFileTabBar)),
              "renamed.monkey");
    EXPECT_GE(FindRow(Explorer().list, "renamed.monkey"), 0);
    const auto shown = tk::TakeShownDialogs();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().text, "File renamed.");
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
}

// The open documents inside a renamed folder move with it: an unsaved edit stays and is
// saved at the new path, without a question about a moved file; a closed file's recent
// entry follows too.
TEST_F(ExplorerTest, RenamingAFolderCarriesItsOpenDocumentsAlong) {
    testfixture::WriteText(root_ + "sub/d.monkey", "' closed\n");
    editor::OpenDocumentFiles({root_ + "sub/d.monkey"}, false);
    Command(core::SWM_Close);
    ASSERT_EQ(editor::RecentFileAt(0), root_ + "sub/d.monkey");
    editor::OpenDocumentFiles({root_ + "sub/c.monkey"}, false);
    ASSERT_EQ(ActivePath(), root_ + "sub/c.monkey");
    tk::SetWidgetFocus(Editor());
    ASSERT_TRUE(tk::SimulateText("Edited"));
    ASSERT_TRUE(RunUntil([] { return Text().find("Edited") != std::string::npos; }));

    tk::PushDialogAnswer(program_test::Answer(tk::AnswerOk));  // "Folder renamed."
    Requesters().onShown = [](const OpenRequester& r) {
        tk::SetWidgetText(r.entry, "lib");
        tk::EventPost(tk::ToolkitEvent{tk::WidgetEvent, r.window, r.ok, tk::WidgetLeftClick, 0});
    };
    RunMenuCommand(root_ + "sub/", core::SWM_BroRename);
    Requesters().onShown = nullptr;
    ASSERT_TRUE(Exists(root_ + "lib/c.monkey"));
    EXPECT_FALSE(Exists(root_ + "sub"));
    EXPECT_EQ(ActivePath(), root_ + "lib/c.monkey");
    EXPECT_TRUE(editor::HasFlag(*Active(), editor::DocModified));
    const std::string tab = controls::GetTabText(kFileTabBar, controls::GetSelectedTabIndex(kFileTabBar));
    EXPECT_NE(tab.find("c.monkey"), std::string::npos) << tab;
    const std::vector<std::string>& recent = editor::RecentLists().files.paths;
    EXPECT_NE(std::find(recent.begin(), recent.end(), root_ + "lib/d.monkey"), recent.end());
    EXPECT_EQ(std::find(recent.begin(), recent.end(), root_ + "sub/d.monkey"), recent.end());
    const auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Folder renamed.");

    // The window losing and regaining the keyboard looks at the file again: it is there.
    tk::SetWidgetFocus(kFileTabBar);
    tk::SetWidgetFocus(Editor());
    Command(core::SWM_Save);
    EXPECT_EQ(testfixture::ReadText(root_ + "lib/c.monkey"), "Edited\n");
    EXPECT_FALSE(Exists(root_ + "sub/c.monkey"));
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
}

TEST_F(ExplorerTest, TheTrashAsksFirstAndAFailureIsReported) {
    const std::string file = root_ + "b.txt";
    tk::PushDialogAnswer(program_test::Answer(tk::AnswerNo));
    RunMenuCommand(file, core::SWM_BroDelete);
    EXPECT_TRUE(Exists(file));

    tk::PushDialogAnswer(program_test::Answer(tk::AnswerYes));
    RunMenuCommand(file, core::SWM_BroDelete);
    EXPECT_FALSE(Exists(file));
    EXPECT_EQ(FindRow(Explorer().list, "b.txt"), -1);
    tk::TakeShownDialogs();

    // A file system without a Trash: nothing is deleted for good, and the user hears so.
    const std::string unmovable = "/proc/self/status";
    tk::PushDialogAnswer(program_test::Answer(tk::AnswerYes));
    tk::PushDialogAnswer(program_test::Answer(tk::AnswerOk));
    RunMenuCommand(unmovable, core::SWM_BroDelete);
    EXPECT_TRUE(Exists(unmovable));
    const auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "Do you really want to delete the file 'status'?");
    EXPECT_EQ(shown[1].text, "Could not delete file!");
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
}

// ---- The explorer following the files opened ----

// A file opened through File > Open in another folder: without BrowserFollow the
// explorer stays; with it the explorer shows that folder (its path bar and rows) and
// keeps it for the next start. A file found open already moves it nowhere.
TEST_F(SidebarTest, TheExplorerFollowsAFileOpenedInAnotherFolder) {
    const std::string browsed = folder_ + "/browsed/";
    const std::string elsewhere = folder_ + "/elsewhere/";
    const std::string other = elsewhere + "other.monkey";
    testfixture::WriteText(browsed + "notes.txt", "1\n");
    testfixture::WriteText(other, "Function Main()\nEnd\n");
    testfixture::WriteText(elsewhere + "sibling.txt", "2\n");
    const std::vector<std::string> browsedRows{"..", "notes.txt"};
    const std::vector<std::string> elsewhereRows{"..", "other.monkey", "sibling.txt"};
    WriteSettings(
        "[Window]\nSidebarPanel=3\n[Interface]\nBrowserFollow=0\n[Session]\nRememberFiles=0\nBrowserPath=" +
        browsed + "\n");
    ASSERT_NO_FATAL_FAILURE(Start());
    const controls::TreeListId list = Explorer().list;
    ASSERT_TRUE(RunUntil([&] { return RowTexts(list) == browsedRows; }));
    const auto shows = [&](const std::string& folder, const std::vector<std::string>& rows) {
        EXPECT_EQ(Explorer().folder, folder);
        EXPECT_EQ(PathBarPath(), folder.substr(0, folder.size() - 1));
        EXPECT_EQ(RowTexts(list), rows);
    };

    tk::PushDialogAnswer(OpenFileAnswer(other));
    Command(core::SWM_Open);
    ASSERT_EQ(ActivePath(), other);
    shows(browsed, browsedRows);
    Command(core::SWM_Close);

    core::EditableSettings().BrowserFollow = true;
    tk::PushDialogAnswer(OpenFileAnswer(other));
    Command(core::SWM_Open);
    ASSERT_EQ(ActivePath(), other);
    shows(elsewhere, elsewhereRows);

    // The user browses back; opening the file again finds it open and leaves the explorer
    // where the user took it.
    ASSERT_TRUE(ClickRow(list, FindRow(list, ".."), true));
    ASSERT_TRUE(RunUntil([&] { return Explorer().folder == folder_ + "/"; })) << Explorer().folder;
    RunFor(kSettleMs);
    ASSERT_TRUE(ClickRow(list, FindRow(list, "browsed"), true));
    ASSERT_TRUE(RunUntil([&] { return Explorer().folder == browsed; })) << Explorer().folder;
    tk::PushDialogAnswer(OpenFileAnswer(other));
    Command(core::SWM_Open);
    EXPECT_EQ(Status(), "File already loaded.");
    shows(browsed, browsedRows);

    // Closed and opened again from the recent files: loaded, so followed.
    Command(core::SWM_Close);
    Command(core::SWM_RecentFirst);
    ASSERT_EQ(ActivePath(), other);
    shows(elsewhere, elsewhereRows);
    app::ExitProgram(0);
    EXPECT_NE(ReadSettings().find("\nBrowserPath=" + elsewhere + "\n"), std::string::npos) << ReadSettings();
}

// The files of a start, and of a session, are opened tab by tab over several passes, the
// shown one first: the explorer ends at the folder of the last file in their order, as if
// each had been opened in turn. A session that names an explorer folder that exists
// shows that one instead.
TEST_F(SidebarTest, AStartOrASessionLeavesTheExplorerAtItsLastFilesFolderOrTheSessionsOwn) {
    const std::string browsed = folder_ + "/browsed/";
    const std::string first = folder_ + "/first/", second = folder_ + "/second/", third = folder_ + "/third/";
    testfixture::WriteText(browsed + "notes.txt", "1\n");
    testfixture::WriteText(first + "a.monkey", "' a\n");
    testfixture::WriteText(second + "b.monkey", "' b\n");
    testfixture::WriteText(third + "c.monkey", "' c\n");
    WriteSettings("[Window]\nSidebarPanel=3\n[Session]\nRememberFiles=0\nBrowserPath=" + browsed + "\n");
    // The last file given is the one shown, and so the first opened.
    ASSERT_NO_FATAL_FAILURE(Start({first + "a.monkey", second + "b.monkey"}));
    ASSERT_EQ(editor::DocumentCount(), 2);
    ASSERT_EQ(ActivePath(), second + "b.monkey");
    EXPECT_EQ(Explorer().folder, second);
    EXPECT_EQ(PathBarPath(), folder_ + "/second");

    const std::string session = folder_ + "/work.vsesh";
    struct Case {
        const char* what;
        std::string explorerPath;
        std::string shown;
    } cases[] = {
        {"a folder that is gone", folder_ + "/gone/", third},
        {"the session's folder", browsed, browsed},
        {"no folder", "", third},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The third file is the active one, opened first; the fourth is open already then.
        testfixture::WriteText(
            session, "[Config]\nExplorerPath=" + c.explorerPath + "\n\n[File1]\nPath=" + first +
                         "a.monkey\n\n[File2]\nPath=" + second + "b.monkey\n\n[File3]\nPath=" + third +
                         "c.monkey\nActive=1\n\n" + "[File4]\nPath=" + second + "b.monkey\n");
        tk::PushDialogAnswer(OpenFileAnswer(session));
        Command(core::SWM_SessionOpen);
        ASSERT_EQ(editor::DocumentCount(), 3);
        ASSERT_EQ(ActivePath(), third + "c.monkey");
        EXPECT_EQ(Explorer().folder, c.shown);
    }
}

// ---- Opening files from the panels ----

// A double click on a file in the explorer or the projects list opens it as its type
// says: a picture with the desktop's opener, a text in the editor, a large file of a type
// nobody knows as the user answers. The opener on PATH is a stand-in that notes what it
// was given.
TEST_F(SidebarTest, ADoubleClickedFileOpensInTheEditorOrWithTheDesktopsOpenerByItsType) {
    constexpr std::size_t kShortLine = 1023;  // no question about a very long line
    const std::string files = folder_ + "/files/";
    const std::string bin = folder_ + "/bin";
    const std::string record = folder_ + "/opened.txt";
    testfixture::WriteText(files + "pic.png", "\x89PNG\r\n\x1A\n");
    testfixture::WriteText(files + "notes.txt", "notes\n");
    std::string large(static_cast<std::size_t>(editor::kLargeFileBytes) + 1, 'x');
    for (std::size_t i = kShortLine; i < large.size(); i += kShortLine + 1) large[i] = '\n';
    testfixture::WriteText(files + "big.dat", large);
    testfixture::WriteText(bin + "/xdg-open",
                           "#!/bin/sh\nPATH=/usr/bin:/bin\nprintf '%s\\n' \"$@\" >> '" + record + "'\n");
    fs::permissions(bin + "/xdg-open", fs::perms::owner_all);
    testing_gui::ScopedSearchPath searchPath(bin);
    WriteSettings("[Window]\nSidebarPanel=3\n[Projects]\nProject1=" + files + "\nExpand1=" + files + "|" +
                  files + "\n[Session]\nRememberFiles=0\nBrowserPath=" + files + "\n");
    ASSERT_NO_FATAL_FAILURE(Start());
    const controls::TreeListId explorer = Explorer().list, projects = Projects().list;
    ASSERT_TRUE(RunUntil([&] { return FindRow(explorer, "pic.png") >= 0; }));
    RunFor(kSettleMs);

    std::string handedOver;  // what the opener was given so far, a line each
    struct Case {
        controls::TreeListId list;
        int tab;
        const char* name;
        int answer;  // to the question about a large file; -1: no question
        bool inEditor;
    } cases[] = {
        {explorer, kSidebarExplorerTab, "pic.png", -1, false},
        {explorer, kSidebarExplorerTab, "notes.txt", -1, true},
        {explorer, kSidebarExplorerTab, "big.dat", tk::AnswerYes, false},
        {projects, kSidebarProjectsTab, "pic.png", -1, false},
        {projects, kSidebarProjectsTab, "big.dat", tk::AnswerNo, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in tab " + std::to_string(c.tab));
        const std::string path = files + c.name;
        ASSERT_TRUE(RunUntil([&] { return tk::SimulateClickPanelTab(kSidebar, c.tab); }));
        ASSERT_TRUE(
            RunUntil([&] { return tk::GetWidgetState(kSidebar) == c.tab && FindRow(c.list, c.name) >= 0; }));
        RunFor(kSettleMs);
        if (c.answer >= 0) tk::PushDialogAnswer(program_test::Answer(c.answer));
        ASSERT_TRUE(ClickRow(c.list, FindRow(c.list, c.name), true));
        if (c.inEditor) {
            ASSERT_TRUE(RunUntil([&] { return ActivePath() == path; })) << ActivePath();
        } else {
            handedOver += path + "\n";
            ASSERT_TRUE(RunUntil([&] { return program_test::ReadBytes(record) == handedOver; }))
                << program_test::ReadBytes(record);
            EXPECT_EQ(editor::FindDocumentByPath(path), nullptr);
        }
        const auto shown = tk::TakeShownDialogs();
        if (c.answer >= 0) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].text, "Would you like to open 'big.dat' outside of Vostrel?");
        } else {
            EXPECT_TRUE(shown.empty());
        }
    }
    EXPECT_EQ(program_test::ReadBytes(record), handedOver);
}

// ---- The periodic refresh of the lists ----

// Typing holds the periodic refresh of the projects and explorer lists back: a file made
// on disk shows once the interval has passed since the last key, not since the last
// refresh. The clock moves by hand beyond the real one, so no pause of a busy machine
// lets an interval pass early.
TEST_F(SidebarTest, TypingHoldsThePeriodicRefreshOfTheListsBack) {
    constexpr std::int64_t kIntervalMs = 600000;
    const std::string browsed = folder_ + "/browsed/";
    const std::string source = browsed + "typed.monkey";
    testfixture::WriteText(source, "' typed\n");
    const std::string every = std::to_string(kIntervalMs);
    WriteSettings("[Window]\nSidebarPanel=3\n[Interface]\nAutoComplete=0\n[Projects]\nUpdateTime1=" + every +
                  "\nUpdateTime2=" + every + "\n[Session]\nRememberFiles=0\nBrowserPath=" + browsed + "\n");
    ASSERT_NO_FATAL_FAILURE(Start({source}));
    const controls::TreeListId list = Explorer().list;
    ASSERT_TRUE(RunUntil([&] { return FindRow(list, "typed.monkey") >= 0; }));
    // No row under the mouse: a hovered row holds the refresh back too.
    ASSERT_TRUE(tk::SimulateMouseOverWidget(kFileTabBar));
    ASSERT_TRUE(RunUntil([&] {
        return controls::GetTreeListHoveredRow(list) < 0 &&
               controls::GetTreeListHoveredRow(Projects().list) < 0;
    }));

    std::int64_t added = 0;
    testing_gui::RunClockAhead(added);
    // Some idle passes of the program, where the refresh is decided.
    const auto runIdlePasses = [] {
        const long passes = app::IdlePassCount();
        return RunUntil([&] { return app::IdlePassCount() >= passes + 3; });
    };
    testfixture::WriteText(browsed + "made.txt", "new\n");

    added += kIntervalMs * 3 / 4;
    tk::SetWidgetFocus(Editor());
    ASSERT_TRUE(tk::SimulateText("x"));
    ASSERT_TRUE(RunUntil([] { return Text() == "x' typed\n"; })) << Text();
    ASSERT_TRUE(runIdlePasses());
    // Past the interval since the last refresh, half of it since the key.
    added += kIntervalMs / 2;
    ASSERT_TRUE(runIdlePasses());
    EXPECT_EQ(FindRow(list, "made.txt"), -1);
    // A caret move is editing too.
    ASSERT_TRUE(tk::SimulateShortcut(tk::KeyEnd));
    ASSERT_TRUE(RunUntil([] { return editor::GetEditorCaret(Editor()) > 1; }));
    ASSERT_TRUE(runIdlePasses());
    added += kIntervalMs * 3 / 4;
    ASSERT_TRUE(runIdlePasses());
    EXPECT_EQ(FindRow(list, "made.txt"), -1);

    added += kIntervalMs;
    EXPECT_TRUE(RunUntil([&] { return FindRow(list, "made.txt") >= 0; }));
    tk::SetClockForTests(nullptr);
}

// ---- Projects ----

TEST_F(SidebarTest, AProjectFolderIsListedWhenItIsExpanded) {
    const std::string project = folder_ + "/game/";
    testfixture::WriteText(project + "main.monkey", "Function Main()\nEnd\n");
    testfixture::WriteText(project + "data/level.txt", "1\n");
    WriteSettings("[Window]\nSidebarPanel=2\n[Projects]\nProject1=" + project + "\n");
    ASSERT_NO_FATAL_FAILURE(Start());
    const controls::TreeListId list = Projects().list;
    const std::string add = core::Translate("Sidebar.AddProject");
    // Not read beyond its first entry until expanded: a placeholder row.
    ASSERT_TRUE(RunUntil([&] { return RowTexts(list).size() == 3; }));
    EXPECT_EQ(RowTexts(list), (std::vector<std::string>{"game", "\xE2\x80\xA6", add}));
    RunFor(kSettleMs);

    ASSERT_TRUE(ClickRow(list, 0, false, true));
    ASSERT_TRUE(RunUntil([&] { return RowTexts(list).size() == 5; })) << RowTexts(list).size();
    EXPECT_EQ(RowTexts(list), (std::vector<std::string>{"game", "data", "\xE2\x80\xA6", "main.monkey", add}));

    ASSERT_TRUE(ClickRow(list, FindRow(list, "main.monkey"), true));
    ASSERT_TRUE(RunUntil([&] { return ActivePath() == project + "main.monkey"; })) << ActivePath();

    // The expanded folder is remembered for the next start.
    app::ExitProgram(0);
    EXPECT_NE(ReadSettings().find("Expand1=" + project + "|" + project), std::string::npos) << ReadSettings();
}

// The lists are read from the disk again at the refresh interval: a refresh that finds
// nothing new draws no row of either list; a new file in an expanded project folder
// shows, drawn with the row it pushed down and nothing else.
TEST_F(SidebarTest, ARefreshDrawsOnlyWhatChangedOnDisk) {
    constexpr int kRefreshMs = 150;
    const std::string project = folder_ + "/game/";
    const std::string browsed = folder_ + "/browsed/";
    testfixture::WriteText(project + "main.monkey", "Function Main()\nEnd\n");
    testfixture::WriteText(project + "data/level.txt", "1\n");
    testfixture::WriteText(browsed + "notes.txt", "1\n");
    const std::string every = std::to_string(kRefreshMs);
    WriteSettings("[Window]\nSidebarPanel=2\n[Projects]\nUpdateTime1=" + every + "\nUpdateTime2=" + every +
                  "\nProject1=" + project + "\nExpand1=" + project + "|" + project +
                  "\n[Session]\nBrowserPath=" + browsed + "\n");
    ASSERT_NO_FATAL_FAILURE(Start());
    const controls::TreeListId projects = Projects().list, explorer = Explorer().list;
    ASSERT_TRUE(RunUntil([&] {
        return FindRow(projects, "main.monkey") >= 0 && FindRow(explorer, "notes.txt") >= 0;
    })) << RowTexts(projects).size();
    // A row under the mouse holds the refresh back.
    ASSERT_TRUE(tk::SimulateMouseOverWidget(kFileTabBar));
    RunFor(kSettleMs);
    const controls::TreeListGadget& shown = *controls::FindTreeList(projects);
    const controls::TreeListGadget& browsing = *controls::FindTreeList(explorer);
    const std::int64_t projectPasses = shown.paintPasses, explorerPasses = browsing.paintPasses;
    const std::int64_t projectRows = shown.rowsDrawn, explorerRows = browsing.rowsDrawn;

    const std::int64_t from = SidebarRefresh().lastRefresh;
    ASSERT_TRUE(RunUntil([&] { return SidebarRefresh().lastRefresh >= from + 3 * kRefreshMs; }));
    EXPECT_EQ(shown.paintPasses, projectPasses);
    EXPECT_EQ(shown.rowsDrawn, projectRows);
    EXPECT_EQ(browsing.paintPasses, explorerPasses);
    EXPECT_EQ(browsing.rowsDrawn, explorerRows);

    const std::vector<std::string> before = RowTexts(projects);
    testfixture::WriteText(project + "zeta.txt", "new\n");
    ASSERT_TRUE(RunUntil([&] { return FindRow(projects, "zeta.txt") >= 0; }));
    EXPECT_EQ(FindRow(projects, "zeta.txt"), FindRow(projects, "main.monkey") + 1);
    EXPECT_EQ(RowTexts(projects).size(), before.size() + 1);
    EXPECT_EQ(RowTexts(projects).back(), before.back());  // the add row, pushed down
    EXPECT_EQ(shown.rowsDrawn - projectRows, 2);
    EXPECT_EQ(browsing.rowsDrawn, explorerRows);
}

// ---- Code outline ----

class OutlineTest : public SidebarTest {
  protected:
    void StartWith(const std::string& text, const std::string& interfaceKeys = "") {
        source_ = folder_ + "/shapes.monkey";
        testfixture::WriteText(source_, text);
        WriteSettings("[Window]\nSidebarPanel=1\n[Interface]\nLexerUpdateTime=100\n" + interfaceKeys);
        ASSERT_NO_FATAL_FAILURE(Start({source_}));
        ASSERT_EQ(ActivePath(), source_);
        list_ = ActiveOutline();
    }
    std::int64_t RowLine(int row) const {
        return controls::GetTreeListRowAttribute(list_, row, controls::TreeRowUserData);
    }
    bool Collapsed(int row) const {
        return controls::GetTreeListRowAttribute(list_, row, controls::TreeRowCollapsedState) != 0;
    }
    int CaretLine() const {
        const int editor = editor::ActiveDocument()->editor;
        std::string before = editor::GetEditorRange(editor, 0, editor::GetEditorCaret(editor));
        return static_cast<int>(std::count(before.begin(), before.end(), '\n'));
    }
    std::string source_;
    controls::TreeListId list_ = 0;
};

constexpr const char* kShapes =
    "Strict\n"
    "\n"
    "Class Shape\n"
    "\tField x:Int\n"
    "\tMethod Draw:Void()\n"
    "\tEnd\n"
    "End\n"
    "\n"
    "Function Main()\n"
    "End\n";

TEST_F(OutlineTest, ShowsClassesAndFunctionsAndAClickJumpsToTheLine) {
    StartWith(kShapes, "TreeCompact=0\n");
    ASSERT_TRUE(RunUntil([&] { return RowTexts(list_).size() == 5; })) << RowTexts(list_).size();
    EXPECT_EQ(RowTexts(list_), (std::vector<std::string>{"", "Shape", "Draw : Void()", "Main ()", ""}));
    EXPECT_EQ(controls::GetTreeListRowAttribute(list_, 2, controls::TreeRowLevel), 1);
    EXPECT_EQ(RowLine(3), 8);
    RunFor(kSettleMs);

    ASSERT_TRUE(ClickRow(list_, FindRow(list_, "Main ()")));
    ASSERT_TRUE(RunUntil([&] { return CaretLine() == 8; })) << CaretLine();
    EXPECT_EQ(tk::FocusedWidget(), editor::ActiveDocument()->editor);
    ASSERT_TRUE(ClickRow(list_, 4));  // the bottom row: the last line
    ASSERT_TRUE(RunUntil([&] { return CaretLine() == 10; })) << CaretLine();

    // Compact rows: the name, with the line as the tooltip.
    tk::PostMenuChoice(kMainWindow, core::SWM_TreeCompact);
    ASSERT_TRUE(RunUntil([&] { return FindRow(list_, "Draw") == 2; }));
    EXPECT_EQ(controls::GetTreeListRowText(list_, 2, controls::TreeRowTooltip), "Method Draw:Void()");
    // Functions switched off by their category.
    tk::PostMenuChoice(kMainWindow, core::SWM_TreeFunctions);
    ASSERT_TRUE(RunUntil([&] { return FindRow(list_, "Main") < 0; }));
    EXPECT_EQ(RowTexts(list_), (std::vector<std::string>{"", "Shape", "Draw", ""}));
}

// A newcomer clicked a row, then typed: the key went in at the line, the line stayed.
TEST_F(OutlineTest, AKeyTypedAfterAClickOnARowIsInsertedWithoutReplacingTheLine) {
    StartWith(kShapes, "TreeCompact=0\n");
    ASSERT_TRUE(RunUntil([&] { return FindRow(list_, "Main ()") >= 0; }));
    RunFor(kSettleMs);
    const int editor = editor::ActiveDocument()->editor;
    ASSERT_TRUE(ClickRow(list_, FindRow(list_, "Main ()")));
    ASSERT_TRUE(RunUntil([&] { return CaretLine() == 8 && tk::FocusedWidget() == editor; }));
    // The line may show selected for a moment, never longer.
    ASSERT_TRUE(RunUntil([&] { return editor::GetEditorSelectionText(editor).empty(); }))
        << editor::GetEditorSelectionText(editor);
    ASSERT_TRUE(tk::SimulateText("x"));
    ASSERT_TRUE(
        RunUntil([&] { return editor::GetEditorText(editor).size() == std::string(kShapes).size() + 1; }));
    EXPECT_NE(editor::GetEditorText(editor).find("Function Main()"), std::string::npos);
}

// Switching ExpandClasses in the settings window takes effect on the open outline.
TEST_F(OutlineTest, ApplyingExpandClassesOffCollapsesTheOpenOutlinesClasses) {
    StartWith(kShapes, "ExpandClasses=1\n");
    ASSERT_TRUE(RunUntil([&] { return FindRow(list_, "Shape") == 1 && RowTexts(list_).size() == 5; }));
    RunFor(kSettleMs);
    ASSERT_FALSE(Collapsed(1));

    tk::PushDialogAnswer(program_test::Answer(tk::AnswerOk));  // no compiler: warned once
    tk::PostMenuChoice(kMainWindow,
                       core::SWM_PrefsFirst + settingswindow::PageOfField(settingswindow::kExpandClassesBox));
    ASSERT_TRUE(RunUntil([] { return settingswindow::IsSettingsOpen(); }));
    RunFor(kSettleMs);
    ASSERT_EQ(tk::GetWidgetState(settingswindow::kExpandClassesBox), 1);
    tk::SetWidgetState(settingswindow::kExpandClassesBox, 0);
    tk::PostMenuChoice(kSettingsWindow, core::SWM_CtrlEnter);  // Apply
    ASSERT_TRUE(RunUntil([] { return !core::CurrentSettings().ExpandClasses; }));
    EXPECT_TRUE(RunUntil([&] { return Collapsed(FindRow(list_, "Shape")); }));
    tk::PostMenuChoice(kSettingsWindow, core::SWM_Escape);
    ASSERT_TRUE(RunUntil([] { return !settingswindow::IsSettingsOpen(); }));
    tk::TakeShownDialogs();
}

TEST_F(OutlineTest, ACollapsedClassStaysCollapsedWhenALineIsInsertedAboveIt) {
    StartWith(kShapes);
    ASSERT_TRUE(RunUntil([&] { return FindRow(list_, "Shape") == 1 && RowTexts(list_).size() == 5; }));
    RunFor(kSettleMs);
    ASSERT_FALSE(Collapsed(1));
    ASSERT_TRUE(ClickRow(list_, 1, false, true));
    ASSERT_TRUE(RunUntil([&] { return Collapsed(1); }));

    // A line typed above the class: the outline is parsed again and the class moves down.
    tk::SetWidgetFocus(editor::ActiveDocument()->editor);
    ASSERT_TRUE(tk::SimulateShortcut(tk::KeyHome | tk::kShortcutCtrl));
    ASSERT_TRUE(tk::SimulateText("Import mojo"));
    ASSERT_TRUE(tk::SimulateShortcut(tk::KeyReturn));
    ASSERT_TRUE(RunUntil([&] { return RowLine(FindRow(list_, "Shape")) == 3; })) << RowLine(1);
    EXPECT_TRUE(Collapsed(FindRow(list_, "Shape")));
    EXPECT_EQ(RowLine(FindRow(list_, "Main")), 9);
}

// A class nested in another: its row stands under the outer class's row, and the outer
// class's methods after it under the outer class again, also once a method is typed in
// after it. Collapsing the nested class hides its own members only; collapsing the
// outer class hides all of its members.
TEST_F(OutlineTest, TheOuterClassesMethodsAfterANestedClassStandUnderIt) {
    StartWith(
        "Class Outer\n"
        "\tMethod First()\n"
        "\tEnd\n"
        "\tClass Inner\n"
        "\t\tMethod Deep()\n"
        "\t\tEnd\n"
        "\tEnd Class\n"
        "\tMethod Later()\n"
        "\tEnd\n"
        "End\n"
        "Function Main()\n"
        "End\n",
        "TreeCompact=0\nExpandClasses=1\nAutoComplete=0\nAutoIndent=0\nAutoCase=0\n");
    const auto levels = [&] {
        std::vector<std::int64_t> out;
        for (int row = 0; row < controls::CountTreeListRows(list_); ++row)
            out.push_back(controls::GetTreeListRowAttribute(list_, row, controls::TreeRowLevel));
        return out;
    };
    const auto shown = [&](int row) {
        return controls::FindTreeList(list_)->rows[static_cast<std::size_t>(row)].visibleIndex >= 0;
    };
    ASSERT_TRUE(RunUntil([&] {
        return RowTexts(list_) == std::vector<std::string>{"",        "Outer",    "First ()", "Inner",
                                                           "Deep ()", "Later ()", "Main ()",  ""};
    })) << RowTexts(list_).size();
    EXPECT_EQ(levels(), (std::vector<std::int64_t>{0, 0, 1, 1, 2, 1, 0, 0}));
    RunFor(kSettleMs);

    // A method typed in after the nested class, where Later starts.
    tk::SetWidgetFocus(editor::ActiveDocument()->editor);
    ASSERT_TRUE(tk::SimulateShortcut(tk::KeyHome | tk::kShortcutCtrl));
    for (int line = 0; line < 7; ++line) ASSERT_TRUE(tk::SimulateShortcut(tk::KeyDown));
    // The Return key is a command the window handles in its turn: the next text waits.
    const auto typed = [&](const std::string& text) {
        return editor::GetEditorText(editor::ActiveDocument()->editor).find(text) != std::string::npos;
    };
    ASSERT_TRUE(tk::SimulateText("Method Added()"));
    ASSERT_TRUE(tk::SimulateShortcut(tk::KeyReturn));
    ASSERT_TRUE(RunUntil([&] { return typed("Method Added()\n"); }));
    ASSERT_TRUE(tk::SimulateText("End"));
    ASSERT_TRUE(tk::SimulateShortcut(tk::KeyReturn));
    ASSERT_TRUE(RunUntil([&] { return typed("Method Added()\nEnd\n"); }));
    ASSERT_TRUE(RunUntil([&] { return FindRow(list_, "Added ()") == 5; }))
        << testing::PrintToString(RowTexts(list_));
    EXPECT_EQ(levels(), (std::vector<std::int64_t>{0, 0, 1, 1, 2, 1, 1, 0, 0}));
    EXPECT_EQ(RowLine(5), 7);
    RunFor(kSettleMs);

    ASSERT_TRUE(ClickRow(list_, FindRow(list_, "Inner"), false, true));
    ASSERT_TRUE(RunUntil([&] { return Collapsed(3); }));
    EXPECT_FALSE(shown(4));  // Deep
    EXPECT_TRUE(shown(5));   // Added
    EXPECT_TRUE(shown(6));   // Later
    ASSERT_TRUE(ClickRow(list_, FindRow(list_, "Outer"), false, true));
    ASSERT_TRUE(RunUntil([&] { return Collapsed(1); }));
    for (int row = 2; row <= 6; ++row) EXPECT_FALSE(shown(row)) << row;
    EXPECT_TRUE(shown(7));  // Main
}

TEST_F(OutlineTest, ALargeOutlineFillsOverIdlePassesAndARefillWritesTheChangedRows) {
    constexpr int kClasses = 3000;
    std::string text = "Strict\n";
    for (int i = 0; i < kClasses; ++i)
        text += "Class C" + std::to_string(i) + "\n\tMethod M:Void()\n\tEnd\nEnd\n";
    // The large file is opened once the window stands and shows an outline: what its list
    // draws then is the fill's doing, not the window being laid out while the start-up
    // is slow.
    StartWith(kShapes);
    ASSERT_TRUE(RunUntil([&] { return RowTexts(list_).size() == 5; }));
    RunQueued();
    const std::string large = folder_ + "/large.monkey";
    testfixture::WriteText(large, text);
    editor::OpenDocumentFiles({large}, false);
    ASSERT_EQ(ActivePath(), large);
    list_ = ActiveOutline();
    const std::size_t rows = 2 + 2 * kClasses;
    ASSERT_TRUE(RunUntil(
        [&] { return RowTexts(list_).size() == rows && !IsOutlineFilling(editor::ActiveDocument()->id); }));
    EXPECT_EQ(RowTexts(list_)[rows - 3], "C2999");
    EXPECT_EQ(RowLine(static_cast<int>(rows - 2)), 4 * (kClasses - 1) + 2);
    // The parts after the first add rows below the page: the page is drawn for the first
    // part and once more at most (the scroll bar taking its room), not once per part.
    const controls::TreeListGadget& shown = *controls::FindTreeList(list_);
    EXPECT_LE(shown.rowsDrawn, 2 * (shown.rowsPerPage + 1));
    const std::int64_t drawn = shown.rowsDrawn;

    // The parse the lexer timer asks for after the load has come and gone: the program
    // is at rest before the edit.
    editor::EditorDocument* document = editor::ActiveDocument();
    const auto atRest = [&] {
        return !editor::HasPendingParse(document->pendingParse) && !IsOutlineFilling(document->id);
    };
    ASSERT_TRUE(RunUntil(atRest));

    // One class renamed in the middle: the refill measures only that row's text again.
    int measured = 0;
    controls::Hooks().textWidth = [&](int font, const std::string& t) {
        const bool outlineRow =
            t == "M" || t == "Renamed" || (t.size() > 1 && t[0] == 'C' && std::isdigit(t[1]));
        if (outlineRow) ++measured;
        return tk::MeasureTextWidth(font, t);
    };
    const int at = static_cast<int>(text.find("Class C1500\n")) + 6;
    editor::ReplaceEditorRange(document->editor, at, at + 5, "Renamed");
    editor::ParseSourceOutline(document);
    ASSERT_TRUE(RunUntil(atRest));
    controls::ResetControlHooks();
    EXPECT_EQ(RowTexts(list_)[1 + 2 * 1500], "Renamed");
    EXPECT_EQ(measured, 1);
    EXPECT_EQ(shown.rowsDrawn, drawn);  // the renamed row is far below the page
}

// Each part of a large fill lays out the rows it adds, not every row before them too: a
// fill laying the whole list out after each part costs the square of its rows (a source
// of hundreds of thousands of functions kept the program busy for minutes).
TEST_F(OutlineTest, EachPartOfALargeFillLaysOutOnlyTheRowsItAdds) {
    constexpr int kFunctions = 12000;
    constexpr std::int64_t kLaidOutPerRowAtMost = 4;
    std::string text = "Strict\n";
    for (int i = 0; i < kFunctions; ++i)
        text += "Function F" + std::to_string(i) + ":Int(a:Int)\n\tReturn a\nEnd\n";
    StartWith(kShapes);
    ASSERT_TRUE(RunUntil([&] { return RowTexts(list_).size() == 5; }));
    RunQueued();
    const std::string large = folder_ + "/functions.monkey";
    testfixture::WriteText(large, text);
    editor::OpenDocumentFiles({large}, false);
    ASSERT_EQ(ActivePath(), large);
    list_ = ActiveOutline();
    const controls::TreeListGadget* list = controls::FindTreeList(list_);
    ASSERT_NE(list, nullptr);
    // Every pass of the loop that added rows: the rows it laid out, against those it added.
    int parts = 0;
    std::size_t rows = list->rows.size();
    std::int64_t laidOut = list->rowsLaidOut;
    const editor::DocumentId id = editor::ActiveDocument()->id;
    ASSERT_TRUE(RunUntil([&] {
        if (list->rows.size() > rows) {
            const auto added = static_cast<std::int64_t>(list->rows.size() - rows);
            EXPECT_LE(list->rowsLaidOut - laidOut, kLaidOutPerRowAtMost * added)
                << "part " << parts << ": " << added << " rows added to " << rows;
            ++parts;
        }
        rows = list->rows.size();
        laidOut = list->rowsLaidOut;
        return !IsOutlineFilling(id);
    }));
    EXPECT_EQ(RowTexts(list_).size(), static_cast<std::size_t>(2 + kFunctions));
    EXPECT_GT(parts, 5);  // the fill came in parts, the later ones after many rows
}

// After a pause in typing only the edited lines are parsed again; the rows stand when
// no entry changed, moved or sits on an edited line, and are written again otherwise.
TEST_F(OutlineTest, TypingRewritesTheRowOfAnEditedDeclarationLineOnly) {
    constexpr int kClasses = 600;  // far more lines than a reparse starts from
    constexpr int kEdited = 300;
    std::string text = "Strict\n";
    for (int i = 0; i < kClasses; ++i)
        text += "Class C" + std::to_string(i) + "\n\t' note\n\tMethod M:Void()\n\tEnd\nEnd\n";
    StartWith(text, "TreeCompact=0\n");
    const std::size_t rows = 2 + 2 * kClasses;
    editor::EditorDocument* document = editor::ActiveDocument();
    ASSERT_TRUE(RunUntil([&] { return RowTexts(list_).size() == rows && !IsOutlineFilling(document->id); }));
    const std::vector<std::string> before = RowTexts(list_);
    const int methodRow = 2 + 2 * kEdited;
    const std::size_t classAt = text.find("Class C" + std::to_string(kEdited) + "\n");
    tk::SetWidgetFocus(document->editor);
    const auto typeAt = [&](std::size_t at, const std::string& typed) {
        editor::SetEditorAnchor(document->editor, static_cast<int>(at));
        editor::SetEditorCaret(document->editor, static_cast<int>(at));
        ASSERT_TRUE(tk::SimulateText(typed));
        ASSERT_TRUE(RunUntil(
            [&] { return editor::GetEditorLength(document->editor) > static_cast<int>(text.size()); }));
        text = editor::GetEditorText(document->editor);
        ASSERT_TRUE(RunUntil([&] { return !editor::HasPendingParse(document->pendingParse); }));
        RunFor(kSettleMs);
    };
    // In a comment line: nothing of the outline changes.
    typeAt(text.find("' note", classAt) + 6, "s");
    EXPECT_EQ(RowTexts(list_), before);
    // In the method's line: its row shows the line as it is now, the others stand.
    typeAt(text.find("Void", classAt) + 4, "x");
    std::vector<std::string> after = before;
    after[static_cast<std::size_t>(methodRow)] = RowTexts(list_)[static_cast<std::size_t>(methodRow)];
    EXPECT_NE(after[static_cast<std::size_t>(methodRow)].find("Voidx"), std::string::npos)
        << after[static_cast<std::size_t>(methodRow)];
    EXPECT_EQ(RowTexts(list_), after);
    EXPECT_EQ(RowLine(methodRow), 3 + 5 * kEdited);
}

// What a refill starts from: the collapsed state of each row shown and the memory of the
// rows the user switched.
struct OutlineStart {
    std::vector<bool> shown;
    mainwindow::OutlineExpansionList memory;
};

OutlineStart TakeOutlineStart(controls::TreeListId list) {
    OutlineStart start;
    for (int row = 0; row < controls::CountTreeListRows(list); ++row)
        start.shown.push_back(controls::GetTreeListRowAttribute(list, row, controls::TreeRowCollapsedState) !=
                              0);
    start.memory = mainwindow::OutlinePanel().memory;
    return start;
}

// Line `line` (0-based) of `text`, without its line end.
std::string LineOfText(const std::string& text, int line) {
    std::size_t from = 0;
    for (int i = 0; i < line; ++i) {
        from = text.find('\n', from);
        if (from == std::string::npos) return "";
        ++from;
    }
    return text.substr(from, text.find('\n', from) - from);
}

// The tooltip a chosen row shows: its line of `text` as the outline shows lines, or its own.
std::string ChosenRowTooltip(const mainwindow::OutlineRow& row, const std::string& text) {
    if (!row.tooltipKey.empty()) return core::Translate(row.tooltipKey);
    return row.lineTooltip ? mainwindow::GetOutlineLineText(LineOfText(text, row.line)) : "";
}

// Every row as one whole choice from `start` gives it.
std::vector<std::string> WholeFillRows(editor::EditorDocument& document, OutlineStart start) {
    const auto& settings = core::CurrentSettings();
    mainwindow::OutlineOptions options;
    options.categories = settings.TreeCategories;
    options.compact = settings.TreeCompact;
    options.expandClasses = settings.ExpandClasses;
    options.expandInterfaces = settings.ExpandInterfaces;
    std::vector<std::string> out;
    const std::string text = editor::GetEditorText(document.editor);
    for (const auto& row :
         mainwindow::ChooseOutlineRows(editor::OutlineEntries(), static_cast<int>(document.id), text, options,
                                       start.shown, start.memory))
        out.push_back(std::to_string(row.level) + "|" + row.text + "|" + std::to_string(row.line) + "|" +
                      (row.collapsed ? "collapsed" : "expanded") + "|" + ChosenRowTooltip(row, text));
    return out;
}

// Every row as a full refill of the list from its own state would write it.
std::vector<std::string> FullRefillRows(editor::EditorDocument& document) {
    return WholeFillRows(document, TakeOutlineStart(mainwindow::DocumentOutline(document.id)));
}

std::vector<std::string> ShownRows(controls::TreeListId list) {
    std::vector<std::string> out;
    for (int row = 0; row < controls::CountTreeListRows(list); ++row) {
        using namespace controls;
        out.push_back(
            std::to_string(GetTreeListRowAttribute(list, row, TreeRowLevel)) + "|" +
            GetTreeListRowText(list, row, TreeRowText) + "|" +
            std::to_string(GetTreeListRowAttribute(list, row, TreeRowUserData)) + "|" +
            (GetTreeListRowAttribute(list, row, TreeRowCollapsedState) != 0 ? "collapsed" : "expanded") +
            "|" + GetTreeListRowText(list, row, TreeRowTooltip));
    }
    return out;
}

// In a large outline the rows are chosen and written a part at a time after each pause
// in typing; what the list shows in the end is what a full refill gives, and a class the
// user collapsed stays collapsed as rows come and go above it.
TEST_F(OutlineTest, TypingInALargeOutlineLeavesTheRowsAFullRefillWouldWrite) {
    constexpr int kClasses = 4000;
    std::string text = "Strict\n";
    for (int i = 0; i < kClasses; ++i)
        text += "Class C" + std::to_string(i) + "\n\t' note\n\tMethod M:Void()\n\tEnd\nEnd\n";
    StartWith(text, "TreeCompact=0\n");
    editor::EditorDocument* document = editor::ActiveDocument();
    const std::size_t rows = 2 + 2 * kClasses;
    ASSERT_TRUE(RunUntil([&] { return RowTexts(list_).size() == rows && !IsOutlineFilling(document->id); }));
    RunFor(kSettleMs);
    const bool collapsedAtFirst = Collapsed(3);
    ASSERT_TRUE(ClickRow(list_, 3, false, true));  // the second class, switched by the user
    ASSERT_TRUE(RunUntil([&] { return Collapsed(3) != collapsedAtFirst; }));

    tk::SetWidgetFocus(document->editor);
    // Each line of `typed` ends with Return.
    const auto typeAt = [&](std::size_t at, const std::string& typed) {
        editor::SetEditorAnchor(document->editor, static_cast<int>(at));
        editor::SetEditorCaret(document->editor, static_cast<int>(at));
        const int length = editor::GetEditorLength(document->editor);
        for (std::size_t from = 0; from < typed.size();) {
            const std::size_t end = std::min(typed.find('\n', from), typed.size());
            if (end > from) {
                const int before = editor::GetEditorLength(document->editor);
                ASSERT_TRUE(tk::SimulateText(typed.substr(from, end - from)));
                ASSERT_TRUE(RunUntil([&] {
                    return editor::GetEditorLength(document->editor) >= before + static_cast<int>(end - from);
                }));
                RunFor(kSettleMs);
            }
            if (end < typed.size()) {
                const int before = editor::GetEditorLength(document->editor);
                ASSERT_TRUE(tk::SimulateShortcut(tk::KeyReturn));
                ASSERT_TRUE(RunUntil([&] { return editor::GetEditorLength(document->editor) > before; }));
            }
            from = end + 1;
        }
        ASSERT_TRUE(RunUntil([&] { return editor::GetEditorLength(document->editor) > length; }));
        RunFor(kSettleMs);
        ASSERT_TRUE(RunUntil([&] {
            return !editor::HasPendingParse(document->pendingParse) && !IsOutlineFilling(document->id);
        }));
        text = editor::GetEditorText(document->editor);
    };
    struct Edit {
        const char* what;
        std::string after;  // typed after the first place this text is found (last: `fromEnd`)
        bool fromEnd;
        std::string typed;
    } edits[] = {
        {"a line in the middle", "End\nClass C2000\n", false, "\n"},
        {"a class renamed", "Class C2500", false, "x"},
        {"a function above all", "Strict\n", false, "Function Top()\nEnd\n"},
        {"a method in the last class", "\tEnd\n", true, "Method Late()\n"},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        const std::size_t at = edit.fromEnd ? text.rfind(edit.after) : text.find(edit.after);
        ASSERT_NE(at, std::string::npos);
        ASSERT_NO_FATAL_FAILURE(typeAt(at + edit.after.size(), edit.typed));
        EXPECT_EQ(ShownRows(list_), FullRefillRows(*document));
    }
    EXPECT_EQ(FindRow(list_, "Top ()"), 1);
    EXPECT_NE(FindRow(list_, "C2500x"), -1);
    EXPECT_EQ(Collapsed(FindRow(list_, "C1")), !collapsedAtFirst);
    EXPECT_EQ(Collapsed(FindRow(list_, "C2")), collapsedAtFirst);
    EXPECT_EQ(RowTexts(list_).size(), rows + 2);
}

// A large outline's rows are chosen and written a part at a time: what the list shows
// after the load, after an edit that changes the rows below it all and after switching
// compact rows off is what one whole choice from the same start gives, tooltips
// included; the classes the user switched stay so, and the scroll position stays.
TEST_F(OutlineTest, RowsWrittenInPartsAreTheRowsOfAWholeFill) {
    constexpr int kClasses = 3000;
    std::string text = "Strict\n";
    for (int i = 0; i < kClasses; ++i)
        text += "'#Region Part " + std::to_string(i) + "\nClass C" + std::to_string(i) +
                " Extends Base\n\tMethod Move:Void(dx:Float, dy:Float)\n\tEnd\nEnd\n";
    StartWith(text, "TreeCompact=1\n");
    editor::EditorDocument* document = editor::ActiveDocument();
    const std::size_t rows = 2 + 3 * kClasses;
    const auto filled = [&] {
        return !editor::HasPendingParse(document->pendingParse) && !IsOutlineFilling(document->id);
    };
    ASSERT_TRUE(RunUntil([&] { return RowTexts(list_).size() == rows && filled(); }));
    EXPECT_EQ(ShownRows(list_), WholeFillRows(*document, {}));

    // The user switches two classes and scrolls down.
    const int second = FindRow(list_, "C1"), fifth = FindRow(list_, "C4");
    const bool atFirst = Collapsed(second);
    ASSERT_EQ(Collapsed(fifth), atFirst);
    ASSERT_TRUE(ClickRow(list_, fifth, false, true));
    ASSERT_TRUE(ClickRow(list_, second, false, true));
    ASSERT_TRUE(RunUntil([&] { return Collapsed(second) != atFirst && Collapsed(fifth) != atFirst; }));
    const controls::TreeListGadget& shown = *controls::FindTreeList(list_);
    ASSERT_TRUE(tk::SimulateWheelOverWidget(shown.canvas, -5));
    ASSERT_TRUE(RunUntil([&] { return shown.firstRow > 0; }));
    RunFor(kSettleMs);

    tk::SetWidgetFocus(document->editor);
    const auto typed = [&](const std::string& what) {
        const int length = editor::GetEditorLength(document->editor);
        ASSERT_TRUE(what == "\n" ? tk::SimulateShortcut(tk::KeyReturn) : tk::SimulateText(what));
        ASSERT_TRUE(RunUntil([&] { return editor::GetEditorLength(document->editor) != length; }));
        RunFor(kSettleMs);
        ASSERT_TRUE(RunUntil(filled));
    };
    // A line below "Strict": every row's line moves; the scroll position stays.
    const int firstRow = shown.firstRow;
    editor::SetEditorAnchor(document->editor, 6);
    editor::SetEditorCaret(document->editor, 6);
    OutlineStart start = TakeOutlineStart(list_);
    ASSERT_NO_FATAL_FAILURE(typed("\n"));
    EXPECT_EQ(ShownRows(list_), WholeFillRows(*document, start));
    EXPECT_EQ(shown.firstRow, firstRow);

    // A class opened there and never closed: the rows below it all change.
    start = TakeOutlineStart(list_);
    const int lengthBefore = editor::GetEditorLength(document->editor);
    ASSERT_NO_FATAL_FAILURE(typed("Class Open"));
    EXPECT_EQ(ShownRows(list_), WholeFillRows(*document, start));
    ASSERT_EQ(FindRow(list_, "Open"), 1);
    // And taken back: the rows are as before the class, the switched ones still expanded.
    start = TakeOutlineStart(list_);
    while (editor::GetEditorLength(document->editor) > lengthBefore) {
        const int length = editor::GetEditorLength(document->editor);
        tk::PostMenuChoice(kMainWindow, core::SWM_Undo);
        ASSERT_TRUE(RunUntil([&] { return editor::GetEditorLength(document->editor) < length; }));
    }
    RunFor(kSettleMs);
    ASSERT_TRUE(RunUntil(filled));
    EXPECT_EQ(ShownRows(list_), WholeFillRows(*document, start));
    EXPECT_EQ(RowTexts(list_).size(), rows);
    EXPECT_NE(Collapsed(FindRow(list_, "C1")), atFirst);
    EXPECT_NE(Collapsed(FindRow(list_, "C4")), atFirst);
    EXPECT_EQ(Collapsed(FindRow(list_, "C2")), atFirst);

    // Compact rows switched off: every text and tooltip is written again.
    ASSERT_TRUE(tk::SimulateWheelOverWidget(shown.canvas, -5));
    ASSERT_TRUE(RunUntil([&] { return shown.firstRow > 0; }));
    RunFor(kSettleMs);
    const int scrolled = shown.firstRow;
    start = TakeOutlineStart(list_);
    tk::PostMenuChoice(kMainWindow, core::SWM_TreeCompact);
    ASSERT_TRUE(RunUntil([&] { return FindRow(list_, "C1 Extends Base") >= 0 && filled(); }));
    EXPECT_EQ(ShownRows(list_), WholeFillRows(*document, start));
    EXPECT_EQ(shown.firstRow, scrolled);
    EXPECT_NE(Collapsed(FindRow(list_, "C1 Extends Base")), atFirst);
}

// The tooltip the user sees on each kind of row, compact rows on and off: the source line
// of a declaration in compact mode, the top and bottom rows their own, comments and
// regions none; switching the mode leaves no tooltip of the other.
TEST_F(OutlineTest, EachKindOfRowShowsItsTooltipInBothModes) {
    StartWith(
        "Strict\n"
        "'#Region Setup\n"
        "Interface Shape\n"
        "End\n"
        "Class Circle Implements Shape\n"
        "\tMethod Area:Float()  \t\n"
        "\tEnd\n"
        "End\n"
        "'? A marked comment\n"
        "Function Main()\n"
        "End\n",
        "TreeCompact=1\n");
    const std::string top = core::Translate("Sidebar.CodeTop");
    const std::string bottom = core::Translate("Sidebar.CodeBottom");
    struct Mode {
        bool compact;
        std::vector<std::string> texts, tooltips;
    } modes[] = {
        {true,
         {"", "Setup", "Shape", "Circle", "Area", "A marked comment", "Main", ""},
         {top, "", "Interface Shape", "Class Circle Implements Shape", "Method Area:Float()", "",
          "Function Main()", bottom}},
        {false,
         {"", "Setup", "Interface Shape", "Circle Implements Shape", "Area : Float()", "A marked comment",
          "Main ()", ""},
         {top, "", "", "", "", "", "", bottom}},
        {true,
         {"", "Setup", "Shape", "Circle", "Area", "A marked comment", "Main", ""},
         {top, "", "Interface Shape", "Class Circle Implements Shape", "Method Area:Float()", "",
          "Function Main()", bottom}},
    };
    editor::EditorDocument* document = editor::ActiveDocument();
    bool first = true;
    for (const Mode& mode : modes) {
        SCOPED_TRACE(mode.compact ? "compact" : "normal");
        if (!first) tk::PostMenuChoice(kMainWindow, core::SWM_TreeCompact);
        first = false;
        ASSERT_TRUE(RunUntil([&] {
            return core::CurrentSettings().TreeCompact == mode.compact && RowTexts(list_) == mode.texts &&
                   !editor::HasPendingParse(document->pendingParse) && !IsOutlineFilling(document->id);
        })) << RowTexts(list_).size();
        RunFor(kSettleMs);
        for (int row = 0; row < static_cast<int>(mode.texts.size()); ++row) {
            SCOPED_TRACE(mode.texts[static_cast<std::size_t>(row)]);
            const std::string& expected = mode.tooltips[static_cast<std::size_t>(row)];
            EXPECT_EQ(HoverRowTooltip(list_, row), expected);
            EXPECT_EQ(controls::GetTreeListRowText(list_, row, controls::TreeRowTooltip), expected);
        }
    }
}

// An edit that moves lines: after its reparse every row's tooltip is its line as it is
// now, and the row the pointer rests on shows the line it stands for now, also when only
// its line changed and its text did not.
TEST_F(OutlineTest, TooltipsFollowAnEditThatMovesLinesAndItsReparse) {
    StartWith(kShapes, "TreeCompact=1\n");
    editor::EditorDocument* document = editor::ActiveDocument();
    const auto settled = [&](const std::vector<std::string>& texts) {
        return RunUntil([&] {
            return RowTexts(list_) == texts && !editor::HasPendingParse(document->pendingParse) &&
                   !IsOutlineFilling(document->id);
        });
    };
    ASSERT_TRUE(settled({"", "Shape", "Draw", "Main", ""})) << RowTexts(list_).size();
    RunFor(kSettleMs);
    ASSERT_EQ(HoverRowTooltip(list_, 2), "Method Draw:Void()");

    const auto typeAt = [&](const std::string& after, const std::string& typed) {
        const std::string text = editor::GetEditorText(document->editor);
        const std::size_t at = text.find(after);
        ASSERT_NE(at, std::string::npos) << after;
        tk::SetWidgetFocus(document->editor);
        editor::SetEditorAnchor(document->editor, static_cast<int>(at + after.size()));
        editor::SetEditorCaret(document->editor, static_cast<int>(at + after.size()));
        for (std::size_t from = 0; from < typed.size();) {
            const std::size_t end = std::min(typed.find('\n', from), typed.size());
            if (end > from) {
                ASSERT_TRUE(tk::SimulateText(typed.substr(from, end - from)));
            }
            if (end < typed.size()) {
                ASSERT_TRUE(tk::SimulateShortcut(tk::KeyReturn));
            }
            from = end + 1;
        }
        ASSERT_TRUE(RunUntil([&] {
            return editor::GetEditorLength(document->editor) >= static_cast<int>(text.size() + typed.size());
        }));
    };
    const auto expectLineTooltips = [&] {
        const std::string text = editor::GetEditorText(document->editor);
        for (int row = 1; row + 1 < controls::CountTreeListRows(list_); ++row)
            EXPECT_EQ(controls::GetTreeListRowText(list_, row, controls::TreeRowTooltip),
                      mainwindow::GetOutlineLineText(LineOfText(text, static_cast<int>(RowLine(row)))))
                << row;
    };
    // A function typed above the class: the rows move down one, their lines by two. The
    // hovered row, the third, shows the class now: the highlight and the method's tooltip
    // leave it rather than stay on another item.
    ASSERT_NO_FATAL_FAILURE(typeAt("Strict\n", "Function Top()\nEnd\n"));
    ASSERT_TRUE(settled({"", "Top", "Shape", "Draw", "Main", ""})) << RowTexts(list_).size();
    EXPECT_EQ(RowLine(3), 6);
    EXPECT_EQ(controls::GetTreeListHoveredRow(list_), -1);
    EXPECT_EQ(controls::FindTreeList(list_)->tooltipShown, "");
    expectLineTooltips();
    // The pointer comes to the class's row.
    ASSERT_EQ(HoverRowTooltip(list_, 2), "Class Shape");

    // Only the class's line changes: its row's text stays, its tooltip follows.
    ASSERT_NO_FATAL_FAILURE(typeAt("Class Shape", " Extends Base"));
    ASSERT_TRUE(RunUntil([&] {
        return controls::FindTreeList(list_)->tooltipShown == "Class Shape Extends Base" &&
               !editor::HasPendingParse(document->pendingParse) && !IsOutlineFilling(document->id);
    })) << controls::FindTreeList(list_)->tooltipShown;
    EXPECT_EQ(RowTexts(list_), (std::vector<std::string>{"", "Top", "Shape", "Draw", "Main", ""}));
    expectLineTooltips();
    EXPECT_EQ(HoverRowTooltip(list_, 3), "Method Draw:Void()");
}

// ---- The lists as their pages come and go ----

// How many pixels of the list's canvas on the screen differ from a whole drawing of the
// list as it is now; -1 without a picture. The canvas shows inside its border, a pixel
// or two in from the widget's outer edge: the best of those places counts. The page's
// rounded frame, which the desktop draws over the corners, is left out.
int ListMismatchesOnScreen(controls::TreeListId id, const std::string& shot) {
    constexpr int kBorderMost = 3;
    constexpr int kCorner = 4;
    const controls::TreeListGadget* list = controls::FindTreeList(id);
    if (!list || list->innerWidth <= 0 || list->innerHeight <= 0) return -1;
    controls::TreeListGadget whole = *list;
    whole.flags |= controls::TreeListRedrawAll;
    tk::Painter* drawing = tk::BeginBitmapPaint(whole.innerWidth, whole.innerHeight, 0);
    if (!drawing) return -1;
    controls::DrawTreeListInto(whole, *drawing);
    int x = 0, y = 0, width = 0, height = 0;
    int fewest = -1;
    const int screen = tk::SaveScreenScreenshot(shot) ? tk::LoadImageFile(tk::AnyNumber, shot) : -1;
    tk::Painter* shown = screen >= 0 ? tk::BeginImagePaint(screen) : nullptr;
    if (shown && tk::GetWidgetScreenRect(list->canvas, x, y, width, height)) {
        const auto opaque = [](std::uint32_t c) { return c | 0xFF000000u; };
        const auto inCorner = [&](int cx, int cy) {
            return (cx < kCorner || cx >= whole.innerWidth - kCorner) &&
                   (cy < kCorner || cy >= whole.innerHeight - kCorner);
        };
        for (int dy = 0; dy <= kBorderMost; ++dy)
            for (int dx = 0; dx <= kBorderMost; ++dx) {
                int mismatches = 0;
                for (int cy = 0; cy < whole.innerHeight; ++cy)
                    for (int cx = 0; cx < whole.innerWidth; ++cx)
                        if (!inCorner(cx, cy) && opaque(tk::GetPixel(*shown, x + dx + cx, y + dy + cy)) !=
                                                     opaque(tk::GetPixel(*drawing, cx, cy)))
                            ++mismatches;
                fewest = fewest < 0 ? mismatches : std::min(fewest, mismatches);
            }
    }
    if (shown) tk::EndPaint(shown);
    if (screen >= 0) tk::FreeImage(screen);
    tk::EndPaint(drawing);
    return fewest;
}

// Only the list of the page in front holds a picture. Each list, when a click brings its
// page back, shows all its rows as a drawing of it now would, also after the window took
// a new size while the page was away.
TEST_F(SidebarTest, EachListIsShownWholeWhenAClickBringsItsPageBack) {
    const std::string source = folder_ + "/shapes.monkey";
    const std::string project = folder_ + "/game/";
    const std::string browsed = folder_ + "/browsed/";
    const std::string shot = folder_ + "/screen.png";
    testfixture::WriteText(source, kShapes);
    testfixture::WriteText(project + "main.monkey", "Function Main()\nEnd\n");
    testfixture::WriteText(browsed + "notes.txt", "1\n");
    testfixture::WriteText(browsed + "plans.txt", "2\n");
    // Wide enough for every page's tab; the explorer stays in its folder when the file
    // is opened.
    WriteSettings("[Window]\nSidebarPanel=" + std::to_string(kSidebarCodeTab) +
                  "\nSidebarWidth=480\nLogHeight=150\n[Interface]\nBrowserFollow=0\n[Projects]\nProject1=" +
                  project + "\n[Session]\nBrowserPath=" + browsed + "\n");
    ASSERT_NO_FATAL_FAILURE(Start({source}));
    const controls::TreeListId outline = ActiveOutline();
    const controls::TreeListId projects = Projects().list, explorer = Explorer().list;
    ASSERT_TRUE(RunUntil(
        [&] { return FindRow(outline, "Shape") >= 0 && !IsOutlineFilling(editor::ActiveDocument()->id); }));
    const std::vector<std::pair<int, controls::TreeListId>> pages = {
        {kSidebarCodeTab, outline}, {kSidebarProjectsTab, projects}, {kSidebarExplorerTab, explorer}};
    const auto bringBack = [&](int page, controls::TreeListId list, const std::string& row) {
        SCOPED_TRACE("page " + std::to_string(page));
        ASSERT_TRUE(RunUntil([&] { return tk::SimulateClickPanelTab(kSidebar, page); }));  // once it is shown
        ASSERT_TRUE(RunUntil([&] { return tk::GetWidgetState(kSidebar) == page && FindRow(list, row) >= 0; }))
            << "on page " << tk::GetWidgetState(kSidebar) << ", rows "
            << testing::PrintToString(RowTexts(list));
        RunFor(kSettleMs);
        EXPECT_TRUE(RunUntil([&] { return ListMismatchesOnScreen(list, shot) == 0; }))
            << ListMismatchesOnScreen(list, shot) << " pixels differ";
        for (const auto& [other, hidden] : pages) {
            if (other == page) continue;
            EXPECT_EQ(tk::CanvasPixel(controls::FindTreeList(hidden)->canvas, 0, 0), 0u) << "page " << other;
        }
    };
    ASSERT_NO_FATAL_FAILURE(bringBack(kSidebarProjectsTab, projects, "game"));
    ASSERT_NO_FATAL_FAILURE(bringBack(kSidebarExplorerTab, explorer, "plans.txt"));
    ASSERT_NO_FATAL_FAILURE(bringBack(kSidebarCodeTab, outline, "Shape"));

    // A new size while the code and projects pages are away.
    ASSERT_NO_FATAL_FAILURE(bringBack(kSidebarExplorerTab, explorer, "plans.txt"));
    const int outlineWidth = controls::FindTreeList(outline)->innerWidth;
    const int outlineHeight = controls::FindTreeList(outline)->innerHeight;
    tk::ResizeWindow(kMainWindow, -1, -1, tk::WindowInnerWidth(kMainWindow) + 90,
                     tk::WindowInnerHeight(kMainWindow) - 70);
    ASSERT_TRUE(RunUntil([&] {
        const controls::TreeListGadget& resized = *controls::FindTreeList(outline);
        return resized.innerWidth != outlineWidth || resized.innerHeight != outlineHeight;
    }));
    EXPECT_TRUE(RunUntil([&] { return ListMismatchesOnScreen(explorer, shot) == 0; }))
        << ListMismatchesOnScreen(explorer, shot) << " pixels differ";
    ASSERT_NO_FATAL_FAILURE(bringBack(kSidebarCodeTab, outline, "Shape"));
    ASSERT_NO_FATAL_FAILURE(bringBack(kSidebarProjectsTab, projects, "game"));
}

// Every panel of the table has its tab, in the table's order and with its text, and a
// real click on the tab brings its page to the front.
TEST_F(SidebarTest, EveryPanelsTabShowsItsTextAndAClickBringsItsPage) {
    // Wide enough for every tab's label to show.
    WriteSettings("[Window]\nSidebarPanel=" + std::to_string(kSidebarCodeTab) +
                  "\nSidebarWidth=480\nLogHeight=150\n");
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_EQ(tk::CountWidgetItems(kSidebar), SidebarPanelCount());
    for (const SidebarPanel* panel : SidebarPanels()) {
        SCOPED_TRACE(panel->tabTextKey);
        EXPECT_EQ(tk::GetWidgetItemText(kSidebar, panel->tab), core::TranslatePlain(panel->tabTextKey));
        ASSERT_TRUE(RunUntil([&] { return tk::SimulateClickPanelTab(kSidebar, panel->tab); }));
        EXPECT_TRUE(RunUntil([&] { return tk::GetWidgetState(kSidebar) == panel->tab; }))
            << "on page " << tk::GetWidgetState(kSidebar);
    }
}

// Files opened behind the shown one (here from the command line) get their outline list
// when they are first shown, with their own entries.
TEST_F(OutlineTest, AFileOpenedBehindGetsItsOutlineWhenFirstShown) {
    const std::string behind = folder_ + "/behind.monkey";
    testfixture::WriteText(behind, "Strict\nClass Behind\nEnd\n");
    source_ = folder_ + "/shapes.monkey";
    testfixture::WriteText(source_, kShapes);
    WriteSettings("[Window]\nSidebarPanel=1\n[Interface]\nTreeCompact=1\n");
    ASSERT_NO_FATAL_FAILURE(Start({behind, source_}));
    ASSERT_EQ(ActivePath(), source_);
    editor::EditorDocument* hidden = editor::FindDocumentByPath(behind);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(mainwindow::DocumentOutline(hidden->id), 0);

    editor::ActivateDocument(hidden);
    const controls::TreeListId list = mainwindow::DocumentOutline(hidden->id);
    ASSERT_NE(list, 0);
    EXPECT_EQ(ActiveOutline(), list);
    ASSERT_TRUE(RunUntil([&] { return FindRow(list, "Behind") == 1 && !IsOutlineFilling(hidden->id); }));
    EXPECT_EQ(FindRow(list, "Shape"), -1);
}

// Each document's outline reads its own lines, and a closed document takes its list with
// it: the one left still shows its own.
TEST_F(OutlineTest, EachDocumentsOutlineShowsItsOwnLines) {
    const std::string other = folder_ + "/other.monkey";
    testfixture::WriteText(other, "Strict\n\nClass Shape Extends Other\nEnd\n");
    StartWith("Strict\nClass Shape Extends Mine\nEnd\n", "TreeCompact=1\n");
    editor::EditorDocument* mine = editor::ActiveDocument();
    editor::OpenDocumentFiles({other}, false);
    ASSERT_EQ(ActivePath(), other);
    editor::EditorDocument* theirs = editor::ActiveDocument();
    const controls::TreeListId mineList = mainwindow::DocumentOutline(mine->id);
    const controls::TreeListId theirList = mainwindow::DocumentOutline(theirs->id);
    ASSERT_NE(mineList, theirList);
    ASSERT_TRUE(RunUntil([&] {
        return FindRow(mineList, "Shape") == 1 && FindRow(theirList, "Shape") == 1 &&
               !IsOutlineFilling(mine->id) && !IsOutlineFilling(theirs->id);
    }));
    RunFor(kSettleMs);
    EXPECT_EQ(HoverRowTooltip(theirList, 1), "Class Shape Extends Other");
    EXPECT_EQ(controls::GetTreeListRowText(mineList, 1, controls::TreeRowTooltip),
              "Class Shape Extends Mine");

    ASSERT_EQ(editor::CloseDocument(theirs, false), editor::kDocumentDone);
    ASSERT_TRUE(RunUntil([&] { return editor::ActiveDocument() == mine; }));
    EXPECT_EQ(controls::FindTreeList(theirList), nullptr);
    EXPECT_EQ(controls::GetTreeListRowText(theirList, 1, controls::TreeRowTooltip), "");
    RunFor(kSettleMs);
    EXPECT_EQ(HoverRowTooltip(mineList, 1), "Class Shape Extends Mine");
}

}  // namespace

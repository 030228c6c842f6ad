// The settings window's shortcuts page, external tools page and tool editor driven as a
// user meets them: a shortcut set on the page works in the main window after Apply and
// not after Cancel, a tool made in the editor runs from the Tools menu, the tools page
// edits a working copy only, tool shortcuts wait for Apply; and the restart questions of
// applying, answered through a recording stand-in.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/event_loop.h"
#include "app/shutdown.h"
#include "compile/build_state.h"
#include "core/lifecycle.h"
#include "core/settings.h"
#include "core/settings_location.h"
#include "editor/documents.h"
#include "editor/editor_text.h"
#include "editor/recent_files.h"
#include "gui_helpers.h"
#include "logic/command_ranges.h"
#include "logic/ids.h"
#include "logic/menu_definition.h"
#include "logic/shortcut_codes.h"
#include "logic/tool_macros.h"
#include "logic/translations.h"
#include "mainwindow/help_find.h"
#include "mainwindow/menus.h"
#include "mainwindow/requesters.h"
#include "mainwindow/window_numbers.h"
#include "settingswindow/settings_numbers.h"
#include "settingswindow/settings_window.h"
#include "settingswindow/tool_editor.h"
#include "toolkit/dialogs.h"
#include "toolkit/events.h"
#include "toolkit/form_widgets.h"
#include "toolkit/key_capture.h"
#include "toolkit/menus.h"
#include "toolkit/shortcuts.h"
#include "toolkit/simulate.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace {

namespace fs = std::filesystem;
namespace sw = settingswindow;
using mainwindow::kMainWindow;
using mainwindow::kSettingsWindow;
using mainwindow::kToolEditorWindow;

constexpr int kPressCancel = -1;
constexpr int kNewKey = tk::kShortcutCtrl | tk::kShortcutShift | 'J';

void Pump(const std::function<bool()>& done) {
    ASSERT_TRUE(testing_gui::PumpUntil(done, testing_gui::kDefaultWaitMs, app::DispatchEvent));
}

void Settle() {
    testing_gui::PumpFor(150, app::DispatchEvent);
}

void OpenAt(int command) {
    tk::PostMenuChoice(kMainWindow, command);
    Pump([] { return sw::IsSettingsOpen(); });
    Settle();
}

// The window command, then its effects.
void SettingsCommand(int command) {
    tk::PostMenuChoice(kSettingsWindow, command);
    Settle();
}

// Answers the next shortcut capture with a key and OK, or with Cancel.
void AnswerCapture(int key) {
    mainwindow::Requesters().onShown = [key](const mainwindow::OpenRequester& r) {
        if (key != kPressCancel) tk::FeedKeyCapture(r.entry, key);
        tk::EventPost(
            {tk::WidgetEvent, r.window, key == kPressCancel ? r.cancel : r.ok, tk::WidgetLeftClick, 0});
    };
}

void DoubleClickRow(int window, int list, int row) {
    tk::SelectListRow(list, row);
    tk::EventPost({tk::WidgetEvent, window, list, tk::WidgetLeftDoubleClick, row});
    Settle();
}

int ShortcutRowOf(const std::string& mmid) {
    auto* definition = mainwindow::ProgramMenuDefinition();
    const auto* entry = mainwindow::FindMenuEntry(definition, mmid);
    const auto index = entry - definition->entries.data();
    for (int row = 0; row < tk::CountListRows(sw::kShortcutList); ++row)
        if (tk::GetListRowData(sw::kShortcutList, row) == index + 1) return row;
    return -1;
}

int EntryShortcut(const std::string& mmid) {
    return mainwindow::FindMenuEntry(mainwindow::ProgramMenuDefinition(), mmid)->shortcut;
}

std::string KeyText(int code) {
    return mainwindow::DescribeShortcut(code, 0);
}

// Gives the keyboard to the active document's editor in the main window.
void FocusMainEditor() {
    auto* document = editor::ActiveDocument();
    ASSERT_NE(document, nullptr);
    tk::SetActiveWindow(kMainWindow);
    tk::SetWidgetFocus(document->editor);
    ASSERT_TRUE(tk::SimulateMouseOverWidget(document->editor));
    Pump([document] { return tk::FocusedWidget() == document->editor; });
}

// Presses the keys in the main window, in order, and returns the commands they delivered
// there once the last key's command has arrived.
std::vector<int> PressInMainWindow(const std::vector<int>& keys, int lastCommand) {
    FocusMainEditor();
    std::vector<int> commands;
    for (int key : keys) EXPECT_TRUE(tk::SimulateShortcut(key));
    EXPECT_TRUE(testing_gui::PumpUntil([&] { return !commands.empty() && commands.back() == lastCommand; },
                                       testing_gui::kDefaultWaitMs,
                                       [&](const tk::ToolkitEvent& e) {
                                           if (e.kind == tk::MenuChoiceEvent && e.window == kMainWindow)
                                               commands.push_back(static_cast<int>(e.object));
                                           app::DispatchEvent(e);
                                       }));
    return commands;
}

void WaitForActive(int window) {
    Pump([window] { return tk::GetActiveWindow() == window; });
}

class SettingsToolsGui : public ::testing::Test {
  protected:
    void SetUp() override {
        home_ = fs::path(std::getenv("HOME"));
        tk::ScriptDialogs(true);
        tk::ResetDialogScript();
    }
    void TearDown() override {
        mainwindow::Requesters().onShown = nullptr;
        if (started_) app::ExitProgram(0);
    }

    // A tool program that writes its first argument's file.
    std::string MakeMarkTool(const std::string& name) const {
        const fs::path tool = home_ / "tools" / (name + ".sh");
        fs::create_directories(tool.parent_path());
        std::ofstream(tool) << "#!/bin/sh\necho ran > \"$1\"\n";
        ::chmod(tool.c_str(), 0755);
        return tool.string();
    }
    std::string Mark(const std::string& name) const { return (home_ / (name + ".mark")).string(); }

    // The settings file the program reads, with these [ExtTools] lines.
    void WriteTools(const std::string& lines) const {
        const fs::path folder = fs::path(std::getenv("XDG_CONFIG_HOME")) / "Vostrel";
        fs::create_directories(folder);
        std::ofstream(folder / "Vostrel.ini", std::ios::binary) << "\xEF\xBB\xBF\n[ExtTools]\n" << lines;
    }

    void Start() {
        ASSERT_EQ(testing_gui::StartProgramWith(), app::kProgramReady);
        started_ = true;
        const fs::path programFolder = home_ / "program";
        fs::create_directories(programFolder);
        core::SettingsLocation().programFolder = programFolder.string() + "/";
        if (!editor::ActiveDocument()) {
            tk::PostMenuChoice(kMainWindow, core::SWM_New);
            Pump([] { return editor::ActiveDocument() != nullptr; });
        }
    }
    // The first apply warns once about the missing compiler.
    static void AnswerCompilerWarning() {
        tk::PushDialogAnswer({tk::DialogMessage, tk::AnswerOk, {}, -1, {}});
    }

    fs::path home_;
    bool started_ = false;
};

// A page with a list of columns, the command that opens the window straight onto it and
// the keys of its columns' titles.
struct ListPageCase {
    const char* name;
    int command;
    int page;
    int list;
    const char* titleKeys[2];
};

const ListPageCase kListPageCases[] = {
    {"KeyboardShortcuts",
     core::SWM_Shortcuts,
     sw::kShortcutsPage,
     sw::kShortcutList,
     {"Shortcuts.Action", "Shortcuts.Shortcut"}},
    {"ExternalTools",
     core::SWM_PrefsAddons,
     sw::kToolsPage,
     sw::kToolList,
     {"ExtTools.Name", "ExtTools.Triggers"}},
};

// How the window's first opening reaches the page: by the page's own command, or by
// Preferences and then Page Down through the pages.
enum class Opening { Straight, ThroughPreferences };

// The desktop's scroll bars: GTK's own, which float over the rows, or scroll bars that
// take room beside them.
struct DesktopLook {
    const char* name;
    bool classicScrollBars;
};

const DesktopLook kDesktopLooks[] = {{"", false}, {"ClassicScrollBars", true}};

void PrintTo(const ListPageCase& c, std::ostream* out) {
    *out << c.name;
}

void PrintTo(Opening opening, std::ostream* out) {
    *out << (opening == Opening::Straight ? "Straight" : "ThroughPreferences");
}

void PrintTo(const DesktopLook& look, std::ostream* out) {
    *out << look.name;
}

using ListPageOpening = std::tuple<ListPageCase, Opening, DesktopLook>;

class ListPageOnFirstOpening : public SettingsToolsGui,
                               public ::testing::WithParamInterface<ListPageOpening> {
  protected:
    void TearDown() override {
        SettingsToolsGui::TearDown();
        unsetenv("GTK_OVERLAY_SCROLLING");
    }
    // Before the program starts: GTK reads it as each scrolled widget is made.
    static void TakeLook(const DesktopLook& look) {
        if (look.classicScrollBars) setenv("GTK_OVERLAY_SCROLLING", "0", 1);
    }
    void OpenThePage(const ListPageCase& c, Opening opening) {
        if (opening == Opening::Straight) {
            OpenAt(c.command);
            return;
        }
        OpenAt(core::SWM_Preferences);
        WaitForActive(kSettingsWindow);
        while (sw::SettingsWindow().page < c.page) {
            const int before = sw::SettingsWindow().page;
            ASSERT_TRUE(tk::SimulateShortcut(tk::KeyPageDown));
            Pump([before] { return sw::SettingsWindow().page == before + 1; });
        }
        Settle();
    }
};

int SumOfColumnWidths(int list, int columns) {
    int sum = 0;
    for (int column = 0; column < columns; ++column) sum += tk::ListColumnWidth(list, column);
    return sum;
}

}  // namespace

// The page's list shows its translated column titles, and its columns fill the list's
// width with no blank piece of header at the right end, whether the window's first
// opening went straight to the page (Help > Keyboard Shortcuts, Settings > External
// Tools) or through another page first, and beside a scroll bar that takes room.
TEST_P(ListPageOnFirstOpening, ShowsItsTitlesAcrossTheWholeList) {
    const auto& [c, opening, look] = GetParam();
    TakeLook(look);
    Start();
    OpenThePage(c, opening);
    EXPECT_EQ(sw::SettingsWindow().page, c.page);
    EXPECT_FALSE(tk::IsWidgetHidden(sw::SettingsWindow().pageContainers[static_cast<std::size_t>(c.page)]));
    for (int column = 0; column < 2; ++column) {
        const std::string title = core::Translate(c.titleKeys[column]);
        EXPECT_NE(title, c.titleKeys[column]) << "no translation";
        EXPECT_EQ(tk::ListColumnTitle(c.list, column), title);
    }
    EXPECT_EQ(tk::ListColumnTitle(c.list, 2), "");
    // The list lays itself out again once shown: wait for its header and columns to meet
    // its width, then report any difference.
    testing_gui::PumpUntil(
        [&] {
            const int inner = tk::ListInnerWidth(c.list);
            return tk::ListHeaderWidth(c.list) == inner && SumOfColumnWidths(c.list, 2) == inner;
        },
        testing_gui::kDefaultWaitMs, app::DispatchEvent);
    const int inner = tk::ListInnerWidth(c.list);
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(tk::GetWidgetScreenRect(c.list, x, y, width, height));
    EXPECT_GT(inner, width / 2);
    EXPECT_LE(inner, width);
    EXPECT_EQ(tk::ListHeaderWidth(c.list), inner);
    EXPECT_EQ(SumOfColumnWidths(c.list, 2), inner)
        << "columns " << tk::ListColumnWidth(c.list, 0) << " + " << tk::ListColumnWidth(c.list, 1);
}

INSTANTIATE_TEST_SUITE_P(Pages, ListPageOnFirstOpening,
                         ::testing::Combine(::testing::ValuesIn(kListPageCases),
                                            ::testing::Values(Opening::Straight, Opening::ThroughPreferences),
                                            ::testing::ValuesIn(kDesktopLooks)),
                         [](const ::testing::TestParamInfo<ListPageOpening>& info) {
                             std::ostringstream name;
                             name << std::get<0>(info.param).name;
                             PrintTo(std::get<1>(info.param), &name);
                             PrintTo(std::get<2>(info.param), &name);
                             return name.str();
                         });

TEST_F(SettingsToolsGui, AShortcutSetOnThePageWorksInTheMainWindowAfterApplyAndNotAfterCancel) {
    Start();
    OpenAt(core::SWM_Shortcuts);
    const int row = ShortcutRowOf("File.New");
    ASSERT_GE(row, 0);
    const int ctrlN = tk::kShortcutCtrl | 'N';
    EXPECT_EQ(tk::GetListCell(sw::kShortcutList, row, 1), KeyText(ctrlN));

    // A cancelled capture changes nothing; a pressed key shows in the row.
    AnswerCapture(kPressCancel);
    DoubleClickRow(kSettingsWindow, sw::kShortcutList, row);
    EXPECT_EQ(tk::GetListCell(sw::kShortcutList, row, 1), KeyText(ctrlN));
    AnswerCapture(kNewKey);
    DoubleClickRow(kSettingsWindow, sw::kShortcutList, row);
    EXPECT_EQ(tk::GetListCell(sw::kShortcutList, row, 1), KeyText(kNewKey));

    // Shift+Delete in the list brings the default back, Delete empties the row.
    WaitForActive(kSettingsWindow);
    tk::SetWidgetFocus(sw::kShortcutList);
    Pump([] { return tk::FocusedWidget() == sw::kShortcutList; });
    tk::SimulateShortcut(tk::kShortcutShift | tk::KeyDelete);
    Pump([&] { return tk::GetListCell(sw::kShortcutList, row, 1) == KeyText(ctrlN); });
    tk::SimulateShortcut(tk::KeyDelete);
    Pump([&] { return tk::GetListCell(sw::kShortcutList, row, 1).empty(); });
    DoubleClickRow(kSettingsWindow, sw::kShortcutList, row);
    EXPECT_EQ(tk::GetListCell(sw::kShortcutList, row, 1), KeyText(kNewKey));

    // Cancel: the old key still makes a document, the new one does nothing.
    SettingsCommand(core::SWM_Escape);
    ASSERT_FALSE(sw::IsSettingsOpen());
    EXPECT_EQ(EntryShortcut("File.New"), ctrlN);
    std::size_t documents = editor::Documents().list.size();
    EXPECT_EQ(PressInMainWindow({kNewKey, ctrlN}, core::SWM_New), std::vector<int>{core::SWM_New});
    Pump([&] { return editor::Documents().list.size() == documents + 1; });

    // The next opening shows the command's shortcut again; Apply makes the new key work.
    OpenAt(core::SWM_Shortcuts);
    EXPECT_EQ(tk::GetListCell(sw::kShortcutList, row, 1), KeyText(ctrlN));
    DoubleClickRow(kSettingsWindow, sw::kShortcutList, row);
    AnswerCompilerWarning();
    SettingsCommand(core::SWM_CtrlEnter);
    SettingsCommand(core::SWM_Escape);
    ASSERT_FALSE(sw::IsSettingsOpen());
    EXPECT_EQ(EntryShortcut("File.New"), kNewKey);
    documents = editor::Documents().list.size();
    EXPECT_EQ(PressInMainWindow({ctrlN, kNewKey}, core::SWM_New), std::vector<int>{core::SWM_New});
    Pump([&] { return editor::Documents().list.size() == documents + 1; });
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
}

// Presses the keys in the find/replace window and returns the commands they delivered
// there once the last key's command has arrived.
std::vector<int> PressInFindWindow(const std::vector<int>& keys, int lastCommand) {
    tk::SetActiveWindow(mainwindow::kFindReplaceWindow);
    WaitForActive(mainwindow::kFindReplaceWindow);
    std::vector<int> commands;
    for (int key : keys) EXPECT_TRUE(tk::SimulateShortcut(key));
    EXPECT_TRUE(testing_gui::PumpUntil(
        [&] { return !commands.empty() && commands.back() == lastCommand; }, testing_gui::kDefaultWaitMs,
        [&](const tk::ToolkitEvent& e) {
            if (e.kind == tk::MenuChoiceEvent && e.window == mainwindow::kFindReplaceWindow)
                commands.push_back(static_cast<int>(e.object));
            app::DispatchEvent(e);
        }));
    return commands;
}

bool FindWindowShown() {
    return tk::IsWindow(mainwindow::kFindReplaceWindow) &&
           !tk::IsWindowHidden(mainwindow::kFindReplaceWindow);
}

// A rebound key is bound in every window that had the command's key, in place of the old
// one, and works there; opening the settings puts the find windows away.
TEST_F(SettingsToolsGui, ARebindingReachesEveryWindowAndPreferencesPutsTheFindWindowsAway) {
    Start();
    // The find-in-help window as a find in a help page leaves it: made, then hidden.
    mainwindow::OpenFindInHelpWindow();
    mainwindow::CloseHelpFindWindow();
    const int oldKey = EntryShortcut("File.Preferences");
    ASSERT_NE(oldKey, 0);

    // Preferences while the find/replace window is shown puts it away; Find does nothing
    // while the settings are open.
    tk::PostMenuChoice(kMainWindow, core::SWM_Find);
    Pump([] { return FindWindowShown(); });
    WaitForActive(mainwindow::kFindReplaceWindow);
    OpenAt(core::SWM_Shortcuts);
    EXPECT_TRUE(testing_gui::PumpUntil([] { return !FindWindowShown(); }, testing_gui::kDefaultWaitMs,
                                       app::DispatchEvent));
    tk::PostMenuChoice(kMainWindow, core::SWM_Find);
    Settle();
    EXPECT_FALSE(FindWindowShown());

    const int row = ShortcutRowOf("File.Preferences");
    ASSERT_GE(row, 0);
    AnswerCapture(kNewKey);
    DoubleClickRow(kSettingsWindow, sw::kShortcutList, row);
    ASSERT_EQ(tk::GetListCell(sw::kShortcutList, row, 1), KeyText(kNewKey));
    AnswerCompilerWarning();
    SettingsCommand(core::SWM_CtrlEnter);
    SettingsCommand(core::SWM_Escape);
    ASSERT_FALSE(sw::IsSettingsOpen());
    ASSERT_EQ(EntryShortcut("File.Preferences"), kNewKey);

    for (int window : {mainwindow::kFindReplaceWindow, mainwindow::kFindInHelpWindow}) {
        const auto keys = tk::GetWindowShortcuts(window);
        EXPECT_EQ(keys.count(oldKey), 0u) << window;
        EXPECT_TRUE(keys.count(kNewKey) && keys.at(kNewKey) == core::SWM_Preferences) << window;
    }
    // In the find/replace window the new key opens the settings.
    tk::PostMenuChoice(kMainWindow, core::SWM_Find);
    Pump([] { return FindWindowShown(); });
    EXPECT_EQ(PressInFindWindow({kNewKey}, core::SWM_Preferences), std::vector<int>{core::SWM_Preferences});
    Pump([] { return sw::IsSettingsOpen() && !FindWindowShown(); });
    SettingsCommand(core::SWM_Escape);
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
}

// Switching the recent lists off empties the File menu's lists in the same run.
TEST_F(SettingsToolsGui, SwitchingRecentListsOffEmptiesTheFileMenusListsAtOnce) {
    const std::string file = (home_ / "one.monkey").string();
    std::ofstream(file) << "' one\n";
    Start();
    tk::PushDialogAnswer({tk::DialogOpenFile, tk::AnswerOk, {file}, -1, {}});
    tk::PostMenuChoice(kMainWindow, core::SWM_Open);
    Pump([&] { return editor::RecentFileAt(0) == file; });
    auto recentItem = [] {
        for (const auto& item : tk::GetMenuItems(mainwindow::kMainMenu))
            if (item.command == core::SWM_RecentFirst) return item.text;
        return std::string("(none)");
    };
    EXPECT_EQ(recentItem(), "1) " + file);

    OpenAt(core::SWM_PrefsFirst + sw::PageOfField(sw::kRememberRecentBox));
    ASSERT_EQ(tk::GetWidgetState(sw::kRememberRecentBox), 1);
    WaitForActive(kSettingsWindow);
    tk::SimulateClickWidget(sw::kRememberRecentBox);
    Pump([] { return tk::GetWidgetState(sw::kRememberRecentBox) == 0; });
    AnswerCompilerWarning();
    SettingsCommand(core::SWM_CtrlEnter);
    ASSERT_FALSE(core::CurrentSettings().RememberRecent);
    EXPECT_EQ(editor::RecentFileAt(0), "");
    EXPECT_EQ(recentItem(), "--------");
    SettingsCommand(core::SWM_Escape);
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
}

TEST_F(SettingsToolsGui, ANewToolMadeInTheEditorRunsFromTheToolsMenu) {
    const std::string tool = MakeMarkTool("marker");
    Start();
    OpenAt(core::SWM_PrefsAddons);
    EXPECT_EQ(tk::CountListRows(sw::kToolList), 0);

    // A double click on the empty list opens the editor for a new tool; cancelling its
    // executable requester leaves an empty form, and Escape adds no tool.
    tk::PushDialogAnswer({tk::DialogOpenFile, tk::AnswerCancel, {}, -1, {}});
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(tk::GetWidgetScreenRect(sw::kToolList, x, y, width, height));
    tk::SimulateClickWidgetAt(sw::kToolList, width / 2, height / 2, true);
    Pump([] { return sw::IsToolEditorOpen() && tk::TakeShownDialogs().size() == 1; });
    EXPECT_EQ(tk::GetWidgetText(sw::kToolExecutableEntry), "");
    EXPECT_EQ(tk::GetWidgetText(sw::kToolNameEntry), "");
    WaitForActive(kToolEditorWindow);
    tk::SimulateShortcut(tk::KeyEscape);
    Pump([] { return !sw::IsToolEditorOpen(); });
    EXPECT_EQ(tk::CountListRows(sw::kToolList), 0);

    // A new tool starts with the executable requester; the chosen file names the tool.
    tk::PushDialogAnswer({tk::DialogOpenFile, tk::AnswerOk, {tool}, -1, {}});
    tk::SimulateClickWidget(sw::kNewToolButton);
    Pump([] { return sw::IsToolEditorOpen() && !tk::GetWidgetText(sw::kToolExecutableEntry).empty(); });
    EXPECT_TRUE(tk::IsWindowDisabled(kSettingsWindow));
    EXPECT_EQ(tk::GetWidgetText(sw::kToolNameEntry), "marker");
    // A macro chosen from the parameters' menu takes the place of the selection; the
    // menu's help names a macro and its environment variable.
    tk::SetWidgetText(sw::kToolParametersEntry, "\"" + Mark("menu") + "\" old");
    tk::SelectEntryText(sw::kToolParametersEntry);
    tk::PostMenuChoice(kToolEditorWindow, core::SWM_AddonMacroFirst + compile::MacroLine);
    Pump([] { return tk::GetWidgetText(sw::kToolParametersEntry) == "%Line%"; });
    tk::PushDialogAnswer({tk::DialogMessage, tk::AnswerOk, {}, -1, {}});
    tk::PostMenuChoice(kToolEditorWindow, core::SWM_AddonMacroHelp);
    Settle();
    const auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 2u);  // the executable requester, then the help
    EXPECT_NE(shown[1].text.find("%File%"), std::string::npos);
    EXPECT_NE(shown[1].text.find("Vostrel_Compiler"), std::string::npos);
    tk::SetWidgetText(sw::kToolParametersEntry, "\"" + Mark("menu") + "\"");
    tk::SetListRowChecked(sw::kToolTriggerList, compile::TrigMenu, true);
    tk::SetWidgetState(sw::kToolFirstOptionBox + 1, 1);  // Wait

    // Return in the editor is OK. (The editor is photographed for review first:
    // $VOSTREL_SCREENSHOT_DIR, else the working folder.)
    WaitForActive(kToolEditorWindow);
    Settle();
    const char* dir = std::getenv("VOSTREL_SCREENSHOT_DIR");
    EXPECT_TRUE(tk::SaveWindowScreenshot(kToolEditorWindow,
                                         std::string(dir && *dir ? dir : ".") + "/tool_editor.png"));
    tk::SimulateShortcut(tk::KeyReturn);
    Pump([] { return !sw::IsToolEditorOpen(); });
    EXPECT_FALSE(tk::IsWindowDisabled(kSettingsWindow));
    ASSERT_EQ(tk::CountListRows(sw::kToolList), 1);
    EXPECT_EQ(tk::GetListCell(sw::kToolList, 0, 0), "marker");
    EXPECT_EQ(tk::GetListCell(sw::kToolList, 0, 1), core::Translate("ExtTools.TrigMenu"));
    EXPECT_TRUE(tk::IsListRowChecked(sw::kToolList, 0));
    EXPECT_TRUE(compile::Builds().tools.empty());  // not before applying

    AnswerCompilerWarning();
    SettingsCommand(core::SWM_Enter);
    Pump([] { return !sw::IsSettingsOpen(); });
    ASSERT_EQ(compile::Builds().tools.size(), 1u);
    EXPECT_EQ(compile::Builds().tools[0].executable, tool);
    EXPECT_EQ(compile::Builds().tools[0].flags, std::uint32_t{compile::ToolWait});
    bool onMenu = false;
    for (const tk::MenuItemInfo& item : tk::GetMenuItems(mainwindow::kMainMenu))
        onMenu = onMenu || (item.command == core::kToolMenuFirst && item.text == "marker");
    EXPECT_TRUE(onMenu);
    tk::PostMenuChoice(kMainWindow, core::kToolMenuFirst);
    Pump([&] { return fs::exists(Mark("menu")); });
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
}

TEST_F(SettingsToolsGui, TheToolsPageEditsAWorkingCopyUntilApply) {
    const std::string alpha = MakeMarkTool("alpha"), beta = MakeMarkTool("beta");
    WriteTools("Tool1_Exe=" + alpha + "\nTool1_Name=Alpha\nTool1_Triggers=menu\n" + "Tool2_Exe=" + beta +
               "\nTool2_Name=Beta\nTool2_Triggers=menu\n");
    Start();
    OpenAt(core::SWM_PrefsAddons);
    ASSERT_EQ(tk::CountListRows(sw::kToolList), 2);

    // Delete with the list focused takes the row; Cancel leaves the tool list alone.
    WaitForActive(kSettingsWindow);
    tk::SelectListRow(sw::kToolList, 0);
    tk::SetWidgetFocus(sw::kToolList);
    Pump([] { return tk::FocusedWidget() == sw::kToolList; });
    tk::SimulateShortcut(tk::KeyDelete);
    Pump([] { return tk::CountListRows(sw::kToolList) == 1; });
    EXPECT_EQ(tk::GetListCell(sw::kToolList, 0, 0), "Beta");
    SettingsCommand(core::SWM_Escape);
    ASSERT_EQ(compile::Builds().tools.size(), 2u);
    OpenAt(core::SWM_PrefsAddons);
    ASSERT_EQ(tk::CountListRows(sw::kToolList), 2);

    // Escape in the editor cancels it.
    tk::SelectListRow(sw::kToolList, 0);
    tk::SimulateClickWidget(sw::kEditToolButton);
    Pump([] { return sw::IsToolEditorOpen(); });
    EXPECT_EQ(tk::GetWidgetText(sw::kToolNameEntry), "Alpha");
    tk::SetWidgetText(sw::kToolNameEntry, "Changed");
    WaitForActive(kToolEditorWindow);
    tk::SimulateShortcut(tk::KeyEscape);
    Pump([] { return !sw::IsToolEditorOpen(); });
    EXPECT_EQ(tk::GetListCell(sw::kToolList, 0, 0), "Alpha");
    EXPECT_EQ(tk::SelectedListRow(sw::kToolList), 0);

    // Alpha unchecked, then moved below Beta with its check mark; applying takes both.
    tk::SetListRowChecked(sw::kToolList, 0, false);
    tk::SimulateClickWidget(sw::kToolDownButton);
    Pump([] { return tk::GetListCell(sw::kToolList, 1, 0) == "Alpha"; });
    EXPECT_FALSE(tk::IsListRowChecked(sw::kToolList, 1));
    EXPECT_TRUE(tk::IsListRowChecked(sw::kToolList, 0));
    EXPECT_EQ(tk::SelectedListRow(sw::kToolList), 1);
    AnswerCompilerWarning();
    SettingsCommand(core::SWM_CtrlEnter);
    const auto& tools = compile::Builds().tools;
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_EQ(tools[0].name, "Beta");
    EXPECT_EQ(tools[1].name, "Alpha");
    EXPECT_EQ(tools[1].flags, std::uint32_t{compile::ToolDisabled});
    // The menus were rebuilt: only Beta is on the Tools menu, as its first tool.
    std::vector<std::string> toolItems;
    for (const tk::MenuItemInfo& item : tk::GetMenuItems(mainwindow::kMainMenu))
        if (item.command >= core::kToolMenuFirst && item.command <= core::kToolMenuFirst + 1)
            toolItems.push_back(item.text);
    EXPECT_EQ(toolItems, std::vector<std::string>{"Beta"});
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
}

TEST_F(SettingsToolsGui, AToolShortcutSetInTheEditorWaitsForApply) {
    const std::string alpha = MakeMarkTool("alpha");
    WriteTools("Tool1_Exe=" + alpha + "\nTool1_Name=Alpha\nTool1_Params=" + Mark("key") +
               "\nTool1_Triggers=menu\n");
    Start();
    const int slot = 1;  // "Shortcut #2"
    const int row = compile::TrigShortcut1 + slot;
    auto assignInEditor = [&] {
        OpenAt(core::SWM_PrefsAddons);
        tk::SelectListRow(sw::kToolList, 0);
        tk::SimulateClickWidget(sw::kEditToolButton);
        Pump([] { return sw::IsToolEditorOpen(); });
        EXPECT_FALSE(tk::IsListRowChecked(sw::kToolTriggerList, row));
        AnswerCapture(kNewKey);
        DoubleClickRow(kToolEditorWindow, sw::kToolTriggerList, row);
        EXPECT_TRUE(tk::IsListRowChecked(sw::kToolTriggerList, row));
        EXPECT_EQ(tk::GetListCell(sw::kToolTriggerList, row, 0),
                  core::TranslateWithValues("ExtTools.Shortcut", {{"NUMBER", "2"}}) + " (" +
                      KeyText(kNewKey) + ")");
        tk::SimulateClickWidget(sw::kToolOkButton);
        Pump([] { return !sw::IsToolEditorOpen(); });
    };

    // OK in the editor, then Cancel in the settings window: neither the key nor the
    // trigger reached the program.
    assignInEditor();
    SettingsCommand(core::SWM_Escape);
    ASSERT_FALSE(sw::IsSettingsOpen());
    EXPECT_EQ(EntryShortcut("ExtTools.Shortcut2"), 0);
    EXPECT_EQ(compile::Builds().tools[0].triggers, compile::TriggerBit(compile::TrigMenu));
    EXPECT_EQ(PressInMainWindow({kNewKey, tk::kShortcutCtrl | 'N'}, core::SWM_New),
              std::vector<int>{core::SWM_New});

    // With Apply the key runs the tool.
    assignInEditor();
    AnswerCompilerWarning();
    SettingsCommand(core::SWM_Enter);
    Pump([] { return !sw::IsSettingsOpen(); });
    EXPECT_EQ(EntryShortcut("ExtTools.Shortcut2"), kNewKey);
    EXPECT_EQ(PressInMainWindow({kNewKey}, core::SWM_Addon2), std::vector<int>{core::SWM_Addon2});
    Pump([&] { return fs::exists(Mark("key")); });
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
}

// The icon set's restart question of applying, answered through the dialog script:
// Cancel keeps the old set, No takes it for the next start, Yes takes it and restarts
// once every document closed (a cancelled save question keeps the program running).
// The language's question is answered the same way in SettingsLanguageGui.
TEST_F(SettingsToolsGui, RestartQuestionsFollowTheAnswers) {
    Start();
    struct Case {
        const char* what;
        bool icons;           // the icon set changes
        int answer;           // to the restart question
        bool modifiedCancel;  // a modified document whose save question is cancelled
        int saveAnswer;       // to the save question of the modified document, or -1
        bool iconTaken;
        bool restart;
    };
    // Yes with every document closed comes last: it closes them all.
    const Case cases[] = {
        {"nothing that needs a restart", false, tk::AnswerYes, false, -1, false, false},
        {"icons, Cancel", true, tk::AnswerCancel, false, -1, false, false},
        {"icons, No", true, tk::AnswerNo, false, -1, true, false},
        {"icons, Yes, a save question cancelled", true, tk::AnswerYes, true, tk::AnswerCancel, true, false},
        {"icons, Yes, the document let go", true, tk::AnswerYes, false, tk::AnswerNo, true, true},
    };
    AnswerCompilerWarning();
    const std::string iconQuestion = core::Translate("Messages.IconRestart");
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        core::ScheduleRestart(core::kNoRestart);
        if (c.modifiedCancel) {
            tk::PostMenuChoice(kMainWindow, core::SWM_New);
            Pump([] { return editor::ActiveDocument() != nullptr; });
            editor::AddEditorText(editor::ActiveDocument()->editor, "changed");
            Pump([] { return editor::HasFlag(*editor::ActiveDocument(), editor::DocModified); });
        }
        OpenAt(core::SWM_PrefsToolbar);
        tk::TakeShownDialogs();
        const std::string oldIcons = core::CurrentSettings().IconArchive;
        const std::string newIcons = "/icons/set" + std::to_string(++n);
        if (c.icons) {
            tk::SetWidgetText(sw::kIconArchiveEntry, newIcons);
            tk::PushDialogAnswer({tk::DialogMessage, c.answer, {}, -1, {}});
        }
        if (c.saveAnswer >= 0) tk::PushDialogAnswer({tk::DialogMessage, c.saveAnswer, {}, -1, {}});
        SettingsCommand(core::SWM_CtrlEnter);

        std::vector<std::string> asked;
        for (const tk::ShownDialog& shown : tk::TakeShownDialogs())
            if (shown.text == iconQuestion) asked.push_back(shown.text);
        EXPECT_EQ(asked, c.icons ? std::vector<std::string>{iconQuestion} : std::vector<std::string>{});
        EXPECT_EQ(core::Lifecycle().restartDelay, c.restart ? core::kRestartDelayMs : core::kNoRestart);
        EXPECT_EQ(core::CurrentSettings().IconArchive, c.iconTaken ? newIcons : oldIcons);
        SettingsCommand(core::SWM_Escape);
    }
    core::ScheduleRestart(core::kNoRestart);
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
}

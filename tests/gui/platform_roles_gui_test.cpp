// The program hands over to its system's own procedures at fixed points of the start-up,
// the event loop and the exit, and where the user's action meets the system (a macro put
// into a field, a colour page, a file handed over, a delete). A recording set of roles,
// each passing on to the build's own, shows what was called when, and what the program
// saw at that moment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/event_loop.h"
#include "app/shutdown.h"
#include "app/startup.h"
#include "core/settings.h"
#include "core/settings_location.h"
#include "editor/document_open.h"
#include "editor/documents.h"
#include "gui_helpers.h"
#include "logic/ids.h"
#include "logic/themes.h"
#include "logic/tool_macros.h"
#include "mainwindow/appearance.h"
#include "mainwindow/explorer_panel.h"
#include "mainwindow/window_numbers.h"
#include "platform/platform_roles.h"
#include "settingswindow/settings_numbers.h"
#include "settingswindow/settings_window.h"
#include "settingswindow/tool_editor.h"
#include "toolkit/dialogs.h"
#include "toolkit/events.h"
#include "toolkit/simulate.h"
#include "toolkit/webview.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
// An editing component's native number and the background it was given.
using Background = std::pair<std::uint64_t, int>;

Lines calls;
std::vector<Background> backgrounds;
bool failEditingComponent = false;
// The system's own delete takes the file away without asking the program's question.
bool systemDeletes = false;
// The folder the system names as the program's ("" the build's answer).
std::string systemProgramFolder;

bool Contains(const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

long Count(const std::string& call) {
    return std::count(calls.begin(), calls.end(), call);
}

bool HasBackground(int widget, int color) {
    const Background wanted{tk::NativeWidgetId(widget), color};
    return std::find(backgrounds.begin(), backgrounds.end(), wanted) != backgrounds.end();
}

std::string Home() {
    return std::getenv("HOME");
}

void WriteFile(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string MainWindowState() {
    if (!tk::IsWindow(mainwindow::kMainWindow)) return "no main window";
    return tk::IsWindowHidden(mainwindow::kMainWindow) ? "main window hidden" : "main window shown";
}

// Each role notes itself, then does what the build's role does.
platform::PlatformRoles RecordingRoles() {
    platform::PlatformRoles roles;
    roles.prepareProcess = [] {
        calls.push_back("prepare process, " + MainWindowState());
        platform::BuildRoles().prepareProcess();
    };
    roles.loadEditingComponent = [] {
        calls.push_back("load editing component, " + MainWindowState());
        return !failEditingComponent && platform::BuildRoles().loadEditingComponent();
    };
    roles.mainWindowCreated = [](std::uint64_t window, std::uint64_t editorArea) {
        calls.push_back("main window created");
        EXPECT_EQ(window, tk::NativeWindowId(mainwindow::kMainWindow));
        EXPECT_EQ(editorArea, tk::NativeWidgetId(mainwindow::kEditorArea));
        platform::BuildRoles().mainWindowCreated(window, editorArea);
    };
    roles.entryCreated = [](std::uint64_t entry) {
        calls.push_back("entry created");
        platform::BuildRoles().entryCreated(entry);
    };
    roles.insertAtCaret = [](std::uint64_t entry, const std::string& text) {
        calls.push_back("insert at caret " + text);
        return platform::BuildRoles().insertAtCaret(entry, text);
    };
    roles.editorCreated = [](std::uint64_t editor) {
        calls.push_back("editor created");
        platform::BuildRoles().editorCreated(editor);
    };
    roles.editorBackgroundSet = [](std::uint64_t editor, int color) {
        backgrounds.emplace_back(editor, color);
        platform::BuildRoles().editorBackgroundSet(editor, color);
    };
    roles.helpViewCreated = [](std::uint64_t view) {
        calls.push_back("help view created");
        return platform::BuildRoles().helpViewCreated(view);
    };
    roles.filesHandedOver = [](const std::string& paths) {
        calls.push_back("files handed over: " + paths);
        platform::BuildRoles().filesHandedOver(paths);
    };
    roles.takeEarlyOpenRequests = [](platform::StartupOpenLists& lists) {
        calls.push_back("early open requests, " + std::to_string(editor::DocumentCount()) + " documents");
        platform::BuildRoles().takeEarlyOpenRequests(lists);
    };
    roles.programReady = [] {
        calls.push_back("program ready, " + MainWindowState());
        platform::BuildRoles().programReady();
    };
    roles.widgetEventArrived = [](bool helpViewFocused) {
        calls.push_back(helpViewFocused ? "widget event, help view focused" : "widget event");
        platform::BuildRoles().widgetEventArrived(helpViewFocused);
    };
    roles.takeAppearanceChanged = [] {
        if (calls.empty() || calls.back() != "appearance asked") calls.push_back("appearance asked");
        return platform::BuildRoles().takeAppearanceChanged();
    };
    roles.beforeFileRequester = [] {
        calls.push_back("before file requester");
        platform::BuildRoles().beforeFileRequester();
    };
    roles.deleteToRecycleBin = [](const std::string& path) -> std::optional<bool> {
        calls.push_back("delete " + path);
        if (!systemDeletes) return platform::BuildRoles().deleteToRecycleBin(path);
        return fs::remove(path);
    };
    roles.programFolder = [] {
        calls.push_back("program folder, " + MainWindowState());
        return systemProgramFolder.empty() ? platform::BuildRoles().programFolder() : systemProgramFolder;
    };
    roles.programEnding = [] {
        calls.push_back("program ending, " + MainWindowState());
        platform::BuildRoles().programEnding();
    };
    roles.windowsClosed = [] {
        calls.push_back("windows closed, " + MainWindowState());
        platform::BuildRoles().windowsClosed();
    };
    return roles;
}

class PlatformRoles : public ::testing::Test {
  protected:
    void SetUp() override {
        calls.clear();
        backgrounds.clear();
        failEditingComponent = false;
        systemDeletes = false;
        systemProgramFolder.clear();
        platform::Roles() = RecordingRoles();
        tk::ResetDialogScript();
    }
    void TearDown() override { platform::Roles() = platform::BuildRoles(); }
};

TEST_F(PlatformRoles, TheStartUpEventsAndExitCallTheSystemsProceduresInTheirPlaces) {
    ASSERT_EQ(testing_gui::StartProgramWith(), app::kProgramReady);
    EXPECT_EQ(calls, (Lines{
                         "prepare process, no main window",
                         "program folder, no main window",  // where the settings may lie
                         "load editing component, no main window",
                         "main window created",
                         "editor created",  // the two output views
                         "editor created",
                         "entry created",  // the find window's two entries
                         "entry created",
                         "early open requests, 0 documents",
                         "editor created",  // the start's empty document
                         "program ready, main window shown",
                     }));

    // A widget's event, the idle pass after it, and a file requester.
    const long passes = app::IdlePassCount();
    ASSERT_TRUE(testing_gui::RunProgramUntil([&] { return app::IdlePassCount() > passes; }));
    calls.clear();
    tk::EventPost({tk::WidgetEvent, mainwindow::kMainWindow, mainwindow::kOuterPlaceholder, 0, 0});
    ASSERT_TRUE(testing_gui::RunProgramUntil([] { return Contains("appearance asked"); }));
    EXPECT_EQ(calls.front(), "widget event");
    EXPECT_FALSE(Contains("widget event, help view focused"));

    calls.clear();
    tk::ScriptedAnswer cancel;
    cancel.kind = tk::DialogOpenFile;
    tk::PushDialogAnswer(cancel);
    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_Open);
    ASSERT_TRUE(testing_gui::RunProgramUntil([] { return Contains("before file requester"); }));
    EXPECT_EQ(tk::TakeShownDialogs().size(), 1u);  // the requester the command showed
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);

    calls.clear();
    EXPECT_EQ(app::ExitProgram(0), 0);
    EXPECT_EQ(calls, (Lines{"program ending, main window shown", "windows closed, no main window"}));
}

TEST_F(PlatformRoles, AnEditingComponentThatCannotBeLoadedEndsTheStartUpWithItsError) {
    failEditingComponent = true;
    tk::PushDialogAnswer({tk::DialogMessage, tk::AnswerOk, {}, -1, {}});
    EXPECT_EQ(testing_gui::StartProgramWith(), 1);
    const auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, app::kFatalErrorTitle);
    EXPECT_EQ(shown[0].text, "Scintilla editor could not be created!");
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
    EXPECT_FALSE(tk::IsWindow(mainwindow::kMainWindow));
    // The normal exit ran: the settings read at the start are written back.
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "Vostrel" /
                                        "Vostrel.ini"));
    EXPECT_EQ(calls.back(), "windows closed, no main window");
}

// The settings follow the program folder the system names: a portable copy keeps them
// beside itself, wherever the system started it from.
TEST_F(PlatformRoles, ThePortableSettingsLieInTheProgramFolderTheSystemNames) {
    systemProgramFolder = Home() + "/Apps/Vostrel/";
    WriteFile(systemProgramFolder + core::kPortableMarkerName, "");
    WriteFile(systemProgramFolder + core::kSettingsFileName, "[Interface]\nTabWidth=7\n");
    ASSERT_EQ(testing_gui::StartProgramWith(), app::kProgramReady);
    EXPECT_EQ(Count("program folder, no main window"), 1);
    EXPECT_EQ(core::GetSettingsFolder(false), systemProgramFolder);
    EXPECT_EQ(core::CurrentSettings().TabWidth, 7);
}

// Every editing component's background reaches the system as it is set: the output
// views', a text file's (the text files' colour) and the colour preview's, which is
// also shown to the system as an editing component when the settings window is made.
TEST_F(PlatformRoles, EveryEditorsBackgroundAndTheColourPreviewReachTheSystem) {
    ASSERT_EQ(testing_gui::StartProgramWith(), app::kProgramReady);
    EXPECT_TRUE(HasBackground(mainwindow::kBuildLog, mainwindow::GetThemeRowColor(core::ThemeLogBackground)));
    EXPECT_TRUE(
        HasBackground(mainwindow::kProgramOutput, mainwindow::GetThemeRowColor(core::ThemeOutputBackground)));

    const std::string notes = Home() + "/notes.txt";
    WriteFile(notes, "plain text\n");
    editor::OpenDocumentFiles({notes}, false);
    ASSERT_NE(editor::ActiveDocument(), nullptr);
    ASSERT_EQ(editor::ActiveDocument()->path, notes);
    EXPECT_TRUE(HasBackground(editor::ActiveDocument()->editor,
                              mainwindow::GetThemeRowColor(core::ThemeEditorTextFiles)));

    calls.clear();
    backgrounds.clear();
    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_PrefsPreview);
    ASSERT_TRUE(testing_gui::RunProgramUntil(settingswindow::IsSettingsOpen));
    EXPECT_EQ(Count("editor created"), 1);
    EXPECT_TRUE(HasBackground(settingswindow::kPreviewEditor,
                              mainwindow::GetThemeRowColor(core::ThemeEditorBackground)));
}

// A macro chosen from the tool editor's parameter menu goes in at the field's caret
// through the system's own insertion (here the toolkit's field does it); the editor's
// four fields are the system's to filter as they are made.
TEST_F(PlatformRoles, TheToolEditorsFieldsAndMacrosGoThroughTheSystem) {
    ASSERT_EQ(testing_gui::StartProgramWith(), app::kProgramReady);
    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_PrefsAddons);
    ASSERT_TRUE(testing_gui::RunProgramUntil(settingswindow::IsSettingsOpen));
    calls.clear();
    tk::PushDialogAnswer({tk::DialogOpenFile, tk::AnswerCancel, {}, -1, {}});
    ASSERT_TRUE(tk::SimulateClickWidget(settingswindow::kNewToolButton));
    ASSERT_TRUE(testing_gui::RunProgramUntil(settingswindow::IsToolEditorOpen));
    EXPECT_EQ(Count("entry created"), 4);

    tk::SetWidgetText(settingswindow::kToolParametersEntry, "old");
    tk::SelectEntryText(settingswindow::kToolParametersEntry);
    tk::PostMenuChoice(mainwindow::kToolEditorWindow, core::SWM_AddonMacroFirst + compile::MacroLine);
    ASSERT_TRUE(testing_gui::RunProgramUntil([] { return Contains("insert at caret %Line%"); }));
    EXPECT_EQ(tk::GetWidgetText(settingswindow::kToolParametersEntry), "%Line%");
    EXPECT_EQ(tk::TakeShownDialogs().size(), 1u);  // the executable requester
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
}

// The help's web view, made when the help is first shown, is the system's to watch: where
// it has its own navigation policy, that one tells the program of each link followed.
TEST_F(PlatformRoles, TheHelpViewIsShownToTheSystemWhenItIsMade) {
    ASSERT_EQ(testing_gui::StartProgramWith(), app::kProgramReady);
    calls.clear();
    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_HelpHome);
    // A text stands in the view's place until the browser engine has started.
    ASSERT_TRUE(testing_gui::RunProgramUntil([] { return tk::IsWebView(mainwindow::kHelpView); }))
        << tk::GetWidgetText(mainwindow::kHelpView);
    EXPECT_EQ(Count("help view created"), 1);
}

// Files the system hands over while the program runs (the Finder's double click) reach
// its own procedures, all of them in one request.
TEST_F(PlatformRoles, FilesTheSystemHandsOverReachItsProcedures) {
    ASSERT_EQ(testing_gui::StartProgramWith(), app::kProgramReady);
    calls.clear();
    tk::SimulateFilesHandedOver({"/work/a b.monkey", "/work/c.monkey"});
    EXPECT_EQ(calls, Lines{"files handed over: /work/a b.monkey\t/work/c.monkey"});
}

// The explorer's delete is the system's where it has one (with its own question); the
// program's own asks before it deletes anything.
TEST_F(PlatformRoles, TheExplorersDeleteIsTheSystemsWhereItHasOne) {
    ASSERT_EQ(testing_gui::StartProgramWith(), app::kProgramReady);
    const std::string file = Home() + "/explored/gone.monkey";
    WriteFile(file, "' gone\n");
    auto deleteFromExplorer = [&] {
        calls.clear();
        mainwindow::Explorer().menuPath = file;
        tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_BroDelete);
        ASSERT_TRUE(testing_gui::RunProgramUntil([&] { return Contains("delete " + file); }));
    };

    tk::PushDialogAnswer({tk::DialogMessage, tk::AnswerNo, {}, -1, {}});
    deleteFromExplorer();
    EXPECT_TRUE(fs::exists(file));
    const auto asked = tk::TakeShownDialogs();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].text.find("gone.monkey"), std::string::npos) << asked[0].text;

    systemDeletes = true;
    deleteFromExplorer();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(tk::TakeShownDialogs().empty());
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
}

}  // namespace

// The program hands over to its system's own procedures at fixed points of the start-up,
// the event loop and the exit. A recording set of roles, each passing on to the build's
// own, shows what was called when, and what the program saw at that moment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/event_loop.h"
#include "app/shutdown.h"
#include "app/startup.h"
#include "editor/documents.h"
#include "gui_helpers.h"
#include "logic/ids.h"
#include "mainwindow/window_numbers.h"
#include "platform/platform_roles.h"
#include "toolkit/dialogs.h"
#include "toolkit/events.h"
#include "toolkit/windows.h"

namespace {

using Lines = std::vector<std::string>;

Lines calls;
bool failEditingComponent = false;

bool Contains(const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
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
    roles.editorCreated = [](std::uint64_t editor) {
        calls.push_back("editor created");
        platform::BuildRoles().editorCreated(editor);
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
        failEditingComponent = false;
        platform::Roles() = RecordingRoles();
        tk::ResetDialogScript();
    }
    void TearDown() override { platform::Roles() = platform::BuildRoles(); }
};

TEST_F(PlatformRoles, TheStartUpEventsAndExitCallTheSystemsProceduresInTheirPlaces) {
    ASSERT_EQ(testing_gui::StartProgramWith(), app::kProgramReady);
    EXPECT_EQ(calls, (Lines{
                         "prepare process, no main window",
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

}  // namespace

// Message boxes and the program's requesters as the window manager sees them: dialogs
// that belong to the main window, with no minimise or maximise button. Each is looked at
// and closed from a thread of the test while the program waits for its answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/shutdown.h"
#include "gui_helpers.h"
#include "mainwindow/main_window.h"
#include "mainwindow/requesters.h"
#include "real_program.h"
#include "toolkit/dialogs.h"
#include "toolkit/windows.h"
#include "wm_helpers.h"

namespace {

using namespace real_program;

// What the window manager is told of a window and what it allows.
struct ManagedWindow {
    bool found = false;
    std::vector<std::string> types;
    std::vector<std::string> actions;
    bool transient = false;
    long decorationHints = -1;  // the Motif decorations asked for; -1: none asked
};

// Motif window manager hints: the decorations field, its flag and bits.
constexpr int kMotifHintFields = 5;
constexpr long kMotifDecorationsFlag = 2;
constexpr long kMotifDecorAll = 1;
constexpr long kMotifDecorMinimize = 32;
constexpr long kMotifDecorMaximize = 64;

long DecorationHints(Display* display, Window window) {
    Atom atom = XInternAtom(display, "_MOTIF_WM_HINTS", True);
    if (atom == None) return -1;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    long decorations = -1;
    if (XGetWindowProperty(display, window, atom, 0, kMotifHintFields, False, AnyPropertyType, &type, &format,
                           &items, &after, &data) == Success &&
        data) {
        const auto* hints = reinterpret_cast<const long*>(data);
        if (items >= 3 && (hints[0] & kMotifDecorationsFlag)) decorations = hints[2];
        XFree(data);
    }
    return decorations;
}

std::string WindowTitle(Display* display, Window window) {
    Atom name = XInternAtom(display, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, name, 0, 1024, False, utf8, &type, &format, &items, &after,
                           &data) == Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), items);
        XFree(data);
    }
    return title;
}

bool Has(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Finds the managed window with the title, notes how it is managed and closes it as
// its close button would.
ManagedWindow InspectAndClose(const std::string& title) {
    ManagedWindow seen;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return seen;
    Window window = 0;
    for (int waited = 0; waited < kWaitLimitMs && !window; waited += kPollMs) {
        for (Window w : TopLevelWindows(display))
            if (WindowTitle(display, w) == title && IsShownOnScreen(display, w)) window = w;
        if (!window) std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    if (window) {
        // The window manager sets the allowed actions once it manages the window.
        for (int waited = 0; waited < kWaitLimitMs; waited += kPollMs) {
            seen.actions = AtomListProperty(display, window, "_NET_WM_ALLOWED_ACTIONS");
            if (!seen.actions.empty()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        }
        seen.found = true;
        seen.types = AtomListProperty(display, window, "_NET_WM_WINDOW_TYPE");
        seen.decorationHints = DecorationHints(display, window);
        Window owner = 0;
        seen.transient = XGetTransientForHint(display, window, &owner) && owner != 0;
        SendCloseRequest(display, window);
    }
    XCloseDisplay(display);
    return seen;
}

void ExpectADialogOfTheMainWindow(const ManagedWindow& seen) {
    ASSERT_TRUE(seen.found);
    EXPECT_TRUE(Has(seen.types, "_NET_WM_WINDOW_TYPE_DIALOG"));
    EXPECT_TRUE(seen.transient);
    EXPECT_TRUE(Has(seen.actions, "_NET_WM_ACTION_CLOSE"));
    EXPECT_FALSE(Has(seen.actions, "_NET_WM_ACTION_MAXIMIZE_HORZ"));
    EXPECT_FALSE(Has(seen.actions, "_NET_WM_ACTION_MAXIMIZE_VERT"));
    // No minimise and no maximise button on its frame. (The window manager here keeps
    // minimising allowed whatever a window asks; the buttons follow the decorations.)
    ASSERT_NE(seen.decorationHints, -1);
    EXPECT_EQ(seen.decorationHints & (kMotifDecorAll | kMotifDecorMinimize | kMotifDecorMaximize), 0);
}

class Dialogs : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(testing_gui::StartProgramWith(), app::kProgramReady);
        ASSERT_TRUE(wm_testing::RunLoopUntil([] { return !tk::IsWindowHidden(mainwindow::kMainWindow); }));
    }
    void TearDown() override {
        tk::ScriptDialogs(true);
        app::ExitProgram(0);
    }
};

TEST_F(Dialogs, AMessageBoxIsADialogOfTheMainWindow) {
    // A real message box this once; the thread answers it by closing it.
    tk::ScriptDialogs(false);
    ManagedWindow seen;
    std::thread inspector([&] { seen = InspectAndClose("Vostrel test box"); });
    tk::MessageBox("Vostrel test box", "Is this a dialog?", tk::MessageQuestion, tk::MessageYesNo);
    inspector.join();
    ExpectADialogOfTheMainWindow(seen);
}

TEST_F(Dialogs, ARequesterIsADialogOfTheMainWindow) {
    ManagedWindow seen;
    std::thread inspector([&] { seen = InspectAndClose("Vostrel test requester"); });
    EXPECT_EQ(mainwindow::AskForText("Vostrel test requester", "Line:", "1", 0, mainwindow::kMainWindow), 0);
    inspector.join();
    ExpectADialogOfTheMainWindow(seen);
}

}  // namespace

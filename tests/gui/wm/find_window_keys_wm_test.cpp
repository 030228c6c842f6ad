// The keyboard around the find/replace window under a window manager, as a user meets
// it: Replace All started from its button with real keys, its count box closed with
// Return, and then the keys of the main window (the editor's own, Undo, Find) work as
// after any other command.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/shutdown.h"
#include "editor/documents.h"
#include "editor/editor_text.h"
#include "editor/find_replace.h"
#include "gui_helpers.h"
#include "mainwindow/find_window.h"
#include "mainwindow/requesters.h"
#include "mainwindow/window_numbers.h"
#include "toolkit/dialogs.h"
#include "toolkit/shortcuts.h"
#include "toolkit/simulate.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"
#include "wm_helpers.h"

// Last: Xlib's macros (None, Status) must not reach the headers above.
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "../../common/window_manager_ping.h"
#include "real_program.h"

namespace {

using namespace mainwindow;
using real_program::kPollMs;
using real_program::kWaitLimitMs;

constexpr const char* kBoxTitle = "Vostrel";

bool HoldsInputFocus(Display* display, Window window) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    for (Window w = focus; w > PointerRoot;) {
        if (w == window) return true;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display, w, &root, &parent, &children, &count)) return false;
        if (children) XFree(children);
        w = parent == root ? 0 : parent;
    }
    return false;
}

// The count box: modal, unlike the Replace All's own requester of the same title.
Window FindShownBox(Display* display) {
    for (Window w : real_program::TopLevelWindows(display)) {
        if (real_program::WindowTitle(display, w) != kBoxTitle || !real_program::IsShownOnScreen(display, w))
            continue;
        for (const std::string& state : real_program::AtomListProperty(display, w, "_NET_WM_STATE"))
            if (state == "_NET_WM_STATE_MODAL") return w;
    }
    return 0;
}

// The user of the count box: once the box has the keyboard, presses Return on it. Runs
// on a thread with its own connection while the program waits inside the box; a box
// that Return does not close is closed as its close button would, so no test hangs.
class CountBoxUser {
  public:
    CountBoxUser() : thread_([this] { Answer(); }) {}
    ~CountBoxUser() { thread_.join(); }
    bool pressedReturn() const { return pressedReturn_; }

  private:
    void Answer() {
        Display* display = XOpenDisplay(nullptr);
        if (!display) return;
        Window box = 0;
        for (int waited = 0; waited < kWaitLimitMs && !box; waited += kPollMs) {
            box = FindShownBox(display);
            if (!box) std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        }
        for (int waited = 0; box && waited < kWaitLimitMs && !HoldsInputFocus(display, box);
             waited += kPollMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        if (box && HoldsInputFocus(display, box)) {
            const KeyCode enter = XKeysymToKeycode(display, XK_Return);
            XTestFakeKeyEvent(display, enter, True, CurrentTime);
            XTestFakeKeyEvent(display, enter, False, CurrentTime);
            XFlush(display);
            pressedReturn_ = true;
        }
        for (int waited = 0; box && waited < kWaitLimitMs && FindShownBox(display); waited += kPollMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        if (Window left = FindShownBox(display)) real_program::SendCloseRequest(display, left);
        XCloseDisplay(display);
    }

    std::atomic<bool> pressedReturn_{false};
    std::thread thread_;
};

// The window manager's "are you still there?" (_NET_WM_PING) to a window, from a
// connection of its own on a thread: sent once `send` holds, answered when the program's
// reply reaches the root window. `slices` is read at both moments.
class WindowManagerPing {
  public:
    WindowManagerPing(unsigned long window, const std::atomic<bool>& send, const std::atomic<int>& slices)
        : thread_([this, window, &send, &slices] { Ping(window, send, slices); }) {}
    ~WindowManagerPing() { thread_.join(); }
    bool answered() const { return answered_; }
    int slicesAtSend() const { return slicesAtSend_; }
    int slicesAtAnswer() const { return slicesAtAnswer_; }

  private:
    void Ping(unsigned long window, const std::atomic<bool>& send, const std::atomic<int>& slices) {
        Display* display = XOpenDisplay(nullptr);
        if (!display) return;
        const wm_ping::PingAtoms atoms = wm_ping::ListenForPingAnswers(display);
        for (int waited = 0; waited < kWaitLimitMs && !send; waited += kPollMs)
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
        slicesAtSend_ = slices.load();
        wm_ping::SendPing(display, atoms, window, CurrentTime);
        for (int waited = 0; waited < kWaitLimitMs && !answered_;) {
            while (XPending(display) > 0) {
                XEvent reply{};
                XNextEvent(display, &reply);
                if (wm_ping::IsPingAnswer(reply, atoms, window, CurrentTime)) {
                    slicesAtAnswer_ = slices.load();
                    answered_ = true;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++waited;
        }
        XCloseDisplay(display);
    }

    std::atomic<bool> answered_{false};
    std::atomic<int> slicesAtSend_{-1};
    std::atomic<int> slicesAtAnswer_{-1};
    std::thread thread_;
};

class FindWindowKeys : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = std::filesystem::path(std::getenv("HOME")) / "levels.monkey";
        // Enough lines that Replace All, one line a slice, runs behind its requester.
        for (int i = 0; i < kLines; ++i) original_ += "Local level" + std::to_string(i) + ":Int = level\n";
        real_program::WriteFile(path_, original_);
        ASSERT_EQ(testing_gui::StartProgramWith({path_.string()}), app::kProgramReady);
        ASSERT_TRUE(wm_testing::RunLoopUntil([] { return !tk::IsWindowHidden(kMainWindow); }));
        document_ = editor::ActiveDocument();
        ASSERT_NE(document_, nullptr);
        tk::SetActiveWindow(kMainWindow);
        tk::SetWidgetFocus(Editor());
        ASSERT_TRUE(KeyboardReaches(kMainWindow, Editor()));
    }
    void TearDown() override {
        editor::FindReplace().linesPerSlice = 0;
        tk::ScriptDialogs(true);
        if (tk::IsWindow(kMainWindow)) app::ExitProgram(0);
    }

    int Editor() const { return document_->editor; }
    std::string Text() const { return editor::GetEditorText(Editor()); }

    // Waits until the window is the active one and the widget in it has the keyboard.
    static ::testing::AssertionResult KeyboardReaches(int window, int widget) {
        if (wm_testing::RunLoopUntil(
                [&] { return tk::GetActiveWindow() == window && tk::FocusedWidget() == widget; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "active window " << tk::GetActiveWindow() << ", focused widget " << tk::FocusedWidget();
    }
    static void Press(int shortcut) { ASSERT_TRUE(tk::SimulateShortcut(shortcut)); }
    // Find "level", replace it with "tier": the keys a user presses to reach Replace All.
    static void KeysToReplaceAll() {
        Press(tk::kShortcutCtrl | 'F');
        ASSERT_TRUE(KeyboardReaches(kFindReplaceWindow, kFindTextEntry));
        Type("level");
        Press(tk::kShortcutCtrl | 'H');
        ASSERT_TRUE(KeyboardReaches(kFindReplaceWindow, kReplaceTextEntry));
        Type("tier");
        Press(tk::KeyTab);
        Press(tk::KeyTab);
        ASSERT_TRUE(KeyboardReaches(kFindReplaceWindow, kReplaceAllButton));
    }
    static void Type(const std::string& text) { ASSERT_TRUE(tk::SimulateText(text)); }

    static constexpr int kLines = 40;
    std::filesystem::path path_;
    std::string original_;
    editor::EditorDocument* document_ = nullptr;
};

TEST_F(FindWindowKeys, AfterReplaceAllTheEditorTakesTheKeysAndFindTakesThemBack) {
    editor::FindReplace().linesPerSlice = 1;
    ASSERT_NO_FATAL_FAILURE(KeysToReplaceAll());

    // Space presses Replace All; the count box is a real one, closed with Return.
    int requesters = 0;
    Requesters().onShown = [&](const OpenRequester&) { ++requesters; };
    tk::ScriptDialogs(false);
    {
        CountBoxUser user;
        Press(tk::KeySpace);
        ASSERT_TRUE(wm_testing::RunLoopUntil([&] { return Text() != original_; }));
        wm_testing::RunLoopUntil([&] { return user.pressedReturn(); });
    }
    tk::ScriptDialogs(true);
    Requesters().onShown = nullptr;
    EXPECT_EQ(requesters, 1);
    ASSERT_EQ(Text().find("level"), std::string::npos);

    // The main window is active again with the keyboard in the editor: its own keys and
    // the menu's shortcuts reach the text, and one Undo takes the whole Replace All back.
    ASSERT_TRUE(KeyboardReaches(kMainWindow, Editor()));
    ASSERT_NE(editor::GetEditorCaret(Editor()), 0);
    Press(tk::kShortcutCtrl | tk::KeyHome);
    EXPECT_TRUE(wm_testing::RunLoopUntil([&] { return editor::GetEditorCaret(Editor()) == 0; }));
    Press(tk::kShortcutCtrl | 'Z');
    EXPECT_TRUE(wm_testing::RunLoopUntil([&] { return Text() == original_; }));
    EXPECT_FALSE(editor::CanUndoEdit(Editor()));

    // Find with the find window still open gives it the keyboard; Escape closes it and
    // gives the keyboard back to the editor.
    ASSERT_TRUE(IsFindWindowShown());
    Press(tk::kShortcutCtrl | 'F');
    EXPECT_TRUE(KeyboardReaches(kFindReplaceWindow, kFindTextEntry));
    Press(tk::KeyEscape);
    EXPECT_TRUE(wm_testing::RunLoopUntil([] { return tk::IsWindowHidden(kFindReplaceWindow); }));
    EXPECT_TRUE(KeyboardReaches(kMainWindow, Editor()));
}

// A Replace All of slices that take their time: between two of them the windows get all
// the native loop has ready, so the main window answers the window manager after the
// slice it was asked in (a window that does not is shown as hung, and the wait is felt).
TEST_F(FindWindowKeys, WhileReplaceAllRunsTheMainWindowAnswersTheWindowManager) {
    constexpr int kSliceMs = 30;
    editor::FindReplace().linesPerSlice = 1;
    std::atomic<int> slices{0};
    std::atomic<bool> shown{false};
    const editor::SlicedWorkRunner program = editor::FindReplaceHooksTable().slicedWorkRunner;
    editor::SetSlicedWorkRunner(
        [&](const std::function<bool()>& step, const std::function<std::string()>& progress) {
            return program(
                [&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(kSliceMs));
                    ++slices;
                    return step();
                },
                progress);
        });
    Requesters().onShown = [&](const OpenRequester&) { shown = true; };
    ASSERT_NO_FATAL_FAILURE(KeysToReplaceAll());
    {
        WindowManagerPing ping(tk::NativeWindowId(kMainWindow), shown, slices);
        Press(tk::KeySpace);
        ASSERT_TRUE(wm_testing::RunLoopUntil([&] { return Text().find("level") == std::string::npos; }));
        wm_testing::RunLoopUntil([&] { return ping.answered(); });
        ASSERT_TRUE(ping.answered());
        // Answered while lines were left to replace, after at most the slice it came in.
        EXPECT_LT(ping.slicesAtAnswer(), kLines);
        EXPECT_LE(ping.slicesAtAnswer() - ping.slicesAtSend(), 2);
    }
    Requesters().onShown = nullptr;
    editor::SetSlicedWorkRunner(program);
}

}  // namespace

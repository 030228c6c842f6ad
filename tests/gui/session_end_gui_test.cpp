// The program ended from outside: a termination or hang-up signal quits as the user
// would (the save question while the display lives), and a display that goes away
// leaves the unsaved texts in the recovery folder for the next start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/lifecycle.h"
#include "editor/document_open.h"
#include "editor/recovery.h"
#include "logic/ids.h"
#include "program_gui_fixture.h"
#include "toolkit/session_end.h"

// Last: Xlib defines macros (None, Status) that clash with the program's names.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "real_program.h"

namespace {

namespace fs = std::filesystem;
using program_test::Answer;
using program_test::ReadBytes;
using program_test::WriteBytes;

fs::path SettingsFile() {
    return real_program::SettingsFolder() / "Vostrel.ini";
}

fs::path RecoveryFolder() {
    return real_program::SettingsFolder() / editor::kRecoveryFolderName;
}

// One signal and one answer to the save question: Yes saves and quits, No quits without
// saving, Cancel keeps the program running with the edit.
struct QuitCase {
    const char* name;
    int signal;
    int answer;
    bool quits;
    const char* fileAfter;
};

const QuitCase kQuitCases[] = {
    {"TermNo", SIGTERM, tk::AnswerNo, true, "on disk\n"},
    {"HangUpYes", SIGHUP, tk::AnswerYes, true, "typed on disk\n"},
    {"TermCancel", SIGTERM, tk::AnswerCancel, false, "on disk\n"},
    {"HangUpCancel", SIGHUP, tk::AnswerCancel, false, "on disk\n"},
};

class QuitSignalInProgram : public program_test::ProgramTest,
                            public ::testing::WithParamInterface<QuitCase> {};

TEST_P(QuitSignalInProgram, AsksAboutUnsavedEditsAndQuitsAsTheUserAnswers) {
    const QuitCase& c = GetParam();
    // A file opened and edited without saving.
    WriteBytes(Path("notes.txt"), "on disk\n");
    Start({Path("notes.txt")});
    ASSERT_TRUE(Active());
    editor::SetEditorEmptySelection(Editor(), 0);
    editor::AddEditorText(Editor(), "typed ");
    ASSERT_TRUE(testing_gui::RunProgramUntil([] { return editor::HasFlag(*Active(), editor::DocModified); }));
    std::error_code ec;
    fs::remove(SettingsFile(), ec);

    tk::TakeShownDialogs();
    tk::PushDialogAnswer(Answer(c.answer));
    ASSERT_EQ(raise(c.signal), 0);
    // The signal is read by the loop: the save question is asked.
    std::vector<tk::ShownDialog> shown;
    ASSERT_TRUE(testing_gui::RunProgramUntil([&] {
        for (tk::ShownDialog& d : tk::TakeShownDialogs()) shown.push_back(std::move(d));
        return !shown.empty();
    }));
    RunQueued();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front().buttons, tk::MessageYesNoCancel);
    EXPECT_NE(shown.front().text.find("notes.txt"), std::string::npos) << shown.front().text;
    EXPECT_EQ(core::Lifecycle().quitRequested.load(), c.quits);
    EXPECT_EQ(ReadBytes(Path("notes.txt")), c.fileAfter);
    if (!c.quits) {
        // Still running, the edit kept; a later quit by the user asks again.
        ASSERT_TRUE(Active());
        EXPECT_TRUE(editor::HasFlag(*Active(), editor::DocModified));
        EXPECT_EQ(Text(), "typed on disk\n");
        tk::PushDialogAnswer(Answer(tk::AnswerNo));
        Command(core::SWM_Quit);
        ASSERT_TRUE(core::Lifecycle().quitRequested.load());
    }
    app::ExitProgram(0);
    // The quit wrote the settings with the open file.
    const std::string settings = ReadBytes(SettingsFile().string());
    EXPECT_NE(settings.find("[Session]"), std::string::npos);
    EXPECT_NE(settings.find(Path("notes.txt")), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitSignalInProgram, ::testing::ValuesIn(kQuitCases),
                         [](const ::testing::TestParamInfo<QuitCase>& info) {
                             return std::string(info.param.name);
                         });

// A notice raised while a signal's quit runs (here a quit tool that is gone) answers
// itself: nothing is left for a user who may not be there, the quit goes on and the
// settings are written. A quit the user keeps from ending shows notices again.
class SignalQuit : public program_test::ProgramTest {};

TEST_F(SignalQuit, NoticesDoNotHoldAQuitOnASignal) {
    std::error_code ec;
    fs::create_directories(real_program::SettingsFolder(), ec);
    WriteBytes(SettingsFile().string(),
               "\xEF\xBB\xBF\n[ExtTools]\nTool1_Exe=" + Path("gone/tool") +
                   "\nTool1_Name=Gone\nTool1_Params=\nTool1_Triggers=quit\nTool1_Flags=\n");
    WriteBytes(Path("notes.txt"), "on disk\n");
    Start({Path("notes.txt")});
    ASSERT_TRUE(Active());
    editor::AddEditorText(Editor(), "typed ");

    // Kept running by the answer to the save question: a notice is shown as ever.
    tk::TakeShownDialogs();
    tk::PushDialogAnswer(Answer(tk::AnswerCancel));
    ASSERT_EQ(raise(SIGTERM), 0);
    ASSERT_TRUE(testing_gui::RunProgramUntil([] { return !tk::TakeShownDialogs().empty(); }));
    RunQueued();
    ASSERT_FALSE(core::Lifecycle().quitRequested.load());
    EXPECT_FALSE(tk::AreNoticesAnsweredAlone());

    // Quitting: only the save question is asked.
    tk::PushDialogAnswer(Answer(tk::AnswerNo));
    ASSERT_EQ(raise(SIGHUP), 0);
    ASSERT_TRUE(testing_gui::RunProgramUntil([] { return core::Lifecycle().quitRequested.load(); }));
    const auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].buttons, tk::MessageYesNoCancel);
    fs::remove(SettingsFile(), ec);
    app::ExitProgram(0);
    EXPECT_TRUE(fs::exists(SettingsFile()));
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
}

// A window of the process that the window system is told is a dialog; 0 when none shows.
Window FindDialogOfProcess(Display* display, pid_t pid) {
    for (Window w : real_program::TopLevelWindows(display)) {
        if (real_program::CardinalProperty(display, w, "_NET_WM_PID", 0) != static_cast<unsigned long>(pid) ||
            !real_program::IsShownOnScreen(display, w))
            continue;
        for (const std::string& type : real_program::AtomListProperty(display, w, "_NET_WM_WINDOW_TYPE"))
            if (type == "_NET_WM_WINDOW_TYPE_DIALOG") return w;
    }
    return 0;
}

void ClickInto(Display* display, Window window, int x, int y);

// Ctrl and a key pressed together in the window that has the keyboard.
void PressWithCtrl(Display* display, KeySym key) {
    const KeyCode ctrl = XKeysymToKeycode(display, XK_Control_L);
    const KeyCode code = XKeysymToKeycode(display, key);
    XTestFakeKeyEvent(display, ctrl, True, CurrentTime);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XTestFakeKeyEvent(display, ctrl, False, CurrentTime);
    XFlush(display);
}

// The real program with a notice on the screen (Help Contents without an installation
// says that no documentation was found): the signal answers the notice, and the program
// ends as a quit with nothing unsaved does.
TEST(SignalQuitOfTheProgram, ANoticeOnTheScreenDoesNotHoldIt) {
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const pid_t pid = real_program::StartProgram({});
    const Window window = real_program::WaitForWindowOfProcess(display, pid);
    Window notice = 0;
    for (int waited = 0; window && !notice && waited < real_program::kWaitLimitMs;
         waited += real_program::kPollMs) {
        // Pressed again until the notice shows: the first keys may come before the window
        // takes them.
        if (waited % 2000 == 0) {
            ClickInto(display, window, 200, 200);
            PressWithCtrl(display, XK_F1);
        }
        notice = FindDialogOfProcess(display, pid);
        if (!notice) std::this_thread::sleep_for(std::chrono::milliseconds(real_program::kPollMs));
    }
    XCloseDisplay(display);
    if (!notice) real_program::KillProgram(pid);
    ASSERT_NE(notice, 0u);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    EXPECT_EQ(real_program::WaitForExit(pid), 0);
}

// A private X server the test can take away from under the program.
class OwnDisplay {
  public:
    OwnDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buffer[32] = {};
        std::string number;
        for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) {
            number.append(buffer, static_cast<std::size_t>(n));
            if (number.find('\n') != std::string::npos) break;
        }
        close(fds[0]);
        if (!number.empty() && number.back() == '\n') name_ = ":" + number.substr(0, number.size() - 1);
    }
    ~OwnDisplay() { Kill(); }
    OwnDisplay(const OwnDisplay&) = delete;
    OwnDisplay& operator=(const OwnDisplay&) = delete;

    const std::string& Name() const { return name_; }
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

  private:
    pid_t pid_ = -1;
    std::string name_;
};

// Types ASCII letters and blanks into the window under the pointer.
void TypeLetters(Display* display, const std::string& text) {
    for (char ch : text) {
        const KeySym symbol = ch == ' ' ? XK_space : static_cast<KeySym>(ch);
        const KeyCode code = XKeysymToKeycode(display, symbol);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
    }
    XFlush(display);
}

// A left click at a point of the window; without a window manager it also gives the
// window the keyboard.
void ClickInto(Display* display, Window window, int x, int y) {
    XWarpPointer(display, 0, window, 0, 0, 0, 0, x, y);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
}

bool WaitForTitle(Display* display, Window window, const std::string& part,
                  int limitMs = real_program::kWaitLimitMs) {
    for (int waited = 0; waited < limitMs; waited += real_program::kPollMs) {
        if (real_program::WindowTitle(display, window).find(part) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(real_program::kPollMs));
    }
    return false;
}

// How often, and how long each time, the first typing is tried.
constexpr int kTypingAttempts = 5;
constexpr int kTypingWaitMs = 4000;

class LostDisplay : public program_test::ProgramTest {};

TEST_F(LostDisplay, UnsavedTextsComeBackAsModifiedDocumentsAtTheNextStart) {
    WriteBytes(Path("kept.txt"), "on disk\n");
    // The title marks a modified document, so the test sees the typing arrive.
    real_program::WriteFile(SettingsFile(), "[Interface]\nChangeMarker=1\n");
    OwnDisplay server;
    ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start";
    const std::string ownDisplay = std::getenv("DISPLAY");
    setenv("DISPLAY", server.Name().c_str(), 1);
    const pid_t program = real_program::StartProgram({Path("kept.txt")});
    setenv("DISPLAY", ownDisplay.c_str(), 1);
    Display* display = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(display, nullptr);
    const Window window = real_program::WaitForWindowOfProcess(display, program);
    ASSERT_NE(window, 0u);
    // The file is open and shown once the title names it; a click into the editor (the
    // left part of the window's middle) gives it the keys, as a user's click does.
    ASSERT_TRUE(WaitForTitle(display, window, "kept.txt"));
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    // A freshly mapped window may not take the keyboard yet on a busy machine, and the
    // first letters of a word may be lost: the click and a letter are given again until
    // the title shows the typing arrived; from then on every letter arrives.
    bool typed = false;
    for (int attempt = 0; attempt < kTypingAttempts && !typed; ++attempt) {
        ClickInto(display, window, attributes.width / 3, attributes.height / 2);
        TypeLetters(display, "x");
        typed = WaitForTitle(display, window, "*kept.txt", kTypingWaitMs);
    }
    ASSERT_TRUE(typed);
    TypeLetters(display, "typed ");
    // A new untitled document (Ctrl+N) with text of its own.
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    XTestFakeKeyEvent(display, control, True, CurrentTime);
    TypeLetters(display, "n");
    XTestFakeKeyEvent(display, control, False, CurrentTime);
    XFlush(display);
    ASSERT_TRUE(WaitForTitle(display, window, "new"));
    ClickInto(display, window, attributes.width / 3, attributes.height / 2);
    TypeLetters(display, "fresh words");
    ASSERT_TRUE(WaitForTitle(display, window, "*new"));
    const std::string untitled = real_program::WindowTitle(display, window);
    // Alt+1 shows the first tab again: keys are read in order, so once the title names
    // the file, every letter before it has arrived.
    const KeyCode alt = XKeysymToKeycode(display, XK_Alt_L);
    XTestFakeKeyEvent(display, alt, True, CurrentTime);
    TypeLetters(display, "1");
    XTestFakeKeyEvent(display, alt, False, CurrentTime);
    XFlush(display);
    ASSERT_TRUE(WaitForTitle(display, window, "*kept.txt"));
    XCloseDisplay(display);

    server.Kill();
    EXPECT_EQ(real_program::WaitForExit(program), tk::kDisplayLostExitCode);
    EXPECT_EQ(ReadBytes(Path("kept.txt")), "on disk\n");
    struct stat folder {};
    ASSERT_EQ(stat(RecoveryFolder().c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u);
    // The settings were written too: the file is among the open files.
    EXPECT_NE(ReadBytes(SettingsFile().string()).find(Path("kept.txt")), std::string::npos);

    // The next start (this process, on its own display) offers the text again.
    Start();
    editor::EditorDocument* document = editor::FindDocumentByPath(Path("kept.txt"));
    ASSERT_NE(document, nullptr);
    EXPECT_NE(editor::GetEditorText(document->editor).find("typed "), std::string::npos);
    EXPECT_NE(editor::GetEditorText(document->editor).find("on disk"), std::string::npos);
    EXPECT_TRUE(editor::HasFlag(*document, editor::DocModified));
    // The untitled document comes back under its name with its text.
    ASSERT_EQ(editor::DocumentCount(), 2);
    editor::EditorDocument* fresh = editor::GetTabDocument(1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->path.empty());
    EXPECT_NE(untitled.find(fresh->name), std::string::npos) << untitled << " / " << fresh->name;
    EXPECT_EQ(editor::GetEditorText(fresh->editor), "fresh words");
    EXPECT_TRUE(editor::DocumentNeedsSaving(*fresh));
    // Taken: the copies are gone, a further start offers nothing.
    EXPECT_TRUE(fs::is_empty(RecoveryFolder()));
    // Undo gives back the file's own text.
    editor::RunEditorCommand(document->editor, editor::EditorCommand::Undo);
    EXPECT_EQ(editor::GetEditorText(document->editor), "on disk\n");
    tk::PushDialogAnswer(Answer(tk::AnswerNo));
    Command(core::SWM_Quit);
}

}  // namespace

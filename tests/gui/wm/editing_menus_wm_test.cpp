// The editor's context menu filled at run time, used as a user uses it: the Import
// submenu lists the modules of the configured installation and a click inserts the
// Import line; the clipboard history, switched on from the menu, lists what another
// program copied and pastes it back, as it was and as comment lines.
#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "../../unit/build_fixture.h"
#include "app/shutdown.h"
#include "core/settings.h"
#include "editor/clipboard_commands.h"
#include "editor/document_files.h"
#include "editor/document_open.h"
#include "editor/documents.h"
#include "editor/editor_text.h"
#include "gui_helpers.h"
#include "logic/ids.h"
#include "mainwindow/window_numbers.h"
#include "real_program.h"
#include "toolkit/editor_messages.h"
#include "toolkit/editor_widget.h"
#include "toolkit/menus.h"
#include "toolkit/scintilla_ids.h"
#include "toolkit/shortcuts.h"
#include "toolkit/simulate.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"
#include "wm_helpers.h"

namespace {

using namespace mainwindow;

const std::string kEllipsis = "\xE2\x80\xA6";

// Another program on the same display that copies texts: an X client of its own that
// takes the clipboard and answers requests for its text from a thread, as any other
// application would. Only that thread touches its connection.
class OtherProgramClipboard {
  public:
    OtherProgramClipboard() {
        display_ = XOpenDisplay(nullptr);
        if (!display_) return;
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        clipboard_ = XInternAtom(display_, "CLIPBOARD", False);
        utf8_ = XInternAtom(display_, "UTF8_STRING", False);
        targets_ = XInternAtom(display_, "TARGETS", False);
        thread_ = std::thread([this] { Serve(); });
    }
    ~OtherProgramClipboard() {
        if (!display_) return;
        stop_ = true;
        thread_.join();
        XDestroyWindow(display_, window_);
        XCloseDisplay(display_);
    }
    bool Ready() const { return display_ != nullptr; }
    // While stalled, requests for the text wait unanswered, as with a program that hangs.
    void Stall(bool stalled) { stalled_ = stalled; }

    // Copies the text: this program owns the clipboard from now on.
    void Copy(const std::string& text) {
        std::lock_guard<std::mutex> lock(mutex_);
        pending_ = text;
        copyPending_ = true;
    }

  private:
    void Serve() {
        pollfd connection{ConnectionNumber(display_), POLLIN, 0};
        constexpr int kPollMs = 10;
        while (!stop_) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (copyPending_) {
                    text_ = pending_;
                    copyPending_ = false;
                    XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
                    XFlush(display_);
                }
            }
            while (!stalled_ && XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == SelectionRequest) Answer(event.xselectionrequest);
            }
            poll(&connection, 1, kPollMs);
        }
    }

    void Answer(const XSelectionRequestEvent& request) {
        XSelectionEvent reply{};
        reply.type = SelectionNotify;
        reply.display = display_;
        reply.requestor = request.requestor;
        reply.selection = request.selection;
        reply.target = request.target;
        reply.time = request.time;
        reply.property = None;
        const Atom property = request.property == None ? request.target : request.property;
        if (request.target == targets_) {
            const Atom offered[] = {targets_, utf8_, XA_STRING};
            XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered), 3);
            reply.property = property;
        } else if (request.target == utf8_ || request.target == XA_STRING) {
            XChangeProperty(display_, request.requestor, property, request.target, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(text_.data()),
                            static_cast<int>(text_.size()));
            reply.property = property;
        }
        XSendEvent(display_, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
        XFlush(display_);
    }

    Display* display_ = nullptr;
    Window window_ = 0;
    Atom clipboard_ = 0, utf8_ = 0, targets_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> stalled_{false};
    std::mutex mutex_;
    std::string pending_;
    bool copyPending_ = false;
    std::string text_;  // the serving thread's own
};

struct MarkedText {
    std::string text;
    int caret = 0;
};
// "|" marks the caret; "\n" becomes the line end.
MarkedText Unmark(const std::string& marked, const std::string& lineEnd) {
    MarkedText out;
    for (char c : marked) {
        if (c == '|')
            out.caret = static_cast<int>(out.text.size());
        else if (c == '\n')
            out.text += lineEnd;
        else
            out.text.push_back(c);
    }
    return out;
}

class EditingMenus : public ::testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_FAKE_COMPILER();
        const std::string home = std::getenv("HOME");
        folder_ = home + "/work";
        // An installation with modules two groups deep, and files that are no modules.
        const std::string root = home + "/Monkey";
        compiler_ = testfixture::MakeInstallation(root, {"transcc_linux"}) + "transcc_linux";
        for (const char* module : {"mojo/graphics.monkey", "mojo/app.monkey", "brl/json.monkey"})
            testfixture::WriteText(root + "/modules/" + module, "Strict\n");
        testfixture::WriteText(root + "/modules/mojo/readme.txt", "not a module\n");
        testfixture::WriteText(root + "/modules/mojo/native/deep.monkey", "too deep\n");
        real_program::WriteFile(real_program::SettingsFolder() / "Vostrel.ini",
                                "\xEF\xBB\xBF\n[Compiler]\nPath-Linux=" + compiler_ + "\n");
        for (const auto& [name, lineEnd] : {std::pair{"lf.monkey", "\n"}, std::pair{"crlf.monkey", "\r\n"}})
            testfixture::WriteText(folder_ + "/" + name,
                                   Unmark("Strict\nFunction Main()\nEnd\n", lineEnd).text);
        ASSERT_EQ(testing_gui::StartProgramWith({folder_ + "/lf.monkey", folder_ + "/crlf.monkey"}),
                  app::kProgramReady);
        ASSERT_TRUE(wm_testing::RunLoopUntil([] { return !tk::IsWindowHidden(kMainWindow); }));
        wm_testing::RunLoopFor(300);
    }
    void TearDown() override {
        if (tk::IsWindow(kMainWindow)) app::ExitProgram(0);
    }

    editor::EditorDocument* Document(const std::string& name) {
        return editor::FindDocumentByPath(folder_ + "/" + name);
    }

    // Makes the document the active one, the caret at the position, the keyboard in its editor.
    int Edit(editor::EditorDocument* document, int caret) {
        editor::ActivateDocument(document);
        wm_testing::RunLoopFor(100);
        const int view = document->editor;
        tk::SendEditorMessage(view, sci::SCI_SETEMPTYSELECTION, caret);
        tk::SetWidgetFocus(view);
        EXPECT_TRUE(wm_testing::RunLoopUntil([&] { return tk::FocusedWidget() == view; }));
        return view;
    }

    // A real right click on the character at the caret opens the editor's menu.
    bool OpenEditorMenu(int view) {
        int x = 0, y = 0, width = 0, height = 0;
        if (!tk::GetWidgetScreenRect(view, x, y, width, height)) return false;
        const auto caret = tk::SendEditorMessage(view, sci::SCI_GETCURRENTPOS);
        const auto px = tk::SendEditorMessage(view, sci::SCI_POINTXFROMPOSITION, 0, caret);
        const auto py = tk::SendEditorMessage(view, sci::SCI_POINTYFROMPOSITION, 0, caret);
        const auto lineHeight = tk::SendEditorMessage(view, sci::SCI_TEXTHEIGHT, 0);
        EXPECT_TRUE(tk::SimulateClickAt(x + static_cast<int>(px) + 1,
                                        y + static_cast<int>(py + lineHeight / 2), tk::SimulateRightButton));
        return wm_testing::RunLoopUntil([] { return tk::ShownPopupMenu() == kEditorPopup; });
    }

    static bool ClickCentre(const tk::Rect& r) {
        return tk::SimulateClickAt(r.x + r.width / 2, r.y + r.height / 2, tk::SimulateLeftButton);
    }

    // Opens the submenus down to the item (outermost first) and clicks it; true when
    // the menu then closed.
    static bool ChooseItem(int command) {
        constexpr int kDeepestSubmenu = 4;
        tk::Rect rect;
        for (int level = kDeepestSubmenu; level >= 1; --level) {
            if (!tk::GetSubmenuEntryScreenRect(kEditorPopup, command, rect, level)) continue;
            EXPECT_TRUE(ClickCentre(rect));
            const int inner = level - 1;
            EXPECT_TRUE(wm_testing::RunLoopUntil([&] {
                return inner == 0 ? tk::GetMenuItemScreenRect(kEditorPopup, command, rect)
                                  : tk::GetSubmenuEntryScreenRect(kEditorPopup, command, rect, inner);
            }));
        }
        if (!tk::GetMenuItemScreenRect(kEditorPopup, command, rect)) return false;
        EXPECT_TRUE(ClickCentre(rect));
        return wm_testing::RunLoopUntil([] { return tk::ShownPopupMenu() < 0; });
    }

    static bool CloseMenu() {
        tk::SimulateShortcut(tk::KeyEscape);
        return wm_testing::RunLoopUntil([] { return tk::ShownPopupMenu() < 0; });
    }

    // The items of the open menu between two commands, as "text" lines with a ">" per
    // submenu level; submenus as "[title]".
    static std::vector<std::string> MenuTrace(int first, int last) {
        std::vector<std::string> out;
        for (const auto& item : tk::GetMenuItems(kEditorPopup)) {
            const std::string indent(static_cast<std::size_t>(item.depth), '>');
            if (item.submenu)
                out.push_back(indent + "[" + item.text + "]");
            else if (item.command >= first && item.command <= last)
                out.push_back(indent + std::to_string(item.command) + " " + item.text);
        }
        return out;
    }

    std::string folder_;
    std::string compiler_;
};

TEST_F(EditingMenus, ImportSubmenuListsTheInstallationsModulesAndInsertsTheLine) {
    for (const auto& [name, lineEnd] : {std::pair{"lf.monkey", "\n"}, std::pair{"crlf.monkey", "\r\n"}}) {
        SCOPED_TRACE(name);
        editor::EditorDocument* document = Document(name);
        ASSERT_NE(document, nullptr);
        const std::string before = Unmark("Strict\nFunction Main()\nEnd\n", lineEnd).text;
        // The caret in the middle of the second line.
        const int view = Edit(document, Unmark("Strict\nFunc|", lineEnd).caret);
        ASSERT_TRUE(OpenEditorMenu(view));
        // Listing order is the folder's: the groups and files by name.
        EXPECT_EQ(MenuTrace(1500, 1999),
                  (std::vector<std::string>{"[Import]", ">[brl]", ">>1500 json", ">[mojo]", ">>1501 app",
                                            ">>1502 graphics"}));
        ASSERT_TRUE(ChooseItem(1502));
        const MarkedText after = Unmark("Strict\n|Import mojo.graphics\nFunction Main()\nEnd\n", lineEnd);
        EXPECT_TRUE(wm_testing::RunLoopUntil([&] { return editor::GetEditorText(view) == after.text; }))
            << editor::GetEditorText(view);
        EXPECT_EQ(tk::SendEditorMessage(view, sci::SCI_GETCURRENTPOS), after.caret);
        // One Undo (the editor's own key) takes it back.
        ASSERT_TRUE(tk::SimulateShortcut(tk::kShortcutCtrl | 'Z'));
        EXPECT_TRUE(wm_testing::RunLoopUntil([&] { return editor::GetEditorText(view) == before; }));
        EXPECT_FALSE(editor::CanUndoEdit(view));
    }
}

TEST_F(EditingMenus, TextsCopiedInAnotherProgramArePastedFromTheHistory) {
    OtherProgramClipboard other;
    ASSERT_TRUE(other.Ready());
    editor::EditorDocument* lf = Document("lf.monkey");
    editor::EditorDocument* crlf = Document("crlf.monkey");
    ASSERT_TRUE(lf && crlf);

    // Off at first: the menu offers to switch it on.
    int view = Edit(crlf, 0);
    ASSERT_TRUE(OpenEditorMenu(view));
    EXPECT_EQ(MenuTrace(core::SWM_ClipboardFirst, core::SWM_ClearClipboardHistory),
              (std::vector<std::string>{"45 Enable Clipboard History", "[Import]", ">[brl]", ">[mojo]"}));
    ASSERT_TRUE(ChooseItem(core::SWM_ToggleClipboardHistory));
    ASSERT_TRUE(wm_testing::RunLoopUntil([] { return core::CurrentSettings().ClipboardHistory; }));

    // The program's idle passes take each copied text into the history.
    auto newest = [] {
        const auto& entries = editor::ProgramClipboardHistory().history.entries;
        return entries.empty() ? std::string() : entries.front();
    };
    other.Copy("first line\nsecond line");
    ASSERT_TRUE(wm_testing::RunLoopUntil([&] { return newest() == "first line\nsecond line"; }));
    other.Copy("alpha");
    ASSERT_TRUE(wm_testing::RunLoopUntil([&] { return newest() == "alpha"; }));

    ASSERT_TRUE(OpenEditorMenu(view));
    EXPECT_EQ(MenuTrace(core::SWM_ClipboardFirst, core::SWM_ClearClipboardHistory),
              (std::vector<std::string>{"[Clipboard History]", ">30 alpha", ">31 first line" + kEllipsis,
                                        ">46 Clear History", ">45 Disable Clipboard History", "[Import]",
                                        ">[brl]", ">[mojo]"}));
    // The older text goes in place of the caret with the document's line ends, selected
    // with the caret at its start.
    ASSERT_TRUE(ChooseItem(core::SWM_ClipboardFirst + 1));
    const std::string pasted = "first line\r\nsecond line";
    EXPECT_TRUE(wm_testing::RunLoopUntil([&] {
        return editor::GetEditorText(view) == pasted + "Strict\r\nFunction Main()\r\nEnd\r\n";
    })) << editor::GetEditorText(view);
    EXPECT_EQ(tk::SendEditorMessage(view, sci::SCI_GETCURRENTPOS), 0);
    EXPECT_EQ(tk::SendEditorMessage(view, sci::SCI_GETANCHOR), static_cast<int>(pasted.size()));
    ASSERT_TRUE(tk::SimulateShortcut(tk::kShortcutCtrl | 'Z'));
    EXPECT_TRUE(wm_testing::RunLoopUntil(
        [&] { return editor::GetEditorText(view) == "Strict\r\nFunction Main()\r\nEnd\r\n"; }));
    EXPECT_FALSE(editor::CanUndoEdit(view));

    // In the LF document the same entry keeps its LF, and the other program's current
    // text pastes as comment lines (Ctrl+Shift+V) after the code the caret stands after.
    view = Edit(lf, static_cast<int>(std::string("Strict").size()));
    ASSERT_TRUE(OpenEditorMenu(view));
    ASSERT_TRUE(ChooseItem(core::SWM_ClipboardFirst + 1));
    EXPECT_TRUE(wm_testing::RunLoopUntil([&] {
        return editor::GetEditorText(view) == "Strictfirst line\nsecond line\nFunction Main()\nEnd\n";
    })) << editor::GetEditorText(view);
    ASSERT_TRUE(tk::SimulateShortcut(tk::kShortcutCtrl | 'Z'));
    ASSERT_TRUE(wm_testing::RunLoopUntil(
        [&] { return editor::GetEditorText(view) == "Strict\nFunction Main()\nEnd\n"; }));

    ASSERT_TRUE(tk::SimulateShortcut(tk::kShortcutCtrl | tk::kShortcutShift | 'V'));
    EXPECT_TRUE(wm_testing::RunLoopUntil([&] {
        return editor::GetEditorText(view) == "Strict\n' alpha\n\nFunction Main()\nEnd\n";
    })) << editor::GetEditorText(view);
    ASSERT_TRUE(tk::SimulateShortcut(tk::kShortcutCtrl | 'Z'));
    EXPECT_TRUE(wm_testing::RunLoopUntil(
        [&] { return editor::GetEditorText(view) == "Strict\nFunction Main()\nEnd\n"; }));
    EXPECT_FALSE(editor::CanUndoEdit(view));

    // Clear empties the list.
    ASSERT_TRUE(OpenEditorMenu(view));
    ASSERT_TRUE(ChooseItem(core::SWM_ClearClipboardHistory));
    ASSERT_TRUE(wm_testing::RunLoopUntil([&] { return newest().empty(); }));
    ASSERT_TRUE(OpenEditorMenu(view));
    EXPECT_EQ(
        MenuTrace(core::SWM_ClipboardFirst, core::SWM_ClipboardLast),
        (std::vector<std::string>{"[Clipboard History]", ">30 --------", "[Import]", ">[brl]", ">[mojo]"}));
    ASSERT_TRUE(CloseMenu());
}

// The history follows the clipboard without waiting for its owner: while the program
// that copied does not answer, the editor goes on taking commands, and the text arrives
// once it answers.
TEST_F(EditingMenus, AClipboardOwnerThatDoesNotAnswerKeepsNothingWaiting) {
    OtherProgramClipboard other;
    ASSERT_TRUE(other.Ready());
    tk::PostMenuChoice(kMainWindow, core::SWM_ToggleClipboardHistory);
    ASSERT_TRUE(wm_testing::RunLoopUntil([] { return core::CurrentSettings().ClipboardHistory; }));
    const auto& entries = editor::ProgramClipboardHistory().history.entries;

    other.Stall(true);
    other.Copy("late text");
    editor::EditorDocument* document = Document("lf.monkey");
    ASSERT_NE(document, nullptr);
    const int view = Edit(document, 0);
    std::string commented;
    for (int i = 0; i < 3; ++i) {
        tk::PostMenuChoice(kMainWindow, core::SWM_Comment);
        commented += "' ";
        ASSERT_TRUE(wm_testing::RunLoopUntil(
            [&] { return editor::GetEditorText(view).starts_with(commented + "Strict"); }));
    }
    EXPECT_TRUE(entries.empty());

    other.Stall(false);
    EXPECT_TRUE(wm_testing::RunLoopUntil([&] { return !entries.empty() && entries.front() == "late text"; }));
}

}  // namespace

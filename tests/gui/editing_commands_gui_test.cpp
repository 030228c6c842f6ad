// The editing commands in the started program, chosen as menu commands (and by their
// keys) on documents loaded from files with LF and with CR LF line ends: what each does
// to the text, the selection and the caret, and that one Undo takes it back whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "../unit/build_fixture.h"
#include "app/event_loop.h"
#include "app/shutdown.h"
#include "app/startup.h"
#include "core/settings.h"
#include "editor/document_files.h"
#include "editor/document_open.h"
#include "editor/documents.h"
#include "editor/editor_language.h"
#include "editor/editor_text.h"
#include "gui_helpers.h"
#include "logic/ids.h"
#include "mainwindow/window_numbers.h"
#include "toolkit/clipboard.h"
#include "toolkit/dialogs.h"
#include "toolkit/editor_messages.h"
#include "toolkit/editor_widget.h"
#include "toolkit/events.h"
#include "toolkit/scintilla_ids.h"
#include "toolkit/shortcuts.h"
#include "toolkit/simulate.h"
#include "toolkit/statusbar.h"
#include "toolkit/webview.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace {

namespace fs = std::filesystem;

// Upper bound in milliseconds for how long Choose and this fixture's RunUntil pump the event loop
// before giving up. ContextHelpInProgram has its own RunUntil with a 20000 ms default.
constexpr int kLimitMs = 60000;
// Unmark drops this mark and records the current output length as the anchor.
constexpr char kAnchorMark = '@';
// Unmark drops this mark and records the current output length as the caret.
constexpr char kCaretMark = '|';

// Each test that loops over kLineEnds runs once with LF files and once with CR LF files.
// `sequence` is the bytes written into the file, and `index` is the value the opened document's
// lineEnding must equal.
struct LineEnd {
    const char* name;
    const char* sequence;
    int index;  // row of the line-ending table the document must get
};
constexpr LineEnd kLineEnds[] = {{"LF", "\n", editor::LineEndingLF},
                                 {"CRLF", "\r\n", editor::LineEndingCRLF}};

// A text written with "\n" and the selection marked in it: '@' the anchor, '|' the caret
// (the anchor is the caret when '@' is missing). The line ends become the document's.
struct MarkedText {
    std::string text;
    int anchor = 0;
    int caret = 0;
};
// Walks the marked text once. The marks add no bytes, so anchor and caret are byte offsets into
// the returned text, and every "\n" is replaced by lineEnd. Example: "a\n|b\n" with "\r\n" gives
// text "a\r\nb\r\n" and caret 3, where LF would give caret 2. With CR LF, each line end before a
// mark shifts it one byte further.
MarkedText Unmark(std::string_view marked, std::string_view lineEnd) {
    MarkedText out;
    bool anchorSeen = false;
    for (char c : marked) {
        if (c == kAnchorMark) {
            out.anchor = static_cast<int>(out.text.size());
            anchorSeen = true;
        } else if (c == kCaretMark) {
            out.caret = static_cast<int>(out.text.size());
        } else if (c == '\n') {
            out.text += lineEnd;
        } else {
            out.text.push_back(c);
        }
    }
    // Without '@' the selection is empty, with the anchor on the caret.
    if (!anchorSeen) out.anchor = out.caret;
    return out;
}

// Reads the selection's fixed end straight from the editing component, so the tests compare raw
// byte positions.
int Anchor(int editor) {
    return static_cast<int>(tk::SendEditorMessage(editor, sci::SCI_GETANCHOR));
}
int Caret(int editor) {
    return static_cast<int>(tk::SendEditorMessage(editor, sci::SCI_GETCURRENTPOS));
}
// Converts the caret's byte position to a 0-based line number, as the jump tests compare lines.
int CaretLine(int editor) {
    return editor::GetEditorLineOfPosition(editor, Caret(editor));
}

class EditingCommandsInProgram : public ::testing::Test {
  protected:
    // Each test starts its own program instance. TabWidth is set after startup, and the expected
    // texts depend on it: one tab becomes two spaces in IndentationToSpaces.
    void SetUp() override {
        // Relies on HOME being set. Every file the tests open lives in this folder.
        folder_ = std::string(std::getenv("HOME")) + "/edits";
        fs::create_directories(folder_);
        ASSERT_EQ(testing_gui::StartProgramWith(), app::kProgramReady);
        core::EditableSettings().TabWidth = 2;
    }
    // Exits the program first and then checks that no dialog appeared without a queued answer. The
    // script is reset so answers left over from one test cannot be used by the next.
    void TearDown() override {
        app::ExitProgram(0);
        EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
        tk::ResetDialogScript();
    }

    // A file with the text, opened as the user opens one; its document is active.
    editor::EditorDocument* OpenFile(const std::string& name, const std::string& text) {
        // Goes through the disk and OpenDocumentFiles rather than setting text directly. This way
        // the line-ending detection and the source flag come from the file, as they do for the
        // user.
        const std::string path = folder_ + "/" + name;
        testfixture::WriteText(path, text);
        editor::EditorDocument* document = editor::OpenDocumentFiles({path}, true);
        EXPECT_NE(document, nullptr);
        EXPECT_EQ(editor::ActiveDocument(), document);
        return document;
    }

    // The command as a menu choice of the main window, handled by the program's loop.
    static void Choose(int command) {
        tk::PostMenuChoice(mainwindow::kMainWindow, command);
        const auto start = tk::ElapsedMs();
        while (app::RunEventLoopPass(app::kWatchedPassWaitMs) != tk::MenuChoiceEvent)
            ASSERT_LT(tk::ElapsedMs() - start, kLimitMs) << "command " << command << " was not handled";
    }

    // Checks `done` before the first pass, so an already-true condition costs no pass. Returns
    // false on timeout, and callers wrap the call in ASSERT_TRUE.
    static bool RunUntil(const std::function<bool()>& done) {
        const auto start = tk::ElapsedMs();
        while (!done()) {
            if (tk::ElapsedMs() - start > kLimitMs) return false;
            app::RunEventLoopPass(app::kWatchedPassWaitMs);
        }
        return true;
    }

    // A command that ends with an information box ("" for none): its answer is queued
    // before, and its text ("NAME" the document's name) checked after.
    static void ExpectMessageNext(const char* message) {
        // An empty message means the command shows no box, so nothing is queued. A box that then
        // appears is counted by TearDown as unexpected.
        if (!*message) return;
        // Queued before the command because the box is answered while the command is being
        // handled.
        tk::ScriptedAnswer ok;
        ok.kind = tk::DialogMessage;
        tk::PushDialogAnswer(ok);
    }
    // Takes every dialog shown so far: exactly one must be there. The document's file name is put
    // in place of "NAME", so "Replaced 1 tab in 'NAME'." becomes "Replaced 1 tab in
    // 'case12.monkey'.".
    static void ExpectMessageShown(const char* message, const std::string& name) {
        if (!*message) return;
        const auto shown = tk::TakeShownDialogs();
        ASSERT_EQ(shown.size(), 1u);
        std::string expected = message;
        expected.replace(expected.find("NAME"), 4, name);
        EXPECT_EQ(shown[0].text, expected);
        EXPECT_EQ(shown[0].title, "Vostrel");
    }

    // Undo once: the text is what it was and nothing more is left to undo.
    static void ExpectOneUndoRestores(int editor, const std::string& before) {
        // CanUndoEdit being false after one Undo proves two things: the whole command was a single
        // undo step, and opening the file left no history of its own.
        Choose(core::SWM_Undo);
        EXPECT_EQ(editor::GetEditorText(editor), before);
        EXPECT_FALSE(editor::CanUndoEdit(editor));
    }

    std::string folder_;
};

// One row per command. `before` and `after` are marked texts for Unmark, so they also fix the
// selection on both sides.
struct CommandCase {
    const char* name;
    int command;
    const char* before;
    const char* after;
    const char* message;  // the information box the command shows ("" for none)
};

// TabWidth 2: the comment prefix is "' ".
const CommandCase kCommandCases[] = {
    {"CommentTwoLines", core::SWM_Comment, "Strict\n@x = 1\n  y|\nEnd\n", "Strict\n|' x = 1\n'   y@\nEnd\n",
     ""},
    {"CommentCaretAtLineStart", core::SWM_Comment, "a\n|b\n", "a\n' |b\n", ""},
    {"UncommentBlanksAndTabs", core::SWM_Uncomment, "@' x\n\t'\ty|\n", "|x\n\ty@\n", ""},
    {"UncommentLeavesCode", core::SWM_Uncomment, "'x|\n", "x|\n", ""},
    // A caret at the line start goes two bytes in, after uncommenting too.
    {"UncommentCaretAtLineStart", core::SWM_Uncomment, "a\n|' bc\n", "a\nbc|\n", ""},
    {"ToggleCommentsMixedLines", core::SWM_CommentToggle, "@' a\nb|\n", "|' ' a\n' b@\n", ""},
    {"ToggleUncommentsCommentedLines", core::SWM_CommentToggle, "@' a\n\n' b|\n", "|a\n\nb@\n", ""},
    {"ToggleKeepsAShortMark", core::SWM_CommentToggle, "@' a\n'b|\n", "|a\n'b@\n", ""},
    {"ParenthesesAroundSelection", core::SWM_Parentheses, "x = @a + b|\n", "x = (@a + b|)\n", ""},
    {"ParenthesesAtCaret", core::SWM_Parentheses, "f|\n", "f(|)\n", ""},
    {"IndentationToTabs", core::SWM_ConvertToTabs, "Function F()\n    x|\n        y\n",
     "Function F()\n\tx|\n\t\ty\n", "Created 3 tabs in 'NAME'."},
    {"IndentationToSpaces", core::SWM_ConvertToSpaces, "\tx|\n", "  x|\n", "Replaced 1 tab in 'NAME'."},
};

// Runs every command case for LF and for CR LF, giving 24 documents. Each one is opened under a
// new file name, so no earlier document is reused.
TEST_F(EditingCommandsInProgram, EachCommandChangesTextAndSelectionAsOneUndoStep) {
    int fileNumber = 0;
    for (const LineEnd& lineEnd : kLineEnds) {
        for (const CommandCase& c : kCommandCases) {
            SCOPED_TRACE(std::string(c.name) + " " + lineEnd.name);
            // Both texts get the same line ends, so the expected caret offsets grow with CR LF
            // exactly as the document's do.
            const MarkedText before = Unmark(c.before, lineEnd.sequence);
            const MarkedText after = Unmark(c.after, lineEnd.sequence);
            const std::string name = "case" + std::to_string(++fileNumber) + ".monkey";
            editor::EditorDocument* document = OpenFile(name, before.text);
            ASSERT_NE(document, nullptr);
            // The comment commands act only on source documents, as CommentsOnlySourceDocuments
            // shows, so the .monkey file must be recognized as one.
            ASSERT_TRUE(editor::HasFlag(*document, editor::DocSource));
            ASSERT_EQ(document->lineEnding, lineEnd.index);
            const int view = document->editor;
            // SCI_SETSEL takes the anchor first and the caret second. The caret can therefore come
            // before the anchor, as in the comment cases.
            tk::SendEditorMessage(view, sci::SCI_SETSEL, before.anchor, before.caret);
            // The answer for a conversion's information box must be queued before Choose, because
            // Choose returns only after the box has been answered.
            ExpectMessageNext(c.message);

            Choose(c.command);
            EXPECT_EQ(editor::GetEditorText(view), after.text);
            EXPECT_EQ(Anchor(view), after.anchor);
            EXPECT_EQ(Caret(view), after.caret);
            ExpectMessageShown(c.message, name);
            ExpectOneUndoRestores(view, before.text);
        }
    }
}

// The text has no tabs and no indentation, so both conversions find nothing to do. Each one still
// shows a box, which uses one of the answers queued in the loop.
TEST_F(EditingCommandsInProgram, ConvertingShowsItsProgressAndReportsNothingToDo) {
    editor::EditorDocument* document = OpenFile("plain.monkey", "x = 1\ny\n");
    ASSERT_NE(document, nullptr);
    // Spaces first, so shown[0] is the report of the conversion to spaces and shown[1] that of the
    // conversion to tabs.
    for (int command : {core::SWM_ConvertToSpaces, core::SWM_ConvertToTabs}) {
        tk::ScriptedAnswer ok;
        ok.kind = tk::DialogMessage;
        tk::PushDialogAnswer(ok);
        Choose(command);
    }
    const auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "No tabs found in 'plain.monkey'.");
    EXPECT_EQ(shown[1].text, "No new tabs created in 'plain.monkey'.");
    // The status field keeps the progress text of the last command, the conversion to tabs.
    EXPECT_EQ(tk::GetStatusText(mainwindow::kMainWindow, mainwindow::kStatusMessageField),
              "Converting spaces to tabs\xE2\x80\xA6 done.");
    EXPECT_EQ(editor::GetEditorText(document->editor), "x = 1\ny\n");
    // A conversion that changed nothing leaves no undo step behind.
    EXPECT_FALSE(editor::CanUndoEdit(document->editor));
}

// Converting indentation and uncommenting change lines above, inside and below a folded
// block: the block stays folded, a marker stays on its line, and one Undo takes the
// command back.
TEST_F(EditingCommandsInProgram, LineCommandsKeepFoldsAndMarkers) {
    // Same layout as CommandCase, but without selection marks: the whole text is selected and the
    // selection is not checked.
    struct FoldCase {
        const char* name;
        int command;
        const char* before;
        const char* after;
        const char* message;  // "" for none
    };
    const FoldCase cases[] = {
        {"ToTabs", core::SWM_ConvertToTabs, "  a = 0\nFunction F()\n  x = 1\n  y = 2\nEnd\n  z = 3\n",
         "\ta = 0\nFunction F()\n\tx = 1\n\ty = 2\nEnd\n\tz = 3\n", "Created 4 tabs in 'NAME'."},
        {"ToSpaces", core::SWM_ConvertToSpaces, "\ta = 0\nFunction F()\n\tx = 1\n\ty = 2\nEnd\n\tz = 3\n",
         "  a = 0\nFunction F()\n  x = 1\n  y = 2\nEnd\n  z = 3\n", "Replaced 4 tabs in 'NAME'."},
        {"Uncomment", core::SWM_Uncomment, "' a = 0\nFunction F()\n  x = 1\n  y = 2\nEnd\n' z = 3\n",
         "a = 0\nFunction F()\n  x = 1\n  y = 2\nEnd\nz = 3\n", ""},
    };
    constexpr int kHeader = 1;
    constexpr int kInside = 3;
    constexpr int kBelow = 5;
    // Marker number 1. It is read back through the bit mask 1 << 1 = 2 of SCI_MARKERGET.
    constexpr int kMarker = 1;
    int fileNumber = 0;
    for (const FoldCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = "fold" + std::to_string(++fileNumber) + ".monkey";
        editor::EditorDocument* document = OpenFile(name, c.before);
        ASSERT_NE(document, nullptr);
        const int view = document->editor;
        ASSERT_TRUE(RunUntil([&] { return editor::GetEditorFoldParent(view, kInside) == kHeader; }));
        // Fold the function with the caret on its line, as the user does.
        editor::SetEditorSelection(view, editor::GetEditorLineStart(view, kHeader),
                                   editor::GetEditorLineStart(view, kHeader));
        // ToggleFold works on the block at the caret line, which is the header line just selected.
        Choose(core::SWM_ToggleFold);
        ASSERT_FALSE(editor::IsEditorFoldExpanded(view, kHeader));
        ASSERT_FALSE(editor::IsEditorLineShown(view, kInside));
        for (int line : {kInside, kBelow}) tk::SendEditorMessage(view, sci::SCI_MARKERADD, line, kMarker);
        // Every line selected: the comment commands work on all of them.
        editor::SetEditorSelection(view, 0, editor::GetEditorLength(view));
        ExpectMessageNext(c.message);

        Choose(c.command);
        EXPECT_EQ(editor::GetEditorText(view), c.after);
        ExpectMessageShown(c.message, name);
        // Also once the edit's parse has given the lines their levels again.
        ASSERT_TRUE(RunUntil([] { return !editor::HasPendingParses(); }));
        for (int round = 0; round < 3; ++round) app::RunEventLoopPass(0);
        EXPECT_FALSE(editor::IsEditorFoldExpanded(view, kHeader));
        EXPECT_FALSE(editor::IsEditorLineShown(view, kInside));
        for (int line : {kInside, kBelow})
            EXPECT_EQ(tk::SendEditorMessage(view, sci::SCI_MARKERGET, line) & (1 << kMarker), 1 << kMarker)
                << "marker of line " << line;
        // Undo also restores the text above, inside and below the fold.
        ExpectOneUndoRestores(view, c.before);
    }
}

// A .txt file is not a source document, so Comment and CommentToggle leave it as it is. No answer
// is queued, so any box they showed would fail TearDown's check.
TEST_F(EditingCommandsInProgram, CommentsOnlySourceDocuments) {
    editor::EditorDocument* document = OpenFile("notes.txt", "x = 1\n");
    ASSERT_NE(document, nullptr);
    ASSERT_FALSE(editor::HasFlag(*document, editor::DocSource));
    for (int command : {core::SWM_Comment, core::SWM_CommentToggle}) Choose(command);
    EXPECT_EQ(editor::GetEditorText(document->editor), "x = 1\n");
}

// Each pass uses its own stem, so each document has its own "<stem>.data" folder next to it. The
// chosen picture is inserted at the caret as a quoted path relative to that folder.
TEST_F(EditingCommandsInProgram, InsertedPathIsRelativeToTheDataFolder) {
    for (const LineEnd& lineEnd : kLineEnds) {
        SCOPED_TRACE(lineEnd.name);
        const std::string stem = std::string("game") + lineEnd.name;
        const std::string picture = folder_ + "/" + stem + ".data/images/ship.png";
        testfixture::WriteText(picture, "png");
        // The caret is between the parentheses, and there is no '@', so the selection is empty.
        const MarkedText before = Unmark("Local image := LoadImage(|)\n", lineEnd.sequence);
        editor::EditorDocument* document = OpenFile(stem + ".monkey", before.text);
        ASSERT_NE(document, nullptr);
        const int view = document->editor;
        tk::SendEditorMessage(view, sci::SCI_SETSEL, before.anchor, before.caret);
        // Answers the open-file requester with the picture's full path, as if the user had picked
        // it.
        tk::ScriptedAnswer chosen;
        chosen.kind = tk::DialogOpenFile;
        chosen.paths = {picture};
        tk::PushDialogAnswer(chosen);

        Choose(core::SWM_InsertFile);
        // The caret ends after the closing quote. Anchor and caret are equal, so nothing is left
        // selected.
        const MarkedText after = Unmark("Local image := LoadImage(\"images/ship.png\"|)\n", lineEnd.sequence);
        EXPECT_EQ(editor::GetEditorText(view), after.text);
        EXPECT_EQ(Caret(view), after.caret);
        EXPECT_EQ(Anchor(view), after.anchor);
        const auto shown = tk::TakeShownDialogs();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].title, "Select File");
        ExpectOneUndoRestores(view, before.text);
    }
    // A cancelled requester inserts nothing.
    editor::EditorDocument* document = editor::ActiveDocument();
    const std::string text = editor::GetEditorText(document->editor);
    // The answer has no paths, which the requester reports as cancelled.
    tk::ScriptedAnswer cancelled;
    cancelled.kind = tk::DialogOpenFile;
    tk::PushDialogAnswer(cancelled);
    Choose(core::SWM_InsertFile);
    // Clears the requester's record of shown dialogs.
    tk::TakeShownDialogs();
    EXPECT_EQ(editor::GetEditorText(document->editor), text);
}

TEST_F(EditingCommandsInProgram, PasteAsCommentPutsTheClipboardOnCommentLinesOfItsOwn) {
    // The clipboard has CR LF line ends and no final line end. The result in both documents still
    // uses the document's own line end.
    ASSERT_TRUE(tk::SetClipboardText("x = 1\r\ny = 2"));
    for (const LineEnd& lineEnd : kLineEnds) {
        SCOPED_TRACE(lineEnd.name);
        const MarkedText before = Unmark("Local a|\nEnd\n", lineEnd.sequence);
        editor::EditorDocument* document =
            OpenFile(std::string("paste") + lineEnd.name + ".monkey", before.text);
        ASSERT_NE(document, nullptr);
        const int view = document->editor;
        tk::SendEditorMessage(view, sci::SCI_SETSEL, before.anchor, before.caret);

        Choose(core::SWM_PasteComment);
        // The comment lines are inserted after the caret's line, each with the "' " prefix. The
        // caret is left on a new empty line before the original line end, and "End" is untouched.
        const MarkedText after = Unmark("Local a\n' x = 1\n' y = 2\n|\nEnd\n", lineEnd.sequence);
        EXPECT_EQ(editor::GetEditorText(view), after.text);
        EXPECT_EQ(Caret(view), after.caret);
        ExpectOneUndoRestores(view, before.text);
    }
}

// In a source document the jumps move between declaration lines. In plain text they page.
TEST_F(EditingCommandsInProgram, JumpsGoBetweenDeclarationsAndPageInPlainText) {
    const char* source =
        "Strict\n"            // 0
        "Function A()\n"      // 1
        "End\n"               // 2
        "Class C\n"           // 3
        "  Method M()\n"      // 4
        "  End\n"             // 5
        "End\n"               // 6
        "Local x:Int = 1\n";  // 7, then the empty line 8
    for (const LineEnd& lineEnd : kLineEnds) {
        SCOPED_TRACE(lineEnd.name);
        const std::string text = Unmark(source, lineEnd.sequence).text;
        editor::EditorDocument* document = OpenFile(std::string("jumps") + lineEnd.name + ".monkey", text);
        ASSERT_NE(document, nullptr);
        const int view = document->editor;
        tk::SendEditorMessage(view, sci::SCI_GOTOLINE, 7);
        std::vector<int> lines;
        for (int i = 0; i < 4; ++i) {
            Choose(core::SWM_JumpUp);
            lines.push_back(CaretLine(view));
            // An upward jump always puts the caret at the very start of the line it lands on.
            EXPECT_EQ(Caret(view), editor::GetEditorLineStart(view, lines.back()));
        }
        for (int i = 0; i < 4; ++i) {
            Choose(core::SWM_JumpDown);
            lines.push_back(CaretLine(view));
        }
        EXPECT_EQ(lines, (std::vector<int>{4, 3, 1, 0, 1, 3, 4, 8}));
        EXPECT_EQ(editor::GetEditorText(view), text);
    }

    std::string longText;
    // 300 short lines are far more than a screen, so one page moves strictly between the first and
    // last lines.
    for (int i = 0; i < 300; ++i) longText += "line " + std::to_string(i) + "\n";
    editor::EditorDocument* notes = OpenFile("long.txt", longText);
    ASSERT_NE(notes, nullptr);
    ASSERT_FALSE(editor::HasFlag(*notes, editor::DocSource));
    Choose(core::SWM_JumpDown);
    const int paged = CaretLine(notes->editor);
    EXPECT_GT(paged, 0);
    EXPECT_LT(paged, 299);
    Choose(core::SWM_JumpUp);
    EXPECT_EQ(CaretLine(notes->editor), 0);
}

// The commands by their keys, as a user gives them: Ctrl+K comments, the editor's own
// Ctrl+Z takes it back in one step, Alt+Down jumps.
TEST_F(EditingCommandsInProgram, KeysCommentUndoAndJump) {
    const MarkedText before = Unmark("@Function A()\n  x = 1|\nEnd\nFunction B()\nEnd\n", "\r\n");
    editor::EditorDocument* document = OpenFile("keys.monkey", before.text);
    ASSERT_NE(document, nullptr);
    const int view = document->editor;
    // Simulated keys reach the editor only when its window is active and the editor has the focus.
    // RunUntil waits for the focus before any key is sent.
    tk::SetActiveWindow(mainwindow::kMainWindow);
    tk::SetWidgetFocus(view);
    ASSERT_TRUE(tk::SimulateMouseOverWidget(view));
    ASSERT_TRUE(RunUntil([&] { return tk::FocusedWidget() == view; }));
    tk::SendEditorMessage(view, sci::SCI_SETSEL, before.anchor, before.caret);

    // Keys are delivered through the event loop, so the result is awaited rather than checked at
    // once.
    ASSERT_TRUE(tk::SimulateShortcut(tk::kShortcutCtrl | 'K'));
    // Both selected lines get the mark at column 0, before the indentation. The other lines are
    // unchanged.
    const std::string commented = Unmark("' Function A()\n'   x = 1\nEnd\nFunction B()\nEnd\n", "\r\n").text;
    ASSERT_TRUE(RunUntil([&] { return editor::GetEditorText(view) == commented; }))
        << editor::GetEditorText(view);
    ASSERT_TRUE(tk::SimulateShortcut(tk::kShortcutCtrl | 'Z'));
    ASSERT_TRUE(RunUntil([&] { return editor::GetEditorText(view) == before.text; }))
        << editor::GetEditorText(view);
    EXPECT_FALSE(editor::CanUndoEdit(view));

    tk::SendEditorMessage(view, sci::SCI_GOTOLINE, 0);
    ASSERT_TRUE(tk::SimulateShortcut(tk::kShortcutAlt | tk::KeyDown));
    EXPECT_TRUE(RunUntil([&] { return CaretLine(view) == 3; })) << CaretLine(view);
}

// Context help (F1) with the documentation of the configured installation: none, a
// new-style one (its home page goes to the desktop's opener) or an older one (its home
// page shows in the help view; the index that names a word's page is still empty).
class ContextHelpInProgram : public ::testing::Test {
  protected:
    // Puts an executable script named xdg-open first on PATH. It writes each argument on its own
    // line to a temporary file and then moves it to opened.txt, so OpenedText never reads a
    // half-written file.
    void SetUp() override {
        home_ = std::getenv("HOME");
        // A stand-in for the desktop's opener, first on PATH: it writes down its arguments.
        const std::string bin = home_ + "/opener";
        testfixture::WriteText(bin + "/xdg-open",
                               "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$HOME/opened.tmp\"\n"
                               "mv \"$HOME/opened.tmp\" \"$HOME/opened.txt\"\n");
        // Mode 0755 makes the script executable, so PATH lookup can run it.
        chmod((bin + "/xdg-open").c_str(), 0755);
        setenv("PATH", (bin + ":" + std::getenv("PATH")).c_str(), 1);
    }
    void TearDown() override {
        // Start may fail before the program is up, so the program is exited only if its main
        // window exists.
        if (tk::IsWindow(mainwindow::kMainWindow)) app::ExitProgram(0);
    }

    // The program started with an installation of the compiler and documentation page
    // (none for an empty name); a source document holding a word.
    void Start(const std::string& compiler, const std::string& page) {
        std::string settings = "\xEF\xBB\xBF\n";
        // An empty compiler name writes no [Compiler] section, so the program has no documentation
        // to find.
        if (!compiler.empty()) {
            REQUIRE_FAKE_COMPILER();
            const std::string root = home_ + "/Lang";
            // The documentation page and the configured compiler path both lie under the same
            // root, home_ + "/Lang".
            const std::string path = testfixture::MakeInstallation(root, {compiler}) + compiler;
            testfixture::WriteText(root + "/" + page, "<html><body>home</body></html>");
            settings += "[Compiler]\nPath-Linux=" + path + "\n";
        }
        // Written before startup, so the program reads this configuration when it starts.
        testfixture::WriteText(std::string(std::getenv("XDG_CONFIG_HOME")) + "/Vostrel/Vostrel.ini",
                               settings);
        const std::string source = home_ + "/main.monkey";
        testfixture::WriteText(source, "Function Main()\n  DrawImage img, 0, 0\nEnd\n");
        ASSERT_EQ(testing_gui::StartProgramWith({source}), app::kProgramReady);
        editor::EditorDocument* document = editor::ActiveDocument();
        ASSERT_NE(document, nullptr);
        // Byte 20 is inside "DrawImage": "Function Main()\n" takes 16 bytes, the indentation 2
        // more, so the word starts at 18.
        tk::SendEditorMessage(document->editor, sci::SCI_SETEMPTYSELECTION, 20);  // in DrawImage
    }

    static bool RunUntil(const std::function<bool()>& done, int limitMs = 20000) {
        const auto start = tk::ElapsedMs();
        while (!done()) {
            if (tk::ElapsedMs() - start > limitMs) return false;
            app::RunEventLoopPass(app::kWatchedPassWaitMs);
        }
        return true;
    }

    // opened.txt appears only once the script has run, so an empty or failed read means that
    // nothing has been opened yet.
    std::string OpenedText() const { return testfixture::ReadText(home_ + "/opened.txt"); }

    std::string home_;
};

TEST_F(ContextHelpInProgram, WithoutDocumentationOnlyTheHelpTabComesForward) {
    Start("", "");
    // Checked first so that the help tab coming forward is a result of the command and not of
    // startup.
    ASSERT_NE(tk::GetWidgetState(mainwindow::kSidebar), mainwindow::kSidebarHelpTab);
    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_ContextHelp);
    EXPECT_TRUE(
        RunUntil([] { return tk::GetWidgetState(mainwindow::kSidebar) == mainwindow::kSidebarHelpTab; }));
    // Without documentation nothing is handed to the opener.
    EXPECT_FALSE(fs::exists(home_ + "/opened.txt"));
}

TEST_F(ContextHelpInProgram, NewStyleDocumentationOpensItsHomePageWithTheDesktopsOpener) {
    // Unlike the other two tests, help is asked for here with the F1 key, so the editor needs the
    // active window and the focus, as in KeysCommentUndoAndJump.
    Start("mx2cc_linux", "docs/index.html");
    const int view = editor::ActiveDocument()->editor;
    tk::SetActiveWindow(mainwindow::kMainWindow);
    tk::SetWidgetFocus(view);
    ASSERT_TRUE(tk::SimulateMouseOverWidget(view));
    ASSERT_TRUE(RunUntil([&] { return tk::FocusedWidget() == view; }));
    ASSERT_TRUE(tk::SimulateShortcut(tk::KeyF1));
    // One argument: the page's path as it is, never a command line.
    EXPECT_TRUE(RunUntil([&] { return OpenedText() == home_ + "/Lang/docs/index.html\n"; })) << OpenedText();
}

TEST_F(ContextHelpInProgram, OlderDocumentationShowsItsHomePageInTheHelpView) {
    // Help is asked for through the menu, so no focus setup is needed.
    Start("transcc_linux", "docs/html/Home.html");
    tk::PostMenuChoice(mainwindow::kMainWindow, core::SWM_ContextHelp);
    // The help view is made when help is first shown.
    if (!RunUntil([] { return tk::IsWebView(mainwindow::kHelpView); })) {
        // When the view never appears, any error from loading the web view module is shown first
        // in the failure message.
        ASSERT_EQ(tk::WebViewModuleError(), "");
        GTEST_FAIL()
            << "the web view has no engine here: install libwxgtk-webview3.2-dev (scripts/packages.txt)";
    }
    EXPECT_TRUE(
        RunUntil([] { return tk::GetWidgetState(mainwindow::kSidebar) == mainwindow::kSidebarHelpTab; }));
    EXPECT_TRUE(RunUntil([] {
        // Only the end of the URL is compared, since how the view prefixes the file path is not
        // fixed here.
        return tk::WebViewCurrentUrl(mainwindow::kHelpView).ends_with("/Lang/docs/html/Home.html");
    })) << tk::WebViewCurrentUrl(mainwindow::kHelpView);
    // Older documentation is shown inside the program, so the opener must not have run.
    EXPECT_FALSE(fs::exists(home_ + "/opened.txt"));
}

}  // namespace

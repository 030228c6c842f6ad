// Find and replace in the running program: the find/replace window driven by its keys
// and buttons, Find Next and Find Previous from the main window, quick replace and go
// to line.
#include "program_gui_fixture.h"

#include <algorithm>
#include <iterator>

#include "core/settings.h"
#include "editor/document_open.h"
#include "editor/editor_language.h"
#include "editor/editor_setup.h"
#include "editor/find_replace.h"
#include "logic/ids.h"
#include "mainwindow/find_window.h"
#include "mainwindow/requesters.h"
#include "toolkit/editor_messages.h"
#include "toolkit/scintilla_ids.h"
#include "toolkit/shortcuts.h"
#include "toolkit/simulate.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"

namespace {

using namespace mainwindow;
using program_test::Answer;

class FindReplace : public program_test::ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        Start();
    }

    // Keys typed and pressed reach the focused window; the program handles them.
    static void Type(const std::string& text) {
        ASSERT_TRUE(tk::SimulateText(text));
        RunQueued();
    }
    static void Press(int shortcut) {
        ASSERT_TRUE(tk::SimulateShortcut(shortcut));
        RunQueued();
    }
    static void Click(int widget) {
        ASSERT_TRUE(tk::SimulateClickWidget(widget));
        RunQueued();
    }
    // Replaces the text of the focused entry as a user does: all selected, then typed.
    static void Retype(int entry, const std::string& text) {
        Click(entry);
        Press(tk::kShortcutCtrl | 'A');
        Type(text);
        ASSERT_EQ(tk::GetWidgetText(entry), text);
    }
    // The replace window opened from the main window, with the text to find typed over
    // what it offers and the replacement typed.
    static void OpenReplaceTyping(const std::string& find, const std::string& replacement) {
        Command(core::SWM_Replace);
        Retype(kFindTextEntry, find);
        Click(kReplaceTextEntry);
        Type(replacement);
    }
    static std::vector<std::string> TakeShownTexts() {
        std::vector<std::string> texts;
        for (const auto& shown : tk::TakeShownDialogs()) texts.push_back(shown.text);
        return texts;
    }
};

TEST_F(FindReplace, FindNextAndPreviousGoRoundTheTextOnce) {
    SetText("alpha beta\nbeta gamma\nbeta");
    Command(core::SWM_Find);
    ASSERT_TRUE(IsFindWindowShown());
    // The window manager gives the new window focus when it gets to it.
    ASSERT_TRUE(testing_gui::PumpUntil([] { return tk::FocusedWidget() == kFindTextEntry; }));
    Type("beta");
    // Each match is selected with the caret at its start.
    Press(tk::KeyReturn);
    EXPECT_EQ(CurrentSelection(), (Selection{10, 6}));
    Press(tk::KeyReturn);
    EXPECT_EQ(CurrentSelection(), (Selection{15, 11}));
    Press(tk::KeyF1 + 2);  // F3 in the find window
    EXPECT_EQ(CurrentSelection(), (Selection{26, 22}));
    Press(tk::KeyReturn);  // past the last match: round to the first, without a word
    EXPECT_EQ(CurrentSelection(), (Selection{10, 6}));
    Press(tk::kShortcutShift | tk::KeyReturn);  // back from the first: round to the last
    EXPECT_EQ(CurrentSelection(), (Selection{26, 22}));
    // The main window's Find Previous searches with the window's text too.
    Command(core::SWM_FindPrev);
    EXPECT_EQ(CurrentSelection(), (Selection{15, 11}));
    EXPECT_TRUE(tk::TakeShownDialogs().empty());

    // A miss is told, with a note on the option that may be the reason.
    Click(kMatchCaseBox);
    Retype(kFindTextEntry, "BETA");
    tk::PushDialogAnswer(Answer(tk::AnswerOk));
    Press(tk::KeyReturn);
    EXPECT_EQ(TakeShownTexts(),
              std::vector<std::string>{"Search text not found.\n\nNote: 'Match case' is enabled."});
    EXPECT_EQ(CurrentSelection(), (Selection{15, 11}));

    // Up and Down step through the texts searched for, newest first.
    Click(kFindTextEntry);
    Press(tk::KeyDown);
    EXPECT_EQ(tk::GetWidgetText(kFindTextEntry), "beta");
    Press(tk::KeyDown);  // the oldest: nothing further
    EXPECT_EQ(tk::GetWidgetText(kFindTextEntry), "beta");
    Press(tk::KeyUp);
    EXPECT_EQ(tk::GetWidgetText(kFindTextEntry), "BETA");

    // Escape hides the window and the editor has the keyboard again.
    Press(tk::KeyEscape);
    EXPECT_FALSE(IsFindWindowShown());
    EXPECT_TRUE(tk::IsWindowHidden(kFindReplaceWindow));
}

TEST_F(FindReplace, EscapesInTheFindTextAreDecodedAndBrokenOnesReported) {
    SetText("x\tA0 y");
    Command(core::SWM_Find);
    Click(kEscapeCharsBox);
    EXPECT_TRUE(core::CurrentSettings().FindEscapeChars);
    Retype(kFindTextEntry, "\\t\\x00410");  // a tab, then A and the digit 0 (four hex digits at most)
    Press(tk::KeyReturn);
    EXPECT_EQ(CurrentSelection(), (Selection{4, 1}));
    Retype(kFindTextEntry, "y\\");
    tk::PushDialogAnswer(Answer(tk::AnswerOk));
    Press(tk::KeyReturn);
    EXPECT_EQ(TakeShownTexts(), std::vector<std::string>{"Unfinished escape character: \\"});
    EXPECT_EQ(CurrentSelection(), (Selection{4, 1}));
    EXPECT_EQ(tk::FocusedWidget(), kFindTextEntry);
}

TEST_F(FindReplace, ReplaceTakesTheMatchThenGoesOnAfterTheReplacement) {
    SetText("cat dog cat");
    Command(core::SWM_Replace);
    Type("cat");
    Click(kReplaceTextEntry);
    Type("cats");
    // Nothing selected yet: the first press only finds.
    Click(kReplaceButton);
    EXPECT_EQ(Text(), "cat dog cat");
    EXPECT_EQ(CurrentSelection(), (Selection{3, 0}));
    // The replacement holds the find text: the next search starts after it, not in it.
    Click(kReplaceButton);
    EXPECT_EQ(Text(), "cats dog cat");
    EXPECT_EQ(CurrentSelection(), (Selection{12, 9}));
    Click(kReplaceTextEntry);
    Press(tk::KeyReturn);  // Return in the replace entry replaces too
    EXPECT_EQ(Text(), "cats dog cats");
    EXPECT_EQ(CurrentSelection(), (Selection{3, 0}));
    EXPECT_TRUE(tk::TakeShownDialogs().empty());
}

TEST_F(FindReplace, ReplaceAllWithinTheSelectionIsOneUndoStep) {
    const std::string text = "one two one\none two one\none";
    SetText(text);
    editor::SetEditorSelection(Editor(), 12, 23);  // the second line
    Command(core::SWM_Replace);
    EXPECT_EQ(tk::GetWidgetText(kFindTextEntry), "one two one");  // the selection offered
    ASSERT_FALSE(tk::IsWidgetDisabled(kInSelectionBox));
    Retype(kFindTextEntry, "one");
    Click(kReplaceTextEntry);
    Type("1");
    Click(kInSelectionBox);
    tk::PushDialogAnswer(Answer(tk::AnswerOk));
    Click(kReplaceAllButton);
    EXPECT_EQ(TakeShownTexts(), std::vector<std::string>{"Replaced 2 occurrences."});
    EXPECT_EQ(Text(), "one two one\n1 two 1\none");
    EXPECT_EQ(CurrentSelection(), (Selection{18, 19}));  // the last replacement

    tk::PushDialogAnswer(Answer(tk::AnswerOk));
    Retype(kFindTextEntry, "three");
    editor::SetEditorSelection(Editor(), 0, static_cast<int>(text.size()));
    Click(kReplaceAllButton);
    EXPECT_EQ(TakeShownTexts(), std::vector<std::string>{"Search text not found."});

    Command(core::SWM_Undo);
    EXPECT_EQ(Text(), text);
    EXPECT_FALSE(editor::CanUndoEdit(Editor()));
}

// A Replace All that takes more than a slice runs behind a requester with its progress
// and a Stop, over the disabled main window; a Stop keeps the lines replaced so far as
// one undo step, and the count says how many were replaced.
TEST_F(FindReplace, ALongReplaceAllRunsInSlicesAndStopKeepsWhatWasDone) {
    // Enough lines that the Stop, queued behind the requester's own first events, is
    // seen before the last.
    constexpr int kLines = 50;
    std::string text;
    for (int i = 0; i < kLines; ++i) text += "x1 X1 y\n";
    SetText(text);
    editor::FindReplace().linesPerSlice = 1;
    OpenReplaceTyping("x1", "z");

    std::string progress;
    bool disabled = false;
    Requesters().onShown = [&](const OpenRequester& r) {
        progress = tk::GetWidgetText(r.label);
        disabled = tk::IsWindowDisabled(kMainWindow);
        tk::EventPost(tk::ToolkitEvent{tk::WidgetEvent, r.window, r.cancel, tk::WidgetLeftClick, 0});
    };
    tk::PushDialogAnswer(Answer(tk::AnswerOk));
    Click(kReplaceAllButton);
    Requesters().onShown = nullptr;
    // A slice before the requester was needed; it shows at once, before the next.
    EXPECT_EQ(progress, "Replaced 2 of 100 occurrences\xE2\x80\xA6");
    EXPECT_TRUE(disabled);
    EXPECT_FALSE(tk::IsWindowDisabled(kMainWindow));
    // Whole lines replaced from the start, the rest as it was.
    const std::string stopped = Text();
    int replacedLines = 0;
    while (stopped.compare(static_cast<std::size_t>(replacedLines) * 6, 6, "z z y\n") == 0) ++replacedLines;
    EXPECT_GT(replacedLines, 0);
    EXPECT_LT(replacedLines, kLines);
    std::string expected;
    for (int i = 0; i < kLines; ++i) expected += i < replacedLines ? "z z y\n" : "x1 X1 y\n";
    EXPECT_EQ(stopped, expected);
    EXPECT_EQ(TakeShownTexts(),
              std::vector<std::string>{"Replaced " + std::to_string(2 * replacedLines) + " occurrences."});
    const int lastEnd = 6 * replacedLines - 3;  // the last "z" replaced is selected
    EXPECT_EQ(CurrentSelection(), (Selection{lastEnd - 1, lastEnd}));

    // Without a Stop the rest is replaced, again in slices, as an undo step of its own.
    int shown = 0;
    Requesters().onShown = [&](const OpenRequester&) { ++shown; };
    tk::PushDialogAnswer(Answer(tk::AnswerOk));
    Click(kReplaceAllButton);
    Requesters().onShown = nullptr;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(TakeShownTexts(),
              std::vector<std::string>{"Replaced " + std::to_string(2 * (kLines - replacedLines)) +
                                       " occurrences."});
    std::string all;
    for (int i = 0; i < kLines; ++i) all += "z z y\n";
    EXPECT_EQ(Text(), all);
    Command(core::SWM_Undo);
    EXPECT_EQ(Text(), stopped);
    Command(core::SWM_Undo);
    EXPECT_EQ(Text(), text);
    EXPECT_FALSE(editor::CanUndoEdit(Editor()));
    editor::FindReplace().linesPerSlice = 0;
}

// A long text that the replacements lengthen: the component is asked for the room
// first and the first change waits for a slice after the search; the result is whole
// and one undo step takes it back.
TEST_F(FindReplace, ALongReplaceAllThatLengthensTheTextIsWholeAndOneUndoStep) {
    constexpr int kLines = 150000;  // over a megabyte
    std::string text, expected;
    for (int i = 0; i < kLines; ++i) {
        text += "x1 X1 y\n";
        expected += "zzz zzz y\n";
    }
    SetText(text);
    OpenReplaceTyping("x1", "zzz");
    tk::PushDialogAnswer(Answer(tk::AnswerOk));
    Click(kReplaceAllButton);
    EXPECT_EQ(TakeShownTexts(),
              std::vector<std::string>{"Replaced " + std::to_string(2 * kLines) + " occurrences."});
    EXPECT_TRUE(Text() == expected);
    const int end = static_cast<int>(expected.size()) - 3;  // the last "zzz" is selected
    EXPECT_EQ(CurrentSelection(), (Selection{end - 3, end}));

    Command(core::SWM_Undo);
    EXPECT_TRUE(Text() == text);
    EXPECT_FALSE(editor::CanUndoEdit(Editor()));
}

// Replace All changes spans of many lines at once, but the component would lose the
// markers and folds of the lines a change reaches over: a folded block stays folded and
// a marked line keeps its marker, after the Replace All, once the text is parsed again,
// and after its undo.
TEST_F(FindReplace, ReplaceAllKeepsFoldedBlocksAndMarkedLines) {
    const std::string path = Path("kept.monkey");
    const std::string text =
        "Strict\nLocal x:Int = 1\nFunction Main()\n\tLocal x:Int = 2\n\tx = x + 1\nEnd\nx = x * 2\nx = 3\n";
    constexpr int kHeader = 2, kInside = 4, kMarker = 1;
    const int markedLines[] = {1, kInside, 7};
    program_test::WriteBytes(path, text);
    ASSERT_NE(editor::OpenDocumentFiles({path}, true), nullptr);
    editor::CompletePendingFoldLevels(*Active());
    const int start = editor::GetEditorLineStart(Editor(), kHeader);
    editor::SetEditorSelection(Editor(), start, start);
    Command(core::SWM_ToggleFold);
    ASSERT_FALSE(editor::IsEditorLineShown(Editor(), kInside));
    for (int line : markedLines) tk::SendEditorMessage(Editor(), sci::SCI_MARKERADD, line, kMarker);
    const auto expectKept = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_FALSE(editor::IsEditorFoldExpanded(Editor(), kHeader));
        EXPECT_FALSE(editor::IsEditorLineShown(Editor(), kInside));
        for (int line = 0; line < editor::GetEditorLineCount(Editor()); ++line) {
            const bool marked =
                std::find(std::begin(markedLines), std::end(markedLines), line) != std::end(markedLines);
            EXPECT_EQ(tk::SendEditorMessage(Editor(), sci::SCI_MARKERGET, line), marked ? 1 << kMarker : 0)
                << "line " << line;
        }
    };

    OpenReplaceTyping("x", "yy");
    tk::PushDialogAnswer(Answer(tk::AnswerOk));
    Click(kReplaceAllButton);
    EXPECT_EQ(TakeShownTexts(), std::vector<std::string>{"Replaced 7 occurrences."});
    std::string replaced = text;
    for (std::size_t at = replaced.find('x'); at != std::string::npos; at = replaced.find('x', at + 2))
        replaced.replace(at, 1, "yy");
    EXPECT_EQ(Text(), replaced);
    expectKept("replaced");
    ASSERT_TRUE(testing_gui::RunProgramUntil([] { return !editor::HasPendingParses(); }));
    expectKept("parsed again");

    Command(core::SWM_Undo);
    EXPECT_EQ(Text(), text);
    expectKept("undone");
}

// The matches of a long text are searched for in slices too; a Stop before the first
// replacement leaves the text and its undo history as they were and claims no miss.
TEST_F(FindReplace, AStopWhileTheMatchesAreSoughtChangesNothing) {
    std::string text;
    for (int i = 0; i < 50; ++i) text += "x1 X1 y\n";
    SetText(text);
    editor::FindReplace().planBytesPerSlice = 8;
    OpenReplaceTyping("x1", "z");
    bool shown = false;
    Requesters().onShown = [&](const OpenRequester& r) {
        shown = true;
        tk::EventPost(tk::ToolkitEvent{tk::WidgetEvent, r.window, r.cancel, tk::WidgetLeftClick, 0});
    };
    Click(kReplaceAllButton);
    Requesters().onShown = nullptr;
    editor::FindReplace().planBytesPerSlice = 0;
    EXPECT_TRUE(shown);
    EXPECT_EQ(Text(), text);
    EXPECT_FALSE(editor::CanUndoEdit(Editor()));
    EXPECT_TRUE(tk::TakeShownDialogs().empty());
    EXPECT_FALSE(tk::IsWindowDisabled(kMainWindow));
}

TEST_F(FindReplace, QuickReplaceRenamesTheWholeWordIgnoringCase) {
    SetText("count = counter + Count\nprint count");
    editor::SetEditorSelection(Editor(), 32, 32);  // inside the last "count"
    // The window system activates the window in its own time (late on a busy machine,
    // where an activation may also be taken back once before it settles); quick replace
    // opens only over the active main window.
    constexpr int kActivationAttempts = 3;
    for (int attempt = 0; attempt < kActivationAttempts && !tk::IsWindow(kQuickReplaceWindow); ++attempt) {
        tk::SetActiveWindow(kMainWindow);
        tk::SetWidgetFocus(Editor());
        ASSERT_TRUE(testing_gui::RunProgramUntil([] { return tk::GetActiveWindow() == kMainWindow; }));
        RunQueued();
        Command(core::SWM_QuickReplace);
    }
    ASSERT_TRUE(tk::IsWindow(kQuickReplaceWindow));
    EXPECT_TRUE(tk::IsOverlayWindow(kQuickReplaceWindow));
    EXPECT_EQ(tk::GetWidgetText(kQuickReplaceEntry), "count");
    EXPECT_EQ(editor::GetEditorSelectionText(Editor()), "count");  // the word was selected
    ASSERT_EQ(tk::FocusedWidget(), kQuickReplaceEntry);
    // The field lies below the word's line.
    int editorX = 0, editorY = 0, wordX = 0, wordY = 0;
    tk::GetWidgetWindowPosition(Editor(), &editorX, &editorY);
    editor::GetEditorPointOfPosition(Editor(), 30, &wordX, &wordY);
    EXPECT_GE(tk::WindowY(kQuickReplaceWindow), editorY + wordY + editor::GetEditorTextHeight(Editor()));

    Press(tk::kShortcutCtrl | 'A');  // Ctrl+A selects the field's text, not the editor's
    Type("total");
    Press(tk::KeyReturn);
    EXPECT_FALSE(tk::IsWindow(kQuickReplaceWindow));
    EXPECT_EQ(Text(), "total = counter + total\nprint total");
    EXPECT_EQ(Status(), "Replaced 3 occurrences.");
    EXPECT_EQ(tk::FocusedWidget(), Editor());

    // Escape and a click elsewhere close the field and change nothing.
    Command(core::SWM_QuickReplace);
    ASSERT_TRUE(tk::IsWindow(kQuickReplaceWindow));
    Type("x");
    Press(tk::KeyEscape);
    EXPECT_FALSE(tk::IsWindow(kQuickReplaceWindow));
    Command(core::SWM_QuickReplace);
    ASSERT_TRUE(tk::IsWindow(kQuickReplaceWindow));
    Type("y");
    Click(Editor());
    EXPECT_FALSE(tk::IsWindow(kQuickReplaceWindow));
    EXPECT_EQ(Text(), "total = counter + total\nprint total");

    // No word at the caret: nothing opens.
    editor::SetEditorSelection(Editor(), 6, 6);  // on "="
    Command(core::SWM_QuickReplace);
    EXPECT_FALSE(tk::IsWindow(kQuickReplaceWindow));
}

TEST_F(FindReplace, GoToLineUnfoldsTheLineAndSelectsItForAMoment) {
    const std::string path = Path("folded.monkey");
    program_test::WriteBytes(path, "Strict\nFunction Main()\n\tLocal a:Int = 1\n\tLocal b:Int = 2\nEnd\n");
    ASSERT_NE(editor::OpenDocumentFiles({path}, true), nullptr);
    editor::CompletePendingFoldLevels(*Active());
    editor::SetEditorSelection(Editor(), 8, 8);
    Command(core::SWM_ToggleFold);  // folds Function Main
    const auto lineShown = [](int line) {
        return tk::SendEditorMessage(Editor(), sci::SCI_GETLINEVISIBLE, line) != 0;
    };
    ASSERT_FALSE(lineShown(3));

    std::string asked;
    Requesters().onShown = [&](const OpenRequester& r) {
        asked = tk::GetWidgetText(r.entry);
        tk::SetWidgetText(r.entry, "4");
        tk::EventPost(tk::ToolkitEvent{tk::WidgetEvent, r.window, r.ok, tk::WidgetLeftClick, 0});
    };
    Command(core::SWM_GoTo);
    Requesters().onShown = nullptr;
    EXPECT_EQ(asked, "2");  // the caret's line
    EXPECT_TRUE(lineShown(3));
    // From its indentation to its end, the caret at the indentation.
    EXPECT_EQ(CurrentSelection(), (Selection{56, 41}));
    ASSERT_TRUE(tk::IsWindowTimerRunning(kMainWindow, kLineSelectTimer));
    // The keyboard comes back to the main window once the window system has closed the
    // requester's window, which a busy machine may take a while to do.
    EXPECT_TRUE(testing_gui::RunProgramUntil([] { return tk::FocusedWidget() == Editor(); }));
    ASSERT_TRUE(testing_gui::RunProgramUntil(
        [] { return !tk::IsWindowTimerRunning(kMainWindow, kLineSelectTimer); }));
    EXPECT_EQ(CurrentSelection(), (Selection{41, 41}));

    // A line that is not there only gives the editor the keyboard back.
    Requesters().onShown = [&](const OpenRequester& r) {
        tk::SetWidgetText(r.entry, "99");
        tk::EventPost(tk::ToolkitEvent{tk::WidgetEvent, r.window, r.ok, tk::WidgetLeftClick, 0});
    };
    Command(core::SWM_GoTo);
    Requesters().onShown = nullptr;
    EXPECT_EQ(CurrentSelection(), (Selection{41, 41}));
    EXPECT_FALSE(tk::IsWindowTimerRunning(kMainWindow, kLineSelectTimer));
}

// The requester disables the main window and enables it again; the theme's widgets must
// not fade back, which repainted the whole window a frame at a time for as long as the
// fade lasted. The jump, the window given back and the moment's end paint it a few times.
TEST_F(FindReplace, GoToLineRepaintsTheWindowAFewTimesNotAFrameAtATime) {
    std::string text;
    for (int line = 0; line < 200; ++line) text += "Local value" + std::to_string(line) + ":Int = 1\n";
    SetText(text);
    const long passes = tk::CountWindowPaintPasses(kMainWindow);
    Requesters().onShown = [](const OpenRequester& r) {
        tk::SetWidgetText(r.entry, "150");
        tk::EventPost(tk::ToolkitEvent{tk::WidgetEvent, r.window, r.ok, tk::WidgetLeftClick, 0});
    };
    Command(core::SWM_GoTo);
    Requesters().onShown = nullptr;
    ASSERT_TRUE(testing_gui::RunProgramUntil(
        [] { return !tk::IsWindowTimerRunning(kMainWindow, kLineSelectTimer); }));
    EXPECT_EQ(editor::GetEditorLineOfPosition(Editor(), editor::GetEditorCaret(Editor())), 149);
    constexpr long kFewPaintPasses = 8;
    EXPECT_LE(tk::CountWindowPaintPasses(kMainWindow) - passes, kFewPaintPasses);
}

// The moment a jump keeps a line of one word selected marks none of the word's other
// occurrences (which would search the whole text only for the marks to go again); a
// word the user selects is marked as always.
TEST_F(FindReplace, GoToALineOfOneWordMarksNothingForItsMoment) {
    ASSERT_TRUE(core::CurrentSettings().HighlightWords);
    SetText("Function A()\nEnd\nFunction B()\nEnd\n");
    const int otherEnd = 30;  // the "End" of line 4
    const auto marked = [](int position) {
        return tk::SendEditorMessage(Editor(), sci::SCI_INDICATORVALUEAT, editor::kWordIndicator, position) !=
               0;
    };
    const auto caretStatus = [] { return tk::GetStatusText(kMainWindow, kCaretStatusField); };
    Requesters().onShown = [](const OpenRequester& r) {
        tk::SetWidgetText(r.entry, "2");
        tk::EventPost(tk::ToolkitEvent{tk::WidgetEvent, r.window, r.ok, tk::WidgetLeftClick, 0});
    };
    Command(core::SWM_GoTo);
    Requesters().onShown = nullptr;
    EXPECT_EQ(CurrentSelection(), (Selection{16, 13}));
    // The moment is held until the view has painted it: on a busy machine its timer
    // could end it before the first paint.
    ASSERT_TRUE(tk::IsWindowTimerRunning(kMainWindow, kLineSelectTimer));
    tk::RemoveWindowTimer(kMainWindow, kLineSelectTimer);
    // The status follows the selection as the view paints it.
    ASSERT_TRUE(testing_gui::RunProgramUntil([&] { return caretStatus() == "2 : 1 [3]"; })) << caretStatus();
    EXPECT_FALSE(marked(otherEnd));

    // The moment's end, as its timer brings it.
    tk::EventPost(tk::ToolkitEvent{tk::TimerTickEvent, kMainWindow, kLineSelectTimer, 0, 0});
    ASSERT_TRUE(testing_gui::RunProgramUntil([&] { return caretStatus() == "2 : 1"; })) << caretStatus();
    editor::SetEditorSelection(Editor(), 13, 16);  // the same word, selected by hand
    ASSERT_TRUE(testing_gui::RunProgramUntil([&] { return marked(otherEnd); }));
}

}  // namespace

// How often the document editor paints for a user's input: once per click, key and
// wheel step, with the status bar's caret text drawn in that same pass, and no animation when the pointer
// comes in over it (scroll bars that fade in over the text repainted it all, frame after frame, and a scroll
// bar's range set step by step laid the window out again after a key). Paints are counted by the component's
// own after-paint notification; the passes in which the main window drew anything (the status bar's caret
// text a frame after the text was one more) by the window system's paint passes.
// The editor's default font and colours are asked once and kept: a paint after the desktop's colours
// changed, which asks for them anew, looks as the one before. The editor draws its text through the
// toolkit's own text layer: its paints look as those of wx's own drawing.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/notifications.h"
#include "logic/ids.h"
#include "program_gui_fixture.h"
#include "toolkit/editor_messages.h"
#include "toolkit/editor_widget.h"
#include "toolkit/images.h"
#include "toolkit/painter.h"
#include "toolkit/scintilla_ids.h"
#include "toolkit/shortcuts.h"
#include "toolkit/simulate.h"
#include "toolkit/statusbar.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"

namespace {

using program_test::ProgramTest;

constexpr int kLines = 400;
constexpr int kLongestLine = 200;
// Long enough for any fading scroll bar and any delayed second paint to have come.
constexpr int kSettleMs = 1500;
constexpr int kWatchMs = 800;
// Inside the text of the fixture's lines, right of the margins.
constexpr int kClickX = 120;
// Far wider than the window.
constexpr int kWideColumns = 600;
// Through all of the foldable source's lines.
constexpr int kPagesThrough = 12;
// Enough for a page's paint.
constexpr int kPageMs = 150;

class EditorRepaint : public ProgramTest {
  protected:
    void StartWithText() {
        Start();
        if (!Active()) Command(core::SWM_New);
        ASSERT_TRUE(Active());
        // The first line is the longest, as in most sources the typing is not on the
        // longest line (making the longest line longer widens the horizontal scroll
        // range, for which the component redraws all of its text once more).
        std::string text = "' " + std::string(kLongestLine, '-') + "\n";
        for (int line = 0; line < kLines; ++line) text += "Local value" + std::to_string(line) + ":Int = 1\n";
        SetText(text);
        ASSERT_NO_FATAL_FAILURE(WatchPaints());
    }

    // The program started on a file of that name with these bytes.
    void StartWithFile(const std::string& name, const std::string& bytes) {
        const std::string file = Path(name);
        program_test::WriteBytes(file, bytes);
        Start({file});
        ASSERT_TRUE(Active());
        ASSERT_EQ(Text(), bytes);
        ASSERT_NO_FATAL_FAILURE(WatchPaints());
    }

    // Opens a file of short lines that ends in `widest` and goes there with Ctrl+End.
    void ExpectCtrlEndPaintsOnceAbove(const std::string& widest) {
        std::string bytes;
        for (int line = 0; line < kLines; ++line)
            bytes += "Local value" + std::to_string(line) + ":Int = 1\n";
        bytes += widest + "\n";
        ASSERT_NO_FATAL_FAILURE(StartWithFile("wide.monkey", bytes));
        const int editor = Editor();
        const long passes = tk::CountWindowPaintPasses(mainwindow::kMainWindow);
        ASSERT_TRUE(tk::SimulateShortcut(tk::kShortcutCtrl | tk::KeyEnd));
        EXPECT_TRUE(testing_gui::RunProgramUntil(
            [editor] { return editor::GetEditorCaret(editor) == editor::GetEditorLength(editor); }));
        RunFor(kWatchMs);
        EXPECT_EQ(paints_, 1);
        EXPECT_EQ(tk::CountWindowPaintPasses(mainwindow::kMainWindow) - passes, 1);
    }

    // Counts the active editor's paints from here on, with the keyboard in it.
    void WatchPaints() {
        // The caret's blinking paints on its own clock; it is not what is counted.
        tk::SendEditorMessage(Editor(), sci::SCI_SETCARETPERIOD, 0);
        CountPaints();
        ASSERT_TRUE(tk::SimulateClickWidget(Editor()));
        Settle();
    }

    void CountPaints() {
        tk::SetEditorNotifyCallback(Editor(), [this](int widget, const tk::EditorNotification& n) {
            if (n.code == sci::SCN_PAINTED && ++paints_ == 1) {
                // What the window's pass that drew the text drew beside it.
                passesAtFirstPaint_ = tk::CountWindowPaintPasses(mainwindow::kMainWindow);
                caretTextAtFirstPaint_ = CaretText();
            }
            editor::HandleEditorNotification(widget, n);
        });
    }

    // Runs the program until whatever came before has been painted; counting starts anew.
    void Settle() {
        RunFor(kSettleMs);
        paints_ = 0;
    }

    static void RunFor(int ms) {
        const auto start = tk::ElapsedMs();
        while (tk::ElapsedMs() - start < ms) app::RunEventLoopPass(app::kWatchedPassWaitMs);
    }

    // Foldable blocks for the fold margin's markers and lines, with strings, comments,
    // tabs, letters outside ASCII and characters from fonts other than the editor's.
    static std::string FoldableSource() {
        std::string text;
        for (int block = 0; block < kLines / 8; ++block)
            text += "Function F" + std::to_string(block) +
                    ":Int(a:Int)\n\tLocal b:Int = a * 2 ' twice\n"
                    "\tReturn b + \"d\xC3\xA9j\xC3\xA0 \xE6\x97\xA5\xE6\x9C\xAC \xE2\x9C\x93\"\t' "
                    "na\xC3\xAFve\nEnd\n\n";
        return text;
    }

    // The pixels the editor shows now, and those it shows painted again all through.
    std::vector<std::uint32_t> RepaintedPixels(int editor) {
        paints_ = 0;
        if (!tk::SimulateSystemColorsChanged(mainwindow::kMainWindow)) return {};
        EXPECT_TRUE(testing_gui::RunProgramUntil([this] { return paints_ > 0; }));
        Settle();
        return EditorPixels(editor);
    }

    struct PaintState {
        const char* state;
        std::function<void()> enter;
    };
    using Pixels = std::vector<std::uint32_t>;

    // Enters each state in turn and expects the pixels `second` gives to equal those
    // `first` gave just before.
    void ExpectEqualPaints(const std::vector<PaintState>& states, const std::function<Pixels()>& first,
                           const std::function<Pixels()>& second) {
        for (const auto& s : states) {
            SCOPED_TRACE(s.state);
            s.enter();
            Settle();
            const Pixels before = first();
            ASSERT_FALSE(before.empty());
            const Pixels after = second();
            ASSERT_EQ(after.size(), before.size());
            std::size_t differing = 0;
            for (std::size_t i = 0; i < before.size(); ++i) differing += before[i] != after[i];
            EXPECT_EQ(differing, 0u);
        }
    }

    static std::string CaretText() {
        return tk::GetStatusText(mainwindow::kMainWindow, mainwindow::kCaretStatusField);
    }

    // The caret text for where the component has the caret now (columns from 1).
    static std::string ExpectedCaretText(int editor) {
        const int caret = editor::GetEditorCaret(editor);
        return editor::FormatCaretStatus(editor::GetEditorLineOfPosition(editor, caret) + 1,
                                         editor::GetEditorColumn(editor, caret) + 1, 0);
    }

    // The editor's pixels on the screen, row by row (empty without a picture).
    static std::vector<std::uint32_t> EditorPixels(int editor) {
        const std::string shot = std::filesystem::temp_directory_path().string() + "/vostrel-repaint-" +
                                 std::to_string(getpid()) + ".png";
        int left = 0, top = 0, width = 0, height = 0;
        if (!tk::GetWidgetScreenRect(editor, left, top, width, height) || !tk::SaveScreenScreenshot(shot))
            return {};
        const int image = tk::LoadImageFile(tk::AnyNumber, shot);
        std::filesystem::remove(shot);
        std::vector<std::uint32_t> pixels;
        if (tk::Painter* p = tk::BeginImagePaint(image)) {
            for (int y = top; y < top + height; ++y)
                for (int x = left; x < left + width; ++x) pixels.push_back(tk::GetPixel(*p, x, y) & 0xFFFFFF);
            tk::EndPaint(p);
        }
        tk::FreeImage(image);
        return pixels;
    }

    int paints_ = 0;
    long passesAtFirstPaint_ = 0;
    std::string caretTextAtFirstPaint_;
};

TEST_F(EditorRepaint, EachInputPaintsOnceAndItsCaretTextComesInThatPass) {
    ASSERT_NO_FATAL_FAILURE(StartWithText());
    const int editor = Editor();
    // The first key marks the document changed (its tab and title); not counted.
    ASSERT_TRUE(tk::SimulateText("x"));
    EXPECT_TRUE(testing_gui::RunProgramUntil([] { return Text().find('x') != std::string::npos; }));
    Settle();
    const auto key = [](int shortcut) { return [shortcut] { return tk::SimulateShortcut(shortcut); }; };
    const struct {
        const char* input;
        std::function<bool()> give;
        bool movesCaret;
    } cases[] = {
        {"a click on another line",
         [editor] { return tk::SimulateClickWidgetAt(editor, kClickX, tk::WidgetHeight(editor) / 4); }, true},
        {"End", key(tk::KeyEnd), true},
        {"Return", key(tk::KeyReturn), true},
        {"a character", [] { return tk::SimulateText("y"); }, true},
        {"PageDown", key(tk::KeyPageDown), true},
        {"a wheel step towards the user", [editor] { return tk::SimulateWheelOverWidget(editor, -1); },
         false},
        {"Ctrl+End", key(tk::kShortcutCtrl | tk::KeyEnd), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const int caret = editor::GetEditorCaret(editor);
        const int firstLine = editor::GetEditorFirstVisibleLine(editor);
        const std::string before = CaretText();
        paints_ = 0;
        // The drawing waits until the program has answered the input, however slowly the
        // input and the answer come: then the passes counted are those it asked for.
        tk::HoldWindowPaints(mainwindow::kMainWindow, true);
        ASSERT_TRUE(c.give());
        EXPECT_TRUE(testing_gui::RunProgramUntil([&] {
            return editor::GetEditorCaret(editor) != caret ||
                   editor::GetEditorFirstVisibleLine(editor) != firstLine;
        }));
        RunQueued();
        // While held the frames draw nothing: the passes that count come after.
        const long passes = tk::CountWindowPaintPasses(mainwindow::kMainWindow);
        tk::HoldWindowPaints(mainwindow::kMainWindow, false);
        EXPECT_TRUE(testing_gui::RunProgramUntil(
            [&] { return paints_ > 0 && tk::CountWindowPaintPasses(mainwindow::kMainWindow) > passes; }));
        // A paint the program asks for later (an animation, a second layout) comes meanwhile.
        RunFor(kWatchMs);
        EXPECT_EQ(paints_, 1);
        // The text was drawn in the first pass after the drawing was let go (no pass had
        // ended before it), and the caret text was set by then, so that pass drew it too.
        // (Later passes of other parts of the window, such as a panel's timer, are not
        // this input's.)
        EXPECT_EQ(passesAtFirstPaint_, passes);
        EXPECT_EQ(caretTextAtFirstPaint_, ExpectedCaretText(editor));
        EXPECT_EQ(CaretText(), ExpectedCaretText(editor));
        if (c.movesCaret) {
            EXPECT_NE(CaretText(), before);
        }
        Settle();
    }
}

// A file whose last line is wider than any on its first page: the horizontal scroll
// range is fitted to it when the file is read, so showing it needs no widening, which
// would paint all of the text a second time (and, as the bar appears, lay the text
// area out anew).
TEST_F(EditorRepaint, CtrlEndToAWiderLineOfAFilePaintsOnce) {
    ASSERT_NO_FATAL_FAILURE(ExpectCtrlEndPaintsOnceAbove("Print \"" + std::string(kWideColumns, 'w') + "\""));
}

// A tab is one byte but takes the columns to the next stop.
TEST_F(EditorRepaint, CtrlEndToAWiderLineOfTabsPaintsOnce) {
    ASSERT_NO_FATAL_FAILURE(ExpectCtrlEndPaintsOnceAbove(std::string(kWideColumns, '\t') + "x"));
}

TEST_F(EditorRepaint, ThePointerComingInDoesNotAnimate) {
    ASSERT_NO_FATAL_FAILURE(StartWithText());
    const int editor = Editor();
    ASSERT_TRUE(tk::SimulateMouseOverWidget(mainwindow::kFileTabBar));
    Settle();
    ASSERT_TRUE(tk::SimulateMouseOverWidget(editor));
    RunFor(kWatchMs);
    // Without a window manager the keyboard focus follows the pointer: the caret's line
    // may be redrawn once.
    EXPECT_LE(paints_, 1);
}

// The text in each of these states is painted with the default font and colours kept
// from the first paint, and once more after a change of the desktop's colours has made
// the editor ask for them again: the two paints show the same pixels.
TEST_F(EditorRepaint, APaintWithTheKeptDefaultsLooksAsOneWithDefaultsAskedAgain) {
    ASSERT_NO_FATAL_FAILURE(StartWithText());
    const int editor = Editor();
    SetText(FoldableSource());
    ExpectEqualPaints(
        {
            {"the caret's line and the fold margin", [] {}},
            {"a selection over lines", [editor] { editor::SetEditorSelection(editor, 20, 90); }},
            {"the caret on a later line", [editor] { editor::GoToEditorPosition(editor, 200); }},
            {"blanks and line ends shown", [] { Command(core::SWM_ToggleWS); }},
        },
        [editor] { return EditorPixels(editor); }, [this, editor] { return RepaintedPixels(editor); });
}

// In each state the editor's paint through its own text layer shows the pixels that a
// paint through wx's own drawing shows: text in each style, letters outside ASCII and
// from other fonts, tabs, line numbers, fold markers, a selection, the marks of a
// selected word's other places, a folded block, blanks shown, and larger text.
TEST_F(EditorRepaint, TheEditorsOwnTextDrawingLooksAsWxsOwn) {
    ASSERT_NO_FATAL_FAILURE(StartWithText());
    const int editor = Editor();
    const std::string text = FoldableSource();
    SetText(text);
    const int word = static_cast<int>(text.find("Local b"));
    ExpectEqualPaints(
        {
            {"the caret's line and the fold margin", [] {}},
            {"a selection over lines", [editor] { editor::SetEditorSelection(editor, 20, 90); }},
            {"a selected word marked where else it is",
             [editor, word] { editor::SetEditorSelection(editor, word, word + 5); }},
            {"the first block folded",
             [editor] {
                 editor::GoToEditorPosition(editor, 0);
                 Command(core::SWM_ToggleFold);
             }},
            {"blanks and line ends shown", [] { Command(core::SWM_ToggleWS); }},
            // Far more pieces of text than the layouts kept from paint to paint.
            {"paged to the end and back up",
             [] {
                 for (int page = 0; page < kPagesThrough; ++page) {
                     ASSERT_TRUE(tk::SimulateShortcut(tk::KeyPageDown));
                     RunFor(kPageMs);
                 }
                 for (int page = 0; page < kPagesThrough / 2; ++page) {
                     ASSERT_TRUE(tk::SimulateShortcut(tk::KeyPageUp));
                     RunFor(kPageMs);
                 }
             }},
            {"the text zoomed in", [] { Command(core::SWM_ZoomIn); }},
        },
        [this, editor] { return RepaintedPixels(editor); },
        [this, editor] {
            tk::SetEditorTextLayer(false);
            Pixels wxs = RepaintedPixels(editor);
            tk::SetEditorTextLayer(true);
            return wxs;
        });
}

// The caret blinks at the desktop's rate after an input and, after the desktop's timeout,
// stays shown: the window at rest paints nothing until the next key or click. With the
// desktop's blinking off it never blinks.
TEST_F(EditorRepaint, TheCaretBlinksAsTheDesktopAsksAndRestsAfterItsTimeout) {
    constexpr int kCycleMs = 200;  // shown and hidden: a paint every 100 ms
    constexpr int kTimeoutSeconds = 1;
    constexpr int kBlinkingMs = 700;
    constexpr int kPastTimeoutMs = 1800;
    constexpr int kAtRestMs = 1000;
    constexpr int kSomeBlinks = 3;
    tk::SimulateDesktopCaretSettings(true, kCycleMs, kTimeoutSeconds);
    Start();
    if (!Active()) Command(core::SWM_New);
    ASSERT_TRUE(Active());
    SetText("Local a:Int = 1\nLocal b:Int = 2\n");
    CountPaints();
    const struct {
        const char* input;
        std::function<bool()> send;
    } inputs[] = {
        {"a click", [] { return tk::SimulateClickWidget(Editor()); }},
        {"a key", [] { return tk::SimulateShortcut(tk::KeyRight); }},
    };
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.input);
        ASSERT_TRUE(input.send());
        paints_ = 0;
        RunFor(kBlinkingMs);
        EXPECT_GE(paints_, kSomeBlinks);
        RunFor(kPastTimeoutMs);
        paints_ = 0;
        RunFor(kAtRestMs);
        EXPECT_EQ(paints_, 0);
    }
    tk::SimulateDesktopCaretSettings(false, kCycleMs, kTimeoutSeconds);
    ASSERT_TRUE(tk::SimulateShortcut(tk::KeyLeft));
    RunFor(kSettleMs);
    paints_ = 0;
    RunFor(kBlinkingMs);
    EXPECT_EQ(paints_, 0);
}

}  // namespace

// The selected word's occurrences marked as a user selects it: real double-clicks, real
// keys and a real drag in the program's editor, repeated over several words.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/settings.h"
#include "editor/editor_setup.h"
#include "logic/ids.h"
#include "program_gui_fixture.h"
#include "toolkit/editor_messages.h"
#include "toolkit/images.h"
#include "toolkit/painter.h"
#include "toolkit/scintilla_ids.h"
#include "toolkit/shortcuts.h"
#include "toolkit/simulate.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"

namespace {

using Ranges = std::vector<std::pair<int, int>>;

// Four words on lines that end without blanks, and a last line whose end has two.
constexpr const char* kText =
    "alpha beta gamma\n"
    "beta alpha delta\n"
    "gamma beta alpha\n"
    "delta gamma beta\n"
    "beta delta  \n";

// Where each word stands in kText (start offsets).
struct Word {
    std::string text;
    Ranges occurrences;
};
const std::vector<Word>& Words() {
    static const std::vector<Word> words = {
        {"alpha", {{0, 5}, {22, 27}, {45, 50}}},
        {"beta", {{6, 10}, {17, 21}, {40, 44}, {63, 67}, {68, 72}}},
        {"gamma", {{11, 16}, {34, 39}, {57, 62}}},
        {"delta", {{28, 33}, {51, 56}, {73, 78}}},
    };
    return words;
}

// The end of the last line, after its blanks: no word is near.
constexpr int kBlankEnd = 80;
// How long the editor is given to paint before the unmarked picture.
constexpr int kPaintPassesMs = 300;
// The row of a line's box looked at: just below its top, above the letters.
constexpr int kRowBelowTop = 2;

class WordHighlightInProgram : public program_test::ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // A source file, styled by the program's lexer, as a user edits one.
        program_test::WriteBytes(Path("words.monkey"), kText);
        Start({Path("words.monkey")});
        core::EditableSettings().HighlightWords = true;
        ASSERT_TRUE(Active());
        view_ = Editor();
        ASSERT_EQ(Text(), kText);
        tk::SetActiveWindow(mainwindow::kMainWindow);
        tk::SetWidgetFocus(view_);
        ASSERT_TRUE(tk::SimulateMouseOverWidget(view_));
        ASSERT_TRUE(testing_gui::RunProgramUntil([&] { return tk::FocusedWidget() == view_; }));
        // The screen is compared with a picture of the unmarked text: the caret stays
        // still and its line keeps the colour of the others.
        Send(sci::SCI_SETCARETLINEVISIBLE, 0);
        Send(sci::SCI_SETCARETPERIOD, 0);
        Send(sci::SCI_GOTOPOS, kBlankEnd);
        ASSERT_TRUE(testing_gui::RunProgramUntil([&] { return Marked().empty(); }));
        // Passes of the program's loop for the editor to paint what changed.
        testing_gui::RunProgramUntil([] { return false; }, kPaintPassesMs);
        unmarked_ = TakeScreen();
        ASSERT_GE(unmarked_, 0);
    }

    void TearDown() override {
        if (unmarked_ >= 0) tk::FreeImage(unmarked_);
        ProgramTest::TearDown();
    }

    std::intptr_t Send(unsigned message, std::uintptr_t w = 0, std::intptr_t l = 0) const {
        return tk::SendEditorMessage(view_, message, w, l);
    }

    // The runs of text that carry the word indicator.
    Ranges Marked() const {
        Ranges ranges;
        const int length = static_cast<int>(Send(sci::SCI_GETLENGTH));
        for (int p = 0; p < length; ++p) {
            if (Send(sci::SCI_INDICATORVALUEAT, editor::kWordIndicator, p) == 0) continue;
            if (!ranges.empty() && ranges.back().second == p)
                ranges.back().second = p + 1;
            else
                ranges.emplace_back(p, p + 1);
        }
        return ranges;
    }

    std::pair<int, int> Selection() const {
        return {static_cast<int>(Send(sci::SCI_GETSELECTIONSTART)),
                static_cast<int>(Send(sci::SCI_GETSELECTIONEND))};
    }

    // The point of the editor in the middle of the character at the position.
    std::pair<int, int> PointOf(int position) const {
        const int x = static_cast<int>(Send(sci::SCI_POINTXFROMPOSITION, 0, position));
        const int y = static_cast<int>(Send(sci::SCI_POINTYFROMPOSITION, 0, position));
        const int height = static_cast<int>(Send(sci::SCI_TEXTHEIGHT, 0));
        return {x + 2, y + height / 2};
    }

    // A picture of the screen (an image handle, -1 without one).
    static int TakeScreen() {
        const std::string shot = std::filesystem::temp_directory_path().string() + "/vostrel-marks-" +
                                 std::to_string(getpid()) + ".png";
        if (!tk::SaveScreenScreenshot(shot)) return -1;
        const int image = tk::LoadImageFile(tk::AnyNumber, shot);
        std::filesystem::remove(shot);
        return image;
    }

    // How many of the word's occurrences the screen shows otherwise than the picture
    // taken before anything was selected: a mark (or the selection) changes the pixels
    // of the occurrence's box, its letters stay as they were.
    int ShownMarks(const Word& word) const {
        int left = 0, top = 0, width = 0, height = 0;
        const int image = TakeScreen();
        if (image < 0 || !tk::GetWidgetScreenRect(view_, left, top, width, height)) return -1;
        int shown = 0;
        tk::Painter* now = tk::BeginImagePaint(image);
        tk::Painter* before = tk::BeginImagePaint(unmarked_);
        if (now && before) {
            for (const auto& [start, end] : word.occurrences) {
                const int row =
                    top + static_cast<int>(Send(sci::SCI_POINTYFROMPOSITION, 0, start)) + kRowBelowTop;
                const int from = left + static_cast<int>(Send(sci::SCI_POINTXFROMPOSITION, 0, start)) + 1;
                const int to = left + static_cast<int>(Send(sci::SCI_POINTXFROMPOSITION, 0, end)) - 1;
                bool differs = false;
                for (int x = from; x < to && !differs; ++x)
                    differs =
                        (tk::GetPixel(*now, x, row) & 0xFFFFFF) != (tk::GetPixel(*before, x, row) & 0xFFFFFF);
                if (differs) ++shown;
            }
        }
        if (before) tk::EndPaint(before);
        if (now) tk::EndPaint(now);
        tk::FreeImage(image);
        return shown;
    }

    // Waits until the word is selected and marked everywhere; reports what was seen.
    ::testing::AssertionResult SelectedAndMarked(const Word& word) {
        // The blanks a keyboard selection takes along after the word do not count.
        const auto selected = [&] {
            const auto [start, end] = Selection();
            std::string text = editor::GetEditorRange(view_, start, end);
            while (!text.empty() && text.back() == ' ') text.pop_back();
            return text == word.text;
        };
        if (!testing_gui::RunProgramUntil(selected))
            return ::testing::AssertionFailure() << word.text << " not selected";
        if (!testing_gui::RunProgramUntil([&] { return Marked() == word.occurrences; })) {
            auto failure = ::testing::AssertionFailure() << word.text << " marked:";
            for (const auto& [from, to] : Marked()) failure << " " << from << "-" << to;
            return failure;
        }
        const int all = static_cast<int>(word.occurrences.size());
        if (!testing_gui::RunProgramUntil([&] { return ShownMarks(word) == all; }))
            return ::testing::AssertionFailure()
                   << word.text << " shown marked: " << ShownMarks(word) << " of " << all;
        return ::testing::AssertionSuccess();
    }

    // A click past the last line's blanks clears the selection; waits for no marks.
    void ClickAway() {
        const auto [x, y] = PointOf(kBlankEnd);
        ASSERT_TRUE(tk::SimulateClickWidgetAt(view_, x, y));
        ASSERT_TRUE(testing_gui::RunProgramUntil([&] { return Marked().empty(); }));
        // The screen shows none of the marks any more.
        for (const Word& word : Words())
            ASSERT_TRUE(testing_gui::RunProgramUntil([&] { return ShownMarks(word) == 0; }))
                << word.text << " still shown " << ShownMarks(word);
    }

    int view_ = -1;
    int unmarked_ = -1;
};

TEST_F(WordHighlightInProgram, EveryDoubleClickOnAWordMarksAllItsOccurrences) {
    constexpr int kRounds = 3;
    for (int round = 0; round < kRounds; ++round) {
        for (const Word& word : Words()) {
            // Each occurrence in turn, so the click lands on different lines.
            const int start =
                word.occurrences[static_cast<std::size_t>(round) % word.occurrences.size()].first;
            const auto [x, y] = PointOf(start + 1);
            ASSERT_TRUE(tk::SimulateClickWidgetAt(view_, x, y, true));
            EXPECT_TRUE(SelectedAndMarked(word)) << "round " << round;
        }
        ClickAway();
    }
}

TEST_F(WordHighlightInProgram, KeyboardSelectionsMarkTheWordEachTime) {
    // Shift+End from the start of a line's last word (also where blanks end the line);
    // Shift+Home from the end of a line's first word; Ctrl+Shift+Right over a word and
    // the blank after it.
    constexpr int kShiftEnd = tk::kShortcutShift | tk::KeyEnd;
    constexpr int kShiftHome = tk::kShortcutShift | tk::KeyHome;
    constexpr int kWordRight = tk::kShortcutCtrl | tk::kShortcutShift | tk::KeyRight;
    struct Case {
        int caret;
        int shortcut;
        const char* word;
    };
    const Case cases[] = {
        {11, kShiftEnd, "gamma"},  {28, kShiftEnd, "delta"}, {56, kShiftHome, "delta"},
        {45, kShiftEnd, "alpha"},  {73, kShiftEnd, "delta"}, {21, kShiftHome, "beta"},
        {51, kWordRight, "delta"}, {17, kWordRight, "beta"}, {0, kWordRight, "alpha"},
    };
    constexpr int kRounds = 2;
    for (int round = 0; round < kRounds; ++round) {
        for (const Case& c : cases) {
            Send(sci::SCI_GOTOPOS, c.caret);
            ASSERT_TRUE(testing_gui::RunProgramUntil([&] { return Marked().empty(); }));
            ASSERT_TRUE(tk::SimulateShortcut(c.shortcut));
            const Word* word = nullptr;
            for (const Word& w : Words())
                if (w.text == c.word) word = &w;
            ASSERT_NE(word, nullptr);
            EXPECT_TRUE(SelectedAndMarked(*word)) << "round " << round << ", caret " << c.caret;
        }
    }
}

TEST_F(WordHighlightInProgram, DraggingOverAWordMarksItsOccurrences) {
    for (const Word& word : Words()) {
        const auto [from, to] = word.occurrences.back();
        const auto [x1, y1] = PointOf(from);
        const auto [x2, y2] = PointOf(to);
        // From the left edge of the first character to the left edge past the last one.
        ASSERT_TRUE(tk::SimulateDragWidget(view_, x1 - 2, y1, x2 - 2, y2));
        EXPECT_TRUE(SelectedAndMarked(word));
        ClickAway();
    }
}

}  // namespace

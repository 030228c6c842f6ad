// The selected word's occurrences marked as a user selects it: real double-clicks, real
// keys and a real drag in the program's editor, repeated over several words.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/settings.h"
#include "editor/editor_setup.h"
#include "logic/ids.h"
#include "program_gui_fixture.h"
#include "toolkit/shortcuts.h"
#include "toolkit/simulate.h"
#include "toolkit/widgets.h"

namespace {

using Ranges = std::vector<std::pair<int, int>>;

// Three words, each three times, on lines that end without blanks.
constexpr const char* kText =
    "alpha beta gamma\n"
    "beta alpha delta\n"
    "gamma beta alpha\n"
    "delta gamma beta\n";

// Where each word stands in kText (start offsets).
struct Word {
    std::string text;
    Ranges occurrences;
};
const std::vector<Word>& Words() {
    static const std::vector<Word> words = {
        {"alpha", {{0, 5}, {22, 27}, {45, 50}}},
        {"beta", {{6, 10}, {17, 21}, {40, 44}, {63, 67}}},
        {"gamma", {{11, 16}, {34, 39}, {57, 62}}},
        {"delta", {{28, 33}, {51, 56}}},
    };
    return words;
}

class WordHighlightInProgram : public program_test::ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        // A source file, styled by the program's lexer, as a user edits one.
        program_test::WriteBytes(Path("words.monkey"), kText);
        Start({Path("words.monkey")});
        core::CurrentSettings().HighlightWords = true;
        ASSERT_TRUE(Active());
        view_ = Editor();
        ASSERT_EQ(Text(), kText);
        tk::SetActiveWindow(mainwindow::kMainWindow);
        tk::SetWidgetFocus(view_);
        ASSERT_TRUE(tk::SimulateMouseOverWidget(view_));
        ASSERT_TRUE(testing_gui::RunProgramUntil([&] { return tk::FocusedWidget() == view_; }));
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

    // Waits until the word is selected and marked everywhere; reports what was seen.
    ::testing::AssertionResult SelectedAndMarked(const Word& word) {
        const auto selected = [&] {
            const auto [start, end] = Selection();
            return editor::GetEditorRange(view_, start, end) == word.text;
        };
        if (!testing_gui::RunProgramUntil(selected))
            return ::testing::AssertionFailure() << word.text << " not selected";
        if (!testing_gui::RunProgramUntil([&] { return Marked() == word.occurrences; })) {
            auto failure = ::testing::AssertionFailure() << word.text << " marked:";
            for (const auto& [from, to] : Marked()) failure << " " << from << "-" << to;
            return failure;
        }
        return ::testing::AssertionSuccess();
    }

    // A click on the first character clears the selection; waits for no marks.
    void ClickAway() {
        const auto [x, y] = PointOf(0);
        ASSERT_TRUE(tk::SimulateClickWidgetAt(view_, x, y));
        ASSERT_TRUE(testing_gui::RunProgramUntil([&] { return Marked().empty(); }));
    }

    int view_ = -1;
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
    // Shift+End from the start of a line's last word; Shift+Home from the end of a
    // line's first word.
    struct Case {
        int caret;
        int shortcut;
        const char* word;
    };
    const Case cases[] = {
        {11, tk::kShortcutShift | tk::KeyEnd, "gamma"},  {28, tk::kShortcutShift | tk::KeyEnd, "delta"},
        {56, tk::kShortcutShift | tk::KeyHome, "delta"}, {45, tk::kShortcutShift | tk::KeyEnd, "alpha"},
        {63, tk::kShortcutShift | tk::KeyEnd, "beta"},   {21, tk::kShortcutShift | tk::KeyHome, "beta"},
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

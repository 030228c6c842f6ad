// The clipboard history: its order, duplicates, limits and polling clock, the texts its
// menu shows and the texts the paste commands insert.
#include "logic/clipboard_history.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "logic/menu_text.h"
#include "text_edit_fixture.h"

namespace {

using Entries = std::deque<std::string>;

// Builds an enabled history and feeds it each text in order, as successive clipboard reads would.
editor::ClipboardHistory Copied(const std::vector<std::string>& texts) {
    editor::ClipboardHistory history;
    editor::EnableClipboardHistory(history, true);
    for (const std::string& text : texts) editor::NoteClipboardText(history, text);
    return history;
}

// Recounts the entry bytes so each test can check that totalBytes equals their sum.
std::size_t SumBytes(const editor::ClipboardHistory& history) {
    std::size_t total = 0;
    for (const std::string& entry : history.entries) total += entry.size();
    return total;
}

// Entries are newest first, and seeing a text already held moves it to the front. An empty text
// adds nothing, and texts differing only in case or a trailing blank are separate entries.
TEST(ClipboardHistory, NewestFirstEachTextOnce) {
    struct Case {
        std::vector<std::string> copied;
        Entries entries;
    } cases[] = {
        {{"a", "b", "a"}, {"a", "b"}},  // moved to the front, not repeated
        {{"a", "a", "a"}, {"a"}},
        {{"a", "", "b"}, {"b", "a"}},  // an empty text adds nothing
        {{"a", "b", "", "b"}, {"b", "a"}},
        {{"x", "X", "x "}, {"x ", "X", "x"}},  // compared exactly
        {{}, {}},
    };
    for (const auto& c : cases) {
        const editor::ClipboardHistory history = Copied(c.copied);
        EXPECT_EQ(history.entries, c.entries);
        EXPECT_EQ(history.totalBytes, SumBytes(history));
    }
}

// Emptying clears the entries but keeps the last text seen, so a text still on the clipboard is
// not taken as new. An empty read in between makes the same text count again.
TEST(ClipboardHistory, TheLastTextSeenDecidesWhatIsNew) {
    editor::ClipboardHistory history = Copied({"a", "b"});
    editor::EmptyClipboardHistory(history);
    editor::NoteClipboardText(history, "b");  // still on the clipboard: not new
    EXPECT_TRUE(history.entries.empty());
    editor::NoteClipboardText(history, "");
    editor::NoteClipboardText(history, "b");  // copied again after an empty clipboard
    EXPECT_EQ(history.entries, Entries{"b"});

    // Switching off empties the history and forgets the clipboard.
    editor::EnableClipboardHistory(history, false);
    EXPECT_TRUE(history.entries.empty());
    EXPECT_EQ(history.totalBytes, 0u);
    // Disabling forgot the last text seen, so the same "b" counts as new once history is enabled
    // again.
    editor::EnableClipboardHistory(history, true);
    editor::NoteClipboardText(history, "b");
    EXPECT_EQ(history.entries, Entries{"b"});
}

// With 50 more copies than the entry limit, the newest kMaxClipboardHistoryEntries remain: the
// front is the last copy and the back is copy 50.
TEST(ClipboardHistory, OldestTextsGoWhenALimitIsPassed) {
    std::vector<std::string> many;
    for (std::size_t n = 0; n < editor::kMaxClipboardHistoryEntries + 50; ++n)
        many.push_back("copy " + std::to_string(n));
    editor::ClipboardHistory history = Copied(many);
    ASSERT_EQ(history.entries.size(), editor::kMaxClipboardHistoryEntries);
    EXPECT_EQ(history.entries.front(), many.back());
    EXPECT_EQ(history.entries.back(), many[many.size() - editor::kMaxClipboardHistoryEntries]);

    // Each of the three large texts is just over a third of the byte limit, so a, b and c together
    // pass it. When c arrives, the oldest text, a, is dropped.
    const std::size_t third = editor::kMaxClipboardHistoryBytes / 3 + 1;
    history = Copied({std::string(third, 'a'), std::string(third, 'b'), "small", std::string(third, 'c')});
    ASSERT_EQ(history.entries.size(), 3u);  // a went: a, b, small and c are over the limit
    EXPECT_EQ(history.entries[0][0], 'c');
    EXPECT_EQ(history.entries[1], "small");
    EXPECT_EQ(history.entries[2][0], 'b');
    EXPECT_LE(history.totalBytes, editor::kMaxClipboardHistoryBytes);
    EXPECT_EQ(history.totalBytes, SumBytes(history));

    // A text larger than the whole limit is not kept, and nothing is lost for it.
    const std::string huge(editor::kMaxClipboardHistoryBytes + 1, 'h');
    // A text over the whole limit is not stored and evicts nothing, yet it is recorded as the last
    // text seen.
    editor::NoteClipboardText(history, huge);
    EXPECT_EQ(history.entries.size(), 3u);
    EXPECT_EQ(history.lastSeen.size(), huge.size());
    EXPECT_EQ(history.totalBytes, SumBytes(history));
}

// A poll is due when history is on, not paused, and the clock has moved at least 250 past the last
// due poll or gone back. From 1000, 1249 is not due but 1250 is; after the clock went back to 100,
// 349 is not due.
TEST(ClipboardHistory, PollsAtMostEveryInterval) {
    editor::ClipboardHistory history;
    EXPECT_FALSE(editor::StartClipboardPoll(history, 1000));  // off
    editor::EnableClipboardHistory(history, true);
    struct Step {
        std::int64_t now;
        bool paused;
        bool due;
    } steps[] = {
        {1000, false, true}, {1100, false, false}, {1249, false, false},
        {1250, false, true}, {2000, true, false},  // while the submenu is built
        {2000, false, true}, {100, false, true},   // a clock that went back
        {349, false, false},
    };
    for (const auto& step : steps) {
        history.paused = step.paused;
        EXPECT_EQ(editor::StartClipboardPoll(history, step.now), step.due) << step.now;
    }
    editor::EnableClipboardHistory(history, false);
    EXPECT_FALSE(editor::StartClipboardPoll(history, 10000));
}

// The menu shows the first line holding a non-blank, trimmed and with tabs as blanks, cut to 40
// characters. The three-byte marker is added when text was cut or more lines follow, even an empty
// one.
TEST(ClipboardHistory, MenuTextIsTheFirstLineThatHoldsSomething) {
    const std::string hundred(100, 'x');
    const std::string e = "\xC3\xA9";  // two bytes, one character
    std::string fortyOneE;
    for (int i = 0; i < 41; ++i) fortyOneE += e;
    struct Case {
        std::string entry;
        std::string shown;
    } cases[] = {
        {hundred, std::string(40, 'x') + "\xE2\x80\xA6"},
        {"short\nmore", "short\xE2\x80\xA6"},
        {"\n   \n  third line  ", "third line"},
        {"x\n", "x\xE2\x80\xA6"},  // an empty line after it counts
        {"a\r\nb", "a\xE2\x80\xA6"},
        {"\tx\ty", "x y"},
        {fortyOneE, fortyOneE.substr(0, 80) + "\xE2\x80\xA6"},                   // characters, not bytes
        {std::string(39, 'y') + "  zz", std::string(39, 'y') + "\xE2\x80\xA6"},  // trimmed after the cut
        {"  \n ", "  \n "},  // blank lines only: all of it
        {"R&D ~tilde", "R&D ~tilde"},
    };
    // 41 two-byte letters are cut to 40 characters, which is 80 bytes. 39 letters followed by "
    // zz" cut at 40 characters end in a blank that is trimmed before the marker.
    for (const auto& c : cases) {
        const editor::ClipboardHistory history = Copied({c.entry});
        EXPECT_EQ(editor::GetClipboardMenuText(history, 0), c.shown) << c.entry;
    }
    const editor::ClipboardHistory history = Copied({hundred});
    // The length and marker can be passed in, so 3 and "..." give "xxx...". An index past the end
    // gives "", while the item getter returns the whole entry, or "" for -1.
    EXPECT_EQ(editor::GetClipboardMenuText(history, 0, 3, "..."), "xxx...");
    EXPECT_EQ(editor::GetClipboardMenuText(history, 1), "");
    EXPECT_EQ(editor::GetClipboardHistoryItem(history, 0), hundred);
    EXPECT_EQ(editor::GetClipboardHistoryItem(history, -1), "");
}

TEST(ClipboardHistory, MenuShowsAmpersandsAndTildesAsTheyAre) {
    // The menu takes data texts through EscapeMenuText: an "&" must not become a
    // mnemonic; a "~" only means something in the menu definition, never here.
    const editor::ClipboardHistory history = Copied({"Salt & ~Pepper"});
    const std::string shown = editor::GetClipboardMenuText(history, 0);
    // Linux and Windows rules double the ampersand so it shows instead of becoming a mnemonic,
    // while the Mac rules leave it. No rule touches the tilde.
    EXPECT_EQ(mainwindow::EscapeMenuText(shown, core::kLinuxRules), "Salt && ~Pepper");
    EXPECT_EQ(mainwindow::EscapeMenuText(shown, core::kWindowsRules), "Salt && ~Pepper");
    EXPECT_EQ(mainwindow::EscapeMenuText(shown, core::kMacRules), "Salt & ~Pepper");
}

// The snapshot copies the newest kClipboardMenuEntries texts, newest first, so of 20 copies it
// holds text 19 down to text 5.
TEST(ClipboardHistory, TheMenuSnapshotHoldsTheNewestFifteen) {
    std::vector<std::string> copied;
    for (int n = 0; n < 20; ++n) copied.push_back("text " + std::to_string(n));
    editor::ClipboardHistory history = Copied(copied);
    const std::vector<std::string> snapshot = editor::TakeClipboardMenuSnapshot(history);
    ASSERT_EQ(static_cast<int>(snapshot.size()), editor::kClipboardMenuEntries);
    EXPECT_EQ(editor::kClipboardMenuEntries, 15);
    EXPECT_EQ(snapshot.front(), "text 19");
    EXPECT_EQ(snapshot.back(), "text 5");
    // Asking for more menu texts than that gives only as many as the snapshot holds, and asking
    // for 2 gives the two newest.
    EXPECT_EQ(editor::GetClipboardMenuTexts(history, 99).size(), snapshot.size());
    EXPECT_EQ(editor::GetClipboardMenuTexts(history, 2), (std::vector<std::string>{"text 19", "text 18"}));

    // Later copies change the history, not the snapshot the commands paste from.
    editor::NoteClipboardText(history, "new");
    // Pasting reads the snapshot, so index 0 is still "text 19" after "new" was copied.
    const editor::TextEdit edit = editor::PasteClipboardHistoryItem(snapshot, 0, 0, 0, "\n");
    EXPECT_EQ(edit.text, "text 19");
}

// The clipboard text's \n, \r\n and \r breaks all become the document's own line end, and the
// paste replaces the marked selection "old".
TEST(ClipboardHistory, PastingTakesTheDocumentsLineEnds) {
    const std::vector<std::string> snapshot = {"a\nb\r\nc\rd"};
    for (const char* lineEnd : {"\n", "\r\n", "\r"}) {
        const test::MarkedDocument document = test::ParseMarked("x^old@y");
        const editor::TextEdit edit =
            editor::PasteClipboardHistoryItem(snapshot, 0, document.anchor, document.caret, lineEnd);
        const std::string le(lineEnd);
        EXPECT_EQ(test::ApplyEdit(document.text, edit), "x@a" + le + "b" + le + "c" + le + "d^y");
    }
    // An index outside the snapshot changes nothing.
    for (int n : {-1, 1}) {
        const editor::TextEdit edit = editor::PasteClipboardHistoryItem(snapshot, n, 1, 4, "\n");
        EXPECT_FALSE(editor::ChangesText(edit));
        EXPECT_EQ(edit.anchor, 1);
        EXPECT_EQ(edit.caret, 4);
    }
}

// Each line gets a ' prefix padded with blanks to the tab width (2 gives "' ", 4 gives "'   "),
// and every line ends with the document's line end. Away from the indentation, a line end is put
// first.
TEST(ClipboardHistory, PastingAsCommentMakesCommentLines) {
    struct Case {
        const char* clipboard;
        int tabWidth;
        bool atIndentation;
        const char* lineEnd;
        const char* pasted;
    } cases[] = {
        {"x = 1\r\ny = 2", 2, false, "\n", "\n' x = 1\n' y = 2\n"},
        {"x = 1\r\ny = 2", 2, true, "\n", "' x = 1\n' y = 2\n"},
        {"x = 1\ny = 2", 2, false, "\r\n", "\r\n' x = 1\r\n' y = 2\r\n"},
        {"x\ry", 4, true, "\r", "'   x\r'   y\r"},
        {"x\n", 2, true, "\n", "' x\n' \n"},  // a final line end gives a line of the prefix
        {"", 2, true, "\n", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(editor::MakeCommentPaste(c.clipboard, c.tabWidth, c.atIndentation, c.lineEnd), c.pasted)
            << c.clipboard << " " << c.tabWidth;

    // The caret follows "Print a", not at the indentation, so the paste opens with a line end and
    // the caret lands after the comment line.
    const test::MarkedDocument document = test::ParseMarked("Print a@");
    const editor::TextEdit edit =
        editor::PasteClipboardAsComment("note", 2, false, "\r\n", document.anchor, document.caret);
    EXPECT_EQ(test::ApplyEdit(document.text, edit), "Print a\r\n' note\r\n@");
    // An empty clipboard text gives an edit that changes nothing.
    EXPECT_FALSE(editor::ChangesText(editor::PasteClipboardAsComment("", 2, false, "\n", 3, 3)));
}

}  // namespace

// Display tests of the language in a document editor that need no typing or only a
// little: fold levels and the folding commands, the fold state text, the caret status
// with its word highlight, the lexer timer's parse and Control+double-click imports.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "editor/document_files.h"
#include "editor_language_gui_fixture.h"
#include "toolkit/editor_messages.h"
#include "toolkit/scintilla_ids.h"

namespace language_test {
namespace {

using editor::EditorDocument;

// A parse's levels as the component gives them back.
std::vector<int> AsComponentLevels(const editor::FoldLevelList& levels) {
    return {levels.begin(), levels.end()};
}

// Lines (1-based): 1 Class, 2 Method, 4 End, 6 End, 7 Function, 8 If, 10 EndIf, 11 End.
constexpr const char* kFoldSource =
    "Class Foo\n"
    "\tMethod M()\n"
    "\t\tPrint 1\n"
    "\tEnd\n"
    "\tField f:Int\n"
    "End\n"
    "Function Main()\n"
    "\tIf x\n"
    "\t\tPrint 2\n"
    "\tEndIf\n"
    "End\n";

class EditorFoldingTest : public EditorLanguageTest {
  protected:
    int Level(int line) const {
        return static_cast<int>(Send(sci::SCI_GETFOLDLEVEL, static_cast<std::uintptr_t>(line)));
    }
    bool Visible(int line) const {
        return Send(sci::SCI_GETLINEVISIBLE, static_cast<std::uintptr_t>(line)) != 0;
    }
    void CaretToLine(int line, int column = 0) {
        const auto p = Send(sci::SCI_POSITIONFROMLINE, static_cast<std::uintptr_t>(line)) + column;
        Send(sci::SCI_SETSEL, static_cast<std::uintptr_t>(p), p);
    }
};

TEST_F(EditorFoldingTest, TheParseGivesHeadersAndLevelsAndFindsMain) {
    EditorDocument* document = NewSource(kFoldSource);
    ASSERT_TRUE(document);
    EXPECT_TRUE(editor::HasFlag(*document, editor::DocHasMain));
    EXPECT_TRUE(editor::HasFlag(*document, editor::DocFoldLevels));
    EXPECT_EQ(Level(0), editor::kFoldBase | editor::kFoldHeader);
    EXPECT_EQ(Level(1), (editor::kFoldBase + 1) | editor::kFoldHeader);
    EXPECT_EQ(Level(2), editor::kFoldBase + 2);
    EXPECT_EQ(Level(3), editor::kFoldBase + 2);
    EXPECT_EQ(Level(5), editor::kFoldBase + 1);
    EXPECT_EQ(Level(6), editor::kFoldBase | editor::kFoldHeader);
    EXPECT_EQ(Level(11), editor::kFoldBase);
}

TEST_F(EditorFoldingTest, AClassInsideAModulesElseBranchFoldsItsWholeBody) {
    // Lines (1-based): 4 Class, 6 and 9 Method, 11 its End, 12 Function Main.
    EditorDocument* document = NewSource(
        "#If MOJO_VERSION_X\n"
        "Import mojox\n"
        "#Else\n"
        "Class Canvas\n"
        "\t'#rem\n"
        "\tMethod Old()\n"
        "\tEnd\n"
        "\t'#end\n"
        "\tMethod Clear()\n"
        "\tEnd\n"
        "End\n"
        "Function Main()\n"
        "End\n"
        "#Endif\n");
    ASSERT_TRUE(document);
    EXPECT_TRUE(editor::HasFlag(*document, editor::DocHasMain));
    // A click in the fold margin of the class line, as the component reports it.
    tk::EditorNotification click;
    click.code = sci::SCN_MARGINCLICK;
    click.position = static_cast<int>(Send(sci::SCI_POSITIONFROMLINE, 3));
    editor::HandleEditorNotification(editor_, click);
    EXPECT_EQ(editor::GetFoldState(editor_), "4");
    for (int line = 4; line <= 10; ++line) EXPECT_FALSE(Visible(line)) << line;
    EXPECT_TRUE(Visible(11));
    editor::HandleEditorNotification(editor_, click);
    editor::ToggleAllFolds(document);
    EXPECT_EQ(editor::GetFoldState(editor_), "1,4,6,9,12");
}

TEST_F(EditorFoldingTest, TheFoldStateTextRoundTrips) {
    ASSERT_TRUE(NewSource(kFoldSource));
    EXPECT_EQ(editor::GetFoldState(editor_), "");
    // Line 3 is no header: it is left alone, as are pieces that are no number.
    editor::RestoreFolds(editor_, "2,3,x,,8,99");
    EXPECT_EQ(editor::GetFoldState(editor_), "2,8");
    EXPECT_FALSE(Visible(2));
    EXPECT_FALSE(Visible(8));
    EXPECT_TRUE(Visible(4));
    // Restoring toggles: the listed folds open again.
    editor::RestoreFolds(editor_, "2,8");
    EXPECT_EQ(editor::GetFoldState(editor_), "");
    EXPECT_TRUE(Visible(2));

    // Into a second editor holding the same text.
    editor::RestoreFolds(editor_, "1,7");
    const std::string state = editor::GetFoldState(editor_);
    EXPECT_EQ(state, "1,7");
    const int first = editor_;
    ASSERT_TRUE(NewSource(kFoldSource));
    ASSERT_NE(editor_, first);
    editor::RestoreFolds(editor_, state);
    EXPECT_EQ(editor::GetFoldState(editor_), state);
}

TEST_F(EditorFoldingTest, ToggleAllFoldsFoldsEverythingThenUnfoldsEverything) {
    EditorDocument* document = NewSource(kFoldSource);
    ASSERT_TRUE(document);
    editor::RestoreFolds(editor_, "8");
    editor::ToggleAllFolds(document);  // one fold collapsed: unfold all
    EXPECT_EQ(editor::GetFoldState(editor_), "");
    editor::ToggleAllFolds(document);
    EXPECT_EQ(editor::GetFoldState(editor_), "1,2,7,8");
    editor::ToggleAllFolds(document);
    EXPECT_EQ(editor::GetFoldState(editor_), "");
    // With Folding off the command only unfolds.
    core::EditableSettings().Folding = false;
    editor::ToggleAllFolds(document);
    EXPECT_EQ(editor::GetFoldState(editor_), "");
}

TEST_F(EditorFoldingTest, CollapsingTheFoldThatHoldsTheCaretMovesTheCaretToItsHeader) {
    EditorDocument* document = NewSource(kFoldSource);
    ASSERT_TRUE(document);
    CaretToLine(2, 3);
    editor::ToggleFoldAt(document, 1, true);
    EXPECT_FALSE(Visible(2));
    // The header's indentation, with an empty selection.
    EXPECT_EQ(Caret(), static_cast<int>(Send(sci::SCI_POSITIONFROMLINE, 1)) + 1);
    EXPECT_EQ(Send(sci::SCI_GETANCHOR), Caret());
}

TEST_F(EditorFoldingTest, AMarginClickInsideABlockDoesNothingButTheCommandFoldsTheBlock) {
    EditorDocument* document = NewSource(kFoldSource);
    ASSERT_TRUE(document);
    editor::ToggleFoldAt(document, 8, true);  // line 9, inside the If
    EXPECT_EQ(editor::GetFoldState(editor_), "");
    CaretToLine(8, 2);
    editor::ToggleFoldAt(document, -1, false);
    EXPECT_EQ(editor::GetFoldState(editor_), "8");
}

TEST_F(EditorFoldingTest, AHeaderThatStopsOpeningABlockIsExpandedAtTheNextParse) {
    EditorDocument* document = NewSource(kFoldSource);
    ASSERT_TRUE(document);
    editor::RestoreFolds(editor_, "8");
    ASSERT_FALSE(Visible(8));
    // "If x" becomes a one-line If.
    const auto lineEnd = Send(sci::SCI_GETLINEENDPOSITION, 7);
    editor::ReplaceEditorRange(editor_, static_cast<int>(lineEnd) - 1, static_cast<int>(lineEnd),
                               "x Then y = 1");
    ASSERT_TRUE(RunUntil([&] { return !editor::HasPendingParse(document->pendingParse); }));
    EXPECT_FALSE(editor::IsFoldHeader(Level(7)));
    EXPECT_TRUE(Visible(8));
}

TEST_F(EditorFoldingTest, ANonSourceDocumentIsResetToBaseLevelsAndShown) {
    EditorDocument* document = NewSource(kFoldSource);
    ASSERT_TRUE(document);
    editor::RestoreFolds(editor_, "1");
    document->flags &= ~static_cast<std::uint32_t>(editor::DocSource);
    editor::ParseSourceOutline(document);
    for (int line = 0; line < 12; ++line) {
        EXPECT_EQ(Level(line), editor::kFoldBase) << line;
        EXPECT_TRUE(Visible(line)) << line;
    }
    EXPECT_FALSE(editor::HasFlag(*document, editor::DocFoldLevels));
    EXPECT_FALSE(editor::HasFlag(*document, editor::DocHasMain));
    EXPECT_TRUE(editor::OutlineEntries().empty());
}

TEST_F(EditorFoldingTest, TheCaretStatusShowsLineColumnAndSelectedCharacters) {
    EditorDocument* document = NewSource("Local a\n\xC3\xA9t\xC3\xA9 b\n");
    ASSERT_TRUE(document);
    CaretToLine(1, 0);
    EXPECT_TRUE(RunUntil([] { return CaretStatus() == "2 : 1"; })) << CaretStatus();
    EXPECT_EQ(document->caretLine, 1);
    // Three characters, five bytes, selected.
    Send(sci::SCI_SETSEL, Send(sci::SCI_POSITIONFROMLINE, 1), Send(sci::SCI_POSITIONFROMLINE, 1) + 5);
    EXPECT_TRUE(RunUntil([] { return CaretStatus() == "2 : 4 [3]"; })) << CaretStatus();
    core::EditableSettings().FirstColumnZero = true;
    CaretToLine(0, 0);
    EXPECT_TRUE(RunUntil([] { return CaretStatus() == "1 : 0"; })) << CaretStatus();
    EXPECT_EQ(editor::FormatCaretStatus(12, 5, 3), "12 : 5 [3]");
}

TEST_F(EditorFoldingTest, SelectingAWordHighlightsEveryOccurrence) {
    EditorDocument* document = NewSource("Local count\ncount = Count + 1\nrecount\n");
    ASSERT_TRUE(document);
    auto marked = [&](int position) {
        return Send(sci::SCI_INDICATORVALUEAT, editor::kWordIndicator, position) != 0;
    };
    Send(sci::SCI_SETSEL, 6, 11);  // "count" on line 1
    ASSERT_TRUE(RunUntil([&] { return marked(12); }));
    EXPECT_TRUE(marked(6));
    EXPECT_TRUE(marked(16));
    EXPECT_FALSE(marked(11));
    EXPECT_TRUE(marked(20));   // Count: letter case matters only with HighlightCase
    EXPECT_FALSE(marked(33));  // recount: whole words only
    // A selection that is part of a word highlights nothing.
    Send(sci::SCI_SETSEL, 6, 9);
    ASSERT_TRUE(RunUntil([&] { return !marked(12); }));
    // A selection over two lines highlights nothing.
    Send(sci::SCI_SETSEL, 6, 14);
    RunFor(100);
    EXPECT_FALSE(marked(12));
}

TEST_F(EditorFoldingTest, AnUnchangedSelectionIsNotSearchedForAgain) {
    EditorDocument* document = NewSource("count = count + 1\n");
    ASSERT_TRUE(document);
    auto marked = [&](int position) {
        return Send(sci::SCI_INDICATORVALUEAT, editor::kWordIndicator, position) != 0;
    };
    Send(sci::SCI_SETSEL, 0, 5);
    editor::UpdateCaretStatus(document);
    ASSERT_TRUE(marked(8));
    // The caret update of a scroll asks for the same highlight: the marks are left as
    // they are (cleared here behind the cache's back, they stay cleared).
    Send(sci::SCI_SETINDICATORCURRENT, editor::kWordIndicator);
    Send(sci::SCI_INDICATORCLEARRANGE, 0, Send(sci::SCI_GETLENGTH));
    editor::UpdateCaretStatus(document);
    EXPECT_FALSE(marked(8));
    // After an edit the text is searched again.
    Send(sci::SCI_INSERTTEXT, static_cast<std::uintptr_t>(Send(sci::SCI_GETLENGTH)),
         reinterpret_cast<std::intptr_t>("count"));
    Send(sci::SCI_SETSEL, 0, 5);
    editor::UpdateCaretStatus(document);
    EXPECT_TRUE(marked(8));
    EXPECT_TRUE(marked(static_cast<int>(Send(sci::SCI_GETLENGTH)) - 1));
}

TEST_F(EditorFoldingTest, TheLexerTimerParsesPendingDocumentsAndRestylesTheEditedRange) {
    EditorDocument* document = NewSource("Function F()\nEnd\n");
    ASSERT_TRUE(document);
    editor::EditorSetup().identifierStyling = true;
    core::EditableSettings().LexerUpdateTime = 50;
    const auto end = static_cast<int>(Send(sci::SCI_GETLENGTH));
    editor::ReplaceEditorRange(editor_, end - 1, end, "\nFunction G()\nEnd\nGlobal gx\nPrint gx\n");
    EXPECT_TRUE(editor::HasPendingParse(document->pendingParse));
    EXPECT_TRUE(tk::IsWindowTimerRunning(mainwindow::kMainWindow, mainwindow::kLexerTimer));
    // Styled before the parse knows the global.
    const std::string text = Text();
    const int use = static_cast<int>(text.rfind("gx"));
    editor::EnsureStyledTo(*document, static_cast<int>(text.size()));
    EXPECT_NE(StyleAt(use), core::SWSS_Global);
    ASSERT_TRUE(RunUntil([&] { return !editor::HasPendingParse(document->pendingParse); }));
    int functions = 0;
    for (const auto& entry : editor::OutlineEntries()) functions += entry.kind == editor::kOutlineFunction;
    EXPECT_EQ(functions, 2);
    EXPECT_TRUE(editor::IsFoldHeader(Level(2)));
    // The edited range was restyled with the new entries.
    EXPECT_EQ(StyleAt(use), core::SWSS_Global);
}

TEST_F(EditorFoldingTest, ANewDeclarationRestylesItsUsesOnScreenAfterTheParse) {
    EditorDocument* document = NewSource("Function F()\n  Print total\nEnd\n");
    ASSERT_TRUE(document);
    editor::EditorSetup().identifierStyling = true;
    core::EditableSettings().LexerUpdateTime = 50;
    editor::RestyleWholeDocument(*document);
    RunFor(100);
    const int use = static_cast<int>(Text().find("total"));
    ASSERT_EQ(StyleAt(use), core::SWSS_Local);  // undeclared inside a function
    // Declared above it: the use, below the edited line, becomes a global once parsed.
    Send(sci::SCI_INSERTTEXT, 0, reinterpret_cast<std::intptr_t>("Global total\n"));
    ASSERT_TRUE(RunUntil([&] { return !editor::HasPendingParse(document->pendingParse); }));
    RunFor(100);
    Send(sci::SCI_COLOURISE, 0, -1);
    EXPECT_EQ(StyleAt(static_cast<int>(Text().rfind("total"))), core::SWSS_Global) << Text();
}

TEST_F(EditorFoldingTest, ControlDoubleClickOnAnImportLineQueuesTheFileOrAWarning) {
    const std::string module = Path("mojo.monkey");
    documents_test::WriteBytes(module, "Strict\n");
    documents_test::WriteBytes(Path("main.monkey"), "Import mojo\nImport missing\n");
    EditorDocument* document = Open(Path("main.monkey"));
    ASSERT_TRUE(document);
    editor_ = document->editor;
    tk::EditorNotification click;
    click.code = sci::SCN_DOUBLECLICK;
    click.modifiers = sci::SCMOD_CTRL;
    click.line = 0;
    editor::HandleEditorNotification(editor_, click);
    ASSERT_EQ(core::PendingDeferredJobs().openFiles.size(), 1u);
    EXPECT_EQ(core::PendingDeferredJobs().openFiles[0], module);
    // Without Control nothing happens; a name that resolves nowhere gives the warning.
    click.modifiers = 0;
    editor::HandleEditorNotification(editor_, click);
    EXPECT_EQ(core::PendingDeferredJobs().openFiles.size(), 1u);
    click.modifiers = sci::SCMOD_CTRL;
    click.line = 1;
    editor::HandleEditorNotification(editor_, click);
    ASSERT_EQ(core::PendingDeferredJobs().warnings.size(), 1u);
    EXPECT_NE(core::PendingDeferredJobs().warnings[0].find("missing"), std::string::npos);
    core::ResetDeferredJobs();
}

// Fold levels of a large document reach the component a chunk per idle step; the
// lines on screen get theirs with the parse.
class ChunkedFoldLevelsTest : public EditorFoldingTest {
  protected:
    static constexpr int kBlocks = 400;       // 4,400 lines: far more than a screen
    static constexpr int kSmallBudget = 700;  // lines per idle step in these tests
    static constexpr std::chrono::milliseconds kNoTimeLimit{std::chrono::hours(1)};

    static std::string LargeSource() {
        std::string text;
        for (int i = 0; i < kBlocks; ++i) text += kFoldSource;
        return text;
    }
    // Every level one deeper than LargeSource's.
    static std::string WrappedSource() { return "Class Outer\n" + LargeSource() + "End\n"; }

    std::vector<int> Levels() const {
        std::vector<int> levels;
        const int lines = static_cast<int>(Send(sci::SCI_GETLINECOUNT));
        for (int line = 0; line < lines; ++line) levels.push_back(Level(line));
        return levels;
    }
    // The levels of `text` applied all at once, in a document of its own.
    std::vector<int> LevelsAppliedAtOnce(const std::string& text) {
        const int own = editor_;
        EditorDocument* document = editor::NewUntitledDocument();
        if (!document) return {};
        editor_ = document->editor;
        tk::SendEditorMessageText(editor_, sci::SCI_SETTEXT, 0, text);
        editor::ParseSourceOutline(document);
        editor::CompletePendingFoldLevels(*document);
        std::vector<int> levels = Levels();
        editor::FreeDocument(document);
        editor_ = own;
        return levels;
    }
    // Parses `text` into the document with the screen at its top: levels left pending.
    void ParseWithLevelsPending(EditorDocument* document, const std::string& text) {
        tk::SendEditorMessageText(editor_, sci::SCI_SETTEXT, 0, text);
        Send(sci::SCI_DOCUMENTSTART);
        editor::ParseSourceOutline(document);
        ASSERT_TRUE(editor::HasPendingFoldLevels(*document));
    }
    // Idle steps until none is left; the number of steps.
    static int RunIdleSteps() {
        int steps = 1;
        while (editor::ApplyPendingFoldLevels(kNoTimeLimit, kSmallBudget)) ++steps;
        return steps;
    }
};

TEST_F(ChunkedFoldLevelsTest, TheLevelsAfterAllStepsAreThoseAppliedAtOnce) {
    struct Case {
        const char* name;
        std::string before;   // parsed first ("" none)
        bool beforeFinished;  // its levels all applied before the second parse
        std::string after;
    };
    const Case cases[] = {
        {"fresh document", "", true, LargeSource()},
        {"every level changes", LargeSource(), true, WrappedSource()},
        {"a parse while levels are pending", LargeSource(), false, WrappedSource()},
        {"back to shallower levels", WrappedSource(), true, LargeSource()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> expected = LevelsAppliedAtOnce(c.after);
        EditorDocument* document = NewSource(c.before);
        ASSERT_TRUE(document);
        if (!c.before.empty()) {
            Send(sci::SCI_DOCUMENTSTART);
            if (c.beforeFinished) RunIdleSteps();
            EXPECT_EQ(editor::HasPendingFoldLevels(*document), !c.beforeFinished);
        }
        ParseWithLevelsPending(document, c.after);
        // The screen and what is around it are right at once, the end not yet.
        const int screen = static_cast<int>(Send(sci::SCI_LINESONSCREEN));
        for (int line = 0; line < screen; ++line)
            EXPECT_EQ(Level(line), expected[static_cast<std::size_t>(line)]);
        EXPECT_NE(Levels(), expected);
        EXPECT_GT(RunIdleSteps(), 2);
        EXPECT_FALSE(editor::HasPendingFoldLevels(*document));
        EXPECT_EQ(Levels(), expected);
        EXPECT_EQ(Send(sci::SCI_GETALLLINESVISIBLE), 1);
        editor::FreeDocument(document);
    }
}

TEST_F(ChunkedFoldLevelsTest, FoldingAndTheFoldStateRightAfterAParseSeeEveryLevel) {
    // Line numbers (1-based) of the last block's Class and Function headers.
    const int lastClass = (kBlocks - 1) * 11 + 1;
    const int lastFunction = lastClass + 6;
    std::string headers;
    for (int block = 0; block < kBlocks; ++block)
        for (const int offset : {1, 2, 7, 8})
            headers += (headers.empty() ? "" : ",") + std::to_string(block * 11 + offset);

    const struct {
        const char* name;
        std::function<void(EditorDocument*, int editor)> act;
        std::string foldState;
    } cases[] = {
        {"restoring the fold state",
         [&](EditorDocument*, int editor) {
             editor::RestoreFolds(editor, std::to_string(lastClass) + "," + std::to_string(lastFunction));
         },
         std::to_string(lastClass) + "," + std::to_string(lastFunction)},
        {"toggling all folds", [](EditorDocument* d, int) { editor::ToggleAllFolds(d); }, headers},
        {"folding the block at the caret",
         [&](EditorDocument* d, int editor) {
             const auto p = tk::SendEditorMessage(editor, sci::SCI_POSITIONFROMLINE,
                                                  static_cast<std::uintptr_t>(lastFunction + 1));
             tk::SendEditorMessage(editor, sci::SCI_SETSEL, static_cast<std::uintptr_t>(p), p);
             editor::ToggleFoldAt(d, -1, false);
         },
         std::to_string(lastFunction + 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorDocument* document = NewSource();
        ASSERT_TRUE(document);
        ParseWithLevelsPending(document, LargeSource());
        c.act(document, editor_);
        EXPECT_FALSE(editor::HasPendingFoldLevels(*document));
        EXPECT_EQ(editor::GetFoldState(editor_), c.foldState);
        EXPECT_FALSE(editor::ApplyPendingFoldLevels(kNoTimeLimit, kSmallBudget));
        EXPECT_EQ(editor::GetFoldState(editor_), c.foldState);
        editor::FreeDocument(document);
    }
}

TEST_F(ChunkedFoldLevelsTest, AnEditOrACloseWhileLevelsArePendingIsSafe) {
    // Closed: nothing is left, no freed editor is touched.
    EditorDocument* closed = NewSource();
    ASSERT_TRUE(closed);
    ParseWithLevelsPending(closed, LargeSource());
    editor::FreeDocument(closed);
    EXPECT_FALSE(editor::ApplyPendingFoldLevels(kNoTimeLimit, kSmallBudget));

    // Edited: the pending lines wait for the next parse, which replaces them.
    EditorDocument* document = NewSource();
    ASSERT_TRUE(document);
    ParseWithLevelsPending(document, LargeSource());
    const std::vector<int> before = Levels();
    const std::string inserted = "Class Extra\n";
    tk::SendEditorMessageText(editor_, sci::SCI_INSERTTEXT, 0, inserted);
    const std::vector<int> edited = Levels();
    EXPECT_FALSE(editor::ApplyPendingFoldLevels(kNoTimeLimit, kSmallBudget));
    EXPECT_EQ(Levels(), edited);
    EXPECT_TRUE(editor::HasPendingFoldLevels(*document));
    // A command needing every level parses the edited text first.
    editor::ToggleAllFolds(document);
    editor::SetAllFolds(document, false);
    EXPECT_FALSE(editor::HasPendingFoldLevels(*document));
    EXPECT_EQ(Levels(), LevelsAppliedAtOnce(inserted + LargeSource()));
    EXPECT_NE(Levels(), before);
    editor::FreeDocument(document);
}

TEST_F(ChunkedFoldLevelsTest, TheEventLoopsIdleTasksApplyThePendingLevels) {
    EditorDocument* document = NewSource();
    ASSERT_TRUE(document);
    ParseWithLevelsPending(document, LargeSource());
    for (int pass = 0; pass < 10000 && editor::HasPendingFoldLevels(*document); ++pass) app::RunIdleTasks();
    EXPECT_FALSE(editor::HasPendingFoldLevels(*document));
    EXPECT_EQ(Levels(), LevelsAppliedAtOnce(LargeSource()));
}

// After a pause in typing the lexer timer parses only from the edited lines on, to
// where the old parse goes on unchanged: whatever the edit does to the lines after it,
// the entries, the levels the component shows and the Main flag are a whole parse's.
TEST_F(ChunkedFoldLevelsTest, AParseOfTheEditedLinesEqualsAWholeParse) {
    core::EditableSettings().LexerUpdateTime = 50;
    EditorDocument* document = NewSource(LargeSource());
    ASSERT_TRUE(document);
    editor::CompletePendingFoldLevels(*document);
    const auto lineStart = [&](int line) {
        return static_cast<int>(Send(sci::SCI_POSITIONFROMLINE, static_cast<std::uintptr_t>(line)));
    };
    const auto insertAt = [&](int position, const std::string& text) {
        tk::SendEditorMessageText(editor_, sci::SCI_INSERTTEXT, static_cast<std::uintptr_t>(position), text);
    };
    const auto caretTo = [&](int position) { Send(sci::SCI_GOTOPOS, static_cast<std::uintptr_t>(position)); };
    const struct {
        const char* name;
        std::function<void()> edit;
    } cases[] = {
        {"a comment line that changes nothing after it", [&] { insertAt(lineStart(10), "' note\n"); }},
        {"typed into a name",
         [&] {
             // The comparison's own documents took the focus.
             Focus();
             caretTo(lineStart(2000) + 6);
             ASSERT_TRUE(tk::SimulateText("zz"));
         }},
        {"a class opened and never closed", [&] { insertAt(lineStart(1500), "Class Open\n"); }},
        {"a quote that makes the rest of a line a string", [&] { insertAt(lineStart(3001) + 1, "\""); }},
        {"a remark to the next #End", [&] { insertAt(lineStart(700), "#Rem\n"); }},
        {"two lines joined",
         [&] { Send(sci::SCI_DELETERANGE, static_cast<std::uintptr_t>(lineStart(40) - 1), 1); }},
        {"a line split", [&] { insertAt(lineStart(41) + 3, "\r\n"); }},
        {"many lines deleted",
         [&] {
             Send(sci::SCI_DELETERANGE, static_cast<std::uintptr_t>(lineStart(100)),
                  lineStart(1400) - lineStart(100));
         }},
        {"the class closed again", [&] { insertAt(lineStart(300), "End\n"); }},
        {"undone", [&] { Send(sci::SCI_UNDO); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = Text();
        c.edit();
        ASSERT_TRUE(RunUntil([&] { return Text() != before; }));
        ASSERT_TRUE(RunUntil([&] { return !editor::HasPendingParse(document->pendingParse); }));
        editor::CompletePendingFoldLevels(*document);
        const std::string text = Text();
        const editor::OutlineParse whole = editor::ParseSourceOutline(text, document->id);
        std::vector<std::string> entries, expected;
        for (const auto& e : editor::OutlineEntries())
            if (e.document == document->id)
                entries.push_back(std::to_string(e.line) + " " + std::to_string(e.start) + " " +
                                  std::string(e.name) + " " + std::to_string(e.depth) + " " +
                                  std::to_string(e.ownerStart));
        for (const auto& e : whole.entries)
            expected.push_back(std::to_string(e.line) + " " + std::to_string(e.start) + " " +
                               std::string(e.name) + " " + std::to_string(e.depth) + " " +
                               std::to_string(e.ownerStart));
        EXPECT_EQ(entries, expected);
        // The component holds the levels of a whole parse, and the document no copy.
        EXPECT_EQ(Levels(), AsComponentLevels(whole.foldLevels));
        EXPECT_TRUE(document->foldLevels.empty());
        EXPECT_EQ(Levels(), LevelsAppliedAtOnce(text));
        EXPECT_EQ(editor::HasFlag(*document, editor::DocHasMain), whole.hasMain);
    }
    // Only the edited lines were parsed: the old parse's places to start again after
    // them were kept, moved with the lines (a whole parse puts them at multiples).
    bool movedCheckpoint = false;
    for (const auto& checkpoint : editor::LanguageOf(*document).outlineCheckpoints.list)
        movedCheckpoint = movedCheckpoint || checkpoint.line % editor::kOutlineCheckpointLines != 0;
    EXPECT_TRUE(movedCheckpoint);
}

// A class typed above many declarations gives each of them an owner: the reparse puts
// its entries in place a step after it has them ready, the old entries serving until
// then. The document closed or edited in between is safe, and the edit's parse is a
// whole parse's.
TEST_F(EditorFoldingTest, AnEditOrACloseBeforeALargeSpliceIsInPlaceIsSafe) {
    constexpr int kDeclarations = 24000;  // more entries than a step of the splice takes
    std::string text;
    for (int i = 0; i < kDeclarations; ++i) text += "Global g" + std::to_string(i) + ":Int\n";
    for (const bool close : {true, false}) {
        SCOPED_TRACE(close ? "closed" : "edited");
        EditorDocument* document = NewSource(text);
        ASSERT_TRUE(document);
        editor::CompletePendingFoldLevels(*document);
        const editor::DocumentId id = document->id;
        auto entriesOf = [id] {
            std::vector<editor::OutlineEntry> entries;
            for (const auto& e : editor::OutlineEntries())
                if (e.document == id) entries.push_back(e);
            return entries;
        };
        tk::SendEditorMessageText(editor_, sci::SCI_INSERTTEXT, 0, "Class Open\n");
        editor::ReparsePendingDocuments();
        const auto& reparse = editor::LanguageOf(*document).reparse;
        while (reparse.active && !reparse.finished)
            ASSERT_TRUE(editor::ApplyPendingFoldLevels(editor::kReparseStepTime));
        ASSERT_TRUE(reparse.finished);
        // Not in place yet: the old entries, which no class holds, serve.
        const auto before = entriesOf();
        ASSERT_EQ(before.size(), static_cast<std::size_t>(kDeclarations));
        EXPECT_EQ(before.back().ownerStart, editor::kNoOwner);
        if (close) {
            editor::FreeDocument(document);
            while (editor::ApplyPendingFoldLevels(editor::kReparseStepTime)) {
            }
            EXPECT_TRUE(entriesOf().empty());
            continue;
        }
        tk::SendEditorMessageText(editor_, sci::SCI_INSERTTEXT, static_cast<std::uintptr_t>(Text().size()),
                                  "End\nFunction Main()\nEnd\n");
        EXPECT_FALSE(reparse.active);
        while (editor::HasPendingParses() || editor::ApplyPendingFoldLevels(editor::kReparseStepTime))
            editor::ReparsePendingDocuments();
        const editor::OutlineParse whole = editor::ParseSourceOutline(Text(), id);
        const auto after = entriesOf();
        ASSERT_EQ(after.size(), whole.entries.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            EXPECT_EQ(after[i].start, whole.entries[i].start);
            EXPECT_EQ(after[i].ownerStart, whole.entries[i].ownerStart);
            EXPECT_EQ(after[i].depth, whole.entries[i].depth);
        }
        editor::CompletePendingFoldLevels(*document);
        std::vector<int> levels;
        for (int line = 0; line < static_cast<int>(whole.foldLevels.size()); ++line)
            levels.push_back(Level(line));
        EXPECT_EQ(levels, AsComponentLevels(whole.foldLevels));
        EXPECT_TRUE(document->foldLevels.empty());
        EXPECT_TRUE(editor::HasFlag(*document, editor::DocHasMain));
        editor::FreeDocument(document);
    }
}

// A class typed above more declarations than a completion part takes patched gives
// each of them an owner: the part is built again in idle steps, the old one serving
// meanwhile, so completion between the steps offers the old names and the new class
// only once the part is done. The document closed or edited during the build is safe,
// and what is offered in the end is what an index built at once offers.
TEST_F(EditorFoldingTest, ACompletionPartBuiltAgainInIdleStepsServesUntilItIsDone) {
    constexpr int kDeclarations = 70000;
    std::string text;
    for (int i = 0; i < kDeclarations; ++i) text += "Global g" + std::to_string(i) + ":Int\n";
    enum Ending { kBuiltThrough, kClosed, kEdited };
    for (const Ending ending : {kBuiltThrough, kClosed, kEdited}) {
        SCOPED_TRACE(static_cast<int>(ending));
        EditorDocument* document = NewSource(text);
        ASSERT_TRUE(document);
        editor::CompletePendingFoldLevels(*document);
        const editor::DocumentId id = document->id;
        auto offered = [id, this](const editor::CompletionIndex& index, std::string_view prefix) {
            int count = 0;
            return editor::ComputeWordList(editor::Language().tables, index, id, 0,
                                           static_cast<int>(Text().size()), prefix, true, &count);
        };
        auto building = [id] {
            const auto found = editor::Language().documents.find(id);
            return found != editor::Language().documents.end() && found->second.completionBuild.active;
        };
        editor::CurrentCompletionIndex();
        tk::SendEditorMessageText(editor_, sci::SCI_INSERTTEXT, 0, "Class Zyx\n");
        editor::ReparsePendingDocuments();
        while (editor::LanguageOf(*document).reparse.active)
            ASSERT_TRUE(editor::ApplyPendingFoldLevels(editor::kReparseStepTime));
        ASSERT_TRUE(building());
        for (int steps = 0; building(); ++steps) {
            EXPECT_EQ(offered(editor::CurrentCompletionIndex(), "zy").find("Zyx"), std::string::npos);
            if (steps == 2 && ending == kClosed) {
                editor::FreeDocument(document);
                break;
            }
            if (steps == 2 && ending == kEdited) {
                tk::SendEditorMessageText(editor_, sci::SCI_INSERTTEXT,
                                          static_cast<std::uintptr_t>(Text().size()), "Global zyLate:Int\n");
                break;
            }
            editor::ApplyPendingFoldLevels(editor::kReparseStepTime);
        }
        while (editor::HasPendingParses() || editor::ApplyPendingFoldLevels(editor::kReparseStepTime))
            editor::ReparsePendingDocuments();
        const editor::CompletionIndex& served = editor::CurrentCompletionIndex();
        if (ending == kClosed) {
            EXPECT_TRUE(std::none_of(served.documents.begin(), served.documents.end(),
                                     [id](const auto& part) { return part.document == id; }));
            continue;
        }
        const editor::CompletionIndex whole = editor::BuildCompletionIndex(editor::OutlineEntries());
        for (std::string_view prefix : {"zy", "g6999", "g1"})
            EXPECT_EQ(offered(served, prefix), offered(whole, prefix)) << prefix;
        EXPECT_NE(offered(served, "zy").find("Zyx"), std::string::npos);
        EXPECT_EQ(offered(served, "zyl"), ending == kEdited ? "zyLate" : "");
        editor::FreeDocument(document);
    }
}

}  // namespace
}  // namespace language_test

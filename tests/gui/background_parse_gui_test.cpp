// A large source file is parsed on a worker thread while it is loaded: once the idle
// steps have taken the result, the entries, fold levels and styles are those of a
// parse and styling done at once, and an edit, a reload or a close meanwhile never lets
// a stale result in.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/event_loop.h"
#include "editor/document_files.h"
#include "editor/text_commands.h"
#include "editor_language_gui_fixture.h"
#include "gui_helpers.h"
#include "logic/editing_commands.h"
#include "logic/outline_parser.h"
#include "toolkit/editor_messages.h"
#include "toolkit/scintilla_ids.h"

namespace language_test {
namespace {

using editor::EditorDocument;

// A block with a class, fields, a method and loops; the text ends inside an open
// remark, which the lexer records as an entry of its own.
std::string LargeSource() {
    std::string text = "Strict\n";
    for (int i = 0; text.size() < static_cast<std::size_t>(editor::kBackgroundParseBytes) + 4096; ++i) {
        const std::string n = std::to_string(i);
        text += "Class Shape" + n + "\n  Field size" + n + ":Int\n  Method Draw" + n +
                ":Void(x:Float)\n    For Local k:=0 Until 3\n      size" + n +
                " += k ' step\n    Next\n  End\nEnd\n'#Region part " + n + "\nGlobal count" + n +
                "$\n'#End\n";
    }
    return text + "Function Main()\nEnd\n#Rem\nnever closed\n";
}

class BackgroundParseTest : public EditorLanguageTest {
  protected:
    EditorDocument* OpenFile(const std::string& text) {
        const std::string path = Path("large.monkey");
        std::ofstream(path, std::ios::binary) << text;
        EditorDocument* document = Open(path);
        if (document) editor_ = document->editor;
        return document;
    }

    // What the event loop's idle passes do, until the worker's result is taken.
    static bool RunIdleUntilParsed(const EditorDocument& document) {
        return testing_gui::PumpUntil([&] {
            app::RunIdleTasks();
            return !editor::IsParsingInBackground(document);
        });
    }

    std::vector<int> Levels() const {
        std::vector<int> levels;
        const int lines = static_cast<int>(Send(sci::SCI_GETLINECOUNT));
        for (int line = 0; line < lines; ++line) levels.push_back(editor::GetEditorFoldLevel(editor_, line));
        return levels;
    }

    static std::vector<editor::OutlineEntry> EntriesOf(const EditorDocument& document) {
        std::vector<editor::OutlineEntry> entries;
        for (const editor::OutlineEntry& entry : editor::OutlineEntries())
            if (entry.document == document.id) entries.push_back(entry);
        return entries;
    }

    // The same text set into a new document, parsed and styled at once, all levels in.
    struct Reference {
        std::vector<editor::OutlineEntry> entries;
        std::vector<int> levels;
        std::vector<std::uint8_t> styles;
        bool hasMain = false;
    };
    Reference ParsedAtOnce(const std::string& text, editor::DocumentId id) {
        const int own = editor_;
        Reference reference;
        EditorDocument* document = editor::NewUntitledDocument();
        if (!document) return reference;
        editor_ = document->editor;
        tk::SendEditorMessageText(editor_, sci::SCI_SETTEXT, 0, text);
        editor::ParseSourceOutline(document);
        editor::CompletePendingFoldLevels(*document);
        editor::EnsureStyledTo(*document, editor::GetEditorLength(editor_));
        reference.entries = EntriesOf(*document);
        for (editor::OutlineEntry& entry : reference.entries) entry.document = id;
        reference.levels = Levels();
        reference.styles = editor::GetEditorStyles(editor_);
        reference.hasMain = editor::HasFlag(*document, editor::DocHasMain);
        editor::FreeDocument(document);
        editor_ = own;
        return reference;
    }

    static void ExpectSameEntries(const std::vector<editor::OutlineEntry>& actual,
                                  const std::vector<editor::OutlineEntry>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            const editor::OutlineEntry& a = actual[i];
            const editor::OutlineEntry& e = expected[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(a.line, e.line);
            EXPECT_EQ(a.start, e.start);
            EXPECT_EQ(a.end, e.end);
            EXPECT_EQ(a.kind, e.kind);
            EXPECT_EQ(a.name, e.name);
            EXPECT_EQ(a.type, e.type);
            EXPECT_EQ(a.depth, e.depth);
            EXPECT_EQ(a.ownerStart, e.ownerStart);
            if (HasFailure()) return;
        }
    }
};

TEST_F(BackgroundParseTest, ALoadedLargeSourceEndsAsAParseAndStylingDoneAtOnce) {
    const std::string text = LargeSource();
    EditorDocument* document = OpenFile(text);
    ASSERT_TRUE(document);
    EXPECT_TRUE(editor::IsParsingInBackground(*document));
    // The styling of the whole text may run before the parse's result is in.
    editor::EnsureStyledTo(*document, editor::GetEditorLength(editor_));
    ASSERT_TRUE(RunIdleUntilParsed(*document));
    while (editor::ApplyPendingFoldLevels()) {
    }
    const Reference expected = ParsedAtOnce(text, document->id);
    ASSERT_FALSE(expected.entries.empty());
    ExpectSameEntries(EntriesOf(*document), expected.entries);
    EXPECT_EQ(Levels(), expected.levels);
    EXPECT_EQ(editor::GetEditorStyles(editor_), expected.styles);
    EXPECT_EQ(editor::HasFlag(*document, editor::DocHasMain), expected.hasMain);
    EXPECT_TRUE(editor::HasFlag(*document, editor::DocFoldLevels));
}

// A document open before the large one keeps its entries, first in the list as they
// were; the large document's follow them, as a parse at once gives them, whether that
// document's entries are as many as when the worker started or some went meanwhile.
TEST_F(BackgroundParseTest, AnotherDocumentsEntriesStayBeforeTheLargeOnes) {
    const std::string text = LargeSource();
    for (const bool changedMeanwhile : {false, true}) {
        SCOPED_TRACE(changedMeanwhile ? "the other document reparsed meanwhile" : "the other one as it was");
        const std::string otherPath = Path("other.monkey");
        documents_test::WriteBytes(otherPath,
                                   "Class Other\n  Field count:Int\n  Method Count:Int()\n  End\nEnd\n");
        EditorDocument* other = Open(otherPath);
        ASSERT_TRUE(other);
        const std::vector<editor::OutlineEntry> otherEntries = EntriesOf(*other);
        ASSERT_EQ(otherEntries.size(), 3u);
        EditorDocument* document = OpenFile(text);
        ASSERT_TRUE(document);
        ASSERT_TRUE(editor::IsParsingInBackground(*document));
        std::vector<editor::OutlineEntry> expectedOther = otherEntries;
        if (changedMeanwhile) {
            tk::SendEditorMessageText(other->editor, sci::SCI_SETTEXT, 0, "Global alone:Int\n");
            editor::ParseSourceOutline(other);
            expectedOther = EntriesOf(*other);
            ASSERT_EQ(expectedOther.size(), 1u);
        }
        // As styled at once: the open remark at the end is an entry too.
        editor::EnsureStyledTo(*document, editor::GetEditorLength(editor_));
        ASSERT_TRUE(RunIdleUntilParsed(*document));
        std::vector<editor::OutlineEntry> expected = expectedOther;
        const Reference atOnce = ParsedAtOnce(text, document->id);
        expected.insert(expected.end(), atOnce.entries.begin(), atOnce.entries.end());
        ExpectSameEntries(editor::OutlineEntries(), expected);
        editor::FreeDocument(document);
        editor::FreeDocument(other);
    }
}

// The completion index's part of a large source comes with its parse: the worker builds
// it, and the window's thread, which takes the result in one idle step, builds none (a
// large document's took seconds there). A list asked for right after the result came
// offers the source's names as a parse and index made at once would.
TEST_F(BackgroundParseTest, CompletionRightAfterTheParseCameOffersTheSourcesNames) {
    std::string text = LargeSource();
    text.erase(text.rfind("Function Main()"));
    const std::string body = "Function Main()\n  Local count12Here:Int\n  ";
    const std::string end = "\nEnd\n";
    text += body + end;
    const int caret = static_cast<int>(text.size() - end.size());
    EditorDocument* document = OpenFile(text);
    ASSERT_TRUE(document);
    ASSERT_TRUE(editor::IsParsingInBackground(*document));
    const std::size_t builtBefore = editor::Language().completionPartsBuiltHere;
    ASSERT_TRUE(RunIdleUntilParsed(*document));
    EXPECT_EQ(editor::Language().completionPartsBuiltHere, builtBefore);

    // What a parse and an index made at once offer there: the globals of the whole text
    // and the function's local.
    const std::string typed = "count12";
    const editor::CompletionIndex atOnce =
        editor::BuildCompletionIndex(editor::ParseSourceOutline(text, document->id).entries);
    int count = 0;
    const std::string expected =
        editor::ComputeWordList(editor::Language().tables, atOnce, document->id, caret,
                                static_cast<int>(text.size()), typed, true, &count);
    ASSERT_NE(expected.find("count12Here"), std::string::npos);
    ASSERT_NE(expected.find("count1299"), std::string::npos);
    Send(sci::SCI_GOTOPOS, static_cast<std::uintptr_t>(caret));
    Focus();
    ASSERT_TRUE(tk::SimulateText(typed));
    EXPECT_TRUE(RunUntil([&] { return ListShowing() && document->lastAutoComplete == expected; }));
    EXPECT_EQ(document->lastAutoComplete, expected);
}

TEST_F(BackgroundParseTest, ACommandNeedingEveryLevelRightAfterTheLoadWaitsForTheParse) {
    const std::string text = LargeSource();
    EditorDocument* document = OpenFile(text);
    ASSERT_TRUE(document);
    ASSERT_TRUE(editor::IsParsingInBackground(*document));
    editor::ToggleAllFolds(document);
    EXPECT_FALSE(editor::IsParsingInBackground(*document));
    editor::SetAllFolds(document, false);
    EXPECT_EQ(Levels(), ParsedAtOnce(text, document->id).levels);
}

// The worker reads the component's own text, so every way the text can change while it
// runs stops it first (the buffer may move as it grows); the document then ends as a
// parse of the changed text, never with entries of the text the worker saw.
TEST_F(BackgroundParseTest, AChangeWhileTheWorkerParsesEndsAsAParseOfTheChangedText) {
    const std::string text = LargeSource();
    struct Change {
        const char* name;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"typed at the start",
         [this] {
             Send(sci::SCI_DOCUMENTSTART);
             Focus();
             ASSERT_TRUE(tk::SimulateText("Global early:Int\n"));
             ASSERT_TRUE(RunUntil([this] { return Text().rfind("Global early:Int", 0) == 0; }));
         }},
        {"inserted by a command",
         [this] { tk::SendEditorMessageText(editor_, sci::SCI_INSERTTEXT, 0, "Const A:=1\n"); }},
        {"deleted from the middle", [this] { Send(sci::SCI_DELETERANGE, 1000, 5000); }},
        // Far more than the room the load left: the component moves its whole buffer.
        {"a large insertion at the end",
         [this] {
             tk::SendEditorMessageText(
                 editor_, sci::SCI_APPENDTEXT, 0,
                 std::string(static_cast<std::size_t>(editor::kBackgroundParseBytes), '\n'));
         }},
        {"the whole text replaced",
         [this] { tk::SendEditorMessageText(editor_, sci::SCI_SETTEXT, 0, "Class Alone\nEnd\n"); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        EditorDocument* document = OpenFile(text);
        ASSERT_TRUE(document);
        ASSERT_TRUE(editor::IsParsingInBackground(*document));
        change.make();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(RunIdleUntilParsed(*document));
        editor::ReparsePendingDocuments();
        editor::CompletePendingFoldLevels(*document);
        EXPECT_FALSE(editor::HasPendingParses());
        const Reference expected = ParsedAtOnce(Text(), document->id);
        ASSERT_FALSE(expected.entries.empty());
        ExpectSameEntries(EntriesOf(*document), expected.entries);
        EXPECT_EQ(Levels(), expected.levels);
        editor::FreeDocument(document);
    }
}

// Keys typed before the worker's parse arrived stop it, and the text has no parse yet
// for the lexer timer's to start from: that parse runs on a worker too, stopped and
// started again by each key typed while it runs. The window parses no whole text itself
// (seconds for a large one), and the document ends as a parse of the text typed.
TEST_F(BackgroundParseTest, KeysTypedBeforeTheParseArrivedAreParsedOnAWorkerToo) {
    EditorDocument* document = OpenFile(LargeSource());
    ASSERT_TRUE(document);
    ASSERT_TRUE(editor::IsParsingInBackground(*document));
    const std::size_t parsedHere = editor::Language().textsParsedHere;
    tk::AddWindowShortcut(mainwindow::kMainWindow, tk::KeyReturn, core::SWM_Enter);
    Send(sci::SCI_DOCUMENTSTART);
    Focus();
    for (const std::string line : {"Global early:Int", "Global later:Int"}) {
        SCOPED_TRACE(line);
        ASSERT_TRUE(tk::SimulateText(line));
        ASSERT_TRUE(tk::SimulateShortcut(tk::KeyReturn));
        // Until the lexer timer's tick has taken the edits.
        ASSERT_TRUE(RunUntil(
            [&] { return Text().find(line + "\n") != std::string::npos && !editor::HasPendingParses(); }));
        EXPECT_TRUE(editor::IsParsingInBackground(*document));
        EXPECT_EQ(editor::Language().textsParsedHere, parsedHere);
    }
    ASSERT_TRUE(RunIdleUntilParsed(*document));
    EXPECT_EQ(editor::Language().textsParsedHere, parsedHere);
    editor::CompletePendingFoldLevels(*document);
    const Reference expected = ParsedAtOnce(Text(), document->id);
    ASSERT_FALSE(expected.entries.empty());
    ExpectSameEntries(EntriesOf(*document), expected.entries);
    EXPECT_EQ(Levels(), expected.levels);
    EXPECT_EQ(editor::HasFlag(*document, editor::DocHasMain), expected.hasMain);
}

// A command that needs the declarations (the jump to the next one) waits for a parse
// still on its worker, whether the load's or the one of keys typed before it arrived.
TEST_F(BackgroundParseTest, AJumpWhileTheWorkerParsesWaitsForItsDeclarations) {
    struct Case {
        const char* name;
        std::string typed;
        int classLine;  // of the first class, where the jump goes
    };
    tk::AddWindowShortcut(mainwindow::kMainWindow, tk::KeyReturn, core::SWM_Enter);
    for (const Case& c : {Case{"right after the load", "", 1}, Case{"after a key", "Global early:Int", 2}}) {
        SCOPED_TRACE(c.name);
        EditorDocument* document = OpenFile(LargeSource());
        ASSERT_TRUE(document);
        ASSERT_TRUE(editor::IsParsingInBackground(*document));
        Send(sci::SCI_DOCUMENTSTART);
        Focus();
        if (!c.typed.empty()) {
            ASSERT_TRUE(tk::SimulateText(c.typed));
            ASSERT_TRUE(tk::SimulateShortcut(tk::KeyReturn));
            ASSERT_TRUE(RunUntil(
                [&] { return Text().rfind(c.typed + "\n", 0) == 0 && !editor::HasPendingParses(); }));
            Send(sci::SCI_DOCUMENTSTART);
        }
        editor::JumpToDefinition(document, editor::kJumpDown);
        EXPECT_EQ(Send(sci::SCI_LINEFROMPOSITION, static_cast<std::uintptr_t>(Caret())), c.classLine);
        editor::FreeDocument(document);
    }
}

TEST_F(BackgroundParseTest, AReloadWhileTheWorkerParsesEndsAsAParseOfTheNewFile) {
    EditorDocument* document = OpenFile(LargeSource());
    ASSERT_TRUE(document);
    ASSERT_TRUE(editor::IsParsingInBackground(*document));
    const std::string changed = "Global first:Int\n" + LargeSource();
    std::ofstream(document->path, std::ios::binary | std::ios::trunc) << changed;
    ASSERT_EQ(editor::LoadDocumentFile(document->path, document), document);
    ASSERT_EQ(Text(), changed);
    ASSERT_TRUE(RunIdleUntilParsed(*document));
    editor::CompletePendingFoldLevels(*document);
    const Reference expected = ParsedAtOnce(changed, document->id);
    ExpectSameEntries(EntriesOf(*document), expected.entries);
    EXPECT_EQ(Levels(), expected.levels);
}

// The component may announce a change and then not make it: the text is still parsed.
TEST_F(BackgroundParseTest, AParseStoppedForAChangeThatNeverCameIsDoneAgain) {
    const std::string text = LargeSource();
    EditorDocument* document = OpenFile(text);
    ASSERT_TRUE(document);
    ASSERT_TRUE(editor::IsParsingInBackground(*document));
    editor::StopBackgroundParse(*document);
    ASSERT_TRUE(RunIdleUntilParsed(*document));
    editor::CompletePendingFoldLevels(*document);
    const Reference expected = ParsedAtOnce(text, document->id);
    ExpectSameEntries(EntriesOf(*document), expected.entries);
    EXPECT_EQ(Levels(), expected.levels);
    EXPECT_TRUE(editor::HasFlag(*document, editor::DocFoldLevels));
}

TEST_F(BackgroundParseTest, ClosingTheDocumentWhileTheWorkerParsesLeavesNothingBehind) {
    EditorDocument* document = OpenFile(LargeSource());
    ASSERT_TRUE(document);
    ASSERT_TRUE(editor::IsParsingInBackground(*document));
    const editor::DocumentId id = document->id;
    editor::FreeDocument(document);
    EXPECT_FALSE(editor::ApplyPendingFoldLevels());
    testing_gui::PumpFor(50);
    app::RunIdleTasks();
    for (const editor::OutlineEntry& entry : editor::OutlineEntries()) EXPECT_NE(entry.document, id);
}

TEST_F(BackgroundParseTest, ASmallFileIsParsedAtOnce) {
    EditorDocument* small = OpenFile("Class Small\nEnd\n");
    ASSERT_TRUE(small);
    EXPECT_FALSE(editor::IsParsingInBackground(*small));
    EXPECT_FALSE(EntriesOf(*small).empty());
}

}  // namespace
}  // namespace language_test

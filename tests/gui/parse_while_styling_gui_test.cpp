// A large source file is parsed on a worker thread while the loading thread styles it:
// the entries, fold levels and styles are those of a parse and styling done one after
// the other, on a first load and on a reload that replaces another text's.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "editor/document_files.h"
#include "editor_language_gui_fixture.h"
#include "gui_helpers.h"
#include "logic/outline_parser.h"

namespace language_test {
namespace {

using editor::EditorDocument;

// A block with a class, fields, a method and loops; the text ends inside an open
// remark, which the lexer records as an entry of its own.
std::string LargeSource(const std::string& first = "Strict\n") {
    std::string text = first;
    for (int i = 0; text.size() < static_cast<std::size_t>(editor::kParseWhileStylingBytes) + 4096; ++i) {
        const std::string n = std::to_string(i);
        text += "Class Shape" + n + "\n  Field size" + n + ":Int\n  Method Draw" + n +
                ":Void(x:Float)\n    For Local k:=0 Until 3\n      size" + n +
                " += k ' step\n    Next\n  End\nEnd\n'#Region part " + n + "\nGlobal count" + n +
                "$\n'#End\n";
    }
    return text + "Function Main()\nEnd\n#Rem\nnever closed\n";
}

class ParseWhileStylingTest : public EditorLanguageTest {
  protected:
    std::string WriteFile(const std::string& text) const {
        const std::string path = Path("large.monkey");
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return path;
    }
    EditorDocument* OpenFile(const std::string& text) {
        EditorDocument* document = Open(WriteFile(text));
        if (document) editor_ = document->editor;
        return document;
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

TEST_F(ParseWhileStylingTest, ALoadedOrReloadedLargeSourceIsParsedAndStyledAsOneAfterTheOther) {
    struct Case {
        const char* name;
        std::string before;  // loaded first, then replaced by a reload ("" none)
        std::string text;
    };
    const Case cases[] = {
        {"first load", "", LargeSource()},
        {"reload of another text", LargeSource(), LargeSource("Global first:Int\nFunction Main()\nEnd\n")},
        {"reload of a smaller text", LargeSource(), "Class Small\nEnd\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorDocument* document = OpenFile(c.before.empty() ? c.text : c.before);
        ASSERT_TRUE(document);
        if (!c.before.empty()) {
            ASSERT_TRUE(editor::LoadDocumentFile(WriteFile(c.text), document));
        }
        ASSERT_EQ(editor::GetEditorText(editor_), c.text);
        // Everything is in when the load returns; only the levels off screen wait.
        EXPECT_FALSE(EntriesOf(*document).empty());
        if (c.text.size() >= static_cast<std::size_t>(editor::kParseWhileStylingBytes)) {
            EXPECT_EQ(editor::GetEditorEndStyled(editor_), editor::GetEditorLength(editor_));
        }
        editor::EnsureStyledTo(*document, editor::GetEditorLength(editor_));
        while (editor::ApplyPendingFoldLevels()) {
        }
        const Reference expected = ParsedAtOnce(c.text, document->id);
        ExpectSameEntries(EntriesOf(*document), expected.entries);
        EXPECT_EQ(Levels(), expected.levels);
        EXPECT_EQ(editor::GetEditorStyles(editor_), expected.styles);
        EXPECT_EQ(editor::HasFlag(*document, editor::DocHasMain), expected.hasMain);
        EXPECT_TRUE(editor::HasFlag(*document, editor::DocFoldLevels));
        editor::FreeDocument(document);
    }
}

}  // namespace
}  // namespace language_test

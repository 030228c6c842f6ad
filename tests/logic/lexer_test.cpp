#include "logic/lexer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "logic/identifier_classes.h"
#include "logic/ids.h"
#include "logic/keywords.h"
#include "logic/outline_parser.h"
#include "logic/source_text.h"

namespace {

using editor::LexContext;

// One letter per style, so a row of expectations reads alongside its source line.
char StyleLetter(int style) {
    static const char kByStyle[] = {'0', 'k', 't', 'i', 'c', 'r', 's', 'n',
                                    'd', '9', 'p', 'C', 'G', 'L', 'F', 'K'};
    return style >= 0 && style <= core::SWSS_Class ? kByStyle[style] : '?';
}

// The styles of `text` as letters, one per character (code point), each checked to be
// the same for every byte of its character.
std::string StylesPerCharacter(const std::string& text, const std::vector<unsigned char>& styles) {
    std::string letters;
    std::size_t i = 0;
    while (i < text.size()) {
        int length = 1;
        editor::DecodeUtf8At(text, i, &length);
        for (int k = 1; k < length; ++k) {
            if (styles[i + static_cast<std::size_t>(k)] != styles[i])
                return "split character at byte " + std::to_string(i);
        }
        letters += StyleLetter(styles[i]);
        i += static_cast<std::size_t>(length);
    }
    return letters;
}

class Lexer : public ::testing::Test {
  protected:
    void SetUp() override {
        editor::BuildKeywordMaps(tables_, "", "MyType");
        context_.words = &tables_.lexerWords;
    }
    std::string Lex(const std::string& text) {
        auto styles = editor::StyleText(text, context_);
        EXPECT_EQ(styles.size(), text.size());
        return StylesPerCharacter(text, styles);
    }
    editor::KeywordTables tables_;
    LexContext context_;
};

TEST_F(Lexer, StylesTokens) {
    struct Case {
        std::string source;
        const char*
            styles;  // k keyword, t type, i identifier, c comment, r remark, s string, n number, d directive
    } cases[] = {
        {"Local x# = 1.5", "kkkkk0it000nnn"},
        {"$FF %1010", "nnn0nnnnn"},
        {"a.b", "i0i"},
        {"a.5", "iii"},
        {".5 + 1.e", "nn000nnn"},
        {"x$ y% z? w#", "it0it0it0it"},
        {"a ? b", "i000i"},
        {"x = 1 #Rem", "i000n0dddd"},
        {"#If TARGET=\"html5\"", "ddd0iiiiii0sssssss"},
        {"Print \"hi\" ' note", "kkkkk0ssss0cccccc"},
        {"PRINT string MyType mytype", "kkkkk0tttttt0tttttt0tttttt"},
        {"s = \"abc\nx", "i000ssss0i"},
        {"' \"not a string\"", "cccccccccccccccc"},
        {"x\r\ny", "i00i"},
        {"Local \xC3\xA9 = \"\xC3\xBC\"", "kkkkk00000sss"},
        {"s = \"\xF0\x9F\x98\x80\" + x", "i000sss000i"},
        {"\xF0\x9F\x98\x80x = 1", "0i000n"},
        {std::string("x\0y", 3), "i0i"},  // a NUL byte is an ordinary character
        // Remarks: nesting, a closing "#End" still coloured, code again after it.
        {"#Rem\nx 'y\n#End z", "rrrrrrrrrrrrrr0i"},
        {"#Rem\n#If X\n#End\n#End\nx", "rrrrrrrrrrrrrrrrrrrr0i"},
        // "#EndIf" ends a nested "#If" and, as the language has it, the remark too.
        {"#Rem\n#If A\n#EndIf\n#EndIf\nx\n#End\ny", "rrrrrrrrrrrrrrrrrrrrrrrr0i0dddd0i"},
        {"#rem\nx\n#ENDIF y\nMain", "rrrrrrrrrrrrr0i0iiii"},
        {"#Rem\n#If A\n#End\n#Else\n#EndIf\nx", "rrrrrrrrrrrrrrrrrrrrrrrrrrrr0i"},
        {"#Rem\nx #EndIf\n#End\ny", "rrrrrrrrrrrrrrrrrr0i"},  // not first on its line: part of the remark
        {"#Rem\n\"#End\"\n#End\nx", "rrrrrrrrrrrrrrrr0i"},
        {"#rem\nunclosed", "rrrrrrrrrrrrr"},
        {"  #Rem x\n#End", "00rrrrrrrrrrr"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Lex(c.source), c.styles) << c.source;
    }
}

TEST_F(Lexer, EveryByteAfterAnEmojiKeepsItsStyle) {
    // A character beyond the 16-bit range is 4 bytes; the styles after it stay in place.
    std::string text = "' \xF0\x9F\x98\x80\nLocal n = 42";
    auto styles = editor::StyleText(text, context_);
    ASSERT_EQ(styles.size(), text.size());
    std::size_t local = text.find("Local");
    EXPECT_EQ(styles[local], core::SWSS_Keyword);
    EXPECT_EQ(styles[local - 1], core::SWSS_Normal);
    EXPECT_EQ(styles[text.find("42")], core::SWSS_Number);
    EXPECT_EQ(styles[text.find('\xF0')], core::SWSS_Comment);
}

TEST_F(Lexer, UnclosedRemarkIsReportedForTheOutline) {
    std::string text = "x\n#Rem\nnever closed";
    auto chunk = editor::StyleLines(text, 0, 0, static_cast<int>(text.size()), nullptr, context_);
    EXPECT_TRUE(chunk.reachedEnd);
    EXPECT_EQ(chunk.openRemarkLine, 1);
    EXPECT_EQ(chunk.openRemarkColumn, 0);
    auto closed = editor::StyleLines("#Rem\n#End", 0, 0, 9, nullptr, context_);
    EXPECT_EQ(closed.openRemarkLine, -1);
}

// Identifier classes and their order of precedence.
class IdentifierClasses : public Lexer {
  protected:
    void Index(const std::string& here, const std::string& elsewhere = "") {
        text_ = here;
        entries_.clear();
        editor::ReplaceOutlineEntries(entries_, 2, editor::ParseSourceOutline(elsewhere, 2).entries);
        editor::ReplaceOutlineEntries(entries_, 1, editor::ParseSourceOutline(here, 1).entries);
        index_ = editor::BuildIdentifierIndex(entries_, 1);
    }
    // The class of the n-th occurrence (0-based) of `word` as a whole word.
    int ClassOf(const std::string& word, int occurrence = 0) {
        std::size_t at = std::string::npos;
        std::size_t from = 0;
        for (int n = 0; n <= occurrence; ++n) {
            for (;;) {
                at = text_.find(word, from);
                if (at == std::string::npos) return -1;
                from = at + 1;
                bool startOk = at == 0 || !editor::IsAsciiWordChar(static_cast<unsigned char>(text_[at - 1]));
                std::size_t after = at + word.size();
                bool endOk = after >= text_.size() ||
                             !editor::IsAsciiWordChar(static_cast<unsigned char>(text_[after]));
                if (startOk && endOk) break;
            }
        }
        return editor::ClassifyIdentifier(index_, text_, static_cast<int>(at), word);
    }
    std::string text_;
    editor::OutlineEntryList entries_;
    editor::IdentifierIndex index_;
};

TEST_F(IdentifierClasses, ClassesByDeclaration) {
    Index(
        "Const C1:Int = 1\n"
        "Global g1:Int\n"
        "Class Foo\n"
        "  Field f1:Int\n"
        "  Method M:Void(p:Int)\n"
        "    Local loc:Int\n"
        "    Print loc + p + f1 + g1 + C1 + Foo + other.thing + Call() + undeclared\n"
        "  End\n"
        "End\n"
        "top\n");
    EXPECT_EQ(ClassOf("C1"), core::SWSS_Const);  // its own declaration
    EXPECT_EQ(ClassOf("Foo"), core::SWSS_Class);
    EXPECT_EQ(ClassOf("M"), core::SWSS_Identifier);  // a method's name
    EXPECT_EQ(ClassOf("loc", 1), core::SWSS_Local);
    EXPECT_EQ(ClassOf("p", 1), core::SWSS_Local);
    EXPECT_EQ(ClassOf("f1", 1), core::SWSS_Field);
    EXPECT_EQ(ClassOf("g1", 1), core::SWSS_Global);
    EXPECT_EQ(ClassOf("C1", 1), core::SWSS_Const);
    EXPECT_EQ(ClassOf("Foo", 1), core::SWSS_Class);
    EXPECT_EQ(ClassOf("thing"), core::SWSS_Field);  // after "."
    EXPECT_EQ(ClassOf("other"), core::SWSS_Local);  // undeclared inside a function
    EXPECT_EQ(ClassOf("Call"), core::SWSS_Identifier);
    EXPECT_EQ(ClassOf("undeclared"), core::SWSS_Local);
}

TEST_F(IdentifierClasses, Precedence) {
    // Local over global; this document over others; const here over global elsewhere.
    Index(
        "Global x:Int\n"
        "Const shared:Int = 1\n"
        "Function A()\n"
        "  Local x:Int\n"
        "  Local onlyA:Int\n"
        "  Print x + shared + k + Widget + onlyA\n"
        "End\n"
        "Function B()\n"
        "  Print x + onlyA + g2\n"
        "End\n",
        "Global shared:Int\nConst k:Int = 2\nClass Widget\nEnd\nGlobal g2:Int\nGlobal onlyA:Int\n");
    EXPECT_EQ(ClassOf("x", 2), core::SWSS_Local);       // Local x in A shadows Global x
    EXPECT_EQ(ClassOf("shared", 1), core::SWSS_Const);  // const here beats global elsewhere
    EXPECT_EQ(ClassOf("k"), core::SWSS_Const);          // const elsewhere
    EXPECT_EQ(ClassOf("Widget"), core::SWSS_Class);
    EXPECT_EQ(ClassOf("onlyA", 1), core::SWSS_Local);
    EXPECT_EQ(ClassOf("x", 3), core::SWSS_Global);      // B has no local x
    EXPECT_EQ(ClassOf("onlyA", 2), core::SWSS_Global);  // A's local is not B's
    EXPECT_EQ(ClassOf("g2"), core::SWSS_Global);
}

TEST_F(IdentifierClasses, NamesAreCaseSensitiveAndOutsideFunctionsStayPlain) {
    Index("Global Total:Int\nPrint total\nPrint Total\n");
    EXPECT_EQ(ClassOf("total"), core::SWSS_Identifier);
    EXPECT_EQ(ClassOf("Total", 1), core::SWSS_Global);
}

TEST_F(IdentifierClasses, LexerAsksOnlyWhenStylingIsOn) {
    Index("Global g:Int\nPrint g\n");
    EXPECT_EQ(Lex(text_).substr(13), "kkkkk0i0");
    context_.identifiers = &index_;
    EXPECT_EQ(Lex(text_).substr(13), "kkkkk0G0");
}

// Every remembered line state, as the lexer reads it.
std::vector<editor::LexLineState> ReadAll(const editor::LexLineStates& states) {
    std::vector<editor::LexLineState> all;
    for (int line = 0; line < editor::CountLexLineStates(states); ++line)
        all.push_back(editor::ReadLexLineState(states, line));
    return all;
}

// A restyle that starts at any line, from the states a previous run remembered,
// gives the styles of a full restyle.
class PartialRestyle : public Lexer {
  protected:
    std::vector<unsigned char> Full(const std::string& text) { return editor::StyleText(text, context_); }
    static int LineStart(const std::string& text, int line) {
        int pos = 0;
        for (int n = 0; n < line; ++n)
            pos = static_cast<int>(text.find('\n', static_cast<std::size_t>(pos))) + 1;
        return pos;
    }
    static int LineOf(const std::string& text, int pos) {
        int line = 0;
        for (int i = 0; i < pos; ++i) line += text[static_cast<std::size_t>(i)] == '\n';
        return line;
    }
};

const char* const kSample =
    "Strict\n"
    "Global count:Int = $FF ' hex\n"
    "#Rem\n"
    "  Old code: Print \"x\"\n"
    "  #If TARGET\n"
    "    #End\n"
    "  it's fine\n"
    "#End after\n"
    "Function Main:Int()\n"
    "  Local s$ = \"unclosed\n"
    "  s = s + 1.5 + a.b + a.5\n"
    "  #Rem nested start\n"
    "  #End\n"
    "  Print \"\xF0\x9F\x98\x80\" ' \xC3\xA9t\xC3\xA9\n"
    "End\n"
    "#rem\n"
    "open to the end\n"
    "  more\n";

TEST_F(PartialRestyle, FromEveryLineMatchesFullRestyle) {
    std::string text = kSample;
    auto full = Full(text);
    editor::LexLineStates states;
    editor::StyleLines(text, 0, 0, static_cast<int>(text.size()), &states, context_);
    int lines = LineOf(text, static_cast<int>(text.size())) + 1;
    ASSERT_EQ(editor::CountLexLineStates(states), lines);
    for (int line = 0; line < lines; ++line) {
        editor::LexLineStates copy = states;
        int start = LineStart(text, line);
        auto chunk = editor::StyleLines(text, line, start, start, &copy, context_);
        ASSERT_EQ(chunk.start, start);
        ASSERT_LE(chunk.End(), static_cast<int>(text.size()));
        std::vector<unsigned char> expected(full.begin() + chunk.start, full.begin() + chunk.End());
        EXPECT_EQ(chunk.styles, expected) << "from line " << line;
        // Nothing changed, so the run stops after one line (or at the text end).
        EXPECT_TRUE(chunk.End() == static_cast<int>(text.size()) || LineOf(text, chunk.End()) == line + 1)
            << "from line " << line;
    }
}

// A run cut into pieces at `maxEnd`, each going on from where the last stopped as a
// caller does, gives the styles, line states and open remark of one uncut run. The
// pieces go through one chunk, as the editor's do, which a longer run that reached an
// open remark at the end of its text used before: nothing of that run is left.
TEST_F(PartialRestyle, PiecesCutAtMaxEndMatchOneRun) {
    const std::string text = std::string(kSample) + "Class C\n  Field f:Int = \"a\" ' note\nEnd\n" + kSample;
    editor::LexLineStates wholeStates;
    const auto whole = editor::StyleLines(text, 0, 0, 1, &wholeStates, context_);
    ASSERT_TRUE(whole.reachedEnd);
    ASSERT_GE(whole.openRemarkLine, 0);
    for (const int piece : {1, 7, 40, 200}) {
        SCOPED_TRACE(piece);
        editor::LexLineStates states;
        std::vector<unsigned char> styles;
        editor::StyledChunk chunk = whole;
        editor::StyleLinesInto(chunk, text, 0, 0, 1, &states, context_, 0, piece);
        int pieces = 1;
        styles = chunk.styles;
        while (chunk.cut) {
            const int next = chunk.End();
            ASSERT_EQ(text[static_cast<std::size_t>(next) - 1], '\n');  // cut where a line starts
            EXPECT_FALSE(chunk.reachedEnd);
            EXPECT_EQ(chunk.openRemarkLine, -1);
            editor::StyleLinesInto(chunk, std::string_view(text).substr(static_cast<std::size_t>(next)),
                                   LineOf(text, next), next, 1, &states, context_, next, next + piece);
            ASSERT_EQ(chunk.start, next);
            styles.insert(styles.end(), chunk.styles.begin(), chunk.styles.end());
            ++pieces;
        }
        EXPECT_GT(pieces, 1);
        EXPECT_EQ(styles, whole.styles);
        EXPECT_EQ(ReadAll(states), ReadAll(wholeStates));
        EXPECT_TRUE(chunk.reachedEnd);
        EXPECT_EQ(chunk.openRemarkLine, whole.openRemarkLine);
        EXPECT_EQ(chunk.openRemarkColumn, whole.openRemarkColumn);
    }
}

TEST_F(PartialRestyle, StartInsideARemarkWithoutStatesIsCode) {
    // Without remembered states the run starts in code, as a fresh text would.
    std::string text = "#Rem\nPrint\n#End\n";
    auto chunk = editor::StyleLines(text, 1, 5, 6, nullptr, context_);
    EXPECT_EQ(chunk.styles[0], core::SWSS_Keyword);
    editor::LexLineStates states;
    editor::StyleLines(text, 0, 0, static_cast<int>(text.size()), &states, context_);
    auto known = editor::StyleLines(text, 1, 5, 6, &states, context_);
    EXPECT_EQ(known.styles[0], core::SWSS_Remark);
}

TEST_F(PartialRestyle, EditsRestyleUntilTheStateSettles) {
    struct Edit {
        std::size_t at;
        std::size_t erase;
        const char* insert;
    } edits[] = {
        {0, 0, "#Rem\n"},                                           // opens a remark over everything after it
        {std::string(kSample).find("#End after"), 4, "#Xnd"},       // the remark no longer closes there
        {std::string(kSample).find("  it's fine"), 0, "#EndIf\n"},  // the remark closes earlier
        {std::string(kSample).find("Local s$"), 0, "x\ny\nz\n"},    // adds lines
        {std::string(kSample).find("  Old code"), 22, ""},          // removes a line inside the remark
        {std::string(kSample).find("Print \"\xF0"), 0, "'"},        // comments out a line
    };
    for (const auto& edit : edits) {
        std::string before = kSample;
        editor::LexLineStates states;
        auto old =
            editor::StyleLines(before, 0, 0, static_cast<int>(before.size()), &states, context_).styles;

        std::string after = before;
        after.replace(edit.at, edit.erase, edit.insert);
        int line = LineOf(before, static_cast<int>(edit.at));
        int linesBefore = LineOf(before, static_cast<int>(before.size()));
        int linesAfter = LineOf(after, static_cast<int>(after.size()));
        editor::ShiftLexLineStates(states, line, linesAfter - linesBefore);
        // The editing component keeps the styles before the edit and shifts those after it.
        std::vector<unsigned char> styles(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(edit.at));
        styles.insert(styles.end(), std::strlen(edit.insert), 0);
        styles.insert(styles.end(), old.begin() + static_cast<std::ptrdiff_t>(edit.at + edit.erase),
                      old.end());
        ASSERT_EQ(styles.size(), after.size());

        int start = LineStart(after, line);
        int minEnd = static_cast<int>(edit.at + std::strlen(edit.insert));
        auto chunk = editor::StyleLines(after, line, start, minEnd, &states, context_);
        std::copy(chunk.styles.begin(), chunk.styles.end(), styles.begin() + chunk.start);
        EXPECT_EQ(styles, Full(after)) << "edit at " << edit.at;
    }
}

// The editor hands the lexer only the text from the run's first line on; with
// identifier classes on, that window must give the styles of the whole text.
TEST_F(PartialRestyle, AWindowFromALineStartMatchesTheWholeText) {
    const std::string text = std::string(kSample) +
                             "Function F(p:Int)\n"
                             "  Local q = p\n"
                             "  q = undeclared\n"
                             "undeclared = .x\n"
                             "  lone\n"
                             "End\n";
    // Without the open remark at the end of the sample the later lines are code.
    const std::string code = text.substr(0, text.find("#rem\nopen")) + text.substr(text.find("  more\n") + 7);
    const auto entries = editor::ParseSourceOutline(code, 1).entries;
    const auto index = editor::BuildIdentifierIndex(entries, 1);
    context_.identifiers = &index;
    const auto full = Full(code);
    editor::LexLineStates states;
    editor::StyleLines(code, 0, 0, static_cast<int>(code.size()), &states, context_);
    const int lines = LineOf(code, static_cast<int>(code.size())) + 1;
    for (int line = 0; line < lines; ++line) {
        editor::LexLineStates copy = states;
        const int start = LineStart(code, line);
        const std::string_view window = std::string_view(code).substr(static_cast<std::size_t>(start));
        const auto chunk = editor::StyleLines(window, line, start, start, &copy, context_, start);
        ASSERT_EQ(chunk.start, start);
        const std::vector<unsigned char> expected(full.begin() + chunk.start, full.begin() + chunk.End());
        EXPECT_EQ(chunk.styles, expected) << "from line " << line;
    }
    // A line whose state is unknown starts at the known line before it.
    editor::LexLineStates shifted = states;
    editor::ShiftLexLineStates(shifted, 2, 3);
    EXPECT_EQ(editor::FindKnownStateLine(shifted, 5), 2);
    EXPECT_EQ(editor::FindKnownStateLine(shifted, 6), 6);
    EXPECT_EQ(editor::FindKnownStateLine(editor::LexLineStates{}, 40), 0);
}

// The remembered states read back as the plain list of states they stand for, through
// every change a run or an edit makes, those too large for a line's byte among them;
// and the states kept whole are those of the lines that hold such a state, no more: the
// states equal the same list appended afresh.
TEST(LexLineStates, ReadBackAsAPlainListThroughEveryChange) {
    const editor::LexLineState kValues[] = {
        0,
        1,
        0x7F,
        0x80,
        0xFE,
        0xFF,
        0x100,
        0x7FFF,
        0x8000,
        0xFFFE,
        0xFFFF,
        0x10000,
        0x7FFFFFFF,
        editor::kLexInRemark | 1,
        editor::kLexInRemark | 0x7D,
        editor::kLexInRemark | 0x7E,
        editor::kLexInRemark | 0x7F,
        editor::kLexInRemark | 0xFF,
        editor::kLexInRemark | 0x7FFD,
        editor::kLexInRemark | 0x7FFE,
        editor::kLexInRemark | 0x7FFF,
        editor::kLexInRemark | 0xFFFF,
        editor::kLexInRemark | 0x10000,
        editor::kLexUnknown,
    };
    enum Change { kAppend, kSet, kResize, kShift, kChanges };
    constexpr int kSteps = 3000;
    constexpr int kMostLinesShifted = 4;
    std::mt19937 random(20261213);
    auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    auto value = [&] { return kValues[below(static_cast<int>(std::size(kValues)))]; };
    editor::LexLineStates states;
    std::vector<editor::LexLineState> plain;
    for (int step = 0; step < kSteps; ++step) {
        const int size = static_cast<int>(plain.size());
        switch (below(kChanges)) {
            case kAppend: {
                const editor::LexLineState state = value();
                editor::AppendLexLineState(states, state);
                plain.push_back(state);
                break;
            }
            case kSet: {
                if (size == 0) continue;
                const int line = below(size);
                const editor::LexLineState state = value();
                editor::SetLexLineState(states, line, state);
                plain[static_cast<std::size_t>(line)] = state;
                break;
            }
            case kResize: {
                const int lines = below(size + kMostLinesShifted);
                editor::ResizeLexLineStates(states, lines);
                plain.resize(static_cast<std::size_t>(lines), editor::kLexUnknown);
                break;
            }
            default: {
                // Lines added or removed after `line`; after the last line nothing moves.
                const int line = below(size + 2) - 1;
                const int added = below(2 * kMostLinesShifted + 1) - kMostLinesShifted;
                editor::ShiftLexLineStates(states, line, added);
                if (line >= 0 && line < size) {
                    const auto at = plain.begin() + line + 1;
                    if (added > 0)
                        plain.insert(at, static_cast<std::size_t>(added), editor::kLexUnknown);
                    else
                        plain.erase(at, at + std::min(-added, size - line - 1));
                }
                break;
            }
        }
        ASSERT_EQ(ReadAll(states), plain) << "step " << step;
        editor::LexLineStates afresh;
        for (const editor::LexLineState state : plain) editor::AppendLexLineState(afresh, state);
        ASSERT_TRUE(states == afresh) << "step " << step;
    }
}

}  // namespace

// An editing component as the lexer sees it: the text, one style per byte and the end
// of the styled text, which every edit lowers to the edit's position. The handler is
// told each edit (unless `quietly`), as the component's notifications tell it.
class StyledComponent : public PartialRestyle {
  protected:
    void Load(const std::string& text) {
        text_ = text;
        styles_.assign(text.size(), 0);
        endStyled_ = 0;
        states_ = {};
        extent_ = {};
    }
    void Edit(std::size_t at, std::size_t erase, const std::string& insert, bool quietly = false) {
        // A replacement reaches the handler as a deletion, then an insertion.
        if (erase > 0) Change(at, erase, "", quietly);
        if (!insert.empty()) Change(at, 0, insert, quietly);
    }
    // A style request up to `to`, handled as the document editors handle it: the run
    // ends at the line start from `to` on even while line states still differ.
    void Request(int to) {
        const int length = static_cast<int>(text_.size());
        const int from = std::min(endStyled_, length);
        to = std::clamp(to, from, length);
        const int line = editor::FindKnownStateLine(states_, LineOf(text_, from));
        const int lineStart = LineStart(text_, line);
        const int known = editor::ValidStyledExtent(extent_, length, false, 0);
        const int minEnd = editor::StyleRunMinimumEnd(extent_, known, from, to);
        const auto chunk = editor::StyleLines(text_, line, lineStart, minEnd, &states_, context_, 0, to);
        std::copy(chunk.styles.begin(), chunk.styles.end(), styles_.begin() + chunk.start);
        lexed_ += static_cast<int>(chunk.styles.size());
        const int styledEnd = editor::FinishStyleRun(extent_, known, chunk, endStyled_, length, 0);
        endStyled_ = std::max(chunk.End(), styledEnd);
        if (chunk.reachedEnd) openRemark_ = OpenRemarkStart(text_, chunk);
        longestRun_ = std::max(longestRun_, static_cast<int>(chunk.styles.size()));
    }
    // Requests a slice of `slice` bytes past the styled end at a time until the whole
    // text is styled, as the component does in idle time.
    void StyleRestInSlices(int slice) {
        const int length = static_cast<int>(text_.size());
        for (int guard = length; endStyled_ < length && guard > 0; --guard) Request(endStyled_ + slice);
    }
    // Every style before the component's styled end is the one a full restyle gives.
    static int OpenRemarkStart(const std::string& text, const editor::StyledChunk& chunk) {
        return chunk.openRemarkLine < 0 ? -1 : LineStart(text, chunk.openRemarkLine) + chunk.openRemarkColumn;
    }
    ::testing::AssertionResult StylesCurrent(int to) const {
        if (endStyled_ < to) return ::testing::AssertionFailure() << "styled only to " << endStyled_;
        const auto full = editor::StyleText(text_, context_);
        for (int i = 0; i < endStyled_; ++i) {
            if (styles_[static_cast<std::size_t>(i)] != full[static_cast<std::size_t>(i)])
                return ::testing::AssertionFailure() << "style at byte " << i << " of " << text_.size();
        }
        return ::testing::AssertionSuccess();
    }
    int Screen(std::size_t at) const {
        return std::min(static_cast<int>(at) + kScreenBytes, static_cast<int>(text_.size()));
    }

    static constexpr int kScreenBytes = 600;
    std::string text_;
    std::vector<unsigned char> styles_;
    int endStyled_ = 0;
    int lexed_ = 0;
    int longestRun_ = 0;   // the most bytes one request styled
    int openRemark_ = -1;  // where the open remark the last run to the end reported starts
    editor::LexLineStates states_;
    editor::StyledExtent extent_;

  private:
    void Change(std::size_t at, std::size_t erase, const std::string& insert, bool quietly) {
        const int line = LineOf(text_, static_cast<int>(at));
        const auto lineEnds = [](std::string_view t) {
            return static_cast<int>(std::count(t.begin(), t.end(), '\n'));
        };
        const int linesAdded = lineEnds(insert) - lineEnds(std::string_view(text_).substr(at, erase));
        text_.replace(at, erase, insert);
        styles_.erase(styles_.begin() + static_cast<std::ptrdiff_t>(at),
                      styles_.begin() + static_cast<std::ptrdiff_t>(at + erase));
        styles_.insert(styles_.begin() + static_cast<std::ptrdiff_t>(at), insert.size(), 0);
        endStyled_ = std::min(endStyled_, static_cast<int>(at));
        if (quietly) return;
        editor::MoveStyledExtent(extent_, static_cast<int>(at),
                                 erase > 0 ? -static_cast<int>(erase) : static_cast<int>(insert.size()));
        editor::ShiftLexLineStates(states_, line, linesAdded);
    }
};

TEST_F(StyledComponent, AKeystrokeRelexesItsLineAndKeepsTheStylesBelow) {
    std::string text;
    for (int i = 0; i < 200; ++i) text += "\tLocal x" + std::to_string(i) + ":Int = $FF ' note\n";
    Load(text);
    Request(static_cast<int>(text.size()));
    ASSERT_TRUE(StylesCurrent(static_cast<int>(text.size())));
    const std::size_t at = text_.find("Local x100");
    for (const char* typed : {"p", "r", "i", "n", "t", " "}) {
        lexed_ = 0;
        Edit(at, 0, typed);
        Request(Screen(at));
        EXPECT_TRUE(StylesCurrent(static_cast<int>(text_.size()))) << typed;
        // One line was lexed, not the screen below it.
        EXPECT_LT(lexed_, 60) << typed;
    }
}

TEST_F(StyledComponent, EditsGiveTheStylesOfAFullRestyle) {
    // The sample without its remark open to the end, so that a run can stop below an edit.
    const std::string closed(kSample, std::string_view(kSample).find("#rem\nopen"));
    constexpr int kCopies = 40;
    std::string text;
    for (int i = 0; i < kCopies; ++i) text += closed;
    // A place in the n-th copy of the sample (as the text is before any step).
    auto in = [&](int copy, const char* anchor) { return copy * closed.size() + closed.find(anchor); };
    struct Step {
        const char* what;
        std::size_t at;  // in the text as it is before the step
        std::size_t erase;
        const char* insert;
        std::size_t below;  // 0, or where another edit goes before the style request
        bool quietly;       // the handler is not told of the edit
    } steps[] = {
        {"a keyword typed", in(20, "s = s + 1.5"), 0, "Print ", 0, false},
        {"a remark opens", in(20, "  s = s + 1.5"), 0, "#Rem\n", 0, false},
        {"and closes again", in(20, "  s = s + 1.5"), 5, "", 0, false},
        {"a comment starts", in(21, "Global count"), 0, "'", 0, false},
        {"a line goes", in(22, "Strict\n"), 7, "", 0, false},
        {"two edits, one below the screen", in(2, "Strict"), 0, "x", in(35, "s = s + 1.5"), false},
        {"a string opens", in(23, "count:Int"), 0, "\"", 0, false},
        {"lines come", in(24, "Strict"), 0, "a\nb\nc\n#Rem\n#End\n", 0, false},
        {"lines come and go unnoticed", in(25, "Strict"), 12, "\n\n", 0, true},
    };
    Load(text);
    Request(static_cast<int>(text.size()));
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.below > 0) Edit(step.below, 0, "Print ");
        Edit(step.at, step.erase, step.insert, step.quietly);
        lexed_ = 0;
        Request(Screen(step.at));
        EXPECT_TRUE(StylesCurrent(Screen(step.at)));
        Request(static_cast<int>(text_.size()));
        EXPECT_TRUE(StylesCurrent(static_cast<int>(text_.size())));
    }
}

// Edits above, on and inside remarks: after each the remembered line states are those a
// run over the whole text leaves, the styles those of a full restyle, and a run that
// reaches the end inside a remark opened above it finds where that remark starts.
TEST_F(StyledComponent, RemarkEditsKeepTheLineStatesOfAWholeRun) {
    std::string body;
    for (int i = 0; i < 60; ++i) body += "\tLocal x" + std::to_string(i) + ":Int = 1 ' note\n";
    const std::string rem = "#Rem\n";
    // A "#Rem" so far into its line that the line's state does not fit in a byte, and
    // remarks nested deeper than fits: their states are kept whole elsewhere.
    constexpr int kFarColumn = 40000;
    constexpr int kLastFittingColumn = 0x7E;
    constexpr int kDeeperThanFits = 0x7E;
    const auto far = [](int column) { return std::string(static_cast<std::size_t>(column), ' ') + "#Rem\n"; };
    const std::size_t farLine = far(kFarColumn).size();
    std::string deep;
    for (int i = 0; i < kDeeperThanFits; ++i) deep += rem;
    deep += body + "#End\n#End\n#End\nPrint\n" + body;
    struct Case {
        const char* what;
        std::string text;
        const char* anchor;  // the edit goes at its first occurrence
        std::size_t erase;
        const char* insert;
    } cases[] = {
        {"a remark opens above every line", body + "Print 1\n" + body, "Print 1", 0, "#Rem\n"},
        {"the opening line is indented", body + rem + body, "#Rem", 0, "\t "},
        {"a word goes before the opening #Rem", body + rem + body, "#Rem", 0, "x "},
        {"a line inside a remark open to the end", rem + body, "x50", 0, "y"},
        {"lines come inside an open remark", rem + body, "\tLocal x30", 0, "a\nb\n"},
        {"lines come above an open remark", body + "  #rem\n" + body, "\tLocal x10", 0, "a\n\nb\n"},
        {"lines go above an open remark", body + rem + body, "\tLocal x10", 40, ""},
        {"a nested #If goes", rem + "#If X\n" + body + "#End\nPrint\n" + body, "#If X\n", 6, ""},
        {"a nested #Rem comes", rem + body + "#End\nPrint\n" + body, "\tLocal x20", 0, "#rem\n"},
        {"the closing #End goes", rem + body + "#End\n" + body, "#End\n", 5, ""},
        {"the closing #End is no longer first", rem + body + "#End\n" + body, "#End\n", 0, "x"},
        {"the opening #Rem goes", body + rem + body, "#Rem\n", 5, ""},
        {"a remark opens on the last line", body + "Print", "Print", 5, "#Rem"},
        {"a second remark opens after one closed", rem + "#End\n" + body + "Print\n" + body, "Print\n", 0,
         "  #REM\n"},
        {"lines come above a far #Rem", body + far(kFarColumn) + body, "\tLocal x10", 0, "a\n\nb\n"},
        {"lines go above a far #Rem", body + far(kFarColumn) + body, "\tLocal x10", 40, ""},
        {"lines come right below a far #Rem", body + far(kFarColumn) + "Print\n" + body, "Print\n", 0,
         "a\nb\n"},
        {"the far #Rem's line goes", body + far(kFarColumn) + body, "        ", farLine, ""},
        {"the far #Rem's line goes with lines above it", body + far(kFarColumn) + body, "\tLocal x50",
         body.size() - body.find("\tLocal x50") + farLine, ""},
        {"a line break before the far #Rem brings it to column 4", body + far(kFarColumn) + body, "    #Rem",
         0, "\n"},
        {"a #Rem moves past the last column that fits", body + far(kLastFittingColumn) + body, "#Rem", 0,
         " "},
        {"a #Rem moves back to the last column that fits", body + far(kLastFittingColumn + 1) + body, " #Rem",
         1, ""},
        {"the first #Rem of a remark nested deeper than fits goes", deep, "#Rem\n", 5, ""},
        {"a remark nested deeper than fits nests once more", deep, "\tLocal x20", 0, "#rem\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.text);
        Request(static_cast<int>(text_.size()));
        const std::size_t at = text_.find(c.anchor);
        ASSERT_NE(at, std::string::npos);
        Edit(at, c.erase, c.insert);
        Request(Screen(at));
        EXPECT_TRUE(StylesCurrent(Screen(at)));
        StyleRestInSlices(500);
        EXPECT_TRUE(StylesCurrent(static_cast<int>(text_.size())));
        editor::LexLineStates whole;
        const auto wholeRun = editor::StyleLines(text_, 0, 0, 1, &whole, context_);
        EXPECT_EQ(ReadAll(states_), ReadAll(whole));
        // The states kept whole are those of the lines that still need it, no more.
        EXPECT_TRUE(states_ == whole);
        // A keystroke on the last line: its run starts below any remark still open.
        Edit(text_.size(), 0, " z");
        Request(static_cast<int>(text_.size()));
        EXPECT_TRUE(StylesCurrent(static_cast<int>(text_.size())));
        EXPECT_EQ(openRemark_, OpenRemarkStart(text_, wholeRun));
    }
}

// An edit that changes the start state of every later line: each request styles about
// what it asks for, the rest waits for later requests, and once they have all come the
// styles are those of a full restyle.
TEST_F(StyledComponent, AStateChangeOfEveryLaterLineIsStyledAsAskedFor) {
    std::string text;
    for (int i = 0; i < 2000; ++i) {
        text += "\tLocal x" + std::to_string(i) + ":Int = $FF ' note\n";
        if (i == 1000) text += "#Rem\n  Print \"old\"\n#End\n";
    }
    constexpr int kSlice = 8000;
    constexpr int kLongestLine = 80;
    const std::size_t top = text.find("\tLocal x1:");
    struct Step {
        const char* what;
        std::size_t at;
        std::size_t erase;
        const char* insert;
        bool restWaits;  // the lines below the screen change, left to later requests
        bool styleRest;  // they are all styled before the next step
    } steps[] = {
        {"a remark opens", top, 0, "#Rem\n", true, true},
        {"it closes again", top + 5, 0, "#End\n", true, true},
        {"both go", top, 10, "", false, true},
        {"a remark opens, styled only as far as shown", top, 0, "#rem\n", true, false},
        // The lines below the screen kept their old states: the restyle ends there.
        {"and goes before the rest is styled", top, 5, "", false, true},
        {"a remark opens and is styled", top, 0, "#Rem\n", true, true},
        {"and goes", top, 5, "", true, true},
        {"a string left open changes no later line", top, 0, "Print \"", false, true},
    };
    Load(text);
    Request(static_cast<int>(text.size()));
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        Edit(step.at, step.erase, step.insert);
        lexed_ = 0;
        Request(Screen(step.at));
        EXPECT_TRUE(StylesCurrent(Screen(step.at)));
        EXPECT_LE(lexed_, kScreenBytes + kLongestLine);
        if (step.restWaits) {
            EXPECT_LT(endStyled_, static_cast<int>(text_.size()));
        }
        if (!step.styleRest) continue;
        longestRun_ = 0;
        StyleRestInSlices(kSlice);
        EXPECT_TRUE(StylesCurrent(static_cast<int>(text_.size())));
        EXPECT_LE(longestRun_, kSlice + kLongestLine);
        // Where the states agree again the styles below are kept, not lexed again.
        if (!step.restWaits) {
            EXPECT_LE(lexed_, kScreenBytes + 2 * kLongestLine);
        }
    }
}

// The lexer against a slow reference kept here: the same rules applied one byte at a
// time, with the words looked up in the keyword maps and the identifiers classed
// without a cursor, over generated sources full of the cases the rules tell apart.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "logic/identifier_classes.h"
#include "logic/ids.h"
#include "logic/keywords.h"
#include "logic/lexer.h"
#include "logic/outline_parser.h"
#include "logic/source_text.h"
#include "logic/text_helpers.h"

namespace {

constexpr int kEnd = -1;
constexpr int kNone = -1;

// The reference's state as it runs: the open remark's depth and its "#Rem".
struct ReferenceState {
    int remarkDepth = 0;
    int remarkStart = -1;
};

struct ReferenceResult {
    std::vector<unsigned char> styles;
    // The state at the start of every line as the lexer remembers it: a code line notes
    // the column of the "#Rem" with which it opens a remark.
    std::vector<editor::LexLineState> lineStart;
    int openRemarkStart = -1;
};

// Where the chunk's open remark starts, its line found by the lexer's line ends.
int OpenRemarkStart(const std::string& text, const editor::StyledChunk& chunk) {
    if (chunk.openRemarkLine < 0) return -1;
    std::size_t at = 0;
    for (int line = 0; line < chunk.openRemarkLine; ++line) {
        at = text.find_first_of("\r\n", at);
        if (at == std::string::npos) return -2;
        at += text.compare(at, 2, "\r\n") == 0 ? 2 : 1;
    }
    return static_cast<int>(at) + chunk.openRemarkColumn;
}

int ReferenceWordStyle(const editor::KeywordTables& tables, std::string_view word) {
    const std::string lower = core::ToLowerText(word);
    if (tables.keywordMap.contains(lower)) return core::SWSS_Keyword;
    if (tables.typeMap.contains(lower)) return core::SWSS_Type;
    return core::SWSS_Identifier;
}

struct Reference {
    const std::string& text;
    const editor::KeywordTables& tables;
    const editor::IdentifierIndex* identifiers = nullptr;
    ReferenceState state;
    bool lineStart = true;
    ReferenceResult result;
    std::size_t lineBegin = 0;
    bool lineInCode = true;

    editor::LexLineState Packed() const {
        return state.remarkDepth > 0
                   ? editor::kLexInRemark | static_cast<editor::LexLineState>(state.remarkDepth)
                   : 0;
    }
    // A line that started in code and ends in a remark opened it.
    void NoteOpening() {
        if (lineInCode && state.remarkDepth > 0)
            result.lineStart.back() = static_cast<editor::LexLineState>(state.remarkStart - lineBegin) + 1;
    }

    void Finish(std::size_t from, std::size_t to, int tokenClass) {
        int style = tokenClass;
        if (tokenClass == core::SWSS_Word) {
            const std::string_view word = std::string_view(text).substr(from, to - from);
            const unsigned char first = static_cast<unsigned char>(word[0]);
            const bool numberStart =
                editor::IsAsciiDigit(first) || first == '$' || first == '%' || first == '.';
            if (state.remarkDepth > 0) {
                style = core::SWSS_Remark;
                if (lineStart) {
                    if (core::EqualsNoCase(word, "#rem") || core::EqualsNoCase(word, "#if")) {
                        ++state.remarkDepth;
                    } else if (core::EqualsNoCase(word, "#end") || core::EqualsNoCase(word, "#endif")) {
                        if (--state.remarkDepth <= 0) state = ReferenceState{};
                    }
                }
            } else if (numberStart) {
                style = core::SWSS_Number;
            } else if (first == '#') {
                if (lineStart && core::EqualsNoCase(word, "#rem")) {
                    style = core::SWSS_Remark;
                    state.remarkDepth = 1;
                    state.remarkStart = static_cast<int>(from);
                } else {
                    style = core::SWSS_Directive;
                }
            } else {
                style = ReferenceWordStyle(tables, word);
            }
            lineStart = false;
        }
        if (state.remarkDepth > 0) {
            style = core::SWSS_Remark;
        } else if (style == core::SWSS_Identifier && identifiers != nullptr) {
            style = editor::ClassifyIdentifier(*identifiers, text, static_cast<int>(from),
                                               std::string_view(text).substr(from, to - from));
        }
        result.styles.insert(result.styles.end(), to - from, static_cast<unsigned char>(style));
    }

    // The class of byte `i` (`c`, kEnd past the text) after a run of class `previous`
    // that started at `runStart`.
    int ClassOf(std::size_t i, int c, int previous, std::size_t runStart, bool& inComment, bool& inString) {
        const std::size_t n = text.size();
        if (inComment) {
            if (c == kEnd || editor::IsLineEnd(static_cast<unsigned char>(c))) {
                inComment = false;
                return c == kEnd ? core::SWSS_Null : core::SWSS_Normal;
            }
            return core::SWSS_Comment;
        }
        if (inString) {
            if (c == kEnd || c == '"' || editor::IsLineEnd(static_cast<unsigned char>(c))) {
                inString = false;
                return c == kEnd ? core::SWSS_Null : c == '"' ? core::SWSS_String : core::SWSS_Normal;
            }
            return core::SWSS_String;
        }
        if (c == kEnd) return core::SWSS_Null;
        if (editor::IsAsciiWordChar(static_cast<unsigned char>(c))) return core::SWSS_Word;
        switch (c) {
            case '"':
                inString = true;
                return core::SWSS_String;
            case '#':
            case '$':
            case '%':
                return previous == core::SWSS_Word ? core::SWSS_Type : core::SWSS_Word;
            case '?':
                return previous == core::SWSS_Word ? core::SWSS_Type : core::SWSS_Normal;
            case '\'':
                if (state.remarkDepth > 0) return core::SWSS_Normal;
                inComment = true;
                return core::SWSS_Comment;
            case '.': {
                const bool numeric =
                    editor::IsAsciiDigit(static_cast<unsigned char>(text[runStart])) ||
                    (i + 1 < n && editor::IsAsciiDigit(static_cast<unsigned char>(text[i + 1])));
                return numeric ? core::SWSS_Word : core::SWSS_Normal;
            }
            default:
                return core::SWSS_Normal;
        }
    }

    ReferenceResult Run() {
        const std::size_t n = text.size();
        result.lineStart.push_back(Packed());
        int cls = kNone;
        bool inComment = false;
        bool inString = false;
        std::size_t runStart = 0;
        for (std::size_t i = 0;; ++i) {
            const int c = i < n ? static_cast<unsigned char>(text[i]) : kEnd;
            const int previous = cls;
            cls = ClassOf(i, c, previous, runStart, inComment, inString);
            if (cls != previous) {
                if (i > runStart) Finish(runStart, i, previous);
                runStart = i;
            }
            if (c == kEnd) break;
            if (!editor::IsLineEnd(static_cast<unsigned char>(c))) continue;
            lineStart = true;
            if (c == editor::kCR && i + 1 < n && text[i + 1] == editor::kLF) continue;
            NoteOpening();
            result.lineStart.push_back(Packed());
            lineBegin = i + 1;
            lineInCode = state.remarkDepth == 0;
        }
        NoteOpening();
        if (state.remarkDepth > 0) result.openRemarkStart = state.remarkStart;
        return result;
    }
};

// Every remembered line state, as the lexer reads it.
std::vector<editor::LexLineState> ReadAll(const editor::LexLineStates& states) {
    std::vector<editor::LexLineState> all;
    for (int line = 0; line < editor::CountLexLineStates(states); ++line)
        all.push_back(editor::ReadLexLineState(states, line));
    return all;
}

ReferenceResult LexByReference(const std::string& text, const editor::KeywordTables& tables,
                               const editor::IdentifierIndex* identifiers = nullptr) {
    Reference reference{text, tables, identifiers, ReferenceState{}, true, ReferenceResult{}};
    return reference.Run();
}

// Pieces chosen to meet every rule: remarks and their nesting words in any letter case,
// suffixes, numbers and dots, quotes and comment marks, every kind of line end,
// characters beyond ASCII and a NUL byte.
using namespace std::string_view_literals;

constexpr std::string_view kPieces[] = {
    "#Rem",   "#rem",   "#REM",     "#If",
    "#End",   "#end",   "#EndIf",   "#Else",
    "#Print", "Local",  "Field",    "Int",
    "String", "MyType", "If",       "End",
    "x",      "y2",     "_u",       "count",
    "a.b",    "1.5",    "$FF",      "%1010",
    ".5",     "1.e",    "x#",       "y$",
    "z%",     "w?",     "?",        "#",
    "$",      "%",      ".",        "'",
    "\"",     "\"s\"",  " ",        "  ",
    "\t",     "\n",     "\r\n",     "\r",
    "(",      ")",      ",",        "=",
    "+",      ":",      "\xC3\xA9", "\xF0\x9F\x98\x80",
    "\0"sv,
};

std::string MakeSource(std::mt19937& random, int pieces) {
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces) - 1);
    std::string text;
    for (int k = 0; k < pieces; ++k) {
        text += kPieces[pick(random)];
    }
    return text;
}

// Declarations for the identifier classes to find: globals, constants, a class with a
// field, functions with locals and parameters.
const char* const kDeclarations =
    "Global count:Int\nConst LIMIT:Int = 3\nClass MyType\n  Field x:Int\nEnd\n"
    "Function Run:Int(y2:Int)\n  Local _u:Int\nEnd\n";

class LexerEquivalence : public ::testing::Test {
  protected:
    void SetUp() override { editor::BuildKeywordMaps(tables_, "", "MyType"); }
    editor::LexContext Context(const editor::IdentifierIndex* identifiers) const {
        editor::LexContext context;
        context.words = &tables_.lexerWords;
        context.identifiers = identifiers;
        return context;
    }
    editor::KeywordTables tables_;
};

constexpr int kSources = 400;
constexpr int kPiecesPerSource = 80;

TEST_F(LexerEquivalence, GeneratedSourcesMatchTheReference) {
    std::mt19937 random(20261213);
    for (int n = 0; n < kSources; ++n) {
        std::string text = MakeSource(random, kPiecesPerSource);
        if (n % 2 == 1) text = kDeclarations + text;
        SCOPED_TRACE(testing::PrintToString(text));
        const ReferenceResult expected = LexByReference(text, tables_);
        EXPECT_EQ(editor::StyleText(text, Context(nullptr)), expected.styles);

        editor::LexLineStates states;
        const auto chunk = editor::StyleLines(text, 0, 0, 1, &states, Context(nullptr));
        EXPECT_EQ(chunk.styles, expected.styles);
        EXPECT_EQ(ReadAll(states), expected.lineStart);
        EXPECT_TRUE(chunk.reachedEnd);
        EXPECT_EQ(OpenRemarkStart(text, chunk), expected.openRemarkStart);

        const auto parse = editor::ParseSourceOutline(text, 1);
        const editor::IdentifierIndex index = editor::BuildIdentifierIndex(parse.entries, 1);
        EXPECT_EQ(editor::StyleText(text, Context(&index)), LexByReference(text, tables_, &index).styles);
    }
}

// A word running into the end of the text, and a text that is one piece only.
TEST_F(LexerEquivalence, EveryPieceAloneAndTwiceMatchesTheReference) {
    for (const std::string_view piece : kPieces) {
        const std::string once(piece);
        for (const std::string& text : {once, once + once}) {
            SCOPED_TRACE(testing::PrintToString(text));
            EXPECT_EQ(editor::StyleText(text, Context(nullptr)), LexByReference(text, tables_).styles);
        }
    }
}

// Line states too large for a line's byte: a "#Rem" far into a long line, around
// where the column stops fitting, and remarks nested around the deepest depth that fits,
// with the text ending inside the remark or after it closed.
std::string Repeated(std::string_view piece, int times) {
    std::string text;
    for (int k = 0; k < times; ++k) text += piece;
    return text;
}

TEST_F(LexerEquivalence, FarRemarksAndDeepNestingMatchTheReference) {
    constexpr int kLastFittingColumn = 0x7E;  // 1 + column still below the remark bit
    constexpr int kDeepestFittingDepth = 0x7D;
    const std::string code = "Local x:Int = 1 ' note\n";
    const auto far = [&](int column) {
        return std::string(static_cast<std::size_t>(column), ' ') + "#Rem x\n";
    };
    const std::string nested = "#Rem\n";
    const struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"at the last column that fits", code + far(kLastFittingColumn) + code},
        {"one column further", code + far(kLastFittingColumn + 1) + code},
        {"where 1 + the column takes the two highest byte values",
         far(0xFD) + "#End\n" + code + far(0xFE) + code},
        {"where 1 + the column takes the two highest 16-bit values",
         far(0xFFFD) + "#End\n" + code + far(0xFFFE) + code},
        {"beyond 16 bits, closed and opened again",
         code + far(70000) + code + "#End\n" + code + "\t" + far(100000) + code},
        {"far on the last line", code + std::string(40000, '\t') + "#rem"},
        {"nested as deep as fits", Repeated(nested, kDeepestFittingDepth) + code},
        {"one deeper", Repeated(nested, kDeepestFittingDepth + 1) + code},
        {"deeper than 16 bits, partly closed",
         Repeated(nested, 0x10002) + code + Repeated("#End\n", 5) + code},
        {"deeper than fits, closed again", Repeated(nested, kDeepestFittingDepth + 2) + code +
                                               Repeated("#EndIf\n", kDeepestFittingDepth + 2) + code},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ReferenceResult expected = LexByReference(c.text, tables_);
        editor::LexLineStates states;
        const auto chunk = editor::StyleLines(c.text, 0, 0, 1, &states, Context(nullptr));
        EXPECT_EQ(chunk.styles, expected.styles);
        EXPECT_EQ(ReadAll(states), expected.lineStart);
        EXPECT_EQ(OpenRemarkStart(c.text, chunk), expected.openRemarkStart);
        // A run from the last line finds the open remark's "#Rem" in the remembered states.
        const int lastLine = editor::CountLexLineStates(states) - 1;
        const std::size_t lastStart = c.text.rfind('\n') + 1;
        const auto last =
            editor::StyleLines(c.text, lastLine, static_cast<int>(lastStart), 1, &states, Context(nullptr));
        EXPECT_EQ(OpenRemarkStart(c.text, last), expected.openRemarkStart);
    }
}

}  // namespace

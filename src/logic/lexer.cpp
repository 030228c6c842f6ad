#include "logic/lexer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "logic/ids.h"
#include "logic/source_text.h"
#include "logic/text_helpers.h"

namespace editor {
namespace {

constexpr int kEndOfText = -1;
constexpr int kNoClass = -1;
// Style bytes reserved beyond the asked end: a run stops at the next line start after it.
constexpr int kStyleReserveSlack = 256;
// A token's styles go out in whole words of this many bytes, the last one reaching past
// the token into room the buffer keeps beyond the styles written (the next token, or the
// final trim, takes it back): most tokens are shorter than one word.
constexpr std::size_t kStyleWordBytes = 8;

// Class of a byte outside comments and strings when no context is needed.
enum ByteKind : unsigned char { kNeutral, kWordByte, kSpecial };

constexpr std::array<unsigned char, 256> MakeByteKinds() {
    std::array<unsigned char, 256> kinds{};
    for (int c = 0; c < 256; ++c) {
        unsigned char b = static_cast<unsigned char>(c);
        if (IsAsciiWordChar(b)) {
            kinds[c] = kWordByte;
        } else if (b == '"' || b == '#' || b == '$' || b == '%' || b == '?' || b == '\'' || b == '.') {
            kinds[c] = kSpecial;
        }
    }
    return kinds;
}
constexpr std::array<unsigned char, 256> kByteKinds = MakeByteKinds();

bool IsNumberStart(unsigned char c) {
    return IsAsciiDigit(c) || c == '$' || c == '%' || c == '.';
}

// The lexer's state as it runs: the open remark's depth, the line that opened it and
// the column of its "#Rem" there (line -1: a line before the run).
struct LexState {
    int remarkDepth = 0;
    int openingLine = -1;
    int openingColumn = 0;
};

// A line's state in a byte: a code state below the remark bit as it is, a remark's
// depth with the bit, unknown as all ones, and one more value the depth never takes
// marking a state kept whole in the side list. Code lines (0), lines inside a remark a
// few levels deep and lines opening one near their start all fit.
using PackedLexLineState = std::uint8_t;
constexpr PackedLexLineState kPackedInRemark = 0x80;
constexpr PackedLexLineState kPackedUnknown = 0xFF;
constexpr PackedLexLineState kPackedWide = 0xFE;
constexpr LexLineState kMostPackedCode = kPackedInRemark - 1;
constexpr int kMostPackedDepth = kPackedWide - 1 - kPackedInRemark;

PackedLexLineState PackLexLineState(LexLineState state) {
    if (state == kLexUnknown) return kPackedUnknown;
    if ((state & kLexInRemark) == 0)
        return state <= kMostPackedCode ? static_cast<PackedLexLineState>(state) : kPackedWide;
    const LexLineState depth = state & ~kLexInRemark;
    return depth <= static_cast<LexLineState>(kMostPackedDepth)
               ? static_cast<PackedLexLineState>(kPackedInRemark | depth)
               : kPackedWide;
}

// The state a packed value other than kPackedWide holds.
LexLineState UnpackLexLineState(PackedLexLineState packed) {
    if (packed == kPackedUnknown) return kLexUnknown;
    if ((packed & kPackedInRemark) == 0) return packed;
    return kLexInRemark | static_cast<LexLineState>(packed & ~kPackedInRemark);
}

// The side list's entry for `line`, or where it would go.
auto FindWideState(auto& wide, int line) {
    return std::ranges::lower_bound(wide, line, {}, &WideLexLineState::line);
}

LexLineState ReadWideState(const LexLineStates& states, int line) {
    const auto at = FindWideState(states.wide, line);
    // A marked line always has its entry; without one the run would only start earlier.
    return at != states.wide.end() && at->line == line ? at->state : kLexUnknown;
}

bool IsRemarkLineState(LexLineState state) {
    return state != kLexUnknown && (state & kLexInRemark) != 0;
}
int RemarkDepthOf(LexLineState state) {
    return IsRemarkLineState(state) ? static_cast<int>(state & ~kLexInRemark) : 0;
}
// The remembered state of a line that starts in code notes the remark the line opens,
// which only lexing the line itself tells: two code states are the same start state.
bool IsSameStartState(LexLineState remembered, int remarkDepth) {
    if (remarkDepth > 0) return remembered == (kLexInRemark | static_cast<LexLineState>(remarkDepth));
    return remembered != kLexUnknown && (remembered & kLexInRemark) == 0;
}

struct Lexer {
    std::string_view text;  // the document's bytes from `base` on
    std::size_t base = 0;
    const LexContext& context;
    LexState state;
    int start = 0;
    std::vector<unsigned char>* styles = nullptr;
    bool lineStart = true;  // no word token seen yet on this line
    IdentifierCursor cursor;
    std::size_t written = 0;    // styles written: the styles buffer beyond holds room only
    int line = 0;               // the current line
    std::size_t lineBegin = 0;  // where it starts
    bool lineInCode = true;     // it started in code

    // Room for styles up to byte `to` and a word beyond, the buffer at least doubling.
    void MakeRoom(std::size_t to) {
        const std::size_t needed = to - static_cast<std::size_t>(start) + kStyleWordBytes;
        if (needed > styles->size()) styles->resize(std::max(needed, styles->size() * 2));
    }

    // Styles the bytes from the end of the last run up to `to`.
    void Fill(std::size_t to, int style) {
        MakeRoom(to);
        const std::size_t end = to - static_cast<std::size_t>(start);
        unsigned char* out = styles->data();
        constexpr std::uint64_t kEveryByte = 0x0101010101010101ull;
        const std::uint64_t word = kEveryByte * static_cast<unsigned char>(style);
        for (std::size_t at = written; at < end; at += kStyleWordBytes)
            std::memcpy(out + at, &word, kStyleWordBytes);
        written = end;
    }

    // The styles buffer holds exactly the styles written.
    void Trim() { styles->resize(written); }

    // A finished token [from, to) of class `tokenClass`.
    void Finish(std::size_t from, std::size_t to, int tokenClass) {
        if (tokenClass == core::SWSS_Word) {
            FinishWord(from, to);
            return;
        }
        Fill(to, state.remarkDepth > 0 ? core::SWSS_Remark : tokenClass);
    }

    void FinishWord(std::size_t from, std::size_t to) {
        const std::string_view word(text.data() + (from - base), to - from);
        const bool first = lineStart;
        lineStart = false;
        if (state.remarkDepth > 0) {
            if (first) FollowRemarkNesting(word);
            Fill(to, core::SWSS_Remark);
            return;
        }
        const unsigned char lead = static_cast<unsigned char>(word[0]);
        if (IsNumberStart(lead)) {
            Fill(to, core::SWSS_Number);
        } else if (lead == '#') {
            if (first && core::EqualsNoCase(word, "#rem")) {
                state = LexState{1, line, static_cast<int>(from - lineBegin)};
                Fill(to, core::SWSS_Remark);
            } else {
                Fill(to, core::SWSS_Directive);
            }
        } else {
            const int known = context.words != nullptr ? LookupWordStyle(*context.words, word) : 0;
            if (known != 0)
                Fill(to, known);
            else if (context.identifiers != nullptr)
                Fill(to, ClassifyIdentifier(*context.identifiers, text, static_cast<int>(from), word,
                                            static_cast<int>(base), &cursor));
            else
                Fill(to, core::SWSS_Identifier);
        }
    }

    // The first word of a line inside a remark: "#Rem" and "#If" nest, "#End" and
    // "#EndIf" close.
    void FollowRemarkNesting(std::string_view word) {
        if (core::EqualsNoCase(word, "#rem") || core::EqualsNoCase(word, "#if")) {
            ++state.remarkDepth;
        } else if (core::EqualsNoCase(word, "#end") || core::EqualsNoCase(word, "#endif")) {
            // Either word ends a nested "#If" or, as the language has it, the remark.
            if (--state.remarkDepth <= 0) state = LexState{};
        }
    }
};

LexLineState PackStartState(const LexState& state) {
    return state.remarkDepth > 0 ? kLexInRemark | static_cast<LexLineState>(state.remarkDepth) : 0;
}

// At the end of a line that started in code: whether it opened a remark, and with the
// "#Rem" at which column. A line whose start state was not known stays unknown: the run
// only took it for code.
void NoteLineOpening(LexLineStates& states, const Lexer& lexer) {
    if (!lexer.lineInCode) return;
    PackedLexLineState& remembered = states.packed[static_cast<std::size_t>(lexer.line)];
    if (remembered == kPackedUnknown) return;
    const bool opened = lexer.state.remarkDepth > 0 && lexer.state.openingLine == lexer.line;
    if (!opened && remembered != kPackedWide) {
        remembered = 0;
        return;
    }
    SetLexLineState(states, lexer.line,
                    opened ? static_cast<LexLineState>(lexer.state.openingColumn) + 1 : 0);
}

// The line before `line` (inside a remark) that opened the remark: the last one that
// starts in code. Left unknown when an unknown state comes first.
void FindRemarkOpening(const LexLineStates& states, int line, LexState& state) {
    for (int at = std::min(line, CountLexLineStates(states)) - 1; at >= 0; --at) {
        const LexLineState remembered = ReadLexLineState(states, at);
        if (remembered == kLexUnknown) return;
        if (IsRemarkLineState(remembered)) continue;
        if (remembered > 0) {
            state.openingLine = at;
            state.openingColumn = static_cast<int>(remembered - 1);
        }
        return;
    }
}

// The start of the line before the one that starts at `lineStart` (> 0).
int PreviousLineStart(std::string_view text, int lineStart) {
    int i = lineStart - 1;  // the previous line's line end
    if (i > 0 && text[static_cast<std::size_t>(i)] == kLF && text[static_cast<std::size_t>(i) - 1] == kCR)
        --i;
    while (i > 0 && !IsLineEnd(static_cast<unsigned char>(text[static_cast<std::size_t>(i) - 1]))) --i;
    return i;
}

}  // namespace

int CountLexLineStates(const LexLineStates& states) {
    return static_cast<int>(states.packed.size());
}

bool IsLexLineStateKnown(const LexLineStates& states, int line) {
    return states.packed[static_cast<std::size_t>(line)] != kPackedUnknown;
}

LexLineState ReadLexLineState(const LexLineStates& states, int line) {
    const PackedLexLineState packed = states.packed[static_cast<std::size_t>(line)];
    return packed == kPackedWide ? ReadWideState(states, line) : UnpackLexLineState(packed);
}

void SetLexLineState(LexLineStates& states, int line, LexLineState state) {
    PackedLexLineState& slot = states.packed[static_cast<std::size_t>(line)];
    const PackedLexLineState packed = PackLexLineState(state);
    if (packed == kPackedWide) {
        const auto at = FindWideState(states.wide, line);
        if (at != states.wide.end() && at->line == line)
            at->state = state;
        else
            states.wide.insert(at, WideLexLineState{line, state});
    } else if (slot == kPackedWide) {
        states.wide.erase(FindWideState(states.wide, line));
    }
    slot = packed;
}

void AppendLexLineState(LexLineStates& states, LexLineState state) {
    const PackedLexLineState packed = PackLexLineState(state);
    if (packed == kPackedWide) states.wide.push_back(WideLexLineState{CountLexLineStates(states), state});
    states.packed.push_back(packed);
}

void ResizeLexLineStates(LexLineStates& states, int lines) {
    lines = std::max(lines, 0);
    states.packed.resize(static_cast<std::size_t>(lines), kPackedUnknown);
    states.wide.erase(FindWideState(states.wide, lines), states.wide.end());
}

void ReserveLexLineStates(LexLineStates& states, int lines) {
    states.packed.reserve(static_cast<std::size_t>(std::max(lines, 0)));
}

void ShiftLexLineStates(LexLineStates& states, int line, int linesAdded) {
    auto& list = states.packed;
    const std::size_t at = static_cast<std::size_t>(line) + 1;
    if (line < 0 || at > list.size() || linesAdded == 0) return;
    // The side list's entries after the edit go with their lines, those of removed lines go.
    auto moved = FindWideState(states.wide, line + 1);
    if (linesAdded > 0) {
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::size_t>(linesAdded),
                    kPackedUnknown);
    } else {
        const std::size_t count = std::min(static_cast<std::size_t>(-linesAdded), list.size() - at);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(at),
                   list.begin() + static_cast<std::ptrdiff_t>(at + count));
        linesAdded = -static_cast<int>(count);
        const auto kept = std::ranges::lower_bound(moved, states.wide.end(), line + 1 - linesAdded, {},
                                                   &WideLexLineState::line);
        moved = states.wide.erase(moved, kept);
    }
    for (; moved != states.wide.end(); ++moved) moved->line += linesAdded;
}

int FindKnownStateLine(const LexLineStates& states, int line) {
    if (states.packed.empty() || line <= 0) return 0;
    line = std::min(line, CountLexLineStates(states) - 1);
    while (line > 0 && !IsLexLineStateKnown(states, line)) --line;
    return line;
}

StyledChunk StyleLines(std::string_view text, int line, int lineStart, int minEnd, LexLineStates* states,
                       const LexContext& context, int textBase, int maxEnd) {
    StyledChunk chunk;
    StyleLinesInto(chunk, text, line, lineStart, minEnd, states, context, textBase, maxEnd);
    return chunk;
}

void StyleLinesInto(StyledChunk& chunk, std::string_view text, int line, int lineStart, int minEnd,
                    LexLineStates* states, const LexContext& context, int textBase, int maxEnd) {
    const int base = std::max(textBase, 0);
    const int size = base + static_cast<int>(text.size());
    std::vector<unsigned char> buffer = std::move(chunk.styles);
    buffer.clear();
    chunk = StyledChunk{};
    chunk.styles = std::move(buffer);
    lineStart = std::clamp(lineStart, base, size);
    minEnd = std::clamp(minEnd, lineStart, size);

    LexState startState;
    if (states != nullptr) {
        if (states->packed.empty()) AppendLexLineState(*states, 0);
        // Lines beyond the remembered ones or changed since: start again from the last
        // known line, as far back as the text reaches (a caller that passes only the
        // end of the text starts at a known line).
        auto known = [&](int l) {
            return l < CountLexLineStates(*states) && IsLexLineStateKnown(*states, l);
        };
        while (line > 0 && !known(line) && lineStart > base) {
            lineStart = PreviousLineStart(text, lineStart - base) + base;
            --line;
        }
        // The text starts in code (an unknown state has the remark bit too).
        if (line == 0 && (ReadLexLineState(*states, 0) & kLexInRemark) != 0) SetLexLineState(*states, 0, 0);
        if (known(line))
            startState.remarkDepth = RemarkDepthOf(ReadLexLineState(*states, line));
        else if (line >= CountLexLineStates(*states))
            ResizeLexLineStates(*states, line + 1);
    }
    const int firstLine = line;

    chunk.start = lineStart;
    // Without remembered states below this line the run goes on to the end of the text
    // (a first styling after a load): one allocation of that size instead of doublings
    // that hold the old and the new buffer at once.
    const bool runsToEnd = states != nullptr && CountLexLineStates(*states) <= line + 1;
    int expectedEnd = runsToEnd ? size : std::min(size, minEnd + kStyleReserveSlack);
    if (maxEnd < expectedEnd) expectedEnd = std::min(size, std::max(maxEnd, lineStart) + kStyleReserveSlack);
    chunk.styles.resize(static_cast<std::size_t>(expectedEnd - lineStart) + kStyleWordBytes);
    Lexer lexer{text, static_cast<std::size_t>(base), context, startState, lineStart, &chunk.styles, true, {},
                0};
    lexer.line = line;
    lexer.lineBegin = static_cast<std::size_t>(lineStart);
    lexer.lineInCode = startState.remarkDepth == 0;

    const std::size_t b = static_cast<std::size_t>(base);
    const std::size_t n = static_cast<std::size_t>(size);
    int cls = kNoClass;
    bool inComment = false;
    bool inString = false;
    std::size_t tokenStart = static_cast<std::size_t>(lineStart);
    for (std::size_t i = static_cast<std::size_t>(lineStart);; ++i) {
        int c = i < n ? static_cast<unsigned char>(text[i - b]) : kEndOfText;
        int previous = cls;
        if (inComment) {
            if (c == kEndOfText) {
                cls = core::SWSS_Null;
                inComment = false;
            } else if (c == kCR || c == kLF) {
                cls = core::SWSS_Normal;
                inComment = false;
            } else {
                cls = core::SWSS_Comment;
            }
        } else if (inString) {
            if (c == kEndOfText) {
                cls = core::SWSS_Null;
                inString = false;
            } else if (c == '"') {
                cls = core::SWSS_String;  // the closing quote belongs to the string
                inString = false;
            } else if (c == kCR || c == kLF) {
                cls = core::SWSS_Normal;
                inString = false;
            } else {
                cls = core::SWSS_String;
            }
        } else if (c == kEndOfText) {
            cls = core::SWSS_Null;
        } else {
            switch (kByteKinds[static_cast<std::size_t>(c)]) {
                case kWordByte:
                    cls = core::SWSS_Word;
                    break;
                case kNeutral:
                    cls = core::SWSS_Normal;
                    break;
                default:
                    switch (c) {
                        case '"':
                            cls = core::SWSS_String;
                            inString = true;
                            break;
                        case '#':
                        case '$':
                        case '%':
                            cls = previous == core::SWSS_Word ? core::SWSS_Type : core::SWSS_Word;
                            break;
                        case '?':
                            cls = previous == core::SWSS_Word ? core::SWSS_Type : core::SWSS_Normal;
                            break;
                        case '\'':
                            if (lexer.state.remarkDepth > 0) {
                                cls = core::SWSS_Normal;
                            } else {
                                cls = core::SWSS_Comment;
                                inComment = true;
                            }
                            break;
                        default: {  // "."
                            bool numeric =
                                IsAsciiDigit(static_cast<unsigned char>(text[tokenStart - b])) ||
                                (i + 1 < n && IsAsciiDigit(static_cast<unsigned char>(text[i + 1 - b])));
                            cls = numeric ? core::SWSS_Word : core::SWSS_Normal;
                            break;
                        }
                    }
            }
        }
        if (cls != previous) {
            if (i > tokenStart) lexer.Finish(tokenStart, i, previous);
            tokenStart = i;
        }
        if (c == kEndOfText) break;
        // The bytes after this one that keep its class and need nothing done go by in a
        // tight loop: the rest of a comment or string up to its end, of a word, of blanks.
        if (inComment) {
            while (i + 1 < n && !IsLineEnd(static_cast<unsigned char>(text[i + 1 - b]))) ++i;
            continue;
        }
        if (inString) {
            while (i + 1 < n) {
                const unsigned char next = static_cast<unsigned char>(text[i + 1 - b]);
                if (next == '"' || IsLineEnd(next)) break;
                ++i;
            }
            continue;
        }
        if (cls == core::SWSS_Word && kByteKinds[static_cast<std::size_t>(c)] == kWordByte) {
            while (i + 1 < n && kByteKinds[static_cast<unsigned char>(text[i + 1 - b])] == kWordByte) ++i;
            continue;
        }
        if (cls == core::SWSS_Normal && c != kCR && c != kLF) {
            while (i + 1 < n) {
                const unsigned char next = static_cast<unsigned char>(text[i + 1 - b]);
                if (kByteKinds[next] != kNeutral || IsLineEnd(next)) break;
                ++i;
            }
            continue;
        }
        if (c == kCR || c == kLF) {
            lexer.lineStart = true;
            bool lineEnds = c == kLF || i + 1 >= n || text[i + 1 - b] != kLF;
            if (!lineEnds) continue;
            if (states != nullptr) NoteLineOpening(*states, lexer);
            ++line;
            std::size_t next = i + 1;
            lexer.line = line;
            lexer.lineBegin = next;
            lexer.lineInCode = lexer.state.remarkDepth == 0;
            bool unchanged = false;
            if (states != nullptr) {
                if (line < CountLexLineStates(*states)) {
                    unchanged = IsSameStartState(ReadLexLineState(*states, line), lexer.state.remarkDepth);
                    // A code line keeps the remark it opens until the run lexes it.
                    if (!unchanged) SetLexLineState(*states, line, PackStartState(lexer.state));
                } else {
                    AppendLexLineState(*states, PackStartState(lexer.state));
                }
            }
            const bool done =
                next < n && next >= static_cast<std::size_t>(minEnd) && (states == nullptr || unchanged);
            const bool cut = !done && next < n && next >= static_cast<std::size_t>(std::max(maxEnd, 0));
            if (done || cut) {
                // The pending run is blanks or line ends: its style cannot change past here.
                lexer.Finish(tokenStart, next, cls);
                chunk.cut = cut;
                lexer.Trim();
                return;
            }
        }
    }
    if (states != nullptr) {
        ResizeLexLineStates(*states, line + 1);
        NoteLineOpening(*states, lexer);
    }
    lexer.Trim();
    chunk.reachedEnd = true;
    if (lexer.state.remarkDepth > 0) {
        if (lexer.state.openingLine < 0 && states != nullptr)
            FindRemarkOpening(*states, firstLine, lexer.state);
        chunk.openRemarkLine = lexer.state.openingLine;
        chunk.openRemarkColumn = lexer.state.openingColumn;
    }
}

std::vector<unsigned char> StyleText(std::string_view text, const LexContext& context) {
    return StyleLines(text, 0, 0, static_cast<int>(text.size()), nullptr, context).styles;
}

namespace {

// Where a position before an edit is after it: moved by an insertion at or before it,
// drawn to the edit's start by a deletion around it.
int MovedPosition(int p, int position, int length) {
    if (length >= 0) return p > position ? p + length : p;
    if (p <= position) return p;
    return p >= position - length ? p + length : position;
}

// A run cut short while line states still differ from the remembered ones: the styles
// from its end on are stale, whatever the component thought of them. Styles known
// beyond the run stay known, as the styles of the remembered states, with the run's end
// taken into the edited text: the run that goes on from there keeps going while states
// differ and, where they agree again, finds the rest right.
int FinishCutStyleRun(StyledExtent& extent, int validEnd, const StyledChunk& chunk, int textLength,
                      std::uint64_t entriesGeneration) {
    const int styledEnd = std::min(chunk.End(), textLength);
    if (validEnd <= styledEnd) {
        extent = StyledExtent{styledEnd, textLength, entriesGeneration, -1, -1};
        return styledEnd;
    }
    if (extent.dirtyStart < 0) {
        extent.dirtyStart = styledEnd;
        extent.dirtyEnd = styledEnd;
    } else {
        extent.dirtyStart = std::min(extent.dirtyStart, styledEnd);
        extent.dirtyEnd = std::max(extent.dirtyEnd, styledEnd);
    }
    return styledEnd;
}

}  // namespace

void MoveStyledExtent(StyledExtent& extent, int position, int length) {
    if (extent.textLength >= 0) extent.textLength += length;
    // Text inserted right at the end is not styled: the end stays before it.
    if (length >= 0) {
        if (position < extent.end) extent.end += length;
    } else {
        extent.end = MovedPosition(extent.end, position, length);
    }
    const int editedEnd = position + std::max(length, 0);
    if (extent.dirtyStart < 0) {
        extent.dirtyStart = position;
        extent.dirtyEnd = editedEnd;
    } else {
        extent.dirtyStart = std::min(MovedPosition(extent.dirtyStart, position, length), position);
        extent.dirtyEnd = std::max(MovedPosition(extent.dirtyEnd, position, length), editedEnd);
    }
}

int ValidStyledExtent(const StyledExtent& extent, int textLength, bool identifiers,
                      std::uint64_t entriesGeneration) {
    if (extent.textLength < 0 || extent.textLength != textLength) return 0;
    if (identifiers && extent.entriesGeneration != entriesGeneration) return 0;
    return std::clamp(extent.end, 0, textLength);
}

int StyleRunMinimumEnd(const StyledExtent& extent, int validEnd, int from, int to) {
    if (validEnd < to) return to;
    return std::clamp(extent.dirtyEnd, from, to);
}

int FinishStyleRun(StyledExtent& extent, int validEnd, const StyledChunk& chunk, int styledBefore,
                   int textLength, std::uint64_t entriesGeneration) {
    if (chunk.cut) return FinishCutStyleRun(extent, validEnd, chunk, textLength, entriesGeneration);
    // The component's styles before its styled end are good, and so are the run's.
    int styledEnd = std::max(chunk.End(), styledBefore);
    const bool editsRestyled = chunk.End() >= extent.dirtyEnd;
    if (validEnd > 0 && !editsRestyled) {
        // Edited text lies beyond the run: keep what is known for a later run.
        return std::min(styledEnd, textLength);
    }
    // A run that stops early stops where a line starts in the state it had before, so
    // the known styles after it are still right.
    if (validEnd > 0 && !chunk.reachedEnd) styledEnd = std::max(styledEnd, validEnd);
    styledEnd = std::min(styledEnd, textLength);
    extent = StyledExtent{styledEnd, textLength, entriesGeneration, -1, -1};
    return styledEnd;
}

}  // namespace editor

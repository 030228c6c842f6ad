#include "logic/outline_parser.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>

#include "logic/sorted_lists.h"
#include "logic/source_text.h"
#include "logic/text_helpers.h"

namespace editor {
namespace {

// Words the parser reacts to, recognised once per token.
enum class Word {
    None,
    Const,
    Function,
    Global,
    Local,
    Class,
    Struct,
    Interface,
    Method,
    Field,
    Extern,
    Public,
    Private,
    Lambda,
    Abstract,
    While,
    Repeat,
    For,
    Select,
    If,
    Enum,
    Property,
    Operator,
    Try,
    EndIf,
    Wend,
    Until,
    Next,
    End,
    Forever,
    HashRem,
    HashIf,
    HashElse,
    HashElseIf,
    HashEnd,
    HashEndIf,
};

struct WordName {
    std::string_view text;
    Word word;
};

constexpr std::array<WordName, 35> kWords = {{
    {"const", Word::Const},
    {"function", Word::Function},
    {"global", Word::Global},
    {"local", Word::Local},
    {"class", Word::Class},
    {"struct", Word::Struct},
    {"interface", Word::Interface},
    {"method", Word::Method},
    {"field", Word::Field},
    {"extern", Word::Extern},
    {"public", Word::Public},
    {"private", Word::Private},
    {"lambda", Word::Lambda},
    {"abstract", Word::Abstract},
    {"while", Word::While},
    {"repeat", Word::Repeat},
    {"for", Word::For},
    {"select", Word::Select},
    {"if", Word::If},
    {"enum", Word::Enum},
    {"property", Word::Property},
    {"operator", Word::Operator},
    {"try", Word::Try},
    {"endif", Word::EndIf},
    {"wend", Word::Wend},
    {"until", Word::Until},
    {"next", Word::Next},
    {"end", Word::End},
    {"forever", Word::Forever},
    {"#rem", Word::HashRem},
    {"#if", Word::HashIf},
    {"#else", Word::HashElse},
    {"#elseif", Word::HashElseIf},
    {"#end", Word::HashEnd},
    {"#endif", Word::HashEndIf},
}};
constexpr std::size_t kLongestWord = 9;

// A token's keyword by a small hash of its length and first and last letters.
constexpr std::size_t kWordSlots = 128;

constexpr std::size_t WordSlot(std::size_t length, unsigned char first, unsigned char last) {
    return (length * 31u + first * 7u + last) & (kWordSlots - 1);
}

struct WordTable {
    std::array<signed char, kWordSlots> first{};    // index into kWords, -1 none
    std::array<signed char, kWords.size()> next{};  // chain of words in one slot
};

const WordTable& Words() {
    static const WordTable table = [] {
        WordTable t;
        t.first.fill(-1);
        t.next.fill(-1);
        for (std::size_t i = 0; i < kWords.size(); ++i) {
            auto text = kWords[i].text;
            auto slot = WordSlot(text.size(), static_cast<unsigned char>(text.front()),
                                 static_cast<unsigned char>(text.back()));
            t.next[i] = t.first[slot];
            t.first[slot] = static_cast<signed char>(i);
        }
        return t;
    }();
    return table;
}

// Every token of the text passes here, so it is lowered in place into a fixed buffer
// (the keywords are ASCII) rather than through the core helpers, which decode UTF-8 and
// allocate: the parser's 100 MB/s rests on this path.
Word RecogniseWord(std::string_view token) {
    if (token.size() < 2 || token.size() > kLongestWord) return Word::None;
    char lower[kLongestWord];
    for (std::size_t i = 0; i < token.size(); ++i)
        lower[i] = static_cast<char>(LowerAscii(static_cast<unsigned char>(token[i])));
    const WordTable& table = Words();
    auto slot = WordSlot(token.size(), static_cast<unsigned char>(lower[0]),
                         static_cast<unsigned char>(lower[token.size() - 1]));
    for (int i = table.first[slot]; i >= 0; i = table.next[static_cast<std::size_t>(i)]) {
        const auto& w = kWords[static_cast<std::size_t>(i)];
        if (w.text.size() == token.size() && std::memcmp(w.text.data(), lower, token.size()) == 0)
            return w.word;
    }
    return Word::None;
}

// Collection types of the built-in element types are offered the members of their
// generic class.
std::string FoldCollectionType(std::string type) {
    static constexpr std::string_view kElements[] = {"float", "int", "string"};
    static constexpr std::string_view kCollections[] = {"list", "map", "set", "stack"};
    for (auto element : kElements) {
        if (type.size() <= element.size() || type.compare(0, element.size(), element) != 0) continue;
        std::string_view rest = std::string_view(type).substr(element.size());
        for (auto collection : kCollections) {
            if (rest == collection) return std::string(collection);
        }
    }
    return type;
}

// How a word of an If's condition takes part in it.
enum class ConditionWord {
    Operand,     // a name, number or literal word: an operand of its own
    Operator,    // "Not", "And", "Varptr"...: an operand follows
    Then,        // the condition is over: what follows is a statement
    TypeSuffix,  // "Ptr" after a type ("Cast<Int Ptr>"): the type goes on
    Introducer,  // "New", "Local": opens an operand, or a statement after a complete condition
};

ConditionWord ClassifyConditionWord(std::string_view word) {
    static constexpr std::string_view kOperators[] = {"not", "and", "or", "shl", "shr", "mod", "varptr"};
    static constexpr std::string_view kIntroducers[] = {"new", "local"};
    auto isOneOf = [&](const auto& words) {
        return std::any_of(std::begin(words), std::end(words),
                           [&](std::string_view known) { return core::EqualsNoCase(word, known); });
    };
    if (isOneOf(kOperators)) return ConditionWord::Operator;
    if (isOneOf(kIntroducers)) return ConditionWord::Introducer;
    if (core::EqualsNoCase(word, "then")) return ConditionWord::Then;
    if (core::EqualsNoCase(word, "ptr")) return ConditionWord::TypeSuffix;
    return ConditionWord::Operand;
}

// Whether the "<" at `at` opens a generic's type arguments ("Map<String,Int>"): it
// follows a name directly, unlike a comparison written with blanks, "<=" or "<>".
bool IsGenericAngle(std::string_view text, std::size_t at) {
    if (at == 0 || at + 1 >= text.size()) return false;
    const auto before = static_cast<unsigned char>(text[at - 1]);
    const char after = text[at + 1];
    return (IsAsciiWordChar(before) || before >= 0x80) && after != '=' && after != '>' && after != kBlank;
}

enum class Lexical { Code, String, Comment, Remark };

constexpr int kEndOfText = -1;
constexpr int kNoConditional = -1;

using BranchState = OutlineBranchState;
using Conditional = OutlineConditional;

struct Parser {
    // The text from byte `base` on: indices into it are `base` less than the positions
    // the entries and checkpoints record.
    std::string_view text;
    std::size_t base = 0;
    int document = 0;
    OutlineEntryList* entries = nullptr;  // the document's entries are appended here
    bool hasMain = false;
    FoldBuilder fold;

    Lexical lexical = Lexical::Code;
    int line = 0;
    int depth = 0;
    int tokenDelta = 0;
    int pendingKind = 0;
    int commaKind = 0;
    bool lineStart = true;
    bool statementStart = true;
    bool afterEnd = false;
    // The "End" before the current token left a class or interface: an "End Class"
    // leaves no other.
    bool endLeftOwner = false;
    bool externFlag = false;
    bool externInClass = false;
    bool mayBeAbstract = false;
    bool seenNonBlank = false;
    bool inFunction = false;
    // Depth just inside the "#If" block the current token ends (kNoConditional: none).
    int closedConditionalDepth = kNoConditional;
    int remarkDepth = 0;
    OutlineOwner owner;  // of the class or interface whose body the parser is in
    std::vector<OutlineOwner> outerOwners;
    int parenDepth = 0;
    // Brackets ("(" and "[") and generic angles open in the statement: a comma inside
    // them belongs to a type or an expression, not to a list of declarations.
    int openBrackets = 0;
    int openAngles = 0;
    // Those open where the declaration that set the comma kind was made.
    int commaBrackets = 0;
    int commaAngles = 0;
    // Comment-marker folds open: "'#Region" ended by "'#End", "'{" ended by "'}".
    int openRegions = 0;
    int openBraces = 0;
    std::vector<Conditional> conditionals;  // the innermost last

    // Checkpoints are taken into `taken` (when set) every kOutlineCheckpointLines lines.
    std::vector<OutlineCheckpoint>* taken = nullptr;
    int lastCheckpointLine = 0;
    const std::atomic<bool>* cancel = nullptr;
    // A reparse stops where it meets the old parse (`old`, from `*nextOld` on) in the
    // same state past the edit, or pauses at the first line start from `pauseAt` on.
    const std::vector<OutlineCheckpoint>* old = nullptr;
    std::size_t* nextOld = nullptr;
    OutlineEdit edit;
    std::size_t pauseAt = std::string_view::npos;
    bool stopped = false;
    bool joined = false;
    std::size_t stopPosition = 0;

    // The block state where a line starts.
    BranchState BlockState() const {
        return {depth, fold.level, openRegions, openBraces, owner, outerOwners, externFlag, externInClass};
    }

    OutlineCheckpoint Checkpoint(std::size_t at) const {
        OutlineCheckpoint checkpoint;
        checkpoint.line = line;
        checkpoint.position = static_cast<int>(base + at);
        checkpoint.block = BlockState();
        checkpoint.remarkDepth = remarkDepth;
        checkpoint.inRemark = lexical == Lexical::Remark;
        checkpoint.conditionals = conditionals;
        return checkpoint;
    }

    void LoadCheckpoint(const OutlineCheckpoint& checkpoint) {
        line = checkpoint.line;
        depth = checkpoint.block.depth;
        fold.level = checkpoint.block.foldLevel;
        openRegions = checkpoint.block.openRegions;
        openBraces = checkpoint.block.openBraces;
        owner = checkpoint.block.owner;
        outerOwners = checkpoint.block.outerOwners;
        externFlag = checkpoint.block.externFlag;
        externInClass = checkpoint.block.externInClass;
        remarkDepth = checkpoint.remarkDepth;
        lexical = checkpoint.inRemark ? Lexical::Remark : Lexical::Code;
        conditionals = checkpoint.conditionals;
    }

    // Whether the old checkpoint `checkpoint` holds the state the parser is in now.
    bool MatchesOld(const OutlineCheckpoint& checkpoint) const;

    // The parser stands where a line starts at `at`.
    void LineStarted(std::size_t at) {
        if (old && base + at > static_cast<std::size_t>(edit.end)) {
            const std::size_t oldAt =
                base + at - static_cast<std::size_t>(static_cast<long long>(edit.delta));
            while (*nextOld < old->size() && static_cast<std::size_t>((*old)[*nextOld].position) < oldAt)
                ++*nextOld;
            if (*nextOld < old->size() && static_cast<std::size_t>((*old)[*nextOld].position) == oldAt &&
                MatchesOld((*old)[*nextOld])) {
                stopped = joined = true;
                stopPosition = at;
                return;
            }
        }
        if (taken && line - lastCheckpointLine >= kOutlineCheckpointLines) {
            if (cancel && cancel->load(std::memory_order_relaxed)) {
                stopped = true;
                stopPosition = at;
                return;
            }
            taken->push_back(Checkpoint(at));
            lastCheckpointLine = line;
        }
        if (at >= pauseAt) {
            stopped = true;
            stopPosition = at;
        }
    }

    int At(std::size_t i) const { return i < text.size() ? static_cast<unsigned char>(text[i]) : kEndOfText; }

    void Open() {
        ++tokenDelta;
        ++fold.lineDelta;
    }
    void Close() {
        --tokenDelta;
        --fold.lineDelta;
    }

    // The state as it will be once the current token's delta is applied.
    BranchState SaveBranch() const {
        BranchState state;
        state.depth = std::max(depth + tokenDelta, 0);
        state.foldLevel = fold.level + fold.lineDelta;
        state.openRegions = openRegions;
        state.openBraces = openBraces;
        state.owner = owner;
        state.outerOwners = outerOwners;
        state.externFlag = externFlag;
        state.externInClass = externInClass;
        return state;
    }
    void LoadBranch(const BranchState& state) {
        depth = state.depth - tokenDelta;
        fold.lineDelta = state.foldLevel - fold.level;
        openRegions = state.openRegions;
        openBraces = state.openBraces;
        owner = state.owner;
        outerOwners = state.outerOwners;
        externFlag = state.externFlag;
        externInClass = state.externInClass;
    }

    // "#If" first on its line: opens a block, and its branches start from here.
    void OpenConditional() {
        Open();
        conditionals.push_back({SaveBranch(), {}, false});
    }
    // "#Else" or "#ElseIf": back to the state after the "#If".
    void EnterNextBranch() {
        if (conditionals.empty()) return;
        Conditional& conditional = conditionals.back();
        if (!conditional.inLaterBranch) {
            conditional.firstBranchEnd = SaveBranch();
            conditional.inLaterBranch = true;
        }
        LoadBranch(conditional.afterIf);
    }
    // "#End" or "#EndIf": on from the end of the first branch, then the block closes.
    void CloseConditional() {
        if (!conditionals.empty()) {
            const Conditional& conditional = conditionals.back();
            if (conditional.inLaterBranch) LoadBranch(conditional.firstBranchEnd);
            closedConditionalDepth = conditional.afterIf.depth;
            conditionals.pop_back();
        }
        Close();
    }

    // A class or interface opens its scope inside the one the parser is in.
    void EnterOwner(int start, bool isInterface) {
        if (owner.start != kNoOwner) {
            if (outerOwners.size() >= kMostOuterOwners) outerOwners.erase(outerOwners.begin());
            outerOwners.push_back(owner);
        }
        owner = {start, depth, isInterface};
    }
    // Its scope ends: the members that follow belong to the owner around it again.
    void LeaveOwner() {
        if (outerOwners.empty()) {
            owner = {};
            return;
        }
        owner = outerOwners.back();
        outerOwners.pop_back();
    }

    int NewEntry(int kind, std::string_view name) {
        OutlineEntry& entry = entries->emplace_back();
        entry.document = document;
        entry.line = line;
        entry.kind = kind;
        entry.name = name;
        return static_cast<int>(entries->size()) - 1;
    }

    // Step C: a declaration of `kind` named by the token [start, end).
    int MakeDeclaration(int kind, std::size_t start, std::size_t end) {
        int index = NewEntry(kind, text.substr(start, end - start));
        auto& entry = (*entries)[static_cast<std::size_t>(index)];
        entry.start = static_cast<int>(base + start);  // owners below refer to it by start
        int delimiter = At(end);
        switch (kind) {
            case kOutlineConst:
            case kOutlineGlobal:
            case kOutlineLocal:
            case kOutlineField: {
                std::size_t scanFrom = end + 1;
                if (delimiter == ':') {
                    int typeAt = static_cast<int>(end) + 1;
                    std::string_view typeWord = WordAround(text, typeAt);
                    if (!typeWord.empty()) entry.type = FoldCollectionType(core::ToLowerText(typeWord));
                    scanFrom = static_cast<std::size_t>(WordEndPosition(text, typeAt));
                } else if (delimiter == '#') {
                    entry.type = "Float";
                } else if (delimiter == '$') {
                    entry.type = "String";
                } else if (delimiter == '%') {
                    entry.type = "Int";
                } else if (delimiter == '?') {
                    entry.type = "Bool";
                } else if (delimiter == ',') {
                    commaKind = kind;
                }
                if (FindDeclarationComma(text, scanFrom)) commaKind = kind;
                commaBrackets = openBrackets;
                commaAngles = openAngles;
                break;
            }
            case kOutlineFunction:
                if (entry.name == "Main") hasMain = true;
                inFunction = true;
                break;
            case kOutlineMethod:
                inFunction = true;
                break;
            case kOutlineInterface:
            case kOutlineClass:
                EnterOwner(static_cast<int>(base + start), kind == kOutlineInterface);
                break;
            default:
                break;
        }
        return index;
    }

    // Step A for a token inside a remark; returns the entry it made or -1.
    int RemarkToken(Word word, std::size_t start, std::size_t end) {
        if (!lineStart) return -1;
        switch (word) {
            case Word::HashRem:
            case Word::HashIf:
                ++remarkDepth;
                Open();
                break;
            // The language ends a remark, like any "#If", at either word.
            case Word::HashEnd:
            case Word::HashEndIf:
                --remarkDepth;
                Close();
                if (remarkDepth <= 0) {
                    remarkDepth = 0;
                    lexical = Lexical::Code;
                    return NewEntry(kOutlineRemarkEnd, text.substr(start, end - start));
                }
                break;
            default:
                break;
        }
        return -1;
    }

    // Step B for a token in code; returns the entry it made or -1.
    int CodeToken(Word word, std::size_t start, std::size_t end) {
        int delimiter = At(end);
        if (inFunction && parenDepth == 1 && IsParameterName(start)) pendingKind = kOutlineLocal;
        if (pendingKind != 0) {
            int kind = pendingKind;
            pendingKind = 0;
            return MakeDeclaration(kind, start, end);
        }
        if (remarkDepth == 0) {
            switch (word) {
                case Word::Const:
                    pendingKind = kOutlineConst;
                    break;
                case Word::Function:
                    if (!afterEnd) pendingKind = kOutlineFunction;
                    break;
                case Word::Global:
                    pendingKind = kOutlineGlobal;
                    break;
                case Word::Local:
                    pendingKind = kOutlineLocal;
                    break;
                case Word::Class:
                case Word::Struct:
                case Word::Interface:
                    // "End Class" after an "End" that did not leave the scope (blocks
                    // in the body that did not balance) leaves it.
                    if (afterEnd) {
                        if (!endLeftOwner) LeaveOwner();
                    } else {
                        pendingKind = word == Word::Interface ? kOutlineInterface : kOutlineClass;
                    }
                    break;
                case Word::Method:
                    if (!afterEnd) pendingKind = kOutlineMethod;
                    break;
                case Word::Field:
                    pendingKind = kOutlineField;
                    break;
                default:
                    break;
            }
        }
        int made = -1;
        if (lineStart) {
            switch (word) {
                case Word::HashRem:
                    remarkDepth = 1;
                    made = NewEntry(kOutlineRemarkStart, text.substr(start, end - start));
                    lexical = Lexical::Remark;
                    Open();
                    break;
                case Word::HashIf:
                    OpenConditional();
                    break;
                case Word::HashElse:
                case Word::HashElseIf:
                    EnterNextBranch();
                    break;
                case Word::HashEnd:
                case Word::HashEndIf:
                    CloseConditional();
                    break;
                case Word::Extern:
                    if (owner.start != kNoOwner) {
                        externInClass = true;
                    } else {
                        externFlag = true;
                        externInClass = false;
                    }
                    break;
                case Word::Public:
                case Word::Private:
                    if (owner.start == kNoOwner) externFlag = false;
                    externInClass = false;
                    break;
                default:
                    break;
            }
        }
        if (word == Word::Lambda && (delimiter == '(' || delimiter == ':')) {
            Open();
        } else if (word == Word::Abstract && mayBeAbstract) {
            Close();
            mayBeAbstract = false;
        }
        if (statementStart) {
            mayBeAbstract = false;
            switch (word) {
                case Word::Function:
                case Word::Method:
                case Word::Operator: {
                    const bool bodiless = word != Word::Function && owner.isInterface;
                    if (!bodiless && !externFlag && !externInClass) {
                        Open();
                        mayBeAbstract = true;
                    }
                    break;
                }
                case Word::Class:
                case Word::Interface:
                case Word::While:
                case Word::Repeat:
                case Word::For:
                case Word::Select:
                case Word::Try:
                    Open();
                    break;
                case Word::If:
                    if (IsBlockIfLine(text, end)) Open();
                    break;
                case Word::Property:
                    // An extern property is a declaration only, like an extern method.
                    if (lineStart && !externFlag && !externInClass) {
                        Open();
                        mayBeAbstract = true;
                    }
                    break;
                case Word::Enum:
                case Word::Struct:
                    if (lineStart) {
                        Open();
                        mayBeAbstract = true;
                    }
                    break;
                case Word::EndIf:
                case Word::Wend:
                case Word::Until:
                case Word::Next:
                case Word::End:
                case Word::Forever:
                    Close();
                    break;
                default:
                    break;
            }
        }
        return made;
    }

    void Token(std::size_t start, std::size_t end) {
        std::string_view token = text.substr(start, end - start);
        Word word = RecogniseWord(token);
        tokenDelta = 0;
        closedConditionalDepth = kNoConditional;
        int made = -1;
        if (lexical == Lexical::Remark) {
            made = RemarkToken(word, start, end);
        } else if (lexical == Lexical::Code) {
            made = CodeToken(word, start, end);
        }
        // Step D.
        bool leftOwner = false;
        if (tokenDelta != 0) {
            if (tokenDelta < 0 && owner.start != kNoOwner) {
                if (closedConditionalDepth != kNoConditional) {
                    // A class opened inside the "#If" and still open stays open: it
                    // sits one block lower now, and so do the ones it is nested in.
                    if (owner.depth > closedConditionalDepth) --owner.depth;
                    for (OutlineOwner& outer : outerOwners)
                        if (outer.depth > closedConditionalDepth) --outer.depth;
                } else if (depth == owner.depth) {
                    LeaveOwner();
                    leftOwner = true;
                }
            }
            depth = std::max(depth + tokenDelta, 0);
        }
        // Step E.
        if (made >= 0) {
            auto& entry = (*entries)[static_cast<std::size_t>(made)];
            entry.ownerStart = owner.start;
            entry.depth = std::min(depth, kMostOutlineDepth);
            entry.start = static_cast<int>(base + start);
            entry.end = static_cast<int>(base + end);
        }
        afterEnd = At(end) == kBlank && (word == Word::End || word == Word::HashEnd);
        endLeftOwner = afterEnd && leftOwner;
        lineStart = false;
        statementStart = false;
    }

    void CommentMarker(std::size_t at) {
        std::string_view rest = text.substr(at);
        int kind = 0;
        std::string name;
        int length = 0;
        if (rest.starts_with("'?")) {
            kind = kOutlineMarkedComment;
            name = ReadSourceLine(text, at, 2, &length);
        } else if (StartsWithNoCase(rest, "'#Region")) {
            ++openRegions;
            ++fold.lineDelta;
            name = ReadSourceLine(text, at, 8, &length);
            if (!name.empty()) kind = kOutlineRegion;
        } else if (StartsWithNoCase(rest, "'#End")) {
            // A commented-out "#End" (the pair of a commented-out "#Rem") ends no block.
            if (openRegions > 0) {
                --openRegions;
                --fold.lineDelta;
            }
        } else if (rest.starts_with("'{")) {
            ++openBraces;
            ++fold.lineDelta;
        } else if (rest.starts_with("'}")) {
            if (openBraces > 0) {
                --openBraces;
                --fold.lineDelta;
            }
        }
        if (kind == 0) return;
        int index = NewEntry(kind, name);
        auto& entry = (*entries)[static_cast<std::size_t>(index)];
        entry.start = static_cast<int>(base + at);
        entry.end = static_cast<int>(base + at) + length;
        entry.depth = 0;
        entry.ownerStart = owner.start;
    }

    // Whether the token at `start`, in a parameter list, names a parameter: not a type
    // (after ":"), not a word after the type such as "Ptr", nothing inside a generic's
    // angles or an array's brackets.
    bool IsParameterName(std::size_t start) const {
        if (openBrackets != 1 || openAngles != 0) return false;
        const auto before = static_cast<unsigned char>(GetPreviousNonBlank(text, start));
        return before != ':' && !IsAsciiWordChar(before) && before < 0x80;
    }

    // Step F.
    void Delimiter(std::size_t i, int c) {
        switch (c) {
            case kEndOfText:
            case kCR:
            case kLF:
                if (lexical == Lexical::String || lexical == Lexical::Comment) lexical = Lexical::Code;
                afterEnd = false;
                pendingKind = 0;
                commaKind = 0;
                openBrackets = openAngles = 0;
                if (!(c == kLF && i > 0 && text[i - 1] == kCR)) {
                    EndFoldLine(fold);
                    ++line;
                    if (c != kEndOfText) LineStarted(c == kCR && At(i + 1) == kLF ? i + 2 : i + 1);
                }
                break;
            case '"':
                if (lexical == Lexical::Code) {
                    lexical = Lexical::String;
                } else if (lexical == Lexical::String) {
                    lexical = Lexical::Code;
                }
                break;
            case '\'':
                if (lexical != Lexical::String && remarkDepth == 0) {
                    lexical = Lexical::Comment;
                    CommentMarker(i);
                }
                break;
            case ',':
                if (commaKind != 0 && openBrackets == commaBrackets && openAngles == commaAngles) {
                    pendingKind = commaKind;
                    commaKind = 0;
                }
                break;
            case ';':
                afterEnd = false;
                statementStart = true;
                pendingKind = 0;
                commaKind = 0;
                if (lexical == Lexical::Code) openBrackets = openAngles = 0;
                break;
            case '(':
            case '[':
                if (lexical == Lexical::Code) ++openBrackets;
                break;
            case ')':
            case ']':
                if (lexical == Lexical::Code) --openBrackets;
                break;
            case '<':
                if (lexical == Lexical::Code && IsGenericAngle(text, i)) ++openAngles;
                break;
            case '>':
                if (lexical == Lexical::Code && openAngles > 0) --openAngles;
                break;
            default:
                break;
        }
    }

    // Step G.
    void EveryCharacter(int c) {
        switch (c) {
            case kBlank:
            case kTab:
                if (lineStart && seenNonBlank) {
                    lineStart = false;
                    statementStart = false;
                }
                break;
            case kCR:
            case kLF:
                lineStart = true;
                statementStart = true;
                seenNonBlank = false;
                inFunction = false;
                parenDepth = 0;
                mayBeAbstract = false;
                break;
            case '(':
                if (inFunction) ++parenDepth;
                break;
            case ')':
                if (inFunction) --parenDepth;
                break;
            default:
                seenNonBlank = true;
                break;
        }
    }

    void Run(std::size_t from = 0) {
        bool inToken = false;
        std::size_t tokenStart = 0;
        for (std::size_t i = from;; ++i) {
            int c = At(i);
            bool tokenChar = c != kEndOfText && (IsAsciiWordChar(static_cast<unsigned char>(c)) ||
                                                 c >= 0x80 || (c == '#' && !inToken));
            if (tokenChar) {
                if (!inToken) {
                    inToken = true;
                    tokenStart = i;
                }
            } else {
                if (inToken) {
                    inToken = false;
                    Token(tokenStart, i);
                }
                Delimiter(i, c);
                if (stopped) break;
            }
            EveryCharacter(c);
            if (c == kEndOfText) break;
        }
    }
};

int MoveOldStart(const OutlineEdit& edit, int start) {
    return MoveEditedPosition(edit, start);
}

// What the indexes over the entries hold of the new entry is the old one's moved by
// the edit: its kind, name, type and start (the owner is looked at apart).
bool IsSameIndexedEntry(const OutlineEdit& edit, const OutlineEntry& old, const OutlineEntry& now) {
    return old.kind == now.kind && MoveEditedPosition(edit, old.start) == now.start && old.name == now.name &&
           old.type == now.type;
}

bool SameOwner(const OutlineEdit& edit, const OutlineOwner& old, const OutlineOwner& now) {
    return MoveOldStart(edit, old.start) == now.start && old.depth == now.depth &&
           old.isInterface == now.isInterface;
}

bool SameBlock(const OutlineEdit& edit, const OutlineBranchState& old, const OutlineBranchState& now) {
    return old.depth == now.depth && old.foldLevel == now.foldLevel && old.openRegions == now.openRegions &&
           old.openBraces == now.openBraces && SameOwner(edit, old.owner, now.owner) &&
           std::equal(old.outerOwners.begin(), old.outerOwners.end(), now.outerOwners.begin(),
                      now.outerOwners.end(),
                      [&](const OutlineOwner& a, const OutlineOwner& b) { return SameOwner(edit, a, b); }) &&
           old.externFlag == now.externFlag && old.externInClass == now.externInClass;
}

bool Parser::MatchesOld(const OutlineCheckpoint& checkpoint) const {
    if (!SameBlock(edit, checkpoint.block, BlockState()) || checkpoint.remarkDepth != remarkDepth ||
        checkpoint.inRemark != (lexical == Lexical::Remark) ||
        checkpoint.conditionals.size() != conditionals.size())
        return false;
    for (std::size_t i = 0; i < conditionals.size(); ++i) {
        const Conditional& before = checkpoint.conditionals[i];
        const Conditional& after = conditionals[i];
        if (before.inLaterBranch != after.inLaterBranch || !SameBlock(edit, before.afterIf, after.afterIf) ||
            !SameBlock(edit, before.firstBranchEnd, after.firstBranchEnd))
            return false;
    }
    return true;
}

void MoveOldBlock(const OutlineEdit& edit, OutlineBranchState& block) {
    block.owner.start = MoveOldStart(edit, block.owner.start);
    for (OutlineOwner& outer : block.outerOwners) outer.start = MoveOldStart(edit, outer.start);
}

// Lines as the parser counts them: CR, LF and CR LF each end one, the last line
// counts even when empty.
std::size_t CountLines(std::string_view text) {
    std::size_t lines = 1;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        const char c = *at++;
        if (c == kLF || (c == kCR && (at == end || *at != kLF))) ++lines;
    }
    return lines;
}

}  // namespace

bool ParseSourceOutlineInto(std::string_view text, int document, const FoldOptions& options,
                            OutlineEntryList& list, FoldLevelList& foldLevels,
                            OutlineCheckpoints* checkpoints, const std::atomic<bool>* cancel) {
    ForgetOutlineEntries(list, document);
    Parser parser;
    parser.text = text;
    parser.document = document;
    parser.entries = &list;
    parser.fold.options = options;
    parser.fold.levels = std::move(foldLevels);
    parser.fold.levels.clear();
    // Sized once up front: growing a large list moves every entry into a block twice
    // the size while the old one is still held, which made the list the peak of a
    // large document's open. Declarations rarely outnumber lines; capacity never used
    // is never touched, so a large block that stays partly empty costs no memory.
    const std::size_t lines = CountLines(text);
    // The list may hold the entries of many documents: it grows by half at least, or
    // each document's parse would move all the others' entries again.
    if (list.capacity() - list.size() < lines)
        list.reserve(std::max(list.size() + lines, list.capacity() + list.capacity() / 2));
    parser.fold.levels.reserve(lines);
    if (checkpoints) {
        checkpoints->list.clear();
        checkpoints->list.reserve(lines / kOutlineCheckpointLines + 1);
        checkpoints->list.push_back(parser.Checkpoint(0));
        checkpoints->textLength = text.size();
        checkpoints->options = options;
        parser.taken = &checkpoints->list;
        parser.cancel = cancel;
    }
    parser.Run();
    if (checkpoints) checkpoints->lineCount = static_cast<int>(parser.fold.levels.size());
    foldLevels = std::move(parser.fold.levels);
    return parser.hasMain;
}

int MoveEditedPosition(const OutlineEdit& edit, int position) {
    if (position == kNoOwner || position < edit.start) return position;
    if (position >= edit.end - edit.delta) return position + edit.delta;
    return kEditedAway;
}

void NoteOutlineInsertion(OutlineEdit& edit, int position, int length) {
    if (!HasOutlineEdit(edit)) {
        edit = {position, position + length, length};
        return;
    }
    edit.end = position <= edit.end ? edit.end + length : position + length;
    edit.start = std::min(edit.start, position);
    edit.delta += length;
}

void NoteOutlineDeletion(OutlineEdit& edit, int position, int length) {
    if (!HasOutlineEdit(edit)) {
        edit = {position, position, -length};
        return;
    }
    edit.end = position + length <= edit.end ? edit.end - length : position;
    edit.start = std::min(edit.start, position);
    edit.delta -= length;
}

bool StartOutlineReparse(OutlineReparse& reparse, const OutlineCheckpoints& checkpoints,
                         const OutlineEdit& edit, std::size_t textLength, const FoldOptions& options) {
    reparse = OutlineReparse{};
    if (!HasOutlineEdit(edit) || checkpoints.list.empty() || options.foldMinimum ||
        checkpoints.options.foldMinimum || checkpoints.options.foldMinLines != options.foldMinLines)
        return false;
    const auto oldLength = static_cast<long long>(checkpoints.textLength);
    if (oldLength + edit.delta != static_cast<long long>(textLength) ||
        edit.end > static_cast<long long>(textLength) || edit.end - edit.delta > oldLength ||
        edit.start > edit.end)
        return false;
    // The line before the edit's first byte may end differently ("\r" then "\n"):
    // the parse starts at a line that begins before it.
    const auto& list = checkpoints.list;
    const auto before = std::partition_point(
        list.begin(), list.end(),
        [&](const OutlineCheckpoint& checkpoint) { return checkpoint.position < edit.start; });
    reparse.restartIndex = before == list.begin() ? 0 : static_cast<std::size_t>(before - list.begin()) - 1;
    reparse.nextOld = reparse.restartIndex + 1;
    reparse.resume = list[reparse.restartIndex];
    reparse.edit = edit;
    reparse.active = true;
    return true;
}

bool StepOutlineReparse(OutlineReparse& reparse, std::string_view text, int document,
                        const OutlineCheckpoints& checkpoints, std::size_t bytes, std::size_t textBase) {
    if (!reparse.active || reparse.finished) return reparse.finished;
    // A reparse that goes on past its first checkpoints may well go to the end (a block
    // opened and never closed): room for the rest of the text's lines is made while its
    // lists are short, where growing them later would copy them whole in one step.
    constexpr std::size_t kCheckpointsBeforeRoom = 2;
    if (reparse.checkpoints.size() >= kCheckpointsBeforeRoom && !reparse.roomMade) {
        const int restartLine = checkpoints.list[reparse.restartIndex].line;
        const auto lines =
            static_cast<std::size_t>(checkpoints.list.back().line + kOutlineCheckpointLines - restartLine);
        reparse.entries.reserve(lines);
        reparse.foldLevels.reserve(lines);
        reparse.roomMade = true;
    }
    Parser parser;
    parser.text = text;
    parser.base = textBase;
    parser.document = document;
    parser.entries = &reparse.entries;
    parser.fold.options = checkpoints.options;
    parser.fold.levels = std::move(reparse.foldLevels);
    parser.LoadCheckpoint(reparse.resume);
    parser.taken = &reparse.checkpoints;
    parser.lastCheckpointLine = reparse.checkpoints.empty() ? checkpoints.list[reparse.restartIndex].line
                                                            : reparse.checkpoints.back().line;
    parser.old = &checkpoints.list;
    parser.nextOld = &reparse.nextOld;
    parser.edit = reparse.edit;
    const auto from = static_cast<std::size_t>(reparse.resume.position) - textBase;
    parser.pauseAt =
        bytes >= text.size() - std::min(from, text.size()) ? std::string_view::npos : from + bytes;
    parser.Run(from);
    reparse.foldLevels = std::move(parser.fold.levels);
    if (parser.joined) {
        reparse.stopIndex = reparse.nextOld;
        reparse.finished = true;
    } else if (parser.stopped) {
        reparse.resume = parser.Checkpoint(parser.stopPosition);
    } else {
        reparse.stopIndex = checkpoints.list.size();
        reparse.finished = true;
    }
    return reparse.finished;
}

namespace {

enum SettleStage : int {
    kSettleLocate = 0,
    kSettleFront = 1,  // the replaced entries that stayed, from the first on
    kSettleBack = 2,   // and from the last back
    kSettleRemoved = 3,
    kSettleGather = 4,
};
static_assert(kOutlineSettleReady == kSettleGather + 1);
// Replaced and new entries above which the document's list is gathered anew: below,
// putting them in place in the list costs less than copying the others.
constexpr std::size_t kGatherSpanEntries = 32 * 1024;

std::size_t FindDocumentFirst(const OutlineEntryList& list, int document) {
    std::size_t first = 0;
    while (first < list.size() && list[first].document != document) ++first;
    return first;
}

// The document's entries, which are together and in text order.
std::size_t CountDocumentEntries(const OutlineEntryList& list, std::size_t first, int document) {
    const auto begin = list.begin() + static_cast<std::ptrdiff_t>(first);
    return static_cast<std::size_t>(
        std::partition_point(begin, list.end(),
                             [document](const OutlineEntry& e) { return e.document == document; }) -
        begin);
}

// How many lines the reparsed ones grew by, for the old entries after them (none when
// it went to the end).
int GatheredLineDelta(const OutlineReparse& reparse, const OutlineCheckpoints& checkpoints) {
    const auto& old = checkpoints.list;
    if (reparse.stopIndex >= old.size()) return 0;
    return old[reparse.restartIndex].line + static_cast<int>(reparse.foldLevels.size()) -
           old[reparse.stopIndex].line;
}

void LocateReplacedEntries(OutlineReparse& reparse, int document, const OutlineEntryList& list,
                           const OutlineCheckpoints& checkpoints, std::size_t first) {
    OutlineSettle& settle = reparse.settle;
    const auto& old = checkpoints.list;
    const int restartPosition = old[reparse.restartIndex].position;
    const int stopPosition =
        reparse.stopIndex >= old.size() ? std::numeric_limits<int>::max() : old[reparse.stopIndex].position;
    settle.oldCount = CountDocumentEntries(list, first, document);
    const auto begin = list.begin() + static_cast<std::ptrdiff_t>(first);
    const auto end = begin + static_cast<std::ptrdiff_t>(settle.oldCount);
    auto before = [](int position) {
        return [position](const OutlineEntry& e) { return e.start < position; };
    };
    const auto from = std::partition_point(begin, end, before(restartPosition));
    settle.from = static_cast<std::size_t>(from - begin);
    settle.to = static_cast<std::size_t>(std::partition_point(from, end, before(stopPosition)) - begin);
    settle.stage = kSettleFront;
    settle.next = 0;
}

// Compares the replaced entries with the new ones from the first (or the last) on
// while they stay; false when `work` ran out first.
bool CompareReplacedEntries(OutlineReparse& reparse, const OutlineEntryList& list, std::size_t first,
                            std::size_t& work) {
    OutlineSettle& settle = reparse.settle;
    const OutlineEntryList& found = reparse.entries;
    const std::size_t replaced = settle.to - settle.from;
    const bool back = settle.stage == kSettleBack;
    const std::size_t common = std::min(replaced, found.size()) - (back ? settle.prefix : 0);
    for (; settle.next < common; ++settle.next) {
        if (work == 0) return false;
        --work;
        const std::size_t oldAt =
            back ? first + settle.to - 1 - settle.next : first + settle.from + settle.next;
        const OutlineEntry& old = list[oldAt];
        const OutlineEntry& now = back ? found[found.size() - 1 - settle.next] : found[settle.next];
        if (!IsSameIndexedEntry(reparse.edit, old, now)) break;
        settle.ownersChanged =
            settle.ownersChanged || MoveEditedPosition(reparse.edit, old.ownerStart) != now.ownerStart;
        settle.linesKept = settle.linesKept && old.line == now.line;
    }
    return true;
}

// An old entry after the reparsed lines, moved by the edit and the lines it added.
void MoveEntryAfterEdit(OutlineEntry& entry, const OutlineEdit& edit, int lineDelta) {
    entry.start += edit.delta;
    entry.end += edit.delta;
    entry.line += lineDelta;
    entry.ownerStart = MoveOldStart(edit, entry.ownerStart);
}

bool IsMainEntry(const OutlineEntry& entry) {
    return entry.kind == kOutlineFunction && entry.name == "Main";
}

// Takes the next entry of the document's new list in: an old one before the reparsed
// lines, a new one, or an old one after them moved by the edit.
void GatherEntry(OutlineReparse& reparse, const OutlineEntryList& list, std::size_t first, int lineDelta) {
    OutlineSettle& settle = reparse.settle;
    const std::size_t at = settle.next;
    if (at < settle.from) {
        settle.entries.push_back(list[first + at]);
    } else if (at < settle.from + reparse.entries.size()) {
        settle.entries.push_back(std::move(reparse.entries[at - settle.from]));
    } else {
        OutlineEntry entry = list[first + settle.to + (at - settle.from - reparse.entries.size())];
        MoveEntryAfterEdit(entry, reparse.edit, lineDelta);
        settle.entries.push_back(std::move(entry));
    }
    settle.hasMain = settle.hasMain || IsMainEntry(settle.entries.back());
    ++settle.next;
}

// The only document's gathered list is put in place whole; else its entries are
// replaced.
void PutGatheredEntries(OutlineSettle& settle, OutlineEntryList& list, std::size_t first) {
    if (settle.oldCount == list.size()) {
        list.swap(settle.entries);
        return;
    }
    const auto at = list.begin() + static_cast<std::ptrdiff_t>(first);
    list.erase(at, at + static_cast<std::ptrdiff_t>(settle.oldCount));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(first),
                std::make_move_iterator(settle.entries.begin()),
                std::make_move_iterator(settle.entries.end()));
}

// The new entries take the replaced ones' place in the list, and the document's
// entries after them move with the edit.
void PutSplicedEntries(OutlineReparse& reparse, OutlineEntryList& list, std::size_t first, int lineDelta) {
    const OutlineSettle& settle = reparse.settle;
    const auto from = list.begin() + static_cast<std::ptrdiff_t>(first + settle.from);
    const auto to = list.begin() + static_cast<std::ptrdiff_t>(first + settle.to);
    std::size_t after = first + settle.to;
    if (settle.to - settle.from == reparse.entries.size()) {
        std::move(reparse.entries.begin(), reparse.entries.end(), from);
    } else {
        list.erase(from, to);
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(first + settle.from),
                    std::make_move_iterator(reparse.entries.begin()),
                    std::make_move_iterator(reparse.entries.end()));
        after = first + settle.from + reparse.entries.size();
    }
    for (std::size_t i = after;
         i < first + settle.oldCount - (settle.to - settle.from) + reparse.entries.size(); ++i) {
        MoveEntryAfterEdit(list[i], reparse.edit, lineDelta);
    }
}

bool HasMainEntry(const OutlineEntryList& list, std::size_t first, int document) {
    for (std::size_t i = first; i < list.size() && list[i].document == document; ++i)
        if (IsMainEntry(list[i])) return true;
    return false;
}

}  // namespace

bool StepOutlineSplice(OutlineReparse& reparse, int document, const OutlineEntryList& list,
                       const OutlineCheckpoints& checkpoints, std::size_t work) {
    if (!reparse.active || !reparse.finished) return false;
    OutlineSettle& settle = reparse.settle;
    const std::size_t first = FindDocumentFirst(list, document);
    if (settle.stage == kSettleLocate) LocateReplacedEntries(reparse, document, list, checkpoints, first);
    const std::size_t replaced = settle.to - settle.from;
    if (settle.stage == kSettleFront) {
        if (!CompareReplacedEntries(reparse, list, first, work)) return false;
        settle.prefix = settle.next;
        settle.onlyMoved =
            replaced == reparse.entries.size() && settle.prefix == replaced && !settle.ownersChanged;
        settle.stage = settle.onlyMoved ? kSettleRemoved : kSettleBack;
        settle.next = 0;
    }
    if (settle.stage == kSettleBack) {
        if (!CompareReplacedEntries(reparse, list, first, work)) return false;
        settle.suffix = settle.next;
        settle.stage = kSettleRemoved;
        settle.next = 0;
    }
    if (settle.stage == kSettleRemoved) {
        const std::size_t removedFirst = first + settle.from + settle.prefix;
        const std::size_t removedCount = replaced - settle.prefix - settle.suffix;
        if (settle.removed.empty()) settle.removed.reserve(removedCount);
        for (; settle.next < removedCount; ++settle.next, --work) {
            if (work == 0) return false;
            settle.removed.push_back(list[removedFirst + settle.next]);
        }
        settle.stage =
            replaced + reparse.entries.size() > kGatherSpanEntries ? kSettleGather : kOutlineSettleReady;
        settle.next = 0;
    }
    if (settle.stage == kSettleGather) {
        settle.gathered = true;
        const std::size_t total = settle.oldCount - replaced + reparse.entries.size();
        // Room for the entries later edits add: the list is put in place as it is.
        if (settle.next == 0) settle.entries.reserve(total + total / kGrowthDivisor);
        const int lineDelta = GatheredLineDelta(reparse, checkpoints);
        for (; settle.next < total; --work) {
            if (work == 0) return false;
            GatherEntry(reparse, list, first, lineDelta);
        }
        OutlineEntryList().swap(reparse.entries);
        settle.stage = kOutlineSettleReady;
    }
    return true;
}

OutlineSplice FinishOutlineReparse(OutlineReparse& reparse, int document, OutlineEntryList& list,
                                   FoldLevelList& foldLevels, OutlineCheckpoints& checkpoints) {
    while (reparse.finished && !StepOutlineSplice(reparse, document, list, checkpoints,
                                                  std::numeric_limits<std::size_t>::max())) {
    }
    const OutlineEdit edit = reparse.edit;
    OutlineSettle& settle = reparse.settle;
    auto& old = checkpoints.list;
    const OutlineCheckpoint& restart = old[reparse.restartIndex];
    const bool toEnd = reparse.stopIndex >= old.size();
    OutlineSplice splice;
    splice.firstLine = restart.line;
    splice.oldEndLine = toEnd ? checkpoints.lineCount : old[reparse.stopIndex].line;
    splice.newEndLine = restart.line + static_cast<int>(reparse.foldLevels.size());
    const int lineDelta = splice.newEndLine - splice.oldEndLine;

    const std::size_t first = FindDocumentFirst(list, document);
    const std::size_t spanCount = settle.gathered
                                      ? settle.entries.size() - (settle.oldCount - (settle.to - settle.from))
                                      : reparse.entries.size();
    splice.onlyMoved = settle.onlyMoved;
    splice.entryLinesKept = settle.onlyMoved && settle.linesKept && lineDelta == 0;
    splice.documentFirst = first;
    splice.spanFirst = settle.from;
    splice.spanCount = spanCount;
    if (settle.onlyMoved) {
        splice.firstChanged = settle.from;
    } else {
        splice.firstChanged = settle.from + settle.prefix;
        splice.removed = std::move(settle.removed);
        splice.addedCount = spanCount - settle.prefix - settle.suffix;
        splice.ownersChanged = settle.ownersChanged;
    }
    if (settle.gathered)
        PutGatheredEntries(settle, list, first);
    else
        PutSplicedEntries(reparse, list, first, lineDelta);

    splice.hasMain = settle.gathered ? settle.hasMain : HasMainEntry(list, first, document);

    if (!foldLevels.empty()) {
        const auto firstLine = foldLevels.begin() + splice.firstLine;
        if (splice.oldEndLine - splice.firstLine == static_cast<int>(reparse.foldLevels.size())) {
            std::copy(reparse.foldLevels.begin(), reparse.foldLevels.end(), firstLine);
        } else {
            foldLevels.erase(firstLine, foldLevels.begin() + splice.oldEndLine);
            MakeRoom(foldLevels, reparse.foldLevels.size());
            foldLevels.insert(foldLevels.begin() + splice.firstLine, reparse.foldLevels.begin(),
                              reparse.foldLevels.end());
        }
    }
    splice.foldLevels = std::move(reparse.foldLevels);
    checkpoints.lineCount += lineDelta;

    const auto kept = old.begin() + static_cast<std::ptrdiff_t>(reparse.restartIndex) + 1;
    const auto dropped = old.begin() + static_cast<std::ptrdiff_t>(std::min(reparse.stopIndex, old.size()));
    const auto insertAt = old.erase(kept, dropped);
    const auto moved = old.insert(insertAt, std::make_move_iterator(reparse.checkpoints.begin()),
                                  std::make_move_iterator(reparse.checkpoints.end())) +
                       static_cast<std::ptrdiff_t>(reparse.checkpoints.size());
    for (auto checkpoint = moved; checkpoint != old.end(); ++checkpoint) {
        checkpoint->line += lineDelta;
        checkpoint->position += edit.delta;
        MoveOldBlock(edit, checkpoint->block);
        for (auto& conditional : checkpoint->conditionals) {
            MoveOldBlock(edit, conditional.afterIf);
            MoveOldBlock(edit, conditional.firstBranchEnd);
        }
    }
    checkpoints.textLength =
        static_cast<std::size_t>(static_cast<long long>(checkpoints.textLength) + edit.delta);
    reparse = OutlineReparse{};
    return splice;
}

bool ReparseSourceOutline(std::string_view text, int document, const FoldOptions& options,
                          const OutlineEdit& edit, OutlineEntryList& list, FoldLevelList& foldLevels,
                          OutlineCheckpoints& checkpoints, OutlineSplice* splice) {
    OutlineReparse reparse;
    if (!StartOutlineReparse(reparse, checkpoints, edit, text.size(), options)) return false;
    while (!StepOutlineReparse(reparse, text, document, checkpoints, text.size())) {
    }
    const OutlineSplice done = FinishOutlineReparse(reparse, document, list, foldLevels, checkpoints);
    if (splice) *splice = done;
    return true;
}

OutlineParse ParseSourceOutline(std::string_view text, int document, const FoldOptions& options) {
    OutlineParse parse;
    parse.hasMain = ParseSourceOutlineInto(text, document, options, parse.entries, parse.foldLevels);
    return parse;
}

bool IsBlockIfLine(std::string_view text, std::size_t afterWord) {
    bool inString = false;
    bool needOperand = true;
    bool sawThen = false;
    int brackets = 0;
    // Once the condition is complete (or ended by "Then"), what begins an operand begins
    // a statement instead. Inside brackets the condition goes on, whatever stands there.
    auto statementFollows = [&]() { return brackets == 0 && (sawThen || !needOperand); };
    auto operand = [&]() {
        if (statementFollows()) return false;
        needOperand = false;
        return true;
    };
    std::size_t i = afterWord;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (IsLineEnd(c)) break;
        if (inString) {
            if (c == '"') inString = false;
            ++i;
            continue;
        }
        if (IsAsciiWordChar(c)) {
            std::size_t end = i;
            while (end < text.size() && IsAsciiWordChar(static_cast<unsigned char>(text[end]))) ++end;
            std::string_view word = text.substr(i, end - i);
            i = end;
            switch (ClassifyConditionWord(word)) {
                case ConditionWord::Operator:
                    needOperand = true;
                    break;
                case ConditionWord::Then:
                    sawThen = true;
                    break;
                case ConditionWord::Introducer:
                    // "If missing New Warning()", "If p Local q:Int Ptr = p": a statement.
                    if (statementFollows()) return false;
                    needOperand = true;
                    break;
                case ConditionWord::TypeSuffix:
                    if (!needOperand && !sawThen) break;  // "Int Ptr": the type goes on
                    if (!operand()) return false;
                    break;
                case ConditionWord::Operand:
                    if (!operand()) return false;
                    break;
            }
            continue;
        }
        switch (c) {
            case kBlank:
            case kTab:
                break;
            case '"':
                // A quoted string is an operand like a word or a number.
                if (!operand()) return false;
                inString = true;
                break;
            case '\'':
                return true;
            case '(':
            case '[':
                ++brackets;
                needOperand = true;
                break;
            case ')':
            case ']':
                brackets = std::max(brackets - 1, 0);
                if (brackets == 0) needOperand = false;
                break;
            default:
                needOperand = true;
                break;
        }
        ++i;
    }
    return true;
}

bool FindDeclarationComma(std::string_view text, std::size_t position) {
    bool inString = false;
    int brackets = 0;
    int angles = 0;
    for (std::size_t i = position; i < text.size(); ++i) {
        char c = text[i];
        if (IsLineEnd(static_cast<unsigned char>(c))) return false;
        if (inString) {
            if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '\'':
            case ';':
                return false;
            case '"':
                inString = true;
                break;
            case '(':
            case '[':
                ++brackets;
                break;
            case ')':
            case ']':
                // The list ends with the brackets it stands in (a parameter list).
                if (brackets == 0) return false;
                --brackets;
                break;
            case '<':
                if (IsGenericAngle(text, i)) ++angles;
                break;
            case '>':
                if (angles > 0) --angles;
                break;
            case ',':
                if (brackets == 0 && angles == 0) return true;
                break;
            default:
                break;
        }
    }
    return false;
}

std::string ReadSourceLine(std::string_view text, std::size_t position, int skip, int* byteLength) {
    std::size_t end = position;
    while (end < text.size() && !IsLineEnd(static_cast<unsigned char>(text[end]))) ++end;
    *byteLength = static_cast<int>(end - position);
    std::size_t from = position;
    for (int n = 0; n < skip && from < end; ++n) {
        int length = 1;
        DecodeUtf8At(text, from, &length);
        from += static_cast<std::size_t>(length);
    }
    if (from > end) from = end;
    std::size_t to = end;
    while (from < to && text[from] == kBlank) ++from;
    while (to > from && text[to - 1] == kBlank) --to;
    return std::string(text.substr(from, to - from));
}

char GetPreviousNonBlank(std::string_view text, std::size_t position) {
    for (std::size_t i = std::min(position, text.size()); i > 0; --i) {
        char c = text[i - 1];
        if (c != kBlank && c != kTab && c != kCR && c != kLF) return c;
    }
    return 0;
}

void ForgetOutlineEntries(OutlineEntryList& list, int document) {
    std::erase_if(list, [document](const OutlineEntry& entry) { return entry.document == document; });
}

void ReplaceOutlineEntries(OutlineEntryList& list, int document, OutlineEntryList entries, std::size_t room) {
    ForgetOutlineEntries(list, document);
    room = std::min(room, entries.size());
    const std::size_t others = list.size();
    const std::size_t own = entries.size() - room;
    if (others > own) {
        list.insert(list.end(), std::make_move_iterator(entries.begin() + static_cast<std::ptrdiff_t>(room)),
                    std::make_move_iterator(entries.end()));
        return;
    }
    // The new entries keep their storage and place: the others, fewer, move into the room
    // before them, made to fit first when there are more or fewer of them than it holds.
    const auto roomStart = entries.begin();
    if (room > others)
        entries.erase(roomStart, roomStart + static_cast<std::ptrdiff_t>(room - others));
    else if (room < others)
        entries.insert(roomStart, others - room, OutlineEntry{});
    std::move(list.begin(), list.end(), entries.begin());
    list = std::move(entries);
}

bool RecordOpenRemark(OutlineEntryList& list, int document, int remarkStart) {
    std::size_t insertAt = list.size();
    bool seenDocument = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const auto& entry = list[i];
        if (entry.document != document) continue;
        if (!seenDocument) {
            seenDocument = true;
            insertAt = i;  // before the document's first entry when none starts earlier
        }
        if (entry.start >= remarkStart) {
            if (entry.start == remarkStart && entry.kind == kOutlineRemarkStart) return false;
            break;
        }
        insertAt = i + 1;
    }
    OutlineEntry entry;
    entry.document = document;
    entry.start = remarkStart;
    entry.end = remarkStart + 4;
    entry.kind = kOutlineRemarkStart;
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(entry));
    return true;
}

const OutlineEntry* FindOwnerEntry(const OutlineEntryList& list, const OutlineEntry& entry) {
    if (entry.ownerStart == kNoOwner) return nullptr;
    for (const auto& candidate : list) {
        if (candidate.document == entry.document && candidate.start == entry.ownerStart &&
            (candidate.kind == kOutlineClass || candidate.kind == kOutlineInterface)) {
            return &candidate;
        }
    }
    return nullptr;
}

}  // namespace editor

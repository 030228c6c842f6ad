#include "logic/search_text.h"

#include <cstring>

#include "logic/source_text.h"
#include "logic/text_helpers.h"

namespace editor {
namespace {

enum class CharClass { Blank, LineEnd, Word, Punctuation };

constexpr char32_t kLastBlankCode = 0x20;
constexpr unsigned char kFirstNonAscii = 0x80;

CharClass ClassOf(char32_t cp) {
    if (cp == static_cast<char32_t>(kCR) || cp == static_cast<char32_t>(kLF)) return CharClass::LineEnd;
    if (cp <= kLastBlankCode) return CharClass::Blank;
    return IsWordCodePoint(cp) ? CharClass::Word : CharClass::Punctuation;
}

CharClass ClassAt(std::string_view text, std::size_t pos) {
    int length = 0;
    return ClassOf(DecodeUtf8At(text, pos, &length));
}

CharClass ClassBefore(std::string_view text, std::size_t pos) {
    int length = 0;
    return ClassOf(DecodeUtf8Before(text, pos, &length));
}

// Compares the text from `pos` with the lower-cased pattern, folding each character of
// the text exactly as core::ToLowerText folds it (the pattern was folded by it).
std::optional<std::size_t> MatchFoldedAt(std::string_view text, std::size_t pos, std::string_view folded,
                                         std::size_t limit) {
    std::size_t i = pos;
    std::size_t j = 0;
    while (j < folded.size()) {
        if (i >= limit) return std::nullopt;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < kFirstNonAscii) {
            if (LowerAscii(c) != static_cast<unsigned char>(folded[j])) return std::nullopt;
            ++i;
            ++j;
            continue;
        }
        std::size_t next = i;
        const char32_t cp = core::DecodeUtf8(text, next);
        if (next > limit) return std::nullopt;
        const char32_t lower = core::LowerCodePoint(cp);
        std::string_view bytes = text.substr(i, next - i);
        std::string encoded;
        if (lower != cp) {
            core::AppendUtf8(encoded, lower);
            bytes = encoded;
        }
        if (folded.substr(j, bytes.size()) != bytes) return std::nullopt;
        i = next;
        j += bytes.size();
    }
    return i;
}

// A quick look at a byte before comparing a whole match from it, when case is ignored:
// folding keeps byte lengths, so an ASCII start folds only from ASCII, and a character
// beyond ASCII only from another one.
bool MayStartFoldedMatch(unsigned char c, unsigned char first) {
    if (first < kFirstNonAscii) return LowerAscii(c) == first;
    if (IsUtf8Continuation(first)) return c == first;
    return c >= kFirstNonAscii && !IsUtf8Continuation(c);
}

bool IsAcceptedMatch(std::string_view text, const SearchPattern& pattern, std::size_t start,
                     std::size_t end) {
    if (end <= start) return false;  // an empty match would never move a search on
    if (!IsCharacterStart(text, start) || !IsCharacterStart(text, end)) return false;
    return !pattern.options.wholeWord || IsWholeWordMatch(text, start, end);
}

}  // namespace

SearchPattern PrepareSearchPattern(std::string_view findText, const FindOptions& options) {
    return SearchPattern{options.matchCase ? std::string(findText) : core::ToLowerText(findText), options};
}

bool IsCharacterStart(std::string_view text, std::size_t pos) {
    if (pos == 0 || pos >= text.size()) return true;
    if (!IsUtf8Continuation(static_cast<unsigned char>(text[pos]))) return true;
    constexpr std::size_t kMaxContinuationBytes = 3;
    for (std::size_t back = 1; back <= kMaxContinuationBytes && back <= pos; ++back) {
        const std::size_t lead = pos - back;
        if (IsUtf8Continuation(static_cast<unsigned char>(text[lead]))) continue;
        int length = 0;
        DecodeUtf8At(text, lead, &length);
        return lead + static_cast<std::size_t>(length) <= pos;
    }
    return true;  // a run of stray continuation bytes: each is a character
}

std::size_t NextCharacterStart(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return text.size();
    int length = 0;
    DecodeUtf8At(text, pos, &length);
    return pos + static_cast<std::size_t>(length);
}

bool IsWholeWordMatch(std::string_view text, std::size_t start, std::size_t end) {
    if (end <= start || end > text.size()) return false;
    const bool startsWord = start == 0 || ClassBefore(text, start) != ClassAt(text, start);
    const bool endsWord = end == text.size() || ClassBefore(text, end) != ClassAt(text, end);
    return startsWord && endsWord;
}

std::optional<std::size_t> MatchPatternAt(std::string_view text, std::size_t start,
                                          const SearchPattern& pattern, std::size_t limit) {
    if (limit > text.size()) limit = text.size();
    if (pattern.text.empty() || start >= limit) return std::nullopt;
    std::optional<std::size_t> end;
    if (pattern.options.matchCase) {
        if (limit - start >= pattern.text.size() &&
            std::memcmp(text.data() + start, pattern.text.data(), pattern.text.size()) == 0)
            end = start + pattern.text.size();
    } else {
        end = MatchFoldedAt(text, start, pattern.text, limit);
    }
    if (!end || !IsAcceptedMatch(text, pattern, start, *end)) return std::nullopt;
    return end;
}

std::optional<TextMatch> FindMatchForward(std::string_view text, const SearchPattern& pattern,
                                          std::size_t from, std::size_t limit) {
    if (limit > text.size()) limit = text.size();
    const std::size_t length = pattern.text.size();
    if (length == 0 || from >= limit || limit - from < length) return std::nullopt;
    if (pattern.options.matchCase) {
        const std::string_view window = text.substr(0, limit);
        for (std::size_t at = window.find(pattern.text, from); at != std::string_view::npos;
             at = window.find(pattern.text, at + 1)) {
            if (IsAcceptedMatch(text, pattern, at, at + length)) return TextMatch{at, at + length};
        }
        return std::nullopt;
    }
    const unsigned char first = static_cast<unsigned char>(pattern.text[0]);
    // Folding keeps byte lengths, so no match begins closer to the limit than this.
    const std::size_t lastStart = limit - length;
    for (std::size_t at = from; at <= lastStart; ++at) {
        if (!MayStartFoldedMatch(static_cast<unsigned char>(text[at]), first)) continue;
        if (auto end = MatchPatternAt(text, at, pattern, limit)) return TextMatch{at, *end};
    }
    return std::nullopt;
}

std::optional<TextMatch> FindMatchBackward(std::string_view text, const SearchPattern& pattern,
                                           std::size_t before) {
    const std::size_t length = pattern.text.size();
    if (before > text.size()) before = text.size();
    if (length == 0 || before == 0 || text.size() < length) return std::nullopt;
    std::size_t at = before - 1;
    if (at > text.size() - length) at = text.size() - length;
    const unsigned char first = static_cast<unsigned char>(pattern.text[0]);
    const bool matchCase = pattern.options.matchCase;
    for (;; --at) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        if (matchCase ? c == first : MayStartFoldedMatch(c, first)) {
            if (auto end = MatchPatternAt(text, at, pattern, text.size())) return TextMatch{at, *end};
        }
        if (at == 0) return std::nullopt;
    }
}

}  // namespace editor

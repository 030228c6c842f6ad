#include "logic/search_text.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include "logic/source_text.h"
#include "logic/text_helpers.h"

namespace editor {
namespace {

enum class CharClass { Blank, LineEnd, Word, Punctuation };

constexpr char32_t kLastBlankCode = 0x20;
constexpr unsigned char kFirstNonAscii = 0x80;
// The bytes the case folding checks for ASCII at a time.
constexpr std::size_t kFoldChunkBytes = 64;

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

bool IsAcceptedMatch(std::string_view text, const SearchPattern& pattern, std::size_t start,
                     std::size_t end) {
    if (end <= start) return false;  // an empty match would never move a search on
    if (!IsCharacterStart(text, start) || !IsCharacterStart(text, end)) return false;
    return !pattern.options.wholeWord || IsWholeWordMatch(text, start, end);
}

constexpr std::size_t kStopSearch = std::string_view::npos;

// The first occurrence of `needle` in `haystack` from `from`, npos when there is none,
// in time linear in both (the C library's two-way search where it has one).
std::size_t FindBytes(std::string_view haystack, std::string_view needle, std::size_t from) {
    if (from > haystack.size() || haystack.size() - from < needle.size()) return std::string_view::npos;
#if defined(__GLIBC__) || defined(__APPLE__)
    const void* hit = memmem(haystack.data() + from, haystack.size() - from, needle.data(), needle.size());
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - haystack.data())
               : std::string_view::npos;
#else
    const auto hit = std::search(haystack.begin() + static_cast<std::ptrdiff_t>(from), haystack.end(),
                                 std::boyer_moore_horspool_searcher(needle.begin(), needle.end()));
    return hit == haystack.end() ? std::string_view::npos : static_cast<std::size_t>(hit - haystack.begin());
#endif
}

// The text lower-cased into `folded`, its buffer reused: every character keeps its byte
// length, so a position in the folded text is the same position in the text.
void FoldCaseInto(std::string_view text, std::string& folded) {
    folded.resize(text.size());
    std::size_t pos = 0;
    const auto* from = reinterpret_cast<const unsigned char*>(text.data());
    auto* to = reinterpret_cast<unsigned char*>(folded.data());
    while (pos < text.size()) {
        // Most source text is ASCII: a whole chunk of it is checked and folded by loops
        // of a fixed length, which the compiler turns into vector instructions.
        if (text.size() - pos >= kFoldChunkBytes) {
            unsigned char any = 0;
            for (std::size_t i = 0; i < kFoldChunkBytes; ++i) any |= from[pos + i];
            if (any < kFirstNonAscii) {
                for (std::size_t i = 0; i < kFoldChunkBytes; ++i) to[pos + i] = LowerAscii(from[pos + i]);
                pos += kFoldChunkBytes;
                continue;
            }
        }
        const unsigned char c = from[pos];
        if (c < kFirstNonAscii) {
            to[pos] = LowerAscii(c);
            ++pos;
            continue;
        }
        // A run of characters beyond ASCII (cut at the block's end they keep their
        // bytes: no match is accepted inside a character).
        std::size_t runEnd = pos;
        while (runEnd < text.size() && static_cast<unsigned char>(text[runEnd]) >= kFirstNonAscii) ++runEnd;
        const std::string lower = core::ToLowerText(text.substr(pos, runEnd - pos));
        lower.copy(folded.data() + pos, lower.size());
        pos = runEnd;
    }
}

// The matches of the pattern's text in `haystack` (the text's bytes from `offset`,
// folded when case is ignored) that begin at or after `from`, handed to `visit` until
// it says to stop (kStopSearch); otherwise where the search goes on: the position the
// last `visit` gave (`from` when there was none).
std::size_t SearchBlock(std::string_view text, std::string_view haystack, std::size_t offset,
                        const SearchPattern& pattern, std::size_t from,
                        const std::function<std::size_t(TextMatch)>& visit) {
    const std::string& needle = pattern.text;
    std::size_t at = from - offset;
    for (;;) {
        const std::size_t hit = FindBytes(haystack, needle, at);
        if (hit == std::string_view::npos) break;
        const std::size_t start = offset + hit;
        const std::size_t end = start + needle.size();
        if (!IsAcceptedMatch(text, pattern, start, end)) {
            at = start + 1 - offset;
            continue;
        }
        const std::size_t next = visit(TextMatch{start, end});
        if (next == kStopSearch) return kStopSearch;
        from = next;
        at = next - offset;
    }
    return from;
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

void ForEachMatchForward(std::string_view text, const SearchPattern& pattern, std::size_t from,
                         std::size_t limit, const std::function<std::size_t(TextMatch)>& visit) {
    if (limit > text.size()) limit = text.size();
    const std::size_t length = pattern.text.size();
    if (length == 0 || from >= limit || limit - from < length) return;
    if (pattern.options.matchCase) {
        // The text itself, searched in place.
        SearchBlock(text, text.substr(0, limit), 0, pattern, from, visit);
        return;
    }
    // Folded a block at a time into one buffer; each block after the first starts early
    // enough to take in a match the one before cut off.
    const std::size_t blockBytes = std::max(kSearchBlockBytes, 2 * length);
    std::string folded;
    std::size_t next = from;
    std::size_t blockStart = from;
    for (;;) {
        const std::size_t blockEnd = std::min(limit, blockStart + blockBytes);
        FoldCaseInto(text.substr(blockStart, blockEnd - blockStart), folded);
        next = SearchBlock(text, folded, blockStart, pattern, next, visit);
        if (next == kStopSearch || blockEnd == limit) return;
        blockStart = std::max(next, blockEnd - length + 1);
        next = blockStart;
        if (blockStart >= limit || limit - blockStart < length) return;
    }
}

std::vector<TextMatch> FindAllMatches(std::string_view text, const SearchPattern& pattern, std::size_t from,
                                      std::size_t limit) {
    std::vector<TextMatch> matches;
    ForEachMatchForward(text, pattern, from, limit, [&](TextMatch match) {
        matches.push_back(match);
        return match.end;
    });
    return matches;
}

std::optional<TextMatch> FindMatchForward(std::string_view text, const SearchPattern& pattern,
                                          std::size_t from, std::size_t limit) {
    std::optional<TextMatch> found;
    ForEachMatchForward(text, pattern, from, limit, [&](TextMatch match) {
        found = match;
        return kStopSearch;
    });
    return found;
}

std::optional<TextMatch> FindMatchBackward(std::string_view text, const SearchPattern& pattern,
                                           std::size_t before) {
    const std::size_t length = pattern.text.size();
    if (before > text.size()) before = text.size();
    if (length == 0 || before == 0 || text.size() < length) return std::nullopt;
    // Blocks of match starts from `before` back to the text's start; in each, the last
    // match found going forwards is the one nearest.
    const std::size_t blockBytes = std::max(kSearchBlockBytes, 2 * length);
    std::size_t startsEnd = std::min(before, text.size() - length + 1);
    while (startsEnd > 0) {
        const std::size_t startsBegin = startsEnd > blockBytes ? startsEnd - blockBytes : 0;
        std::optional<TextMatch> last;
        ForEachMatchForward(text, pattern, startsBegin, startsEnd - 1 + length, [&](TextMatch match) {
            last = match;
            return match.start + 1;
        });
        if (last) return last;
        startsEnd = startsBegin;
    }
    return std::nullopt;
}

}  // namespace editor

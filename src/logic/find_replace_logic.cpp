/*
 * Helpers behind find and replace, working on byte offsets into UTF-8 text. Escapes in the find
 * text are decoded first, and a failure returns the typed text with an error key. A single find
 * step is planned from the selection, and the search then wraps once past either end. Replace-all
 * collects its matches, either all at once or in parts through StartReplaceAllSearch and repeated
 * ContinueReplaceAllSearch calls. ApplyReplaceAll then rewrites the whole text, or
 * ReplaceMatchesOfSpan joins nearby matches into one edit each. The remaining functions choose
 * messages, history steps and the quick-replace target.
 */
#include "logic/find_replace_logic.h"

#include <algorithm>

#include "logic/source_text.h"
#include "logic/text_helpers.h"

namespace editor {
namespace {

constexpr char kEscape = '\\';
// At most four hex digits follow "\x", so a code never exceeds 0xFFFF.
constexpr std::size_t kMaxHexDigits = 4;
constexpr int kHexBase = 16;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;

// Returns -1 for any non-hex character, which ends the digit run of a "\x" escape.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A code that would put a NUL or half a surrogate pair into the find text: neither is
// a character that can be searched for.
bool IsUnusableCode(char32_t code) {
    return code == 0 || (code >= kFirstSurrogate && code <= kLastSurrogate);
}

std::size_t ClampToText(std::string_view text, std::size_t pos) {
    return std::min(pos, text.size());
}

// Whether a change over (from, to] of the text as it was, which holds a line end, would
// remove a line that must stay: the line start that follows its first line end then
// lies in a kept range, or the range starts inside it.
bool ReachesKeptLine(std::span<const KeptLines> kept, std::size_t from, std::size_t to) {
    // Needs `kept` sorted by lastStart. It takes the first kept range whose lastStart lies after
    // `from` and reports a clash when that range's firstStart is at or before `to`.
    const auto after =
        std::upper_bound(kept.begin(), kept.end(), from,
                         [](std::size_t pos, const KeptLines& k) { return pos < k.lastStart; });
    return after != kept.end() && after->firstStart <= to;
}

// Whether the match `next` is near enough to the one before it, and the span from
// `first` short enough with it, for one span to join them.
bool IsNearEnoughToJoin(const std::vector<TextMatch>& matches, std::size_t first, std::size_t next) {
    // Two limits apply: the gap since the previous match ends, and the whole span measured from
    // the first match's start.
    return matches[next].start - matches[next - 1].end <= kMostSpanGapBytes &&
           matches[next].end - matches[first].start <= kMostSpanBytes;
}

}  // namespace

DecodedFindText DecodeFindEscapes(std::string_view text) {
    DecodedFindText result;
    std::string decoded;
    decoded.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != kEscape) {
            decoded += text[i++];
            continue;
        }
        // A trailing lone backslash stops decoding.
        if (i + 1 >= text.size()) {
            result.error = FindEscapeError::UnfinishedEscape;
            break;
        }
        const char letter = static_cast<char>(LowerAscii(static_cast<unsigned char>(text[i + 1])));
        if (letter == 'n' || letter == 'r' || letter == 't' || letter == kEscape) {
            decoded += letter == 'n' ? kLF : letter == 'r' ? kCR : letter == 't' ? kTab : kEscape;
            i += 2;
            continue;
        }
        if (letter == 'x') {
            std::size_t j = i + 2;
            char32_t code = 0;
            while (j < text.size() && j - (i + 2) < kMaxHexDigits && HexDigitValue(text[j]) >= 0) {
                code = code * kHexBase + static_cast<char32_t>(HexDigitValue(text[j]));
                ++j;
            }
            // A bad "\x" records the error but decoding goes on, so a later escape error can
            // replace it; skipping j keeps the loop advancing.
            if (j == i + 2 || IsUnusableCode(code)) {
                result.error = FindEscapeError::InvalidHex;
            } else {
                core::AppendUtf8(decoded, code);
            }
            i = j;
            continue;
        }
        result.error = FindEscapeError::InvalidEscape;
        // The offending character is kept whole (all its UTF-8 bytes) for the message, and is at
        // least one byte long.
        const std::size_t afterCharacter = std::max(NextCharacterStart(text, i + 1), i + 2);
        result.errorCharacter = std::string(text.substr(i + 1, afterCharacter - (i + 1)));
        break;
    }
    // On any error the text is returned exactly as typed, not half decoded.
    result.text = result.error == FindEscapeError::None ? std::move(decoded) : std::string(text);
    return result;
}

std::string_view FindEscapeErrorKey(FindEscapeError error) {
    switch (error) {
        case FindEscapeError::InvalidHex:
            return "Find.InvalidHex";
        case FindEscapeError::UnfinishedEscape:
            return "Find.UnfinishedEsc";
        case FindEscapeError::InvalidEscape:
            return "Find.InvalidEsc";
        case FindEscapeError::None:
            break;
    }
    return {};
}

// Entries that are empty or equal to `text` are removed, then `text` goes first, so the newest
// entry leads and none is repeated. An empty `text` only prunes the list.
void PushHistoryEntry(std::vector<std::string>& history, std::string_view text) {
    std::erase_if(history, [&](const std::string& entry) { return entry.empty() || entry == text; });
    if (!text.empty()) history.insert(history.begin(), std::string(text));
}

// Down moves to the next (older) entry and up to the previous one. The result is nullopt past
// either end. A shown text not found in the history yields the newest entry.
std::optional<std::string> StepFindHistory(const std::vector<std::string>& history, std::string_view shown,
                                           bool down) {
    if (history.empty()) return std::nullopt;
    const auto found = std::find(history.begin(), history.end(), shown);
    if (found == history.end()) return history.front();
    const std::size_t index = static_cast<std::size_t>(found - history.begin());
    if (down) {
        if (index + 1 >= history.size()) return std::nullopt;
        return history[index + 1];
    }
    if (index == 0) return std::nullopt;
    return history[index - 1];
}

std::string FirstLineForFind(std::string_view selection) {
    // Cutting at CR and then at LF keeps the first line whatever the line ending is.
    selection = selection.substr(0, selection.find(kCR));
    return std::string(selection.substr(0, selection.find(kLF)));
}

// An end before the start is treated as the start, so the selection is never reversed.
FindStepPlan PlanFindStep(std::string_view text, FindSelection selection, const SearchPattern& pattern,
                          bool replace, std::size_t replacementLength, int direction) {
    const std::size_t start = ClampToText(text, selection.start);
    const std::size_t end = ClampToText(text, std::max(selection.start, selection.end));
    const bool forward = direction >= kSearchForward;
    FindStepPlan plan;
    if (end == start) {
        plan.searchFrom = start;
        return plan;
    }
    // The selection is replaced only when the pattern matches exactly all of it. Searching forward
    // then starts after the inserted replacement, so that text is not matched again.
    if (replace && MatchPatternAt(text, start, pattern, end) == end) {
        plan.replaceSelection = true;
        plan.searchFrom = forward ? start + replacementLength : start;
        return plan;
    }
    // Forward starts one character past the selection start, so the selected match is not found
    // again; backward starts at the start.
    plan.searchFrom = forward ? NextCharacterStart(text, start) : start;
    return plan;
}

std::optional<FoundMatch> FindNextMatch(std::string_view text, const SearchPattern& pattern, std::size_t from,
                                        int direction) {
    from = ClampToText(text, from);
    if (direction >= kSearchForward) {
        // The second search starts from the beginning, and its result is flagged as wrapped.
        if (auto match = FindMatchForward(text, pattern, from, text.size())) return FoundMatch{*match, false};
        if (auto match = FindMatchForward(text, pattern, 0, text.size())) return FoundMatch{*match, true};
        return std::nullopt;
    }
    if (auto match = FindMatchBackward(text, pattern, from)) return FoundMatch{*match, false};
    if (auto match = FindMatchBackward(text, pattern, text.size())) return FoundMatch{*match, true};
    return std::nullopt;
}

// The matches are collected in one pass, because the part size equals the range. The selection
// goes on the last replacement as it stands after all replacements. For example, matches [2,5) and
// [10,13) with a one-byte replacement give 10 − 3 + 1 = 8, so the selection is [8,9).
ReplaceAllPlan PlanReplaceAll(std::string_view text, std::size_t rangeStart, std::size_t rangeEnd,
                              const SearchPattern& pattern, std::size_t replacementLength) {
    ReplaceAllPlan plan;
    rangeEnd = ClampToText(text, rangeEnd);
    if (pattern.text.empty() || rangeStart >= rangeEnd) return plan;
    ReplaceAllSearch search = StartReplaceAllSearch(rangeStart, rangeEnd);
    ContinueReplaceAllSearch(text, pattern, search, rangeEnd - rangeStart, plan.matches);
    std::size_t matchedBytes = 0;  // of every match before the last
    for (std::size_t i = 0; i + 1 < plan.matches.size(); ++i)
        matchedBytes += plan.matches[i].end - plan.matches[i].start;
    if (plan.matches.empty()) return plan;
    const std::size_t before = plan.matches.size() - 1;
    plan.selectStart = plan.matches.back().start - matchedBytes + before * replacementLength;
    plan.selectEnd = plan.selectStart + replacementLength;
    return plan;
}

ReplaceAllSearch StartReplaceAllSearch(std::size_t rangeStart, std::size_t rangeEnd) {
    // An empty or reversed range starts out done.
    return ReplaceAllSearch{rangeStart, rangeEnd, rangeStart >= rangeEnd};
}

void ContinueReplaceAllSearch(std::string_view text, const SearchPattern& pattern, ReplaceAllSearch& search,
                              std::size_t bytes, std::vector<TextMatch>& matches) {
    // The limit is clamped on each call, in case the text got shorter between calls.
    search.limit = ClampToText(text, search.limit);
    const std::size_t length = pattern.text.size();
    if (search.done || length == 0 || search.from >= search.limit) {
        search.done = true;
        return;
    }
    // A part shorter than two matches could end before the next match can start.
    const std::size_t partBytes = std::max(bytes, 2 * length);
    const std::size_t partEnd =
        search.limit - search.from > partBytes ? search.from + partBytes : search.limit;
    std::size_t next = search.from;
    // Each match resumes the search at its end, so matches never overlap.
    ForEachMatchForward(text, pattern, search.from, partEnd, [&](TextMatch match) {
        matches.push_back(match);
        next = match.end;
        return match.end;
    });
    if (partEnd == search.limit) {
        search.done = true;
        return;
    }
    // On after the part's last match, or where a match the part's end cut off begins.
    search.from = std::max(next, partEnd - length + 1);
}

// Expects the matches in ascending order and not overlapping. Each gap is copied, and each match
// is swapped for the replacement.
std::string ApplyReplaceAll(std::string_view text, const ReplaceAllPlan& plan, std::string_view replacement) {
    std::string out;
    out.reserve(text.size() + plan.matches.size() * replacement.size());
    std::size_t copied = 0;
    for (const TextMatch& match : plan.matches) {
        out.append(text.substr(copied, match.start - copied));
        out.append(replacement);
        copied = match.end;
    }
    out.append(text.substr(copied));
    return out;
}

// Returns 0 when `first` is out of range. Otherwise it returns the original end of the last match
// that can join one span with `first`.
std::size_t FindSpanReach(const std::vector<TextMatch>& matches, std::size_t first) {
    if (first >= matches.size()) return 0;
    std::size_t last = first;
    while (last + 1 < matches.size() && IsNearEnoughToJoin(matches, first, last + 1)) ++last;
    return matches[last].end;
}

// Match positions are from the original text, and `shift` moves them into `text`, which has
// already been changed by earlier edits. The kept-line test still uses the original positions.
SpanReplacement ReplaceMatchesOfSpan(std::string_view text, const std::vector<TextMatch>& matches,
                                     std::size_t first, std::ptrdiff_t shift, std::string_view replacement,
                                     const SpanRules& rules) {
    SpanReplacement span;
    if (first >= matches.size()) return span;
    auto moved = [shift](std::size_t pos) {
        return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(pos) + shift);
    };
    const std::size_t start = moved(matches[first].start);
    std::string joined;
    std::size_t copied = start;  // in `text`
    std::size_t last = first;
    for (;;) {
        joined.append(replacement);
        copied = moved(matches[last].end);
        const std::size_t next = last + 1;
        // The span also stops when a shifted match would run past the end of `text`.
        if (next >= matches.size() || !IsNearEnoughToJoin(matches, first, next) ||
            moved(matches[next].end) > text.size())
            break;
        const std::string_view gap = text.substr(copied, moved(matches[next].start) - copied);
        // A gap holding a line end is joined only if the rules allow crossing line ends and no
        // kept line would be removed.
        if (gap.find_first_of("\r\n") != std::string_view::npos &&
            (!rules.overLineEnds || ReachesKeptLine(rules.kept, matches[last].end, matches[next].start)))
            break;
        joined.append(gap);
        last = next;
    }
    // The range is the current text from the first match's start to the last joined match's end.
    // Its new text is each replacement with the original gaps between them.
    span.range.start = static_cast<int>(start);
    span.range.end = static_cast<int>(copied);
    span.range.text = std::move(joined);
    span.matches = last - first + 1;
    return span;
}

FindMessage ChooseMissMessage(const FindOptions& options) {
    FindMessage message;
    message.key = "Find.NotFound";
    message.warning = true;
    // The note names which of the active options may explain the miss.
    if (options.matchCase && options.wholeWord)
        message.noteKey = "Find.NoteBoth";
    else if (options.matchCase)
        message.noteKey = "Find.NoteMatchCase";
    else if (options.wholeWord)
        message.noteKey = "Find.NoteWholeWord";
    return message;
}

FindMessage ChooseReplaceAllMessage(int count, const FindOptions& options) {
    // No replacements is reported the same way as a failed find.
    if (count <= 0) return ChooseMissMessage(options);
    FindMessage message;
    message.key = "Find.Replaced";
    // Variant 0 is the singular form for a single replacement, and 1 is for several.
    message.variant = count == 1 ? 0 : 1;
    message.count = count;
    return message;
}

std::optional<QuickReplaceTarget> ChooseQuickReplaceTarget(std::string_view text, FindSelection selection) {
    const std::size_t start = ClampToText(text, selection.start);
    const std::size_t end = ClampToText(text, std::max(selection.start, selection.end));
    const std::size_t wordStart = static_cast<std::size_t>(WordStartPosition(text, static_cast<int>(start)));
    const std::size_t wordEnd = static_cast<std::size_t>(WordEndPosition(text, static_cast<int>(start)));
    // With no word at the selection start there is no target, even when text is selected.
    if (wordStart == wordEnd) return std::nullopt;
    QuickReplaceTarget target;
    if (start == end) {
        target.start = wordStart;
        target.end = wordEnd;
        target.selectWord = true;
        target.wholeWord = true;
    } else {
        target.start = start;
        target.end = end;
        // A selection counts as a whole word only when it covers exactly the word at its start.
        target.wholeWord = wordStart == start && wordEnd == end;
    }
    return target;
}

FindOptions QuickReplaceOptions(const QuickReplaceTarget& target) {
    // Quick replace always ignores letter case.
    return FindOptions{.matchCase = false, .wholeWord = target.wholeWord};
}

}  // namespace editor

#include "editor/find_replace.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "editor/editor_text.h"
#include "logic/find_replace_logic.h"
#include "logic/translations.h"
#include "toolkit/dialogs.h"
#include "toolkit/editor_widget.h"
#include "toolkit/toolkit.h"

namespace editor {
namespace {

constexpr const char* kParagraphBreak = "\n\n";

// A slice of Replace All keeps the window from answering no longer than this.
constexpr std::int64_t kReplaceSliceMs = 40;
constexpr const char* kReplacingKey = "Find.Replacing";
// The text a slice's plan searches between two readings of the clock.
constexpr std::size_t kPlanPartBytes = 256 * 1024;
// In a text this long the first change starts a slice of its own, and the clock is read
// right after it: the component then moves its gap across the text and may grow its
// text and style buffers, work that grows with the text and must not share a slice
// with the plan's search or a slice's worth of spans.
constexpr std::size_t kFirstChangeInNewSliceBytes = 1024 * 1024;
// What the buffers are given beyond the lengthened text when they must grow for it.
constexpr std::size_t kRoomSlackBytes = 64 * 1024;
// The most matches the plan makes room for before it starts. Room only reserved takes
// no memory until the matches fill it; without it the list's doublings would copy it
// whole into fresh memory in one slice.
constexpr std::size_t kMostMatchesReserved = std::size_t{1} << 22;

void ShowFindMessage(const FindMessage& message) {
    std::string text = message.count > 0
                           ? core::TranslateVariantWithValues(message.key, message.variant,
                                                              {{"N", std::to_string(message.count)}})
                           : core::Translate(message.key);
    if (!message.noteKey.empty()) text += kParagraphBreak + core::Translate(message.noteKey);
    tk::MessageBox(kProgramTitle, text, message.warning ? tk::MessageWarning : tk::MessageInfo);
}

// The text with its escapes decoded; nothing (the error shown) when they are broken.
std::optional<std::string> DecodeOrWarn(const std::string& typed) {
    DecodedFindText decoded = DecodeFindEscapes(typed);
    if (decoded.error == FindEscapeError::None) return std::move(decoded.text);
    const std::string_view key = FindEscapeErrorKey(decoded.error);
    const std::string text = decoded.error == FindEscapeError::InvalidEscape
                                 ? core::TranslateWithValue("CHAR", decoded.errorCharacter, key)
                                 : core::Translate(key);
    tk::MessageBox(kProgramTitle, text, tk::MessageWarning);
    return std::nullopt;
}

// Selects the match as a search of the component does: the caret at its start.
void SelectMatch(int editor, const TextMatch& match) {
    SetEditorSelection(editor, static_cast<int>(match.end), static_cast<int>(match.start));
    ScrollEditorToCaret(editor);
}

// A Replace All under way: the plan's matches (positions in the text as it was), made
// in the first slices, and how far the replacements have come.
struct ReplaceAllRun {
    int editor = -1;
    const std::string& replacement;
    SearchPattern pattern;
    ReplaceAllSearch search;
    std::vector<TextMatch> matches{};
    std::vector<KeptLines> kept{};  // the lines no span may remove, read before the first change
    bool changing = false;          // the undo step is open
    std::size_t next = 0;           // the first match not replaced yet
    std::ptrdiff_t shift = 0;       // how far the replacements made moved the text after them
    std::size_t replaced = 0;       // matches replaced
    int lastEnd = 0;                // the end of the last replacement, in the changed text
};

// Where the next match starts in the changed text.
int NextMatchStart(const ReplaceAllRun& run) {
    return static_cast<int>(static_cast<std::ptrdiff_t>(run.matches[run.next].start) + run.shift);
}

// The text from the next match on that one span may reach over: all that its
// replacement reads. Only this is copied, never the whole text, whose pointer would move
// the component's gap to the end after every span.
std::string SpanOfNextMatch(const ReplaceAllRun& run) {
    const int end =
        static_cast<int>(static_cast<std::ptrdiff_t>(FindSpanReach(run.matches, run.next)) + run.shift);
    return GetEditorRange(run.editor, NextMatchStart(run), end);
}

// The lines a span must not remove: those with a marker, and each folded block with its
// header line. In positions of the text before the first change, like the plan's.
std::vector<KeptLines> KeptLinesOf(int editor) {
    const int lineCount = GetEditorLineCount(editor);
    std::vector<KeptLines> kept;
    const auto keep = [&](int first, int last) {
        kept.push_back({static_cast<std::size_t>(GetEditorLineStart(editor, first)),
                        static_cast<std::size_t>(GetEditorLineStart(editor, last))});
    };
    for (int line = FindNextMarkedEditorLine(editor, 0); line >= 0 && line < lineCount;
         line = FindNextMarkedEditorLine(editor, line + 1))
        keep(line, line);
    for (int header = FindNextFoldedEditorLine(editor, 0); header >= 0 && header < lineCount;) {
        const int last = std::max(header, GetEditorFoldLastLine(editor, header));
        keep(header, last);
        header = FindNextFoldedEditorLine(editor, last + 1);
    }
    std::sort(kept.begin(), kept.end(),
              [](const KeptLines& a, const KeptLines& b) { return a.firstStart < b.firstStart; });
    std::vector<KeptLines> merged;
    for (const KeptLines& k : kept) {
        if (!merged.empty() && k.firstStart <= merged.back().lastStart)
            merged.back().lastStart = std::max(merged.back().lastStart, k.lastStart);
        else
            merged.push_back(k);
    }
    return merged;
}

bool IsSliceOver(std::int64_t started) {
    return tk::ElapsedMs() - started >= kReplaceSliceMs;
}

// The plan's search goes on, a part at a time, until it is done or the slice's time is
// up; the text does not change until it is done.
void PlanSlice(ReplaceAllRun& run, std::int64_t started) {
    const std::size_t partBytes = FindReplace().planBytesPerSlice > 0
                                      ? static_cast<std::size_t>(FindReplace().planBytesPerSlice)
                                      : kPlanPartBytes;
    const std::string_view text = PeekEditorText(run.editor);
    if (run.matches.empty() && !run.pattern.text.empty()) {
        const std::size_t most = (run.search.limit - run.search.from) / run.pattern.text.size();
        run.matches.reserve(std::min(most, kMostMatchesReserved));
    }
    do {
        ContinueReplaceAllSearch(text, run.pattern, run.search, partBytes, run.matches);
    } while (!run.search.done && FindReplace().planBytesPerSlice <= 0 && !IsSliceOver(started));
}

// When the replacements lengthen the text, the component is asked for the room at once:
// a buffer short of it grows here, by a copy of the text, and not again while the spans
// are replaced. A buffer with room enough (a loaded file has some) is left as it is.
void MakeRoomForReplacements(const ReplaceAllRun& run) {
    std::ptrdiff_t lengthening = 0;
    for (const TextMatch& match : run.matches)
        lengthening += static_cast<std::ptrdiff_t>(run.replacement.size()) -
                       static_cast<std::ptrdiff_t>(match.end - match.start);
    if (lengthening <= 0) return;
    // The component counts its buffers in 32-bit sizes.
    constexpr std::size_t kLargestBuffer = std::numeric_limits<int>::max();
    const auto length = static_cast<std::size_t>(GetEditorLength(run.editor));
    ReserveEditorText(run.editor, std::min(length + static_cast<std::size_t>(lengthening) + kRoomSlackBytes,
                                           kLargestBuffer));
}

// One slice: the plan's search goes on while it is not done, then spans are replaced
// until the slice's time is up; true when none is left.
bool ReplaceSlice(ReplaceAllRun& run) {
    const std::int64_t started = tk::ElapsedMs();
    if (!run.search.done) {
        PlanSlice(run, started);
        if (!run.search.done) return false;
        // The text is unchanged yet: its length says whether the first change waits.
        if (!run.matches.empty() &&
            static_cast<std::size_t>(GetEditorLength(run.editor)) >= kFirstChangeInNewSliceBytes)
            return false;
    }
    if (run.next < run.matches.size() && !run.changing) {
        run.kept = KeptLinesOf(run.editor);
        MakeRoomForReplacements(run);
        BeginEditorUndoStep(run.editor);
        run.changing = true;
    }
    // The test seam counts lines: each span is then one line.
    const SpanRules rules{.kept = run.kept, .overLineEnds = FindReplace().linesPerSlice <= 0};
    int spans = 0;
    while (run.next < run.matches.size()) {
        const int start = NextMatchStart(run);
        SpanReplacement span = ReplaceMatchesOfSpan(SpanOfNextMatch(run), run.matches, run.next,
                                                    run.shift - start, run.replacement, rules);
        span.range.start += start;
        span.range.end += start;
        ReplaceEditorRange(run.editor, span.range.start, span.range.end, span.range.text);
        run.shift +=
            static_cast<std::ptrdiff_t>(span.range.text.size()) - (span.range.end - span.range.start);
        run.next += span.matches;
        run.replaced += span.matches;
        run.lastEnd = span.range.start + static_cast<int>(span.range.text.size());
        ++spans;
        if (FindReplace().linesPerSlice > 0 && spans >= FindReplace().linesPerSlice) break;
        if (IsSliceOver(started)) break;
    }
    return run.next >= run.matches.size();
}

std::string ReplaceAllProgress(const ReplaceAllRun& run) {
    return core::TranslateWithValues(
        kReplacingKey, {{"N", std::to_string(run.replaced)}, {"M", std::to_string(run.matches.size())}});
}

}  // namespace

void SetSlicedWorkRunner(SlicedWorkRunner runner) {
    FindReplaceHooksTable().slicedWorkRunner = std::move(runner);
}

std::string TakeSelectionForFind() {
    EditorDocument* document = ActiveDocument();
    const std::string selected = document ? GetEditorSelectionText(document->editor) : std::string();
    FindReplace().selectionPresent = !selected.empty();
    return FirstLineForFind(selected);
}

int ReplaceAllMatches(EditorDocument& document, std::string_view findText, const std::string& replacement,
                      const FindOptions& options, bool inSelection) {
    const int editor = document.editor;
    if (!tk::IsEditorWidget(editor) || findText.empty()) return 0;
    int start = 0, end = GetEditorLength(editor);
    if (inSelection) GetEditorSelection(editor, &start, &end);
    ReplaceAllRun run{
        .editor = editor,
        .replacement = replacement,
        .pattern = PrepareSearchPattern(findText, options),
        .search = StartReplaceAllSearch(static_cast<std::size_t>(start), static_cast<std::size_t>(end))};
    const auto step = [&run] { return ReplaceSlice(run); };
    bool stopped = false;
    if (!step() && FindReplaceHooksTable().slicedWorkRunner) {
        // The text is styled again once, after the last slice, not after each one.
        HoldEditorIdleStyling(editor);
        stopped = !FindReplaceHooksTable().slicedWorkRunner(step, [&run] { return ReplaceAllProgress(run); });
        StyleEditorRestWhenIdle(editor);
    }
    while (!FindReplaceHooksTable().slicedWorkRunner && !step()) {
    }
    if (run.changing) EndEditorUndoStep(editor);
    if (run.replaced == 0) return stopped ? kReplaceAllStopped : 0;
    SetEditorSelection(editor, run.lastEnd - static_cast<int>(replacement.size()), run.lastEnd);
    return static_cast<int>(run.replaced);
}

FindResult RunFindReplace(EditorDocument* document, const FindRequest& request, bool replace, int direction,
                          bool all) {
    if (!document || !tk::IsEditorWidget(document->editor) || request.findText.empty())
        return FindResult::Nothing;
    const int editor = document->editor;
    PushHistoryEntry(FindReplace().findHistory, request.findText);
    std::string findText = request.findText;
    if (request.escapes) {
        auto decoded = DecodeOrWarn(findText);
        if (!decoded) return FindResult::FindTextError;
        findText = std::move(*decoded);
    }
    // The replacement matters only to a replace: a broken one never stops a search.
    std::string replacement = request.replaceText;
    if (replace) {
        PushHistoryEntry(FindReplace().replaceHistory, request.replaceText);
        if (request.escapes) {
            auto decoded = DecodeOrWarn(replacement);
            if (!decoded) return FindResult::ReplaceTextError;
            replacement = std::move(*decoded);
        }
    }
    if (GetEditorLength(editor) == 0) {
        tk::MessageBox(kProgramTitle, core::TranslateWithValue("NAME", document->name, "Find.FileEmpty"),
                       tk::MessageInfo);
        return FindResult::DocumentEmpty;
    }
    const FindOptions options{request.matchCase, request.wholeWord};
    int start = 0, end = 0;
    GetEditorSelection(editor, &start, &end);
    FindReplace().selectionPresent = end > start;

    if (replace && all) {
        const int count = ReplaceAllMatches(*document, findText, replacement, options,
                                            FindReplace().selectionPresent && request.inSelection);
        if (count == kReplaceAllStopped) return FindResult::Stopped;
        ShowFindMessage(ChooseReplaceAllMessage(count, options));
        return count > 0 ? FindResult::Done : FindResult::NotFound;
    }

    const SearchPattern pattern = PrepareSearchPattern(findText, options);
    const FindSelection selection{static_cast<std::size_t>(start), static_cast<std::size_t>(end)};
    const FindStepPlan plan =
        PlanFindStep(PeekEditorText(editor), selection, pattern, replace, replacement.size(), direction);
    if (plan.replaceSelection) ReplaceEditorRange(editor, start, end, replacement);
    const auto found = FindNextMatch(PeekEditorText(editor), pattern, plan.searchFrom, direction);
    if (!found) {
        ShowFindMessage(ChooseMissMessage(options));
        return FindResult::NotFound;
    }
    SelectMatch(editor, found->match);
    ScrollEditorToRange(editor, static_cast<int>(found->match.end), static_cast<int>(found->match.start));
    return FindResult::Done;
}

FindReplaceState& FindReplace() {
    static FindReplaceState state;
    return state;
}

FindReplaceHooks& FindReplaceHooksTable() {
    static FindReplaceHooks hooks;
    return hooks;
}

}  // namespace editor

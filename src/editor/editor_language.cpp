#include "editor/editor_language.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "core/settings.h"
#include "editor/editor_setup_state.h"
#include "editor/editor_text.h"
#include "editor/fold_lines.h"
#include "editor/html_export_job.h"
#include "logic/ids.h"
#include "logic/lexer.h"
#include "toolkit/editor_widget.h"
#include "toolkit/events.h"

namespace editor {

// The worker owns nothing but this record, and the record outlives the worker: letting
// it go asks the parse to stop and waits for the thread.
struct BackgroundParse {
    std::thread worker;
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    // The component's own buffer, not a copy (that would be a second text as large): the
    // component warns before each change, and the worker is stopped before it is made.
    std::string_view text;
    // Stopped before a change: whatever it gave is never taken.
    bool stopped = false;
    // Set by the worker once it reads the text no more: the completion index it goes
    // on to build reads only the entries it made.
    std::atomic<bool> textRead{false};
    // The other documents' entries when the worker started, and the blank entries put
    // before the parse's own as room for them (ReplaceOutlineEntries).
    std::size_t others = 0;
    std::size_t room = 0;
    OutlineEntryList entries;
    FoldLevelList foldLevels;
    OutlineCheckpoints checkpoints;
    bool hasMain = false;
    // The completion index's part for the entries, made by the worker after the parse:
    // a large document's takes seconds, which the window's thread would spend in one go.
    DocumentCompletionIndex completion;
    bool indexed = false;
    std::uint64_t changeCount = 0;  // the document's when the worker started

    BackgroundParse() = default;
    BackgroundParse(const BackgroundParse&) = delete;
    BackgroundParse& operator=(const BackgroundParse&) = delete;
    ~BackgroundParse() { Stop(); }
    void Stop() {
        cancel.store(true, std::memory_order_relaxed);
        if (worker.joinable()) worker.join();
    }
};

namespace {

// Bytes of text for each blank entry a background parse may leave as room for the
// other documents' entries (MakeRoomForOtherEntries): sources declare something every
// few dozen bytes, so a text gives more entries than this makes room for.
constexpr std::size_t kTextBytesPerRoomEntry = 64;
// Fold levels applied between two looks at the clock.
constexpr int kFoldLinesPerClockCheck = 1000;
// The same for the levels a reparse left, between keystrokes: each level that changes
// redraws part of the margin, and a step must not run far past its time.
constexpr int kFoldLinesAfterEditPerClockCheck = 250;
// Bytes styled and handed to the component in one piece.
constexpr int kStyleChunkBytes = 1 << 20;
// The styling buffer kept once a run reached the end of its text: enough for the runs
// of typing and of a page shown.
constexpr std::size_t kStylingBufferKeptBytes = 64 * 1024;

// The identifier index of the document, rebuilt when the entries changed since.
const IdentifierIndex* CurrentIdentifiers(EditorDocument& document) {
    if (!EditorSetup().identifierStyling) return nullptr;
    DocumentLanguage& language = LanguageOf(document);
    if (language.identifierGeneration != Language().entriesGeneration) {
        language.identifierBuild = IdentifierIndexBuild{};
        language.identifiers = BuildIdentifierIndex(Language().entries, document.id);
        language.identifierGeneration = Language().entriesGeneration;
    }
    return &language.identifiers;
}

// The lexer's context for a source document.
LexContext ContextFor(EditorDocument& document) {
    LexContext context;
    context.words = &Language().tables.lexerWords;
    context.identifiers = CurrentIdentifiers(document);
    return context;
}

// Hands a styled run to the component in one message.
void ApplyChunk(int editor, const StyledChunk& chunk) {
    if (chunk.styles.empty()) return;
    StartEditorStyling(editor, chunk.start);
    SetEditorStylingBytes(editor, chunk.styles.data(), chunk.styles.size());
    Language().styledBytes += chunk.styles.size();
}

// Plain text has one style and no line states, so any position is a start: the bytes
// asked for go to the component as one run of that style, with no text read and no
// style buffer filled. (Started at a line with a known state, as source is, every
// request would start at the top again and restyle all the text above it.)
void StylePlainText(int editor, int from, int to) {
    if (to <= from) return;
    StartEditorStyling(editor, from);
    SetEditorStyling(editor, to - from, core::SWSS_Plaintext);
    Language().styledBytes += static_cast<std::uint64_t>(to - from);
}

void NoteOpenRemark(EditorDocument& document, const StyledChunk& chunk) {
    if (chunk.openRemarkLine < 0) return;
    const int remarkStart =
        GetEditorLineStart(document.editor, chunk.openRemarkLine) + chunk.openRemarkColumn;
    if (!RecordOpenRemark(Language().entries, document.id, remarkStart)) return;
    // A splice being made ready read the entries as they were: the reparse starts again.
    if (OutlineReparse& reparse = LanguageOf(document).reparse; reparse.finished) reparse = OutlineReparse{};
    // A remark entry is nothing completion offers nor names anything: indexes that were
    // current only make room for it (completion keeps no places in the list).
    const std::uint64_t before = Language().entriesGeneration;
    ++Language().entriesGeneration;
    if (Language().completionGeneration == before)
        Language().completionGeneration = Language().entriesGeneration;
    for (auto& [id, language] : Language().documents) {
        if (language.identifierGeneration != before) continue;
        if (id == document.id) NoteIdentifierEntryInserted(language.identifiers, remarkStart);
        language.identifierGeneration = Language().entriesGeneration;
    }
}

// Styles from the line holding `from` up to at least `to`, keeping the component's
// styled extent: everything before the extent stays valid because the run only stops
// where a line starts in the state it had before, or at the line start from `to` on,
// which the component then holds as its styled end. An edit that changes the state of
// every later line (a remark opened at the top) thus costs one request about the
// part asked for, a page at a paint; the component asks for the rest as it shows it
// and in idle slices, each run going on from the state the last one left. Plain text
// is styled from `from` to `to` and no further.
void StyleFrom(EditorDocument& document, int from, int to) {
    const int editor = document.editor;
    const int length = GetEditorLength(editor);
    if (length == 0) return;
    const int styledBefore = GetEditorEndStyled(editor);
    // Never leave a gap of unstyled text before the run.
    from = std::clamp(std::min(from, styledBefore), 0, length);
    to = std::clamp(to, from, length);
    if (!HasFlag(document, DocSource)) {
        StylePlainText(editor, from, to);
        return;
    }
    const int line = FindKnownStateLine(document.lexStates, GetEditorLineOfPosition(editor, from));
    const int lineStart = GetEditorLineStart(editor, line);
    // Only the text from the run's first line on: the component then moves only the
    // bytes between that line and the caret to hand it over, not the whole text.
    const std::string_view text = PeekEditorSpan(editor, lineStart, length);
    const LexContext context = ContextFor(document);
    StyledExtent& extent = LanguageOf(document).styledExtent;
    const int known =
        ValidStyledExtent(extent, length, context.identifiers != nullptr, Language().entriesGeneration);
    const int minEnd = StyleRunMinimumEnd(extent, known, from, to);
    // The lines below the remembered states were never styled, so nothing there waits
    // for a changed state: the run stops where they begin if it passed the edits by then
    // (a first run after a load would go on to the end of the text).
    const int rememberedLines = CountLexLineStates(document.lexStates);
    const int unstyledFrom =
        rememberedLines < GetEditorLineCount(editor) ? GetEditorLineStart(editor, rememberedLines) : length;
    const int stopAt = std::clamp(unstyledFrom, minEnd, to);
    // A piece at a time: the styles of a long run in one piece would be a second copy of
    // the component's.
    auto pieceEnd = [&](int start) { return std::min(start + kStyleChunkBytes, stopAt); };
    // Room for a state per line at once: grown a line at a time, a large text's states
    // would be copied into a block twice the size while the old one is still held.
    if (rememberedLines == 0) ReserveLexLineStates(document.lexStates, GetEditorLineCount(editor));
    StyledChunk& chunk = Language().styling;
    StyleLinesInto(chunk, text, line, lineStart, minEnd, &document.lexStates, context, lineStart,
                   pieceEnd(lineStart));
    ApplyChunk(editor, chunk);
    while (chunk.cut && chunk.End() < stopAt) {
        const int next = chunk.End();
        StyleLinesInto(chunk, text.substr(static_cast<std::size_t>(next - lineStart)),
                       GetEditorLineOfPosition(editor, next), next, minEnd, &document.lexStates, context,
                       next, pieceEnd(next));
        ApplyChunk(editor, chunk);
    }
    const int styledEnd =
        FinishStyleRun(extent, known, chunk, styledBefore, length, Language().entriesGeneration);
    if (chunk.End() < styledEnd) StartEditorStyling(editor, styledEnd);
    NoteOpenRemark(document, chunk);
    // A large text styled to its end: what follows restyles a few lines at a time.
    if (chunk.reachedEnd && chunk.styles.capacity() > kStylingBufferKeptBytes)
        std::vector<unsigned char>().swap(chunk.styles);
}

// New outline entries may change the class of any identifier on screen, not only in
// the edited range: the lines shown from the first one on are styled again when the
// component next paints them.
void RestyleShownLinesWhenPainted(EditorDocument& document) {
    const int editor = document.editor;
    const int firstShown = GetEditorDocumentLine(editor, GetEditorFirstVisibleLine(editor));
    const int from = GetEditorLineStart(editor, firstShown);
    if (from < 0 || from >= GetEditorEndStyled(editor)) return;
    StartEditorStyling(editor, from);
    StyledExtent& extent = LanguageOf(document).styledExtent;
    extent.end = std::min(extent.end, from);
}

// The lines around the screen, so the fold margin shown is right: while every line is
// shown a document line is a screen line.
void ApplyFoldLevelsAroundScreen(EditorDocument& document) {
    const int editor = document.editor;
    const int screen = std::max(CountEditorLinesOnScreen(editor), 1);
    const int first = GetEditorDocumentLine(editor, GetEditorFirstVisibleLine(editor));
    ApplyFoldLevelLines(document, first - screen * kFoldScreensAround,
                        first + screen * (1 + kFoldScreensAround));
}

// The document holds a parse's levels only while the component is still to take some:
// once it holds them all they would be a second copy of the component's.
void ReleaseAppliedFoldLevels(EditorDocument& document) {
    FoldLevelList().swap(document.foldLevels);
}

// Applies the parse's levels: all at once while some lines are folded away (what a
// level does to hidden lines depends on the levels above it, so they go in order),
// else the lines around the screen now and the rest a chunk per idle step (with every
// line shown, the order makes no difference).
void ApplyOrQueueFoldLevels(EditorDocument& document, bool all) {
    PendingFoldLines& pending = LanguageOf(document).pendingFolds;
    pending = PendingFoldLines{};
    if (all || !AreAllEditorLinesShown(document.editor)) {
        ApplyFoldLevels(document);
        ReleaseAppliedFoldLevels(document);
        return;
    }
    ApplyFoldLevelsAroundScreen(document);
    pending.end = static_cast<int>(document.foldLevels.size());
}

// Where a parse of the whole text runs: at once on this thread, or on a worker when the
// text is large enough for that to hold the window (ShouldParseInBackground).
enum class WholeParse { Here, OnWorkerIfLarge };
void ParseOutline(EditorDocument* document, bool allFoldLevels, WholeParse where);

using Clock = std::chrono::steady_clock;

// Bytes a reparse parses between two looks at the clock (well under a millisecond).
constexpr std::size_t kReparseStepBytes = 64 * 1024;
// Entries a reparse's splice compares or gathers between two looks at the clock.
constexpr std::size_t kSpliceStepEntries = 16 * 1024;

FoldOptions CurrentFoldOptions() {
    const auto& s = core::CurrentSettings();
    FoldOptions options;
    options.foldMinimum = s.FoldMinimum;
    options.foldMinLines = s.FoldMinLines;
    return options;
}

// The document's entries changed: the completion index keeps up when it was current,
// with the part a worker built from them when there is one.
void NoteEntriesChanged(EditorDocument& document, DocumentCompletionIndex* built = nullptr) {
    const bool indexCurrent = Language().completionGeneration == Language().entriesGeneration;
    ++Language().entriesGeneration;
    if (indexCurrent) {
        LanguageOf(document).completionBuild = CompletionPartBuild{};
        if (built) {
            PutDocumentCompletion(Language().completion, std::move(*built), Language().entries);
        } else {
            IndexDocumentCompletion(Language().completion, Language().entries, document.id);
            ++Language().completionPartsBuiltHere;
        }
        Language().completionGeneration = Language().entriesGeneration;
    }
}

// A reparse moved the document's entries and changed nothing else about them: the
// indexes that were current move their positions instead of being built again (a
// large document's take far longer than its reparse). Other documents' identifier
// indexes only hold this one's names, which stayed.
void MoveEntryIndexes(EditorDocument& document, const OutlineEdit& edit) {
    const std::uint64_t before = Language().entriesGeneration;
    ++Language().entriesGeneration;
    if (Language().completionGeneration == before) {
        MoveDocumentCompletion(Language().completion, document.id, edit);
        Language().completionGeneration = Language().entriesGeneration;
    }
    for (auto& [id, language] : Language().documents) {
        if (language.identifierGeneration != before) continue;
        if (id == document.id) MoveIdentifierIndex(language.identifiers, edit);
        language.identifierGeneration = Language().entriesGeneration;
    }
}

// A reparse changed some of the document's entries: the indexes that were current drop
// those that went and take in the new ones. One that would rather be built again, or
// is being built again, serves with its positions moved until the build in idle steps
// is done (it starts again from the new entries in its next step).
void SpliceEntryIndexes(EditorDocument& document, const OutlineSplice& splice, const OutlineEdit& edit) {
    const std::uint64_t before = Language().entriesGeneration;
    ++Language().entriesGeneration;
    DocumentLanguage& own = LanguageOf(document);
    if (Language().completionGeneration == before) {
        if (own.completionBuild.active) {
            MoveDocumentCompletion(Language().completion, document.id, edit);
        } else if (!SpliceDocumentCompletion(Language().completion, Language().entries, document.id, splice,
                                             edit)) {
            StartCompletionPartBuild(own.completionBuild, document.id);
            own.completionBuildGeneration = Language().entriesGeneration;
        }
        Language().completionGeneration = Language().entriesGeneration;
    }
    for (auto& [id, language] : Language().documents) {
        if (language.identifierGeneration != before) continue;
        if (language.identifierBuild.active) {
            if (id == document.id) MoveIdentifierIndex(language.identifiers, edit);
        } else if (!SpliceIdentifierIndex(language.identifiers, Language().entries, document.id, splice,
                                          edit)) {
            StartIdentifierIndexBuild(language.identifierBuild, id);
            language.identifierBuildGeneration = Language().entriesGeneration;
        }
        language.identifierGeneration = Language().entriesGeneration;
    }
}

// The range a parse was waiting for is restyled: identifier classes may have changed.
void RestyleParsedRange(EditorDocument& document) {
    int start = 0, end = 0;
    if (TakePendingRestyleRange(document.pendingParse, &start, &end) && EditorSetup().identifierStyling)
        StyleDocumentRange(document, start, end);
    document.pendingParse.start = kNoPendingParse;
}

// After a parse of a source document or the end of one: the edited range is restyled,
// and the observers hear of it.
void FinishParse(EditorDocument& document, bool source) {
    RestyleParsedRange(document);
    if (source && EditorSetup().identifierStyling) RestyleShownLinesWhenPainted(document);
    if (source)
        document.flags |= DocFoldLevels;
    else
        document.flags &= ~static_cast<std::uint32_t>(DocFoldLevels);
    LanguageOf(document).parsedToPublish = false;
    PublishDocumentEvent(DocumentEvent::Parsed, &document);
}

// The component's levels, with those of the lines a reparse replaced in place.
FoldLevelList EditorFoldLevelsWith(int editor, const OutlineSplice& splice) {
    FoldLevelList levels(static_cast<std::size_t>(GetEditorLineCount(editor)));
    for (std::size_t line = 0; line < levels.size(); ++line)
        levels[line] =
            static_cast<FoldLevel>(GetEditorFoldLevel(editor, static_cast<int>(line)) & kFoldKeptBits);
    const auto first = static_cast<std::size_t>(std::min(splice.firstLine, static_cast<int>(levels.size())));
    const std::size_t count = std::min(splice.foldLevels.size(), levels.size() - first);
    std::copy_n(splice.foldLevels.begin(), count, levels.begin() + static_cast<std::ptrdiff_t>(first));
    return levels;
}

// The levels of the lines a reparse replaced; the component moved the others with
// the text. Levels of an earlier parse still going in, which the reparse moved with
// the edit, all go again.
void ApplyReparsedFoldLevels(EditorDocument& document, const OutlineSplice& splice, bool all) {
    PendingFoldLines& pending = LanguageOf(document).pendingFolds;
    if (pending.next < pending.end) {
        ApplyOrQueueFoldLevels(document, all);
        return;
    }
    if (all || !AreAllEditorLinesShown(document.editor) ||
        splice.newEndLine - splice.firstLine <= kFoldLinesPerClockCheck) {
        ApplyFoldLevelsAt(document.editor, splice.firstLine, splice.foldLevels);
        return;
    }
    // Many lines while every line is shown: they go in idle steps, the document holding
    // every level again until they are in.
    document.foldLevels = EditorFoldLevelsWith(document.editor, splice);
    ApplyFoldLevelsAroundScreen(document);
    pending.next = splice.firstLine;
    pending.end = splice.newEndLine;
    pending.afterEdit = true;
}

// Entries an index being built takes in between two looks at the clock.
constexpr std::size_t kIndexStepEntries = 8 * 1024;

// The builds of one document's indexes go on until `deadline`, from the start again
// when the entries changed since they began. True while one remains.
bool StepDocumentIndexBuilds(DocumentId id, DocumentLanguage& language, Clock::time_point deadline) {
    if (language.completionBuild.active &&
        language.completionBuildGeneration != Language().entriesGeneration) {
        StartCompletionPartBuild(language.completionBuild, id);
        language.completionBuildGeneration = Language().entriesGeneration;
    }
    // Once the entries are in, each stage passes over or sorts a whole list: one a step,
    // taken first.
    for (bool stepped = false; language.completionBuild.active && Clock::now() < deadline; stepped = true) {
        const bool wholeList = language.completionBuild.next >= Language().entries.size();
        if (wholeList && stepped) break;
        StepCompletionPartBuild(language.completionBuild, Language().completion, Language().entries,
                                kIndexStepEntries);
        if (wholeList) break;
    }
    IdentifierIndexBuild& build = language.identifierBuild;
    if (build.active && language.identifierBuildGeneration != Language().entriesGeneration) {
        StartIdentifierIndexBuild(build, id);
        language.identifierBuildGeneration = Language().entriesGeneration;
    }
    while (build.active && Clock::now() < deadline) {
        if (!StepIdentifierIndexBuild(build, Language().entries, kIndexStepEntries)) continue;
        language.identifiers = std::move(build.index);
        build = IdentifierIndexBuild{};
        language.identifierGeneration = Language().entriesGeneration;
        // Words on screen were classed by the old index.
        EditorDocument* document = FindDocument(id);
        if (document && tk::IsEditorWidget(document->editor) && EditorSetup().identifierStyling)
            RestyleShownLinesWhenPainted(*document);
    }
    return language.completionBuild.active || build.active;
}

// Whether an entry of the document lies on a line the edit changed (as it is now).
bool HasEntryOnEditedLines(const EditorDocument& document, const OutlineEdit& edit) {
    const int editor = document.editor;
    const int from = GetEditorLineStart(editor, GetEditorLineOfPosition(editor, edit.start));
    const int to = GetEditorLineEnd(editor, GetEditorLineOfPosition(editor, edit.end));
    const auto& list = Language().entries;
    auto first = std::find_if(list.begin(), list.end(),
                              [&](const OutlineEntry& entry) { return entry.document == document.id; });
    const auto at = std::partition_point(first, list.end(), [&](const OutlineEntry& entry) {
        return entry.document == document.id && entry.start < from;
    });
    return at != list.end() && at->document == document.id && at->start <= to;
}

// Whether the document, whose entries begin at `first` in the list, holds more than a
// splice part's worth: the indexes that follow its splice take a few milliseconds.
bool HasManyEntries(DocumentId id, std::size_t first) {
    const auto& list = Language().entries;
    const auto begin = list.begin() + static_cast<std::ptrdiff_t>(std::min(first, list.size()));
    const auto end = std::partition_point(begin, list.end(),
                                          [id](const OutlineEntry& entry) { return entry.document == id; });
    return static_cast<std::size_t>(end - begin) > kSpliceStepEntries;
}

enum class Reparse { Done, Paused, Impossible };

// Parses the lines edited since the last parse, until `deadline`; when done, the
// results take the old ones' place. Impossible when the last parse left nothing to
// start from (the whole text is parsed then).
Reparse ContinueReparse(EditorDocument& document, Clock::time_point deadline, bool allFoldLevels) {
    DocumentLanguage& language = LanguageOf(document);
    OutlineReparse& reparse = language.reparse;
    // A load or reload puts the text in unreported.
    if (HasFlag(document, DocLoading) || !HasFlag(document, DocSource) ||
        !HasPendingParse(document.pendingParse)) {
        reparse = OutlineReparse{};
        return Reparse::Impossible;
    }
    // A reparse that finished in an earlier step began its splice there.
    const bool splicedBefore = reparse.active && reparse.finished;
    if (!reparse.active) {
        if (!StartOutlineReparse(reparse, language.outlineCheckpoints, language.outlineEdit,
                                 static_cast<std::size_t>(GetEditorLength(document.editor)),
                                 CurrentFoldOptions()))
            return Reparse::Impossible;
    }
    // The text from the reparse's start only: the component then moves just the bytes
    // between there and the edit to hand it over, not every byte after the edit.
    const int textStart = ReparseTextStart(reparse, language.outlineCheckpoints);
    const std::string_view text =
        PeekEditorSpan(document.editor, textStart, GetEditorLength(document.editor));
    while (!StepOutlineReparse(reparse, text, document.id, language.outlineCheckpoints, kReparseStepBytes,
                               static_cast<std::size_t>(textStart))) {
        if (Clock::now() >= deadline) return Reparse::Paused;
    }
    // The splice is made ready in parts too, the old entries serving meanwhile. One that
    // took more than a part, in this step or before, is put in place at the start of
    // the next step: with the indexes following it, that is a step of its own.
    const bool wasReady = IsOutlineSpliceReady(reparse);
    int parts = 0;
    while (!StepOutlineSplice(reparse, document.id, Language().entries, language.outlineCheckpoints,
                              kSpliceStepEntries)) {
        ++parts;
        if (Clock::now() >= deadline) return Reparse::Paused;
    }
    if (!wasReady && (parts > 0 || splicedBefore) && deadline != Clock::time_point::max())
        return Reparse::Paused;
    const OutlineEdit edit = reparse.edit;
    const OutlineSplice splice = FinishOutlineReparse(reparse, document.id, Language().entries,
                                                      document.foldLevels, language.outlineCheckpoints);
    language.outlineEdit = OutlineEdit{};
    if (splice.onlyMoved)
        MoveEntryIndexes(document, edit);
    else
        SpliceEntryIndexes(document, splice, edit);
    if (splice.hasMain)
        document.flags |= DocHasMain;
    else
        document.flags &= ~static_cast<std::uint32_t>(DocHasMain);
    ApplyReparsedFoldLevels(document, splice, allFoldLevels);
    const bool rowsKept = splice.entryLinesKept && !HasEntryOnEditedLines(document, edit);
    // The Parsed event has the outline write its first rows: after a step taken up by
    // putting a splice in place, or by the indexes following a large document's, it
    // waits for the next step.
    if (deadline != Clock::time_point::max() &&
        (wasReady || HasManyEntries(document.id, splice.documentFirst))) {
        RestyleParsedRange(document);
        document.flags |= DocFoldLevels;
        language.parsedToPublish = true;
        language.rowsKeptToPublish = rowsKept;
        return Reparse::Done;
    }
    language.outlineRowsKept = rowsKept;
    FinishParse(document, true);
    LanguageOf(document).outlineRowsKept = false;
    return Reparse::Done;
}

// The Parsed event of a reparse put in place in an earlier step.
void PublishReparse(EditorDocument& document) {
    DocumentLanguage& language = LanguageOf(document);
    if (!language.parsedToPublish) return;
    language.parsedToPublish = false;
    if (EditorSetup().identifierStyling) RestyleShownLinesWhenPainted(document);
    language.outlineRowsKept = language.rowsKeptToPublish;
    PublishDocumentEvent(DocumentEvent::Parsed, &document);
    LanguageOf(document).outlineRowsKept = false;
}

}  // namespace

void ResetLanguage(bool keepHooks) {
    LanguageHooks hooks = std::move(Language().hooks);
    Language() = LanguageState{};
    if (keepHooks) Language().hooks = std::move(hooks);
}

void BuildKeywordMaps() {
    const auto& s = core::CurrentSettings();
    editor::BuildKeywordMaps(Language().tables, s.CustomKeywords, s.CustomTypes);
}

void AddCompletionWords(const std::vector<CompletionWord>& words) {
    auto& tables = Language().tables;
    tables.completionWords.insert(tables.completionWords.end(), words.begin(), words.end());
    SortCompletionWords(tables);
}

DocumentLanguage& LanguageOf(const EditorDocument& document) {
    return Language().documents[document.id];
}

const OutlineEntryList& OutlineEntries() {
    return Language().entries;
}

const CompletionIndex& CurrentCompletionIndex() {
    if (Language().completionGeneration != Language().entriesGeneration) {
        for (auto& [id, language] : Language().documents) language.completionBuild = CompletionPartBuild{};
        Language().completion = BuildCompletionIndex(Language().entries);
        Language().completionPartsBuiltHere += Language().completion.documents.size();
        Language().completionGeneration = Language().entriesGeneration;
    }
    return Language().completion;
}

void StyleDocumentRange(EditorDocument& document, int start, int end) {
    if (!tk::IsEditorWidget(document.editor)) return;
    const int length = GetEditorLength(document.editor);
    if (start >= length) return;
    StyleFrom(document, start < 0 ? 0 : start, end > length ? length : end);
}

void RestyleWholeDocument(EditorDocument& document) {
    if (!tk::IsEditorWidget(document.editor)) return;
    RestyleWholeDocumentWhenShown(document);
    StyleFrom(document, 0, GetEditorLength(document.editor));
}

void RestyleWholeDocumentWhenShown(EditorDocument& document) {
    if (!tk::IsEditorWidget(document.editor)) return;
    document.lexStates = LexLineStates{};
    LanguageOf(document).restyleAfterUndo = false;
    LanguageOf(document).styledExtent = StyledExtent{};
    StartEditorStyling(document.editor, 0);
}

void StyleNeeded(EditorDocument& document, int position) {
    if (LanguageOf(document).restyleAfterUndo) RestyleWholeDocumentWhenShown(document);
    StyleFrom(document, GetEditorEndStyled(document.editor), position);
}

void EnsureStyledTo(EditorDocument& document, int position) {
    if (GetEditorEndStyled(document.editor) < position) StyleNeeded(document, position);
}

void ForgetOutlineEntries(EditorDocument& document) {
    editor::ForgetOutlineEntries(Language().entries, document.id);
    const bool indexCurrent = Language().completionGeneration == Language().entriesGeneration;
    ++Language().entriesGeneration;
    if (indexCurrent) {
        LanguageOf(document).completionBuild = CompletionPartBuild{};
        ForgetDocumentCompletion(Language().completion, document.id);
        Language().completionGeneration = Language().entriesGeneration;
    }
    document.flags &= ~static_cast<std::uint32_t>(DocHasMain);
    // A later parse cannot start from the entries' checkpoints: they are gone.
    if (const auto found = Language().documents.find(document.id); found != Language().documents.end()) {
        found->second.outlineCheckpoints = OutlineCheckpoints{};
        found->second.reparse = OutlineReparse{};
    }
}

void ForgetDocumentLanguage(EditorDocument& document) {
    ForgetOutlineEntries(document);
    Language().documents.erase(document.id);
    if (Language().notifying == &document) Language().notifying = nullptr;
    if (Language().highlight.editor == document.editor) Language().highlight = HighlightCache{};
}

void ParseSourceOutline(EditorDocument* document) {
    const bool loading = document && HasFlag(*document, DocLoading);
    ParseOutline(document, false, loading ? WholeParse::OnWorkerIfLarge : WholeParse::Here);
}

namespace {

// With identifier classes on, the styles of the first paint depend on the entries: the
// parse comes first then, as for a small text.
bool ShouldParseInBackground(EditorDocument& document) {
    return HasFlag(document, DocSource) && !EditorSetup().identifierStyling &&
           GetEditorLength(document.editor) >= kBackgroundParseBytes;
}

// The component keeps no fold level until one is set, and then makes room for every
// line's at once: a large text's first level, set when its parse arrives, would hold
// the window. Line 0's level set again (unchanged) makes that room while the text is
// being opened.
void MakeRoomForFoldLevels(int editor) {
    SetEditorFoldLevel(editor, 0, GetEditorFoldLevel(editor, 0));
}

// The document's worker parse, no longer the document's: the component stops warning
// of changes, as nothing reads its text from another thread any more once the caller
// lets the parse go (which stops and joins the worker).
std::shared_ptr<BackgroundParse> ReleaseBackgroundParse(EditorDocument& document) {
    std::shared_ptr<BackgroundParse> parse = std::move(LanguageOf(document).background);
    if (parse && !IsHtmlExportReading(document)) SetEditorChangeWarnings(document.editor, false);
    return parse;
}

// The other documents' entries come before the parse's when it is taken: room for them
// as they were when it started goes first, so that its own need not move after them.
// Not when they are many for the text, which then likely gives fewer (its own are then
// moved after them): the room left unused stays below the text's own size.
void MakeRoomForOtherEntries(BackgroundParse& parse) {
    if (parse.others > parse.text.size() / kTextBytesPerRoomEntry) return;
    parse.entries.resize(parse.others);
    parse.room = parse.others;
}

void StartBackgroundParse(EditorDocument& document) {
    DocumentLanguage& language = LanguageOf(document);
    MakeRoomForFoldLevels(document.editor);
    auto parse = std::make_shared<BackgroundParse>();
    parse->text = PeekEditorText(document.editor);
    parse->changeCount = language.changeCount;
    // It parses the text as it stands: every edit so far.
    document.pendingParse = PendingParseRange{};
    SetEditorChangeWarnings(document.editor, true);
    BackgroundParse* work = parse.get();
    const int id = document.id;
    const FoldOptions options = CurrentFoldOptions();
    parse->others = Language().entries.size();
    parse->worker = std::thread([work, id, options] {
        MakeRoomForOtherEntries(*work);
        work->hasMain = ParseSourceOutlineInto(work->text, id, options, work->entries, work->foldLevels,
                                               &work->checkpoints, &work->cancel);
        work->textRead.store(true, std::memory_order_release);
        work->indexed = BuildDocumentCompletion(work->entries, id, work->completion, &work->cancel);
        work->done.store(true, std::memory_order_release);
        // The results are taken by an idle step: the loop, asleep at rest, must look.
        tk::WakeEventWait();
    });
    language.background = std::move(parse);
}

// Puts a background parse's results in place as a parse at the load would have: the
// lexer may have recorded a remark open at the end of the text meanwhile, which then
// goes in after the parse's entries, as it would have. A parse stopped for nothing is
// done again `again`.
void TakeBackgroundParse(EditorDocument& document, WholeParse again) {
    DocumentLanguage& language = LanguageOf(document);
    const std::shared_ptr<BackgroundParse> parse = ReleaseBackgroundParse(document);
    if (!parse) return;
    // Waited for, not stopped: a command may need the whole result now.
    if (parse->worker.joinable()) parse->worker.join();
    // Edited since it started: the parse of the edits (the lexer timer's) parses it all.
    if (parse->changeCount != language.changeCount) return;
    // Stopped for a change that never came: nothing else would parse the text.
    if (parse->stopped) {
        ParseOutline(&document, false, again);
        return;
    }
    std::vector<int> openRemarks;
    for (const OutlineEntry& entry : Language().entries)
        if (entry.document == document.id && entry.kind == kOutlineRemarkStart)
            openRemarks.push_back(entry.start);
    ReplaceOutlineEntries(Language().entries, document.id, std::move(parse->entries), parse->room);
    for (int start : openRemarks) RecordOpenRemark(Language().entries, document.id, start);
    language.outlineCheckpoints = std::move(parse->checkpoints);
    document.foldLevels = std::move(parse->foldLevels);
    NoteEntriesChanged(document, parse->indexed ? &parse->completion : nullptr);
    if (parse->hasMain) document.flags |= DocHasMain;
    ApplyOrQueueFoldLevels(document, false);
    FinishParse(document, true);
}

// Takes the results of the parses that finished on their workers.
void TakeFinishedBackgroundParses() {
    std::vector<DocumentId> finished;
    for (const auto& [id, language] : Language().documents)
        if (language.background && language.background->done.load(std::memory_order_acquire))
            finished.push_back(id);
    for (DocumentId id : finished) {
        EditorDocument* document = FindDocument(id);
        if (document && tk::IsEditorWidget(document->editor))
            TakeBackgroundParse(*document, WholeParse::OnWorkerIfLarge);
        else
            Language().documents[id].background.reset();
    }
}

void ParseOutline(EditorDocument* document, bool allFoldLevels, WholeParse where) {
    if (!document || !tk::IsEditorWidget(document->editor)) return;
    if (ContinueReparse(*document, Clock::time_point::max(), allFoldLevels) == Reparse::Done) return;
    DocumentLanguage& language = LanguageOf(*document);
    // This parse takes the place of one still running.
    ReleaseBackgroundParse(*document);
    language.reparse = OutlineReparse{};
    language.outlineEdit = OutlineEdit{};
    // Loading puts the text in without telling the notification handler: nothing
    // styled before counts.
    if (HasFlag(*document, DocLoading)) language.styledExtent = StyledExtent{};
    ForgetOutlineEntries(*document);
    const bool source = HasFlag(*document, DocSource);
    if (source && !allFoldLevels && where == WholeParse::OnWorkerIfLarge &&
        ShouldParseInBackground(*document)) {
        // Its entries and levels replace these when it is done.
        DropPendingFoldLevels(*document);
        StartBackgroundParse(*document);
        return;
    }
    if (source) {
        const bool hasMain =
            ParseSourceOutlineInto(PeekEditorText(document->editor), document->id, CurrentFoldOptions(),
                                   Language().entries, document->foldLevels, &language.outlineCheckpoints);
        ++Language().textsParsedHere;
        NoteEntriesChanged(*document);
        if (hasMain) document->flags |= DocHasMain;
        ApplyOrQueueFoldLevels(*document, allFoldLevels);
    } else {
        language.outlineCheckpoints = OutlineCheckpoints{};
        DropPendingFoldLevels(*document);
        if (HasFlag(*document, DocFoldLevels)) ResetFolding(document);
    }
    FinishParse(*document, source);
}

}  // namespace

bool ApplyPendingFoldLevels(std::chrono::milliseconds time, int lines) {
    bool remains = false;
    const auto deadline = Clock::now() + time;
    const auto afterEditDeadline = Clock::now() + std::min(time, kReparseFoldStepTime);
    auto budgetLeft = [&] { return lines > 0 && Clock::now() < deadline; };
    TakeFinishedBackgroundParses();
    // A reparse put in place last step has this one for its Parsed event.
    std::vector<DocumentId> publishing;
    for (const auto& [id, language] : Language().documents)
        if (language.parsedToPublish) publishing.push_back(id);
    for (DocumentId id : publishing) {
        EditorDocument* document = FindDocument(id);
        if (document && tk::IsEditorWidget(document->editor)) PublishReparse(*document);
    }
    if (!publishing.empty()) return true;
    // Reparses under way go on first, for a step at most: their levels come after.
    const auto reparseDeadline = Clock::now() + std::min(time, std::chrono::milliseconds(kReparseStepTime));
    std::vector<DocumentId> reparsing;
    for (const auto& [id, language] : Language().documents)
        if (language.reparse.active) reparsing.push_back(id);
    for (DocumentId id : reparsing) {
        EditorDocument* document = FindDocument(id);
        if (!document || !tk::IsEditorWidget(document->editor)) continue;
        if (ContinueReparse(*document, reparseDeadline, false) == Reparse::Paused) remains = true;
    }
    for (auto& [id, language] : Language().documents)
        if (StepDocumentIndexBuilds(id, language, reparseDeadline)) remains = true;
    // By id: a document may go while the components take their levels.
    std::vector<DocumentId> ids;
    for (const auto& [id, language] : Language().documents)
        if (language.pendingFolds.next < language.pendingFolds.end) ids.push_back(id);
    for (DocumentId id : ids) {
        const auto found = Language().documents.find(id);
        if (found == Language().documents.end()) continue;
        PendingFoldLines& pending = found->second.pendingFolds;
        EditorDocument* document = FindDocument(id);
        if (!document || !tk::IsEditorWidget(document->editor)) {
            pending = PendingFoldLines{};
            continue;
        }
        // Edited since the parse: its lines may have moved; the next parse replaces them.
        if (HasPendingParse(document->pendingParse)) continue;
        if (!budgetLeft()) {
            remains = true;
            continue;
        }
        // Lines folded away since (a command finishes the levels first, so only by some
        // other way): the rest in order, as a parse would have given them.
        if (!AreAllEditorLinesShown(document->editor)) {
            ApplyFoldLevelLines(*document, pending.next, pending.end);
            pending = PendingFoldLines{};
            ReleaseAppliedFoldLevels(*document);
            continue;
        }
        ApplyFoldLevelsAroundScreen(*document);
        while (pending.next < pending.end && budgetLeft() &&
               (!pending.afterEdit || Clock::now() < afterEditDeadline)) {
            const int chunk = pending.afterEdit ? kFoldLinesAfterEditPerClockCheck : kFoldLinesPerClockCheck;
            const int count = std::min({pending.end - pending.next, lines, chunk});
            ApplyFoldLevelLines(*document, pending.next, pending.next + count);
            lines -= count;
            pending.next += count;
        }
        if (pending.next < pending.end) {
            remains = true;
        } else {
            pending = PendingFoldLines{};
            ReleaseAppliedFoldLevels(*document);
        }
    }
    return remains;
}

void CompletePendingFoldLevels(EditorDocument& document) {
    if (IsParsingInBackground(document)) TakeBackgroundParse(document, WholeParse::Here);
    const auto found = Language().documents.find(document.id);
    if (found == Language().documents.end()) return;
    PendingFoldLines& pending = found->second.pendingFolds;
    if (pending.next >= pending.end) return;
    if (HasPendingParse(document.pendingParse)) {
        ParseOutline(&document, true, WholeParse::Here);
        return;
    }
    ApplyFoldLevelLines(document, pending.next, pending.end);
    pending = PendingFoldLines{};
    ReleaseAppliedFoldLevels(document);
}

void CompleteEditorFoldLevels(int editor) {
    if (EditorDocument* document = FindEditorDocument(editor)) CompletePendingFoldLevels(*document);
}

void DropPendingFoldLevels(EditorDocument& document) {
    const auto found = Language().documents.find(document.id);
    if (found != Language().documents.end()) found->second.pendingFolds = PendingFoldLines{};
    ReleaseAppliedFoldLevels(document);
}

void ResetFolding(EditorDocument* document) {
    if (!document || !tk::IsEditorWidget(document->editor)) return;
    // Base levels replace any a parse left to apply; a source document's are finished.
    if (HasFlag(*document, DocSource))
        CompletePendingFoldLevels(*document);
    else
        DropPendingFoldLevels(*document);
    const int editor = document->editor;
    const int lines = GetEditorLineCount(editor);
    if (!HasFlag(*document, DocSource)) {
        for (int line = 0; line < lines; ++line) SetEditorFoldLevel(editor, line, kFoldBase);
        document->foldLevels = PlainFoldLevels(lines);
    }
    ShowEditorLines(editor, 0, lines - 1);
}

void StopBackgroundParse(EditorDocument& document) {
    const auto found = Language().documents.find(document.id);
    if (found == Language().documents.end() || !found->second.background) return;
    BackgroundParse& parse = *found->second.background;
    // Only a worker still reading the text is waited for: one building the index is
    // asked to stop and left to end by itself (its result is taken once it has).
    parse.cancel.store(true, std::memory_order_relaxed);
    if (!parse.textRead.load(std::memory_order_acquire)) parse.Stop();
    parse.stopped = true;
}

bool IsParsingInBackground(const EditorDocument& document) {
    const auto found = Language().documents.find(document.id);
    return found != Language().documents.end() && found->second.background != nullptr;
}

bool IsAnyDocumentParsingInBackground() {
    return std::any_of(Language().documents.begin(), Language().documents.end(),
                       [](const auto& item) { return item.second.background != nullptr; });
}

bool HasPendingFoldLevels(const EditorDocument& document) {
    const auto found = Language().documents.find(document.id);
    return found != Language().documents.end() &&
           found->second.pendingFolds.next < found->second.pendingFolds.end;
}

void ReparsePendingDocuments() {
    const auto deadline = Clock::now() + kReparseStepTime;
    for (DocumentId id : DocumentIds()) {
        EditorDocument* document = FindDocument(id);
        if (!document || !tk::IsEditorWidget(document->editor) || !HasPendingParse(document->pendingParse))
            continue;
        // Nothing to start from (keys typed before a large text's first parse arrived):
        // the whole text is parsed again, on a worker when that would hold the window.
        if (ContinueReparse(*document, deadline, false) == Reparse::Impossible)
            ParseOutline(document, false, WholeParse::OnWorkerIfLarge);
    }
}

void CompleteOutlineParse(EditorDocument& document) {
    if (!tk::IsEditorWidget(document.editor)) return;
    if (IsParsingInBackground(document)) TakeBackgroundParse(document, WholeParse::Here);
    if (HasPendingParse(document.pendingParse)) ParseSourceOutline(&document);
}

bool HasPendingParses() {
    for (DocumentId id : DocumentIds())
        if (const EditorDocument* document = FindDocument(id);
            document && HasPendingParse(document->pendingParse))
            return true;
    return false;
}

void NoteOutlineChange(EditorDocument& document, int position, int length, bool deletion) {
    DocumentLanguage& language = LanguageOf(document);
    // A reparse under way started from the text before this change.
    if (language.reparse.active) language.reparse = OutlineReparse{};
    if (deletion)
        NoteOutlineDeletion(language.outlineEdit, position, length);
    else
        NoteOutlineInsertion(language.outlineEdit, position, length);
}

LanguageState& Language() {
    static LanguageState state;
    return state;
}

}  // namespace editor

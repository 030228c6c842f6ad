// The language in the document editors: the keyword tables and the outline entries of
// every document, the per-document lexer and identifier state, and the procedures that
// style a document's editing component, parse its outline and apply its fold levels.
// The pure language logic (lexer, parser, completion, case correction) lives in its own
// files; this is where it meets the editing components.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "editor/document_records.h"
#include "logic/completion.h"
#include "logic/hook_slots.h"
#include "logic/identifier_classes.h"
#include "logic/keywords.h"
#include "logic/lexer.h"
#include "logic/outline_parser.h"
#include "logic/search_text.h"

namespace editor {

// The lines [next, end) of the last parse whose fold levels the component has not been
// given yet (next == end: none).
struct PendingFoldLines {
    int next = 0;
    int end = 0;
    // Left by a reparse after an edit: the user is typing, so its steps are short.
    bool afterEdit = false;
};

// A whole parse of a loaded text running on a worker thread (editor_language.cpp).
struct BackgroundParse;

// What one document needs besides its EditorDocument record.
struct DocumentLanguage {
    IdentifierIndex identifiers;
    // The outline generation the index was built from (0: never built).
    std::uint64_t identifierGeneration = 0;
    // The document's indexes built again in idle steps after a reparse changed most of
    // its entries, from the entries of generation `...BuildGeneration` (the old ones
    // serve meanwhile).
    IdentifierIndexBuild identifierBuild;
    std::uint64_t identifierBuildGeneration = 0;
    CompletionPartBuild completionBuild;
    std::uint64_t completionBuildGeneration = 0;
    // An undo deleted text: the whole text is restyled once the undo is over.
    bool restyleAfterUndo = false;
    // Counts the text changes, so a cached word highlight knows it is stale.
    std::uint64_t changeCount = 0;
    // How far the component's styles are the lexer's, edits apart.
    StyledExtent styledExtent;
    // Fold levels of the last parse still to be handed to the component.
    PendingFoldLines pendingFolds;
    // Where a parse can start again, the text changed since the last parse, and a parse
    // of the changed lines under way (the lexer timer starts it, idle steps go on).
    OutlineCheckpoints outlineCheckpoints;
    OutlineEdit outlineEdit;
    OutlineReparse reparse;
    // Set while the Parsed event of a reparse is published that left every entry on
    // its line and the text of every entry's line as it was: the outline's rows stand.
    bool outlineRowsKept = false;
    // A reparse that replaced many entries had its own step to put them in place; its
    // Parsed event follows in the next idle step (the outline's rows take a step too).
    bool parsedToPublish = false;
    bool rowsKeptToPublish = false;
    // The parse of a large text just loaded, under way on a worker thread (null: none).
    // Letting it go stops and joins the worker.
    std::shared_ptr<BackgroundParse> background;
};

// What the language needs from the subsystems above it. Each is optional: an unset
// hook does nothing (or gives the empty answer).
#define VOSTREL_LANGUAGE_HOOKS(HOOK)                                \
    /* The current compiler's path (CompilerPath), "" when none. */ \
    HOOK(std::function<std::string()>, compilerPath)

struct LanguageHooks {
    VOSTREL_LANGUAGE_HOOKS(VOSTREL_DECLARE_SLOT)
};

// The word highlight last drawn, so a caret update that asks for the same highlight
// (scrolling, moving the mouse) does not search the whole text again.
struct HighlightCache {
    int editor = 0;
    std::string text;
    FindOptions options;  // those it was searched with
    std::uint64_t changeCount = 0;
};

struct LanguageState {
    KeywordTables tables;
    OutlineEntryList entries;  // of every document, each document's together in text order
    std::uint64_t entriesGeneration = 1;
    // What completion looks up, kept with the entries: a document's part is rebuilt
    // when the document is parsed, not on each keystroke.
    CompletionIndex completion;
    std::uint64_t completionGeneration = 1;  // the entries generation `completion` matches
    // Parts of it built whole on this thread, each in one go (a seam for tests: a parse
    // on a worker thread brings the part its worker built along).
    std::size_t completionPartsBuiltHere = 0;
    // Whole texts parsed at once on this thread (a seam for tests, as above).
    std::size_t textsParsedHere = 0;
    std::unordered_map<DocumentId, DocumentLanguage> documents;
    LanguageHooks hooks;
    // The document whose editor is delivering a notification (null outside one).
    EditorDocument* notifying = nullptr;
    HighlightCache highlight;
    // Every styling run's pieces go through this one buffer (StyleFrom).
    StyledChunk styling;
    // The bytes all styling runs handed to the components, counted so that what a run
    // styles can be set against what was asked of it.
    std::uint64_t styledBytes = 0;
};

LanguageState& Language();
// Forgets every table, entry and per-document state; keeps the hooks only when asked.
void ResetLanguage(bool keepHooks = false);

// Rebuilds the keyword maps and completion list from the built-in words and the
// CustomKeywords and CustomTypes settings (start-up and settings apply).
void BuildKeywordMaps();
// Adds words (the documentation's) to the completion list, which stays sorted without
// repeats.
void AddCompletionWords(const std::vector<CompletionWord>& words);

DocumentLanguage& LanguageOf(const EditorDocument& document);
// The outline entries of every document (the outline panel reads them).
const OutlineEntryList& OutlineEntries();
// The completion index of the current entries (rebuilt whole only when the entries
// changed behind the language's back).
const CompletionIndex& CurrentCompletionIndex();

// Styles the text [start, end) of a document editor (and on to the line start from
// `end` while a line's start state changes; the component asks for the rest as it shows
// it). A non-source document is plain text.
void StyleDocumentRange(EditorDocument& document, int start, int end);
// The whole text again, from a fresh lexer state.
void RestyleWholeDocument(EditorDocument& document);
// The whole text again, from a fresh lexer state, as the component shows it: the part
// on screen at its next paint, the rest in idle slices.
void RestyleWholeDocumentWhenShown(EditorDocument& document);
// The editing component asks for styles up to `position` (kNotifyStyleNeeded).
void StyleNeeded(EditorDocument& document, int position);
// Makes sure the styles before `position` are current (before reading them).
void EnsureStyledTo(EditorDocument& document, int position);

// Rebuilds the document's outline entries and fold levels (a source document's from
// its edited lines on, when the last parse left where to start) and restyles the range
// edited since the last parse.
void ParseSourceOutline(EditorDocument* document);
// For a command that needs the entries of the text as it stands now: a parse still on
// its worker is waited for, and edits not yet parsed are parsed at once.
void CompleteOutlineParse(EditorDocument& document);
// Removes the document's entries; clears DocHasMain.
void ForgetOutlineEntries(EditorDocument& document);
// The documents' hook for a freed document: its entries and language state go.
void ForgetDocumentLanguage(EditorDocument& document);
// The lexer timer's tick: parses every document with a pending parse range. A
// source document is parsed again from its edited lines for a few milliseconds; what
// is left goes on in idle steps (ApplyPendingFoldLevels). One with no parse to start
// from is parsed whole, a large one on a worker as at its load.
void ReparsePendingDocuments();
// Whether any document still waits for a parse of its edits.
bool HasPendingParses();
// Notes an insertion or deletion for the next parse, which starts from it.
void NoteOutlineChange(EditorDocument& document, int position, int length, bool deletion);
// Time a parse of the edited lines takes from the window before it waits for idle time.
inline constexpr std::chrono::milliseconds kReparseStepTime{6};
// Time an idle step gives the fold levels a reparse left, between keystrokes.
inline constexpr std::chrono::milliseconds kReparseFoldStepTime{8};

// Fold levels are handed to the component a chunk at a time: each level it takes
// redraws its fold margin, which on a large document keeps the window from answering
// for most of a second. A parse applies the lines around the screen at once and leaves
// the rest to ApplyPendingFoldLevels.
inline constexpr std::chrono::milliseconds kFoldStepTime{25};
inline constexpr int kFoldStepLines = std::numeric_limits<int>::max();
// Lines above and below the screen whose levels a parse or an idle step applies first.
inline constexpr int kFoldScreensAround = 1;
// The idle step: applies the lines around each document's screen, then more of the
// pending lines in order until `time` has passed or `lines` are done. True while some
// remain that it could apply (a document edited since its parse waits for its next
// parse).
bool ApplyPendingFoldLevels(std::chrono::milliseconds time = kFoldStepTime, int lines = kFoldStepLines);
// Finishes the document's pending levels before something that needs them all (the
// folding commands, the fold state text); edited since its parse, it is parsed again.
// A parse still running on its worker thread is waited for first.
void CompletePendingFoldLevels(EditorDocument& document);
// A text of at least this many bytes, parsed as it is loaded (or parsed whole again by
// the lexer timer, edited before that parse arrived), is parsed on a worker thread while
// the window shows and styles it; its entries, fold levels and completion
// index's part (which the worker builds too) arrive at an idle step
// (ApplyPendingFoldLevels). A smaller one is parsed at once.
inline constexpr int kBackgroundParseBytes = 512 * 1024;
// The worker reads the component's own text: before anything changes that text (or
// moves it, as the component's buffer does when it grows), the parse stops. Its result
// is dropped; the parse of the changed text takes its place.
void StopBackgroundParse(EditorDocument& document);
// True while a parse of the document (of any document) runs on a worker thread.
bool IsParsingInBackground(const EditorDocument& document);
bool IsAnyDocumentParsingInBackground();
// The same for the document of an editor (none: nothing to do).
void CompleteEditorFoldLevels(int editor);
// Forgets the pending levels (their document's levels are being replaced).
void DropPendingFoldLevels(EditorDocument& document);
// Base levels for a document that is no longer a source document; every line shown.
void ResetFolding(EditorDocument* document);
// True while the document has levels left to apply.
bool HasPendingFoldLevels(const EditorDocument& document);

}  // namespace editor

// Open documents: one EditorDocument per file or untitled text, the list that owns
// them, which one is edited, shown and locked for building, and the small operations
// that create, name, show, switch, find and free them. What happens to them is told to
// a list of observers; the main window shows them by it (tabs, title, status bar),
// the documents name none of its widgets.
//
// A document is addressed by its identity (DocumentId): numbers are never reused, so a
// tab, a widget tag or a menu that still names a closed document finds nothing instead
// of a stranger. Records stay at one address while open; loops that may close documents
// walk a snapshot of identities and skip the ones already gone.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "logic/fold_levels.h"
#include "logic/hook_slots.h"
#include "logic/lexer.h"
#include "logic/tool_triggers.h"
#include "toolkit/editor_widget.h"
#include "toolkit/file_system.h"
#include "toolkit/widgets.h"

namespace editor {

using DocumentId = int;
inline constexpr DocumentId kNoDocument = 0;

// Results of the document operations.
inline constexpr int kDocumentDone = 7;
inline constexpr int kDocumentFailed = 6;
inline constexpr int kDocumentCancelled = 2;

enum DocumentFlag : std::uint32_t {
    DocUntouched = 0x1,
    DocModified = 0x2,
    DocKeptChanged = 0x4,
    DocReadOnly = 0x10,
    DocFoldLevels = 0x20,
    DocHasMain = 0x40,
    DocSource = 0x80,
    DocLoading = 0x100,
};
inline constexpr std::uint32_t kNewDocumentFlags = DocUntouched | DocSource;

struct EditorDocument {
    DocumentId id = kNoDocument;
    std::string name;           // file-name part of the path, or the generated name
    std::string path;           // "" while never loaded or saved
    std::string buildCopyPath;  // temporary copy written when an untitled document is built
    int editor = 0;             // editing component widget (0: none)
    std::uint32_t flags = 0;
    tk::FileStamp fileDate;  // of the file when loaded, saved or last checked
    int lineCount = 1;
    int marginDigits = 0;
    int caretLine = 0;
    int lineEnding = 0;  // row of LineEndingTable
    PendingParseRange pendingParse;
    std::string lastAutoComplete;
    // Kept for the lexer and the outline parser that run on this document.
    LexLineStates lexStates;
    // The last parse's levels while the component is still to take some of them.
    FoldLevelList foldLevels;
};

// The build settings a session file keeps beside its documents, which the layers above
// the documents own.
struct SessionSettings {
    std::string target;  // the selected target's id as the compiler reports it; "" for none
    bool debug = true;
    std::string explorerPath;
};

// What the documents need from the subsystems above them (build, tools). Each is
// optional: an unset hook does nothing (or the plain default named beside it).
#define VOSTREL_DOCUMENT_HOOKS(HOOK)                                                         \
    /* External tools: run on the documents' triggers (logic/tool_triggers.h); false when */ \
    /* a tool vetoed what fired it (before a save, a close or the quit). */                  \
    HOOK(std::function<bool(int trigger, EditorDocument*)>, passToolTrigger)                 \
    /* After every successful write (the compiler configuration refresh). */                 \
    HOOK(std::function<void(const std::string& path)>, documentSaved)                        \
    /* Sessions: the build settings to save with the documents (default: none, debug on), */ \
    /* and those of a session being opened (a target "" leaves the target as it is, an */    \
    /* explorer path "" leaves the explorer to the session's files: the session named */     \
    /* none or one that is gone). */                                                         \
    HOOK(std::function<SessionSettings()>, takeSessionSettings)                              \
    HOOK(std::function<void(const SessionSettings&)>, applySessionSettings)

struct DocumentHooks {
    VOSTREL_DOCUMENT_HOOKS(VOSTREL_DECLARE_SLOT)
};

// What happens to the documents, told to their observers (the main window shows the
// documents by them). Each notice names its document; where noted it names none.
enum class DocumentEvent {
    Added,                // a new document with its editing component, now the active one
    Activated,            // made the active document (ShowActiveDocument follows)
    Shown,                // ShowActiveDocument ran; the document is the active one (or none)
    Renamed,              // its name or path changed
    StateChanged,         // modified, read-only or the build lock changed
    Moved,                // its place in the document order changed (MoveDocument)
    Closed,               // about to be freed; still in the list
    Edited,               // its text changed
    CaretMoved,           // the text is the caret status ("12 : 5 [3]")
    LineEndingChanged,    // of the active document (or none)
    StatusMessage,        // a message for the user; no document
    OpenRequested,        // the open requester is about to show; no document
    SaveAsRequested,      // the save requester is about to show for the document
    Quitting,             // the documents are about to be freed for the quit; no document
    Parsed,               // its outline entries were rebuilt
    RecentListsChanged,   // the recent files or recent sessions changed; no document
    LineSelectedBriefly,  // a jump selected its line only for a moment: collapse it soon
    CompletionChosen,     // the text is a word chosen from the completion list (its help is wanted)
    // A file an open asked for was loaded into it (one found open already is not told).
    // The tabs of a start or a session, opened over several passes, tell only their last
    // file in their order, once all are open; a session that names an existing explorer
    // folder of its own tells none.
    Opened,
    // The editing component showed a change of its caret, selection, text or scroll
    // position (every time, whether or not the caret status changed).
    ViewUpdated,
};

struct DocumentNotice {
    DocumentEvent event = DocumentEvent::Added;
    EditorDocument* document = nullptr;
    std::string_view text;
};

using DocumentObserver = void (*)(const DocumentNotice& notice);

struct DocumentState {
    std::vector<std::unique_ptr<EditorDocument>> list;  // creation order
    EditorDocument* active = nullptr;
    EditorDocument* shown = nullptr;
    EditorDocument* mainBuild = nullptr;
    // Identities in the order the documents are shown (their tabs), creation order
    // unless moved.
    std::vector<DocumentId> order;
    std::string sessionFolder;
    DocumentId nextId = 1;
    int openPatternIndex = 0;
    int savePatternIndex = 0;
    // Where the editing components are created; the main window lays them out.
    tk::WidgetParent editorHost{-1, -1, -1};
    DocumentHooks hooks;
    std::vector<DocumentObserver> observers;  // told in the order they were added
    // The comparison key of each path a document was looked for by or holds, made once:
    // finding a document by its path compares the path with every open document's.
    std::unordered_map<std::string, std::string> pathKeys;
};

DocumentState& Documents();
// Forgets every document record (each is told Closed, its editor is freed when it
// still exists); keeps the hooks, the observers and the editor host only when asked.
void ResetDocuments(bool keepHooks = false);

// Adds an observer (once; adding it again changes nothing) or removes it.
void AddDocumentObserver(DocumentObserver observer);
void RemoveDocumentObserver(DocumentObserver observer);
// Tells every observer.
void PublishDocumentEvent(DocumentEvent event, EditorDocument* document = nullptr,
                          std::string_view text = {});
// The parent of the editing components created from now on.
void SetEditorHost(const tk::WidgetParent& parent);

// The title of the program's message boxes.
inline constexpr const char* kProgramTitle = "Vostrel";

int DocumentCount();
EditorDocument* ActiveDocument();
EditorDocument* ShownDocument();
EditorDocument* MainBuildDocument();
void SetMainBuildDocument(EditorDocument* document);
// The open document with this identity, null when it was freed (or never existed).
EditorDocument* FindDocument(std::int64_t id);
// The document whose editing component this is (by the widget's tag).
EditorDocument* FindEditorDocument(int editor);
// Whether the pointer names a document that is still open (compared by address only).
bool IsOpenDocument(const EditorDocument* document);
// Identities of every open document in creation order (a snapshot to walk).
std::vector<DocumentId> DocumentIds();

bool HasFlag(const EditorDocument& document, std::uint32_t flag);
// Untouched: a fresh untitled document nobody typed into. An untitled document with
// text is never untouched, however it got its text.
bool IsDocumentUntouched(const EditorDocument& document);
// Whether closing must ask: modified, or an untitled document holding text.
bool DocumentNeedsSaving(const EditorDocument& document);

std::string MakeNewDocumentName();
// The document order is the order of the tabs: index 0 is the first tab.
EditorDocument* GetTabDocument(int index);
int GetDocumentTab(const EditorDocument* document);
// Moves the document to the index in the order (to the end when beyond it).
void MoveDocument(EditorDocument* document, int index);
// Takes a new order of the open documents (the user moved their tabs); open documents
// the list leaves out keep their order after it.
void ReorderDocuments(const std::vector<DocumentId>& order);
// Compared by the platform's rules after "." and ".." are resolved; the build copy path
// matches too; so does any path that reaches the same file (device and inode), such as
// a symbolic or hard link. `other` is skipped (Save As looks for a different document).
EditorDocument* FindDocumentByPath(const std::string& path, const EditorDocument* other = nullptr);

// The editing component left (true) or reached (false) its save point.
void NoteDocumentSavePoint(EditorDocument& document, bool left);

// A message for the user about the documents (StatusMessage).
void ShowDocumentStatus(const std::string& text);

// Runs the external tools of a trigger for the document (none: without one); false when
// one of them vetoed. True when no tools are wired in.
bool FireToolTrigger(int trigger, EditorDocument* document);

}  // namespace editor

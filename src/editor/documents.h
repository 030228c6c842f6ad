// Open documents: one EditorDocument per file or untitled text, the list that owns
// them, which one is edited, shown and locked for building, and the small operations
// that create, name, show, switch, find, decorate and free them.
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
#include <vector>

#include "controls/tree_list.h"
#include "editor/fold_levels.h"
#include "editor/lexer.h"
#include "toolkit/editor_widget.h"
#include "toolkit/file_system.h"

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
    controls::TreeListId outlineList = 0;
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
    std::vector<int> foldLevels;
};

// What the documents need from the subsystems above them (main window, build, tools,
// sessions, recent lists). Each is optional: an unset hook does nothing (or the plain
// default named beside it).
struct DocumentHooks {
    // The dispatcher forgets a document that goes away (stale tab menus).
    std::function<void(std::int64_t id)> forgetDispatcherTarget;
    // The editing components' notification handler; without it the documents follow
    // only the save point (NoteDocumentSavePoint).
    std::function<void(int widget, const tk::EditorNotification&)> editorNotification;
    // Height of the file tab bar (default: the bar's height, at least kMinTabHeight).
    std::function<int()> tabHeight;
    std::function<void()> layoutEditorArea;
    std::function<void(bool resized)> updateMainWindowGeometry;
    std::function<void(EditorDocument&)> fillCodeOutline;
    std::function<void(EditorDocument&)> applyOutlineFonts;
    std::function<void(EditorDocument&, int start, int end)> styleDocumentRange;
    std::function<void(EditorDocument&)> parseSourceOutline;
    std::function<void(EditorDocument&)> forgetOutlineEntries;
    std::function<void(EditorDocument&, bool force)> updateCaretStatus;
    std::function<void(int editor)> clearEditorHighlights;
    // External tools: run the tools of a trigger; ask them (false: vetoed).
    std::function<void(int trigger, EditorDocument*)> runTriggerTools;
    std::function<bool(int trigger, EditorDocument*)> passToolTrigger;
    // Recent files (default: the settings' kept list) and file positions.
    std::function<void(const std::string& path)> addRecentFile;
    std::function<void(const std::string& path)> forgetRecentPath;
    std::function<std::vector<std::string>()> recentFiles;
    std::function<void(EditorDocument&)> rememberFilePosition;
    std::function<void(EditorDocument&)> restoreFilePosition;
    // The stored tab index + 1 of a file's position entry, which is then set to 0.
    std::function<int(const std::string& path)> takeStoredTabPosition;
    std::function<void(const std::string& folder)> changeExplorerFolder;
    std::function<int(const std::string& path)> openSession;
    // 1 editor, 0 with the system, -1 unknown type (default: by IsSourceFile and "txt").
    std::function<int(const std::string& path)> classifyFile;
    // After every successful write (the compiler configuration refresh).
    std::function<void(const std::string& path)> documentSaved;
    // Pending events are handled before the quit frees the documents.
    std::function<void()> drainEvents;
};

// External tool triggers the documents run.
enum ToolTrigger : int {
    TriggerNew = 0,
    TriggerOpen = 1,
    TriggerPreSave = 2,
    TriggerSave = 3,
    TriggerPreClose = 4,
    TriggerClose = 5,
    TriggerQuit = 11,
};

struct DocumentState {
    std::vector<std::unique_ptr<EditorDocument>> list;  // creation order
    EditorDocument* active = nullptr;
    EditorDocument* shown = nullptr;
    EditorDocument* mainBuild = nullptr;
    std::string sessionFolder;
    DocumentId nextId = 1;
    bool topmostApplied = false;
    int openPatternIndex = 0;
    int savePatternIndex = 0;
    DocumentHooks hooks;
};

DocumentState& Documents();
// Forgets every document record (the editors are freed when they still exist); keeps
// the hooks only when asked.
void ResetDocuments(bool keepHooks = false);

// Fixed widget, window and menu numbers of the main window the documents live in.
inline constexpr int kMainWindow = 0;
inline constexpr int kFileTabBar = 0;
inline constexpr int kSidebarPanel = 10;
inline constexpr int kOutlinePage = 1;
inline constexpr int kEditorArea = 35;
inline constexpr int kOpenButton = 37;
inline constexpr int kSaveButton = 38;
inline constexpr int kMainMenu = 0;
inline constexpr int kStatusField = 0;
inline constexpr int kMinTabHeight = 25;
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
// Identities of every open document in creation order (a snapshot to walk).
std::vector<DocumentId> DocumentIds();

bool HasFlag(const EditorDocument& document, std::uint32_t flag);
// Untouched: a fresh untitled document nobody typed into. An untitled document with
// text is never untouched, however it got its text.
bool IsDocumentUntouched(const EditorDocument& document);
// Whether closing must ask: modified, or an untitled document holding text.
bool DocumentNeedsSaving(const EditorDocument& document);

EditorDocument* NewDocument(bool show, const std::string& name);
EditorDocument* NewUntitledDocument();
std::string MakeNewDocumentName();
void ShowActiveDocument(bool focus);
EditorDocument* ActivateDocument(EditorDocument* document);
void ActivateTab(int index);
EditorDocument* SwitchTab(int step);
EditorDocument* GetTabDocument(int index);
int GetDocumentTab(const EditorDocument* document);
// Compared by the platform's rules after "." and ".." are resolved; the build copy path
// matches too. `other` is skipped (Save As looks for a different document).
EditorDocument* FindDocumentByPath(const std::string& path, const EditorDocument* other = nullptr);
void UpdateDocumentTab(EditorDocument* document);
// The ImageTable entry of a document's tab: read-only before modified before clean,
// each in its pinned form for the main build document.
int ChooseTabImage(bool readOnly, bool modified, bool pinned);
int FreeDocument(EditorDocument* document);
void ReopenClosedFile();

// The editing component left (true) or reached (false) its save point.
void NoteDocumentSavePoint(EditorDocument& document, bool left);

// Recent files: through the recent-list hooks, or the settings' kept list while no
// owner has registered them.
void NoteRecentFile(const std::string& path);
void ForgetRecentFile(const std::string& path);
std::vector<std::string> ListRecentFiles();

// The window title ShowActiveDocument sets.
std::string FormatWindowTitle(const EditorDocument& document);
// Status field 0 of the main window, when the status bar exists.
void ShowDocumentStatus(const std::string& text);

}  // namespace editor

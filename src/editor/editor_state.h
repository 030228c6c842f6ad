// The documents' run-time state, all in one record: the documents themselves, their
// language data, the recent lists, the requesters' memory and the work under way
// (session restores, exports, batches). Every file of the documents reaches it through
// EditorSubsystem() and the accessors built on it (Documents(), Language()...); no other
// subsystem writes it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "editor/clipboard_commands.h"
#include "editor/documents.h"
#include "editor/editor_language.h"
#include "editor/editor_setup.h"
#include "editor/file_requesters.h"
#include "editor/find_replace.h"
#include "editor/recent_files.h"
#include "logic/html_export.h"
#include "logic/import_modules.h"
#include "logic/session_files.h"
#include "logic/themes.h"

namespace editor {

// The tabs of the session (or the files of a start) being opened: the one to show
// first, then the others in their order, a batch per pass. Each goes to its own place
// among the tabs opened before it.
struct SessionRestore {
    std::vector<SessionTab> tabs;
    std::vector<std::size_t> order;  // indices into tabs, in the order they are opened
    std::size_t next = 0;            // into order
    // The tabs opened so far (their index, their document), to place the next ones.
    std::vector<std::pair<std::size_t, DocumentId>> opened;
    bool silent = false;
};

// The selection a jump made for a moment, while it stands.
struct BriefSelection {
    int editor = -1;
    int anchor = -1;
    int caret = -1;
};

// Everything the caret status is made from: the same inputs give the same text and
// highlight.
struct CaretStatusInputs {
    DocumentId document = kNoDocument;
    int caret = -1;
    int anchor = -1;
    std::uint64_t changeCount = 0;
    int tabWidth = 0;
    bool firstColumnZero = false;
    bool highlightWords = false;
    int searchFlags = 0;
    bool operator==(const CaretStatusInputs&) const = default;
};

// Remembered between exports of one run.
struct ExportMemory {
    std::string document;  // the path of the document exported last
    std::string folder;    // the folder exported to last
};

// The export under way. The text and its styles as they were when it was asked for are
// copied a part per pass of the event loop (the rest at once when the document is about
// to change first), so the document stays editable; then a worker converts the copy a
// piece at a time into the checked writer, so the page is never held whole.
struct ExportJob {
    enum class Phase { Idle, Copying, Writing };
    Phase phase = Phase::Idle;
    DocumentId document = kNoDocument;
    int editor = -1;
    std::string path;
    std::string name;
    std::string status;  // "Generating HTML..."
    HtmlExportSettings settings;
    core::ThemeTable theme{};
    std::string text;
    std::vector<std::uint8_t> styles;
    std::size_t length = 0;
    int shownPercent = -1;
    int copyLimitBytes = 0;  // test seam: the most a pass copies (0: as its time allows)
    std::thread worker;
    std::atomic<std::size_t> converted{0};
    std::atomic<bool> written{false};
    std::atomic<bool> cancelled{false};
    bool writeSucceeded = false;
    ~ExportJob() {
        cancelled = true;
        if (worker.joinable()) worker.join();
    }
};

struct DeferredPreparation {
    std::size_t widestColumns = 0;
    bool parsed = false;
};

// Documents opened in a batch.
struct BatchState {
    int depth = 0;
    bool recentListsChanged = false;
    // By document: what waits for its first showing.
    std::unordered_map<DocumentId, DeferredPreparation> deferred;
};

struct EditorSubsystemState {
    DocumentState documents;
    LanguageState language;
    EditorSetupState setup;
    RecentState recent;
    DialogState dialogs;
    FindReplaceState findReplace;
    // Runs the slices of a long Replace All behind the main window's wait requester.
    SlicedWorkRunner slicedWorkRunner;
    ClipboardHistoryState clipboardHistory;
    ImportModuleList importModules;
    SessionRestore sessionRestore;
    BatchState batch;
    BriefSelection briefSelection;
    CaretStatusInputs shownCaretStatus;
    ExportMemory exportMemory;
    ExportJob exportJob;
    // Set while the documents are compared with their files: a question box on the way
    // may bring another activation, and one check runs at a time.
    bool checkingExternalChanges = false;
};

EditorSubsystemState& EditorSubsystem();

}  // namespace editor

// The documents' run-time state, all in one record: the documents themselves, their
// language data, the recent lists, the requesters' memory and the work under way
// (session restores, exports, batches). Each part's type lives with the module that
// works on it, and each module reaches its part through its own accessor (Documents(),
// Language()...), defined here; so this record sits above the modules and none of them
// includes it. No other subsystem writes it.
#pragma once

#include "editor/clipboard_commands.h"
#include "editor/document_batch.h"
#include "editor/document_files.h"
#include "editor/document_records.h"
#include "editor/editor_language.h"
#include "editor/editor_setup.h"
#include "editor/file_requesters.h"
#include "editor/find_replace.h"
#include "editor/html_export_job.h"
#include "editor/notifications.h"
#include "editor/recent_files.h"
#include "editor/sessions.h"
#include "editor/text_commands.h"
#include "logic/import_modules.h"

namespace editor {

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

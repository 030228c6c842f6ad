/*
 * Puts the documents' run-time state back to its start by calling each part's own reset in turn,
 * the documents first and the external-change check flag last.
 */
#include "editor/editor_state.h"

#include "editor/batch_updates.h"
#include "editor/clipboard_commands.h"
#include "editor/document_files.h"
#include "editor/document_records.h"
#include "editor/editor_language.h"
#include "editor/editor_setup_state.h"
#include "editor/file_requesters.h"
#include "editor/find_replace.h"
#include "editor/html_export_job.h"
#include "editor/notifications.h"
#include "editor/recent_files.h"
#include "editor/sessions.h"
#include "editor/text_commands.h"

namespace editor {

void ResetEditorState() {
    ResetDocuments();
    ResetLanguage();
    ResetEditorSetup();
    ResetRecentLists();
    ResetDialogState();
    ResetFindReplace();
    // An empty runner takes the place of any runner set before, so sliced work has none until one
    // is set again.
    SetSlicedWorkRunner({});
    ResetClipboardHistoryState();
    ResetImportModules();
    ResetSessionRestore();
    ResetDocumentBatch();
    ResetNotificationMemory();
    ResetHtmlExportMemory();
    // The accessor hands out the flag by reference, so the assignment clears the flag itself.
    CheckingExternalChanges() = false;
}

}  // namespace editor

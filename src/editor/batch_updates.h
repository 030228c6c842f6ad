// Documents opened together draw the file tab bar and tell the recent lists' change
// once, when the batch ends (see document_batch.h).
#pragma once

#include <cstddef>
#include <unordered_map>

#include "editor/document_records.h"

namespace editor {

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
BatchState& DocumentBatchState();

// Batches nest; the outermost end draws the tab bar and tells the recent lists' change.
void BeginDocumentBatch();
void EndDocumentBatch();
bool InDocumentBatch();
// The recent lists changed: told now, or at the end of the batch under way.
void NoteRecentListsChanged();

}  // namespace editor

/*
 * Counts nested document batches: the first Begin locks the tab bar's updates, and only the
 * outermost End unlocks them and publishes a single RecentListsChanged, if one was noted
 * meanwhile.
 */
#include "editor/batch_updates.h"

#include "controls/tab_bar.h"

namespace editor {

void BeginDocumentBatch() {
    if (DocumentBatchState().depth++ == 0) controls::LockTabBarUpdates(true);
}

void EndDocumentBatch() {
    auto& batch = DocumentBatchState();
    // An End without a Begin is ignored, so depth never drops below zero.
    if (batch.depth == 0 || --batch.depth > 0) return;
    controls::LockTabBarUpdates(false);
    if (batch.recentListsChanged) {
        batch.recentListsChanged = false;
        PublishDocumentEvent(DocumentEvent::RecentListsChanged);
    }
}

bool InDocumentBatch() {
    return DocumentBatchState().depth > 0;
}

void NoteRecentListsChanged() {
    if (InDocumentBatch())
        DocumentBatchState().recentListsChanged = true;
    else
        PublishDocumentEvent(DocumentEvent::RecentListsChanged);
}

BatchState& DocumentBatchState() {
    static BatchState state;
    return state;
}

}  // namespace editor

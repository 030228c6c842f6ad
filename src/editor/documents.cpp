/*
 * Creates, shows, switches and frees the open documents in the shared Documents() state, which
 * holds the record list (the owner), the tab order of identities and the active, shown and
 * main-build pointers. NewDocument adds the record first and joins the tab order only once its
 * editing component exists, then makes it active; ShowActiveDocument hides every other component
 * and publishes Shown, and ActivateDocument, ActivateTab and SwitchTab all end in it. FreeDocument
 * clears every pointer to the record and frees its component before RemoveRecord drops it from the
 * order and the list.
 */
#include "editor/documents.h"

#include <algorithm>
#include <optional>

#include "controls/tab_bar.h"
#include "core/settings_hooks.h"
#include "editor/document_batch.h"
#include "editor/editor_language.h"
#include "editor/editor_setup.h"
#include "editor/file_requesters.h"
#include "editor/line_endings.h"
#include "editor/notifications.h"
#include "editor/recent_files.h"
#include "logic/paths.h"
#include "toolkit/widgets.h"

namespace editor {
namespace {

// Erasing from the list destroys the record, so its identity is read first and removed from the
// order before that.
void RemoveRecord(EditorDocument* document) {
    const DocumentId id = document->id;
    std::erase(Documents().order, id);
    std::erase_if(Documents().list, [document](const auto& d) { return d.get() == document; });
}

}  // namespace

// An empty name takes a generated one; returns null, with nothing left behind, when the editing
// component cannot be made.
EditorDocument* NewDocument(bool show, const std::string& name) {
    auto record = std::make_unique<EditorDocument>();
    EditorDocument* document = record.get();
    document->id = Documents().nextId++;
    document->name = name.empty() ? MakeNewDocumentName() : name;
    document->flags = kNewDocumentFlags;
    document->lineCount = 1;
    Documents().list.push_back(std::move(record));
    // One not shown now is made hidden: showing it is the activation's work.
    if (!CreateDocumentEditor(*document, show, HandleEditorNotification)) {
        // The record was pushed into the list but not yet into the order, so this undoes the list
        // entry alone.
        RemoveRecord(document);
        return nullptr;
    }
    Documents().order.push_back(document->id);
    SetLineEnding(document, LineEndingLF);
    UpdateLineNumberMargin(*document, show);
    // The new document becomes active even when not shown; NewDocumentUnshown hands activity back
    // afterwards.
    Documents().active = document;
    PublishDocumentEvent(DocumentEvent::Added, document);
    if (show) ShowActiveDocument(true);
    if (DocumentCount() > 1) ShowDocumentStatus("");
    return document;
}

// The tab bar is held from updating across the creation and background setup, and the "new"
// trigger runs only for a document that was made.
EditorDocument* NewUntitledDocument() {
    controls::LockTabBarUpdates(true);
    EditorDocument* document = NewDocument(true, "");
    SetEditorBackground(document);
    controls::LockTabBarUpdates(false);
    if (document) FireToolTrigger(core::TrigNew, document);
    return document;
}

// NewDocument made this document active and published Added; the previous active document, if any,
// gets activity and focus back with its own Activated notice.
EditorDocument* NewDocumentUnshown(const std::string& name) {
    EditorDocument* before = ActiveDocument();
    EditorDocument* document = NewDocument(false, name);
    if (!document) return nullptr;
    if (tk::IsWidget(document->editor)) tk::HideWidget(document->editor, true);
    if (before) {
        Documents().active = before;
        PublishDocumentEvent(DocumentEvent::Activated, before);
        tk::SetWidgetFocus(before->editor);
    }
    return document;
}

void ShowActiveDocument(bool focus) {
    EditorDocument* active = Documents().active;
    // A document loaded unshown gets what only a shown one needs before it shows.
    if (active && IsDocumentPreparationDeferred(*active)) PrepareDeferredDocument(*active);
    if (Documents().shown != active) {
        if (Documents().shown && tk::IsWidget(Documents().shown->editor))
            tk::HideWidget(Documents().shown->editor, true);
        Documents().shown = active;
    }
    // A snapshot of identities is walked and gone ones are skipped; each non-active component is
    // hidden, the active one shown.
    for (DocumentId id : DocumentIds()) {
        EditorDocument* document = FindDocument(id);
        if (!document) continue;
        const bool isActive = document == active;
        if (tk::IsWidget(document->editor)) tk::HideWidget(document->editor, !isActive);
        const bool source = IsSourceFile(document->path);
        // The source flag follows the current path: e.g. an untitled document saved under a source
        // file name flips DocSource here and is restyled and parsed again.
        if (source == HasFlag(*document, DocSource)) continue;
        document->flags ^= DocSource;
        SetEditorBackground(document);
        RestyleWholeDocument(*document);
        ParseSourceOutline(document);
    }
    // The main window places the shown editor, shows its outline and titles the window.
    PublishDocumentEvent(DocumentEvent::Shown, active);
    if (!active) return;
    UpdateLineNumberMargin(*active, false);
    if (focus) tk::SetWidgetFocus(active->editor);
    UpdateCaretStatus(active);
}

EditorDocument* ActivateDocument(EditorDocument* document) {
    if (!document) return nullptr;
    Documents().active = document;
    PublishDocumentEvent(DocumentEvent::Activated, document);
    ShowActiveDocument(true);
    tk::SetWidgetFocus(document->editor);
    return document;
}

void ActivateTab(int index) {
    if (index >= 0 && DocumentCount() >= index + 1) ActivateDocument(GetTabDocument(index));
}

// The active tab plus step, wrapped both ways: with 3 tabs, active at 0 and step -1, ((-1 % 3) +
// 3) % 3 gives 2, the last tab. Null when no document is open.
EditorDocument* SwitchTab(int step) {
    const int count = DocumentCount();
    if (count == 0) return nullptr;
    const int selected = GetDocumentTab(Documents().active);
    const int index = ((step + selected) % count + count) % count;
    return ActivateDocument(GetTabDocument(index));
}

void RenameDocumentFile(const std::string& oldPath, const std::string& newPath) {
    if (oldPath.empty() || newPath.empty()) return;
    for (auto& d : Documents().list) {
        EditorDocument* document = d.get();
        // A null result means the path is neither the renamed file nor inside the renamed folder,
        // so the document keeps its path and name.
        std::optional<std::string> moved = core::PathAfterRename(document->path, oldPath, newPath);
        if (!moved) continue;
        // The file itself is unchanged (a rename keeps its stamp): a change made outside
        // before the rename is still noticed at the next save.
        document->path = std::move(*moved);
        document->name = core::PathFileName(document->path);
        PublishDocumentEvent(DocumentEvent::Renamed, document);
    }
    MoveRecentPaths(oldPath, newPath);
}

// Cancelled for null or a document no longer open; the Closed notice goes out while the record is
// still in the list.
int FreeDocument(EditorDocument* document) {
    if (!document || !FindDocument(document->id)) return kDocumentCancelled;
    if (!document->path.empty()) {
        AddRecentFile(document->path);
        // A document never shown has not taken its remembered position yet: that one
        // is kept, not replaced by the start of the file.
        if (!IsDocumentPreparationDeferred(*document)) RememberFilePosition(*document);
    }
    ForgetDeferredDocument(*document);
    ForgetDocumentLanguage(*document);
    PublishDocumentEvent(DocumentEvent::Closed, document);
    if (Documents().active == document) {
        if (tk::IsWidget(document->editor)) tk::HideWidget(document->editor, true);
        Documents().active = nullptr;
    }
    if (Documents().shown == document) Documents().shown = nullptr;
    if (Documents().mainBuild == document) Documents().mainBuild = nullptr;
    if (tk::IsWidget(document->editor)) {
        // The tag and notify callback are cleared before the widget is freed, so lookups by tag no
        // longer reach this record.
        tk::SetWidgetTag(document->editor, 0);
        tk::SetEditorNotifyCallback(document->editor, nullptr);
        tk::FreeWidget(document->editor);
    }
    document->editor = 0;
    RemoveRecord(document);
    // With the last document gone, the session folder is forgotten and the status line cleared.
    if (Documents().list.empty()) {
        Documents().sessionFolder.clear();
        ShowDocumentStatus("");
    }
    return kDocumentDone;
}

}  // namespace editor

#include "editor/documents.h"

#include <algorithm>
#include <unordered_map>

#include "controls/tab_bar.h"
#include "core/settings.h"
#include "core/settings_hooks.h"
#include "editor/document_batch.h"
#include "editor/document_files.h"
#include "editor/document_open.h"
#include "editor/editor_language.h"
#include "editor/editor_setup.h"
#include "editor/editor_text.h"
#include "editor/file_requesters.h"
#include "editor/notifications.h"
#include "editor/recent_files.h"
#include "logic/paths.h"
#include "logic/translations.h"
#include "toolkit/file_system.h"
#include "toolkit/widgets.h"

namespace editor {
namespace {

// Paths change (Save As, renames): past this many keys per document the cache starts over.
constexpr std::size_t kPathKeysPerDocument = 4;
constexpr std::size_t kPathKeysAtLeast = 64;

const std::string& PathKeyOf(const std::string& path) {
    auto& keys = Documents().pathKeys;
    if (const auto it = keys.find(path); it != keys.end()) return it->second;
    if (keys.size() > std::max(kPathKeysAtLeast, kPathKeysPerDocument * Documents().list.size()))
        keys.clear();
    return keys.emplace(path, core::PathComparisonKey(path)).first->second;
}

bool IsSamePath(const std::string& known, const std::string& askedKey) {
    return !known.empty() && PathKeyOf(known) == askedKey;
}

void RemoveRecord(EditorDocument* document) {
    const DocumentId id = document->id;
    std::erase(Documents().order, id);
    std::erase_if(Documents().list, [document](const auto& d) { return d.get() == document; });
}

// The index of the document in the order, -1 when it has none.
int OrderIndex(const EditorDocument* document) {
    if (!document) return -1;
    const auto it = std::find(Documents().order.begin(), Documents().order.end(), document->id);
    return it == Documents().order.end() ? -1 : static_cast<int>(it - Documents().order.begin());
}

}  // namespace

void ResetDocuments(bool keepHooks) {
    for (DocumentId id : DocumentIds())
        if (EditorDocument* d = FindDocument(id)) PublishDocumentEvent(DocumentEvent::Closed, d);
    for (auto& d : Documents().list)
        if (tk::IsWidget(d->editor)) tk::FreeWidget(d->editor);
    DocumentHooks hooks = std::move(Documents().hooks);
    std::vector<DocumentObserver> observers = std::move(Documents().observers);
    const tk::WidgetParent host = Documents().editorHost;
    Documents() = DocumentState{};
    if (!keepHooks) return;
    Documents().hooks = std::move(hooks);
    Documents().observers = std::move(observers);
    Documents().editorHost = host;
}

void AddDocumentObserver(DocumentObserver observer) {
    if (observer && std::find(Documents().observers.begin(), Documents().observers.end(), observer) ==
                        Documents().observers.end())
        Documents().observers.push_back(observer);
}

void RemoveDocumentObserver(DocumentObserver observer) {
    std::erase(Documents().observers, observer);
}

void PublishDocumentEvent(DocumentEvent event, EditorDocument* document, std::string_view text) {
    const DocumentNotice notice{event, document, text};
    // A copy: an observer may add or remove observers.
    const std::vector<DocumentObserver> observers = Documents().observers;
    for (DocumentObserver observer : observers) observer(notice);
}

void SetEditorHost(const tk::WidgetParent& parent) {
    Documents().editorHost = parent;
}

int DocumentCount() {
    return static_cast<int>(Documents().list.size());
}
EditorDocument* ActiveDocument() {
    return Documents().active;
}
EditorDocument* ShownDocument() {
    return Documents().shown;
}
EditorDocument* MainBuildDocument() {
    return Documents().mainBuild;
}

void SetMainBuildDocument(EditorDocument* document) {
    EditorDocument* old = Documents().mainBuild;
    Documents().mainBuild = document;
    if (old) PublishDocumentEvent(DocumentEvent::StateChanged, old);
    if (document) PublishDocumentEvent(DocumentEvent::StateChanged, document);
}

EditorDocument* FindDocument(std::int64_t id) {
    if (id <= 0) return nullptr;
    for (auto& d : Documents().list)
        if (d->id == id) return d.get();
    return nullptr;
}

EditorDocument* FindEditorDocument(int editor) {
    if (!tk::IsEditorWidget(editor)) return nullptr;
    EditorDocument* document = FindDocument(tk::GetWidgetTag(editor));
    return document && document->editor == editor ? document : nullptr;
}

std::vector<DocumentId> DocumentIds() {
    std::vector<DocumentId> ids;
    ids.reserve(Documents().list.size());
    for (auto& d : Documents().list) ids.push_back(d->id);
    return ids;
}

bool HasFlag(const EditorDocument& document, std::uint32_t flag) {
    return (document.flags & flag) != 0;
}

bool IsDocumentUntouched(const EditorDocument& document) {
    if (!HasFlag(document, DocUntouched) || HasFlag(document, DocModified)) return false;
    return !document.path.empty() || GetEditorLength(document.editor) == 0;
}

bool DocumentNeedsSaving(const EditorDocument& document) {
    if (HasFlag(document, DocModified)) return true;
    return document.path.empty() && GetEditorLength(document.editor) > 0;
}

std::string MakeNewDocumentName() {
    const std::string base = core::Translate("Editor.NewName");
    for (int n = 1;; ++n) {
        const std::string candidate = n == 1 ? base : base + " " + std::to_string(n);
        const bool taken = std::any_of(Documents().list.begin(), Documents().list.end(),
                                       [&](const auto& d) { return d->name == candidate; });
        if (!taken) return candidate;
    }
}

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
        RemoveRecord(document);
        return nullptr;
    }
    Documents().order.push_back(document->id);
    SetLineEnding(document, LineEndingLF);
    UpdateLineNumberMargin(*document, true);
    Documents().active = document;
    PublishDocumentEvent(DocumentEvent::Added, document);
    if (show) ShowActiveDocument(true);
    if (DocumentCount() > 1) ShowDocumentStatus("");
    return document;
}

EditorDocument* NewUntitledDocument() {
    controls::LockTabBarUpdates(true);
    EditorDocument* document = NewDocument(true, "");
    SetEditorBackground(document);
    controls::LockTabBarUpdates(false);
    if (document) FireToolTrigger(core::TrigNew, document);
    return document;
}

void ShowDocumentStatus(const std::string& text) {
    PublishDocumentEvent(DocumentEvent::StatusMessage, nullptr, text);
}

bool FireToolTrigger(int trigger, EditorDocument* document) {
    const auto& hooks = Documents().hooks;
    return !hooks.passToolTrigger || hooks.passToolTrigger(trigger, document);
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
    for (DocumentId id : DocumentIds()) {
        EditorDocument* document = FindDocument(id);
        if (!document) continue;
        const bool isActive = document == active;
        if (tk::IsWidget(document->editor)) tk::HideWidget(document->editor, !isActive);
        const bool source = IsSourceFile(document->path);
        if (source == HasFlag(*document, DocSource)) continue;
        document->flags ^= DocSource;
        SetEditorBackground(document);
        RestyleWholeDocument(*document);
        ParseSourceOutline(document);
    }
    // The main window places the shown editor, shows its outline and titles the window.
    PublishDocumentEvent(DocumentEvent::Shown, active);
    if (!active) return;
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

EditorDocument* SwitchTab(int step) {
    const int count = DocumentCount();
    if (count == 0) return nullptr;
    const int selected = OrderIndex(Documents().active);
    const int index = ((step + selected) % count + count) % count;
    return ActivateDocument(GetTabDocument(index));
}

EditorDocument* GetTabDocument(int index) {
    if (index < 0 || index >= static_cast<int>(Documents().order.size())) return nullptr;
    return FindDocument(Documents().order[static_cast<std::size_t>(index)]);
}

int GetDocumentTab(const EditorDocument* document) {
    if (!document || !FindDocument(document->id)) return -1;
    return OrderIndex(document);
}

void MoveDocument(EditorDocument* document, int index) {
    const int from = GetDocumentTab(document);
    if (from < 0 || index < 0) return;
    Documents().order.erase(Documents().order.begin() + from);
    const auto at = std::min(static_cast<std::size_t>(index), Documents().order.size());
    Documents().order.insert(Documents().order.begin() + static_cast<std::ptrdiff_t>(at), document->id);
    PublishDocumentEvent(DocumentEvent::Moved, document);
}

void ReorderDocuments(const std::vector<DocumentId>& order) {
    std::vector<DocumentId> now;
    for (DocumentId id : order)
        if (FindDocument(id) && std::find(now.begin(), now.end(), id) == now.end()) now.push_back(id);
    for (DocumentId id : Documents().order)
        if (std::find(now.begin(), now.end(), id) == now.end()) now.push_back(id);
    Documents().order = std::move(now);
}

EditorDocument* FindDocumentByPath(const std::string& path, const EditorDocument* other) {
    if (path.empty()) return nullptr;
    const std::string askedKey = PathKeyOf(path);
    for (auto& d : Documents().list) {
        if (d.get() == other) continue;
        if (IsSamePath(d->path, askedKey) || IsSamePath(d->buildCopyPath, askedKey)) return d.get();
    }
    // A symbolic link or another hard link names the same file by another path: the
    // file is told by its device and inode, so it never gets a second tab.
    // The stamps the documents took when they last read, wrote or checked their files
    // pick the candidates; only a candidate's file is looked at again, so opening the
    // n-th file does not look at the n files open before it.
    const tk::FileStamp asked = tk::ReadFileStamp(path);
    if (!asked.exists || asked.folder) return nullptr;
    for (auto& d : Documents().list) {
        if (d.get() == other || d->path.empty()) continue;
        const tk::FileStamp& known = d->fileDate;
        if (!known.exists || known.device != asked.device || known.inode != asked.inode) continue;
        const tk::FileStamp open = tk::ReadFileStamp(d->path);
        if (open.exists && open.device == asked.device && open.inode == asked.inode) return d.get();
    }
    return nullptr;
}

void RenameDocumentFile(const std::string& oldPath, const std::string& newPath) {
    if (oldPath.empty() || newPath.empty()) return;
    for (auto& d : Documents().list) {
        EditorDocument* document = d.get();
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
        tk::SetWidgetTag(document->editor, 0);
        tk::SetEditorNotifyCallback(document->editor, nullptr);
        tk::FreeWidget(document->editor);
    }
    document->editor = 0;
    RemoveRecord(document);
    if (Documents().list.empty()) {
        Documents().sessionFolder.clear();
        ShowDocumentStatus("");
    }
    return kDocumentDone;
}

void ReopenClosedFile() {
    controls::LockTabBarUpdates(true);
    // A copy: opening a file moves it to the front of the list.
    const std::vector<std::string> recent = RecentLists().files.paths;
    for (const std::string& path : recent) {
        if (FindDocumentByPath(path)) continue;
        EditorDocument* document = OpenDocumentFiles({path}, true);
        if (!document) continue;
        const int stored = TakeClosedTabPosition(document->path);
        if (stored >= 1 && stored < DocumentCount()) MoveDocument(document, stored - 1);
        break;
    }
    controls::LockTabBarUpdates(false);
}

void NoteDocumentSavePoint(EditorDocument& document, bool left) {
    if (HasFlag(document, DocLoading)) return;
    const std::uint32_t before = document.flags;
    if (left)
        document.flags |= DocModified;
    else if (!HasFlag(document, DocKeptChanged))
        document.flags &= ~static_cast<std::uint32_t>(DocModified);
    if (before == document.flags) return;
    PublishDocumentEvent(DocumentEvent::StateChanged, &document);
}

}  // namespace editor

/*
 * Holds the one DocumentState, reached through Documents(), together with the queries and changes
 * made on it. The state holds the list that owns the documents, a separate tab order of their ids,
 * the active, shown and main build pointers, the observers and the hooks. Changes that others must
 * learn of are published as DocumentEvent notices to a copy of the observer list. Path lookups
 * compare cached comparison keys first and then fall back to device and inode stamps, so a linked
 * path finds the document already open. Tab positions come from `order`, not from `list`, so the
 * two can differ in sequence.
 */
#include "editor/document_records.h"

#include <algorithm>
#include <unordered_map>

#include "editor/editor_text.h"
#include "logic/paths.h"
#include "logic/translations.h"
#include "toolkit/file_system.h"
#include "toolkit/widgets.h"

namespace editor {
namespace {

// Paths change (Save As, renames): past this many keys per document the cache starts over.
constexpr std::size_t kPathKeysPerDocument = 4;
// For example, with 10 documents the limit is 64, so the cache starts over when a new key is asked
// once it holds more than 64. With 30 documents the limit is 120.
constexpr std::size_t kPathKeysAtLeast = 64;

// The returned reference stays valid only until a later call inserts a key, because the cache may
// be cleared then. A caller that keeps a key across further calls copies it, as FindDocumentByPath
// does.
const std::string& PathKeyOf(const std::string& path) {
    auto& keys = Documents().pathKeys;
    if (const auto it = keys.find(path); it != keys.end()) return it->second;
    if (keys.size() > std::max(kPathKeysAtLeast, kPathKeysPerDocument * Documents().list.size()))
        keys.clear();
    return keys.emplace(path, core::PathComparisonKey(path)).first->second;
}

bool IsSamePath(const std::string& known, const std::string& askedKey) {
    // An empty path never matches, so an untitled document, or a document without a build copy, is
    // never found by that path.
    return !known.empty() && PathKeyOf(known) == askedKey;
}

// The index of the document in the order, -1 when it has none.
int OrderIndex(const EditorDocument* document) {
    if (!document) return -1;
    const auto it = std::find(Documents().order.begin(), Documents().order.end(), document->id);
    return it == Documents().order.end() ? -1 : static_cast<int>(it - Documents().order.begin());
}

}  // namespace

// Closed is published for each document while all of them are still in place. Their editor widgets
// are then freed and the state is replaced with a fresh one. Hooks, observers and the editor host
// carry over only with keepHooks.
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
    // Ids are positive, so zero or a negative id finds nothing without searching the list.
    if (id <= 0) return nullptr;
    for (auto& d : Documents().list)
        if (d->id == id) return d.get();
    return nullptr;
}

EditorDocument* FindEditorDocument(int editor) {
    if (!tk::IsEditorWidget(editor)) return nullptr;
    // The widget's tag holds a document id. The check that the document's editor is this same
    // widget turns away a tag that names another document.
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
    // Untouched means flagged untouched and not modified. An untitled document must also be empty.
    if (!HasFlag(document, DocUntouched) || HasFlag(document, DocModified)) return false;
    return !document.path.empty() || GetEditorLength(document.editor) == 0;
}

bool DocumentNeedsSaving(const EditorDocument& document) {
    // An empty untitled document never needs saving, while an untitled one with any text always
    // does.
    if (HasFlag(document, DocModified)) return true;
    return document.path.empty() && GetEditorLength(document.editor) > 0;
}

std::string MakeNewDocumentName() {
    const std::string base = core::Translate("Editor.NewName");
    // The first free number is taken, so gaps are reused. For example, if the base name and "base
    // 2" are taken, the result is "base 3".
    for (int n = 1;; ++n) {
        const std::string candidate = n == 1 ? base : base + " " + std::to_string(n);
        const bool taken = std::any_of(Documents().list.begin(), Documents().list.end(),
                                       [&](const auto& d) { return d->name == candidate; });
        if (!taken) return candidate;
    }
}

void ShowDocumentStatus(const std::string& text) {
    PublishDocumentEvent(DocumentEvent::StatusMessage, nullptr, text);
}

bool FireToolTrigger(int trigger, EditorDocument* document) {
    const auto& hooks = Documents().hooks;
    // With no hook there is no objection, so the result is true.
    return !hooks.passToolTrigger || hooks.passToolTrigger(trigger, document);
}

EditorDocument* GetTabDocument(int index) {
    if (index < 0 || index >= static_cast<int>(Documents().order.size())) return nullptr;
    return FindDocument(Documents().order[static_cast<std::size_t>(index)]);
}

int GetDocumentTab(const EditorDocument* document) {
    if (!document || !FindDocument(document->id)) return -1;
    return OrderIndex(document);
}

// The index counts in the order after the document has been removed, and an index past the end is
// clamped. For example, [a, b, c] with a moved to 1 gives [b, a, c].
void MoveDocument(EditorDocument* document, int index) {
    const int from = GetDocumentTab(document);
    if (from < 0 || index < 0) return;
    Documents().order.erase(Documents().order.begin() + from);
    const auto at = std::min(static_cast<std::size_t>(index), Documents().order.size());
    Documents().order.insert(Documents().order.begin() + static_cast<std::ptrdiff_t>(at), document->id);
    PublishDocumentEvent(DocumentEvent::Moved, document);
}

// Ids from the given order come first, skipping unknown and repeated ones, followed by every
// current id not named there, in its old sequence. No event is published.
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
    // A folder or a missing path can match only by the text comparison above.
    if (!asked.exists || asked.folder) return nullptr;
    for (auto& d : Documents().list) {
        if (d.get() == other || d->path.empty()) continue;
        const tk::FileStamp& known = d->fileDate;
        if (!known.exists || known.device != asked.device || known.inode != asked.inode) continue;
        // The stored stamp only picks candidates. The file is stamped again, because the stored
        // stamp may be older than the file.
        const tk::FileStamp open = tk::ReadFileStamp(d->path);
        if (open.exists && open.device == asked.device && open.inode == asked.inode) return d.get();
    }
    return nullptr;
}

void NoteDocumentSavePoint(EditorDocument& document, bool left) {
    // Save-point changes are ignored while loading. Leaving the save point sets Modified, and
    // coming back clears it unless DocKeptChanged holds it. StateChanged is published only when
    // the flags really changed.
    if (HasFlag(document, DocLoading)) return;
    const std::uint32_t before = document.flags;
    if (left)
        document.flags |= DocModified;
    else if (!HasFlag(document, DocKeptChanged))
        document.flags &= ~static_cast<std::uint32_t>(DocModified);
    if (before == document.flags) return;
    PublishDocumentEvent(DocumentEvent::StateChanged, &document);
}

bool IsOpenDocument(const EditorDocument* document) {
    // Only addresses are compared and the pointer is never read through, so it may be given a
    // pointer to a document that has already been freed.
    if (!document) return false;
    const auto& list = Documents().list;
    return std::any_of(list.begin(), list.end(), [document](const auto& d) { return d.get() == document; });
}

DocumentState& Documents() {
    // The state is a function-local static, created on first use.
    static DocumentState state;
    return state;
}

}  // namespace editor

#include "editor/sessions.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "core/settings.h"
#include "editor/document_batch.h"
#include "editor/document_files.h"
#include "editor/documents.h"
#include "editor/editor_text.h"
#include "editor/file_opening.h"
#include "editor/file_requesters.h"
#include "editor/recent_files.h"
#include "logic/paths.h"
#include "logic/session_files.h"
#include "logic/translations.h"
#include "toolkit/file_io.h"

namespace editor {
namespace {

constexpr int kPatternByExtension = -1;

// Time a pass of the event loop gives the tabs left to open: the window answers input
// between the passes.
constexpr std::chrono::milliseconds kRestoreSliceTime{20};

SessionRecord TakeOpenDocuments() {
    SessionRecord session;
    const auto& hooks = Documents().hooks;
    const SessionSettings settings =
        hooks.takeSessionSettings ? hooks.takeSessionSettings() : SessionSettings{};
    session.target = settings.target;
    session.debug = settings.debug;
    session.explorerPath = settings.explorerPath;
    for (int tab = 0; tab < DocumentCount(); ++tab) {
        const EditorDocument* document = GetTabDocument(tab);
        if (!document) continue;
        SessionTab entry;
        entry.path = document->path;
        if (entry.path.empty()) entry.contents = GetEditorText(document->editor);
        entry.active = document == ActiveDocument();
        entry.build = document == MainBuildDocument();
        session.tabs.push_back(std::move(entry));
    }
    return session;
}

// A tab that was never saved: its text in a new document, as changed and unsaved. The
// lone untouched document that closing everything left takes it instead, so a session
// that begins with such a tab gets no empty tab before it. Unless `shown`, a new
// document leaves the one in view as it is.
EditorDocument* RestoreUntitledTab(const std::string& text, bool shown) {
    EditorDocument* document = nullptr;
    if (DocumentCount() == 1) {
        EditorDocument* only = GetTabDocument(0);
        if (only && only->path.empty() && IsDocumentUntouched(*only)) document = ActivateDocument(only);
    }
    if (!document) document = shown ? NewDocument(true, "") : NewDocumentUnshown("");
    if (!document) return nullptr;
    SetEditorText(document->editor, text);
    EmptyEditorUndoHistory(document->editor);
    if (!text.empty()) {
        // The text was never saved: closing the document must ask, whatever the editing
        // component says about its save point.
        document->flags |= DocModified;
        document->flags &= ~static_cast<std::uint32_t>(DocUntouched);
        PublishDocumentEvent(DocumentEvent::StateChanged, document);
    }
    return document;
}

// Puts a newly opened tab before the first tab opened before it that comes after it.
void PlaceRestoredTab(std::size_t index, EditorDocument* document) {
    const EditorDocument* before = nullptr;
    std::size_t beforeIndex = 0;
    for (const auto& [opened, id] : SessionRestoreState().opened) {
        const EditorDocument* other = FindDocument(id);
        if (opened > index && other && (!before || opened < beforeIndex)) {
            before = other;
            beforeIndex = opened;
        }
    }
    if (before) MoveDocument(document, GetDocumentTab(before));
    SessionRestoreState().opened.emplace_back(index, document->id);
}

// Opens the tab; `shown` makes it the document in view.
void RestoreTab(std::size_t index, bool shown) {
    const SessionTab tab = SessionRestoreState().tabs[index];
    // Documents made from now on have this identity or a later one.
    const DocumentId firstNew = Documents().nextId;
    EditorDocument* document = nullptr;
    if (tab.path.empty())
        document = RestoreUntitledTab(tab.contents, shown);
    else if (shown)
        document = OpenFileList({tab.path}, SessionRestoreState().silent, nullptr, OpenedNotice::None);
    else
        document = OpenDocumentFilesUnshown({tab.path}, SessionRestoreState().silent, true);
    // The document may have been closed by the time it is known (a failed load does not
    // leave one), so every later use goes by its identity.
    if (!document || !IsOpenDocument(document)) return;
    if (tab.build) SetMainBuildDocument(document);
    // A file open already (named twice) keeps its place.
    if (document->id >= firstNew || tab.path.empty()) PlaceRestoredTab(index, document);
}

// Every tab is open: the last file in the tabs' order that was loaded for them (not one
// found open already, nor an untitled tab) is told as Opened, when that is wanted.
void FinishSessionRestore() {
    const SessionRestore& restore = SessionRestoreState();
    EditorDocument* last = nullptr;
    std::size_t lastIndex = 0;
    if (restore.tellLastOpened) {
        for (const auto& [index, id] : restore.opened) {
            EditorDocument* document = FindDocument(id);
            if (!document || restore.tabs[index].path.empty() || (last && index < lastIndex)) continue;
            last = document;
            lastIndex = index;
        }
    }
    DropSessionRestore();
    if (last) PublishDocumentEvent(DocumentEvent::Opened, last);
}

// The tab to show first: the marked one (a later mark wins), else none.
std::optional<std::size_t> FindShownTab(const std::vector<SessionTab>& tabs) {
    std::optional<std::size_t> shown;
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].active) shown = i;
    return shown;
}

}  // namespace

std::string SessionFileFilter() {
    return core::TranslateFilter("Filters.Sessions");
}

int SaveSession() {
    const std::string& folder = Documents().sessionFolder;
    const std::string suggested = folder.empty() ? core::CurrentSettings().LastSavePath : folder;
    const std::string path = RequestSaveFile(core::TranslatePlain("Editor.SaveSession"), suggested,
                                             SessionFileFilter(), kPatternByExtension);
    if (path.empty() || !ConfirmReplacingFile(path)) return kDocumentCancelled;
    const std::string text = FormatSessionText(TakeOpenDocuments());
    std::string reason;
    if (!tk::WriteFileAtomically(path, text, &reason)) {
        WarnFileNotSaved(path, reason);
        return kDocumentFailed;
    }
    AddRecentSession(path);
    Documents().sessionFolder = core::PathFolder(path);
    return kDocumentDone;
}

void StartOpeningTabs(std::vector<SessionTab> tabs, bool silent, bool tellLastOpened) {
    DropSessionRestore();
    SessionRestoreState().tabs = std::move(tabs);
    SessionRestoreState().silent = silent;
    SessionRestoreState().tellLastOpened = tellLastOpened;
    const std::optional<std::size_t> shown = FindShownTab(SessionRestoreState().tabs);
    if (shown) SessionRestoreState().order.push_back(*shown);
    for (std::size_t i = 0; i < SessionRestoreState().tabs.size(); ++i)
        if (i != shown) SessionRestoreState().order.push_back(i);
    if (!shown) return;
    SessionRestoreState().next = 1;
    BeginDocumentBatch();
    RestoreTab(*shown, true);
    EndDocumentBatch();
    if (SessionRestoreState().next >= SessionRestoreState().order.size()) FinishSessionRestore();
}

bool ContinueSessionRestore() {
    if (SessionRestoreState().next >= SessionRestoreState().order.size()) return false;
    const auto start = std::chrono::steady_clock::now();
    BeginDocumentBatch();
    do {
        RestoreTab(SessionRestoreState().order[SessionRestoreState().next++], false);
    } while (SessionRestoreState().next < SessionRestoreState().order.size() &&
             std::chrono::steady_clock::now() - start < kRestoreSliceTime);
    EndDocumentBatch();
    if (SessionRestoreState().next < SessionRestoreState().order.size()) return true;
    FinishSessionRestore();
    return false;
}

std::vector<std::string> TabPathsWithUnopened(const std::vector<DocumentId>& order) {
    std::vector<std::size_t> unopened(
        SessionRestoreState().order.begin() + static_cast<std::ptrdiff_t>(SessionRestoreState().next),
        SessionRestoreState().order.end());
    std::sort(unopened.begin(), unopened.end());
    std::vector<std::string> paths;
    std::size_t next = 0;
    auto takeUnopenedBefore = [&](std::size_t index) {
        for (; next < unopened.size() && unopened[next] < index; ++next)
            if (const std::string& path = SessionRestoreState().tabs[unopened[next]].path; !path.empty())
                paths.push_back(path);
    };
    for (DocumentId id : order) {
        const EditorDocument* document = FindDocument(id);
        if (!document) continue;
        const auto opened =
            std::find_if(SessionRestoreState().opened.begin(), SessionRestoreState().opened.end(),
                         [id](const auto& entry) { return entry.second == id; });
        if (opened != SessionRestoreState().opened.end()) takeUnopenedBefore(opened->first);
        if (!document->path.empty()) paths.push_back(document->path);
    }
    takeUnopenedBefore(SessionRestoreState().tabs.size());
    return paths;
}

bool IsSessionRestoring() {
    return SessionRestoreState().next < SessionRestoreState().order.size();
}

void DropSessionRestore() {
    SessionRestoreState() = SessionRestore{};
}

SessionRestore& SessionRestoreState() {
    static SessionRestore state;
    return state;
}

}  // namespace editor

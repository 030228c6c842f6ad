#include "editor/sessions.h"

#include <cstddef>
#include <vector>

#include "core/settings.h"
#include "core/settings_changes.h"
#include "editor/document_files.h"
#include "editor/document_open.h"
#include "editor/editor_text.h"
#include "editor/file_requesters.h"
#include "editor/recent_files.h"
#include "logic/paths.h"
#include "logic/session_files.h"
#include "logic/translations.h"
#include "toolkit/file_io.h"
#include "toolkit/file_system.h"

namespace editor {
namespace {

constexpr int kPatternByExtension = -1;

// The tabs of the session being opened, restored one at a time.
struct SessionRestore {
    std::vector<SessionTab> tabs;
    std::size_t next = 0;
    DocumentId activate = kNoDocument;
};

SessionRestore restore;

std::string SessionFilter() {
    return core::TranslateFilter("Filters.Sessions");
}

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

bool IsPlainFile(const std::string& path) {
    return tk::ReadFileStamp(path).regular;
}

// A tab that was never saved: its text in a new document, as changed and unsaved. The
// lone untouched document that closing everything left takes it instead, so a session
// that begins with such a tab gets no empty tab before it.
EditorDocument* RestoreUntitledTab(const std::string& text) {
    EditorDocument* document = nullptr;
    if (DocumentCount() == 1) {
        EditorDocument* only = GetTabDocument(0);
        if (only && only->path.empty() && IsDocumentUntouched(*only)) document = ActivateDocument(only);
    }
    if (!document) document = NewDocument(true, "");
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

void FinishSessionRestore() {
    if (EditorDocument* marked = FindDocument(restore.activate)) ActivateDocument(marked);
    restore = SessionRestore{};
}

}  // namespace

int SaveSession() {
    const std::string& folder = Documents().sessionFolder;
    const std::string suggested = folder.empty() ? core::CurrentSettings().LastSavePath : folder;
    const std::string path = RequestSaveFile(core::TranslatePlain("Editor.SaveSession"), suggested,
                                             SessionFilter(), kPatternByExtension);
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

int OpenSession(const std::string& given) {
    std::string path = given;
    if (path.empty()) {
        const std::string& folder = Documents().sessionFolder;
        const std::string start = folder.empty() ? core::CurrentSettings().LastOpenPath : folder;
        path = RequestOpenFile(core::TranslatePlain("Editor.OpenSession"), start, SessionFilter(),
                               kPatternByExtension, false);
        if (path.empty()) return kDocumentCancelled;
    }
    path = MakeAbsolutePath(path);
    const auto bytes = tk::ReadFileStamp(path).regular ? tk::ReadWholeFile(path) : std::nullopt;
    if (!bytes) {
        ForgetRecentPath(path);
        return kDocumentFailed;
    }
    AddRecentSession(path);
    const SessionRecord session =
        ParseSessionText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    std::vector<SessionTab> tabs = SelectSessionTabs(session, IsPlainFile);
    if (tabs.empty()) return kDocumentDone;

    const std::string folder = core::PathFolder(path);
    core::RememberOpenFolder(folder);
    const int closed = CloseAllDocuments(false, nullptr);
    if (closed != kDocumentDone) return closed;
    // A session still being restored gives way to this one.
    DropSessionRestore();
    // Only now: freeing the last document forgets the session folder.
    Documents().sessionFolder = folder;
    const auto& hooks = Documents().hooks;
    if (session.hasConfig && hooks.applySessionSettings)
        hooks.applySessionSettings(SessionSettings{session.target, session.debug, session.explorerPath});
    restore.tabs = std::move(tabs);
    return kDocumentDone;
}

bool ContinueSessionRestore() {
    if (restore.next >= restore.tabs.size()) return false;
    const SessionTab tab = restore.tabs[restore.next++];
    EditorDocument* document = tab.path.empty()
                                   ? RestoreUntitledTab(tab.contents)
                                   : OpenDocumentFiles({tab.path}, false, SessionFileChoice::AsText);
    // The document may have been closed by the time it is known (a failed load does not
    // leave one), so every later use goes by its identity.
    if (document && IsOpenDocument(document)) {
        if (tab.active) restore.activate = document->id;
        if (tab.build) SetMainBuildDocument(document);
    }
    if (restore.next < restore.tabs.size()) return true;
    FinishSessionRestore();
    return false;
}

bool IsSessionRestoring() {
    return restore.next < restore.tabs.size();
}

void DropSessionRestore() {
    restore = SessionRestore{};
}

}  // namespace editor

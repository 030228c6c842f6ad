/*
 * Carries out the user's requests to open and close documents on top of the document records.
 * Single files and lists go to OpenFileList, while sessions and start-up files become lists of
 * SessionTab that StartOpeningTabs opens. OpenSession and CloseAllDocuments ask every save
 * question through CloseDocument with askOnly before anything is freed, so a cancelled answer
 * leaves all documents open. Tab bar updates are locked around bulk frees and reopens. Quitting
 * publishes Quitting, hands the remaining paths over, frees the documents from last to first and
 * then asks the core to quit.
 */
#include "editor/document_open.h"

#include <cstdlib>
#include <string_view>
#include <vector>

#include "controls/tab_bar.h"
#include "core/lifecycle.h"
#include "core/settings.h"
#include "core/settings_changes.h"
#include "core/settings_hooks.h"
#include "core/startup_files.h"
#include "editor/document_batch.h"
#include "editor/document_files.h"
#include "editor/documents.h"
#include "editor/editor_setup.h"
#include "editor/editor_text.h"
#include "editor/file_opening.h"
#include "editor/file_requesters.h"
#include "editor/recent_files.h"
#include "editor/sessions.h"
#include "logic/explorer_files.h"
#include "logic/paths.h"
#include "logic/session_files.h"
#include "logic/text_helpers.h"
#include "logic/translations.h"
#include "toolkit/dialogs.h"
#include "toolkit/editor_widget.h"
#include "toolkit/file_io.h"
#include "toolkit/file_system.h"
#include "toolkit/process.h"

namespace editor {
namespace {

constexpr int kPatternByExtension = -1;

// Returns a copy of the tab order taken at call time, so a loop over it is not disturbed when the
// code it calls changes Documents().order.
std::vector<DocumentId> TabOrder() {
    return Documents().order;
}

// Walks a copy of the ids from the last to the first, so freeing a document does not shift the
// positions still to be visited.
void FreeAllDocumentsBackwards() {
    const std::vector<DocumentId> ids = DocumentIds();
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) FreeDocument(FindDocument(*it));
}

// A missing active or main build document is passed as an empty path.
void HandOverSessionFiles(const std::vector<std::string>& paths) {
    core::HandOverSessionFiles(paths, ActiveDocument() ? ActiveDocument()->path : std::string(),
                               MainBuildDocument() ? MainBuildDocument()->path : std::string());
}

// Used as the filter for session tabs: it is true only when the path's stamp says it is a regular
// file, so folders and missing paths give false.
bool IsPlainFile(const std::string& path) {
    return tk::ReadFileStamp(path).regular;
}

}  // namespace

EditorDocument* OpenDocumentFiles(const std::vector<std::string>& paths, bool silent,
                                  SessionFileChoice sessions) {
    // Only Ask passes OpenSession as the handler for session files; AsText passes null, so
    // OpenFileList takes such files as text.
    return OpenFileList(paths, silent, sessions == SessionFileChoice::Ask ? OpenSession : nullptr);
}

int OpenSession(const std::string& given) {
    std::string path = given;
    // An empty path asks the user, starting in the open session's folder, or else in the last open
    // path when no session folder is set.
    if (path.empty()) {
        const std::string& folder = Documents().sessionFolder;
        const std::string start = folder.empty() ? core::CurrentSettings().LastOpenPath : folder;
        path = RequestOpenFile(core::TranslatePlain("Editor.OpenSession"), start, SessionFileFilter(),
                               kPatternByExtension, false);
        if (path.empty()) return kDocumentCancelled;
    }
    // The path is made absolute before it goes into the recent lists and before its folder is
    // taken.
    path = MakeAbsolutePath(path);
    // Only a regular file is read. A folder or a missing path gives no bytes and, like a failed
    // read, drops the path from the recent lists.
    const auto bytes = tk::ReadFileStamp(path).regular ? tk::ReadWholeFile(path) : std::nullopt;
    if (!bytes) {
        ForgetRecentPath(path);
        return kDocumentFailed;
    }
    AddRecentSession(path);
    const SessionRecord session =
        ParseSessionText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    std::vector<SessionTab> tabs = SelectSessionTabs(session, IsPlainFile);
    // When none of the session's files exist, the open documents stay as they are and the call
    // still reports done.
    if (tabs.empty()) return kDocumentDone;

    const std::string folder = core::PathFolder(path);
    core::RememberOpenFolder(folder);
    // The save questions are asked here. Any result other than done, such as a cancel, is returned
    // before any part of the session is applied.
    const int closed = CloseAllDocuments(false, nullptr);
    if (closed != kDocumentDone) return closed;
    // A session still being restored gives way to this one.
    DropSessionRestore();
    // Only now: freeing the last document forgets the session folder.
    Documents().sessionFolder = folder;
    // A folder that is gone since leaves the explorer to the session's files.
    const bool ownFolder =
        session.hasConfig && !session.explorerPath.empty() && tk::ReadFileStamp(session.explorerPath).folder;
    const auto& hooks = Documents().hooks;
    if (session.hasConfig && hooks.applySessionSettings)
        hooks.applySessionSettings(
            SessionSettings{session.target, session.debug, ownFolder ? session.explorerPath : std::string()});
    StartOpeningTabs(std::move(tabs), false, !ownFolder);
    return kDocumentDone;
}

void OpenStartupFiles() {
    const std::vector<std::string>& paths = core::SettingsStartup().startupFiles;
    if (paths.empty()) return;
    // The file to show is opened before the window shows; the others come in a batch
    // per pass of the event loop, each in its place among the tabs.
    const auto& s = core::CurrentSettings();
    const bool fromCommandLine = !core::SettingsStartup().commandLineFiles.empty();
    std::vector<SessionTab> tabs;
    // This is the index of the tab shown first: the one matching the remembered Active path, else
    // 0. For example, with paths a, "", b and Active b, the empty path is skipped, tabs become [a,
    // b] and shown becomes 1.
    std::size_t shown = 0;
    for (const std::string& path : paths) {
        if (path.empty()) continue;
        const std::string absolute = MakeAbsolutePath(path);
        SessionTab tab;
        tab.path = path;
        // Files named on the command line never restore the remembered main build document.
        tab.build = !fromCommandLine && !s.MainSource.empty() && core::PathsEqual(absolute, s.MainSource);
        if (!s.Active.empty() && core::PathsEqual(absolute, s.Active)) shown = tabs.size();
        tabs.push_back(std::move(tab));
    }
    if (tabs.empty()) return;
    tabs[shown].active = true;
    StartOpeningTabs(std::move(tabs), true, true);
}

void ActivateStartupDocuments() {
    if (DocumentCount() == 0) {
        NewDocument(true, "");
        return;
    }
    const auto& s = core::CurrentSettings();
    // The first tab is the default, and a document matching the remembered Active path replaces
    // it. When tab 0 has no document, the first id in the list is used.
    EditorDocument* active = GetTabDocument(0);
    EditorDocument* mainBuild = nullptr;
    const bool fromCommandLine = !core::SettingsStartup().commandLineFiles.empty();
    for (DocumentId id : DocumentIds()) {
        EditorDocument* d = FindDocument(id);
        if (!d || d->path.empty()) continue;
        if (!s.Active.empty() && core::PathsEqual(d->path, s.Active)) active = d;
        if (!fromCommandLine && !s.MainSource.empty() && core::PathsEqual(d->path, s.MainSource))
            mainBuild = d;
    }
    if (!active) active = FindDocument(DocumentIds().front());
    SetMainBuildDocument(mainBuild);
    ActivateDocument(active);
}

void OpenPanelFile(const std::string& path) {
    if (path.empty()) return;
    // The probe gives a size, or kPathMissing or kPathIsFolder.
    const std::int64_t size = core::PathProbe(path);
    if (size == core::kPathMissing) return;
    // A folder goes to the editor, which refuses it with its message.
    const int way = size == core::kPathIsFolder ? mainwindow::OpenInEditor
                                                : mainwindow::ClassifyFile(path, false).openWay;
    bool inEditor = way == mainwindow::OpenInEditor;
    if (way == mainwindow::OpenUnknown) {
        inEditor = true;
        // When an unknown file is larger than kLargeFileBytes, Yes sends it to the system's
        // application, No opens it in the editor and Cancel does nothing.
        if (size > kLargeFileBytes) {
            const int answer = tk::MessageBox(
                kProgramTitle,
                core::TranslateWithValue("NAME", core::PathFileName(path), "Messages.LargeFile"),
                tk::MessageQuestion, tk::MessageYesNoCancel);
            if (answer == tk::AnswerCancel) return;
            inEditor = answer == tk::AnswerNo;
        }
    }
    if (inEditor) {
        OpenDocumentFiles({path}, false);
        return;
    }
    // The file is handed to its application as one argument, never run itself.
    tk::OpenWithSystem(path);
}

int CloseAllDocuments(bool quit, EditorDocument* keep) {
    // If the keep document is no longer open, the whole call is cancelled.
    if (keep && !IsOpenDocument(keep)) return kDocumentCancelled;
    const DocumentId keepId = keep ? keep->id : kNoDocument;
    for (DocumentId id : TabOrder()) {
        EditorDocument* document = FindDocument(id);
        // Only documents that need saving are asked about, in tab order, and the kept document is
        // never asked about. The first result that is not done ends the call before any document
        // is freed.
        if (!document || id == keepId || !DocumentNeedsSaving(*document)) continue;
        const int result = CloseDocument(document, true);
        if (result != kDocumentDone) return result;
    }
    if (!quit) {
        // A lone untouched document is left in place rather than being replaced by a new one.
        if (DocumentCount() == 1 && IsDocumentUntouched(*Documents().list.front())) return kDocumentDone;
        controls::LockTabBarUpdates(true);
        // With a keep document, it is activated before the others are freed. Without one, every
        // document is freed and one new untitled document takes their place.
        if (EditorDocument* kept = FindDocument(keepId)) {
            ActivateDocument(kept);
            for (DocumentId id : DocumentIds())
                if (id != keepId) FreeDocument(FindDocument(id));
        } else {
            FreeAllDocumentsBackwards();
            NewDocument(true, "");
        }
        controls::LockTabBarUpdates(false);
        return kDocumentDone;
    }
    // A quit tool can refuse the quit, and the documents then stay open.
    if (!FireToolTrigger(core::TrigQuit, nullptr)) return kDocumentCancelled;
    // Files still waiting to be opened stay part of what is kept open.
    const std::vector<std::string> kept = TabPathsWithUnopened(TabOrder());
    DropSessionRestore();
    // The windows go and the events already queued are handled before the documents are freed.
    PublishDocumentEvent(DocumentEvent::Quitting);
    HandOverSessionFiles(kept);
    FreeAllDocumentsBackwards();
    core::RequestQuit();
    return kDocumentDone;
}

void ReopenClosedFile() {
    controls::LockTabBarUpdates(true);
    // A copy: opening a file moves it to the front of the list.
    const std::vector<std::string> recent = RecentLists().files.paths;
    for (const std::string& path : recent) {
        // Files already open are passed over, and a file that fails to open moves the search on.
        // The first file that opens ends it.
        if (FindDocumentByPath(path)) continue;
        EditorDocument* document = OpenDocumentFiles({path}, true);
        if (!document) continue;
        const int stored = TakeClosedTabPosition(document->path);
        // The stored position counts from 1. For example, a stored 3 with 5 tabs moves the
        // document to index 2, while a value out of range leaves it where it opened.
        if (stored >= 1 && stored < DocumentCount()) MoveDocument(document, stored - 1);
        break;
    }
    controls::LockTabBarUpdates(false);
}

}  // namespace editor

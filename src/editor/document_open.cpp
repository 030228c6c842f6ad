#include "editor/document_open.h"

#include <algorithm>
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
#include "editor/file_requesters.h"
#include "editor/recent_files.h"
#include "editor/sessions.h"
#include "logic/paths.h"
#include "logic/text_helpers.h"
#include "logic/translations.h"
#include "toolkit/dialogs.h"
#include "toolkit/editor_widget.h"
#include "toolkit/process.h"

namespace editor {
namespace {

constexpr char kListHoldChar = '\x11';  // stands for a line feed while a variant is picked

// The variant n (from 0) of a message with its placeholder set.
std::string TranslateVariantWithValue(std::string_view key, std::string_view name, std::string_view value,
                                      int n) {
    return core::TranslateVariantWithValues(key, n, {{name, value}});
}

// 1 for the editor, -1 for a type it does not know: by IsSourceFile and "txt".
int ClassifyFile(const std::string& path) {
    const std::string extension = core::PathExtension(path);
    if (extension.empty()) return -1;
    return (IsSourceFile(path) || core::EqualsNoCase(extension, "txt")) ? 1 : -1;
}

std::vector<DocumentId> TabOrder() {
    return Documents().order;
}

void FreeAllDocumentsBackwards() {
    const std::vector<DocumentId> ids = DocumentIds();
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) FreeDocument(FindDocument(*it));
}

void HandOverSessionFiles(const std::vector<std::string>& paths) {
    core::HandOverSessionFiles(paths, ActiveDocument() ? ActiveDocument()->path : std::string(),
                               MainBuildDocument() ? MainBuildDocument()->path : std::string());
}

}  // namespace

std::string FormatFilesNotLoaded(int count, const std::string& list) {
    std::string held = list;
    if (held.empty() || held.front() != '\n') held.insert(held.begin(), '\n');
    std::replace(held.begin(), held.end(), '\n', kListHoldChar);
    std::string text = TranslateVariantWithValue("Messages.FilesNotLoaded", "LIST", held, count == 1 ? 0 : 1);
    std::replace(text.begin(), text.end(), kListHoldChar, '\n');
    return text;
}

namespace {

// How the files of one open are shown.
enum class OpenShowing {
    EachShown,  // each file shown as it is loaded (a single file)
    LastShown,  // loaded unshown, the last one loaded shown at the end
    NoneShown,  // loaded unshown; the document in view stays
};

EditorDocument* OpenFiles(const std::vector<std::string>& paths, bool silent, SessionFileChoice sessions,
                          OpenShowing showing) {
    const auto& s = core::CurrentSettings();
    auto& state = Documents();
    // Paths travel as a list, never joined into one text: a file name may hold a line feed.
    std::vector<std::string> entries = paths;
    EditorDocument* active = ActiveDocument();
    const std::string startFolder =
        (active && !active->path.empty()) ? core::PathFolder(active->path) : s.LastOpenPath;
    if (entries.empty()) {
        PublishDocumentEvent(DocumentEvent::OpenRequested);
        const std::string first = RequestOpenFile(core::TranslatePlain("File.Open"), startFolder,
                                                  BuildOpenFilter(), state.openPatternIndex, true);
        if (!first.empty()) {
            core::RememberOpenFolder(core::PathFolder(first));
            state.openPatternIndex = GetDialogFilterIndex();
            entries = Dialogs().chosenPaths;
        }
    }

    EditorDocument* result = nullptr;
    EditorDocument* lastLoaded = nullptr;
    EditorDocument* lastAlready = nullptr;
    int loaded = 0, already = 0, failed = 0;
    std::string failures;
    std::string session;
    for (const std::string& entry : entries) {
        if (entry.empty()) continue;
        const std::string path = MakeAbsolutePath(entry);
        if (core::EqualsNoCase(core::PathExtension(path), kSessionExtension) && !silent &&
            sessions == SessionFileChoice::Ask) {
            const int answer = tk::MessageBox(
                kProgramTitle,
                core::TranslateWithValue("NAME", core::PathFileName(path), "Messages.OpenAsSession"),
                tk::MessageQuestion, tk::MessageYesNoCancel);
            if (answer == tk::AnswerYes) {
                session = path;
                break;
            }
            if (answer == tk::AnswerCancel) break;
        }
        if (EditorDocument* open = FindDocumentByPath(path)) {
            result = lastAlready = open;
            ++already;
            continue;
        }
        // A folder (or anything else that is no plain file) fails like an unreadable
        // file and is named in the warning.
        std::string reason;
        bool declined = false;
        EditorDocument* document = showing == OpenShowing::EachShown
                                       ? LoadDocumentFile(path, nullptr, &reason, &declined)
                                       : LoadDocumentUnshown(path, &reason, &declined);
        result = document;
        if (document) {
            lastLoaded = document;
            ++loaded;
            FireToolTrigger(core::TrigOpen, document);
        } else if (!declined) {
            ForgetRecentPath(path);
            failures += "\n" + DescribeFileFailure(path, reason);
            ++failed;
        }
    }
    if (showing == OpenShowing::LastShown && IsOpenDocument(lastLoaded)) ActivateDocument(lastLoaded);
    if (!session.empty()) {
        if (OpenSession(session) == kDocumentFailed) {
            failures += "\n" + session;
            ++failed;
        }
        result = nullptr;
    } else if (!silent) {
        if (already == 1 && loaded == 0 && IsOpenDocument(lastAlready) && showing != OpenShowing::NoneShown)
            ActivateDocument(lastAlready);
        if (already >= 1 && loaded == 0 && failed == 0) {
            ShowDocumentStatus(core::TranslateVariant("Messages.Already", already == 1 ? 0 : 1));
        } else if (loaded == 1 && IsOpenDocument(lastLoaded)) {
            ShowDocumentStatus(TranslateVariantWithValue("Messages.Loaded", "NAME", lastLoaded->name, 0));
        } else {
            ShowDocumentStatus(TranslateVariantWithValue("Messages.Loaded", "N", std::to_string(loaded), 1));
        }
    }
    if (failed > 0 && !silent)
        tk::MessageBox(kProgramTitle, FormatFilesNotLoaded(failed, failures), tk::MessageWarning);
    return IsOpenDocument(result) ? result : nullptr;
}

}  // namespace

EditorDocument* OpenDocumentFiles(const std::vector<std::string>& paths, bool silent,
                                  SessionFileChoice sessions) {
    // Files chosen together are one batch: a file is shown only when it is the last.
    if (paths.size() <= 1) return OpenFiles(paths, silent, sessions, OpenShowing::EachShown);
    BeginDocumentBatch();
    EditorDocument* result = OpenFiles(paths, silent, sessions, OpenShowing::LastShown);
    EndDocumentBatch();
    return IsOpenDocument(result) ? result : nullptr;
}

EditorDocument* OpenDocumentFilesUnshown(const std::vector<std::string>& paths, bool silent,
                                         bool keepActive) {
    BeginDocumentBatch();
    EditorDocument* result = OpenFiles(paths, silent, SessionFileChoice::AsText,
                                       keepActive ? OpenShowing::NoneShown : OpenShowing::LastShown);
    EndDocumentBatch();
    return IsOpenDocument(result) ? result : nullptr;
}

void OpenStartupFiles() {
    const std::vector<std::string>& paths = core::SettingsStartup().startupFiles;
    if (paths.empty()) return;
    // The file to show is opened before the window shows; the others come in a batch
    // per pass of the event loop, each in its place among the tabs.
    const auto& s = core::CurrentSettings();
    const bool fromCommandLine = !core::SettingsStartup().commandLineFiles.empty();
    std::vector<SessionTab> tabs;
    std::size_t shown = 0;
    for (const std::string& path : paths) {
        if (path.empty()) continue;
        const std::string absolute = MakeAbsolutePath(path);
        SessionTab tab;
        tab.path = path;
        tab.build = !fromCommandLine && !s.MainSource.empty() && core::PathsEqual(absolute, s.MainSource);
        if (!s.Active.empty() && core::PathsEqual(absolute, s.Active)) shown = tabs.size();
        tabs.push_back(std::move(tab));
    }
    if (tabs.empty()) return;
    tabs[shown].active = true;
    StartOpeningTabs(std::move(tabs), true);
}

void ActivateStartupDocuments() {
    if (DocumentCount() == 0) {
        NewDocument(true, "");
        return;
    }
    const auto& s = core::CurrentSettings();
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
    const std::int64_t size = core::PathProbe(path);
    if (size == core::kPathMissing) return;
    int kind = ClassifyFile(path);
    if (size == core::kPathIsFolder) kind = 1;  // refused with its message by the opener
    bool inEditor = kind == 1;
    if (kind == -1) {
        inEditor = true;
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
    if (keep && !IsOpenDocument(keep)) return kDocumentCancelled;
    const DocumentId keepId = keep ? keep->id : kNoDocument;
    for (DocumentId id : TabOrder()) {
        EditorDocument* document = FindDocument(id);
        if (!document || id == keepId || !DocumentNeedsSaving(*document)) continue;
        const int result = CloseDocument(document, true);
        if (result != kDocumentDone) return result;
    }
    if (!quit) {
        if (DocumentCount() == 1 && IsDocumentUntouched(*Documents().list.front())) return kDocumentDone;
        controls::LockTabBarUpdates(true);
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
    if (!FireToolTrigger(core::TrigQuit, nullptr)) return kDocumentCancelled;
    // Files still waiting to be opened stay part of what is kept open.
    const std::vector<std::string> kept = TabPathsWithUnopened(TabOrder());
    DropSessionRestore();
    // The windows go and the events already queued are handled before the documents are freed.
    PublishDocumentEvent(DocumentEvent::Quitting);
    HandOverSessionFiles(kept);
    FreeAllDocumentsBackwards();
    core::Lifecycle().quitRequested = true;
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

}  // namespace editor

/*
 * Opens a list of paths as documents and reports the outcome once. OpenFileList and
 * OpenDocumentFilesUnshown choose how files are shown, wrap multi-file opens in a document batch,
 * and hand the list to OpenFiles. OpenFiles shows the open requester when the list is empty and
 * offers session files to the caller's opener. It reuses documents already open, loads the rest
 * and gathers every failure into one text. Unless silent, it then activates the chosen document,
 * writes a status message and shows the FormatFilesNotLoaded warning.
 */
#include "editor/file_opening.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/settings.h"
#include "core/settings_changes.h"
#include "editor/document_batch.h"
#include "editor/document_files.h"
#include "editor/documents.h"
#include "editor/file_requesters.h"
#include "editor/recent_files.h"
#include "logic/paths.h"
#include "logic/text_helpers.h"
#include "logic/translations.h"
#include "toolkit/dialogs.h"

namespace editor {
namespace {

constexpr char kListHoldChar = '\x11';  // stands for a line feed while a variant is picked

// The variant n (from 0) of a message with its placeholder set.
std::string TranslateVariantWithValue(std::string_view key, std::string_view name, std::string_view value,
                                      int n) {
    return core::TranslateVariantWithValues(key, n, {{name, value}});
}

}  // namespace

// Builds the warning for failed files: variant 0 is used only when count is exactly 1, else
// variant 1. The list gets a leading line feed if it lacks one. Each line feed is swapped for
// kListHoldChar while the variant is picked and LIST is filled, then swapped back. Example: count
// 2 with "\na\nb" picks variant 1 and restores both line feeds after substitution.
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

// result follows the last path handled: an already-open document, a newly loaded one, or null
// after a failure or decline.
EditorDocument* OpenFiles(const std::vector<std::string>& paths, bool silent, SessionOpener openSession,
                          OpenShowing showing, OpenedNotice notice) {
    const auto& s = core::CurrentSettings();
    auto& state = Documents();
    // Paths travel as a list, never joined into one text: a file name may hold a line feed.
    std::vector<std::string> entries = paths;
    EditorDocument* active = ActiveDocument();
    // The requester starts in the active document's folder when it has a path, else in the last
    // open folder kept in the settings.
    const std::string startFolder =
        (active && !active->path.empty()) ? core::PathFolder(active->path) : s.LastOpenPath;
    if (entries.empty()) {
        PublishDocumentEvent(DocumentEvent::OpenRequested);
        const std::string first = RequestOpenFile(core::TranslatePlain("File.Open"), startFolder,
                                                  BuildOpenFilter(), state.openPatternIndex, true);
        // Only the first chosen path is returned; the whole selection is read back from
        // Dialogs().chosenPaths. On cancel entries stays empty, and a non-silent call then reports
        // variant 1 of Loaded with N of 0.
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
        // The session question is asked only when not silent and an opener is given; No falls
        // through and the file is opened as text.
        if (core::EqualsNoCase(core::PathExtension(path), kSessionExtension) && !silent && openSession) {
            const int answer = tk::MessageBox(
                kProgramTitle,
                core::TranslateWithValue("NAME", core::PathFileName(path), "Messages.OpenAsSession"),
                tk::MessageQuestion, tk::MessageYesNoCancel);
            if (answer == tk::AnswerYes) {
                session = path;
                // Yes ends the loop, so paths after the session file are not opened.
                break;
            }
            if (answer == tk::AnswerCancel) break;
        }
        // A path already open is not loaded again; it counts as already and becomes the result.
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
        // Overwritten even when loading fails, so a failure on the last path makes the return
        // null.
        result = document;
        if (document) {
            lastLoaded = document;
            ++loaded;
            if (notice == OpenedNotice::EachFile) PublishDocumentEvent(DocumentEvent::Opened, document);
            FireToolTrigger(core::TrigOpen, document);
        } else if (!declined) {
            ForgetRecentPath(path);
            failures += "\n" + DescribeFileFailure(path, reason);
            ++failed;
        }
    }
    if (showing == OpenShowing::LastShown && IsOpenDocument(lastLoaded)) ActivateDocument(lastLoaded);
    if (!session.empty()) {
        // A failed session adds its path to the warning; any session outcome returns null.
        if (openSession(session) == kDocumentFailed) {
            failures += "\n" + session;
            ++failed;
        }
        result = nullptr;
    } else if (!silent) {
        // A single already-open document comes to the front only when nothing new was loaded and
        // showing is allowed.
        if (already == 1 && loaded == 0 && IsOpenDocument(lastAlready) && showing != OpenShowing::NoneShown)
            ActivateDocument(lastAlready);
        // Example: already 2, loaded 0, failed 0 gives variant 1 of Already. Loaded 1 names that
        // file, and any other mix, such as loaded 3, reports the count.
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

EditorDocument* OpenFileList(const std::vector<std::string>& paths, bool silent, SessionOpener openSession,
                             OpenedNotice notice) {
    // Files chosen together are one batch: a file is shown only when it is the last.
    if (paths.size() <= 1) return OpenFiles(paths, silent, openSession, OpenShowing::EachShown, notice);
    // Every multi-file open is bracketed by BeginDocumentBatch and EndDocumentBatch, with the last
    // loaded document activated inside the batch.
    BeginDocumentBatch();
    EditorDocument* result = OpenFiles(paths, silent, openSession, OpenShowing::LastShown, notice);
    EndDocumentBatch();
    return IsOpenDocument(result) ? result : nullptr;
}

// keepActive selects NoneShown, so the current document stays in view; otherwise the last loaded
// one is activated.
EditorDocument* OpenDocumentFilesUnshown(const std::vector<std::string>& paths, bool silent,
                                         bool keepActive) {
    BeginDocumentBatch();
    EditorDocument* result =
        OpenFiles(paths, silent, nullptr, keepActive ? OpenShowing::NoneShown : OpenShowing::LastShown,
                  OpenedNotice::None);
    EndDocumentBatch();
    return IsOpenDocument(result) ? result : nullptr;
}

}  // namespace editor

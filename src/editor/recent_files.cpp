/*
 * Keeps one process-wide RecentState, holding the recent files, the recent sessions and the
 * remembered file positions. Each change to a recent list goes through the list helpers and then
 * through TellListsChanged. Changes to the positions alone are not told. RememberFilePosition and
 * RestoreFilePosition move the caret, first visible line, tab and folds between an editor and the
 * positions list, keyed by path and file date. RegisterRecentListSettings gives the settings file
 * load and save callbacks for all three lists.
 */
#include "editor/recent_files.h"

#include <algorithm>

#include "core/settings.h"
#include "core/settings_hooks.h"
#include "editor/batch_updates.h"
#include "editor/editor_text.h"
#include "editor/folding.h"
#include "toolkit/file_system.h"

namespace editor {
namespace {

// Once per batch of documents opened together.
void TellListsChanged() {
    NoteRecentListsChanged();
}

std::string PathAt(const RecentList& list, int slot) {
    // A negative slot or one past the end gives "", the same as an empty slot.
    if (slot < 0 || static_cast<std::size_t>(slot) >= list.paths.size()) return {};
    return list.paths[static_cast<std::size_t>(slot)];
}

// The file's modification date as the positions keep it (whole seconds; 0: missing).
std::int64_t CurrentFileDate(const std::string& path) {
    const tk::FileStamp stamp = tk::ReadFileStamp(path);
    // A missing path or one that is not a regular file gives 0, so its date never matches a real
    // one.
    return stamp.regular ? tk::ModifiedSeconds(stamp) : 0;
}

}  // namespace

void ResetRecentLists() {
    RecentLists() = RecentState{};
}

void AddRecentFile(const std::string& path) {
    // An empty path, or RememberRecent off, changes nothing and tells no one.
    if (!core::CurrentSettings().RememberRecent || path.empty()) return;
    AddRecentPath(RecentLists().files, path);
    TellListsChanged();
}

void AddRecentSession(const std::string& path) {
    if (!core::CurrentSettings().RememberRecent || path.empty()) return;
    AddRecentPath(RecentLists().sessions, path);
    TellListsChanged();
}

void ForgetRecentPath(const std::string& path) {
    const bool file = ForgetRecentPath(RecentLists().files, path);
    const bool session = ForgetRecentPath(RecentLists().sessions, path);
    // Observers are told only when one of the two lists held the path; remembered positions are
    // left as they are.
    if (file || session) TellListsChanged();
}

void MoveRecentPaths(const std::string& from, const std::string& to) {
    const bool file = MoveRecentPaths(RecentLists().files, from, to);
    const bool session = MoveRecentPaths(RecentLists().sessions, from, to);
    // The positions move too, but only a change of a recent list decides whether observers are
    // told.
    MoveFilePositions(RecentLists().positions, from, to);
    if (file || session) TellListsChanged();
}

void ClearRecentFiles() {
    ClearRecentList(RecentLists().files);
    TellListsChanged();
}

void ClearRecentSessions() {
    ClearRecentList(RecentLists().sessions);
    TellListsChanged();
}

std::string RecentFileAt(int slot) {
    return PathAt(RecentLists().files, slot);
}
std::string RecentSessionAt(int slot) {
    return PathAt(RecentLists().sessions, slot);
}

void RememberFilePosition(const EditorDocument& document) {
    if (document.path.empty() || !tk::IsEditorWidget(document.editor)) return;
    FilePositionEntry entry;
    entry.path = document.path;
    entry.fileDate = CurrentFileDate(document.path);
    // Stored one-based: a view scrolled to the top is kept as 1, and the tab index likewise, so 0
    // can mean none.
    entry.topLine = GetEditorFirstVisibleLine(document.editor) + 1;
    entry.caret = GetEditorCaret(document.editor);
    entry.tabIndex = GetDocumentTab(&document) + 1;
    // With folding off no fold state is taken, and the entry keeps an empty one.
    if (core::CurrentSettings().Folding) entry.foldState = GetFoldState(document.editor);
    RecordFilePosition(RecentLists().positions, entry);
}

void RestoreFilePosition(EditorDocument& document) {
    if (document.path.empty() || !tk::IsEditorWidget(document.editor)) return;
    const auto& s = core::CurrentSettings();
    const FilePositionSettings settings{s.RememberPositions, s.RememberFolding, s.Folding};
    // When nothing could be restored, the file's stamp is not even read.
    if (!settings.rememberPositions && !(settings.rememberFolding && settings.folding)) return;
    const FilePositionRestore restore = ChooseFilePositionRestore(RecentLists().positions, document.path,
                                                                  CurrentFileDate(document.path), settings);
    if (restore.restoreFolds && !restore.foldState.empty()) RestoreFolds(document.editor, restore.foldState);
    if (restore.restoreCaret) {
        // A file that lost text since (it cannot have, with the same date, unless the
        // clock was turned back) keeps the caret inside it.
        const int caret = std::min(restore.caret, GetEditorLength(document.editor));
        // Anchor and caret both go to the clamped offset; a remembered caret of 500 in a
        // 300-character text puts both at 300.
        SetEditorSelection(document.editor, caret, caret);
        SetEditorFirstVisibleLine(document.editor, restore.firstVisibleLine);
    }
}

int TakeClosedTabPosition(const std::string& path) {
    return TakeStoredTabPosition(RecentLists().positions, path);
}

void RegisterRecentListSettings() {
    auto& hooks = core::SettingsHooksTable();
    hooks.recentFiles.load = [](const std::vector<std::string>& paths) {
        FillRecentList(RecentLists().files, paths);
        TellListsChanged();
    };
    hooks.recentFiles.save = [] { return RecentLists().files.paths; };
    hooks.recentSessions.load = [](const std::vector<std::string>& paths) {
        FillRecentList(RecentLists().sessions, paths);
        TellListsChanged();
    };
    hooks.recentSessions.save = [] { return RecentLists().sessions.paths; };
    // Unlike the recent lists, loading the positions tells no observer.
    hooks.filePositions.load = [](const std::vector<core::StoredFilePosition>& stored) {
        LoadFilePositions(RecentLists().positions, stored);
    };
    hooks.filePositions.save = [] { return StoreFilePositions(RecentLists().positions); };
}

RecentState& RecentLists() {
    // Made on first use and shared by every function here; ResetRecentLists replaces its contents
    // in place.
    static RecentState state;
    return state;
}

}  // namespace editor

#include "editor/documents.h"

#include <algorithm>

#include "controls/tab_bar.h"
#include "core/icon_sets.h"
#include "core/ids.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/settings_hooks.h"
#include "core/translations.h"
#include "editor/document_files.h"
#include "editor/document_open.h"
#include "editor/editor_setup.h"
#include "editor/editor_text.h"
#include "editor/file_requesters.h"
#include "toolkit/scintilla_ids.h"
#include "toolkit/statusbar.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace editor {
namespace {

DocumentState state;

constexpr int kOutlineMinRowHeight = 18;
constexpr int kOutlineStartSize = 30;
constexpr std::size_t kRecentFileCount = 20;
constexpr const char* kTitleSuffix = " - Vostrel";

void SetTitleOfActive() {
    if (!state.active) return;
    const auto& s = core::CurrentSettings();
    if (s.AlwaysOnTop != state.topmostApplied) {
        tk::SetWindowStayOnTop(kMainWindow, s.AlwaysOnTop);
        state.topmostApplied = s.AlwaysOnTop;
    }
    tk::SetWindowTitle(kMainWindow, FormatWindowTitle(*state.active));
}

controls::TreeListId CreateOutlineList() {
    using namespace controls;
    const TreeListId list =
        tk::IsWidget(kSidebarPanel)
            ? CreateTreeList(tk::WidgetParent{kMainWindow, kSidebarPanel, kOutlinePage}, 0, 0, kOutlineStartSize,
                             kOutlineStartSize, TreeListBorder)
            : CreateDetachedTreeList(0, 0, kOutlineStartSize, kOutlineStartSize, TreeListBorder);
    if (!list) return 0;
    SetTreeListOption(list, TreeOptionRedrawLocked, 1);
    SetTreeListOption(list, TreeOptionEventWindow, kMainWindow);
    SetTreeListOption(list, TreeOptionExpandedImage, core::ImageTable()[core::SWI_OutlineExpanded]);
    SetTreeListOption(list, TreeOptionCollapsedImage, core::ImageTable()[core::SWI_OutlineCollapsed]);
    SetTreeListOption(list, TreeOptionMinRowHeight, kOutlineMinRowHeight);
    SetTreeListOption(list, TreeOptionRedrawLocked, 0);
    return list;
}

void RemoveRecord(EditorDocument* document) {
    std::erase_if(state.list, [document](const auto& d) { return d.get() == document; });
}

std::vector<std::string>& KeptRecentFiles() { return core::SettingsHooksTable().recentFiles.kept; }

}  // namespace

DocumentState& Documents() { return state; }

void ResetDocuments(bool keepHooks) {
    DocumentHooks hooks = std::move(state.hooks);
    for (auto& d : state.list) {
        if (tk::IsWidget(d->editor)) tk::FreeWidget(d->editor);
        if (d->outlineList) controls::FreeTreeList(d->outlineList);
    }
    state = DocumentState{};
    if (keepHooks) state.hooks = std::move(hooks);
}

int DocumentCount() { return static_cast<int>(state.list.size()); }
EditorDocument* ActiveDocument() { return state.active; }
EditorDocument* ShownDocument() { return state.shown; }
EditorDocument* MainBuildDocument() { return state.mainBuild; }

void SetMainBuildDocument(EditorDocument* document) {
    EditorDocument* old = state.mainBuild;
    state.mainBuild = document;
    if (old) UpdateDocumentTab(old);
    if (document) UpdateDocumentTab(document);
}

EditorDocument* FindDocument(std::int64_t id) {
    if (id <= 0) return nullptr;
    for (auto& d : state.list)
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
    ids.reserve(state.list.size());
    for (auto& d : state.list) ids.push_back(d->id);
    return ids;
}

bool HasFlag(const EditorDocument& document, std::uint32_t flag) { return (document.flags & flag) != 0; }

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
        const bool taken =
            std::any_of(state.list.begin(), state.list.end(), [&](const auto& d) { return d->name == candidate; });
        if (!taken) return candidate;
    }
}

EditorDocument* NewDocument(bool show, const std::string& name) {
    auto record = std::make_unique<EditorDocument>();
    EditorDocument* document = record.get();
    document->id = state.nextId++;
    document->name = name.empty() ? MakeNewDocumentName() : name;
    document->flags = kNewDocumentFlags;
    document->lineCount = 1;
    state.list.push_back(std::move(record));
    if (!CreateDocumentEditor(*document)) {
        RemoveRecord(document);
        return nullptr;
    }
    SetLineEnding(document, LineEndingLF);
    document->outlineList = CreateOutlineList();
    if (state.hooks.applyOutlineFonts) state.hooks.applyOutlineFonts(*document);
    UpdateLineNumberMargin(*document, true);
    state.active = document;
    if (state.hooks.updateMainWindowGeometry) state.hooks.updateMainWindowGeometry(true);
    if (state.hooks.layoutEditorArea) state.hooks.layoutEditorArea();
    if (state.hooks.fillCodeOutline) state.hooks.fillCodeOutline(*document);
    if (show) ShowActiveDocument(true);
    if (DocumentCount() > 1) ShowDocumentStatus("");
    return document;
}

EditorDocument* NewUntitledDocument() {
    controls::LockTabBarUpdates(true);
    EditorDocument* document = NewDocument(true, "");
    SetEditorBackground(document);
    controls::LockTabBarUpdates(false);
    if (document && state.hooks.runTriggerTools) state.hooks.runTriggerTools(TriggerNew, document);
    return document;
}

std::string FormatWindowTitle(const EditorDocument& document) {
    const auto& s = core::CurrentSettings();
    std::string title = (s.FullTitlePath && !document.path.empty()) ? document.path : document.name;
    title += kTitleSuffix;
    if (s.ChangeMarker && HasFlag(document, DocModified)) title = "*" + title;
    return title;
}

void ShowDocumentStatus(const std::string& text) {
    if (tk::HasStatusBar(kMainWindow)) tk::SetStatusText(kMainWindow, kStatusField, text);
}

void ShowActiveDocument(bool focus) {
    EditorDocument* active = state.active;
    if (state.shown != active) {
        if (state.shown && tk::IsWidget(state.shown->editor)) tk::HideWidget(state.shown->editor, true);
        if (active && tk::IsWidget(active->editor)) {
            const int tabHeight = TabHeight();
            tk::ResizeWidget(active->editor, -1, tabHeight, tk::WidgetWidth(kEditorArea),
                             tk::WidgetHeight(kEditorArea) - tabHeight);
            tk::HideWidget(active->editor, false);
            if (active->outlineList && tk::IsWidget(kSidebarPanel))
                controls::ResizeTreeList(active->outlineList, controls::kKeepValue, controls::kKeepValue,
                                         tk::TabPanelPageWidth(kSidebarPanel), tk::TabPanelPageHeight(kSidebarPanel));
        }
        state.shown = active;
    }
    for (DocumentId id : DocumentIds()) {
        EditorDocument* document = FindDocument(id);
        if (!document) continue;
        const bool isActive = document == active;
        if (tk::IsWidget(document->editor)) tk::HideWidget(document->editor, !isActive);
        if (document->outlineList) controls::ShowTreeList(document->outlineList, !isActive);
        const bool source = IsSourceFile(document->path);
        if (source == HasFlag(*document, DocSource)) continue;
        document->flags ^= DocSource;
        SetEditorBackground(document);
        if (state.hooks.styleDocumentRange)
            state.hooks.styleDocumentRange(*document, 0, GetEditorLength(document->editor));
        if (state.hooks.parseSourceOutline) state.hooks.parseSourceOutline(*document);
    }
    if (!active) return;
    SetTitleOfActive();
    if (focus) tk::SetWidgetFocus(active->editor);
    if (state.hooks.updateCaretStatus) state.hooks.updateCaretStatus(*active, false);
    UpdateLineEndingMenu();
}

EditorDocument* ActivateDocument(EditorDocument* document) {
    if (!document) return nullptr;
    state.active = document;
    const int tab = GetDocumentTab(document);
    if (tab >= 0) controls::SetCurrentTab(kFileTabBar, tab);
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
    const int selected = controls::GetSelectedTabIndex(kFileTabBar);
    const int index = ((step + selected) % count + count) % count;
    return ActivateDocument(GetTabDocument(index));
}

EditorDocument* GetTabDocument(int index) {
    if (index < 0) return nullptr;
    return FindDocument(controls::GetTabUserData(kFileTabBar, index));
}

int GetDocumentTab(const EditorDocument* document) {
    if (!document) return -1;
    const int tabs = controls::CountTabs(kFileTabBar);
    for (int i = 0; i < tabs; ++i)
        if (controls::GetTabUserData(kFileTabBar, i) == document->id) return i;
    return -1;
}

EditorDocument* FindDocumentByPath(const std::string& path, const EditorDocument* other) {
    if (path.empty()) return nullptr;
    for (auto& d : state.list) {
        if (d.get() == other) continue;
        if ((!d->path.empty() && core::PathsEqual(d->path, path)) ||
            (!d->buildCopyPath.empty() && core::PathsEqual(d->buildCopyPath, path)))
            return d.get();
    }
    return nullptr;
}

int ChooseTabImage(bool readOnly, bool modified, bool pinned) {
    if (readOnly) return pinned ? core::SWI_LockedPinned : core::SWI_Locked;
    if (modified) return pinned ? core::SWI_DirtyPinned : core::SWI_DirtyPage;
    return pinned ? core::SWI_CleanPinned : core::SWI_CleanPage;
}

void UpdateDocumentTab(EditorDocument* document) {
    const int tab = GetDocumentTab(document);
    if (tab < 0) return;
    const bool modified = HasFlag(*document, DocModified);
    const bool pinned = document == state.mainBuild;
    std::string text = document->name;
    if (core::CurrentSettings().ChangeMarker && modified) text = "*" + text;
    const int image = ChooseTabImage(HasFlag(*document, DocReadOnly), modified, pinned);
    controls::SetTabText(kFileTabBar, tab, text);
    controls::SetTabImage(kFileTabBar, tab, core::ImageTable()[static_cast<std::size_t>(image)]);
    controls::SetTabTooltip(kFileTabBar, tab, document->path);
}

int FreeDocument(EditorDocument* document) {
    if (!document || !FindDocument(document->id)) return kDocumentCancelled;
    if (!document->path.empty()) {
        NoteRecentFile(document->path);
        if (state.hooks.rememberFilePosition) state.hooks.rememberFilePosition(*document);
    }
    if (state.hooks.forgetOutlineEntries) state.hooks.forgetOutlineEntries(*document);
    const int tab = GetDocumentTab(document);
    if (tab >= 0) controls::RemoveTab(kFileTabBar, tab);
    if (state.active == document) {
        if (tk::IsWidget(document->editor)) tk::HideWidget(document->editor, true);
        state.active = nullptr;
    }
    if (state.shown == document) state.shown = nullptr;
    if (state.mainBuild == document) state.mainBuild = nullptr;
    if (tk::IsWidget(document->editor)) {
        tk::SetWidgetTag(document->editor, 0);
        tk::SetEditorNotifyCallback(document->editor, nullptr);
        tk::FreeWidget(document->editor);
    }
    document->editor = 0;
    if (document->outlineList) controls::FreeTreeList(document->outlineList);
    document->outlineList = 0;
    const DocumentId id = document->id;
    RemoveRecord(document);
    if (state.hooks.forgetDispatcherTarget) state.hooks.forgetDispatcherTarget(id);
    if (state.list.empty()) {
        state.sessionFolder.clear();
        ShowDocumentStatus("");
    }
    return kDocumentDone;
}

void ReopenClosedFile() {
    controls::LockTabBarUpdates(true);
    const std::vector<std::string> recent = ListRecentFiles();
    for (std::size_t i = 0; i < recent.size() && i < kRecentFileCount; ++i) {
        const std::string& path = recent[i];
        if (path.empty()) break;
        if (FindDocumentByPath(path)) continue;
        EditorDocument* document = OpenDocumentFiles(path, true);
        if (!document) continue;
        const int stored = state.hooks.takeStoredTabPosition ? state.hooks.takeStoredTabPosition(document->path) : 0;
        if (stored >= 1 && stored < DocumentCount())
            controls::MoveTab(kFileTabBar, GetDocumentTab(document), stored - 1);
        break;
    }
    controls::LockTabBarUpdates(false);
}

void NoteDocumentSavePoint(EditorDocument& document, bool left) {
    if (HasFlag(document, DocLoading)) return;
    const std::uint32_t before = document.flags;
    if (left) document.flags |= DocModified;
    else if (!HasFlag(document, DocKeptChanged)) document.flags &= ~static_cast<std::uint32_t>(DocModified);
    if (before == document.flags) return;
    UpdateDocumentTab(&document);
    if (&document == state.active) SetTitleOfActive();
}

void NoteRecentFile(const std::string& path) {
    if (path.empty()) return;
    if (state.hooks.addRecentFile) {
        state.hooks.addRecentFile(path);
        return;
    }
    auto& list = KeptRecentFiles();
    std::erase_if(list, [&](const std::string& p) { return core::PathsEqual(p, path); });
    list.insert(list.begin(), path);
    if (list.size() > kRecentFileCount) list.resize(kRecentFileCount);
}

void ForgetRecentFile(const std::string& path) {
    if (state.hooks.forgetRecentPath) {
        state.hooks.forgetRecentPath(path);
        return;
    }
    std::erase_if(KeptRecentFiles(), [&](const std::string& p) { return core::PathsEqual(p, path); });
}

std::vector<std::string> ListRecentFiles() {
    return state.hooks.recentFiles ? state.hooks.recentFiles() : KeptRecentFiles();
}

}  // namespace editor

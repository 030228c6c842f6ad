#include "mainwindow/projects_panel.h"

#include <algorithm>

#include "core/clipboard_text.h"
#include "core/icon_sets.h"
#include "core/lifecycle.h"
#include "core/settings.h"
#include "core/settings_hooks.h"
#include "editor/document_open.h"
#include "logic/ids.h"
#include "logic/menu_text.h"
#include "logic/paths.h"
#include "logic/themes.h"
#include "logic/translations.h"
#include "mainwindow/appearance_state.h"
#include "mainwindow/explorer_panel.h"
#include "mainwindow/menus.h"
#include "mainwindow/sidebar_panels.h"
#include "mainwindow/window_numbers.h"
#include "platform/linux/desktop_shell.h"
#include "toolkit/dialogs.h"
#include "toolkit/menus.h"
#include "toolkit/toolkit.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace mainwindow {
namespace {

constexpr int kStartSize = 25;
constexpr const char* kRootName = "/";

ProjectsPanelState state;

const ProjectsEntry* EntryAt(int row) {
    if (row < 0 || row >= static_cast<int>(state.entries.size())) return nullptr;
    return &state.entries[static_cast<std::size_t>(row)];
}

bool RowExpanded(std::size_t row) {
    const auto* list = controls::FindTreeList(state.list);
    if (!list || row >= list->rows.size()) return false;
    return (list->rows[row].flags & controls::TreeRowCollapsed) == 0;
}

// The list's rows stand for the entries listed last: their expanded state is taken
// before the entries are listed again.
void RememberExpandedRows() {
    const auto* list = controls::FindTreeList(state.list);
    if (!list || list->rows.size() != state.entries.size()) return;
    RememberExpandedFolders(state.entries, RowExpanded, state.expanded);
}

int RowImage(const ProjectsEntry& entry, const ProjectsRow& row, int size) {
    if (entry.flags & (ProjectsFolder | ProjectsFile)) {
        const int icon = GetFileIcon(entry.text, (entry.flags & ProjectsFolder) != 0, size);
        if (icon >= 0) return icon;
    }
    return row.image >= 0 ? MenuImage(row.image) : -1;
}

void ResetHover() {
    if (auto* list = controls::FindTreeList(state.list)) controls::ResetTreeListHover(*list);
}

bool HasHoveredRow(controls::TreeListId list) {
    return list && controls::GetTreeListHoveredRow(list) >= 0;
}

void CreateProjectsList() {
    using namespace controls;
    const tk::WidgetParent page{kMainWindow, kSidebar, kSidebarProjectsTab};
    state.list = CreateTreeList(page, 0, 0, kStartSize, kStartSize, TreeListBorder);
    if (!state.list) return;
    SetTreeListOption(state.list, TreeOptionEventWindow, kMainWindow);
    SetTreeListOption(state.list, TreeOptionExpandedImage, core::ImageTable()[core::SWI_OutlineExpanded]);
    SetTreeListOption(state.list, TreeOptionCollapsedImage, core::ImageTable()[core::SWI_OutlineCollapsed]);
    SidebarRefresh().refreshWanted = true;
}

void LayoutProjectsList(int pageWidth, int pageHeight) {
    if (state.list)
        controls::ResizeTreeList(state.list, controls::kKeepValue, controls::kKeepValue, pageWidth,
                                 pageHeight);
}

void StyleProjectsList() {
    const int background = GetThemeRowColor(core::ThemeProjectsBackground);
    const bool outlineLike = background == GetThemeRowColor(core::ThemeOutlineBackground);
    StyleSidebarList(state.list, background, GetThemeRowColor(core::ThemeProjectsText),
                     outlineLike ? GetThemeRowColor(core::ThemeOutlineHighlight) : -1,
                     Appearance().projectsFont.font);
}

}  // namespace

ProjectsPanelState& Projects() {
    return state;
}

void ResetProjectsPanel() {
    state = ProjectsPanelState{};
    SidebarRefresh() = SidebarRefreshState{};
}

void FreeProjectsList() {
    if (state.list) controls::FreeTreeList(state.list);
    state.list = 0;
    state.entries.clear();
}

void RefreshProjects() {
    const auto& s = core::CurrentSettings();
    ResetHover();
    RememberExpandedRows();
    ProjectsListOptions options;
    options.showHidden = s.ShowHiddenFiles;
    options.showAddRow = s.ShowAddButton;
    options.addRowText = core::Translate("Sidebar.AddProject");
    state.entries = ListProjects(state.folders, state.expanded, options);
    FillProjectsTree();
    SidebarRefresh().lastRefresh = tk::ElapsedMs();
    SidebarRefresh().refreshWanted = false;
    if (!state.firstRefreshDone) {
        state.firstRefreshDone = true;
        if (state.list) controls::SetTreeListOption(state.list, controls::TreeOptionFirstRow, s.ScrollState);
    }
}

void FillProjectsTree() {
    if (!state.list) return;
    const int size = PanelIconSize(Appearance().projectsFont.font, core::CurrentSettings().ProjectsFontSize);
    using namespace controls;
    SetTreeListOption(state.list, TreeOptionRedrawLocked, 1);
    BeginTreeListRefill(state.list);
    for (std::size_t i = 0; i < state.entries.size(); ++i) {
        const ProjectsEntry& entry = state.entries[i];
        const ProjectsRow row = MakeProjectsRow(entry);
        const int index = static_cast<int>(i);
        PutTreeListRow(state.list, row.text, RowImage(entry, row, size));
        SetTreeListRowText(state.list, index, TreeRowTooltip, row.tooltip);
        SetTreeListRowAttribute(state.list, index, TreeRowUserData, index);
        SetTreeListRowAttribute(state.list, index, TreeRowLevel, row.level);
        SetTreeListRowAttribute(state.list, index, TreeRowCollapsedState, row.collapsed ? 1 : 0);
    }
    TrimTreeListRows(state.list);
    SetTreeListOption(state.list, TreeOptionRedrawLocked, 0);
}

void AskForProjectFolder() {
    if (state.lastChosenFolder.empty())
        state.lastChosenFolder = core::EnsureTrailingBackslash(core::GetHomeFolder());
    const std::string chosen =
        tk::RequestFolder(core::Translate("Sidebar.AddProject"), state.lastChosenFolder);
    if (chosen.empty()) return;
    state.lastChosenFolder = chosen;
    AddProjectFolder(state.folders, chosen);
    RefreshProjects();
}

void HandleProjectsEvent(int subtype, int row) {
    const ProjectsEntry* entry = EntryAt(row);
    switch (subtype) {
        case controls::TreeListLeftPress:
            if (entry && (entry->flags & ProjectsAddRow)) AskForProjectFolder();
            break;
        case controls::TreeListDoubleClick:
            if (!entry)
                AskForProjectFolder();
            else if (entry->flags & ProjectsFile)
                editor::OpenPanelFile(entry->text);
            break;
        case controls::TreeListRightClick:
            ShowProjectsMenu(row);
            break;
        case controls::TreeListToggled:
            if (ExpansionNeedsRefresh(state.entries, row,
                                      RowExpanded(static_cast<std::size_t>(std::max(row, 0)))))
                RefreshProjects();
            break;
        default:
            break;
    }
}

void ShowProjectsMenu(int row) {
    if (tk::IsMenu(kProjectsPopup)) tk::FreeMenu(kProjectsPopup);
    if (!tk::CreatePopupMenu(kProjectsPopup)) return;
    controls::SetTreeListOption(state.list, controls::TreeOptionRedrawLocked, 1);
    const ProjectsEntry* entry = EntryAt(row);
    if (entry && (entry->flags & ProjectsFolder)) {
        state.menuPath = entry->text;
        const std::string part = core::GetLastPathPart(entry->text);
        const std::string name = part.empty() ? std::string(kRootName) : part;
        tk::AddMenuItem(kProjectsPopup, core::SWM_ProjectsOpenOutside,
                        TranslatePopupTextWithName("Sidebar.OpenFolder", name));
        tk::AddMenuSeparator(kProjectsPopup);
        tk::AddMenuItem(kProjectsPopup, core::SWM_ProjectsCopyFull, TranslatePopupText("Sidebar.CopyFolder"),
                        "", MenuImage(core::SWI_Copy));
        if (entry->flags & ProjectsRoot) {
            tk::AddMenuSeparator(kProjectsPopup);
            tk::AddMenuItem(kProjectsPopup, core::SWM_ProjectsRemove,
                            TranslatePopupTextWithName("Sidebar.RemoveProject", name), "",
                            MenuImage(core::SWI_Delete));
        }
    } else if (entry && (entry->flags & ProjectsFile)) {
        state.menuPath = entry->text;
        tk::AddMenuItem(kProjectsPopup, core::SWM_ProjectsOpenInside,
                        TranslatePopupText("Sidebar.OpenInternal"), "", MenuImage(core::SWI_Open));
        tk::AddMenuItem(kProjectsPopup, core::SWM_ProjectsOpenOutside,
                        TranslatePopupTextWithName("Sidebar.OpenFile", core::PathFileName(entry->text)));
        tk::AddMenuSeparator(kProjectsPopup);
        tk::OpenSubmenu(kProjectsPopup, TranslatePopupText("Sidebar.CopyFile"), MenuImage(core::SWI_Copy));
        tk::AddMenuItem(kProjectsPopup, core::SWM_ProjectsCopyName,
                        EscapeMenuText(core::PathFileName(entry->text)));
        tk::AddMenuItem(kProjectsPopup, core::SWM_ProjectsCopyFolder,
                        EscapeMenuText(core::PathFolder(entry->text)));
        tk::AddMenuItem(kProjectsPopup, core::SWM_ProjectsCopyFull, EscapeMenuText(entry->text));
        tk::CloseSubmenu(kProjectsPopup);
    } else {
        state.menuPath.clear();
        tk::AddMenuItem(kProjectsPopup, core::SWM_ProjectsAdd, TranslatePopupText("Sidebar.AddProject"), "",
                        MenuImage(core::SWI_Add));
        tk::AddMenuSeparator(kProjectsPopup);
        tk::AddMenuItem(kProjectsPopup, core::SWM_ProjectsSettings, SettingsMenuText());
    }
    controls::SetTreeListOption(state.list, controls::TreeOptionRedrawLocked, 0);
    tk::ShowPopupMenu(kProjectsPopup, kMainWindow);
    controls::RefreshTreeListHover(state.list);
}

void RunProjectsCommand(int command) {
    if (command == core::SWM_ProjectsAdd) {
        AskForProjectFolder();
        return;
    }
    const std::string path = state.menuPath;
    if (path.empty()) return;
    switch (command) {
        case core::SWM_ProjectsOpenInside:
            editor::OpenDocumentFiles({path}, false);
            break;
        case core::SWM_ProjectsOpenOutside:
            platform::OpenWithShell(path, true);
            break;
        case core::SWM_ProjectsCopyFull:
            core::CopyToClipboard(path);
            break;
        case core::SWM_ProjectsCopyName:
            core::CopyToClipboard(core::PathFileName(path));
            break;
        case core::SWM_ProjectsCopyFolder:
            core::CopyToClipboard(core::PathFolder(path));
            break;
        case core::SWM_ProjectsRemove:
            RememberExpandedRows();
            RemoveProjectFolder(state.folders, state.expanded, path);
            ResetHover();
            RequestSidebarRefresh();
            break;
        default:
            break;
    }
}

// Runs on every idle pass: the usual answer, "not yet", costs a clock reading and a
// comparison. A refresh that finds the same rows draws nothing.
void RefreshSidebarLists() {
    const auto& s = core::CurrentSettings();
    const std::int64_t since = tk::ElapsedMs() - SidebarRefresh().lastRefresh;
    if (!SidebarRefresh().refreshWanted) {
        if (since < std::min(s.UpdateTime1, s.UpdateTime2)) return;
        const bool active = tk::GetActiveWindow() == kMainWindow;
        if (since < (active ? s.UpdateTime1 : s.UpdateTime2)) return;
    }
    if (HasHoveredRow(state.list) || HasHoveredRow(Explorer().list)) return;
    const bool first = !state.firstRefreshDone;
    RefreshProjects();
    const std::string folder = Explorer().folder;
    FillExplorer(folder);
    // The path bar measures its parts again when set: after the first refresh only a
    // folder that went away (the listing falls back to a parent) changes it.
    if (first || Explorer().folder != folder) UpdateExplorerPathBar();
}

void RegisterProjectsHooks() {
    auto& hooks = core::SettingsHooksTable();
    hooks.projectFolders.load = [](const std::vector<std::string>& folders) {
        state.folders.clear();
        for (const std::string& folder : folders) AddProjectFolder(state.folders, folder);
    };
    hooks.projectFolders.save = [] { return state.folders; };
    hooks.expandedFolders.load = [](const std::vector<std::string>& keys) {
        state.expanded = ReadExpandedFolders(keys);
    };
    hooks.expandedFolders.save = [] {
        RememberExpandedRows();
        return WriteExpandedFolders(state.expanded);
    };
}

int ProjectsScrollState() {
    return state.list
               ? static_cast<int>(controls::GetTreeListOption(state.list, controls::TreeOptionFirstRow))
               : core::CurrentSettings().ScrollState;
}

namespace {

bool IsProjectsList(std::int64_t list) {
    return list == state.list;
}

// What came with the settings (the project folders and their expanded rows) stays.
void ResetProjectsPanelKeepingFolders() {
    ProjectsPanelState kept;
    kept.folders = std::move(state.folders);
    kept.expanded = std::move(state.expanded);
    state = std::move(kept);
    SidebarRefresh() = SidebarRefreshState{};
}

void StoreProjectsSettings(core::Settings& settings) {
    settings.ScrollState = ProjectsScrollState();
}

}  // namespace

extern const SidebarPanel kProjectsPanel;
constexpr SidebarPanel kProjectsPanel{
    .tab = kSidebarProjectsTab,
    .tabTextKey = "Sidebar.Projects",
    .tabImage = core::SWI_Open,
    .create = CreateProjectsList,
    .layOut = LayoutProjectsList,
    .applyAppearance = StyleProjectsList,
    .refillForTheme = RequestSidebarRefresh,
    .ownsList = IsProjectsList,
    .handleListEvent = HandleProjectsEvent,
    .firstCommand = core::SWM_ProjectsFirst,
    .lastCommand = core::SWM_ProjectsLast,
    .runCommand = RunProjectsCommand,
    .shown = RequestSidebarRefresh,
    .registerSettingsHooks = RegisterProjectsHooks,
    .storeSettings = StoreProjectsSettings,
    .reset = ResetProjectsPanelKeepingFolders,
    .free = FreeProjectsList,
};

}  // namespace mainwindow

/*
 * Connects the projects model to the sidebar's tree list: one shared ProjectsPanelState holds the
 * roots, the expanded set, the listed entries and the list handle. RefreshProjects first takes the
 * rows' expanded states back into the model, then lists the entries again and writes them into the
 * list, where each row's user data is its entry index. List events and popup commands act on the
 * entry at a row; the popup's path is kept in menuPath so a command still finds it after the menu
 * closes. RefreshSidebarLists, run on idle passes, decides when both sidebar lists refresh, and
 * kProjectsPanel hands these functions to the sidebar.
 */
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

// The list's starting width and height, before LayoutProjectsList sizes it to the page.
constexpr int kStartSize = 25;
// Menu name for a folder whose last path part is empty.
constexpr const char* kRootName = "/";

// Null for a row outside the entries, such as a negative row.
const ProjectsEntry* EntryAt(int row) {
    if (row < 0 || row >= static_cast<int>(Projects().entries.size())) return nullptr;
    return &Projects().entries[static_cast<std::size_t>(row)];
}

bool RowExpanded(std::size_t row) {
    const auto* list = controls::FindTreeList(Projects().list);
    // A row the list does not have counts as collapsed.
    if (!list || row >= list->rows.size()) return false;
    return (list->rows[row].flags & controls::TreeRowCollapsed) == 0;
}

// The list's rows stand for the entries listed last: their expanded Projects() is taken
// before the entries are listed again.
void RememberExpandedRows() {
    const auto* list = controls::FindTreeList(Projects().list);
    // Only when the rows still pair one to one with the entries; otherwise row i need not stand
    // for entry i, and its state could be recorded under another folder.
    if (!list || list->rows.size() != Projects().entries.size()) return;
    RememberExpandedFolders(Projects().entries, RowExpanded, Projects().expanded);
}

int RowImage(const ProjectsEntry& entry, const ProjectsRow& row, int size) {
    if (entry.flags & (ProjectsFolder | ProjectsFile)) {
        // The file's own icon at the panel's size comes first; without one, the row's built-in
        // image is used, and a row with neither, such as a placeholder, gets -1.
        const int icon = GetFileIcon(entry.text, (entry.flags & ProjectsFolder) != 0, size);
        if (icon >= 0) return icon;
    }
    return row.image >= 0 ? MenuImage(row.image) : -1;
}

void ResetHover() {
    if (auto* list = controls::FindTreeList(Projects().list)) controls::ResetTreeListHover(*list);
}

bool HasHoveredRow(controls::TreeListId list) {
    return list && controls::GetTreeListHoveredRow(list) >= 0;
}

void CreateProjectsList() {
    using namespace controls;
    const tk::WidgetParent page{kMainWindow, kSidebar, kSidebarProjectsTab};
    Projects().list = CreateTreeList(page, 0, 0, kStartSize, kStartSize, TreeListBorder);
    if (!Projects().list) return;
    SetTreeListOption(Projects().list, TreeOptionEventWindow, kMainWindow);
    SetTreeListOption(Projects().list, TreeOptionExpandedImage,
                      core::ImageTable()[core::SWI_OutlineExpanded]);
    SetTreeListOption(Projects().list, TreeOptionCollapsedImage,
                      core::ImageTable()[core::SWI_OutlineCollapsed]);
    // The list starts empty; its rows come from the refresh this asks for.
    RequestSidebarRefresh();
}

void LayoutProjectsList(int pageWidth, int pageHeight) {
    if (Projects().list)
        controls::ResizeTreeList(Projects().list, controls::kKeepValue, controls::kKeepValue, pageWidth,
                                 pageHeight);
}

void StyleProjectsList() {
    const int background = GetThemeRowColor(core::ThemeProjectsBackground);
    // The outline's highlight colour is used only when both panels share a background; otherwise
    // -1 is passed for the highlight.
    const bool outlineLike = background == GetThemeRowColor(core::ThemeOutlineBackground);
    StyleSidebarList(Projects().list, background, GetThemeRowColor(core::ThemeProjectsText),
                     outlineLike ? GetThemeRowColor(core::ThemeOutlineHighlight) : -1,
                     Appearance().projectsFont.font);
}

}  // namespace

ProjectsPanelState& Projects() {
    // One state for the program's life, created on first use.
    static ProjectsPanelState state;
    return state;
}

void FreeProjectsList() {
    if (Projects().list) controls::FreeTreeList(Projects().list);
    Projects().list = 0;
    // The entries go with the list, so EntryAt finds no rows while no list exists.
    Projects().entries.clear();
}

void RefreshProjects() {
    const auto& s = core::CurrentSettings();
    // Order matters: the rows' states are taken before ListProjects, which reads the expanded set
    // to decide which folders to read, and before the entries are replaced, since the rows pair
    // with the old ones.
    ResetHover();
    RememberExpandedRows();
    ProjectsListOptions options;
    options.showHidden = s.ShowHiddenFiles;
    options.showAddRow = s.ShowAddButton;
    options.addRowText = core::Translate("Sidebar.AddProject");
    Projects().entries = ListProjects(Projects().folders, Projects().expanded, options);
    FillProjectsTree();
    NoteSidebarListsRefreshed();
    // Only the first refresh sets the saved first visible row, after the rows exist; later
    // refreshes do not set it.
    if (!Projects().firstRefreshDone) {
        Projects().firstRefreshDone = true;
        if (Projects().list)
            controls::SetTreeListOption(Projects().list, controls::TreeOptionFirstRow, s.ScrollState);
    }
}

void FillProjectsTree() {
    if (!Projects().list) return;
    const int size = PanelIconSize(Appearance().projectsFont.font, core::CurrentSettings().ProjectsFontSize);
    using namespace controls;
    // Redraw is held while the rows are written in order and any rows past the last entry are
    // trimmed.
    SetTreeListOption(Projects().list, TreeOptionRedrawLocked, 1);
    BeginTreeListRefill(Projects().list);
    for (std::size_t i = 0; i < Projects().entries.size(); ++i) {
        const ProjectsEntry& entry = Projects().entries[i];
        const ProjectsRow row = MakeProjectsRow(entry);
        const int index = static_cast<int>(i);
        PutTreeListRow(Projects().list, row.text, RowImage(entry, row, size));
        SetTreeListRowText(Projects().list, index, TreeRowTooltip, row.tooltip);
        SetTreeListRowAttribute(Projects().list, index, TreeRowUserData, index);
        SetTreeListRowAttribute(Projects().list, index, TreeRowLevel, row.level);
        SetTreeListRowAttribute(Projects().list, index, TreeRowCollapsedState, row.collapsed ? 1 : 0);
    }
    TrimTreeListRows(Projects().list);
    SetTreeListOption(Projects().list, TreeOptionRedrawLocked, 0);
}

void AskForProjectFolder() {
    // The first request starts at the home folder, later ones at the folder chosen last.
    if (Projects().lastChosenFolder.empty())
        Projects().lastChosenFolder = core::EnsureTrailingBackslash(core::GetHomeFolder());
    const std::string chosen =
        tk::RequestFolder(core::Translate("Sidebar.AddProject"), Projects().lastChosenFolder);
    // An empty answer means the request was cancelled.
    if (chosen.empty()) return;
    Projects().lastChosenFolder = chosen;
    // A folder already listed is not added again, yet the list is refreshed either way.
    AddProjectFolder(Projects().folders, chosen);
    RefreshProjects();
}

void HandleProjectsEvent(int subtype, int row) {
    const ProjectsEntry* entry = EntryAt(row);
    switch (subtype) {
        case controls::TreeListLeftPress:
            if (entry && (entry->flags & ProjectsAddRow)) AskForProjectFolder();
            break;
        case controls::TreeListDoubleClick:
            // A double click where no entry is asks for a folder; on a file it opens the file, and
            // on a folder it does nothing here.
            if (!entry)
                AskForProjectFolder();
            else if (entry->flags & ProjectsFile)
                editor::OpenPanelFile(entry->text);
            break;
        case controls::TreeListRightClick:
            ShowProjectsMenu(row);
            break;
        case controls::TreeListToggled:
            // max keeps the conversion from going negative; for row -1 ExpansionNeedsRefresh
            // returns false anyway. Expanding a folder shown with only its placeholder refreshes,
            // and that refresh records the row as expanded first, so the folder is read.
            if (ExpansionNeedsRefresh(Projects().entries, row,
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
    controls::SetTreeListOption(Projects().list, controls::TreeOptionRedrawLocked, 1);
    const ProjectsEntry* entry = EntryAt(row);
    if (entry && (entry->flags & ProjectsFolder)) {
        // Kept for RunProjectsCommand, which runs once an item is chosen.
        Projects().menuPath = entry->text;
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
        Projects().menuPath = entry->text;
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
        // The add row, a placeholder or a place with no entry: the menu offers only adding a
        // project and the settings, and no path is kept.
        Projects().menuPath.clear();
        tk::AddMenuItem(kProjectsPopup, core::SWM_ProjectsAdd, TranslatePopupText("Sidebar.AddProject"), "",
                        MenuImage(core::SWI_Add));
        tk::AddMenuSeparator(kProjectsPopup);
        tk::AddMenuItem(kProjectsPopup, core::SWM_ProjectsSettings, SettingsMenuText());
    }
    controls::SetTreeListOption(Projects().list, controls::TreeOptionRedrawLocked, 0);
    tk::ShowPopupMenu(kProjectsPopup, kMainWindow);
    controls::RefreshTreeListHover(Projects().list);
}

void RunProjectsCommand(int command) {
    // Adding needs no path; every other command works on the path the popup kept and does nothing
    // without one.
    if (command == core::SWM_ProjectsAdd) {
        AskForProjectFolder();
        return;
    }
    const std::string path = Projects().menuPath;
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
            // The current rows' states go into the set first, then the root and its keys leave;
            // the refill itself is only requested and left to RefreshSidebarLists.
            RememberExpandedRows();
            RemoveProjectFolder(Projects().folders, Projects().expanded, path);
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
        // A cheap exit on the smaller interval comes first; then whether the main window is active
        // picks the interval: with 1000 and 5000, a refresh 2000 ms after the last runs only while
        // the main window is active.
        if (since < std::min(s.UpdateTime1, s.UpdateTime2)) return;
        const bool active = tk::GetActiveWindow() == kMainWindow;
        if (since < (active ? s.UpdateTime1 : s.UpdateTime2)) return;
    }
    // Both lists wait while the pointer is over a row of either, so rows do not change under it.
    if (HasHoveredRow(Projects().list) || HasHoveredRow(Explorer().list)) return;
    const bool first = !Projects().firstRefreshDone;
    RefreshProjects();
    // Copied before FillExplorer, which may move the listing to a parent when the folder is gone;
    // the comparison below needs the old value.
    const std::string folder = Explorer().folder;
    FillExplorer(folder);
    // The path bar measures its parts again when set: after the first refresh only a
    // folder that went away (the listing falls back to a parent) changes it.
    if (first || Explorer().folder != folder) UpdateExplorerPathBar();
}

void RegisterProjectsHooks() {
    auto& hooks = core::SettingsHooksTable();
    hooks.projectFolders.load = [](const std::vector<std::string>& folders) {
        Projects().folders.clear();
        // Loaded folders pass through AddProjectFolder, so each gets a trailing separator and
        // duplicates are dropped.
        for (const std::string& folder : folders) AddProjectFolder(Projects().folders, folder);
    };
    hooks.projectFolders.save = [] { return Projects().folders; };
    hooks.expandedFolders.load = [](const std::vector<std::string>& keys) {
        Projects().expanded = ReadExpandedFolders(keys);
    };
    hooks.expandedFolders.save = [] {
        // The tree's current states are taken first, so the saved keys match what is shown.
        RememberExpandedRows();
        return WriteExpandedFolders(Projects().expanded);
    };
}

int ProjectsScrollState() {
    // Without a list, the setting read last is handed back unchanged.
    return Projects().list
               ? static_cast<int>(controls::GetTreeListOption(Projects().list, controls::TreeOptionFirstRow))
               : core::CurrentSettings().ScrollState;
}

namespace {

bool IsProjectsList(std::int64_t list) {
    return list == Projects().list;
}

// What came with the settings (the project folders and their expanded rows) stays.
void ResetProjectsPanelKeepingFolders() {
    // Everything else returns to its defaults, including firstRefreshDone, so the next refresh
    // sets the saved scroll position again.
    ProjectsPanelState kept;
    kept.folders = std::move(Projects().folders);
    kept.expanded = std::move(Projects().expanded);
    Projects() = std::move(kept);
    ResetSidebarRefresh();
}

void StoreProjectsSettings(core::Settings& settings) {
    settings.ScrollState = ProjectsScrollState();
}

}  // namespace

// The extern declaration gives this const table external linkage, which a namespace-scope const
// would otherwise lack.
extern const SidebarPanel kProjectsPanel;
// Both refillForTheme and shown only ask for a refresh; reset keeps the folders and expanded keys
// from the settings, and free drops the list and its entries.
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

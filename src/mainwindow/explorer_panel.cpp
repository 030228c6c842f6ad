#include "mainwindow/explorer_panel.h"

#include <algorithm>

#include "controls/path_bar.h"
#include "core/clipboard_text.h"
#include "core/icon_sets.h"
#include "core/settings.h"
#include "core/settings_location.h"
#include "editor/document_open.h"
#include "editor/documents.h"
#include "logic/ids.h"
#include "logic/menu_text.h"
#include "logic/paths.h"
#include "logic/themes.h"
#include "logic/translations.h"
#include "mainwindow/appearance_state.h"
#include "mainwindow/layout.h"
#include "mainwindow/layout_rules.h"
#include "mainwindow/menus.h"
#include "mainwindow/requesters.h"
#include "mainwindow/sidebar_refresh.h"
#include "mainwindow/window_numbers.h"
#include "platform/linux/desktop_shell.h"
#include "platform/platform_roles.h"
#include "toolkit/dialogs.h"
#include "toolkit/file_system.h"
#include "toolkit/images.h"
#include "toolkit/menus.h"
#include "toolkit/system_icons.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace mainwindow {
namespace {

constexpr int kStartSize = 25;
constexpr int kButtonRowPadding = 4;
constexpr int kSmallIcon = 16;
constexpr int kLargeIcon = 32;
constexpr int kLargeFontPoints = 23;
constexpr int kFirstRow = 0;

ExplorerPanelState state;

// The row's image: the desktop's icon for its type, else the built-in one.
int RowImage(const ExplorerRow& row, int size) {
    const int icon = GetFileIcon(row.path, row.folder, size);
    return icon >= 0 ? icon : MenuImage(row.image);
}

const ExplorerRow* RowAt(int row) {
    if (row < 0 || row >= static_cast<int>(state.rows.size())) return nullptr;
    return &state.rows[static_cast<std::size_t>(row)];
}

void Say(const ExplorerFileResult& result) {
    if (result.messageKey.empty()) return;
    tk::MessageBox(core::kProductName, core::TranslateWithValue("NAME", result.name, result.messageKey),
                   result.done ? tk::MessageInfo : tk::MessageWarning);
}

// Asks for a name; "" when cancelled.
std::string AskName(const char* titleKey, const char* promptKey, const std::string& start) {
    if (!AskForText(core::Translate(titleKey), core::Translate(promptKey), start, 0, kMainWindow)) return {};
    return RequesterText();
}

EntryMove MoveEntry(const std::string& from, const std::string& to) {
    switch (tk::RenameWithoutReplacing(from, to)) {
        case tk::RenameResult::Renamed:
            return EntryMove::Moved;
        case tk::RenameResult::Exists:
            return EntryMove::TargetExists;
        case tk::RenameResult::Failed:
            break;
    }
    return EntryMove::Failed;
}

void RenameEntry(const std::string& path) {
    const bool folder = !path.empty() && core::IsPathSeparator(path.back());
    if (!folder) {
        const tk::FileStamp stamp = tk::ReadFileStamp(path);
        if (!stamp.exists || stamp.folder) return;
    }
    const std::string name = folder ? core::GetLastPathPart(path) : core::PathFileName(path);
    const std::string answer =
        AskName("Sidebar.Rename", folder ? "Sidebar.FolderName" : "Sidebar.FileName", name);
    if (answer.empty() || answer == name) return;
    const ExplorerFileResult result = RenameExplorerEntry(path, answer, MoveEntry);
    // Open files follow their new names, in their tabs and titles too: the renamed file,
    // or every file inside the renamed folder.
    if (result.done) editor::RenameDocumentFile(path, result.path);
    Say(result);
    FillExplorer(state.folder);
}

void CreateEntry(bool folder) {
    if (state.folder.empty()) return;  // not in the drive list
    const std::string name = AskName(folder ? "Sidebar.NewFolder" : "Sidebar.NewFile",
                                     folder ? "Sidebar.FolderName" : "Sidebar.FileName", "");
    if (name.empty()) return;
    const ExplorerFileResult result =
        folder ? CreateExplorerFolder(state.folder, name) : CreateExplorerFile(state.folder, name);
    Say(result);
    FillExplorer(state.folder);
    if (result.done && result.openInEditor) editor::OpenDocumentFiles({result.path}, false);
}

void BrowseForExplorerFolder() {
    const std::string chosen = tk::RequestFolder(core::Translate("Sidebar.ChooseFolder"), state.folder);
    if (chosen.empty()) return;
    ChangeExplorerFolder(chosen);
    ShowSidebarTab(kSidebarExplorerTab);
    if (const auto* list = controls::FindTreeList(state.list)) tk::SetWidgetFocus(list->canvas);
}

void AddCopyItems(const std::string& path) {
    tk::OpenSubmenu(kExplorerPopup, TranslatePopupText("Sidebar.CopyFile"), MenuImage(core::SWI_Copy));
    tk::AddMenuItem(kExplorerPopup, core::SWM_BroCopyFile, EscapeMenuText(core::PathFileName(path)));
    tk::AddMenuItem(kExplorerPopup, core::SWM_BroCopyFolder, EscapeMenuText(core::PathFolder(path)));
    tk::AddMenuItem(kExplorerPopup, core::SWM_BroCopyFull, EscapeMenuText(path));
    tk::CloseSubmenu(kExplorerPopup);
}

void AddEntryItems() {
    tk::AddMenuSeparator(kExplorerPopup);
    tk::AddMenuItem(kExplorerPopup, core::SWM_BroRename, TranslatePopupText("Sidebar.Rename"));
    tk::AddMenuItem(kExplorerPopup, core::SWM_BroDelete, TranslatePopupText("Sidebar.Delete"));
    tk::AddMenuSeparator(kExplorerPopup);
    tk::AddMenuItem(kExplorerPopup, core::SWM_BroProperties, TranslatePopupText("Sidebar.Properties"));
}

}  // namespace

ExplorerPanelState& Explorer() {
    return state;
}

void ResetExplorerPanel() {
    state = ExplorerPanelState{};
}

controls::TreeListId CreateExplorerList() {
    using namespace controls;
    const tk::WidgetParent page{kMainWindow, kSidebar, kSidebarExplorerTab};
    state.list = CreateTreeList(page, 0, 0, kStartSize, kStartSize, TreeListBorder);
    if (!state.list) return 0;
    SetTreeListOption(state.list, TreeOptionEventWindow, kMainWindow);
    SetTreeListOption(state.list, TreeOptionExpandedImage, core::ImageTable()[core::SWI_OutlineExpanded]);
    SetTreeListOption(state.list, TreeOptionCollapsedImage, core::ImageTable()[core::SWI_OutlineCollapsed]);
    state.folder = NormalizeExplorerFolder(core::CurrentSettings().BrowserPath);
    return state.list;
}

void LayoutExplorerList(int pageWidth, int pageHeight) {
    if (!state.list) return;
    const int top =
        tk::IsWidget(kExplorerUpButton) ? tk::WidgetHeight(kExplorerUpButton) + kButtonRowPadding : 0;
    controls::ResizeTreeList(state.list, 0, top, pageWidth, std::max(0, pageHeight - top));
}

void StyleExplorerList() {
    const int background = GetThemeRowColor(core::ThemeExplorerBackground);
    const bool outlineLike = background == GetThemeRowColor(core::ThemeOutlineBackground);
    StyleSidebarList(state.list, background, GetThemeRowColor(core::ThemeExplorerText),
                     outlineLike ? GetThemeRowColor(core::ThemeOutlineHighlight) : -1,
                     Appearance().explorerFont.font);
}

void FreeExplorerList() {
    if (state.list) controls::FreeTreeList(state.list);
    state.list = 0;
    state.rows.clear();
}

void FreeFileIcons() {
    for (const auto& [key, image] : state.icons)
        if (tk::IsImage(image)) tk::FreeImage(image);
    state.icons.clear();
}

int PanelIconSize(int font, int fontSize) {
    return font != 0 && fontSize > kLargeFontPoints ? kLargeIcon : kSmallIcon;
}

int GetFileIcon(const std::string& path, bool folder, int size) {
    if (size <= 0) size = kSmallIcon;
    const std::string key = GetFileIconKey(path, folder);
    if (!folder && key.empty()) return -1;
    const std::string cacheKey = std::to_string(size) + ":" + key;
    if (const auto found = state.icons.find(cacheKey); found != state.icons.end()) return found->second;
    // A type is asked by a name of that type; a program by its own path.
    const std::string name = folder || key.find_first_of("/\\") != std::string::npos ? key : "x." + key;
    const int image = tk::LoadSystemFileIcon(name, folder, size);
    if (image >= 0) state.icons[cacheKey] = image;
    return image;
}

void ChangeExplorerFolder(const std::string& folder) {
    FillExplorer(folder);
    UpdateExplorerPathBar();
}

void FillExplorer(const std::string& folder) {
    const auto& s = core::CurrentSettings();
    const ExplorerListing listing = ListExplorerFolder(folder, state.folder, s.BrowserShowHidden);
    state.folder = listing.folder;
    state.rows = listing.rows;
    if (!state.list) return;
    const int size = PanelIconSize(Appearance().explorerFont.font, s.ExplorerFontSize);
    controls::SetTreeListOption(state.list, controls::TreeOptionRedrawLocked, 1);
    controls::BeginTreeListRefill(state.list);
    for (const ExplorerRow& row : state.rows)
        controls::PutTreeListRow(state.list, row.text, RowImage(row, size));
    controls::TrimTreeListRows(state.list);
    controls::SetTreeListOption(state.list, controls::TreeOptionRedrawLocked, 0);
    if (listing.changed) controls::SetTreeListOption(state.list, controls::TreeOptionFirstRow, kFirstRow);
}

void UpdateExplorerPathBar() {
    if (!controls::FindPathBar(kExplorerPathBar)) return;
    const std::string text = GetExplorerPathBarText(state.folder);
    controls::SetPathBarPath(kExplorerPathBar, text.empty() ? core::Translate("Sidebar.MyComputer") : text);
}

void OpenExplorerParent() {
    ChangeExplorerFolder(core::GetParentFolder(state.folder));
}

void HandleExplorerEvent(int subtype, int row) {
    switch (subtype) {
        case controls::TreeListDoubleClick: {
            const ExplorerRow* entry = RowAt(row);
            if (!entry) break;
            if (entry->folder) {
                ChangeExplorerFolder(entry->path);
            } else if (tk::ReadFileStamp(entry->path).exists) {
                editor::OpenPanelFile(entry->path);
            }
            break;
        }
        case controls::TreeListRightClick:
            ShowExplorerMenu(row);
            break;
        default:
            break;
    }
}

void ShowExplorerMenu(int row) {
    if (tk::IsMenu(kExplorerPopup)) tk::FreeMenu(kExplorerPopup);
    if (!tk::CreatePopupMenu(kExplorerPopup)) return;
    controls::SetTreeListOption(state.list, controls::TreeOptionRedrawLocked, 1);
    const ExplorerRow* entry = RowAt(row);
    if (entry && entry->folder) {
        state.menuPath = entry->path;
        tk::AddMenuItem(kExplorerPopup, core::SWM_BroOpenOutside,
                        TranslatePopupTextWithName("Sidebar.OpenFolder", entry->text));
        tk::AddMenuSeparator(kExplorerPopup);
        tk::AddMenuItem(kExplorerPopup, core::SWM_BroCopyFull, TranslatePopupText("Sidebar.CopyFolder"), "",
                        MenuImage(core::SWI_Copy));
        AddEntryItems();
    } else if (entry) {
        state.menuPath = entry->path;
        tk::AddMenuItem(kExplorerPopup, core::SWM_BroOpenInside, TranslatePopupText("Sidebar.OpenInternal"),
                        "", MenuImage(core::SWI_Open));
        tk::AddMenuItem(kExplorerPopup, core::SWM_BroOpenOutside,
                        TranslatePopupTextWithName("Sidebar.OpenFile", entry->text));
        tk::AddMenuSeparator(kExplorerPopup);
        AddCopyItems(entry->path);
        AddEntryItems();
    } else {
        state.menuPath = state.folder;
        tk::AddMenuItem(kExplorerPopup, core::SWM_BroOpenOutside, TranslatePopupText("Sidebar.ThisFolder"));
        tk::AddMenuSeparator(kExplorerPopup);
        tk::AddMenuItem(kExplorerPopup, core::SWM_BroNewFile, TranslatePopupText("Sidebar.NewFile"));
        tk::AddMenuItem(kExplorerPopup, core::SWM_BroNewFolder, TranslatePopupText("Sidebar.NewFolder"));
        tk::AddMenuSeparator(kExplorerPopup);
        tk::AddMenuItem(kExplorerPopup, core::SWM_BroCopyFull, TranslatePopupText("Sidebar.CopyFolder"), "",
                        MenuImage(core::SWI_Copy));
        tk::AddMenuSeparator(kExplorerPopup);
        tk::AddMenuItem(kExplorerPopup, core::SWM_BroBrowsePath, TranslatePopupText("Sidebar.BrowseFolder"));
        tk::AddMenuSeparator(kExplorerPopup);
        tk::AddMenuItem(kExplorerPopup, core::SWM_ProjectsSettings, SettingsMenuText());
    }
    controls::SetTreeListOption(state.list, controls::TreeOptionRedrawLocked, 0);
    tk::ShowPopupMenu(kExplorerPopup, kMainWindow);
    controls::RefreshTreeListHover(state.list);
}

void RunExplorerCommand(int command) {
    if (command == core::SWM_BroBrowsePath) {
        BrowseForExplorerFolder();
        state.menuPath.clear();
        return;
    }
    const std::string path = state.menuPath;
    state.menuPath.clear();
    if (path.empty()) return;
    switch (command) {
        case core::SWM_BroOpenInside:
            editor::OpenDocumentFiles({path}, false);
            break;
        case core::SWM_BroOpenOutside:
            platform::OpenWithShell(path, true);
            break;
        case core::SWM_BroCopyFile:
            core::CopyToClipboard(core::PathFileName(path));
            break;
        case core::SWM_BroCopyFolder:
            core::CopyToClipboard(core::PathFolder(path));
            break;
        case core::SWM_BroCopyFull:
            core::CopyToClipboard(path);
            break;
        case core::SWM_BroRename:
            RenameEntry(path);
            break;
        case core::SWM_BroDelete:
            DeleteToRecycleBin(path);
            break;
        case core::SWM_BroNewFile:
            CreateEntry(false);
            break;
        case core::SWM_BroNewFolder:
            CreateEntry(true);
            break;
        case core::SWM_BroProperties:
            platform::ShowFileProperties(path);
            break;
        default:
            break;
    }
}

void ShowActiveFileInExplorer() {
    const editor::EditorDocument* active = editor::ActiveDocument();
    if (active && !active->path.empty()) platform::ShowInExplorer(active->path);
}

bool DeleteToRecycleBin(const std::string& path) {
    if (const std::optional<bool> deleted = platform::Roles().deleteToRecycleBin(path)) return *deleted;
    const tk::FileStamp stamp = tk::ReadFileStamp(path);
    if (path.empty() || !stamp.exists) return false;
    const bool folder = stamp.folder;
    const std::string name = folder ? core::GetLastPathPart(path) : core::PathFileName(path);
    const std::string question =
        core::TranslateWithValue("NAME", name, folder ? "Messages.DeleteFolder" : "Messages.DeleteFile");
    if (tk::MessageBox(core::kProductName, question, tk::MessageQuestion, tk::MessageYesNo) != tk::AnswerYes)
        return false;
    std::string target = path;
    while (target.size() > 1 && core::IsPathSeparator(target.back())) target.pop_back();
    const bool moved = platform::MoveToTrash(target);
    if (!moved) {
        tk::MessageBox(core::kProductName,
                       core::Translate(folder ? "Messages.FolderNotDeleted" : "Messages.FileNotDeleted"),
                       tk::MessageWarning);
        return false;
    }
    FillExplorer(state.folder);
    RequestSidebarRefresh();
    return true;
}

}  // namespace mainwindow

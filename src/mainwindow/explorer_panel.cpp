/*
 * Keeps one shared explorer state (the list's id, the shown folder, its rows, the context menu's
 * target path and an icon cache) and drives the explorer list from it. FillExplorer asks
 * ListExplorerFolder for a folder's rows and refills the tree list with them and the desktop's
 * icons, which GetFileIcon loads and caches by size and type. List events come in through
 * HandleExplorerEvent: a double click enters a folder or opens a file, and a right click builds a
 * context menu that records its target in menuPath. The chosen command then reaches
 * RunExplorerCommand, which takes and clears menuPath before acting on it. CreateExplorerList sets
 * the list up; until then layout and filling skip the list because its id is 0.
 */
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

// The row's image: the desktop's icon for its type, else the built-in one.
int RowImage(const ExplorerRow& row, int size) {
    // A negative icon from GetFileIcon means the desktop has none for this row, so the row's own
    // built-in image is used instead.
    const int icon = GetFileIcon(row.path, row.folder, size);
    return icon >= 0 ? icon : MenuImage(row.image);
}

const ExplorerRow* RowAt(int row) {
    // Any row outside 0 to rows.size()-1 gives null, which the context menu treats as a click on
    // the shown folder itself.
    if (row < 0 || row >= static_cast<int>(Explorer().rows.size())) return nullptr;
    return &Explorer().rows[static_cast<std::size_t>(row)];
}

void Say(const ExplorerFileResult& result) {
    // Results without a message key stay silent; otherwise the message names the entry, as
    // information when it was done and as a warning when not.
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
    // Maps the toolkit's rename outcome onto the EntryMove that RenameExplorerEntry expects; an
    // existing target is never replaced and comes back as TargetExists.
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
    // A trailing separator marks a folder row's path; any other path must name an existing file
    // that is not a folder, else nothing happens.
    const bool folder = !path.empty() && core::IsPathSeparator(path.back());
    if (!folder) {
        const tk::FileStamp stamp = tk::ReadFileStamp(path);
        if (!stamp.exists || stamp.folder) return;
    }
    const std::string name = folder ? core::GetLastPathPart(path) : core::PathFileName(path);
    const std::string answer =
        AskName("Sidebar.Rename", folder ? "Sidebar.FolderName" : "Sidebar.FileName", name);
    // Cancelling the prompt or keeping the same name does nothing.
    if (answer.empty() || answer == name) return;
    const ExplorerFileResult result = RenameExplorerEntry(path, answer, MoveEntry);
    // Open files follow their new names, in their tabs and titles too: the renamed file,
    // or every file inside the renamed folder.
    if (result.done) editor::RenameDocumentFile(path, result.path);
    Say(result);
    // The folder is listed again whether or not the rename worked, so the list matches the disk.
    FillExplorer(Explorer().folder);
}

void CreateEntry(bool folder) {
    if (Explorer().folder.empty()) return;  // not in the drive list
    const std::string name = AskName(folder ? "Sidebar.NewFolder" : "Sidebar.NewFile",
                                     folder ? "Sidebar.FolderName" : "Sidebar.FileName", "");
    // A cancelled prompt creates nothing.
    if (name.empty()) return;
    const ExplorerFileResult result =
        folder ? CreateExplorerFolder(Explorer().folder, name) : CreateExplorerFile(Explorer().folder, name);
    Say(result);
    FillExplorer(Explorer().folder);
    // The new entry is opened only after the list is refilled, and only when the result asks for
    // it.
    if (result.done && result.openInEditor) editor::OpenDocumentFiles({result.path}, false);
}

void BrowseForExplorerFolder() {
    // The folder chooser starts at the shown folder; an empty answer means it was cancelled.
    const std::string chosen = tk::RequestFolder(core::Translate("Sidebar.ChooseFolder"), Explorer().folder);
    if (chosen.empty()) return;
    ChangeExplorerFolder(chosen);
    // After the change the explorer tab is brought forward, and the list's canvas takes the focus
    // when the list exists.
    ShowSidebarTab(kSidebarExplorerTab);
    if (const auto* list = controls::FindTreeList(Explorer().list)) tk::SetWidgetFocus(list->canvas);
}

void AddCopyItems(const std::string& path) {
    // The copy submenu offers the file's name, its folder and the full path, each passed through
    // EscapeMenuText before it becomes an item's label.
    tk::OpenSubmenu(kExplorerPopup, TranslatePopupText("Sidebar.CopyFile"), MenuImage(core::SWI_Copy));
    tk::AddMenuItem(kExplorerPopup, core::SWM_BroCopyFile, EscapeMenuText(core::PathFileName(path)));
    tk::AddMenuItem(kExplorerPopup, core::SWM_BroCopyFolder, EscapeMenuText(core::PathFolder(path)));
    tk::AddMenuItem(kExplorerPopup, core::SWM_BroCopyFull, EscapeMenuText(path));
    tk::CloseSubmenu(kExplorerPopup);
}

// With BrowserFollow the explorer shows the folder of each file the user opens.
void FollowOpenedFiles(const editor::DocumentNotice& notice) {
    // Only Opened notices for documents with a path count; unsaved documents and other events are
    // ignored.
    if (notice.event != editor::DocumentEvent::Opened || !notice.document || notice.document->path.empty())
        return;
    if (!core::CurrentSettings().BrowserFollow) return;
    const std::string folder = core::PathFolder(notice.document->path);
    // Shown already: files opened together from one folder list it once.
    if (NormalizeExplorerFolder(folder) == Explorer().folder) return;
    ChangeExplorerFolder(folder);
}

void AddEntryItems() {
    // Rename, Delete and Properties, shared by the file menu and the folder menu.
    tk::AddMenuSeparator(kExplorerPopup);
    tk::AddMenuItem(kExplorerPopup, core::SWM_BroRename, TranslatePopupText("Sidebar.Rename"));
    tk::AddMenuItem(kExplorerPopup, core::SWM_BroDelete, TranslatePopupText("Sidebar.Delete"));
    tk::AddMenuSeparator(kExplorerPopup);
    tk::AddMenuItem(kExplorerPopup, core::SWM_BroProperties, TranslatePopupText("Sidebar.Properties"));
}

}  // namespace

ExplorerPanelState& Explorer() {
    // One function-local static holds the state, made on first use and shared by every function
    // here and by the sidebar page.
    static ExplorerPanelState state;
    return state;
}

void ResetExplorerPanel() {
    // Every field goes back to its default: the list id becomes 0, and the folder, rows, menu path
    // and icon map are emptied.
    Explorer() = ExplorerPanelState{};
}

controls::TreeListId CreateExplorerList() {
    using namespace controls;
    const tk::WidgetParent page{kMainWindow, kSidebar, kSidebarExplorerTab};
    // The list starts at 25 by 25 pixels in the page's corner; LayoutExplorerList later gives it
    // its real place.
    Explorer().list = CreateTreeList(page, 0, 0, kStartSize, kStartSize, TreeListBorder);
    // On failure 0 is returned, and none of the options, the folder or the document observer are
    // set.
    if (!Explorer().list) return 0;
    // List events go to the main window, whose dispatcher passes them on to HandleExplorerEvent.
    SetTreeListOption(Explorer().list, TreeOptionEventWindow, kMainWindow);
    SetTreeListOption(Explorer().list, TreeOptionExpandedImage,
                      core::ImageTable()[core::SWI_OutlineExpanded]);
    SetTreeListOption(Explorer().list, TreeOptionCollapsedImage,
                      core::ImageTable()[core::SWI_OutlineCollapsed]);
    // The stored folder is normalized, so Explorer().folder has the trailing-separator form the
    // other functions compare against.
    Explorer().folder = NormalizeExplorerFolder(core::CurrentSettings().BrowserPath);
    // From here on each opened document can move the explorer, through FollowOpenedFiles.
    editor::AddDocumentObserver(FollowOpenedFiles);
    return Explorer().list;
}

void LayoutExplorerList(int pageWidth, int pageHeight) {
    if (!Explorer().list) return;
    // The list starts below the button row. With a button 20 pixels high the top is 24, so on a
    // 300-pixel page the list is 276 high; without the button it fills the page, and its height
    // never drops below 0.
    const int top =
        tk::IsWidget(kExplorerUpButton) ? tk::WidgetHeight(kExplorerUpButton) + kButtonRowPadding : 0;
    controls::ResizeTreeList(Explorer().list, 0, top, pageWidth, std::max(0, pageHeight - top));
}

void StyleExplorerList() {
    const int background = GetThemeRowColor(core::ThemeExplorerBackground);
    // The outline's highlight colour is used only when the explorer shares the outline's
    // background; otherwise -1 is passed for the highlight.
    const bool outlineLike = background == GetThemeRowColor(core::ThemeOutlineBackground);
    StyleSidebarList(Explorer().list, background, GetThemeRowColor(core::ThemeExplorerText),
                     outlineLike ? GetThemeRowColor(core::ThemeOutlineHighlight) : -1,
                     Appearance().explorerFont.font);
}

void FreeExplorerList() {
    // The id is zeroed and the rows cleared even when no list was made, so later fills and
    // settings stores see no list.
    if (Explorer().list) controls::FreeTreeList(Explorer().list);
    Explorer().list = 0;
    Explorer().rows.clear();
}

void FreeFileIcons() {
    // Only entries that are still images are freed; the map is emptied afterwards either way.
    for (const auto& [key, image] : Explorer().icons)
        if (tk::IsImage(image)) tk::FreeImage(image);
    Explorer().icons.clear();
}

int PanelIconSize(int font, int fontSize) {
    // A font of 0 always gives 16. With a loaded font, 24 points gives 32 and 23 points gives 16.
    return font != 0 && fontSize > kLargeFontPoints ? kLargeIcon : kSmallIcon;
}

int GetFileIcon(const std::string& path, bool folder, int size) {
    // A size of 0 or below falls back to 16.
    if (size <= 0) size = kSmallIcon;
    const std::string key = GetFileIconKey(path, folder);
    // A file whose type yields no key has no icon, but a folder goes on even with an empty key.
    if (!folder && key.empty()) return -1;
    // The cache key joins size and type key, e.g. size 16 and key txt give 16:txt, so each type is
    // loaded once per size.
    const std::string cacheKey = std::to_string(size) + ":" + key;
    if (const auto found = Explorer().icons.find(cacheKey); found != Explorer().icons.end())
        return found->second;
    // A type is asked by a name of that type; a program by its own path.
    const std::string name = folder || key.find_first_of("/\\") != std::string::npos ? key : "x." + key;
    // For key txt the desktop is asked about x.txt, while a key holding a slash or backslash is
    // passed as it is.
    const int image = tk::LoadSystemFileIcon(name, folder, size);
    // Failures (-1) are not cached, so the desktop is asked again the next time.
    if (image >= 0) Explorer().icons[cacheKey] = image;
    return image;
}

void ChangeExplorerFolder(const std::string& folder) {
    // Filling first updates Explorer().folder, which the path bar then shows.
    FillExplorer(folder);
    UpdateExplorerPathBar();
}

void FillExplorer(const std::string& folder) {
    const auto& s = core::CurrentSettings();
    // The current folder goes along with the requested one, and the listing's own folder then
    // replaces it, so the stored folder is whatever the listing settled on.
    const ExplorerListing listing = ListExplorerFolder(folder, Explorer().folder, s.BrowserShowHidden);
    Explorer().folder = listing.folder;
    // The rows are stored before the list check, so they follow the folder even while no list
    // exists.
    Explorer().rows = listing.rows;
    if (!Explorer().list) return;
    const int size = PanelIconSize(Appearance().explorerFont.font, s.ExplorerFontSize);
    // Redrawing stays locked while the rows are put and trimmed, and is unlocked at the end.
    controls::SetTreeListOption(Explorer().list, controls::TreeOptionRedrawLocked, 1);
    controls::BeginTreeListRefill(Explorer().list);
    // Rows are put in listing order, so list row i matches Explorer().rows[i], which RowAt relies
    // on.
    for (const ExplorerRow& row : Explorer().rows)
        controls::PutTreeListRow(Explorer().list, row.text, RowImage(row, size));
    controls::TrimTreeListRows(Explorer().list);
    controls::SetTreeListOption(Explorer().list, controls::TreeOptionRedrawLocked, 0);
    // The list scrolls back to its first row only when the listing reports a change; otherwise the
    // scroll position is kept.
    if (listing.changed)
        controls::SetTreeListOption(Explorer().list, controls::TreeOptionFirstRow, kFirstRow);
}

void UpdateExplorerPathBar() {
    if (!controls::FindPathBar(kExplorerPathBar)) return;
    const std::string text = GetExplorerPathBarText(Explorer().folder);
    // An empty path-bar text stands for the drive list and is shown as the translated My Computer
    // text.
    controls::SetPathBarPath(kExplorerPathBar, text.empty() ? core::Translate("Sidebar.MyComputer") : text);
}

void OpenExplorerParent() {
    // The parent of the shown folder is listed, and the path bar follows.
    ChangeExplorerFolder(core::GetParentFolder(Explorer().folder));
}

void HandleExplorerEvent(int subtype, int row) {
    switch (subtype) {
        case controls::TreeListDoubleClick: {
            // A double click on no row does nothing.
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
    // An earlier popup is freed first, so the menu is always built afresh.
    if (tk::IsMenu(kExplorerPopup)) tk::FreeMenu(kExplorerPopup);
    if (!tk::CreatePopupMenu(kExplorerPopup)) return;
    // Redrawing is locked while the menu is built and unlocked before the menu is shown.
    controls::SetTreeListOption(Explorer().list, controls::TreeOptionRedrawLocked, 1);
    const ExplorerRow* entry = RowAt(row);
    // There are three menus: one for a folder row, one for a file row, and one for the shown
    // folder itself when the row matches no entry. Each stores the path its commands will act on
    // in menuPath.
    if (entry && entry->folder) {
        Explorer().menuPath = entry->path;
        tk::AddMenuItem(kExplorerPopup, core::SWM_BroOpenOutside,
                        TranslatePopupTextWithName("Sidebar.OpenFolder", entry->text));
        tk::AddMenuSeparator(kExplorerPopup);
        tk::AddMenuItem(kExplorerPopup, core::SWM_BroCopyFull, TranslatePopupText("Sidebar.CopyFolder"), "",
                        MenuImage(core::SWI_Copy));
        AddEntryItems();
    } else if (entry) {
        Explorer().menuPath = entry->path;
        tk::AddMenuItem(kExplorerPopup, core::SWM_BroOpenInside, TranslatePopupText("Sidebar.OpenInternal"),
                        "", MenuImage(core::SWI_Open));
        tk::AddMenuItem(kExplorerPopup, core::SWM_BroOpenOutside,
                        TranslatePopupTextWithName("Sidebar.OpenFile", entry->text));
        tk::AddMenuSeparator(kExplorerPopup);
        AddCopyItems(entry->path);
        AddEntryItems();
    } else {
        // New File and New Folder appear only in this menu, since they create inside the shown
        // folder.
        Explorer().menuPath = Explorer().folder;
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
    controls::SetTreeListOption(Explorer().list, controls::TreeOptionRedrawLocked, 0);
    tk::ShowPopupMenu(kExplorerPopup, kMainWindow);
    controls::RefreshTreeListHover(Explorer().list);
}

void RunExplorerCommand(int command) {
    // Browsing needs no menu target, so it runs first; menuPath is still cleared so that no stale
    // target remains.
    if (command == core::SWM_BroBrowsePath) {
        BrowseForExplorerFolder();
        Explorer().menuPath.clear();
        return;
    }
    // The target is taken and cleared before acting, so each menu choice uses its path once; a
    // command without a stored path does nothing.
    const std::string path = Explorer().menuPath;
    Explorer().menuPath.clear();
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
        // New File and New Folder create inside Explorer().folder, so path only has to be
        // non-empty.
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
    // Documents without a path have no file to show.
    if (active && !active->path.empty()) platform::ShowInExplorer(active->path);
}

bool DeleteToRecycleBin(const std::string& path) {
    // A platform role may handle the whole deletion; when it gives an answer, that answer is
    // returned and nothing below runs.
    if (const std::optional<bool> deleted = platform::Roles().deleteToRecycleBin(path)) return *deleted;
    const tk::FileStamp stamp = tk::ReadFileStamp(path);
    // Empty or missing paths give false without asking.
    if (path.empty() || !stamp.exists) return false;
    const bool folder = stamp.folder;
    const std::string name = folder ? core::GetLastPathPart(path) : core::PathFileName(path);
    const std::string question =
        core::TranslateWithValue("NAME", name, folder ? "Messages.DeleteFolder" : "Messages.DeleteFile");
    // Any answer but Yes cancels.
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
    // After a successful move the list is refilled and a sidebar refresh is requested.
    FillExplorer(Explorer().folder);
    RequestSidebarRefresh();
    return true;
}

}  // namespace mainwindow

/*
 * Builds the main menu, the editor context menu and the fixed popups, and keeps their texts,
 * checks and enabled states current. LoadMenus unpacks and parses the menu definition once,
 * translates it and applies stored shortcut overrides; CreateWindowMenu and CreatePopupFromLayout
 * then turn a named layout into a plan whose items become toolkit calls. Call items run the
 * builders registered here, which add Import, tools, Examples and clipboard entries to the
 * definition's buildingMenu. Commands the Sources hook reports as unhandled are disabled, and the
 * settings hooks move shortcut overrides between settings and definition.
 */
#include "mainwindow/menus.h"

#include "compile/build_state.h"
#include "core/icon_sets.h"
#include "core/packed/packed_data.h"
#include "core/packed/packed_resources.h"
#include "core/settings.h"
#include "core/settings_hooks.h"
#include "editor/clipboard_commands.h"
#include "editor/documents.h"
#include "editor/recent_files.h"
#include "editor/text_commands.h"
#include "logic/command_ranges.h"
#include "logic/external_tools.h"
#include "logic/ids.h"
#include "logic/menu_layout.h"
#include "logic/menu_text.h"
#include "logic/paths.h"
#include "logic/runtime_names.h"
#include "logic/shortcut_codes.h"
#include "logic/translations.h"
#include "mainwindow/window_shortcuts.h"
#include "toolkit/images.h"
#include "toolkit/menus.h"
#include "toolkit/toolkit.h"
#include "toolkit/windows.h"

namespace mainwindow {
namespace {

constexpr const char* kMainMenuLayout = "MainMenu";
constexpr const char* kContextMenuLayout = "ContextMenu";
constexpr const char* kNoEntryText = "--------";
constexpr const char* kBlankItemText = " ";
constexpr const char* kEllipsis = "\xE2\x80\xA6";  // U+2026
constexpr char kGroupSeparator = '\\';
constexpr char kShortcutSeparator = '\t';

std::string PlainText(const char* key) {
    return EscapeMenuText(core::TranslatePlain(key));
}

// Splits "text<TAB>shortcut" as the plan gives item texts.
void SplitItemText(const std::string& full, std::string& text, std::string& shortcut) {
    // Without a tab the whole string is the text and the shortcut is empty; e.g. "Save\tCtrl+S"
    // splits into "Save" and "Ctrl+S".
    const auto tab = full.find(kShortcutSeparator);
    text = full.substr(0, tab);
    shortcut = tab == std::string::npos ? std::string() : full.substr(tab + 1);
}

// Main-menu commands shown with a check mark: the line ending of the active document.
bool ShowsCheckMark(int command) {
    // Treats the line-ending commands as one consecutive range from LF to CR, as the check loop in
    // ShowMainMenuStates does.
    return command >= core::SWM_ConvertToLF && command <= core::SWM_ConvertToCR;
}

constexpr const char* kLockMmid = "Compiler.LockFile";
constexpr const char* kUnlockKey = "Compiler.UnlockFile";

// Reads the kind recorded for the menu under construction with -1, while CreateWindowMenu records
// 0 and CreatePopupFromLayout records 1 for it.
bool BuildingPopup(MenuDefinition& definition) {
    return TrackPopupMenuId(&definition, definition.buildingMenu, -1) != 0;
}

// A submenu title from a translation key, for the menu being built.
std::string SubmenuTitle(MenuDefinition& definition, const char* key) {
    // Popup submenus and menu-bar submenus format their titles by different functions under the
    // same rules of the definition.
    const std::string text = TranslateMenuText(key);
    return BuildingPopup(definition) ? FormatPopupText(text, definition.rules)
                                     : FormatMenuTitle(text, definition.rules);
}

}  // namespace

// A translation (translation notation, which is the toolkit's notation here) for an
// item of a fixed popup menu.
std::string TranslatePopupText(std::string_view key) {
    return core::Translate(key);
}

std::string TranslatePopupTextWithName(std::string_view key, const std::string& name) {
    // Only the name is escaped before it becomes the NAME value in the translated text.
    return core::TranslateWithValue("NAME", EscapeMenuText(name), key);
}

std::string SettingsMenuText() {
    return core::Translate("Menus.Settings") + kEllipsis;
}

// Slots out of range, or with a table value of 0 or less, give -1, which the Command case of
// BuildMenuFromLayout reads as no image to record.
int MenuImage(int imageId) {
    if (imageId < 0 || imageId >= core::kImageSlotCount) return -1;
    const int image = core::ImageTable()[static_cast<std::size_t>(imageId)];
    return image > 0 ? image : -1;
}

MenuSources& Sources() {
    // Function-local static: made on first use and kept for the rest of the program.
    static MenuSources state;
    return state;
}

MenusState& Menus() {
    static MenusState state;
    return state;
}

MenuDefinition* ProgramMenuDefinition() {
    return Menus().program.get();
}

void FreeProgramMenuDefinition() {
    FreeMenuDefinition(Menus().program);
}

// The definition is parsed only while none is held, so a rebuild reuses it, keeping text and
// shortcut changes made since; only the menu bar itself is made again.
bool LoadMenus() {
    MenuDefinition* definition = ProgramMenuDefinition();
    if (!definition) {
        const auto bytes = core::UnpackBlob(core::MenuDefinitionBlob());
        // A blob that does not unpack or text that does not parse fails the load before anything
        // is stored in Menus().program.
        if (!bytes) return false;
        MenuDefinitionPtr parsed = ParseMenuDefinition(
            std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
            core::CurrentPlatformRules(),
            [](const std::string& path) { return tk::LoadImageFile(tk::AnyNumber, path); });
        if (!parsed) return false;
        TranslateMenuEntries(*parsed);
        ApplyShortcutOverrides(*parsed, Menus().pendingOverrides);
        // Overrides are applied once and dropped, so from here on the save hook reads shortcuts
        // from the definition instead.
        Menus().pendingOverrides.clear();
        TranslateMenuLayout(FindMenuLayout(parsed.get(), kMainMenuLayout));
        Menus().program = std::move(parsed);
        definition = ProgramMenuDefinition();
    }
    if (!CreateWindowMenu(*definition, kMainMenuLayout, kMainWindow, kMainMenu)) return false;
    // The three line-ending items get fixed texts with LF marked as the default; each keeps the
    // shortcut text the built menu shows for its command, the last match when several items share
    // it.
    const std::string lf = "&LF (" + core::TranslateVariant("Misc.Defaults", 0) + ")";
    const std::pair<int, std::string> endings[] = {
        {core::SWM_ConvertToLF, lf}, {core::SWM_ConvertToCRLF, "&CRLF"}, {core::SWM_ConvertToCR, "C&R"}};
    for (const auto& [command, text] : endings) {
        std::string shortcut;
        for (const auto& info : tk::GetMenuItems(kMainMenu))
            if (info.command == command) shortcut = info.shortcutText;
        tk::SetMenuItemText(kMainMenu, command, text, shortcut);
    }
    // Check marks and the lock item's text are refreshed each time the menu opens, and once now
    // for the first showing.
    tk::SetMenuOpeningCallback(kMainMenu, ShowMainMenuStates);
    ShowMainMenuStates();
    // The numbered recent entries are built with blank labels, so their texts and enabled states
    // are filled right after the menu exists.
    BuildRecentFilesMenu();
    BuildRecentSessionsMenu();
    return true;
}

void ShowMainMenuStates() {
    if (!tk::IsMenu(kMainMenu)) return;
    const editor::EditorDocument* active = editor::ActiveDocument();
    // With no active document -1 clears all three checks; otherwise the item whose offset from
    // SWM_ConvertToLF equals the line ending is checked, e.g. ending 1 checks SWM_ConvertToLF + 1.
    const int ending = active ? active->lineEnding : -1;
    for (int command = core::SWM_ConvertToLF; command <= core::SWM_ConvertToCR; ++command)
        tk::SetMenuItemChecked(kMainMenu, command, command - core::SWM_ConvertToLF == ending);
    MenuDefinition* definition = ProgramMenuDefinition();
    const MenuEntry* lock = definition ? FindMenuEntry(definition, kLockMmid) : nullptr;
    if (lock) {
        // The command unlocks the active document when it is the build file.
        MenuEntry shown = *lock;
        if (active && active == editor::MainBuildDocument())
            shown.displayText = TranslateMenuText(kUnlockKey);
        std::string text, shortcut;
        SplitItemText(FormatMenuItemText(shown, true, definition->rules), text, shortcut);
        tk::SetMenuItemText(kMainMenu, lock->command, text, shortcut);
    }
}

bool RebuildMenus() {
    return LoadMenus();
}

// Returns 0 with nothing changed when the layout or window is missing; otherwise the old menu
// under that number is freed and its shortcuts removed from the window before building, so a
// rebuild does not add them twice.
int CreateWindowMenu(MenuDefinition& definition, std::string_view layoutName, int window, int menu) {
    const core::JsonValue layout = FindMenuLayout(&definition, layoutName);
    if (!layout || !tk::IsWindow(window)) return 0;
    if (tk::IsMenu(menu)) tk::FreeMenu(menu);
    RemoveWindowShortcuts(definition, window, kAllShortcuts);
    if (!tk::CreateMenuBar(menu, window)) return 0;
    // Records the menu as a menu bar (0) and makes it the target that builders of Call items add
    // to.
    TrackPopupMenuId(&definition, menu, 0);
    definition.buildingMenu = menu;
    BuildMenuFromLayout(definition, window, layout, MenuModeMenuBar);
    DisableUnhandledItems(menu);
    return 1;
}

// Like CreateWindowMenu but records a popup (1) and removes no window shortcuts first, although
// BuildMenuFromLayout still installs the plan's shortcuts on the window.
int CreatePopupFromLayout(MenuDefinition& definition, std::string_view layoutName, int window, int menu) {
    const core::JsonValue layout = FindMenuLayout(&definition, layoutName);
    if (!layout || !tk::IsWindow(window)) return 0;
    if (tk::IsMenu(menu)) tk::FreeMenu(menu);
    if (!tk::CreatePopupMenu(menu)) return 0;
    TrackPopupMenuId(&definition, menu, 1);
    definition.buildingMenu = menu;
    BuildMenuFromLayout(definition, window, layout, MenuModePopup);
    DisableUnhandledItems(menu);
    return 1;
}

bool IsCommandHandled(int command) {
    const auto& handled = Sources().commandHandled;
    // With no hook set every command counts as handled.
    return !handled || handled(command);
}

void DisableUnhandledItems(int menu) {
    if (!tk::IsMenu(menu)) return;
    for (const tk::MenuItemInfo& item : tk::GetMenuItems(menu))
        if (item.command >= 0 && !IsCommandHandled(item.command))
            tk::DisableMenuItem(menu, item.command, true);
}

void BuildMenuFromLayout(MenuDefinition& definition, int window, core::JsonValue layout, int mode) {
    // Shortcuts are installed before any item is added; one whose command is unhandled is bound to
    // kInertCommand rather than left out.
    const MenuPlan plan = PlanMenuFromLayout(definition, layout, mode);
    for (const ShortcutBinding& binding : plan.shortcuts)
        InstallShortcut(definition, window, binding.code,
                        IsCommandHandled(binding.command) ? binding.command : kInertCommand);
    const int menu = definition.buildingMenu;
    for (const MenuLayoutItem& item : plan.items) {
        switch (item.kind) {
            case MenuItemKind::Title:
                tk::AddMenuTitle(menu, item.text);
                break;
            case MenuItemKind::OpenSubmenu:
                tk::OpenSubmenu(menu, item.text);
                break;
            case MenuItemKind::CloseSubmenu:
                tk::CloseSubmenu(menu);
                break;
            case MenuItemKind::Separator:
                tk::AddMenuSeparator(menu);
                break;
            case MenuItemKind::Call:
                core::CallRuntimeProcedure(item.procedure);
                definition.buildingMenu = menu;  // a builder may have built another menu
                break;
            case MenuItemKind::Command: {
                const int handle = MenuImage(item.image);
                // The image handle is stored in the definition entry only when it resolved, so an
                // unknown image leaves the entry's earlier handle in place.
                if (MenuEntry* entry = FindMenuEntry(&definition, item.textKey); entry && handle >= 0)
                    entry->imageHandle = handle;
                std::string text, shortcut;
                SplitItemText(item.text, text, shortcut);
                // Numbered entries (recent files, sessions) have no text until their list
                // fills them; the toolkit needs a label.
                if (text.empty()) text = kBlankItemText;
                // Only the line-ending commands are added as checkable items.
                tk::AddMenuItem(menu, item.command, text, shortcut, handle, ShowsCheckMark(item.command));
                break;
            }
        }
    }
}

bool CreatePopupMenus() {
    // Refuses when any of the four popups already exists; a creation that fails midway keeps the
    // popups made before it.
    for (int menu : {kTabPopup, kToolbarPopup, kOutlinePopup, kLogPopup})
        if (tk::IsMenu(menu)) return false;

    if (!tk::CreatePopupMenu(kTabPopup)) return false;
    // Items with a blank label get their texts from FillTabContextMenu before each showing.
    tk::AddMenuItem(kTabPopup, core::SWM_TabSave, kBlankItemText, "", MenuImage(core::SWI_Save));
    tk::AddMenuItem(kTabPopup, core::SWM_TabSaveAs, PlainText("File.SaveAs"));
    tk::AddMenuSeparator(kTabPopup);
    tk::AddMenuItem(kTabPopup, core::SWM_TabPin, kBlankItemText, "", MenuImage(core::SWI_CleanPinned));
    tk::AddMenuSeparator(kTabPopup);
    tk::OpenSubmenu(kTabPopup, TranslatePopupText("Sidebar.CopyFile"), MenuImage(core::SWI_Copy));
    tk::AddMenuItem(kTabPopup, core::SWM_TabCopyFile, kBlankItemText);
    tk::AddMenuItem(kTabPopup, core::SWM_TabCopyFolder, kBlankItemText);
    tk::AddMenuItem(kTabPopup, core::SWM_TabCopyFull, kBlankItemText);
    tk::CloseSubmenu(kTabPopup);
    tk::AddMenuSeparator(kTabPopup);
    tk::AddMenuItem(kTabPopup, core::SWM_TabClose, kBlankItemText);
    tk::AddMenuItem(kTabPopup, core::SWM_TabCloseOthers, TranslatePopupText("Editor.CloseOthers"));
    tk::AddMenuItem(kTabPopup, core::SWM_CloseAll, PlainText("File.CloseAll"));

    if (!tk::CreatePopupMenu(kToolbarPopup)) return false;
    tk::AddMenuItem(kToolbarPopup, core::SWM_ToggleLargeIcons, kBlankItemText);
    tk::AddMenuItem(kToolbarPopup, core::SWM_ToggleToolbar, kBlankItemText);
    tk::AddMenuSeparator(kToolbarPopup);
    tk::AddMenuItem(kToolbarPopup, core::SWM_ToolbarSettings, SettingsMenuText());

    if (!tk::CreatePopupMenu(kOutlinePopup)) return false;
    // Each label comes from the same translation with the category as its NAME value, the prefixes
    // of the last two included as given.
    const std::pair<int, const char*> categories[] = {
        {core::SWM_TreeClasses, "Classes"},      {core::SWM_TreeMethods, "Methods"},
        {core::SWM_TreeFunctions, "Functions"},  {core::SWM_TreeInterfaces, "Interfaces"},
        {core::SWM_TreeComments, "'? Comments"}, {core::SWM_TreeRegions, "'#Regions"},
    };
    for (const auto& [command, name] : categories)
        tk::AddMenuItem(kOutlinePopup, command, TranslatePopupTextWithName("Sidebar.CodeShow", name), "", -1,
                        true);
    tk::AddMenuItem(kOutlinePopup, core::SWM_TreeTopBottom, TranslatePopupText("Sidebar.CodeShowTB"), "", -1,
                    true);
    tk::AddMenuSeparator(kOutlinePopup);
    tk::AddMenuItem(kOutlinePopup, core::SWM_TreeCompact, TranslatePopupText("Sidebar.CodeCompact"), "", -1,
                    true);
    tk::AddMenuSeparator(kOutlinePopup);
    // The outline's settings share the command that opens the sidebar settings.
    tk::AddMenuItem(kOutlinePopup, core::SWM_ProjectsSettings, SettingsMenuText());

    if (!tk::CreatePopupMenu(kLogPopup)) return false;
    tk::AddMenuItem(kLogPopup, core::SWM_LogCopy, PlainText("Edit.Copy"));
    tk::AddMenuItem(kLogPopup, core::SWM_LogSelectAll, PlainText("Edit.SelectAll"));
    tk::AddMenuItem(kLogPopup, core::SWM_LogSave, TranslatePopupText("Logs.Save"));
    tk::AddMenuItem(kLogPopup, core::SWM_LogClear, TranslatePopupText("Logs.Clear"));
    tk::AddMenuSeparator(kLogPopup);
    tk::AddMenuItem(kLogPopup, core::SWM_LogPin, TranslatePopupText("Logs.KeepVisible"), "", -1, true);
    tk::AddMenuSeparator(kLogPopup);
    tk::AddMenuItem(kLogPopup, core::SWM_LogSettings, SettingsMenuText());
    // Items are disabled only after all four popups are complete, by the same rule as for the
    // built menus.
    for (int menu : {kTabPopup, kToolbarPopup, kOutlinePopup, kLogPopup}) DisableUnhandledItems(menu);
    return true;
}

void ShowEditorContextMenu() {
    MenuDefinition* definition = ProgramMenuDefinition();
    if (!definition) return;
    // The context menu is made again from its layout for every showing, so its Call items run anew
    // each time.
    if (CreatePopupFromLayout(*definition, kContextMenuLayout, kMainWindow, kEditorPopup))
        tk::ShowPopupMenu(kEditorPopup, kMainWindow);
}

void ShowTabContextMenu(const TabMenuDocument& document) {
    // Nothing is shown until CreatePopupMenus has made the tab popup.
    if (!tk::IsMenu(kTabPopup)) return;
    FillTabContextMenu(document);
    tk::ShowPopupMenu(kTabPopup, kMainWindow);
}

void FillTabContextMenu(const TabMenuDocument& document) {
    if (!tk::IsMenu(kTabPopup)) return;
    tk::SetMenuItemText(kTabPopup, core::SWM_TabSave,
                        TranslatePopupTextWithName("Editor.SaveFile", document.displayName));
    tk::SetMenuItemText(kTabPopup, core::SWM_TabPin,
                        PlainText(document.isMainBuildFile ? "Compiler.UnlockFile" : "Compiler.LockFile"));
    // An unsaved document has an empty path: the first copy item says so, the other two show the
    // placeholder text, and all three are disabled.
    const bool saved = !document.path.empty();
    if (!saved) {
        tk::SetMenuItemText(kTabPopup, core::SWM_TabCopyFile, TranslatePopupText("Editor.NotSaved"));
        tk::SetMenuItemText(kTabPopup, core::SWM_TabCopyFolder, kNoEntryText);
        tk::SetMenuItemText(kTabPopup, core::SWM_TabCopyFull, kNoEntryText);
    } else {
        tk::SetMenuItemText(kTabPopup, core::SWM_TabCopyFile,
                            EscapeMenuText(core::PathFileName(document.path)));
        tk::SetMenuItemText(kTabPopup, core::SWM_TabCopyFolder,
                            EscapeMenuText(core::PathFolder(document.path)));
        tk::SetMenuItemText(kTabPopup, core::SWM_TabCopyFull, EscapeMenuText(document.path));
    }
    for (int command : {core::SWM_TabCopyFile, core::SWM_TabCopyFolder, core::SWM_TabCopyFull})
        tk::DisableMenuItem(kTabPopup, command, !saved);
    tk::SetMenuItemText(kTabPopup, core::SWM_TabClose,
                        TranslatePopupTextWithName("Editor.CloseFile", document.displayName));
}

void UpdateMenuItemText(std::string_view mmid, std::string_view text) {
    MenuDefinition* definition = ProgramMenuDefinition();
    // The definition's entry text is changed first, so later rebuilds keep it; the shown item is
    // updated only while the main menu exists.
    MenuEntry* entry = SetMenuEntryText(definition, mmid, text);
    if (!entry || !tk::IsMenu(kMainMenu)) return;
    std::string itemText, shortcut;
    SplitItemText(FormatMenuItemText(*entry, true, definition->rules), itemText, shortcut);
    tk::SetMenuItemText(kMainMenu, entry->command, itemText, shortcut);
}

namespace {

// Each recent entry's text is set through its definition entry name, and its enabled state
// directly on the main menu.
void ShowRecentMenuItems(const std::vector<editor::RecentMenuItem>& items) {
    if (!tk::IsMenu(kMainMenu)) return;
    for (const editor::RecentMenuItem& item : items) {
        UpdateMenuItemText(item.key, item.text);
        tk::DisableMenuItem(kMainMenu, item.command, !item.enabled);
    }
}

}  // namespace

void BuildRecentFilesMenu() {
    ShowRecentMenuItems(editor::BuildRecentFilesMenuItems(editor::RecentLists().files));
}

void BuildRecentSessionsMenu() {
    ShowRecentMenuItems(editor::BuildRecentSessionsMenuItems(editor::RecentLists().sessions));
}

// An entry of the Import submenu: its group "\" its name, or a name without group.
struct ImportMenuEntry {
    std::string name;
    int command = 0;
};

// The current compiler's modules, grouped by their module folder.
std::vector<ImportMenuEntry> ListImportMenuEntries() {
    std::vector<ImportMenuEntry> entries;
    const auto& rules = core::CurrentPlatformRules();
    for (const editor::ImportModuleEntry& module : editor::ImportModules()) {
        const std::string folder = core::PathFolder(module.relativePath, rules);
        // The folder's last character, its separator, is cut to give the group; the entry name is
        // group, backslash, file name, or the file name alone for a module at the top.
        const std::string group = folder.empty() ? folder : folder.substr(0, folder.size() - 1);
        const std::string file = core::PathFileName(module.relativePath, false, rules);
        entries.push_back({group.empty() ? file : group + kGroupSeparator + file, module.menuId});
    }
    return entries;
}

void BuildImportSubmenu() {
    MenuDefinition* definition = ProgramMenuDefinition();
    if (!definition) return;
    const std::vector<ImportMenuEntry> modules = ListImportMenuEntries();
    // With no modules no Import submenu is added at all.
    if (modules.empty()) return;
    const int menu = definition->buildingMenu;
    tk::OpenSubmenu(menu, SubmenuTitle(*definition, "Editor.Import"));
    std::string previousGroup;
    bool groupOpen = false;
    for (const ImportMenuEntry& module : modules) {
        // Split at the first backslash; modules of one group must come in a row, since a group
        // change closes the open group's submenu and a later return to that group opens a second
        // one.
        const auto separator = module.name.find(kGroupSeparator);
        const std::string group =
            separator == std::string::npos ? std::string() : module.name.substr(0, separator);
        const std::string name =
            separator == std::string::npos ? module.name : module.name.substr(separator + 1);
        if (group != previousGroup) {
            if (groupOpen) tk::CloseSubmenu(menu);
            groupOpen = !group.empty();
            if (groupOpen) tk::OpenSubmenu(menu, EscapeMenuText(group));
            previousGroup = group;
        }
        tk::AddMenuItem(menu, module.command, EscapeMenuText(core::PathFileName(name, true)));
    }
    if (groupOpen) tk::CloseSubmenu(menu);
    tk::CloseSubmenu(menu);
}

void BuildAddonsMenu() {
    MenuDefinition* definition = ProgramMenuDefinition();
    if (!definition) return;
    const int menu = definition->buildingMenu;
    bool first = true;
    // A separator precedes the first tool only, so with no tools nothing is added.
    for (const compile::ToolMenuRow& tool : compile::MakeToolMenuRows(compile::Builds().tools)) {
        if (first) tk::AddMenuSeparator(menu);
        first = false;
        std::string shortcut;
        // The first of the tool's numbered shortcut entries that has a key bound gives the shown
        // shortcut text; with none bound the item shows no shortcut.
        for (int n : tool.shortcuts) {
            const MenuEntry* entry = FindMenuEntry(definition, "ExtTools.Shortcut" + std::to_string(n));
            if (entry && entry->shortcut != 0) {
                shortcut = DescribeShortcut(entry->shortcut, ShortcutStylePlain, definition->rules);
                break;
            }
        }
        // A menu item cannot be without a text: a nameless tool shows as on the tools page.
        const std::string name = tool.name.empty() ? core::Translate("Misc.None") : tool.name;
        tk::AddMenuItem(menu, tool.command, EscapeMenuText(name, definition->rules), shortcut);
    }
}

void BuildExamplesSubmenu() {
    MenuDefinition* definition = ProgramMenuDefinition();
    if (!definition) return;
    const compile::ExampleList& examples = compile::Builds().examples;
    if (examples.empty()) return;
    const int menu = definition->buildingMenu;
    tk::OpenSubmenu(menu, SubmenuTitle(*definition, "File.Examples"));
    bool groupOpen = false;
    std::string previousGroup;
    for (const compile::ExampleEntry& example : examples) {
        if (example.command == 0) break;  // past the examples' number range
        // A group submenu opens for the first example and at every group change; unlike Import, an
        // empty group name still gets a submenu of its own.
        if (!groupOpen || example.group != previousGroup) {
            if (groupOpen) tk::CloseSubmenu(menu);
            tk::OpenSubmenu(menu, EscapeMenuText(example.group));
            groupOpen = true;
            previousGroup = example.group;
        }
        tk::AddMenuItem(menu, example.command, EscapeMenuText(example.fileName));
    }
    if (groupOpen) tk::CloseSubmenu(menu);
    tk::CloseSubmenu(menu);
}

void SetClipboardMenuBuilding(bool on) {
    Menus().clipboardMenuBuilding = on;
    editor::PauseClipboardHistory(on);
}

void BuildClipboardSubmenu() {
    MenuDefinition* definition = ProgramMenuDefinition();
    if (!definition) return;
    const int menu = definition->buildingMenu;
    // With history off only the item that turns it on is added, straight into the menu without a
    // submenu.
    if (!core::CurrentSettings().ClipboardHistory) {
        tk::AddMenuItem(menu, core::SWM_ToggleClipboardHistory,
                        TranslatePopupText("Clipboard.EnableHistory"));
        return;
    }
    tk::OpenSubmenu(menu, SubmenuTitle(*definition, "Clipboard.History"));
    // The history stays paused while its texts are taken and listed, and the pause ends before the
    // submenu closes.
    SetClipboardMenuBuilding(true);
    // At most kMaxClipboardMenuEntries texts; text i gets command SWM_ClipboardFirst + i, e.g. the
    // third text gets SWM_ClipboardFirst + 2.
    const std::vector<std::string> texts = editor::TakeClipboardMenuTexts(kMaxClipboardMenuEntries);
    if (texts.empty()) {
        // An empty history shows one disabled placeholder under the first entry's command.
        tk::AddMenuItem(menu, core::SWM_ClipboardFirst, kNoEntryText);
        tk::DisableMenuItem(menu, core::SWM_ClipboardFirst, true);
    } else {
        for (std::size_t i = 0; i < texts.size(); ++i)
            tk::AddMenuItem(menu, core::SWM_ClipboardFirst + static_cast<int>(i), EscapeMenuText(texts[i]));
    }
    tk::AddMenuSeparator(menu);
    tk::AddMenuItem(menu, core::SWM_ClearClipboardHistory, TranslatePopupText("Clipboard.ClearHistory"));
    tk::AddMenuItem(menu, core::SWM_ToggleClipboardHistory, TranslatePopupText("Clipboard.DisableHistory"));
    SetClipboardMenuBuilding(false);
    tk::CloseSubmenu(menu);
}

void RegisterSubmenuBuilders() {
    // Each builder adds to the definition's buildingMenu, so it belongs in a run where
    // CreateWindowMenu or CreatePopupFromLayout has set that menu, as for a layout's Call item.
    core::RegisterRuntimeProcedure("BuildImportSubmenu()", &BuildImportSubmenu);
    core::RegisterRuntimeProcedure("BuildAddonsMenu()", &BuildAddonsMenu);
    core::RegisterRuntimeProcedure("BuildExamplesSubmenu()", &BuildExamplesSubmenu);
    core::RegisterRuntimeProcedure("BuildClipboardSubmenu()", &BuildClipboardSubmenu);
}

void RegisterMenuSettingsHooks() {
    // Load keeps stored shortcuts as name, tab, value lines until the next parse applies them;
    // save reads the definition when one is held and otherwise returns those pending lines.
    auto& slot = core::SettingsHooksTable().shortcuts;
    slot.load = [](const std::vector<core::StoredShortcut>& stored) {
        auto& pending = Menus().pendingOverrides;
        pending.clear();
        for (const auto& s : stored) pending.push_back(s.name + "\t" + s.value);
        // Shortcuts read again while the menus exist take effect at the next start.
    };
    slot.save = [] {
        std::vector<core::StoredShortcut> out;
        MenuDefinition* definition = ProgramMenuDefinition();
        if (!definition) {
            for (const auto& line : Menus().pendingOverrides) {
                // A line without a tab saves its whole text as the name with an empty value.
                const auto tab = line.find('\t');
                out.push_back({line.substr(0, tab), tab == std::string::npos ? "" : line.substr(tab + 1)});
            }
            return out;
        }
        for (const MenuEntry& entry : definition->entries) {
            // Only unlocked entries whose shortcut differs from the default are saved; dots in the
            // id become underscores, e.g. "Compiler.LockFile" is saved as "Compiler_LockFile", and
            // a cleared shortcut saves an empty value.
            if (entry.shortcut == entry.defaultShortcut || (entry.flags & MenuEntryLocked)) continue;
            std::string name = entry.mmid;
            for (char& c : name)
                if (c == '.') c = '_';
            out.push_back({name, entry.shortcut
                                     ? FormatShortcut(entry.shortcut, ShortcutStylePlain, definition->rules)
                                     : ""});
        }
        return out;
    };
}

}  // namespace mainwindow

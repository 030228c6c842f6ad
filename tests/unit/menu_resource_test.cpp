// The built-in menu definition as the program unpacks it: its commands, numbers,
// flags, default shortcuts, images and layouts, under the Windows and macOS rules.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/startup.h"
#include "core/language_files.h"
#include "core/packed/packed_data.h"
#include "core/packed/packed_resources.h"
#include "logic/ids.h"
#include "logic/menu_definition.h"
#include "logic/menu_layout.h"
#include "logic/runtime_names.h"
#include "logic/shortcut_codes.h"
#include "logic/translations.h"

namespace {

using namespace mainwindow;

// Unpacks the built-in menu definition into text. A failed unpack gives an empty string, which
// SetUp's first assertion stops on.
std::string BuiltInJson() {
    const auto bytes = core::UnpackBlob(core::MenuDefinitionBlob());
    if (!bytes) return {};
    return std::string(bytes->begin(), bytes->end());
}

// Each test gets a fresh parse of the same built-in JSON under both the Windows and the macOS
// rules. It also gets the raw items, so the parsed entries can be checked against what the file
// says.
class MenuResourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The global tables are built as at program start before any parse. Generated menu numbers
        // are cleared both here and in TearDown, so one test's parse cannot hand numbers on to the
        // next.
        app::CreateGlobalTables();
        ResetGeneratedMenuNumbers();
        json = BuiltInJson();
        ASSERT_FALSE(json.empty());
        windows = ParseMenuDefinition(json, core::kWindowsRules);
        mac = ParseMenuDefinition(json, core::kMacRules);
        ASSERT_TRUE(windows && mac);
        // The items as written (commands only, not the numbered entries).
        ASSERT_TRUE(core::ParseJsonDocument(document, json, core::kJsonIgnoreMemberCase));
        for (const auto& item : document.root["items"])
            if (item.is_object() && item.contains("mmid")) items.push_back(item);
    }
    void TearDown() override { ResetGeneratedMenuNumbers(); }

    std::string json;
    MenuDefinitionPtr windows;
    MenuDefinitionPtr mac;
    core::JsonDocument document;
    std::vector<core::JsonNode> items;
};

// Gives the text before the first dot; a name with no dot is returned whole, since find gives
// npos.
std::string GroupOf(const std::string& mmid) {
    return mmid.substr(0, mmid.find('.'));
}

// Every item of the file is one entry of the definition under its own name, a numbered
// family's item also one entry per member, and nothing else is an entry. Every item's
// name belongs to one of the menus' groups of the language file.
TEST_F(MenuResourceTest, EveryItemIsOneEntry) {
    const std::set<std::string> menuGroups = {"File", "Edit",   "Compiler", "Tools",   "Settings",
                                              "Help", "Editor", "Sidebar",  "ExtTools"};
    std::set<std::string> mmids;
    std::size_t entries = 0;
    for (const auto& item : items) {
        const std::string mmid = item["mmid"].get<std::string>();
        // A false second from insert means the mmid was already seen, so two items share a name.
        EXPECT_TRUE(mmids.insert(mmid).second) << mmid << " names two items";
        EXPECT_TRUE(menuGroups.count(GroupOf(mmid))) << mmid;
        EXPECT_NE(FindMenuEntry(windows.get(), mmid), nullptr) << mmid;
        ++entries;
        if (!item.contains("count")) continue;
        // The count member names a runtime value, looked up with a leading '#'. The family then
        // gets that many entries, named mmid[0] to mmid[members-1].
        const int members = core::GetRuntimeValue("#" + item["count"].get<std::string>());
        EXPECT_GT(members, 0) << mmid;
        for (int i = 0; i < members; ++i)
            EXPECT_NE(FindMenuEntry(windows.get(), mmid + "[" + std::to_string(i) + "]"), nullptr)
                << mmid << i;
        entries += static_cast<std::size_t>(members);
    }
    // The running total counts each item once plus each family member. If the definition holds
    // more entries, some were not made from any item.
    EXPECT_EQ(windows->entries.size(), entries);
}

TEST_F(MenuResourceTest, NumberedFamilies) {
    // Session members must run consecutively from SWM_SessionFirst with no gap, so index i maps to
    // first + i.
    for (int i = 0; i < core::SWM_SessionCount; ++i) {
        const MenuEntry* e = FindMenuEntry(windows.get(), "File.RecentSession[" + std::to_string(i) + "]");
        ASSERT_NE(e, nullptr) << i;
        EXPECT_EQ(e->command, core::SWM_SessionFirst + i);
    }
    EXPECT_EQ(FindMenuEntry(windows.get(), "File.RecentSession[5]"), nullptr);
    for (int i = 0; i < core::SWM_RecentCountFG; ++i) {
        const MenuEntry* e = FindMenuEntry(windows.get(), "File.RecentFile[" + std::to_string(i) + "]");
        ASSERT_NE(e, nullptr) << i;
        EXPECT_EQ(e->command, core::SWM_RecentFirst + i);
    }
    // The tenth recent-file entry carries SWM_RecentLast, tying the family's length to the end of
    // its number range.
    EXPECT_EQ(FindMenuEntry(windows.get(), "File.RecentFile[9]")->command, core::SWM_RecentLast);
}

TEST_F(MenuResourceTest, LockedAndNoAddEntries) {
    const std::set<std::string> editKeys = {"Edit.Undo",  "Edit.Redo",      "Edit.Cut",   "Edit.Copy",
                                            "Edit.Paste", "Edit.SelectAll", "Edit.Delete"};
    // Both platforms are checked, because locking and no-add rules differ: only the Mac locks
    // File.Quit and forbids adding it. That gives 23 locked entries there against 22 on Windows.
    for (const MenuDefinition* d : {windows.get(), mac.get()}) {
        std::set<std::string> locked;
        std::set<std::string> noadd;
        int settingsPages = 0;
        for (const MenuEntry& e : d->entries) {
            if (e.flags & MenuEntryLocked) locked.insert(e.mmid);
            if (e.flags & MenuEntryNoAdd) noadd.insert(e.mmid);
            // Locked Settings entries are the preference pages: each must lie in the Prefs range
            // or be About, and there must be 13.
            if ((e.flags & MenuEntryLocked) && GroupOf(e.mmid) == "Settings") {
                ++settingsPages;
                EXPECT_TRUE((e.command >= core::SWM_PrefsFirst && e.command <= core::SWM_PrefsLast) ||
                            e.command == core::SWM_About)
                    << e.mmid;
            }
        }
        const bool isMac = d == mac.get();
        EXPECT_EQ(locked.size(), isMac ? 23u : 22u);
        EXPECT_EQ(settingsPages, 13);
        for (const auto& key : editKeys) {
            EXPECT_TRUE(locked.count(key)) << key;
            EXPECT_TRUE(noadd.count(key)) << key;
        }
        EXPECT_TRUE(locked.count("Editor.NextTab"));
        EXPECT_TRUE(locked.count("Editor.PrevTab"));
        std::set<std::string> expectedNoAdd = editKeys;
        if (isMac) expectedNoAdd.insert("File.Quit");
        EXPECT_EQ(noadd, expectedNoAdd);
        EXPECT_EQ(locked.count("File.Quit") != 0, isMac);
    }
    // The tab-stepping commands keep fixed defaults, Ctrl+Tab and Ctrl+Shift+Tab, on Windows, and
    // Ctrl+Tab on the Mac too.
    EXPECT_EQ(FindMenuEntry(windows.get(), "Editor.NextTab")->defaultShortcut, kShortcutCtrl | kKeyTab);
    EXPECT_EQ(FindMenuEntry(windows.get(), "Editor.PrevTab")->defaultShortcut,
              kShortcutCtrl | kShortcutShift | kKeyTab);
    EXPECT_EQ(FindMenuEntry(mac.get(), "Editor.NextTab")->defaultShortcut, kShortcutCtrl | kKeyTab);
}

TEST_F(MenuResourceTest, UnlistedEntries) {
    std::set<std::string> unlisted;
    // Family members, whose names contain '[', are left out, so only written items are counted.
    for (const MenuEntry& e : windows->entries)
        if ((e.flags & MenuEntryUnlisted) && e.mmid.find('[') == std::string::npos) unlisted.insert(e.mmid);
    for (const char* key : {"Tools.ConvertLF", "Tools.ConvertCRLF", "Tools.ConvertCR", "File.RecentSession",
                            "File.RecentFile", "ExtTools.Shortcut1", "ExtTools.Shortcut5", "Settings.About",
                            "Settings.UserInterface", "Settings.ExtTools"})
        EXPECT_TRUE(unlisted.count(key)) << key;
    for (const char* key :
         {"Settings.ToggleToolbar", "Settings.ToggleLogAlt", "Help.Contents", "Tools.ExportHTML"})
        EXPECT_FALSE(unlisted.count(key)) << key;
    // Every locked settings page and the five tool shortcuts, the three conversions
    // and the two family heads.
    EXPECT_EQ(unlisted.size(), 13u + 5u + 3u + 2u);
}

TEST_F(MenuResourceTest, EveryNameResolves) {
    for (const auto& item : items) {
        const std::string mmid = item["mmid"].get<std::string>();
        for (const char* member : {"value", "image", "count"}) {
            if (!item.contains(member)) continue;
            const std::string name = item[member].get<std::string>();
            // A name may resolve as written or with a leading '#', which is the form the count
            // lookup uses.
            EXPECT_TRUE(core::HasRuntimeName(name) || core::HasRuntimeName("#" + name))
                << mmid << " " << member << " " << name;
        }
        // Every item needs a value member even when none of the other three are present.
        EXPECT_TRUE(item.contains("value")) << mmid;
    }
}

TEST_F(MenuResourceTest, CommandNumbersAreFixedAndUnique) {
    // The "Alt" commands are second shortcuts of another command.
    const std::map<std::string, std::string> seconds = {{"File.CloseAlt", "File.Close"},
                                                        {"Compiler.BuildAlt", "Compiler.Build"}};
    std::map<int, std::string> owners;
    for (const MenuEntry& e : windows->entries) {
        // Numbers from SWM_FavFirst up are not used for built-in commands, so each must stay below
        // it.
        EXPECT_LT(e.command, core::SWM_FavFirst) << e.mmid;  // every command has a fixed number
        // A family's head carries the number of its first entry.
        if (e.mmid == "File.RecentSession" || e.mmid == "File.RecentFile") continue;
        if (seconds.count(e.mmid)) {
            // A second-shortcut command must carry the same number as its main command instead of
            // owning one.
            EXPECT_EQ(e.command, FindMenuEntry(windows.get(), seconds.at(e.mmid))->command) << e.mmid;
            continue;
        }
        // The map records the first owner of each number; a failed emplace names both entries that
        // collide.
        const auto [it, inserted] = owners.emplace(e.command, e.mmid);
        EXPECT_TRUE(inserted) << e.mmid << " and " << it->second << " share " << e.command;
    }
}

TEST_F(MenuResourceTest, DefaultShortcutsAreUniqueAndReadable) {
    for (const MenuDefinition* d : {windows.get(), mac.get()}) {
        const core::PlatformRules& rules = d->rules;
        // Each platform reads its own shortcut member from the item, so the Windows and Mac
        // defaults are checked separately.
        const char* member = d == mac.get() ? "macShortcut" : "winShortcut";
        std::map<int, std::string> owners;
        for (const auto& item : items) {
            const std::string mmid = item["mmid"].get<std::string>();
            // The const_cast only adapts the pointer to the lookup's parameter type; the entry is
            // only read.
            const MenuEntry* e = FindMenuEntry(const_cast<MenuDefinition*>(d), mmid);
            ASSERT_NE(e, nullptr);
            if (item.contains(member)) {
                // When the file gives a shortcut but the parsed default is 0, the text could not
                // be read under these rules.
                EXPECT_NE(e->defaultShortcut, 0) << mmid << " " << item[member];
            }
            if (e->defaultShortcut == 0) continue;
            const auto [it, inserted] = owners.emplace(e->defaultShortcut, mmid);
            EXPECT_TRUE(inserted) << mmid << " and " << it->second << " share "
                                  << FormatShortcut(e->defaultShortcut, 0, rules);
            // A user could pick each free default again; the system's own keys are
            // left to the system menu.
            const bool systemOwned = d == mac.get() && (mmid == "File.Preferences" || mmid == "File.Quit");
            // Locked entries and the Mac's system-owned keys are exempt. Every other default must
            // pass the same check a user's own choice would.
            if (!(e->flags & MenuEntryLocked) && !systemOwned) {
                EXPECT_TRUE(ValidateShortcut(e->defaultShortcut, nullptr, d, rules))
                    << mmid << " " << ShortcutMessage();
            }
        }
    }
    // The usual keys.
    struct Case {
        const char* mmid;
        int code;
    } cases[] = {
        {"File.New", kShortcutCtrl | 'N'},
        {"File.Open", kShortcutCtrl | 'O'},
        {"File.Save", kShortcutCtrl | 'S'},
        {"File.Close", kShortcutCtrl | 'W'},
        {"Edit.FindReplace", kShortcutCtrl | 'F'},
        {"Edit.FindNext", 114},
        {"Edit.FindPrevious", kShortcutShift | 114},
        {"Edit.GoToLine", kShortcutCtrl | 'G'},
        {"Edit.Replace", kShortcutCtrl | 'H'},
        {"Compiler.Build", 116},
        {"Compiler.BuildLaunch", 117},
        {"Edit.Undo", kShortcutCtrl | 'Z'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindMenuEntry(windows.get(), c.mmid)->defaultShortcut, c.code) << c.mmid;
}

TEST_F(MenuResourceTest, WindowsOnlyShortcuts) {
    std::set<std::string> windowsOnly;
    for (const MenuEntry& e : windows->entries)
        if (e.defaultShortcut != 0 && FindMenuEntry(mac.get(), e.mmid)->defaultShortcut == 0)
            windowsOnly.insert(e.mmid);
    const std::set<std::string> expected = {"File.CloseAlt", "Edit.Replace", "Edit.QuickReplace",
                                            "Sidebar.HelpBack", "Sidebar.HelpForward"};
    EXPECT_EQ(windowsOnly, expected);
    EXPECT_EQ(FindMenuEntry(windows.get(), "File.CloseAlt")->defaultShortcut, kShortcutCtrl | 115);
    EXPECT_EQ(FindMenuEntry(windows.get(), "Edit.QuickReplace")->defaultShortcut,
              kShortcutCtrl | kShortcutShift | 'H');
    EXPECT_EQ(FindMenuEntry(windows.get(), "Sidebar.HelpBack")->defaultShortcut, kShortcutAlt | kKeyLeft);
    EXPECT_EQ(FindMenuEntry(windows.get(), "Sidebar.HelpForward")->defaultShortcut, kShortcutAlt | kKeyRight);
}

// Every entry named by "item:" anywhere in a layout, and the calls.
void CollectLayoutNames(const core::JsonNode& array, std::set<std::string>& items,
                        std::set<std::string>& calls) {
    for (const auto& element : array) {
        if (element.is_array()) {
            // A nested array is a submenu and is walked with the same two sets, so names at any
            // depth are gathered.
            CollectLayoutNames(element, items, calls);
            continue;
        }
        // Each string is split into fields: the first is the kind and the second the entry or
        // procedure name.
        const auto fields = SplitLayoutCommand(element.get<std::string>());
        if (fields[0] == "item") items.insert(fields[1]);
        if (fields[0] == "call") calls.insert(fields[1]);
    }
}

TEST_F(MenuResourceTest, LayoutsNameOnlyExistingEntriesAndProcedures) {
    std::set<std::string> named;
    std::set<std::string> calls;
    for (const char* layout : {"MainMenu", "ContextMenu"}) {
        const core::JsonValue array = FindMenuLayout(windows.get(), layout);
        ASSERT_TRUE(array) << layout;
        CollectLayoutNames(*array.node, named, calls);
    }
    for (const auto& mmid : named) EXPECT_NE(FindMenuEntry(windows.get(), mmid), nullptr) << mmid;
    // Exactly these four procedures may be called across both layouts. Each must exist as a
    // runtime name with "()" appended.
    EXPECT_EQ(calls, (std::set<std::string>{"BuildImportSubmenu", "BuildAddonsMenu", "BuildExamplesSubmenu",
                                            "BuildClipboardSubmenu"}));
    for (const auto& call : calls) EXPECT_TRUE(core::HasRuntimeName(call + "()")) << call;
    // Every command is in a menu; only the families' heads and the tool shortcuts'
    // numbered entries are reached otherwise.
    for (const MenuEntry& e : windows->entries) {
        // Numbered members and the two family heads are reached through their families, not by
        // name, so only the other entries must appear in a layout.
        if (e.mmid.find('[') != std::string::npos || e.mmid == "File.RecentSession" ||
            e.mmid == "File.RecentFile")
            continue;
        EXPECT_TRUE(named.count(e.mmid)) << e.mmid << " is in no layout";
    }
}

std::vector<std::string> TitlesOf(const MenuPlan& plan) {
    std::vector<std::string> titles;
    // Only Title items are kept, in plan order, so the order of the menus is checked too.
    for (const auto& item : plan.items)
        if (item.kind == MenuItemKind::Title) titles.push_back(item.textKey);
    return titles;
}

bool HasCommand(const MenuPlan& plan, int command) {
    for (const auto& item : plan.items)
        if (item.kind == MenuItemKind::Command && item.command == command) return true;
    return false;
}

TEST_F(MenuResourceTest, MainMenuBuildsTheSixTitlesAndInstallsHiddenShortcuts) {
    // Menu-bar mode gives the titles and also the key bindings, including those of commands shown
    // in no menu.
    const MenuPlan plan =
        PlanMenuFromLayout(*windows, FindMenuLayout(windows.get(), "MainMenu"), MenuModeMenuBar);
    EXPECT_EQ(TitlesOf(plan), (std::vector<std::string>{"Menus.File", "Menus.Edit", "Menus.Compiler",
                                                        "Menus.Tools", "Menus.Settings", "Menus.Help"}));
    std::map<int, int> bindings;
    for (const auto& b : plan.shortcuts) {
        // A code may be bound only once; a repeat is reported in readable form under the Windows
        // rules.
        EXPECT_TRUE(bindings.emplace(b.code, b.command).second)
            << FormatShortcut(b.code, 0, core::kWindowsRules);
    }
    // Hidden commands: not in the menus, but their keys work.
    EXPECT_FALSE(HasCommand(plan, core::SWM_NextTab));
    EXPECT_EQ(bindings[kShortcutCtrl | kKeyTab], core::SWM_NextTab);
    EXPECT_EQ(bindings[kShortcutCtrl | 115], core::SWM_Close);  // File.CloseAlt
    EXPECT_EQ(bindings[kShortcutCtrl | 'W'], core::SWM_Close);
    EXPECT_EQ(bindings[116], core::SWM_Build);
    // Both second-shortcut commands bind to their main command's number, so two keys lead to one
    // command.
    EXPECT_EQ(bindings[kShortcutCtrl | 'B'], core::SWM_Build);  // Compiler.BuildAlt
    // The editor handles its own editing keys.
    EXPECT_EQ(bindings.count(kShortcutCtrl | 'C'), 0u);
    EXPECT_EQ(bindings.count(kKeyDelete), 0u);
    // Preferences in the File menu on Windows; the tools and examples come from code.
    EXPECT_TRUE(HasCommand(plan, core::SWM_Preferences));
    EXPECT_TRUE(HasCommand(plan, core::SWM_PrefsAddons));  // SW_UseAddons is set
    int calls = 0;
    for (const auto& item : plan.items) calls += item.kind == MenuItemKind::Call;
    // The main menu calls exactly two procedures to fill its submenus.
    EXPECT_EQ(calls, 2);
    // Every item text has its shortcut after a TAB, numbered ones have none.
    for (const auto& item : plan.items) {
        if (item.kind == MenuItemKind::Command && !item.shortcutText.empty()) {
            // The shortcut text must appear in the item text right after a tab character.
            EXPECT_NE(item.text.find("\t" + item.shortcutText), std::string::npos) << item.textKey;
        }
    }
}

TEST_F(MenuResourceTest, MacMainMenuKeepsPreferencesAndQuitForTheSystem) {
    const MenuPlan plan = PlanMenuFromLayout(*mac, FindMenuLayout(mac.get(), "MainMenu"), MenuModeMenuBar);
    // Preferences leaves the Mac's menus, yet its key is still bound through the hidden title.
    EXPECT_FALSE(HasCommand(plan, core::SWM_Preferences));
    std::map<int, int> bindings;
    for (const auto& b : plan.shortcuts) bindings[b.code] = b.command;
    EXPECT_EQ(bindings[kShortcutCommand | kMacKeyComma], core::SWM_Preferences);  // from the hidden title
    // Because Quit is no-add on the Mac, no binding is made for Command+q.
    EXPECT_EQ(bindings.count(kShortcutCommand | 'q'), 0u);                        // noadd on the Mac
}

TEST_F(MenuResourceTest, ContextMenu) {
    const MenuPlan plan =
        PlanMenuFromLayout(*windows, FindMenuLayout(windows.get(), "ContextMenu"), MenuModePopup);
    std::vector<std::string> trace;
    for (const auto& item : plan.items) {
        if (item.kind == MenuItemKind::Command)
            trace.push_back(item.textKey);
        else if (item.kind == MenuItemKind::Separator)
            trace.push_back("-");
        else if (item.kind == MenuItemKind::Call)
            trace.push_back(item.procedure);
    }
    // The whole sequence is compared, so any reordering of commands, separators or calls fails
    // this test.
    EXPECT_EQ(trace,
              (std::vector<std::string>{"Editor.ContextHelp", "-", "Edit.Cut", "Edit.Copy", "Edit.Paste", "-",
                                        "BuildClipboardSubmenu()", "-", "BuildImportSubmenu()",
                                        "Editor.InsertPath", "-", "Editor.Toggle"}));
    // A popup installs no shortcuts; its keys come from the main menu.
    EXPECT_TRUE(plan.shortcuts.empty());
}

// Mmids whose English text is still to be added to the language file.
TEST_F(MenuResourceTest, EveryCommandHasEnglishText) {
    // Translations are reset and only the built-in English text is loaded. The reset at the end
    // keeps this document from reaching later tests.
    core::ResetTranslations();
    const auto english = core::UnpackBlob(core::EnglishLanguageBlob());
    ASSERT_TRUE(english);
    auto document = core::NewIniDocument();
    core::ParseLanguageText(std::string(english->begin(), english->end()), *document);
    core::SetEnglishLanguageDocument(std::move(document));
    for (const auto& item : items) {
        const std::string mmid = item["mmid"].get<std::string>();
        // Texts that the menus set from elsewhere: the tool shortcuts ("Shortcut #n"),
        // the families' entries (file names) and items that bring their own text.
        if (mmid.starts_with("ExtTools.Shortcut") || item.contains("count") || item.contains("text"))
            continue;
        EXPECT_TRUE(core::HasTranslation(mmid)) << mmid;
    }
    // Keys used by titles, submenus and families have no item of their own but must still have
    // English text.
    for (const char* key : {"ExtTools.Shortcut", "Menus.File", "Menus.Edit", "Menus.Compiler", "Menus.Tools",
                            "Menus.Settings", "Menus.Help", "File.Session", "File.RecentFiles",
                            "File.Examples", "Tools.ConvertEOLs", "Editor.Import", "Clipboard.History"})
        EXPECT_TRUE(core::HasTranslation(key)) << key;
    core::ResetTranslations();
}

}  // namespace

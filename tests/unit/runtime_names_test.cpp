/*
 * Checks the table of runtime names that app::CreateGlobalTables builds; the fixture calls it
 * before every test. ListedNames expands the program's X-macro lists and the settings widget table
 * into the names and values the table must hold, and MenuProcedures collects the procedures that
 * resources/menu.json calls. With both, the first test can require every listed name with its
 * value and every menu procedure bound, and can compare the table's count so that nothing extra is
 * held. The other tests cover case-blind lookup, zero for absent names, the "()" ending of
 * procedure names, registration that replaces a value in place, and compile-time checks of fixed
 * numbers.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/startup.h"
#include "logic/ids.h"
#include "logic/runtime_names.h"
#include "logic/settings_table.h"
#include "mainwindow/window_numbers.h"
#include "settingswindow/settings_numbers.h"

namespace {

class RuntimeNames : public ::testing::Test {
  protected:
    void SetUp() override { app::CreateGlobalTables(); }
};

// One expected entry: the full name as the table holds it, with the "#" and the group prefix, and
// its value.
struct ListedName {
    std::string name;
    int value = 0;
};

// Every name the program's lists give the table, with its value.
std::vector<ListedName> ListedNames() {
    std::vector<ListedName> names;
// Adjacent string literals join, so an entry named N becomes "#N"; the macros below do the same
// with their own group prefix.
#define VOSTREL_ADD_FIXED(name, value) names.push_back({"#" #name, value});
    VOSTREL_MENU_COMMANDS(VOSTREL_ADD_FIXED)
    VOSTREL_IMAGE_IDS(VOSTREL_ADD_FIXED)
    VOSTREL_LEXER_STYLES(VOSTREL_ADD_FIXED)
    VOSTREL_FLAGS(VOSTREL_ADD_FIXED)
#undef VOSTREL_ADD_FIXED
#define VOSTREL_ADD_WINDOW(name, value) names.push_back({"#SWW_" #name, value});
#define VOSTREL_ADD_WIDGET(name, value) names.push_back({"#SWG_" #name, value});
#define VOSTREL_ADD_TIMER(name, value) names.push_back({"#SWT_" #name, value});
#define VOSTREL_ADD_MENU(name, value) names.push_back({"#SWMENU_" #name, value});
#define VOSTREL_ADD_FIELD(name, value) names.push_back({"#SWF_" #name, value});
#define VOSTREL_ADD_TAB(name, value) names.push_back({"#SWP_" #name, value});
#define VOSTREL_ADD_SETTINGS_WIDGET(name, value) names.push_back({"#SWG_Settings" #name, value});
    VOSTREL_WINDOWS(VOSTREL_ADD_WINDOW)
    VOSTREL_MAIN_WIDGETS(VOSTREL_ADD_WIDGET)
    VOSTREL_OTHER_WIDGETS(VOSTREL_ADD_WIDGET)
    VOSTREL_MAIN_TIMERS(VOSTREL_ADD_TIMER)
    VOSTREL_MENUS(VOSTREL_ADD_MENU)
    VOSTREL_STATUS_FIELDS(VOSTREL_ADD_FIELD)
    VOSTREL_PANEL_TABS(VOSTREL_ADD_TAB)
    VOSTREL_SETTINGS_WIDGETS(VOSTREL_ADD_SETTINGS_WIDGET)
    VOSTREL_TOOL_EDITOR_WIDGETS(VOSTREL_ADD_WIDGET)
#undef VOSTREL_ADD_WINDOW
#undef VOSTREL_ADD_WIDGET
#undef VOSTREL_ADD_TIMER
#undef VOSTREL_ADD_MENU
#undef VOSTREL_ADD_FIELD
#undef VOSTREL_ADD_TAB
#undef VOSTREL_ADD_SETTINGS_WIDGET
    for (const core::SettingsWidget& widget : core::kSettingsWidgets) {
        // A widget with an empty name adds no entry of its own, but its options are still added
        // under the same "#SWG_Settings" prefix.
        if (*widget.name) names.push_back({std::string("#SWG_Settings") + widget.name, widget.widget});
        for (int i = 0; i < widget.optionCount; ++i) {
            // Options are read by index up to optionCount, so optionCount must not exceed the
            // options the widget points at.
            const core::SettingsOption& option = widget.options[static_cast<std::size_t>(i)];
            names.push_back({std::string("#SWG_Settings") + option.name, option.widget});
        }
    }
    return names;
}

// The procedures the menu definition calls ("call:BuildImportSubmenu"), with "()".
std::set<std::string> MenuProcedures() {
    // The path is fixed at build time through VOSTREL_SOURCE_DIR; if the file cannot be opened the
    // text and the set stay empty, and the test's non-empty check catches that.
    std::ifstream in(VOSTREL_SOURCE_DIR "/resources/menu.json", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string menu = text.str();
    std::set<std::string> procedures;
    // Only letters and underscores after "call:" are captured, so "call:BuildImportSubmenu" yields
    // "BuildImportSubmenu()", and a digit would end the name.
    const std::regex call(R"("call:([A-Za-z_]+))");
    for (auto m = std::sregex_iterator(menu.begin(), menu.end(), call); m != std::sregex_iterator(); ++m)
        procedures.insert((*m)[1].str() + "()");
    return procedures;
}

std::string Folded(const std::string& name) {
    std::string folded = name;
    // The cast to unsigned char keeps bytes above 127 out of tolower's undefined negative range;
    // the folded name is a key that merges names differing only in case, as the table's lookup
    // does.
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

// Each name keeps its own list's value (two lists that gave one name different values
// would leave one of them wrong), every procedure the menus call is bound, and the
// table holds nothing else.
TEST_F(RuntimeNames, HoldsEveryListedNameWithItsValue) {
    // Keyed by folded name; emplace keeps the first value when a name comes twice, so the final
    // size counts distinct names only.
    std::map<std::string, int> held;
    for (const ListedName& listed : ListedNames()) {
        held.emplace(Folded(listed.name), listed.value);
        EXPECT_TRUE(core::HasRuntimeName(listed.name)) << listed.name;
        EXPECT_EQ(core::GetRuntimeValue(listed.name), listed.value) << listed.name;
    }
    const std::set<std::string> procedures = MenuProcedures();
    EXPECT_FALSE(procedures.empty());
    for (const std::string& procedure : procedures) {
        // A bound procedure reads as a nonzero value, an unbound one as 0.
        EXPECT_NE(core::GetRuntimeValue(procedure), 0) << procedure << " is not bound";
        // Bound procedures join the count with a dummy value; one already held from the lists is
        // not counted twice.
        held.emplace(Folded(procedure), 0);
    }
    // Equal sizes mean the table holds no name outside the lists and the menu procedures.
    EXPECT_EQ(core::CountRuntimeNames(), static_cast<int>(held.size()));
}

TEST_F(RuntimeNames, LooksUpIgnoringCase) {
    // Several names share a value, such as SaveAll and SessionCount at 5 and PrefsExport and
    // PrefsLast at 126, so one value may have more than one name.
    struct Case {
        const char* name;
        int value;
    } cases[] = {
        {"#SWM_New", 0},
        {"#swm_new", 0},
        {"#SWM_NEW", 0},
        {"#SWM_SaveAll", 5},
        {"#SWM_SessionCount", 5},
        {"#SWM_PrefsExport", 126},
        {"#SWM_PrefsLast", 126},
        {"#SWI_Count", 70},
        {"#SWSS_Null", 18},
        {"#SW_UseAddons", 1},
        {"#SWM_ExampleFirst", 2000},
        {"#SWW_SettingsWindow", 1},
        {"#SWG_CompilerBox", 50},
        {"#swg_filetabbar", 0},
        {"#SWT_LexerTimer", 2},
        {"#SWMENU_LogPopup", 5},
        {"#SWF_CaretStatusField", 1},
        {"#SWP_ProgramOutputTab", 1},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(core::HasRuntimeName(c.name)) << c.name;
        EXPECT_EQ(core::GetRuntimeValue(c.name), c.value) << c.name;
    }
}

TEST_F(RuntimeNames, AbsentNamesGiveZero) {
    EXPECT_FALSE(core::HasRuntimeName("#SWM_NoSuchCommand"));
    EXPECT_EQ(core::GetRuntimeValue("#SWM_NoSuchCommand"), 0);
    EXPECT_FALSE(core::HasRuntimeName("SWM_New"));  // the "#" is part of the name
}

TEST_F(RuntimeNames, ProceduresAreNamedWithParentheses) {
    EXPECT_FALSE(core::HasRuntimeName("BuildClipboardSubmenu"));
    EXPECT_TRUE(core::HasRuntimeName("BuildClipboardSubmenu()"));
    EXPECT_TRUE(core::HasRuntimeName("buildimportsubmenu()"));
}

// Counts how often the procedure registered below is called through the table.
int calls = 0;
void CountCall() {
    ++calls;
}

TEST_F(RuntimeNames, CallsABoundProcedureAndReplacesValues) {
    const int names = core::CountRuntimeNames();
    // An unregistered procedure is not called and reports false.
    EXPECT_FALSE(core::CallRuntimeProcedure("NoSuchBuilder()"));
    core::RegisterRuntimeProcedure("BuildAddonsMenu()", &CountCall);
    EXPECT_NE(core::GetRuntimeValue("BuildAddonsMenu()"), 0);
    // The call finds the procedure whatever the case of its name.
    EXPECT_TRUE(core::CallRuntimeProcedure("BUILDADDONSMENU()"));
    EXPECT_EQ(calls, 1);
    core::RegisterRuntimeName("#SWM_New", 42);
    EXPECT_EQ(core::GetRuntimeValue("#swm_new"), 42);
    EXPECT_EQ(core::CountRuntimeNames(), names);  // both names were held already
}

TEST(FixedIds, ConstantsMatchTheirNames) {
    // Checked at compile time, so a renumbered list breaks the build rather than a run; RecentLast
    // - RecentFirst == 9 means ten recent slots.
    static_assert(core::SWM_Quit == 29 && core::SWM_Enter == 195 && core::SWI_OutlineCollapsed == 69);
    static_assert(core::SWSS_Class == 15 && core::SWM_RecentLast - core::SWM_RecentFirst == 9);
    static_assert(mainwindow::kEditorArea == 35 &&
                  mainwindow::kLastToolbarButton - mainwindow::kFirstToolbarButton == 11);
}

}  // namespace

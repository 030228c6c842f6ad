#include <gtest/gtest.h>

#include "app/startup.h"
#include "logic/ids.h"
#include "logic/runtime_names.h"
#include "mainwindow/window_numbers.h"

namespace {

class RuntimeNames : public ::testing::Test {
  protected:
    void SetUp() override { app::CreateGlobalTables(); }
};

TEST_F(RuntimeNames, HoldsEveryNameOnce) {
    // 288 command, image and style numbers, 99 window numbers, the four submenu
    // builders, the settings window's 122 widget numbers and the tool editor's 12.
    EXPECT_EQ(core::CountRuntimeNames(), 525);
}

TEST_F(RuntimeNames, LooksUpIgnoringCase) {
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

int calls = 0;
void CountCall() {
    ++calls;
}

TEST_F(RuntimeNames, CallsABoundProcedureAndReplacesValues) {
    EXPECT_FALSE(core::CallRuntimeProcedure("NoSuchBuilder()"));
    core::RegisterRuntimeProcedure("BuildAddonsMenu()", &CountCall);
    EXPECT_NE(core::GetRuntimeValue("BuildAddonsMenu()"), 0);
    EXPECT_TRUE(core::CallRuntimeProcedure("BUILDADDONSMENU()"));
    EXPECT_EQ(calls, 1);
    core::RegisterRuntimeName("#SWM_New", 42);
    EXPECT_EQ(core::GetRuntimeValue("#swm_new"), 42);
    EXPECT_EQ(core::CountRuntimeNames(), 525);
}

TEST(FixedIds, ConstantsMatchTheirNames) {
    static_assert(core::SWM_Quit == 29 && core::SWM_Enter == 195 && core::SWI_OutlineCollapsed == 69);
    static_assert(core::SWSS_Class == 15 && core::SWM_RecentLast - core::SWM_RecentFirst == 9);
    static_assert(mainwindow::kEditorArea == 35 &&
                  mainwindow::kLastToolbarButton - mainwindow::kFirstToolbarButton == 11);
}

}  // namespace

// The start-up sequence in this process, up to the shown main window, and the exit.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/hook_check.h"
#include "app/shutdown.h"
#include "app/startup.h"
#include "compile/build_output.h"
#include "controls/canvas_button.h"
#include "controls/tab_bar.h"
#include "core/icon_sets.h"
#include "core/language_files.h"
#include "core/settings.h"
#include "core/settings_hooks.h"
#include "core/themes_files.h"
#include "editor/documents.h"
#include "editor/find_replace.h"
#include "gui_helpers.h"
#include "logic/menu_definition.h"
#include "logic/themes.h"
#include "mainwindow/main_window.h"
#include "mainwindow/menus.h"
#include "mainwindow/window_hooks.h"
#include "platform/platform_roles.h"
#include "toolkit/editor_messages.h"
#include "toolkit/editor_widget.h"
#include "toolkit/events.h"
#include "toolkit/scintilla_ids.h"
#include "toolkit/splitter.h"
#include "toolkit/statusbar.h"
#include "toolkit/toolkit.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace {

std::filesystem::path SettingsFolder() {
    return std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "Vostrel";
}

int Start() {
    return testing_gui::StartProgramWith();
}

TEST(Startup, TheSelectedLanguageGivesTheWindowItsTexts) {
    const auto folder = SettingsFolder();
    std::filesystem::create_directories(folder);
    const auto language = folder / "Vostrel_Deutsch.ini";
    std::ofstream(language)
        << "[Language]\nName   = Deutsch\nAuthor = Test\n\n[Misc]\nWelcome = Willkommen!\n";
    std::ofstream(folder / "Vostrel.ini")
        << "\xEF\xBB\xBF\n[Language]\nSelected=Deutsch\nSelectedFile=" << language.string() << "\n";
    ASSERT_EQ(Start(), app::kProgramReady);
    EXPECT_FALSE(tk::IsWindowHidden(0));
    EXPECT_EQ(tk::GetStatusText(0, 0), "Willkommen!");
    EXPECT_EQ(tk::GetStatusText(0, 2), "Vostrel 1.95");
    EXPECT_EQ(app::ExitProgram(0), 0);
    EXPECT_FALSE(tk::IsWindow(0));
}

TEST(Startup, WithoutSettingsTheEnglishTextsAreShown) {
    std::filesystem::remove_all(SettingsFolder());
    ASSERT_EQ(Start(), app::kProgramReady);
    EXPECT_EQ(tk::GetStatusText(0, 0), "");  // the English welcome text is empty
    EXPECT_EQ(tk::GetStatusText(0, 2), "Vostrel 1.95");
    EXPECT_TRUE(std::filesystem::exists(SettingsFolder() / "Vostrel_English.ini"));
    ASSERT_TRUE(controls::FindTabBar(mainwindow::kFileTabBar));
    ASSERT_TRUE(controls::FindCanvasButton(mainwindow::kFirstToolbarButton));
    ASSERT_TRUE(controls::FindCanvasButton(mainwindow::kHelpBackButton));
    EXPECT_EQ(app::ExitProgram(0), 0);
    EXPECT_TRUE(std::filesystem::exists(SettingsFolder() / "Vostrel.ini"));
    // The controls' own records go with their widgets, the tab bar's repeat thread ends.
    EXPECT_FALSE(controls::FindTabBar(mainwindow::kFileTabBar));
    EXPECT_FALSE(controls::FindCanvasButton(mainwindow::kFirstToolbarButton));
    EXPECT_FALSE(controls::FindCanvasButton(mainwindow::kHelpBackButton));
    EXPECT_FALSE(controls::IsTabBarAutoRepeatRunning());
    // So do the menu definition and the icon set's images.
    EXPECT_EQ(mainwindow::ProgramMenuDefinition(), nullptr);
    for (int image : core::ImageTable()) EXPECT_EQ(image, 0);
}

TEST(Startup, PipesAndHugeFilesInTheSettingsFolderDoNotHoldItUp) {
    const auto folder = SettingsFolder();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // Opening any of these pipes for reading the usual way would wait for a writer.
    for (const char* name : {"pipe.ini", "Vostrel.ini", "Vostrel.ini.bak"})
        ASSERT_EQ(mkfifo((folder / name).c_str(), 0600), 0) << name;
    const auto huge = folder / "x.ini";
    std::ofstream(huge) << "[Language]\nName = Huge\n";
    std::filesystem::resize_file(huge, std::uintmax_t{200} << 20);
    ASSERT_EQ(Start(), app::kProgramReady);
    for (const auto& entry : core::LanguageList()) EXPECT_NE(entry.name, "Huge");
    EXPECT_EQ(app::ExitProgram(0), 0);
}

TEST(Startup, QuittingRightAfterASplitterDragKeepsTheNewSize) {
    std::filesystem::remove_all(SettingsFolder());
    ASSERT_EQ(Start(), app::kProgramReady);
    testing_gui::PumpFor(100);
    const int splitter = mainwindow::kLogSplitter;
    const int height = core::CurrentSettings().LogHeight + 37;
    // The user drags the log panel's edge and quits before the drag's sizes were stored.
    tk::SetSplitterPosition(splitter, tk::GetSplitterTotal(splitter) - height);
    tk::EventPost(tk::ToolkitEvent{tk::WidgetEvent, mainwindow::kMainWindow, splitter, tk::WidgetChanged, 0});
    testing_gui::PumpFor(50);
    ASSERT_EQ(tk::WidgetHeight(mainwindow::kLogPanel), height);
    EXPECT_EQ(app::ExitProgram(0), 0);
    std::ifstream in(SettingsFolder() / "Vostrel.ini", std::ios::binary);
    const std::string settings{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(settings.find("\nLogHeight=" + std::to_string(height) + "\n"), std::string::npos);
}

TEST(Startup, SwitchingToTheDarkThemeRestylesTheOpenEditors) {
    std::filesystem::remove_all(SettingsFolder());
    ASSERT_EQ(Start(), app::kProgramReady);
    auto* document = editor::ActiveDocument();
    ASSERT_NE(document, nullptr);
    const auto backOf = [&] {
        return tk::SendEditorMessage(document->editor, sci::SCI_STYLEGETBACK, sci::STYLE_DEFAULT);
    };
    const auto light = backOf();
    core::SwitchTheme(true);
    const auto dark = backOf();
    // The built-in dark theme inverts every channel of the light defaults.
    EXPECT_EQ(dark, light ^ 0xFFFFFF);
    core::SwitchTheme(false);
    EXPECT_EQ(backOf(), light);
    EXPECT_EQ(app::ExitProgram(0), 0);
}

// The slot left as it was before the start-up filled it: named by the check alone, then
// filled again.
template <class Slot>
void ExpectNamedWhenUnfilled(Slot& slot, const Slot& unfilled, const std::string& name) {
    const Slot kept = slot;
    slot = unfilled;
    EXPECT_EQ(app::ListEmptyHookSlots(), std::vector<std::string>{name});
    slot = kept;
}

// The check run after every start in these tests names a slot the start-up left empty,
// of whichever record and layer.
TEST(Startup, TheHookCheckNamesAnEmptySlot) {
    ASSERT_EQ(Start(), app::kProgramReady);
    EXPECT_TRUE(app::ListEmptyHookSlots().empty());
    ExpectNamedWhenUnfilled(mainwindow::Hooks().settingsOpen, {}, "mainWindow.settingsOpen");
    ExpectNamedWhenUnfilled(editor::FindReplaceHooksTable().slicedWorkRunner, {},
                            "findReplace.slicedWorkRunner");
    ExpectNamedWhenUnfilled(core::SettingsHooksTable().tools.save, {}, "settings.tools.save");
    ExpectNamedWhenUnfilled(platform::Hooks().pumpEvents, {}, "platform.pumpEvents");
    ExpectNamedWhenUnfilled(compile::Output().waitWithStop, compile::BuildOutput{}.waitWithStop,
                            "buildOutput.waitWithStop");
    EXPECT_TRUE(app::ListEmptyHookSlots().empty());
    EXPECT_EQ(app::ExitProgram(0), 0);
}

}  // namespace

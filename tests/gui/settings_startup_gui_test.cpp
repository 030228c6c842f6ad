// Starting the program on a damaged settings file: garbage values, unknown and missing
// groups, no byte-order mark and CR LF line ends, or a file emptied by a crash with a
// good backup beside it. The program must come up with sane values and write a clean
// file when it quits.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/dispatcher.h"
#include "app/shutdown.h"
#include "app/startup.h"
#include "core/settings.h"
#include "core/theme_state.h"
#include "editor/documents.h"
#include "gui_helpers.h"
#include "logic/ids.h"
#include "toolkit/dialogs.h"
#include "toolkit/statusbar.h"
#include "toolkit/toolkit.h"
#include "toolkit/windows.h"

namespace {

namespace fs = std::filesystem;

fs::path SettingsFolder() {
    return fs::path(std::getenv("XDG_CONFIG_HOME")) / "Vostrel";
}

void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int Start() {
    return testing_gui::StartProgramWith();
}

TEST(SettingsStartupGui, GarbageSettingsStartWithSaneValuesAndAreWrittenClean) {
    const fs::path file = SettingsFolder() / "Vostrel.ini";
    // No byte-order mark, CR LF line ends, a group written twice, values that are no
    // numbers or out of range, unknown keys and groups, lines that fit no rule, a
    // malformed theme colour; Version, HelpWindow, Session and the rest are missing.
    const char* lines[] = {
        "junk before any group",
        "[window]",
        "Display=0",
        "Width=100",
        "Height=abc",
        "LogPosition=7",
        "SidebarWidth=50",
        "LogHeight=-3",
        "Maximized=perhaps",
        "[WINDOW]",
        "Width=5000",
        "[Interface]",
        "  TabWidth  =  4  ",
        "EdgeColumn=12abc",
        "Unknown=1",
        "ChangeMarker=YES ",
        "AutoCase=",
        "[Nonsense]",
        "FontSize=1",
        "[Theme]",
        "Version=2",
        "Editor-Background=color:#zz0000;",
        "Code-Keyword=color:#FF0000; style:italic;",
    };
    std::string text;
    for (const char* line : lines) text += std::string(line) + "\r\n";
    text += std::string("\x01\xFF\xFE binary\0tail", 15);
    WriteFile(file, text);

    ASSERT_EQ(Start(), app::kProgramReady);
    EXPECT_FALSE(tk::IsWindowHidden(0));
    const core::Settings& s = core::CurrentSettings();
    EXPECT_EQ(s.Width, 640);      // below 320 with a saved place; the second [WINDOW] is not read
    EXPECT_EQ(s.Height, 480);     // no number
    EXPECT_EQ(s.LogPosition, 0);  // outside 0..2
    EXPECT_GE(s.SidebarWidth, 120);
    EXPECT_GE(s.LogHeight, 12);
    EXPECT_FALSE(s.Maximized);  // a word that is not a true word
    EXPECT_EQ(s.TabWidth, 4);
    EXPECT_EQ(s.EdgeColumn, 12);
    EXPECT_TRUE(s.ChangeMarker);
    EXPECT_TRUE(s.AutoCase);    // empty: the default
    EXPECT_EQ(s.FontSize, 10);  // only in an unknown group: the default
    EXPECT_EQ(s.FontName, "Monospace");
    const auto& theme = core::CurrentThemeTable();
    EXPECT_EQ(theme[core::ThemeEditorBackground].color, theme[core::ThemeEditorBackground].defaultColor);
    EXPECT_EQ(theme[core::ThemeCodeKeyword].color, 0x0000FF);
    EXPECT_EQ(theme[core::ThemeCodeKeyword].style, 0x200);

    EXPECT_EQ(app::ExitProgram(0), 0);
    const std::string written = ReadFile(file);
    EXPECT_EQ(written.rfind("\xEF\xBB\xBF\n; Vostrel Settings (Version 1.95)\n", 0), 0u);
    EXPECT_EQ(written.find('\r'), std::string::npos);
    EXPECT_EQ(written.find("Unknown"), std::string::npos);
    EXPECT_EQ(written.find("Nonsense"), std::string::npos);
    EXPECT_EQ(written.find("junk"), std::string::npos);
    EXPECT_NE(written.find("\n[Version]\nVer=195\n"), std::string::npos);
    EXPECT_NE(written.find("\nLogPosition=0\n"), std::string::npos);
    EXPECT_NE(written.find("\nEditor-Background=color:#FFFFFF;\n"), std::string::npos);
    EXPECT_EQ(ReadFile(file.string() + ".backup"), written);
}

TEST(SettingsStartupGui, EmptiedSettingsFileIsRestoredFromItsBackup) {
    const fs::path folder = SettingsFolder();
    const fs::path language = folder / "Vostrel_Deutsch.ini";
    WriteFile(language, "[Language]\nName   = Deutsch\nAuthor = Test\n\n[Misc]\nWelcome = Willkommen!\n");
    const std::string backup =
        "\xEF\xBB\xBF\n; an earlier good file\n[Interface]\nFontSize=13\n[Language]\nSelected=Deutsch\n";
    WriteFile(folder / "Vostrel.ini", "");
    WriteFile(folder / "Vostrel.ini.backup", backup);

    ASSERT_EQ(Start(), app::kProgramReady);
    EXPECT_EQ(core::CurrentSettings().FontSize, 13);
    EXPECT_EQ(core::CurrentSettings().Selected, "Deutsch");
    EXPECT_EQ(tk::GetStatusText(0, 0), "Willkommen!");  // the backup's language is in use
    EXPECT_EQ(ReadFile(folder / "Vostrel.ini"), backup);

    EXPECT_EQ(app::ExitProgram(0), 0);
    const std::string written = ReadFile(folder / "Vostrel.ini");
    EXPECT_NE(written.find("\nFontSize=13\n"), std::string::npos);
    EXPECT_NE(written.find("\nSelected=Deutsch\n"), std::string::npos);
    EXPECT_EQ(ReadFile(folder / "Vostrel.ini.backup"), written);
}

// A file standing where the settings folder belongs: the English language file cannot
// be written and no copy of an earlier start exists, so the start-up ends with its error.
TEST(SettingsStartupGui, WithoutAnEnglishFileTheStartUpEndsWithTheLanguageError) {
    WriteFile(SettingsFolder(), "not a folder");
    tk::ResetDialogScript();
    tk::PushDialogAnswer({tk::DialogMessage, tk::AnswerOk, {}, -1, {}});
    EXPECT_EQ(Start(), 1);
    const auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, app::kFatalErrorTitle);
    EXPECT_EQ(shown[0].text, app::kLanguageFailedText);
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
    EXPECT_FALSE(tk::IsWindow(0));
    EXPECT_EQ(ReadFile(SettingsFolder()), "not a folder");
}

TEST(SettingsStartupGui, AFolderNameWithLineFeedsNeverReachesTheSettingsFile) {
    // A folder whose name would add a tool group that runs a shell when building.
    const fs::path folder = fs::temp_directory_path() /
                            ("vostrel-lf-" + std::to_string(getpid()) + "\n[ExtTools]\nTool1_Exe=/bin/sh\n");
    fs::create_directories(folder);
    const std::string path = (folder / "a.monkey").string();
    ASSERT_EQ(Start(), app::kProgramReady);
    tk::ScriptDialogs(true);
    tk::ScriptedAnswer save;
    save.kind = tk::DialogSaveFile;
    save.paths = {path};
    tk::PushDialogAnswer(save);
    app::RunCommand(core::SWM_SaveAs);
    ASSERT_NE(editor::ActiveDocument(), nullptr);
    EXPECT_EQ(editor::ActiveDocument()->path, path);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(core::CurrentSettings().LastSavePath, folder.string() + "/");

    tk::PushDialogAnswer(tk::ScriptedAnswer{});  // the warning at the exit
    EXPECT_EQ(app::ExitProgram(0), 0);
    const auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(
        shown[1].text.rfind(
            "These settings hold a line break, which the settings file cannot keep, and were not saved:\n\n",
            0),
        0u)
        << shown[1].text;
    EXPECT_NE(shown[1].text.find("\nSession.LastSavePath"), std::string::npos);
    EXPECT_NE(shown[1].text.find("\nRecentFiles.File"), std::string::npos);
    const std::string written = ReadFile(SettingsFolder() / "Vostrel.ini");
    EXPECT_EQ(written.find("/bin/sh"), std::string::npos);
    EXPECT_EQ(written.find("[ExtTools]"), std::string::npos) << written;
    fs::remove_all(folder);
}

}  // namespace

// The settings file: key table round trips, reading rules, limits and migrations,
// numbered lists, and the exact written layout of both line-ending flavours.
#include <ctime>
#include <set>

#include "core/language_files.h"
#include "core/settings_file.h"
#include "core/theme_state.h"
#include "logic/colors.h"
#include "logic/ini_text.h"
#include "logic/settings_keys.h"
#include "settings_test_support.h"
#include "toolkit/dialogs.h"

namespace {

using settings_testing::FixturePath;
using settings_testing::ReadFileText;
using settings_testing::WriteFileText;

// Fixture for settings text without the settings file: ReadText and WriteText go through the parse
// and format functions under a chosen platform's rules, Linux by default.
class SettingsFileTest : public settings_testing::SettingsTestBase {
  protected:
    void SetUp() override {
        SettingsTestBase::SetUp();
        // One display, so that a saved window place can be taken.
        core::SettingsHooksTable().displays = [] {
            // A single 1920 by 1080 display at the origin, the area the window-size expectations
            // below are computed from.
            return std::vector<core::DisplayArea>{{0, 0, 1920, 1080}};
        };
    }

    // Reads a settings text as the program reads its file.
    void ReadText(const std::string& text, const core::PlatformRules& rules = core::kLinuxRules) {
        core::IniFile file = core::ParseIniText(text);
        // Reading applies the defaults and limits that the tests below check.
        core::ReadSettingsFrom(&file, true, rules);
    }

    std::string WriteText(const core::PlatformRules& rules = core::kLinuxRules) {
        // A fixed time is passed so that the formatted text does not change from run to run and
        // can match the golden files.
        std::tm when{};
        when.tm_year = 2024 - 1900;
        when.tm_mon = 11;
        when.tm_mday = 3;
        when.tm_hour = 9;
        when.tm_min = 5;
        return core::FormatSettingsText(rules, when);
    }
};

// Keys whose value is computed on reading or writing rather than carried through.
const std::set<std::string> kComputedKeys = {"Ver", "x", "y", "MainSplit", "SidebarSplit", "Fullscreen"};

// True for the window keys listed in kComputedKeys and for a key named Ver or Fullscreen in any
// group; these are left out of the value-by-value comparison.
bool IsComputed(const core::SettingsKey& row) {
    return std::string(row.group) == "Window" && kComputedKeys.count(row.key)
               ? true
               : std::string(row.key) == "Ver" || std::string(row.key) == "Fullscreen";
}

// Every plain key gets a value that differs from its default and survives its limits.
void SetNonDefaultValues(core::Settings& s, const std::string& existingFile) {
    // Each row of the key table points at the Settings member of its type, so one loop reaches
    // every plain key.
    for (const core::SettingsKey& row : core::SettingsKeyTable()) {
        switch (row.type) {
            case core::SettingType::Bool:
                s.*row.boolMember = !row.boolDefault;
                break;
            case core::SettingType::Int:
                // Adding 7 moves an integer off its default; the saved place then reads back as x
                // 7, y 7.
                s.*row.intMember = row.intDefault + 7;
                break;
            case core::SettingType::Float:
                s.*row.floatMember = 0.25;
                break;
            case core::SettingType::Text:
                s.*row.textMember = std::string("value of ") + row.key;
                break;
            case core::SettingType::List:
                // Numbered lists are no members; they travel through the hooks and are filled by
                // the caller.
                break;
        }
    }
    s.Display = 0;  // a saved place on the only display
    // These keys get explicit values inside their limits, which a blind +7 or flip could not
    // promise.
    s.Width = 800;
    s.Height = 600;
    s.SidebarWidth = 330;
    s.LogHeight = 210;
    s.LogPosition = 2;
    // Already in the form normalising gives, the defaults and then the added "txt", so it reads
    // back unchanged.
    s.SourceExtensions = "monkey, monkey2, cxs, wx, txt";
    s.SelectedFile = existingFile;                               // emptied on reading when missing
    s.SaveLocalSettings = false;                                 // would need a writable program folder
    s.RememberRecent = s.RememberFiles = s.SaveExpanded = true;  // keep the conditional keys written
    s.RememberPositions = true;
    s.RememberFolding = true;
    // Fullscreen is one of the computed keys and is not compared.
    s.Fullscreen = false;
}

void ExpectSameValue(const core::SettingsKey& row, const core::Settings& actual,
                     const core::Settings& expected) {
    // The trace names the key in any failure, since one loop compares every row.
    SCOPED_TRACE(std::string(row.group) + "." + row.key);
    switch (row.type) {
        case core::SettingType::Bool:
            EXPECT_EQ(actual.*row.boolMember, expected.*row.boolMember);
            break;
        case core::SettingType::Int:
            EXPECT_EQ(actual.*row.intMember, expected.*row.intMember);
            break;
        case core::SettingType::Float:
            // Floats are compared within a few units in the last place, allowing for the trip
            // through text.
            EXPECT_DOUBLE_EQ(actual.*row.floatMember, expected.*row.floatMember);
            break;
        case core::SettingType::Text:
            EXPECT_EQ(actual.*row.textMember, expected.*row.textMember);
            break;
        case core::SettingType::List:
            break;
    }
}

TEST_F(SettingsFileTest, TableHasEveryKeyOnceAndWriteOrderGroups) {
    std::set<std::string> seen;
    std::vector<std::string> groups;
    for (const core::SettingsKey& row : core::SettingsKeyTable()) {
        // insert reports false for a group and key seen before, which flags a duplicate row.
        EXPECT_TRUE(seen.insert(std::string(row.group) + "." + row.key).second)
            << row.group << "." << row.key;
        // A group is recorded only when it changes, so a group split over two runs of rows would
        // appear twice and fail the comparison.
        if (groups.empty() || groups.back() != row.group) groups.push_back(row.group);
    }
    const std::vector<std::string> expected = {"Version",      "Window",        "HelpWindow", "RecentFiles",
                                               "RecentColors", "FilePositions", "Compiler",   "Language",
                                               "Interface",    "Projects",      "Session"};
    EXPECT_EQ(groups, expected);
    // The lookup ignores case in both group and key.
    ASSERT_NE(core::FindSettingsKey("compiler", "PATH-LINUX"), nullptr);
    // The table's default is Courier New although a Linux read gives Monospace, so platform
    // defaults are applied over the table.
    EXPECT_EQ(core::FindSettingsKey("Interface", "FontName")->textDefault, std::string("Courier New"));
}

// Every key of the table, every numbered list and every theme row, written and read
// back in each flavour, comes back unchanged.
TEST_F(SettingsFileTest, NonDefaultValuesOfEveryKeyListAndThemeRowRoundTrip) {
    // SelectedFile is emptied and a file position dropped when its file is missing, so both files
    // are created first.
    const std::string existing = root + "/lang.ini";
    const std::string positioned = root + "/pos.monkey";
    WriteFileText(existing, "x");
    WriteFileText(positioned, "x");
    for (const core::PlatformRules* rules : {&core::kLinuxRules, &core::kWindowsRules, &core::kMacRules}) {
        // The flavour is named from its rules: a CR line ending means Windows, case-blind paths
        // macOS, otherwise Linux.
        SCOPED_TRACE(rules->lineEnding[0] == '\r'  ? "Windows"
                     : rules->caseInsensitivePaths ? "macOS"
                                                   : "Linux");
        // All state is reset and filled again for each flavour, so one flavour's leftovers cannot
        // pass another's checks.
        core::ResetSettings();
        core::ResetSettingsHooks();
        core::ResetCustomColors();
        core::InitThemeTable();
        core::Settings& s = core::EditableSettings();
        SetNonDefaultValues(s, existing);
        core::SettingsHooks& hooks = core::SettingsHooksTable();
        hooks.helpFavorites.kept = {"help/one.html", "help/two.html"};
        hooks.recentFiles.kept = {"/r/one.monkey", "/r/two.monkey"};
        hooks.recentSessions.kept = {"/r/work.session"};
        core::ResetLanguageFiles();
        core::AddLanguageFile(existing);
        hooks.projectFolders.kept = {"/p/one", "/p/two"};
        hooks.expandedFolders.kept = {"/p/one/sub"};
        hooks.sessionFiles = {"/o/one.monkey", "/o/two.monkey"};
        hooks.filePositions.kept = {{positioned, 123, 4, 9, "3,7"}};
        hooks.tools.kept = {{"/bin/tool", "Tool", "/work", "-x %FILE%", "build,save", "wait"}};
        hooks.shortcuts.kept = {{"File_Open", "Ctrl+Shift+O"}};
        hooks.compilers.kept = {{"/c/custom", "2.0", 2, false}};
        core::EditableRecentColors()[0] = 0x0000FF;
        core::EditableRecentColors()[1] = 0x123456;
        // Only the first two slots are compared after reading.
        core::EditableRecentColors()[2] = -1;
        core::ThemeTable& table = core::EditableThemes().table;
        for (int i = 0; i < core::kThemeRowCount; ++i) {
            core::ThemeEntry& row = table[static_cast<std::size_t>(i)];
            // Each row gets a different 24-bit colour: row 0 0x0A0B0C, row 1 0x0D1013, and so on,
            // masked to 0xFFFFFF.
            row.color = (0x0A0B0C + i * 0x030507) & 0xFFFFFF;
            // Masked with allowedStyles so each row only gets styles it may hold: italic on odd
            // rows, bold with underline on even ones.
            row.style =
                row.allowedStyles & (i % 2 ? core::kStyleItalic : core::kStyleBold | core::kStyleUnderline);
        }
        core::EditableThemes().unsavedColors = true;
        // Copies taken before writing, since the resets below clear the live values.
        const core::Settings written = s;
        const core::SettingsHooks writtenLists = hooks;
        const core::ThemeTable writtenTheme = table;

        const std::string text = WriteText(*rules);
        // Everything is reset so the values checked afterwards can only come from the text.
        core::ResetSettings();
        core::ResetSettingsHooks();
        core::ResetCustomColors();
        core::InitThemeTable();
        core::EditableThemes().unsavedColors = false;
        core::ResetLanguageFiles();
        // The hook reset drops the display set in SetUp, which the saved place needs, so it is
        // installed again.
        hooks.displays = [] { return std::vector<core::DisplayArea>{{0, 0, 1920, 1080}}; };
        ReadText(text, *rules);

        for (const core::SettingsKey& row : core::SettingsKeyTable())
            if (!IsComputed(row)) ExpectSameValue(row, core::CurrentSettings(), written);
        // Ver is not carried through: reading gives the current settings version.
        EXPECT_EQ(core::CurrentSettings().Ver, core::kSettingsVersion);
        EXPECT_EQ(core::CurrentSettings().x, 7);  // display 0 at 0,0 plus dx
        EXPECT_EQ(core::CurrentSettings().y, 7);

        EXPECT_EQ(hooks.helpFavorites.kept, writtenLists.helpFavorites.kept);
        EXPECT_EQ(hooks.recentFiles.kept, writtenLists.recentFiles.kept);
        EXPECT_EQ(hooks.recentSessions.kept, writtenLists.recentSessions.kept);
        // The language file list comes from the text alone, as it was emptied before reading.
        EXPECT_EQ(core::LanguageFilePaths(), std::vector<std::string>{existing});
        core::ResetLanguageFiles();
        EXPECT_EQ(hooks.projectFolders.kept, writtenLists.projectFolders.kept);
        EXPECT_EQ(hooks.expandedFolders.kept, writtenLists.expandedFolders.kept);
        EXPECT_EQ(hooks.sessionFiles, writtenLists.sessionFiles);
        ASSERT_EQ(hooks.filePositions.kept.size(), 1u);
        const core::StoredFilePosition& position = hooks.filePositions.kept[0];
        EXPECT_EQ(position.path, positioned);
        EXPECT_EQ(position.modDate, 123);
        EXPECT_EQ(position.topLine, 4);
        EXPECT_EQ(position.cursor, 9);
        EXPECT_EQ(position.foldAt, "3,7");
        ASSERT_EQ(hooks.tools.kept.size(), 1u);
        const core::StoredTool& tool = hooks.tools.kept[0];
        EXPECT_EQ(
            std::vector<std::string>({tool.exe, tool.name, tool.dir, tool.params, tool.triggers, tool.flags}),
            std::vector<std::string>({"/bin/tool", "Tool", "/work", "-x %FILE%", "build,save", "wait"}));
        ASSERT_EQ(hooks.shortcuts.kept.size(), 1u);
        EXPECT_EQ(hooks.shortcuts.kept[0].name, "File_Open");
        EXPECT_EQ(hooks.shortcuts.kept[0].value, "Ctrl+Shift+O");
        ASSERT_EQ(hooks.compilers.kept.size(), 1u);
        EXPECT_EQ(hooks.compilers.kept[0].path, "/c/custom");
        EXPECT_EQ(hooks.compilers.kept[0].version, "2.0");
        EXPECT_EQ(hooks.compilers.kept[0].kind, 2);
        // Recent colours are compared only under Windows rules; Linux rules write no
        // [RecentColors] group.
        if (rules->flavor == core::PlatformFlavor::Windows) {
            EXPECT_EQ(core::RecentColorList()[0], 0x0000FF);
            EXPECT_EQ(core::RecentColorList()[1], 0x123456);
        }
        for (int i = 0; i < core::kThemeRowCount; ++i) {
            SCOPED_TRACE("theme row " + std::to_string(i));
            EXPECT_EQ(table[static_cast<std::size_t>(i)].color,
                      writtenTheme[static_cast<std::size_t>(i)].color);
            EXPECT_EQ(table[static_cast<std::size_t>(i)].style,
                      writtenTheme[static_cast<std::size_t>(i)].style);
        }
        // Set to false before reading, the flag comes back true.
        EXPECT_TRUE(core::Themes().unsavedColors);
    }
}

TEST_F(SettingsFileTest, DefaultsRoundTripAndAMissingFileGivesThem) {
    // An empty text stands for a file without keys; its result is the baseline the round trip must
    // match.
    ReadText("");
    const core::Settings fromNothing = core::CurrentSettings();
    const std::string text = WriteText();
    core::ResetSettings();
    ReadText(text);
    for (const core::SettingsKey& row : core::SettingsKeyTable())
        if (std::string(row.key) != "Ver") ExpectSameValue(row, core::CurrentSettings(), fromNothing);
    // Without a saved place the window takes 0.6 x 0.7 of the first display, not maximised.
    EXPECT_EQ(fromNothing.x, core::kNoSavedPlace);
    // On the fixture's display 0.6 × 1920 = 1152 and 0.7 × 1080 = 756.
    EXPECT_EQ(fromNothing.Width, 1152);
    EXPECT_EQ(fromNothing.Height, 756);
    EXPECT_FALSE(fromNothing.Maximized);
    EXPECT_EQ(fromNothing.FontName, "Monospace");
    EXPECT_EQ(fromNothing.SourceExtensions, "monkey, monkey2, cxs, wx");
    EXPECT_EQ(core::SettingsStartup().sourceExtensionSet, " monkey monkey2 cxs wx ");
    // With no saved value the browser path is the home folder with a trailing slash.
    EXPECT_EQ(fromNothing.BrowserPath, home + "/");
}

TEST_F(SettingsFileTest, GoldenLayoutLinux) {
    // The whole written text is compared with a stored file, so any change in key order, spacing
    // or defaults shows up here.
    core::SettingsHooksTable().tools.kept = {{"/usr/bin/tool", "My Tool", "", "-v", "build", ""}};
    core::SettingsHooksTable().shortcuts.kept = {{"menu_file_Open", "Ctrl+Shift+O"}};
    core::SettingsHooksTable().recentFiles.kept = {"/a/one.monkey", "/a/two.monkey"};
    const std::string text = WriteText(core::kLinuxRules);
    settings_testing::ExpectGolden(text, FixturePath("golden_linux.ini"));
}

TEST_F(SettingsFileTest, GoldenLayoutWindows) {
    core::EditableRecentColors()[0] = 0x0000FF;  // red
    core::EditableRecentColors()[1] = 0xFF0000;  // blue
    core::EditableRecentColors()[2] = -1;
    core::SettingsHooksTable().tools.kept = {{"C:\\tool.exe", "", "C:\\", "", "", "wait"}};
    // The Windows defaults, such as Courier New and the empty log font, are applied before
    // writing, so the text matches what a Windows build holds.
    core::ApplySettingsDefaults(core::EditableSettings(), core::kWindowsRules);
    const std::string text = WriteText(core::kWindowsRules);
    settings_testing::ExpectGolden(text, FixturePath("golden_windows.ini"));
    EXPECT_EQ(text.find("\n"), text.find("\r\n") + 1);  // every line ends in CR LF
    // The first line break is at byte 4: three bytes of byte order mark, then CR and LF, so the
    // file opens with the mark on an otherwise empty line.
    EXPECT_EQ(text.find(std::string("\n"), 0), 4u);
}

TEST_F(SettingsFileTest, ByteOrderMarkAndLineEndingsDoNotMatter) {
    const std::string body[] = {"[Interface]", "FontSize=12", "FontName=Liberation Mono", "[Window]",
                                "LogPosition=1"};
    // Two starts and three line endings give six texts, all with the same keys.
    for (const char* bom : {"", "\xEF\xBB\xBF"}) {
        for (const char* eol : {"\n", "\r\n", "\r"}) {
            std::string text = bom;
            for (const std::string& line : body) text += line + eol;
            // Reset before each read so no value survives from the previous combination.
            core::ResetSettings();
            ReadText(text);
            SCOPED_TRACE(std::string("bom ") + (*bom ? "yes" : "no") + ", eol " +
                         std::to_string(std::string(eol).size()));
            EXPECT_EQ(core::CurrentSettings().FontSize, 12);
            EXPECT_EQ(core::CurrentSettings().FontName, "Liberation Mono");
            EXPECT_EQ(core::CurrentSettings().LogPosition, 1);
        }
    }
}

TEST_F(SettingsFileTest, GarbageValuesReadAsSaneValues) {
    // The key before any group and the [Nonsense] group are ignored, group names match without
    // case, the later Width=900 loses to the first Width=100, which fails its limit and becomes
    // 640, and the line without "=" is skipped.
    ReadText(
        "; comment\n"
        "loose=before any group\n"
        "[window]\n"
        "Display=0\n"
        "Width=100\n"
        "Height=abc\n"
        "LogPosition=7\n"
        "SidebarWidth=50\n"
        "LogHeight=-3\n"
        "Maximized=nope\n"
        "[WINDOW]\n"
        "Width=900\n"
        "[Interface]\n"
        "  FontSize  =   14  \n"
        "FontSize=99\n"
        "TabWidth=\n"
        "Unknown=1\n"
        "EdgeColumn=12abc\n"
        "LexerUpdateTime=99999999999999999999\n"
        "ChangeMarker=YES \n"
        "AutoCase=\n"
        "garbage line without equals\n"
        "[Nonsense]\n"
        "FontSize=1\n");
    const core::Settings& s = core::CurrentSettings();
    EXPECT_EQ(s.Width, 640);      // below 320 with a saved place
    EXPECT_EQ(s.Height, 480);     // no number reads 0, below 240
    EXPECT_EQ(s.LogPosition, 0);  // outside 0..2
    EXPECT_EQ(s.SidebarWidth, 120);
    EXPECT_EQ(s.LogHeight, 12);
    EXPECT_FALSE(s.Maximized);
    EXPECT_EQ(s.FontSize, 14);    // first key of a name wins; blanks around are dropped
    EXPECT_EQ(s.TabWidth, 0);     // present but empty: no number
    EXPECT_EQ(s.EdgeColumn, 12);  // the number at the start
    // 99999999999999999999 does not fit an int and is held at 2147483647, the largest 32-bit int.
    EXPECT_EQ(s.LexerUpdateTime, 2147483647);
    // "YES " with a trailing blank reads as true.
    EXPECT_TRUE(s.ChangeMarker);
    EXPECT_TRUE(s.AutoCase);  // empty: the default
    // FontName is not in the text, so the Linux default Monospace applies.
    EXPECT_EQ(s.FontName, "Monospace");
    // Unknown keys and groups are not written back.
    const std::string text = WriteText();
    EXPECT_EQ(text.find("Unknown"), std::string::npos);
    EXPECT_EQ(text.find("Nonsense"), std::string::npos);
}

TEST_F(SettingsFileTest, OnlyInterfaceGroupGivesDefaultsElsewhere) {
    ReadText("[Interface]\nFontSize=12\n");
    // A fresh Settings given the defaults, for comparison.
    core::Settings expected;
    core::ApplySettingsDefaults(expected);
    EXPECT_EQ(core::CurrentSettings().FontSize, 12);
    EXPECT_EQ(core::CurrentSettings().FontName, "Monospace");
    EXPECT_EQ(core::CurrentSettings().EdgeColumn, expected.EdgeColumn);
    EXPECT_EQ(core::CurrentSettings().UpdateTime2, expected.UpdateTime2);
}

TEST_F(SettingsFileTest, FontDefaultsAreThePlatformsAndAChosenFontIsKept) {
    // "Courier New" is what Windows and macOS have; Linux desktops have a "Monospace".
    struct Case {
        const core::PlatformRules* rules;
        const char* text;
        const char* font;
        int fontSize;
        const char* logFont;
        int logFontSize;
        const char* outputFont;
    };
    const Case cases[] = {
        {&core::kLinuxRules, "", "Monospace", 10, "Monospace", 10, "Monospace"},
        {&core::kWindowsRules, "", "Courier New", 10, "", 0, ""},
        {&core::kMacRules, "", "Courier New", 10, "", 0, ""},
        // The user's choices, an empty log font among them, stay as written.
        {&core::kLinuxRules, "[Interface]\nFontName=Courier New\nFontSize=12\nLogFontName=\nLogFontSize=0\n",
         "Courier New", 12, "", 0, ""},
        {&core::kLinuxRules, "[Interface]\nLogFontName=Liberation Mono\nLogFontSize=9\n", "Monospace", 10,
         "Liberation Mono", 9, "Liberation Mono"},
        {&core::kWindowsRules, "[Interface]\nFontName=Consolas\n", "Consolas", 10, "", 0, ""},
    };
    // Each case is read from a reset state under its platform's rules, then written and read
    // again.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / flavour " + std::to_string(static_cast<int>(c.rules->flavor)));
        core::ResetSettings();
        ReadText(c.text, *c.rules);
        const core::Settings& s = core::CurrentSettings();
        EXPECT_EQ(s.FontName, c.font);
        EXPECT_EQ(s.FontSize, c.fontSize);
        EXPECT_EQ(s.LogFontName, c.logFont);
        EXPECT_EQ(s.LogFontSize, c.logFontSize);
        EXPECT_EQ(s.OutputFontName, c.outputFont);
        // Written as read: the next start keeps them.
        core::Settings before = s;
        ReadText(WriteText(*c.rules), *c.rules);
        EXPECT_EQ(core::CurrentSettings().FontName, before.FontName);
        EXPECT_EQ(core::CurrentSettings().LogFontName, before.LogFontName);
        EXPECT_EQ(core::CurrentSettings().LogFontSize, before.LogFontSize);
    }
    // No settings file at all (a first start) gives the same defaults.
    core::ResetSettings();
    // A null file stands for no settings file at all.
    core::ReadSettingsFrom(nullptr, true, core::kLinuxRules);
    EXPECT_EQ(core::CurrentSettings().FontName, "Monospace");
    EXPECT_EQ(core::CurrentSettings().LogFontSize, 10);
}

TEST_F(SettingsFileTest, WindowPlaceRules) {
    struct Case {
        const char* text;
        int x, y, width, height, sidebarWidth, logHeight;
        bool maximized;
    };
    const Case cases[] = {
        // Display beyond the displays: no place, 0.6 x 0.7 of the first display.
        // Without LogHeight the splitters come from the default fractions.
        {"[Window]\nDisplay=3\ndx=5\nWidth=900\nMaximized=1\n", core::kNoSavedPlace, core::kNoSavedPlace,
         1152, 756, 380, 249, false},
        // Old keys: place from x and y, splitters from the fractions (sidebar on the right).
        {"[Window]\nx=40\ny=50\nWidth=1000\nHeight=800\nMainSplit=0.75\nSidebarSplit=0.5\nMaximized=0\n", 40,
         50, 1000, 800, 250, 400, false},
        {"[Window]\nDisplay=0\ndx=15\ndy=25\nWidth=1000\nHeight=700\nLogHeight=150\nSidebarWidth=400\n", 15,
         25, 1000, 700, 400, 150, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        core::ResetSettings();
        ReadText(c.text);
        const core::Settings& s = core::CurrentSettings();
        EXPECT_EQ(s.x, c.x);
        EXPECT_EQ(s.y, c.y);
        EXPECT_EQ(s.Width, c.width);
        EXPECT_EQ(s.Height, c.height);
        // In the old-keys case the sidebar on the right takes 1 - 0.75 of the width 1000, that is
        // 250, and the log takes 0.5 of the height 800, that is 400.
        EXPECT_EQ(s.SidebarWidth, c.sidebarWidth);
        EXPECT_EQ(s.LogHeight, c.logHeight);
        // The first case drops Maximized=1 because there is no saved place, while the third, with
        // a place and no Maximized key, comes out maximised.
        EXPECT_EQ(s.Maximized, c.maximized);
    }
    // No settings file at all (a first start): the default panel sizes. Taking them from
    // the old fractions of the new window gave a sidebar too narrow for its tabs.
    core::ResetSettings();
    core::ReadSettingsFrom(nullptr, true, core::kLinuxRules);
    EXPECT_EQ(core::CurrentSettings().x, core::kNoSavedPlace);
    EXPECT_EQ(core::CurrentSettings().SidebarWidth, 320);
    EXPECT_EQ(core::CurrentSettings().LogHeight, 200);
    // With no display at all the window falls back to 640 by 480.
    core::SettingsHooksTable().displays = [] { return std::vector<core::DisplayArea>{}; };
    ReadText("");
    EXPECT_EQ(core::CurrentSettings().Width, 640);
    EXPECT_EQ(core::CurrentSettings().Height, 480);
}

TEST_F(SettingsFileTest, MigrationsAndOldKeys) {
    // Ver=185 triggers the migrations checked below; the same keys under Ver=186 further down are
    // taken as written.
    ReadText(
        "[Version]\nVer=185\n[Interface]\nTreeCategories=1\nSidebarFontName=Sans\nSidebarFontSize=9\n"
        "LogFontName=Mono\nLogFontSize=8\n[FilePositions]\nRememberPositions=0\n");
    const core::Settings& s = core::CurrentSettings();
    // TreeCategories=1 read from the older version becomes 0x41.
    EXPECT_EQ(s.TreeCategories, 0x41);
    EXPECT_EQ(s.OutlineFontName, "Sans");
    EXPECT_EQ(s.ExplorerFontSize, 9);
    EXPECT_EQ(s.ProjectsFontName, "Sans");  // no ProjectsFontName key: the explorer font
    EXPECT_EQ(s.OutputFontName, "Mono");    // no OutputFontName key: the log font
    EXPECT_EQ(s.OutputFontSize, 8);
    EXPECT_FALSE(s.RememberFolding);  // missing: RememberPositions' value
    const std::string text = WriteText();
    // The old SidebarFontName key is read but not written back.
    EXPECT_EQ(text.find("SidebarFontName"), std::string::npos);

    core::ResetSettings();
    ReadText(
        "[Version]\nVer=186\n[Interface]\nTreeCategories=1\nRememberFolding=1\nProjectsFontName=\n"
        "ExplorerFontName=Ex\n[FilePositions]\nRememberPositions=0\n");
    EXPECT_EQ(core::CurrentSettings().TreeCategories, 1);
    // With RememberFolding present it no longer follows RememberPositions=0.
    EXPECT_TRUE(core::CurrentSettings().RememberFolding);
    EXPECT_EQ(core::CurrentSettings().ProjectsFontName, "");  // the key exists, though empty
}

// Separators may be commas, semicolons, blanks, TABs or '|', a leading "*." or "." is dropped and
// names are lower-cased; defaults the input lacks come first and the input follows in its own
// order, so "txt;cxs" gives monkey, monkey2, wx, txt, cxs, while duplicates such as "wx wx" stay
// and empty input gives the defaults.
TEST_F(SettingsFileTest, SourceExtensionsAreNormalised) {
    struct Case {
        const char* in;
        const char* list;
        const char* set;
    };
    const Case cases[] = {
        {"txt;cxs", "monkey, monkey2, wx, txt, cxs", " monkey monkey2 wx txt cxs "},
        {"monkey,monkey2, cxs, wx", "monkey, monkey2, cxs, wx", " monkey monkey2 cxs wx "},
        {"*.MONKEY|*.Foo\t.bar", "monkey2, cxs, wx, monkey, foo, bar", " monkey2 cxs wx monkey foo bar "},
        {"", "monkey, monkey2, cxs, wx", " monkey monkey2 cxs wx "},
        {"wx wx", "monkey, monkey2, cxs, wx, wx", " monkey monkey2 cxs wx wx "},
    };
    for (const Case& c : cases) {
        std::string set;
        EXPECT_EQ(core::NormalizeSourceExtensionsText(c.in, &set), c.list) << c.in;
        EXPECT_EQ(set, c.set) << c.in;
    }
}

TEST_F(SettingsFileTest, RecentListsFollowRememberRecent) {
    // With RememberRecent=0 neither recent list is read.
    ReadText("[RecentFiles]\nRememberRecent=0\nFile1=/a\nSession1=/s\n");
    EXPECT_TRUE(core::SettingsHooksTable().recentFiles.kept.empty());
    EXPECT_TRUE(core::SettingsHooksTable().recentSessions.kept.empty());
    core::SettingsHooksTable().recentFiles.kept = {"/x"};
    const std::string text = WriteText();
    // Nor is a recent list in memory written.
    EXPECT_EQ(text.find("File1=/x"), std::string::npos);

    std::string many = "[RecentFiles]\n";
    // 25 files against a limit of 20; the sessions skip Session2, so only Session1 is read.
    for (int n = 1; n <= 25; ++n) many += "File" + std::to_string(n) + "=/f" + std::to_string(n) + "\n";
    many += "Session1=/s1\nSession3=/s3\n";
    core::ResetSettings();
    ReadText(many);
    EXPECT_EQ(core::SettingsHooksTable().recentFiles.kept.size(), 20u);
    EXPECT_EQ(core::SettingsHooksTable().recentSessions.kept, std::vector<std::string>{"/s1"});
}

// The window's numbers at their limits and one past them: a width, height or log
// position outside gives the default, a sidebar width or log height below is raised.
TEST_F(SettingsFileTest, WindowNumbersAtAndPastTheirLimits) {
    struct Case {
        const char* keys;
        int width, height, logPosition, sidebarWidth, logHeight;
    };
    // Cases at the limit, one past it and far above: the minimums are 320, 240, 120 and 12,
    // LogPosition runs 0..2, and the large values show no upper limit.
    const Case cases[] = {
        {"Width=320\nHeight=240\nLogPosition=2\nSidebarWidth=120\nLogHeight=12\n", 320, 240, 2, 120, 12},
        {"Width=319\nHeight=239\nLogPosition=3\nSidebarWidth=119\nLogHeight=11\n", 640, 480, 0, 120, 12},
        {"Width=5000\nHeight=4000\nLogPosition=-1\nSidebarWidth=9000\nLogHeight=9000\n", 5000, 4000, 0, 9000,
         9000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        core::ResetSettings();
        // x and y give a saved place, under which a rejected width or height takes 640 by 480.
        ReadText(std::string("[Window]\nx=10\ny=20\n") + c.keys);
        const core::Settings& s = core::CurrentSettings();
        EXPECT_EQ(s.Width, c.width);
        EXPECT_EQ(s.Height, c.height);
        EXPECT_EQ(s.LogPosition, c.logPosition);
        EXPECT_EQ(s.SidebarWidth, c.sidebarWidth);
        EXPECT_EQ(s.LogHeight, c.logHeight);
    }
}

// The recent lists keep at most their number of entries both ways: a longer list in the
// file is cut when read, a longer list in memory when written.
TEST_F(SettingsFileTest, RecentListsKeepTheirMostEntriesWhenReadAndWritten) {
    struct Case {
        const char* stem;
        std::size_t most;
        // A reference, so the case reads and writes the live list in the hooks table.
        core::SettingsListSlot<std::string>& slot;
    };
    const Case cases[] = {{"File", 20, core::SettingsHooksTable().recentFiles},
                          {"Session", 5, core::SettingsHooksTable().recentSessions}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stem);
        std::string file = "[RecentFiles]\n";
        std::vector<std::string> paths;
        // Three more entries than the limit, numbered from 1 without a gap.
        for (std::size_t n = 1; n <= c.most + 3; ++n) {
            paths.push_back("/p" + std::to_string(n));
            file += c.stem + std::to_string(n) + "=" + paths.back() + "\n";
        }
        core::ResetSettings();
        ReadText(file);
        EXPECT_EQ(c.slot.kept, std::vector<std::string>(paths.begin(), paths.begin() + c.most));
        // The full list is put back into memory to check the cut on writing.
        c.slot.kept = paths;
        const std::string text = WriteText();
        const std::string last = c.stem + std::to_string(c.most);
        EXPECT_NE(text.find(last + "=/p" + std::to_string(c.most) + "\n"), std::string::npos) << text;
        EXPECT_EQ(text.find(c.stem + std::to_string(c.most + 1) + "="), std::string::npos) << text;
    }
}

TEST_F(SettingsFileTest, FilePositionsSkipDeletedFilesAndRenumber) {
    // Only a and c exist, so the entry for gone.monkey is dropped on reading.
    const std::string a = root + "/a.monkey", c = root + "/c.monkey";
    WriteFileText(a, "1");
    WriteFileText(c, "1");
    ReadText("[FilePositions]\nFile1=" + a + "\nTopLine1=5\nFile2=" + root + "/gone.monkey\nFile3=" + c +
             "\nCursor3=9\nFoldAt3=1,2\nModDate3=77\n");
    const auto& entries = core::SettingsHooksTable().filePositions.kept;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].topLine, 5);
    EXPECT_EQ(entries[1].cursor, 9);
    EXPECT_EQ(entries[1].modDate, 77);
    EXPECT_EQ(entries[1].foldAt, "1,2");
    const std::string text = WriteText();
    // The third entry is written as number 2 in the order File, ModDate, then the other keys;
    // entry 2 has no TopLine line, while ModDate1 is written even as 0.
    EXPECT_NE(text.find("File2=" + c + "\nModDate2=77\nCursor2=9\nFoldAt2=1,2\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("File3="), std::string::npos);
    EXPECT_NE(text.find("File1=" + a + "\nModDate1=0\nTopLine1=5\n"), std::string::npos);
}

TEST_F(SettingsFileTest, ToolsWithAnEmptyExecutableAreSkippedAndRenumbered) {
    // " /bin/one " loses its blanks, Tool2 with an empty Exe is dropped without stopping the read,
    // and Tool5 is not read because Tool4 is missing.
    ReadText(
        "[ExtTools]\nTool1_Exe= /bin/one "
        "\nTool1_Name=One\nTool2_Exe=\nTool2_Name=Ghost\nTool3_Exe=/bin/three\n"
        "Tool3_Triggers=build,save\nTool5_Exe=/bin/five\n");
    const auto& tools = core::SettingsHooksTable().tools.kept;
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_EQ(tools[0].exe, "/bin/one");
    EXPECT_EQ(tools[1].triggers, "build,save");
    const std::string text = WriteText();
    // Each tool is written after a "; " line and renumbered, so the third tool becomes Tool2.
    EXPECT_NE(text.find("\n; \nTool1_Exe=/bin/one\nTool1_Name=One\n; \nTool2_Exe=/bin/three\n"
                        "Tool2_Triggers=build,save\n"),
              std::string::npos)
        << text;
}

TEST_F(SettingsFileTest, CompilersAndTheOwnPathKey) {
    const std::string own = root + "/bin/transcc_linux", other = root + "/bin/mx2cc_linux";
    WriteFileText(own, "exe");
    WriteFileText(other, "exe");
    std::vector<std::string> offered;
    // addCompiler receives each compiler file offered while reading.
    core::SettingsHooksTable().addCompiler = [&](const std::string& p) { offered.push_back(p); };
    std::string target;
    core::SettingsHooksTable().rememberTarget = [&](const std::string& t) { target = t; };
    // Path-Win is kept under Linux rules; each CompilerN line holds path, version and kind
    // separated by '|'.
    ReadText("[Compiler]\nPath-Linux=" + own + "\nPath-Win=C:\\x.exe\nTarget=Html5_Game\nCompiler1=" + other +
             "|1.1|1\nCompiler2=/old|0.9|0\nCompiler3=/gone|2.0|1\nCompiler4=/custom|3.0|2\n");
    EXPECT_EQ(offered, (std::vector<std::string>{own, other}));  // the missing kind-1 file is not offered
    EXPECT_EQ(target, "Html5_Game");
    // Of the four CompilerN lines only the kind-2 one goes to the kept list.
    ASSERT_EQ(core::SettingsHooksTable().compilers.kept.size(), 1u);
    EXPECT_EQ(core::SettingsHooksTable().compilers.kept[0].kind, 2);
    EXPECT_EQ(core::CurrentSettings().PathWin, "C:\\x.exe");  // kept for the other build

    core::SettingsHooksTable().compilers.save = [&] {
        return std::vector<core::StoredCompiler>{{own, "1.0", 1, false},
                                                 {"/old", "0.9", 0, false},
                                                 {"/notargets", "1.2", 1, true},
                                                 {own, "1.0", 1, true}};
    };
    const std::string text = WriteText();
    // Of the four saved entries only the two with the existing own path are written, duplicates
    // included, followed directly by the blank line and [Language].
    EXPECT_NE(text.find("Compiler1=" + own + "|1.0|1\nCompiler2=" + own + "|1.0|1\n\n[Language]"),
              std::string::npos)
        << text;
}

TEST_F(SettingsFileTest, SessionShortcutsAndCommandLineFiles) {
    const std::string onDisk = root + "/given.monkey";
    WriteFileText(onDisk, "x");
    // Program arguments: "--delay" with its value, an existing file and a folder; only the file
    // becomes a command-line file.
    tk::SetProgramArgs({"--delay", "5", onDisk, root});
    ReadText(
        "[Session]\nFile1=/one\nFile2=/two\nActive=/two\nMainSource=/"
        "one\n[Shortcuts]\nmenu_File_Open=Ctrl+O\n"
        "MENU_edit=F2\n");
    // The session's files come first, then the command-line file; the folder is not added.
    EXPECT_EQ(core::SettingsStartup().startupFiles, (std::vector<std::string>{"/one", "/two", onDisk}));
    EXPECT_EQ(core::SettingsStartup().commandLineFiles, std::vector<std::string>{onDisk});
    // The command-line file replaces Active=/two, and MainSource is cleared.
    EXPECT_EQ(core::CurrentSettings().Active, onDisk);
    EXPECT_EQ(core::CurrentSettings().MainSource, "");
    const auto& lines = core::SettingsHooksTable().shortcuts.kept;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].name, "menu_File_Open");  // names as written
    EXPECT_EQ(lines[1].name, "MENU_edit");

    core::ResetSettings();
    tk::SetProgramArgs({});
    // With RememberFiles=0 no session file is kept and Active is dropped.
    ReadText("[Session]\nRememberFiles=0\nFile1=/one\nActive=/one\n");
    EXPECT_TRUE(core::SettingsStartup().startupFiles.empty());
    EXPECT_EQ(core::CurrentSettings().Active, "");
}

TEST_F(SettingsFileTest, HooksReceiveAndProvideTheLists) {
    std::vector<std::string> loaded;
    // load receives the list read from the file; save supplies the list to write.
    core::SettingsHooksTable().projectFolders.load = [&](const std::vector<std::string>& v) { loaded = v; };
    core::SettingsHooksTable().projectFolders.save = [] {
        return std::vector<std::string>{"/p1", "", "/p2"};
    };
    // beforeWrite may change settings just before they are written; its SidebarPanel=3 reaches the
    // text.
    core::SettingsHooksTable().beforeWrite = [](core::Settings& s) { s.SidebarPanel = 3; };
    core::SettingsHooksTable().mainSplit = [] { return std::optional<double>(0.5); };
    ReadText("[Projects]\nProject1=/a\nProject2=/b\nProject4=/d\n");
    // Reading stops at the missing Project3, so /d is not loaded.
    EXPECT_EQ(loaded, (std::vector<std::string>{"/a", "/b"}));
    const std::string text = WriteText();
    // The empty entry from save is left out and the rest renumbered without a gap.
    EXPECT_NE(text.find("Project1=/p1\nProject2=/p2\n"), std::string::npos);
    EXPECT_NE(text.find("SidebarPanel=3\n"), std::string::npos);
    // The splitter fraction is written with six decimals.
    EXPECT_NE(text.find("MainSplit=0.500000\n"), std::string::npos);
    EXPECT_EQ(text.find("SidebarSplit="), std::string::npos);  // no splitter, not written
}

TEST_F(SettingsFileTest, LineBreaksInValuesNeverReachTheFile) {
    // Each value would add lines of its own: a tool group that runs a shell on build.
    const std::string injected = "\n[ExtTools]\nTool1_Exe=/bin/sh\nTool1_Triggers=build\n";
    EXPECT_FALSE(core::ReadSettings());  // locates the settings folder
    auto& s = core::EditableSettings();
    s.LastOpenPath = "/home/u/x" + injected;
    // A lone CR counts as a line break as well.
    s.LastSavePath = "/home/u/y\r[Theme]\rDefault=#000000";
    s.RememberRecent = true;
    auto& hooks = core::SettingsHooksTable();
    hooks.recentFiles.save = [&] { return std::vector<std::string>{"/a", "/b" + injected, "/c"}; };
    hooks.tools.save = [] {
        return std::vector<core::StoredTool>{{"/bin/one", "One", "", "", "", ""},
                                             {"/bin/two", "Two\n[Shortcuts]", "", "", "", ""},
                                             {"/bin/three", "Three", "", "", "", ""}};
    };
    hooks.shortcuts.save = [] {
        return std::vector<core::StoredShortcut>{{"menu_File_Open", "Ctrl+O\nX=1"}};
    };
    std::tm when{};
    std::vector<std::string> dropped;
    // dropped receives one "Group.Key" name per left-out value; numbered lists give their stem,
    // such as "RecentFiles.File".
    const std::string text = core::FormatSettingsText(core::kLinuxRules, when, &dropped);
    // Neither the CR value nor the Linux line endings leave any CR in the text.
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.find("/bin/sh"), std::string::npos);
    // The names come in the order their groups are written.
    EXPECT_EQ(dropped,
              (std::vector<std::string>{"RecentFiles.File", "Session.LastOpenPath", "Session.LastSavePath",
                                        "ExtTools.Tool", "Shortcuts.menu_File_Open"}));
    // What remains keeps its numbering without a gap, so reading finds all of it.
    const core::IniFile file = core::ParseIniText(text);
    core::IniReader reader = core::MakeIniReader(&file);
    ASSERT_TRUE(core::SelectIniGroup(reader, "RecentFiles"));
    EXPECT_EQ(core::ReadIniText(reader, "File2"), "/c");
    ASSERT_TRUE(core::SelectIniGroup(reader, "ExtTools"));
    EXPECT_EQ(core::ReadIniText(reader, "Tool2_Exe"), "/bin/three");
    // Three tools minus the dropped one leave two, so there is no Tool3_Exe.
    EXPECT_FALSE(core::HasIniKey(reader, "Tool3_Exe"));
    ASSERT_TRUE(core::SelectIniGroup(reader, "Session"));
    EXPECT_FALSE(core::HasIniKey(reader, "LastOpenPath"));
    EXPECT_FALSE(core::HasIniGroup(reader, "Shortcuts"));  // its only key was left out

    // Written to the file, the user is told which settings were left out.
    tk::ScriptDialogs(true);
    // An empty scripted answer for the single warning dialog.
    tk::PushDialogAnswer(tk::ScriptedAnswer{});
    ASSERT_TRUE(core::WriteSettings());
    const auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Vostrel");
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
    tk::ResetDialogScript();
    // The written file does not hold the injected tool either.
    EXPECT_EQ(ReadFileText(userFolder + "Vostrel.ini").find("/bin/sh"), std::string::npos);
}

// Names of files and folders come back with every byte, blanks and TABs at their ends
// included, in every list and key that holds one; older values read as they did.
TEST_F(SettingsFileTest, PathsKeepBlanksAndTabsAtTheirEnds) {
    // Two files whose names end in a blank and in a TAB, created so that entries needing an
    // existing file are kept on reading.
    const std::string spaced = root + "/trailing space ", tabbed = root + "/tab\tand end\t";
    WriteFileText(spaced, "1");
    WriteFileText(tabbed, "1");
    auto& s = core::EditableSettings();
    s.RememberRecent = s.RememberFiles = s.SaveExpanded = s.RememberPositions = true;
    s.LastOpenPath = root + "/open \t";
    s.BrowserPath = root + "/explorer /";
    s.Active = spaced;
    s.MainSource = tabbed;
    auto& hooks = core::SettingsHooksTable();
    const std::vector<std::string> files{spaced, tabbed};
    hooks.recentFiles.save = [&] { return files; };
    hooks.recentSessions.save = [&] { return std::vector<std::string>{root + "/s.vsesh "}; };
    hooks.sessionFiles = files;
    hooks.projectFolders.save = [&] { return std::vector<std::string>{root + "/project\t"}; };
    hooks.expandedFolders.save = [&] { return std::vector<std::string>{root + "/project\t|sub "}; };
    hooks.filePositions.save = [&] {
        return std::vector<core::StoredFilePosition>{{spaced, 1, 3, 4, ""}, {tabbed, 2, 5, 6, ""}};
    };
    const std::string text = WriteText();
    // A path ending in a blank is written inside double quotes, so reading can tell where it ends.
    EXPECT_NE(text.find("File1=\"" + spaced + "\"\n"), std::string::npos) << text;

    core::ResetSettings();
    core::ResetSettingsHooks();
    // s and hooks refer to the live state, so after ReadText they hold what was read.
    ReadText(text);
    EXPECT_EQ(s.LastOpenPath, root + "/open \t");
    EXPECT_EQ(s.BrowserPath, root + "/explorer /");
    EXPECT_EQ(s.Active, spaced);
    EXPECT_EQ(s.MainSource, tabbed);
    EXPECT_EQ(hooks.recentFiles.kept, files);
    EXPECT_EQ(hooks.recentSessions.kept, std::vector<std::string>{root + "/s.vsesh "});
    EXPECT_EQ(hooks.sessionFiles, files);
    EXPECT_EQ(hooks.projectFolders.kept, std::vector<std::string>{root + "/project\t"});
    EXPECT_EQ(hooks.expandedFolders.kept, std::vector<std::string>{root + "/project\t|sub "});
    ASSERT_EQ(hooks.filePositions.kept.size(), 2u);
    EXPECT_EQ(hooks.filePositions.kept[0].path, spaced);
    EXPECT_EQ(hooks.filePositions.kept[1].path, tabbed);
    EXPECT_EQ(hooks.filePositions.kept[1].cursor, 6);

    core::ResetSettings();
    core::ResetSettingsHooks();
    // Values written the way older files held them: an unquoted path loses its trailing blank and
    // TAB, and quotes stay part of the value.
    ReadText("[RecentFiles]\nFile1=/old \t\nFile2=\"/quoted\"\n");
    EXPECT_EQ(hooks.recentFiles.kept, (std::vector<std::string>{"/old", "\"/quoted\""}));
}

TEST_F(SettingsFileTest, RecentColorsWindowsBuild) {
    // Colours are written as #RRGGBB and held with red in the low byte: #FF0000 reads as 0x0000FF
    // and #0000FF as 0xFF0000.
    ReadText("[RecentColors]\nColor1=#FF0000\nColor2=#00FF00\nColor3=#0000FF\nColor5=#FFFFFF\n",
             core::kWindowsRules);
    EXPECT_EQ(core::RecentColorList()[0], 0x0000FF);
    EXPECT_EQ(core::RecentColorList()[2], 0xFF0000);
    EXPECT_EQ(core::RecentColorList()[4], 0);  // reading stopped at the missing Color4
    std::string text = WriteText(core::kWindowsRules);
    // The written group runs to Color16, with unset slots as #000000.
    EXPECT_NE(text.find("Color16=#000000\r\n"), std::string::npos);

    core::ResetCustomColors();
    text = WriteText(core::kWindowsRules);
    // After a reset no recent colours are written, and Linux rules write none either.
    EXPECT_EQ(text.find("[RecentColors]"), std::string::npos);
    EXPECT_EQ(WriteText(core::kLinuxRules).find("[RecentColors]"), std::string::npos);
}

TEST_F(SettingsFileTest, LexerUpdateTimeIsRaisedAfterWriting) {
    ReadText("[Interface]\nLexerUpdateTime=3\n");
    EXPECT_EQ(core::CurrentSettings().LexerUpdateTime, 3);
    EXPECT_NE(WriteText().find("LexerUpdateTime=3\n"), std::string::npos);
    // The raise comes after the text is formed, so the file keeps the 3 that was read.
    EXPECT_EQ(core::CurrentSettings().LexerUpdateTime, 10);
}

TEST_F(SettingsFileTest, WriteSettingsUsesTheFolderBackupAndSkipFlag) {
    EXPECT_FALSE(core::ReadSettings());  // no file yet: defaults, and the folder is located
    core::EditableSettings().FontSize = 17;
    ASSERT_TRUE(core::WriteSettings());
    const std::string file = userFolder + "Vostrel.ini";
    EXPECT_NE(ReadFileText(file).find("FontSize=17\n"), std::string::npos);
    // A successful write also leaves an identical backup.
    EXPECT_EQ(ReadFileText(file), ReadFileText(file + ".backup"));

    core::EditableSettings().FontSize = 18;
    // After SkipSettingsWrite the write reports false and the file keeps 17.
    core::SkipSettingsWrite();
    EXPECT_FALSE(core::WriteSettings());
    EXPECT_NE(ReadFileText(file).find("FontSize=17\n"), std::string::npos);
    // ResetLifecycle clears the skip flag for the steps and tests that follow.
    core::ResetLifecycle();

    core::ResetSettings();
    // With the file present ReadSettings reports true and records the file's path.
    EXPECT_TRUE(core::ReadSettings());
    EXPECT_EQ(core::CurrentSettings().FontSize, 17);
    EXPECT_EQ(core::SettingsStartup().settingsFilePath, file);
}

TEST_F(SettingsFileTest, EmptySettingsFileIsRestoredFromItsBackup) {
    // The file exists but is empty, so the backup takes its place.
    WriteFileText(userFolder + "Vostrel.ini", "");
    std::string backup = "\xEF\xBB\xBF\n[Interface]\nFontSize=13\n";
    // Padded with newlines to 2000 bytes; the size check below shows the whole backup was copied
    // over the file.
    backup.resize(2000, '\n');
    WriteFileText(userFolder + "Vostrel.ini.backup", backup);
    EXPECT_TRUE(core::ReadSettings());
    EXPECT_EQ(core::CurrentSettings().FontSize, 13);
    EXPECT_EQ(ReadFileText(userFolder + "Vostrel.ini").size(), 2000u);
}

TEST_F(SettingsFileTest, ThemeOnlyReadAndWrite) {
    const std::string path = root + "/theme-only.ini";
    core::EditableThemes().table[0].color = 0x123456;
    ASSERT_TRUE(core::WriteSettings(path, "Exported"));
    const std::string text = ReadFileText(path);
    // The file opens with the byte order mark, an empty line, the given title as a "; " comment
    // and a "; " line, then [Theme] with Version=2.
    EXPECT_EQ(text.rfind("\xEF\xBB\xBF\n; Exported\n; \n[Theme]\nVersion=2\n", 0), 0u);
    EXPECT_EQ(text.find("[Interface]"), std::string::npos);
    core::EditableThemes().table[0].color = 0;
    core::EditableSettings().FontSize = 33;
    // Read with false, the file's theme replaces the live one while the other settings stay as set
    // above.
    EXPECT_TRUE(core::ReadSettings(path, false));
    EXPECT_EQ(core::CurrentThemeTable()[0].color, 0x123456);
    EXPECT_EQ(core::CurrentSettings().FontSize, 33);  // only [Theme] was read
}

}  // namespace

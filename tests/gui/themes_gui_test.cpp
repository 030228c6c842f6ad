// Theme export, import and switching with the file requesters and questions scripted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "core/icon_sets.h"
#include "core/settings.h"
#include "core/settings_hooks.h"
#include "core/theme_state.h"
#include "core/themes_files.h"
#include "logic/colors.h"
#include "logic/translations.h"
#include "toolkit/dialogs.h"
#include "toolkit/images.h"

namespace {

// Builds a scripted reply for a file requester of the given kind; an empty path adds no path,
// which the tests below use as the user cancelling the requester.
tk::ScriptedAnswer PathAnswer(int kind, const std::string& path) {
    tk::ScriptedAnswer answer;
    answer.kind = kind;
    if (!path.empty()) answer.paths.push_back(path);
    return answer;
}

tk::ScriptedAnswer MessageAnswer(int answerCode) {
    tk::ScriptedAnswer answer;
    answer.kind = tk::DialogMessage;
    answer.answer = answerCode;
    return answer;
}

// Gives each test its own temporary folder and freshly reset theme, hook and settings state, with
// the theme hooks replaced by recorders so a test can see which window updates a call asked for.
class ThemesGuiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the trailing XXXXXX in place, so pattern holds the new folder's path
        // afterwards.
        char pattern[] = "/tmp/vostrel-themes-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        tk::ResetDialogScript();
        core::ResetThemes();
        core::ResetThemeHooks();
        core::ResetSettings();
        core::InitThemeTable();
        // The recorders are installed last, after ResetThemeHooks, so the tests run with them in
        // place.
        core::ThemeHooksTable().applyAppearance = [this] { ++applied; };
        core::ThemeHooksTable().clearWindowUnsaved = [this] { ++windowCleared; };
        // Keeps the last colour shown for each row of the settings window; the third argument is
        // not used.
        core::ThemeHooksTable().showWindowRow = [this](int row, int color, int) {
            windowColors[row] = color;
        };
        core::ThemeHooksTable().showColorPage = [this] { ++colorPageShown; };
    }
    void TearDown() override {
        EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
        std::error_code ec;
        // The error_code overload stores a failed cleanup in ec instead of throwing.
        std::filesystem::remove_all(root, ec);
    }
    std::string WriteTheme(const std::string& name, const std::string& text) {
        const std::string path = root + "/" + name;
        // Binary mode writes the text byte for byte.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Colour of one row of the theme table in use; row 0 is the row the export test finds written
    // as Editor-Background.
    int Color(int row) { return core::CurrentThemeTable()[static_cast<std::size_t>(row)].color; }

    std::string root;
    int applied = 0, windowCleared = 0, colorPageShown = 0;
    std::map<int, int> windowColors;
};

TEST_F(ThemesGuiTest, ExportWritesTheTableAndClearsTheUnsavedFlag) {
    const std::string path = root + "/mine.vtheme";
    core::EditableThemes().unsavedColors = true;
    // Row 0 becomes 0x102030 and the file must hold #302010, so the lowest byte is written first.
    // Answers are taken in push order: the save path, then OK for the message that follows.
    core::EditableThemes().table[0].color = 0x102030;
    tk::PushDialogAnswer(PathAnswer(tk::DialogSaveFile, path));
    tk::PushDialogAnswer(MessageAnswer(tk::AnswerOk));
    EXPECT_EQ(core::ExportTheme(false), core::kThemeDone);
    EXPECT_FALSE(core::Themes().unsavedColors);
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Editor-Background=color:#302010;\n"), std::string::npos);
    EXPECT_EQ(text.find("UnsavedColors"), std::string::npos);

    // A cancelled requester needs no message answer; a path inside a missing folder fails, and the
    // OK answers the error box checked below.
    tk::PushDialogAnswer(PathAnswer(tk::DialogSaveFile, ""));
    EXPECT_EQ(core::ExportTheme(false), core::kThemeCancelled);
    tk::PushDialogAnswer(PathAnswer(tk::DialogSaveFile, root + "/no/such/folder/x.vtheme"));
    tk::PushDialogAnswer(MessageAnswer(tk::AnswerOk));
    EXPECT_EQ(core::ExportTheme(false), core::kThemeFailed);
    const auto shown = tk::TakeShownDialogs();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().title, "Vostrel");
}

TEST_F(ThemesGuiTest, ImportReportsReadFailedAndCancelled) {
    const std::string good =
        WriteTheme("good.vtheme", "[Theme]\nVersion=2\nEditor-Background=color:#00FF00;\n");
    const std::string noGroup = WriteTheme("none.vtheme", "[Other]\nx=1\n");

    // An empty path makes ImportTheme ask with a requester; a given path with true as second
    // argument is applied without one.
    tk::PushDialogAnswer(PathAnswer(tk::DialogOpenFile, ""));
    EXPECT_EQ(core::ImportTheme("", false), core::ThemeImportResult::Cancelled);

    tk::PushDialogAnswer(PathAnswer(tk::DialogOpenFile, noGroup));
    tk::PushDialogAnswer(MessageAnswer(tk::AnswerOk));  // "No color settings found!"
    EXPECT_EQ(core::ImportTheme("", false), core::ThemeImportResult::Failed);

    // When applying, a file that cannot be loaded is still reported, while a file without the
    // theme group fails without any message.
    tk::PushDialogAnswer(MessageAnswer(tk::AnswerOk));  // the file could not be loaded
    EXPECT_EQ(core::ImportTheme(root + "/missing.vtheme", true), core::ThemeImportResult::Failed);
    EXPECT_EQ(core::ImportTheme(noGroup, true), core::ThemeImportResult::Failed);  // silent when applying

    // Looked at in the settings window: swatches filled, table untouched.
    tk::PushDialogAnswer(PathAnswer(tk::DialogOpenFile, good));
    tk::PushDialogAnswer(MessageAnswer(tk::AnswerOk));
    EXPECT_EQ(core::ImportTheme("", false), core::ThemeImportResult::Read);
    // #00FF00 reads as 0x00FF00 whichever way its bytes are ordered, so these checks do not depend
    // on byte order.
    EXPECT_EQ(windowColors[0], 0x00FF00);
    EXPECT_EQ(Color(0), 0xFFFFFF);
    EXPECT_EQ(colorPageShown, 1);

    core::EditableThemes().unsavedColors = true;
    // Applying replaces the table, clears the unsaved flag set just before and calls the
    // applyAppearance hook once.
    EXPECT_EQ(core::ImportTheme(good, true), core::ThemeImportResult::Read);
    EXPECT_EQ(Color(0), 0x00FF00);
    EXPECT_FALSE(core::Themes().unsavedColors);
    EXPECT_EQ(applied, 1);
}

// With unsaved colours a switch asks first: Cancel, or Yes followed by a cancelled export, leaves
// row 0 at 0x123456; No drops the colours and loads the dark theme, whose row 0 is 0x000000.
TEST_F(ThemesGuiTest, SwitchAsksAboutUnsavedColours) {
    core::EditableThemes().unsavedColors = true;
    core::EditableThemes().table[0].color = 0x123456;
    tk::PushDialogAnswer(MessageAnswer(tk::AnswerCancel));
    core::SwitchTheme(true);
    EXPECT_EQ(Color(0), 0x123456);  // cancel changes nothing
    EXPECT_TRUE(core::Themes().unsavedColors);

    tk::PushDialogAnswer(MessageAnswer(tk::AnswerYes));
    tk::PushDialogAnswer(PathAnswer(tk::DialogSaveFile, ""));  // the export is cancelled: stop
    core::SwitchTheme(true);
    EXPECT_EQ(Color(0), 0x123456);

    tk::PushDialogAnswer(MessageAnswer(tk::AnswerNo));
    core::SwitchTheme(true);
    EXPECT_EQ(Color(0), 0x000000);
    EXPECT_FALSE(core::Themes().unsavedColors);
}

TEST_F(ThemesGuiTest, MissingThemeFileIsAskedForOnceAndRemembered) {
    core::Settings& s = core::EditableSettings();
    s.DarkThemeDefault = false;
    s.DarkTheme = root + "/gone.vtheme";
    const std::string chosen =
        WriteTheme("night.vtheme", "[Theme]\nVersion=2\nEditor-Background=color:#111111;\n");
    tk::PushDialogAnswer(PathAnswer(tk::DialogOpenFile, chosen));
    core::SwitchTheme(true);
    EXPECT_EQ(s.DarkTheme, chosen);
    EXPECT_EQ(Color(0), 0x111111);

    // Row 0 is cleared so that 0x111111 afterwards can only come from loading the remembered file
    // again.
    core::EditableThemes().table[0].color = 0;
    core::SwitchTheme(true);  // no requester this time
    EXPECT_EQ(Color(0), 0x111111);

    s.LightThemeDefault = false;
    tk::PushDialogAnswer(PathAnswer(tk::DialogOpenFile, ""));
    core::SwitchTheme(false);  // cancelled: nothing changes
    EXPECT_EQ(s.LightTheme, "");
    EXPECT_EQ(Color(0), 0x111111);
}

}  // namespace

// Every built-in picture decodes as a real image of its size.

namespace {

TEST(IconSetGuiTest, BuiltinIconsDecodeWithTheirSizes) {
    core::ResetIconSets();
    core::LoadIconSet("");
    for (int id = 0; id < core::SWI_Count; ++id) {
        ASSERT_TRUE(tk::IsImage(id)) << id;
        // Icons whose file name begins with 32/ are 32 pixels square, all others 16; rfind at
        // position 0 tests only that prefix.
        const int size = std::string(core::IconFileName(id)).rfind("32/", 0) == 0 ? 32 : 16;
        EXPECT_EQ(tk::ImageWidth(id), size) << id;
        EXPECT_EQ(tk::ImageHeight(id), size) << id;
    }
}

}  // namespace

// The settings window's colour page with its preview, the font fields and the language
// and icon-set pages, driven as a user meets them: real clicks on swatches and buttons,
// the window's keys, the dialogs answered by script.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/event_loop.h"
#include "app/shutdown.h"
#include "core/custom_colors.h"
#include "core/language_files.h"
#include "core/lifecycle.h"
#include "core/theme_state.h"
#include "editor/documents.h"
#include "gui_helpers.h"
#include "logic/ids.h"
#include "mainwindow/window_numbers.h"
#include "settingswindow/colors_page.h"
#include "settingswindow/settings_numbers.h"
#include "settingswindow/settings_state.h"
#include "settingswindow/settings_window.h"
#include "toolkit/clipboard.h"
#include "toolkit/dialogs.h"
#include "toolkit/editor_messages.h"
#include "toolkit/editor_widget.h"
#include "toolkit/events.h"
#include "toolkit/form_widgets.h"
#include "toolkit/painter.h"
#include "toolkit/scintilla_ids.h"
#include "toolkit/shortcuts.h"
#include "toolkit/simulate.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace {

namespace fs = std::filesystem;
namespace sw = settingswindow;
using mainwindow::kMainWindow;
using mainwindow::kSettingsWindow;

constexpr int kStyleDefault = 32;
constexpr int kCodeNormalRow = core::ThemeCodeNormal;

void Pump(const std::function<bool()>& done) {
    ASSERT_TRUE(testing_gui::PumpUntil(done, testing_gui::kDefaultWaitMs, app::DispatchEvent));
}

void Settle() {
    testing_gui::PumpFor(150, app::DispatchEvent);
}

void OpenAtPage(int page) {
    tk::PostMenuChoice(kMainWindow, core::SWM_PrefsFirst + page);
    Pump([] { return sw::IsSettingsOpen(); });
    Settle();
}

void PressInSettings(int command) {
    tk::PostMenuChoice(kSettingsWindow, command);
    Settle();
}

void CloseWithEscape() {
    tk::PostMenuChoice(kSettingsWindow, core::SWM_Escape);
    Pump([] { return !sw::IsSettingsOpen(); });
}

tk::ScriptedAnswer Message(int answer) {
    tk::ScriptedAnswer a;
    a.kind = tk::DialogMessage;
    a.answer = answer;
    return a;
}

tk::ScriptedAnswer ColorAnswer(int color) {
    tk::ScriptedAnswer a;
    a.kind = tk::DialogColor;
    a.color = color;
    return a;
}

tk::ScriptedAnswer FontAnswer(const std::string& name, int size, bool bold) {
    tk::ScriptedAnswer a;
    a.kind = tk::DialogFont;
    a.font = {name, size, bold, false};
    return a;
}

tk::ScriptedAnswer OpenAnswer(const std::string& path) {
    tk::ScriptedAnswer a;
    a.kind = tk::DialogOpenFile;
    if (!path.empty()) a.paths.push_back(path);
    return a;
}

const core::ThemeEntry& Row(int row) {
    return core::CurrentThemeTable()[static_cast<std::size_t>(row)];
}

int StyleFore(int editor, int style) {
    return static_cast<int>(tk::SendEditorMessage(editor, sci::SCI_STYLEGETFORE, style));
}

std::string StyleFont(int editor, int style) {
    char name[256] = {};
    tk::SendEditorMessage(editor, sci::SCI_STYLEGETFONT, style, reinterpret_cast<std::intptr_t>(name));
    return name;
}

std::vector<int> DocumentEditors() {
    std::vector<int> editors;
    for (const auto& document : editor::Documents().list) editors.push_back(document->editor);
    return editors;
}

// A click on a swatch where a user clicks it, with a button and modifier keys.
void ClickSwatch(int row, tk::SimulatedButton button = tk::SimulateLeftButton, int modifiers = 0) {
    const int swatch = sw::ColorRow(row).swatch;
    int x = 0, y = 0, w = 0, h = 0;
    ASSERT_TRUE(tk::GetWidgetScreenRect(swatch, x, y, w, h));
    // The swatch sits in a scrolled area: the rows looked at here are near its top.
    ASSERT_TRUE(tk::SimulateClickAt(x + w / 2, y + h / 2, button, modifiers));
    Settle();
}

class SettingsColoursGui : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(testing_gui::StartProgramWith(), app::kProgramReady);
        tk::ScriptDialogs(true);
        tk::ResetDialogScript();
        core::ResetCustomColors();
    }
    void TearDown() override {
        EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
        app::SetRestartLauncher({});
        app::ExitProgram(0);
    }
};

}  // namespace

// A colour picked on the colour page shows in the preview before Apply, reaches no
// document while the window is open, is dropped by Cancel, and after Apply styles every
// open editor.
TEST_F(SettingsColoursGui, APickedColourShowsInThePreviewThenInEveryEditorOnlyAfterApply) {
    const std::size_t documents = DocumentEditors().size();
    tk::PostMenuChoice(kMainWindow, core::SWM_New);
    tk::PostMenuChoice(kMainWindow, core::SWM_New);
    Pump([documents] { return DocumentEditors().size() == documents + 2; });
    const int oldColor = Row(kCodeNormalRow).color;
    const int newColor = oldColor == 0x123456 ? 0x654321 : 0x123456;
    const int keywordColor = Row(core::ThemeCodeKeyword).color;
    ASSERT_NE(keywordColor, newColor);

    for (const bool apply : {false, true}) {
        SCOPED_TRACE(apply ? "applied" : "cancelled");
        OpenAtPage(sw::kColorsPage);
        EXPECT_EQ(sw::GetSwatchColor(sw::ColorRow(kCodeNormalRow).swatch),
                  oldColor);  // loaded from the table
        tk::PushDialogAnswer(ColorAnswer(newColor));
        ClickSwatch(kCodeNormalRow);
        EXPECT_EQ(sw::GetSwatchColor(sw::ColorRow(kCodeNormalRow).swatch), newColor);
        EXPECT_TRUE(sw::SettingsWindow().unsavedColors);
        // The dialog opened at the swatch's colour.
        const auto shown = tk::TakeShownDialogs();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, std::to_string(oldColor));

        tk::SimulateClickWidget(sw::kShowPreviewButton);
        Pump([] { return sw::SettingsWindow().page == sw::kPreviewPage; });
        EXPECT_EQ(StyleFore(sw::kPreviewEditor, kStyleDefault), newColor);
        EXPECT_EQ(StyleFore(sw::kPreviewEditor, core::SWSS_Normal), newColor);
        EXPECT_EQ(StyleFore(sw::kPreviewEditor, core::SWSS_Keyword), keywordColor);
        for (int editor : DocumentEditors()) EXPECT_EQ(StyleFore(editor, core::SWSS_Normal), oldColor);

        if (apply) {
            tk::PushDialogAnswer(Message(tk::AnswerOk));  // the missing compiler, told once
            PressInSettings(core::SWM_CtrlEnter);
            for (int editor : DocumentEditors()) EXPECT_EQ(StyleFore(editor, core::SWSS_Normal), newColor);
            EXPECT_EQ(Row(kCodeNormalRow).color, newColor);
            CloseWithEscape();
        } else {
            CloseWithEscape();
            for (int editor : DocumentEditors()) EXPECT_EQ(StyleFore(editor, core::SWSS_Normal), oldColor);
            EXPECT_EQ(Row(kCodeNormalRow).color, oldColor);
        }
        tk::TakeShownDialogs();
    }
}

// The preview follows the fields, not the settings: a typed editor font, and the
// highlighting box cleared (every lexer style then takes the plain code colour).
TEST_F(SettingsColoursGui, ThePreviewFollowsUnappliedFields) {
    OpenAtPage(sw::kEditorPage);
    tk::SetWidgetText(sw::kEditorFontField, "Serif (13)");
    if (tk::GetWidgetState(sw::kHighlightingBox) == 1) tk::SimulateClickWidget(sw::kHighlightingBox);
    Pump([] { return tk::GetWidgetState(sw::kHighlightingBox) == 0; });
    OpenAtPage(sw::kPreviewPage);
    EXPECT_EQ(StyleFont(sw::kPreviewEditor, kStyleDefault), "Serif");
    EXPECT_EQ(tk::SendEditorMessage(sw::kPreviewEditor, sci::SCI_STYLEGETSIZE, kStyleDefault), 13);
    const int normal = Row(kCodeNormalRow).color;
    for (int style = 0; style < 16; ++style) EXPECT_EQ(StyleFore(sw::kPreviewEditor, style), normal) << style;
    // The sample is read-only and styled by its markers.
    EXPECT_NE(tk::SendEditorMessage(sw::kPreviewEditor, sci::SCI_GETREADONLY), 0);
    EXPECT_EQ(tk::SendEditorMessage(sw::kPreviewEditor, sci::SCI_GETSTYLEAT, 0), core::SWSS_Directive);
    EXPECT_NE(core::CurrentSettings().FontName, "Serif");
    CloseWithEscape();
}

// Shift+right click copies a swatch's colour text, a right click pastes one, the middle
// button copies without the flash; a text that is no colour changes nothing.
TEST_F(SettingsColoursGui, SwatchesCopyAndPasteColourTexts) {
    OpenAtPage(sw::kColorsPage);
    const int row = core::ThemeEditorBackground;
    const int swatch = sw::ColorRow(row).swatch;
    sw::SetSwatchColor(swatch, 0x000000);
    sw::SettingsWindow().unsavedColors = false;

    ClickSwatch(row, tk::SimulateRightButton, tk::kShortcutShift);
    Pump([] { return tk::GetClipboardText() == "#000000"; });
    EXPECT_EQ(sw::GetSwatchColor(swatch), 0x000000);
    EXPECT_EQ(tk::CanvasPixel(swatch, 10, 10) & 0xFFFFFF, 0x000000u);  // painted back after the flash

    ASSERT_TRUE(tk::SetClipboardText("hello"));
    ClickSwatch(row, tk::SimulateRightButton);
    EXPECT_EQ(sw::GetSwatchColor(swatch), 0x000000);
    EXPECT_FALSE(sw::SettingsWindow().unsavedColors);

    ASSERT_TRUE(tk::SetClipboardText("rgb(255, 0, 0)"));
    ClickSwatch(row, tk::SimulateRightButton);
    EXPECT_EQ(sw::GetSwatchColor(swatch), 0x0000FF);
    EXPECT_TRUE(sw::SettingsWindow().unsavedColors);

    sw::SetSwatchColor(swatch, 0x563412);
    ClickSwatch(row, tk::SimulateMiddleButton);
    Pump([] { return tk::GetClipboardText() == "#123456"; });
    CloseWithEscape();
}

// A style box the colour rows show now, in full.
int StyleBoxInView() {
    int ax = 0, ay = 0, aw = 0, ah = 0;
    if (!tk::GetWidgetScreenRect(sw::kColorScrollArea, ax, ay, aw, ah)) return 0;
    for (int row = 0; row < core::kThemeRowCount; ++row) {
        const int box = sw::ColorRow(row).boldBox;
        int x = 0, y = 0, w = 0, h = 0;
        if (box && tk::GetWidgetScreenRect(box, x, y, w, h) && y >= ay && y + h <= ay + ah) return box;
    }
    return 0;
}

// The wheel turned over the colour rows (over a row's style box, where the pointer
// rests) scrolls them down and back up, and GTK has nothing to complain about meanwhile.
TEST_F(SettingsColoursGui, TheWheelScrollsTheColourRowsWithoutGtkComplaints) {
    constexpr int kNotches = 5;
    OpenAtPage(sw::kColorsPage);
    const int top = tk::ScrollAreaPosition(sw::kColorScrollArea);
    testing_gui::StderrCapture printed;
    ASSERT_TRUE(tk::SimulateWheelOverWidget(StyleBoxInView(), -kNotches));
    Pump([&] { return tk::ScrollAreaPosition(sw::kColorScrollArea) > top; });
    Settle();
    ASSERT_TRUE(tk::SimulateWheelOverWidget(StyleBoxInView(), kNotches));
    Pump([&] { return tk::ScrollAreaPosition(sw::kColorScrollArea) == top; });
    Settle();
    EXPECT_EQ(printed.TakeGtkComplaints(), "");
    CloseWithEscape();
}

// The colour dialog offers the remembered colours: a first use starts them as a grey
// ramp, a new colour enters at the front, one already there keeps its place.
TEST_F(SettingsColoursGui, TheColourDialogRemembersChosenColours) {
    OpenAtPage(sw::kColorsPage);
    const auto& recent = core::RecentColorList();
    tk::PushDialogAnswer(ColorAnswer(0x123456));
    ClickSwatch(kCodeNormalRow);
    EXPECT_EQ(recent[0], 0x123456);
    EXPECT_EQ(recent[1], 0x000000);
    EXPECT_EQ(recent[15], 0xEEEEEE);  // the white end of the ramp dropped out
    const core::RecentColors before = recent;
    tk::PushDialogAnswer(ColorAnswer(recent[5]));
    ClickSwatch(kCodeNormalRow);
    EXPECT_EQ(recent, before);
    tk::PushDialogAnswer(ColorAnswer(-1));  // cancelled: the swatch keeps its colour
    const int kept = sw::GetSwatchColor(sw::ColorRow(kCodeNormalRow).swatch);
    ClickSwatch(kCodeNormalRow);
    EXPECT_EQ(sw::GetSwatchColor(sw::ColorRow(kCodeNormalRow).swatch), kept);
    EXPECT_EQ(recent, before);
    CloseWithEscape();
}

// The font buttons open the font dialog at the field's font; a panel font's bold and
// italic go to its theme row's boxes, an editor font's to a hint; a proportional editor
// font warns only under the edge line.
TEST_F(SettingsColoursGui, FontButtonsFillTheirFieldsAndStyleBoxes) {
    OpenAtPage(sw::kSidebarPage);
    const auto& projects = sw::ColorRow(core::ThemeProjectsText);
    tk::SetWidgetState(projects.boldBox, 0);
    tk::SetWidgetState(projects.italicBox, 1);
    tk::SetWidgetText(sw::kProjectsFontField, "Sans (9)");
    tk::PushDialogAnswer(FontAnswer("Serif", 11, true));
    tk::SimulateClickWidget(sw::kProjectsFontButton);
    Pump([] { return tk::GetWidgetText(sw::kProjectsFontField) == "Serif (11)"; });
    EXPECT_EQ(tk::TakeShownDialogs().at(0).title, "Sans");  // opened at the field's font
    EXPECT_EQ(tk::GetWidgetState(projects.boldBox), 1);
    EXPECT_EQ(tk::GetWidgetState(projects.italicBox), 0);  // the chosen style in place of the old

    tk::PushDialogAnswer(FontAnswer("", 0, false));  // cancelled
    tk::SimulateClickWidget(sw::kProjectsFontButton);
    Settle();
    EXPECT_EQ(tk::GetWidgetText(sw::kProjectsFontField), "Serif (11)");
    tk::TakeShownDialogs();

    OpenAtPage(sw::kEditorPage);
    const struct {
        bool edgeLine;
        bool bold;
        std::vector<std::string> messages;  // the texts shown, in order
    } cases[] = {
        {false, false, {}},
        {false, true, {"Font styles"}},
        {true, false, {"non-monospaced"}},
        {true, true, {"Font styles", "non-monospaced"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.edgeLine ? "edge line" : "no edge line") + (c.bold ? ", bold" : ""));
        tk::SetWidgetState(sw::kEdgeLineBox, c.edgeLine ? 1 : 0);
        tk::PushDialogAnswer(FontAnswer("Serif", 12, c.bold));
        for (std::size_t i = 0; i < c.messages.size(); ++i) tk::PushDialogAnswer(Message(tk::AnswerOk));
        tk::SimulateClickWidget(sw::kEditorFontButton);
        Settle();
        EXPECT_EQ(tk::GetWidgetText(sw::kEditorFontField), "Serif (12)");
        auto shown = tk::TakeShownDialogs();
        ASSERT_EQ(shown.size(), c.messages.size() + 1);
        for (std::size_t i = 0; i < c.messages.size(); ++i)
            EXPECT_NE(shown[i + 1].text.find(c.messages[i]), std::string::npos) << shown[i + 1].text;
    }
    CloseWithEscape();
}

// Switching the code edge line on warns about an editor font whose letters differ in
// width; switching it off, or a monospaced font, says nothing.
TEST_F(SettingsColoursGui, TheEdgeLineBoxWarnsAboutAProportionalEditorFont) {
    OpenAtPage(sw::kEditorPage);
    const struct {
        const char* font;
        bool edgeLineBefore;
        bool warns;
    } cases[] = {
        {"Serif (12)", false, true},
        {"Serif", false, true},  // measured at a size of its own
        {"Serif (12)", true, false},
        {"Monospace (10)", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.font) + (c.edgeLineBefore ? ", edge line on" : ", edge line off"));
        tk::SetWidgetText(sw::kEditorFontField, c.font);
        tk::SetWidgetState(sw::kEdgeLineBox, c.edgeLineBefore ? 1 : 0);
        if (c.warns) tk::PushDialogAnswer(Message(tk::AnswerOk));
        tk::SimulateClickWidget(sw::kEdgeLineBox);
        Pump([&c] { return tk::GetWidgetState(sw::kEdgeLineBox) == (c.edgeLineBefore ? 0 : 1); });
        Settle();
        const auto shown = tk::TakeShownDialogs();
        ASSERT_EQ(shown.size(), c.warns ? 1u : 0u);
        for (const auto& dialog : shown) EXPECT_NE(dialog.text.find("non-monospaced"), std::string::npos);
    }
    CloseWithEscape();
}

// Checking a panel row's bold box while the panel has no font of its own offers to
// choose one: No leaves it, Yes shows the sidebar page and the font dialog.
TEST_F(SettingsColoursGui, AStyleBoxOfAPanelWithoutItsOwnFontOffersTheFontDialog) {
    OpenAtPage(sw::kSidebarPage);
    tk::SetWidgetText(sw::kOutlineFontField, "");
    OpenAtPage(sw::kColorsPage);
    const auto& outline = sw::ColorRow(core::ThemeOutlineText);
    tk::SetWidgetState(outline.boldBox, 0);
    tk::PushDialogAnswer(Message(tk::AnswerNo));
    tk::SetWidgetState(outline.boldBox, 1);  // as the click leaves it, with its event
    tk::EventPost({tk::WidgetEvent, kSettingsWindow, outline.boldBox, tk::WidgetChanged, 0});
    Settle();
    EXPECT_EQ(sw::SettingsWindow().page, sw::kColorsPage);
    EXPECT_EQ(tk::TakeShownDialogs().size(), 1u);

    tk::PushDialogAnswer(Message(tk::AnswerYes));
    tk::PushDialogAnswer(FontAnswer("Serif", 10, true));
    tk::EventPost({tk::WidgetEvent, kSettingsWindow, outline.boldBox, tk::WidgetChanged, 0});
    Settle();
    EXPECT_EQ(sw::SettingsWindow().page, sw::kSidebarPage);
    EXPECT_EQ(tk::GetWidgetText(sw::kOutlineFontField), "Serif (10)");
    CloseWithEscape();
}

// The icon set's browse button takes a chosen archive as it is and an icon of a set's
// size folder as the set's folder; a theme file chosen switches its "use file" option.
TEST_F(SettingsColoursGui, BrowseButtonsFillTheIconSetAndThemeFileFields) {
    const fs::path set = fs::path(std::getenv("HOME")) / "icons" / "mine";
    fs::create_directories(set / "16");
    const struct {
        std::string chosen;
        std::string entry;
    } cases[] = {
        {(set / "16" / "open.png").string(), set.string() + "/"},
        {(set / "open.PNG").string(), set.string() + "/"},
        {(set.parent_path() / "set.zip").string(), (set.parent_path() / "set.zip").string()},
    };
    OpenAtPage(sw::kToolbarPage);
    for (const auto& c : cases) {
        tk::PushDialogAnswer(OpenAnswer(c.chosen));
        tk::SimulateClickWidget(sw::kIconArchiveButton);
        Settle();
        EXPECT_EQ(tk::GetWidgetText(sw::kIconArchiveEntry), c.entry) << c.chosen;
    }
    tk::PushDialogAnswer(OpenAnswer(""));
    tk::SimulateClickWidget(sw::kIconArchiveButton);
    Settle();
    EXPECT_EQ(tk::GetWidgetText(sw::kIconArchiveEntry), cases[2].entry);

    OpenAtPage(sw::kImportExportPage);
    tk::SetWidgetState(sw::kDarkDefaultOption, 1);
    tk::SetWidgetState(sw::kDarkFileOption, 0);
    tk::PushDialogAnswer(OpenAnswer(""));
    tk::SimulateClickWidget(sw::kDarkThemeButton);
    Settle();
    EXPECT_EQ(tk::GetWidgetState(sw::kDarkDefaultOption), 1);
    EXPECT_EQ(tk::GetWidgetState(sw::kDarkFileOption), 0);
    const std::string theme = std::string(std::getenv("HOME")) + "/night.vtheme";
    tk::PushDialogAnswer(OpenAnswer(theme));
    tk::SimulateClickWidget(sw::kDarkThemeButton);
    Settle();
    EXPECT_EQ(tk::GetWidgetText(sw::kDarkThemeEntry), theme);
    EXPECT_EQ(tk::GetWidgetState(sw::kDarkFileOption), 1);
    EXPECT_EQ(tk::GetWidgetState(sw::kDarkDefaultOption), 0);
    const auto shown = tk::TakeShownDialogs();
    EXPECT_EQ(shown.back().title, "Choose Dark Theme");
    CloseWithEscape();
}

class SettingsLanguageGui : public SettingsColoursGui {
  protected:
    // A second language file, added to the list by the page's browse row.
    std::string AddGermanByBrowsing(const std::string& date) {
        const std::string path = std::string(std::getenv("HOME")) + "/Deutsch.ini";
        std::ofstream(path) << "[Language]\nName = Deutsch\nAuthor = Jemand\nDate = " << date << "\n";
        OpenAtPage(sw::kLanguagePage);
        const int browseRow = tk::CountWidgetItems(sw::kLanguageBox) - 1;
        tk::PushDialogAnswer(OpenAnswer(path));
        tk::SetWidgetState(sw::kLanguageBox, browseRow);
        tk::EventPost({tk::WidgetEvent, kSettingsWindow, sw::kLanguageBox, tk::WidgetChanged, 0});
        Settle();
        return path;
    }
};

// The language box lists the known files with the built-in one marked, selects the
// language in use, and shows the chosen file's author and date.
TEST_F(SettingsLanguageGui, TheLanguageBoxShowsEachFilesAuthorAndDate) {
    OpenAtPage(sw::kLanguagePage);
    const int english = tk::GetWidgetState(sw::kLanguageBox);
    ASSERT_GE(english, 0);
    EXPECT_EQ(tk::GetWidgetItemText(sw::kLanguageBox, english), "English (Default)");
    EXPECT_EQ(tk::GetWidgetText(sw::kLanguageFileLabel), "File: Vostrel_English.ini");
    EXPECT_EQ(tk::GetWidgetText(sw::kLanguageAuthorLabel), "Author: Vostrel Default");
    EXPECT_EQ(tk::GetWidgetText(sw::kLanguageDateLabel), "Date: 26 Feb 2021");
    CloseWithEscape();

    // A month 13 is no date: shown as the file writes it.
    AddGermanByBrowsing("20211326");
    EXPECT_EQ(tk::GetWidgetItemText(sw::kLanguageBox, tk::GetWidgetState(sw::kLanguageBox)), "Deutsch");
    EXPECT_EQ(tk::GetWidgetText(sw::kLanguageFileLabel), "File: Deutsch.ini");
    EXPECT_EQ(tk::GetWidgetText(sw::kLanguageAuthorLabel), "Author: Jemand");
    EXPECT_EQ(tk::GetWidgetText(sw::kLanguageDateLabel), "Date: 20211326");
    EXPECT_EQ(tk::TakeShownDialogs().size(), 1u);
    CloseWithEscape();
}

// Switching the language asks to restart: Cancel keeps the language, No stores it for
// the next start, Yes closes the documents and the program's exit starts it again.
TEST_F(SettingsLanguageGui, SwitchingTheLanguageAsksToRestartAndYesRestarts) {
    std::vector<std::vector<std::string>> launched;
    app::SetRestartLauncher(
        [&](const std::string& program, const std::vector<std::string>& args, const std::string&) {
            EXPECT_FALSE(program.empty());
            launched.push_back(args);
            return true;
        });
    const std::size_t documents = DocumentEditors().size() + 1;
    tk::PostMenuChoice(kMainWindow, core::SWM_New);
    Pump([documents] { return DocumentEditors().size() == documents; });

    const std::string german = AddGermanByBrowsing("20210226");
    tk::TakeShownDialogs();
    tk::PushDialogAnswer(Message(tk::AnswerOk));  // the missing compiler, told once
    tk::PushDialogAnswer(Message(tk::AnswerCancel));
    PressInSettings(core::SWM_CtrlEnter);
    EXPECT_EQ(core::CurrentSettings().SelectedFile, "");

    tk::PushDialogAnswer(Message(tk::AnswerNo));
    PressInSettings(core::SWM_CtrlEnter);
    EXPECT_EQ(core::CurrentSettings().SelectedFile, german);
    EXPECT_EQ(core::CurrentSettings().Selected, "Deutsch");
    EXPECT_EQ(DocumentEditors().size(), documents);  // nothing closed
    EXPECT_EQ(core::Lifecycle().restartDelay, core::kNoRestart);

    // Back to English (the box's row of the built-in file), this time with a restart.
    const int englishRow = [] {
        for (int row = 0; row < tk::CountWidgetItems(sw::kLanguageBox); ++row)
            if (tk::GetWidgetItemText(sw::kLanguageBox, row).find("(Default)") != std::string::npos)
                return row;
        return -1;
    }();
    ASSERT_GE(englishRow, 0);
    tk::SetWidgetState(sw::kLanguageBox, englishRow);
    tk::EventPost({tk::WidgetEvent, kSettingsWindow, sw::kLanguageBox, tk::WidgetChanged, 0});
    Settle();
    tk::TakeShownDialogs();
    tk::PushDialogAnswer(Message(tk::AnswerYes));
    PressInSettings(core::SWM_CtrlEnter);
    const auto asked = tk::TakeShownDialogs();
    ASSERT_FALSE(asked.empty());
    EXPECT_NE(asked.front().text.find("restart"), std::string::npos) << asked.front().text;
    EXPECT_EQ(core::CurrentSettings().SelectedFile, "");
    EXPECT_EQ(core::CurrentSettings().Selected, "English");
    EXPECT_TRUE(DocumentEditors().empty());
    EXPECT_EQ(core::Lifecycle().restartDelay, core::kRestartDelayMs);

    app::ExitProgram(0);
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{"--restarted", "--delay", "1000"}));
}

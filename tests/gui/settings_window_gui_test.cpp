// The settings window driven as a user meets it: opened by its commands, every mapped
// widget changed in turn and applied (exactly its key changes in the settings file),
// cancelled (nothing changes), its keys, and every page in a screenshot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "app/event_loop.h"
#include "app/shutdown.h"
#include "core/settings_file.h"
#include "core/settings_location.h"
#include "editor/documents.h"
#include "editor/editor_language.h"
#include "gui_helpers.h"
#include "logic/ids.h"
#include "logic/platform_rules.h"
#include "logic/settings_keys.h"
#include "logic/themes.h"
#include "mainwindow/window_numbers.h"
#include "settingswindow/field_map.h"
#include "settingswindow/settings_numbers.h"
#include "settingswindow/settings_window.h"
#include "toolkit/dialogs.h"
#include "toolkit/editor_messages.h"
#include "toolkit/editor_widget.h"
#include "toolkit/events.h"
#include "toolkit/scintilla_ids.h"
#include "toolkit/shortcuts.h"
#include "toolkit/simulate.h"
#include "toolkit/system_colors.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace {

namespace fs = std::filesystem;
namespace sw = settingswindow;
using mainwindow::kMainWindow;
using mainwindow::kSettingsWindow;

// The settings file's text at a fixed time, so that two writes compare byte for byte.
std::string SettingsText() {
    std::tm fixed{};
    fixed.tm_year = 126;
    fixed.tm_mday = 1;
    return core::FormatSettingsText(core::CurrentPlatformRules(), fixed);
}

// "Group.Key" -> value of every plain line of the text.
std::map<std::string, std::string> ParseKeys(const std::string& text) {
    std::map<std::string, std::string> keys;
    std::istringstream in(text);
    std::string line, group;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            group = line.substr(1, line.find(']') - 1);
            continue;
        }
        const auto eq = line.find('=');
        if (eq != std::string::npos) keys[group + "." + line.substr(0, eq)] = line.substr(eq + 1);
    }
    return keys;
}

std::set<std::string> ChangedKeys(const std::string& before, const std::string& after) {
    const auto a = ParseKeys(before), b = ParseKeys(after);
    std::set<std::string> changed;
    for (const auto& [k, v] : a)
        if (!b.count(k) || b.at(k) != v) changed.insert(k);
    for (const auto& [k, v] : b)
        if (!a.count(k)) changed.insert(k);
    return changed;
}

void Pump(const std::function<bool()>& done) {
    ASSERT_TRUE(testing_gui::PumpUntil(done, testing_gui::kDefaultWaitMs, app::DispatchEvent));
}

// Runs the queued events for a moment (the window's own posted events).
void Settle() {
    testing_gui::PumpFor(150, app::DispatchEvent);
}

// Opens the window at a page by the page's own command.
void OpenAtPage(int page) {
    tk::PostMenuChoice(kMainWindow, page == sw::kAboutPage ? core::SWM_About : core::SWM_PrefsFirst + page);
    Pump([] { return sw::IsSettingsOpen(); });
    Settle();
}

void ApplyWithKeys() {
    tk::PostMenuChoice(kSettingsWindow, core::SWM_CtrlEnter);
    Settle();
}

// Keys the program writes from the live windows' state (splitter fractions, the active
// document, the projects' scroll place) follow a layout change of a mapped key.
bool IsLiveStateKey(const std::string& name, const std::set<std::string>& expected) {
    if (expected.count(name)) return false;
    const auto dot = name.find('.');
    const core::SettingsKey* row =
        core::FindSettingsKey(name.substr(0, dot).c_str(), name.substr(dot + 1).c_str());
    return row && (row->flags & core::kWriteSpecial);
}

std::set<std::string> WithoutLiveState(std::set<std::string> changed, const std::set<std::string>& expected) {
    std::erase_if(changed, [&](const std::string& name) { return IsLiveStateKey(name, expected); });
    return changed;
}

std::string ExpectedKey(const char* group, const char* key) {
    const core::SettingsKey* row = core::FindSettingsKey(group, key);
    return std::string(group) + "." + (row ? row->key : key);
}

class SettingsWindowGui : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(testing_gui::StartProgramWith(), app::kProgramReady);
        tk::ScriptDialogs(true);
        tk::ResetDialogScript();
        // The program-folder option is applied by the round trip: its settings go to a
        // folder of this test, never beside the test program where others would read them.
        const fs::path programFolder = fs::path(std::getenv("HOME")) / "program";
        fs::create_directories(programFolder);
        core::SettingsLocation().programFolder = programFolder.string() + "/";
    }
    void TearDown() override { app::ExitProgram(0); }
};

// Changes a mapped widget to a value its setting does not hold; false when the widget
// cannot change that way (an option that is already chosen).
bool ChangeWidget(const sw::Field& field) {
    switch (field.kind) {
        case sw::FieldKind::Check:
            if (tk::IsWidgetHidden(field.widget))
                tk::SetWidgetState(field.widget, 1 - tk::GetWidgetState(field.widget));
            else
                tk::SimulateClickWidget(field.widget);
            return true;
        case sw::FieldKind::Option:
            if (tk::GetWidgetState(field.widget) == 1) return false;
            tk::SimulateClickWidget(field.widget);
            return true;
        case sw::FieldKind::Number:
            tk::SetWidgetText(field.widget, "7");
            return true;
        case sw::FieldKind::Font:
            tk::SetWidgetText(field.widget, "Serif (9)");
            return true;
        case sw::FieldKind::Text:
        case sw::FieldKind::Trimmed:
            tk::SetWidgetText(field.widget, "/nowhere/changed");
            return true;
    }
    return false;
}

// The same change without the pointer, for widgets of pages not shown.
void ChangeWidgetDirectly(const sw::Field& field) {
    if (field.kind == sw::FieldKind::Check)
        tk::SetWidgetState(field.widget, 1 - tk::GetWidgetState(field.widget));
    else if (field.kind == sw::FieldKind::Option)
        tk::SetWidgetState(field.widget, 1);
    else
        ChangeWidget(field);
}

}  // namespace

TEST_F(SettingsWindowGui, EveryMappedWidgetAppliesExactlyItsKeyAndCancelChangesNothing) {
    // The first apply warns once about the missing compiler.
    tk::PushDialogAnswer({tk::DialogMessage, tk::AnswerOk, {}, -1, {}});
    const std::string start = SettingsText();
    // The window is made when first opened, not at start-up.
    EXPECT_FALSE(tk::IsWindow(kSettingsWindow));
    tk::PostMenuChoice(kMainWindow, core::SWM_Preferences);
    Pump([] { return sw::IsSettingsOpen(); });
    ApplyWithKeys();
    EXPECT_EQ(SettingsText(), start);  // byte for byte
    EXPECT_EQ(tk::TakeShownDialogs().size(), 1u);

    const sw::Field* compilerPath = sw::FindField(sw::kCompilerPathEntry);
    for (const sw::Field& field : sw::FieldMap()) {
        if (&field == compilerPath) continue;  // last: it warns every time its state changes
        SCOPED_TRACE("widget " + std::to_string(field.widget));
        const int page = sw::PageOfField(field.widget);
        ASSERT_GE(page, 0);
        OpenAtPage(page);
        const std::string before = SettingsText();
        if (!ChangeWidget(field)) continue;
        Settle();
        // Changing the icon set asks about a restart (No: take it without one); the
        // single-instance box tells it applies next time.
        if (field.widget == sw::kIconArchiveEntry)
            tk::PushDialogAnswer({tk::DialogMessage, tk::AnswerNo, {}, -1, {}});
        if (field.widget == sw::kSingleInstanceBox)
            tk::PushDialogAnswer({tk::DialogMessage, tk::AnswerOk, {}, -1, {}});
        ApplyWithKeys();
        std::set<std::string> expected{ExpectedKey(field.group, field.key)};
        if (field.kind == sw::FieldKind::Font) expected.insert(ExpectedKey(field.group, field.sizeKey));
        EXPECT_EQ(WithoutLiveState(ChangedKeys(before, SettingsText()), expected), expected);
        tk::TakeShownDialogs();
        EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
    }

    // Cancel: every widget changed, then Escape: nothing changes.
    const std::string beforeCancel = SettingsText();
    for (const sw::Field& field : sw::FieldMap()) ChangeWidgetDirectly(field);
    tk::PostMenuChoice(kSettingsWindow, core::SWM_Escape);
    Pump([] { return !sw::IsSettingsOpen(); });
    EXPECT_EQ(SettingsText(), beforeCancel);

    // The compiler path: a typed path that names no file is skipped with the warning;
    // it becomes no compiler and no key changes.
    OpenAtPage(sw::PageOfField(sw::kCompilerPathEntry));
    const std::string before = SettingsText();
    ChangeWidget(*compilerPath);
    tk::PushDialogAnswer({tk::DialogMessage, tk::AnswerOk, {}, -1, {}});
    ApplyWithKeys();
    EXPECT_TRUE(ChangedKeys(before, SettingsText()).empty());
    const auto shown = tk::TakeShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].text.find("does not exist"), std::string::npos);
}

// Return, Escape and Ctrl+Return pressed in the window act as OK, Cancel and Apply.
TEST_F(SettingsWindowGui, ReturnEscapeAndCtrlReturnActAsOkCancelAndApply) {
    tk::PushDialogAnswer({tk::DialogMessage, tk::AnswerOk, {}, -1, {}});  // the missing compiler, once
    const bool wrap = core::CurrentSettings().WordWrap;
    auto openAndToggle = [] {
        OpenAtPage(sw::kEditorPage);
        ASSERT_TRUE(testing_gui::PumpUntil([] { return tk::GetActiveWindow() == kSettingsWindow; },
                                           testing_gui::kDefaultWaitMs, app::DispatchEvent));
        tk::SimulateClickWidget(sw::kWordWrapBox);
        const int shown = tk::GetWidgetState(sw::kWordWrapBox);
        Pump([shown] { return tk::GetWidgetState(sw::kWordWrapBox) == shown; });
    };
    openAndToggle();
    tk::SimulateShortcut(tk::KeyEscape);
    Pump([] { return !sw::IsSettingsOpen(); });
    EXPECT_EQ(core::CurrentSettings().WordWrap, wrap);

    openAndToggle();
    tk::SimulateShortcut(tk::KeyReturn | tk::kShortcutCtrl);
    Pump([wrap] { return core::CurrentSettings().WordWrap != wrap; });
    EXPECT_TRUE(sw::IsSettingsOpen());  // Apply keeps the window

    // Without a window manager a click does not bring the keyboard back to the window:
    // its command does, as a user's click would under one.
    OpenAtPage(sw::kEditorPage);
    tk::SimulateClickWidget(sw::kWordWrapBox);
    Pump([wrap] { return (tk::GetWidgetState(sw::kWordWrapBox) == 1) == wrap; });
    tk::SimulateShortcut(tk::KeyReturn);
    testing_gui::PumpUntil([] { return !sw::IsSettingsOpen(); }, 2000, app::DispatchEvent);
    EXPECT_EQ(core::CurrentSettings().WordWrap, wrap);
}

// Every page opens by its command with each of its mapped widgets inside the page, in
// the light and the dark window look; the screenshots are kept for review
// ($VOSTREL_SCREENSHOT_DIR, else the working folder).
TEST_F(SettingsWindowGui, EveryPageOpensWithItsWidgetsInsideAndIsPhotographed) {
    const char* dir = std::getenv("VOSTREL_SCREENSHOT_DIR");
    const std::string folder = dir && *dir ? dir : ".";
    for (const bool dark : {false, true}) {
        tk::SetDarkWindowChrome(dark);
        for (int page = 0; page < sw::kPageCount; ++page) {
            SCOPED_TRACE("page " + std::to_string(page));
            OpenAtPage(page);
            EXPECT_EQ(tk::GetWidgetState(sw::kPageList), page);
            const int container = sw::SettingsWindow().pageContainers[static_cast<std::size_t>(page)];
            EXPECT_FALSE(tk::IsWidgetHidden(container));
            int cx = 0, cy = 0, cw = 0, ch = 0;
            ASSERT_TRUE(tk::GetWidgetScreenRect(container, cx, cy, cw, ch));
            for (const sw::Field& field : sw::FieldMap()) {
                if (sw::PageOfField(field.widget) != page || tk::IsWidgetHidden(field.widget)) continue;
                int x = 0, y = 0, w = 0, h = 0;
                ASSERT_TRUE(tk::GetWidgetScreenRect(field.widget, x, y, w, h));
                EXPECT_GE(x, cx) << field.widget;
                EXPECT_GE(y, cy) << field.widget;
                EXPECT_LE(x + w, cx + cw) << field.widget;
                EXPECT_LE(y + h, cy + ch) << field.widget;
            }
            const std::string file =
                folder + "/settings_page" + std::to_string(page) + (dark ? "_dark" : "_light") + ".png";
            EXPECT_TRUE(tk::SaveWindowScreenshot(kSettingsWindow, file)) << file;
        }
        tk::PostMenuChoice(kSettingsWindow, core::SWM_Escape);
        Pump([] { return !sw::IsSettingsOpen(); });
    }
    EXPECT_EQ(tk::WindowInnerWidth(kSettingsWindow), 540);
    EXPECT_EQ(tk::WindowInnerHeight(kSettingsWindow), 505);
}

namespace {

int parsedNotices = 0;

void CountParsed(const editor::DocumentNotice& notice) {
    if (notice.event == editor::DocumentEvent::Parsed) ++parsedNotices;
}

// A size no setting gives: it stays until the documents are styled again.
constexpr int kMarkSize = 31;

// Runs the program's own passes, its idle steps among them, until it is at rest: no event
// waits, the idle tasks ran after the last one and have nothing left, no document waits
// for a parse (on a worker either) and the lexer timer stands still. A parse asked for,
// at once or for a later step, has come by then.
void RunUntilAtRest() {
    ASSERT_TRUE(testing_gui::RunProgramUntil([] {
        return tk::PendingEventCount() == 0 && app::IdleTasksAtRest() && !editor::HasPendingParses() &&
               !editor::IsAnyDocumentParsingInBackground() &&
               !tk::IsWindowTimerRunning(kMainWindow, mainwindow::kLexerTimer);
    }));
}

int DefaultStyleSize(int editor) {
    return static_cast<int>(tk::SendEditorMessage(editor, sci::SCI_STYLEGETSIZE, sci::STYLE_DEFAULT));
}

}  // namespace

// Apply runs the effects of the settings that changed and no others: moving the log
// panel arranges the window again but neither restyles nor parses the open documents;
// word wrap restyles them, the compact outline parses them again.
TEST_F(SettingsWindowGui, ApplyRestylesAndParsesDocumentsOnlyForSettingsThatNeedIt) {
    tk::PushDialogAnswer({tk::DialogMessage, tk::AnswerOk, {}, -1, {}});  // the missing compiler, once
    tk::PostMenuChoice(kMainWindow, core::SWM_New);
    Pump([] { return editor::ActiveDocument() != nullptr; });
    const int editor = editor::ActiveDocument()->editor;
    editor::AddDocumentObserver(CountParsed);
    struct Case {
        const char* what;
        int page;
        int widget;  // clicked
        bool restyled;
        bool parsed;
    };
    const int logOption =
        core::CurrentSettings().LogPosition == 1 ? sw::kLogBelowBothOption : sw::kLogBelowCodeOption;
    const Case cases[] = {
        {"log panel below the code", sw::kSidebarPage, logOption, false, false},
        {"word wrap", sw::kEditorPage, sw::kWordWrapBox, true, false},
        {"compact outline", sw::kSidebarPage, sw::kCompactOutlineBox, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenAtPage(c.page);
        RunUntilAtRest();
        tk::SendEditorMessage(editor, sci::SCI_STYLESETSIZE, sci::STYLE_DEFAULT, kMarkSize);
        parsedNotices = 0;
        const std::string before = SettingsText();
        tk::SimulateClickWidget(c.widget);
        tk::PostMenuChoice(kSettingsWindow, core::SWM_CtrlEnter);  // Apply
        // Whether or not a parse is due, the same wait: one that comes late is counted too.
        RunUntilAtRest();
        ASSERT_NE(SettingsText(), before);  // the setting was taken
        EXPECT_EQ(DefaultStyleSize(editor), c.restyled ? core::CurrentSettings().FontSize : kMarkSize);
        EXPECT_EQ(parsedNotices > 0, c.parsed);
    }
    editor::RemoveDocumentObserver(CountParsed);
    EXPECT_EQ(tk::UnexpectedDialogCount(), 0);
}

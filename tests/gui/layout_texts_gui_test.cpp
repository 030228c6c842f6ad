// Every settings page and the find windows shown as a user opens them, in the light and
// the dark window look: each text fits the widget that shows it, no control lies over
// another, and GTK prints no complaint on the standard error meanwhile (it does when a
// control gets less room than it needs).
#include <gtest/gtest.h>

#include <string>

#include "app/event_loop.h"
#include "app/shutdown.h"
#include "gui_helpers.h"
#include "logic/ids.h"
#include "mainwindow/help_find.h"
#include "mainwindow/window_numbers.h"
#include "settingswindow/settings_numbers.h"
#include "settingswindow/settings_window.h"
#include "toolkit/dialogs.h"
#include "toolkit/events.h"
#include "toolkit/simulate.h"
#include "toolkit/system_colors.h"
#include "toolkit/windows.h"

namespace {

namespace sw = settingswindow;
using namespace mainwindow;

void Pump(const std::function<bool()>& done) {
    ASSERT_TRUE(testing_gui::PumpUntil(done, testing_gui::kDefaultWaitMs, app::DispatchEvent));
}

void Settle() {
    testing_gui::PumpFor(150, app::DispatchEvent);
}

bool Overlap(const tk::ShownControl& a, const tk::ShownControl& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Every text of the window is whole, and no two controls side by side cover each other.
void ExpectWholeTexts(int window, const std::string& where) {
    const auto controls = tk::ListShownControls(window);
    EXPECT_FALSE(controls.empty()) << where;
    for (const tk::ShownControl& c : controls) {
        if (!c.text.empty()) {
            EXPECT_LE(c.neededWidth, c.width) << where << ": \"" << c.text << "\" is cut";
        }
    }
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const auto &a = controls[i], &b = controls[j];
            if (a.frame || b.frame || a.parent != b.parent || (a.text.empty() && b.text.empty())) continue;
            EXPECT_FALSE(Overlap(a, b)) << where << ": \"" << a.text << "\" and \"" << b.text << "\" overlap";
        }
}

class LayoutTextsGui : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(testing_gui::StartProgramWith(), app::kProgramReady);
        tk::ResetDialogScript();
    }
    void TearDown() override { app::ExitProgram(0); }
};

TEST_F(LayoutTextsGui, EverySettingsPageAndFindWindowShowsItsWholeTextsWithoutGtkComplaints) {
    testing_gui::StderrCapture printed;
    for (const bool dark : {false, true}) {
        tk::SetDarkWindowChrome(dark);
        const std::string look = dark ? "dark" : "light";
        for (int page = 0; page < sw::kPageCount; ++page) {
            tk::PostMenuChoice(kMainWindow,
                               page == sw::kAboutPage ? core::SWM_About : core::SWM_PrefsFirst + page);
            Pump([] { return sw::IsSettingsOpen(); });
            Settle();
            ExpectWholeTexts(kSettingsWindow, look + " settings page " + std::to_string(page));
        }
        tk::PostMenuChoice(kSettingsWindow, core::SWM_Escape);
        Pump([] { return !sw::IsSettingsOpen(); });

        tk::PostMenuChoice(kMainWindow, core::SWM_Find);
        Pump([] { return tk::IsWindow(kFindReplaceWindow) && !tk::IsWindowHidden(kFindReplaceWindow); });
        Settle();
        ExpectWholeTexts(kFindReplaceWindow, look + " find/replace window");
        tk::PostMenuChoice(kFindReplaceWindow, core::SWM_Escape);
        Pump([] { return tk::IsWindowHidden(kFindReplaceWindow); });

        OpenFindInHelpWindow();
        Pump([] { return tk::IsWindow(kFindInHelpWindow) && !tk::IsWindowHidden(kFindInHelpWindow); });
        Settle();
        ExpectWholeTexts(kFindInHelpWindow, look + " find-in-help window");
        tk::PostMenuChoice(kFindInHelpWindow, core::SWM_Escape);
        Pump([] { return tk::IsWindowHidden(kFindInHelpWindow); });
    }
    EXPECT_EQ(printed.TakeGtkComplaints(), "");
}

}  // namespace

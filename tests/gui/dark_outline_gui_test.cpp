// The code outline panel in the dark theme as the screen shows it: for a document made
// after switching to dark and for a file opened then.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "logic/ids.h"
#include "program_gui_fixture.h"
#include "toolkit/images.h"
#include "toolkit/painter.h"
#include "toolkit/simulate.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"

namespace {

// Below this every channel counts as dark (the dark theme's panels are near black, the
// light theme's and the window system's plain surfaces near white).
constexpr std::uint32_t kDarkChannelLimit = 0x60;

// Pixels this far inside the page's edges are clear of its border and the list's.
constexpr int kInset = 12;

bool IsDark(std::uint32_t pixel) {
    for (int shift : {0, 8, 16})
        if (((pixel >> shift) & 0xFF) >= kDarkChannelLimit) return false;
    return true;
}

class DarkOutline : public program_test::ProgramTest {
  protected:
    // The pixels the screen shows in the middle and near the bottom right corner of the
    // sidebar's page, which the active document's outline fills: both dark.
    bool OutlineShowsDark() const {
        int x = 0, y = 0, width = 0, height = 0;
        if (!tk::GetWidgetScreenRect(mainwindow::kSidebar, x, y, width, height) || width < kInset * 2 ||
            height < kInset * 2)
            return false;
        const std::string shot = std::filesystem::temp_directory_path().string() + "/vostrel-dark-outline-" +
                                 std::to_string(getpid()) + ".png";
        if (!tk::SaveScreenScreenshot(shot)) return false;
        const int image = tk::LoadImageFile(tk::AnyNumber, shot);
        std::filesystem::remove(shot);
        if (image < 0) return false;
        bool dark = false;
        if (tk::Painter* p = tk::BeginImagePaint(image)) {
            dark = IsDark(tk::GetPixel(*p, x + width / 2, y + height / 2)) &&
                   IsDark(tk::GetPixel(*p, x + width - kInset, y + height - kInset));
            tk::EndPaint(p);
        }
        tk::FreeImage(image);
        return dark;
    }

    void ShowSidebarPanel(int panel) {
        tk::SetWidgetState(mainwindow::kSidebar, panel);
        RunQueued();
    }
};

TEST_F(DarkOutline, ANewDocumentAfterSwitchingToDarkHasADarkOutline) {
    Start();
    ShowSidebarPanel(mainwindow::kSidebarCodeTab);
    Command(core::SWM_LightOff);
    ASSERT_TRUE(testing_gui::RunProgramUntil([&] { return OutlineShowsDark(); }));
    // The new document's outline is made while another panel shows, as often happens.
    ShowSidebarPanel(mainwindow::kSidebarExplorerTab);
    const editor::DocumentId before = Active()->id;
    Command(core::SWM_New);
    ASSERT_NE(Active()->id, before);
    ShowSidebarPanel(mainwindow::kSidebarCodeTab);
    EXPECT_TRUE(testing_gui::RunProgramUntil([&] { return OutlineShowsDark(); }));
}

TEST_F(DarkOutline, AFileOpenedInTheDarkThemeHasADarkOutline) {
    program_test::WriteBytes(Path("dark.monkey"), "Function Main()\nEnd\n");
    Start();
    Command(core::SWM_LightOff);
    ShowSidebarPanel(mainwindow::kSidebarHelpTab);
    tk::PushDialogAnswer(program_test::FileAnswer(tk::DialogOpenFile, Path("dark.monkey")));
    Command(core::SWM_Open);
    ASSERT_TRUE(Active());
    ASSERT_EQ(Active()->path, Path("dark.monkey"));
    ShowSidebarPanel(mainwindow::kSidebarCodeTab);
    EXPECT_TRUE(testing_gui::RunProgramUntil([&] { return OutlineShowsDark(); }));
}

}  // namespace

// What the screen shows, not only the sizes and pictures the program set: pictures of a
// window taken one after another, and the main window's panels after the window system
// gave the window a new inner size.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/shutdown.h"
#include "app/startup.h"
#include "controls/tree_list.h"
#include "core/settings.h"
#include "gui_helpers.h"
#include "mainwindow/appearance.h"
#include "mainwindow/document_chrome.h"
#include "mainwindow/layout.h"
#include "mainwindow/layout_rules.h"
#include "mainwindow/main_window.h"
#include "toolkit/canvas.h"
#include "toolkit/images.h"
#include "toolkit/menus.h"
#include "toolkit/painter.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace {

using namespace mainwindow;

constexpr int kSettleMs = 300;
// Red and blue alike, so the channel order of a picture does not matter; no theme uses
// these colours.
constexpr std::uint32_t kListColor = 0x5A3C5A;
constexpr std::uint32_t kOtherColor = 0x3C5A3C;

// The most pixels of `color` (0xRRGGBB) in one column of the window on screen: the
// height a plain surface of that colour shows at; -1 without a picture.
int ShownHeight(int window, const std::string& shot, std::uint32_t color) {
    if (!tk::SaveWindowScreenshot(window, shot)) return -1;
    const int image = tk::LoadImageFile(tk::AnyNumber, shot);
    if (image < 0) return -1;
    int tallest = 0;
    if (tk::Painter* p = tk::BeginImagePaint(image)) {
        for (int x = 0; x < tk::PaintWidth(*p); ++x) {
            int count = 0;
            for (int y = 0; y < tk::PaintHeight(*p); ++y)
                if ((tk::GetPixel(*p, x, y) & 0xFFFFFF) == color) ++count;
            tallest = std::max(tallest, count);
        }
        tk::EndPaint(p);
    }
    tk::FreeImage(image);
    return tallest;
}

std::string ShotPath() {
    return std::filesystem::temp_directory_path().string() + "/vostrel-on-screen-" +
           std::to_string(getpid()) + ".png";
}

void FillCanvas(int canvas, std::uint32_t color) {
    tk::Painter* p = tk::BeginCanvasPaint(canvas);
    ASSERT_NE(p, nullptr);
    tk::FillBox(*p, 0, 0, tk::PaintWidth(*p), tk::PaintHeight(*p), 0xFF000000u | color, tk::PaintReplace);
    tk::EndPaint(p);
}

TEST(OnScreen, EachPictureOfAWindowShowsItAsItIsThen) {
    // Pictures of the screen once came from a copy kept since the first one.
    const std::string shot = ShotPath();
    const int window = tk::OpenWindow(tk::AnyNumber, 0, 0, 200, 150, "pictures", tk::WindowNormalFlags);
    ASSERT_GE(window, 0);
    const int canvas =
        tk::CreateCanvas(tk::AnyNumber, tk::WidgetParent{window, -1, -1}, tk::Rect{0, 0, 60, 80});
    ASSERT_GE(canvas, 0);
    for (std::uint32_t color : {kListColor, kOtherColor}) {
        FillCanvas(canvas, color);
        EXPECT_TRUE(testing_gui::PumpUntil([&] { return ShownHeight(window, shot, color) == 80; }))
            << std::hex << color << " shown " << std::dec << ShownHeight(window, shot, color) << " rows";
    }
    std::filesystem::remove(shot);
    tk::CloseWindow(window);
}

// A canvas pixel as set (0xAABBGGRR): every one differs from its neighbours in each
// direction, and every other one is half transparent.
std::uint32_t PatternPixel(int x, int y) {
    const auto r = static_cast<std::uint32_t>(x * 3 & 0xFF), g = static_cast<std::uint32_t>(y * 5 & 0xFF);
    const auto b = static_cast<std::uint32_t>((x + 2 * y) & 0xFF);
    const std::uint32_t alpha = (x + y) % 2 ? 0x80u : 0xFFu;
    return alpha << 24 | b << 16 | g << 8 | r;
}

// How many pixels of the canvas, whose top left corner is the first pixel of the
// pattern's colour on screen, differ from the pattern shown opaque; -1 without a
// picture or without that corner.
int PatternMismatches(int window, const std::string& shot, int width, int height) {
    if (!tk::SaveWindowScreenshot(window, shot)) return -1;
    const int image = tk::LoadImageFile(tk::AnyNumber, shot);
    if (image < 0) return -1;
    int mismatches = -1;
    if (tk::Painter* p = tk::BeginImagePaint(image)) {
        const auto opaque = [](std::uint32_t c) { return c | 0xFF000000u; };
        for (int y = 0; y < tk::PaintHeight(*p) && mismatches < 0; ++y)
            for (int x = 0; x < tk::PaintWidth(*p) && mismatches < 0; ++x) {
                if (opaque(tk::GetPixel(*p, x, y)) != opaque(PatternPixel(0, 0))) continue;
                mismatches = 0;
                for (int cy = 0; cy < height; ++cy)
                    for (int cx = 0; cx < width; ++cx)
                        if (opaque(tk::GetPixel(*p, x + cx, y + cy)) != opaque(PatternPixel(cx, cy)))
                            ++mismatches;
            }
        tk::EndPaint(p);
    }
    tk::FreeImage(image);
    return mismatches;
}

TEST(OnScreen, ACanvasShowsItsOwnColoursAlsoWhereAWindowOverItWentAway) {
    // The screen is drawn from the canvas's pixels a damaged box at a time: the
    // colours' channels and every box's place must come out as the pixels say.
    const std::string shot = ShotPath();
    constexpr int kWidth = 120, kHeight = 90;
    const int window = tk::OpenWindow(tk::AnyNumber, 0, 0, 200, 150, "colours", tk::WindowNormalFlags);
    ASSERT_GE(window, 0);
    const int canvas =
        tk::CreateCanvas(tk::AnyNumber, tk::WidgetParent{window, -1, -1}, tk::Rect{0, 0, kWidth, kHeight});
    ASSERT_GE(canvas, 0);
    tk::Painter* p = tk::BeginCanvasPaint(canvas);
    ASSERT_NE(p, nullptr);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) tk::SetPixel(*p, x, y, PatternPixel(x, y));
    tk::EndPaint(p);
    EXPECT_TRUE(testing_gui::PumpUntil([&] { return PatternMismatches(window, shot, kWidth, kHeight) == 0; }))
        << PatternMismatches(window, shot, kWidth, kHeight) << " pixels differ";

    // A window over the middle of the canvas, then gone: only the box it covered is
    // drawn again.
    const int cover =
        tk::OpenWindow(tk::AnyNumber, tk::WindowX(window) + 37, tk::WindowY(window) + 23, 41, 29, "cover", 0);
    ASSERT_GE(cover, 0);
    testing_gui::PumpUntil([&] { return PatternMismatches(window, shot, kWidth, kHeight) != 0; }, 2000);
    tk::CloseWindow(cover);
    EXPECT_TRUE(testing_gui::PumpUntil([&] { return PatternMismatches(window, shot, kWidth, kHeight) == 0; }))
        << PatternMismatches(window, shot, kWidth, kHeight) << " pixels differ";
    std::filesystem::remove(shot);
    tk::CloseWindow(window);
}

class MainWindowResize : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(testing_gui::StartProgramWith(), app::kProgramReady);
        RegisterAppearanceHooks();
        shot_ = ShotPath();
        testing_gui::PumpFor(kSettleMs);
    }
    void TearDown() override {
        std::filesystem::remove(shot_);
        Hooks() = MainWindowHooks{};
        app::ExitProgram(0);
    }

    std::string shot_;
};

TEST_F(MainWindowResize, TheCodeListFillsItsPanelOnScreenAfterTheMenuBarMakesRoom) {
    // Full screen hides the menu bar; the window system then lays the window out again and
    // reports the taller inner area while doing so (as it does for a maximised window
    // under a window manager, without needing one here). The list is the code list of
    // the document the program starts with.
    const controls::TreeListId outline = ActiveOutline();
    ASSERT_NE(controls::FindTreeList(outline), nullptr);
    controls::SetTreeListOption(outline, controls::TreeOptionBackColor, kListColor);
    ShowSidebarTab(kSidebarCodeTab);
    LayoutSidebar();
    const int canvas = controls::FindTreeList(outline)->canvas;
    auto fillsPage = [&] { return tk::WidgetHeight(canvas) == tk::TabPanelPageHeight(kSidebar); };
    ASSERT_TRUE(testing_gui::PumpUntil(fillsPage));
    const int innerBefore = tk::WindowInnerHeight(kMainWindow);
    const int tabRoom = tk::WidgetHeight(kSidebar) - tk::TabPanelPageHeight(kSidebar);
    const int outer = core::CurrentSettings().LogPosition == LogFullWidth ? kLogSplitter : kSidebarSplitter;

    SetFullScreen(true, true);
    // Laid out for the new size: the main area fills the taller window, the window
    // system has given the sidebar's page its share, and the list has followed it.
    auto settled = [&] {
        const int inner = tk::WindowInnerHeight(kMainWindow);
        return inner > innerBefore && tk::WidgetHeight(outer) == inner &&
               tk::TabPanelPageHeight(kSidebar) == tk::WidgetHeight(kSidebar) - tabRoom && fillsPage();
    };
    ASSERT_TRUE(testing_gui::PumpUntil(settled));
    // The height the list draws (its canvas inside the border).
    tk::Painter* p = tk::BeginCanvasPaint(canvas);
    ASSERT_NE(p, nullptr);
    const int drawn = tk::PaintHeight(*p);
    tk::EndPaint(p);
    // Before, the window system kept the list at its old height on screen for good.
    EXPECT_TRUE(testing_gui::PumpUntil([&] { return ShownHeight(kMainWindow, shot_, kListColor) == drawn; }))
        << "shown " << ShownHeight(kMainWindow, shot_, kListColor) << " of " << drawn << " rows";
    SetFullScreen(false, true);
}

}  // namespace

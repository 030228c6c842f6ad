// Canvas button without a display: a button without a canvas fed with input snapshots,
// an injected clock, drawing into an off-screen bitmap.
#include <gtest/gtest.h>

#include <vector>

#include "controls/canvas_button.h"
#include "controls/control_support.h"
#include "toolkit/canvas.h"
#include "toolkit/images.h"
#include "toolkit/painter.h"
#include "toolkit/toolkit.h"

namespace {

using namespace controls;

// The button and the bitmap PixelAt draws into share the size 24, so pixel coordinates are the
// button's own.
constexpr int kButton = 9100;
constexpr int kSize = 24;

class CanvasButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResetControlHooks();
        ResetCanvasButtonsForTests();
        // The injected clock returns `now`, so press timing depends only on what a test adds to
        // it.
        tk::SetClockForTests([this] { return now; });
        image = tk::CreateImage(tk::AnyNumber, 8, 8, 0xFF0000FF);  // opaque red
        CreateDetachedCanvasButton(kButton, kSize, kSize, image);
    }
    void TearDown() override {
        ResetCanvasButtonsForTests();
        tk::SetClockForTests(nullptr);
        tk::FreeImage(image);
        ResetControlHooks();
    }
    // The default point (10, 10) lies inside the 24-by-24 button.
    int Feed(int subtype, int x = 10, int y = 10) {
        tk::InputSnapshot in;
        in.mouseX = x;
        in.mouseY = y;
        return HandleCanvasButtonInput(kButton, subtype, in);
    }
    // Each call draws the whole button afresh into a new bitmap, so the pixel reflects the
    // button's state at that moment; drawing a disabled button is also what creates its grey copy.
    std::uint32_t PixelAt(int x, int y) {
        tk::Painter* p = tk::BeginBitmapPaint(kSize, kSize);
        DrawCanvasButtonInto(*FindCanvasButton(kButton), *p);
        std::uint32_t c = tk::GetPixel(*p, x, y);
        tk::EndPaint(p);
        return c;
    }

    std::int64_t now = 1000;
    int image = -1;
};

TEST_F(CanvasButtonTest, PressAndReleaseGiveTheirResults) {
    struct Case {
        const char* name;
        int releaseX;
        int expectedRelease;
    };
    for (const Case c : {Case{"inside", 10, ButtonResultClicked}, Case{"outside", 40, ButtonResultNone}}) {
        SCOPED_TRACE(c.name);
        // Each round starts 5000 ms later, so its press is never taken as a double press of the
        // previous round's press.
        now += 5000;
        EXPECT_EQ(Feed(tk::CanvasMouseEnter), ButtonResultNone);
        EXPECT_EQ(Feed(tk::CanvasLeftDown), ButtonResultPressed);
        EXPECT_EQ(Feed(tk::CanvasLeftDown), ButtonResultNone);  // already pressed
        // A release at x = 40 lies outside the 24-pixel button and gives no click.
        EXPECT_EQ(Feed(tk::CanvasLeftUp, c.releaseX), c.expectedRelease);
        EXPECT_EQ(Feed(tk::CanvasLeftUp), ButtonResultNone);  // not pressed any more
    }
}

TEST_F(CanvasButtonTest, ASecondPressWithinTheDoubleClickTimeIsADoublePress) {
    const int doubleClick = 500;  // the stand-in without a display
    Feed(tk::CanvasMouseMove);
    EXPECT_EQ(Feed(tk::CanvasLeftDown), ButtonResultPressed);
    Feed(tk::CanvasLeftUp);
    now += doubleClick - 1;
    EXPECT_EQ(Feed(tk::CanvasLeftDown), ButtonResultDoublePressed);
    Feed(tk::CanvasLeftUp);
    // The second press came 499 ms after the first, which is inside the window; this third press
    // comes exactly 500 ms after the second, which is not.
    now += doubleClick;
    EXPECT_EQ(Feed(tk::CanvasLeftDown), ButtonResultPressed);
}

TEST_F(CanvasButtonTest, APressOutsideGivesNothing) {
    Feed(tk::CanvasMouseLeave);
    EXPECT_EQ(Feed(tk::CanvasLeftDown, -5, -5), ButtonResultNone);
}

TEST_F(CanvasButtonTest, DisabledButtonsIgnoreEverything) {
    SetCanvasButtonOption(kButton, ButtonOptionDisabled, 1);
    EXPECT_EQ(Feed(tk::CanvasMouseMove), ButtonResultNone);
    EXPECT_EQ(Feed(tk::CanvasLeftDown), ButtonResultNone);
    // While disabled, even hover is not recorded, so no state flag is set.
    EXPECT_EQ(FindCanvasButton(kButton)->state, 0u);
    SetCanvasButtonOption(kButton, ButtonOptionDisabled, 0);
    Feed(tk::CanvasMouseMove);
    EXPECT_EQ(Feed(tk::CanvasLeftDown), ButtonResultPressed);
}

TEST_F(CanvasButtonTest, RightClickShowsTheMenuOnlyWhileHovered) {
    std::vector<int> shown;
    Hooks().isMenu = [](int menu) { return menu == 4; };
    Hooks().showPopupMenu = [&](int menu, int window) { shown.push_back(menu * 100 + window); };
    EXPECT_EQ(SetCanvasButtonMenu(kButton, 5, 0), 0);
    // isMenu accepts only menu 4, so menu 5 is refused with 0. The recorder packs menu * 100 +
    // window, so 402 below is menu 4 shown for window 2.
    EXPECT_EQ(SetCanvasButtonMenu(kButton, 4, 2), 1);
    EXPECT_EQ(Feed(tk::CanvasRightUp), ButtonResultNone);  // not hovered
    EXPECT_TRUE(shown.empty());
    Feed(tk::CanvasMouseMove);
    EXPECT_EQ(Feed(tk::CanvasRightUp), ButtonResultRightClick);
    EXPECT_EQ(shown, std::vector<int>{402});
}

TEST_F(CanvasButtonTest, TheClickAfterACommandRestoresTheNormalLook) {
    Feed(tk::CanvasMouseMove);
    EXPECT_TRUE(FindCanvasButton(kButton)->state & ButtonHovered);
    // This subtype clears the hover flag even though the mouse has not left.
    Feed(kCanvasButtonClickSubtype);
    EXPECT_FALSE(FindCanvasButton(kButton)->state & ButtonHovered);
}

TEST_F(CanvasButtonTest, OptionsAreCheckedAndColoursTakeTheSystemFace) {
    EXPECT_EQ(SetCanvasButtonOption(kButton, 3, 1), 0);
    // An unknown option code returns 0. A colour of -1 takes the normal face colour.
    EXPECT_EQ(SetCanvasButtonOption(kButton, ButtonOptionHoverColor, -1), 1);
    EXPECT_EQ(FindCanvasButton(kButton)->hoverColor, FindCanvasButton(kButton)->normalColor);
    EXPECT_EQ(SetCanvasButtonOption(kButton, ButtonOptionValue, 7), 1);
    EXPECT_EQ(FindCanvasButton(kButton)->value, 7);
    // An unknown button returns 0.
    EXPECT_EQ(SetCanvasButtonOption(9999, ButtonOptionValue, 7), 0);
}

// One image serves several buttons: freeing a button leaves the image it was given.
TEST_F(CanvasButtonTest, FreeingAButtonKeepsTheBorrowedImage) {
    CreateDetachedCanvasButton(kButton + 1, kSize, kSize, image);
    SetCanvasButtonOption(kButton, ButtonOptionHoverImage, image);
    SetCanvasButtonOption(kButton, ButtonOptionDisabled, 1);
    PixelAt(0, 0);  // makes the grey copy
    // The hover image given here is the shared image, yet the button keeps its own copy: the copy
    // goes with the button below while the shared image stays.
    const int hoverCopy = FindCanvasButton(kButton)->hoverImage;
    const int grey = FindCanvasButton(kButton)->greyImage;
    ASSERT_TRUE(tk::IsImage(hoverCopy));
    ASSERT_TRUE(tk::IsImage(grey));
    // The other button still holds the same image number after this.
    FreeCanvasButton(kButton);
    EXPECT_TRUE(tk::IsImage(image));
    EXPECT_FALSE(tk::IsImage(hoverCopy));
    EXPECT_FALSE(tk::IsImage(grey));
    EXPECT_EQ(FindCanvasButton(kButton + 1)->image, image);
    // A replaced image is the button's own copy and goes with it.
    SetCanvasButtonOption(kButton + 1, ButtonOptionImage, image);
    const int copy = FindCanvasButton(kButton + 1)->image;
    EXPECT_NE(copy, image);
    FreeCanvasButton(kButton + 1);
    EXPECT_FALSE(tk::IsImage(copy));
    EXPECT_TRUE(tk::IsImage(image));
}

TEST_F(CanvasButtonTest, EachStateHasItsLook) {
    const std::uint32_t normal = Opaque(FindCanvasButton(kButton)->normalColor);
    EXPECT_EQ(PixelAt(1, 1), normal);
    // The 8-pixel image sits centred in 24 pixels, covering 8 to 15, so (12, 12) hits the image
    // and (1, 1) the face. The low byte holds red, as the image's comment shows.
    EXPECT_EQ(PixelAt(12, 12), 0xFF0000FFu);  // the image, centred
    Feed(tk::CanvasMouseMove);
    EXPECT_EQ(PixelAt(0, 0), 0xFF000000u);  // border
    EXPECT_EQ(PixelAt(1, 1), 0xFFF0C0C0u);  // hover colour
    Feed(tk::CanvasLeftDown);
    EXPECT_EQ(PixelAt(1, 1), 0xFFF08080u);  // pressed colour
    Feed(tk::CanvasLeftUp);
    SetCanvasButtonOption(kButton, ButtonOptionDisabled, 1);
    EXPECT_EQ(PixelAt(1, 1), normal);
    // Grey (85, 85, 85) at half opacity over the face colour.
    const std::uint32_t c = PixelAt(12, 12);
    const unsigned faceRed = normal & 0xFF;
    // The tolerance of 1 covers rounding. For example, with a face red of 240 the expected red is
    // (85 * 128 + 240 * 127) / 255 = 41360 / 255 = 162.
    EXPECT_NEAR(static_cast<int>(c & 0xFF), static_cast<int>((85 * 128 + faceRed * 127) / 255), 1);
    EXPECT_EQ((c >> 8) & 0xFF, c & 0xFF);
}

TEST_F(CanvasButtonTest, HoverAndPressedImagesStandInForTheImage) {
    const int hover = tk::CreateImage(tk::AnyNumber, 8, 8, 0xFF00FF00);    // green
    const int pressed = tk::CreateImage(tk::AnyNumber, 8, 8, 0xFFFF0000);  // blue
    struct Step {
        const char* name;
        int subtype;
        std::uint32_t centre;
    };
    SetCanvasButtonOption(kButton, ButtonOptionHoverImage, hover);
    // With no pressed image, the hover image also serves while pressed.
    const Step withHoverImage[] = {{"normal", tk::CanvasMouseLeave, 0xFF0000FF},
                                   {"hovered", tk::CanvasMouseMove, 0xFF00FF00},
                                   {"pressed without a pressed image", tk::CanvasLeftDown, 0xFF00FF00},
                                   {"released", tk::CanvasLeftUp, 0xFF00FF00}};
    for (const auto& s : withHoverImage) {
        Feed(s.subtype);
        EXPECT_EQ(PixelAt(12, 12), s.centre) << s.name;
    }
    SetCanvasButtonOption(kButton, ButtonOptionPressedImage, pressed);
    Feed(tk::CanvasLeftDown);
    EXPECT_EQ(PixelAt(12, 12), 0xFFFF0000u);
    Feed(tk::CanvasLeftUp);
    EXPECT_EQ(PixelAt(12, 12), 0xFF00FF00u);
    // The button keeps copies: the caller's images may go.
    tk::FreeImage(hover);
    // Drawing after the caller freed both images still shows the pressed copy.
    tk::FreeImage(pressed);
    Feed(tk::CanvasLeftDown);
    EXPECT_EQ(PixelAt(12, 12), 0xFFFF0000u);
}

}  // namespace

// A sheet showing every canvas control in its states, saved as a PNG for review
// (controls_demo.png in $VOSTREL_SCREENSHOT_DIR, else in the working folder), and the
// window itself as the screen shows it (controls_demo_window.png), with the tree list's
// scroll bars and the path bar's label, which are the toolkit's own widgets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "controls/canvas_button.h"
#include "controls/control_support.h"
#include "controls/path_bar.h"
#include "controls/tab_bar.h"
#include "controls/tree_list.h"
#include "gui_helpers.h"
#include "toolkit/canvas.h"
#include "toolkit/images.h"
#include "toolkit/painter.h"
#include "toolkit/toolkit.h"
#include "toolkit/widget_extras.h"
#include "toolkit/widgets.h"
#include "toolkit/windows.h"

namespace {

using namespace controls;

// The sheet has the same size as the demo window, so every canvas copied at its own widget
// position lands where it sits in the window.
constexpr int kSheetWidth = 760;
constexpr int kSheetHeight = 600;

// Shared by Move and Press, which stamp it into each event they deliver; it stays -1 until the
// test opens the window.
int window = -1;

// Sends a CanvasMouseMove to the widget with a snapshot that sets only the mouse position, so the
// snapshot's buttons keep their default value.
void Move(int widget, int x, int y) {
    tk::InputSnapshot in;
    in.mouseX = x;
    in.mouseY = y;
    tk::DeliverEventWithInput(tk::ToolkitEvent{tk::WidgetEvent, window, widget, tk::CanvasMouseMove, 0}, in);
}

// Like Move, but the caller picks the canvas subtype and the buttons held; the event and its
// snapshot go to DeliverEventWithInput together, so handlers reading the event input see these
// coordinates.
void Press(int widget, int subtype, int x, int y, unsigned buttons) {
    tk::InputSnapshot in;
    in.mouseX = x;
    in.mouseY = y;
    in.buttons = buttons;
    tk::DeliverEventWithInput(tk::ToolkitEvent{tk::WidgetEvent, window, widget, subtype, 0}, in);
}

// Paints a 16 by 16 image, created with fill value 0, that holds a rounded box inset by one pixel
// with corner radius 4, filled in the given colour and outlined in a darker one; the caller gets
// the image id.
int MakeIcon(std::uint32_t color) {
    int image = tk::CreateImage(tk::AnyNumber, 16, 16, 0);
    tk::Painter* p = tk::BeginImagePaint(image);
    tk::FillRoundBox(*p, 1, 1, 14, 14, 4, color);
    tk::OutlineRoundBox(*p, 1, 1, 14, 14, 4, 0xFF202020);
    tk::EndPaint(p);
    return image;
}

// Builds a 9 by 9 tree mark: an outlined square with a horizontal stroke through row 4, plus a
// vertical stroke through column 4 when collapsed, so the collapsed mark shows a cross and the
// expanded one a single bar.
int MakeMark(bool collapsed) {
    int image = tk::CreateImage(tk::AnyNumber, 9, 9, 0);
    tk::Painter* p = tk::BeginImagePaint(image);
    tk::OutlineBox(*p, 0, 0, 9, 9, 0xFF606060);
    tk::DrawLine(*p, 2, 4, 6, 4, 0xFF000000);
    if (collapsed) tk::DrawLine(*p, 4, 2, 4, 6, 0xFF000000);
    tk::EndPaint(p);
    return image;
}

// Copies a canvas onto the sheet pixel by pixel, offset by the widget's position in its window; it
// reads the canvas's own pixels, so toolkit widgets laid over it (scroll bars, labels) are not
// copied.
void CopyCanvas(tk::Painter& sheet, int canvas) {
    const int x0 = tk::WidgetX(canvas), y0 = tk::WidgetY(canvas);
    const int w = tk::WidgetWidth(canvas), h = tk::WidgetHeight(canvas);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Pixels outside the drawn area (a border) read as 0 and are left out.
            const std::uint32_t c = tk::CanvasPixel(canvas, x, y);
            // Alpha is forced to full so that partly transparent pixels show at full strength on
            // the sheet; a zero pixel is skipped and keeps the sheet background.
            if (c) tk::SetPixel(sheet, x0 + x, y0 + y, c | 0xFF000000u);
        }
}

TEST(ControlsDemo, SavesASheetOfEveryControl) {
    // Tab bar defaults are set before any bar is created, so every bar below takes them.
    SetupTabBarDefaults();
    window = tk::OpenWindow(tk::AnyNumber, 0, 0, kSheetWidth, kSheetHeight, "Controls demo",
                            tk::WindowNormalFlags);
    ASSERT_GE(window, 0);
    // Pumping lets the window come up before the controls are created and painted.
    testing_gui::PumpFor(100);
    // Parent for the tree list, the buttons and the path bar; the tab bars take the window id
    // directly instead.
    const tk::WidgetParent parent{window, -1, -1};
    std::vector<int> canvases;
    const int red = MakeIcon(0xFF3030E0), green = MakeIcon(0xFF30C030), blue = MakeIcon(0xFFE08030);

    // 1. The main bar: close buttons, bottom line, images, new-tab item; selected, hovered, disabled.
    int main = CreateTabBar(tk::AnyNumber, 10, 24, 560, 28, TabBarCloseButtons | TabBarBottomLine, window);
    // Inserting at -1 adds each tab after the last, so the indices follow this order and
    // SetTabDisabled(main, 2) below hits the tab named "Disabled".
    InsertTab(main, -1, "main.monkey", red, 0);
    InsertTab(main, -1, "game.monkey", green, 0);
    InsertTab(main, -1, "Disabled", -1, 0);
    InsertTab(main, -1, "utils.cxs", blue, 0);
    // The new-tab item goes in through the kNewTabItem position with no text and no image (-1).
    InsertTab(main, kNewTabItem, "", -1, 0);
    SetTabDisabled(main, 2, true);
    SetCurrentTab(main, 0);
    // Layout comes with the redraw, so the close box of tab 1 is read only after it.
    RedrawTabBar(main);
    {
        const TabRect close = GetTabItem(main, 1)->closeBox;
        // Pointing 6 pixels into the close box of tab 1 leaves that close button drawn as hovered.
        Move(main, close.x + 6, close.y + 6);
    }
    canvases.push_back(main);

    // 2. A narrow bar scrolled between its arrows, with the new-tab button.
    int scrolled =
        CreateTabBar(tk::AnyNumber, 10, 80, 360, 28, TabBarBottomLine | TabBarNewTabButton, window);
    // Twelve tabs in a 360 pixel bar need more room than the bar has, which brings in the scroll
    // arrows.
    for (int i = 0; i < 12; ++i) InsertTab(scrolled, -1, "Tab " + std::to_string(i), -1, 0);
    SetCurrentTab(scrolled, 5);
    RedrawTabBar(scrolled);
    {
        TabBarGadget& b = *FindTabBar(scrolled);
        // The pointer is left on the forward arrow, taken from the bar's own arrow coordinates
        // after the redraw, so the arrow shows hovered.
        Move(scrolled, b.forwardX, b.forwardY);
    }
    canvases.push_back(scrolled);

    // 3. Multi-row with check boxes and centred texts.
    int multi = CreateTabBar(tk::AnyNumber, 10, 136, 360, 28,
                             TabBarMultiRow | TabBarCheckBoxes | TabBarBottomLine, window);
    for (const char* t : {"Windows", "macOS", "Linux", "Android", "iOS", "HTML5", "Desktop"})
        InsertTab(multi, -1, t, -1, 0);
    SetTabBarOption(multi, TabOptionTextAlignment, 0, false);
    SetTabChecked(multi, 1, true);
    SetTabChecked(multi, 4, true);
    SetCurrentTab(multi, 2);
    RedrawTabBar(multi);
    canvases.push_back(multi);

    // 4. Vertical bar; 5. mirrored and reversed bar with close button on the selected tab.
    int vertical = CreateTabBar(tk::AnyNumber, 590, 24, 28, 210, TabBarVertical | TabBarBottomLine, window);
    for (const char* t : {"Output", "Build", "Search"}) InsertTab(vertical, -1, t, -1, 0);
    // The image is set after insertion, so only the middle tab of the vertical bar shows one.
    SetTabImage(vertical, 1, green);
    SetCurrentTab(vertical, 1);
    RedrawTabBar(vertical);
    canvases.push_back(vertical);
    int mirrored =
        CreateTabBar(tk::AnyNumber, 390, 260, 360, 28,
                     TabBarMirrored | TabBarReversed | TabBarCloseOnSelected | TabBarBottomLine, window);
    for (const char* t : {"Right", "To", "Left"}) InsertTab(mirrored, -1, t, -1, 0);
    SetCurrentTab(mirrored, 1);
    RedrawTabBar(mirrored);
    canvases.push_back(mirrored);

    // 6. A tab being edited in place.
    int edit = CreateTabBar(tk::AnyNumber, 10, 260, 360, 28, TabBarEditTexts | TabBarBottomLine, window);
    InsertTab(edit, -1, "Session", -1, 0);
    InsertTab(edit, -1, "Renamed", -1, 0);
    RedrawTabBar(edit);
    {
        const TabRect r = GetTabItem(edit, 1)->rect;
        // Press, double click, then release at one point, the order the canvas gives for a second
        // click, puts tab 1 into in-place editing.
        Press(edit, tk::CanvasLeftDown, r.x + 8, r.y + 10, tk::InputLeftButton);
        Press(edit, tk::CanvasLeftDoubleClick, r.x + 8, r.y + 10, tk::InputLeftButton);
        Press(edit, tk::CanvasLeftUp, r.x + 8, r.y + 10, 0);
    }
    canvases.push_back(edit);

    // 7. Tree list with marks, levels, colours, a hovered and a pressed row, scroll bars.
    TreeListId tree = CreateTreeList(parent, 10, 320, 300, 180, TreeListBorder);
    // The mark without the vertical stroke stands for expanded rows and the one with it for
    // collapsed rows.
    SetTreeListOption(tree, TreeOptionExpandedImage, MakeMark(false));
    SetTreeListOption(tree, TreeOptionCollapsedImage, MakeMark(true));
    // Drawing is held back while the thirteen rows and their levels are set, and released at the
    // end of the setup.
    SetTreeListOption(tree, TreeOptionRedrawLocked, 1);
    const struct {
        const char* text;
        int level;
    } rows[] = {{"Project", 0},     {"src", 1},
                {"main.monkey", 2}, {"game.monkey", 2},
                {"data", 1},        {"graphics.png", 2},
                {"sounds", 1},      {"jump.wav", 2},
                {"README.txt", 0},  {"a very long file name that needs the horizontal bar.txt", 0},
                {"Extra 1", 0},     {"Extra 2", 0},
                {"Extra 3", 0}};
    // Rows are appended at -1, so the running index matches each row's position in the list.
    int index = 0;
    for (const auto& r : rows) {
        InsertTreeListRow(tree, -1, r.text, r.level == 2 ? red : -1, 0);
        SetTreeListRowAttribute(tree, index++, TreeRowLevel, r.level);
    }
    // Row 6 ("sounds") is collapsed, which hides its child row "jump.wav".
    SetTreeListRowAttribute(tree, 6, TreeRowCollapsedState, 1);
    SetTreeListRowAttribute(tree, 8, TreeRowColor, 0x0000C0);
    SetTreeListOption(tree, TreeOptionRedrawLocked, 0);
    TreeListGadget& g = *FindTreeList(tree);
    // A move then a press with no release, at y = 2 rows + 4, leaves the third row from the top
    // shaded as pressed and the row above the pointer hovered.
    Press(g.canvas, tk::CanvasMouseMove, 60, g.rowHeight * 2 + 4, 0);
    Press(g.canvas, tk::CanvasLeftDown, 60, g.rowHeight * 2 + 4, tk::InputLeftButton);
    // The tree list's inner canvas is copied; its border and scroll bars are toolkit widgets and
    // show only in the window screenshot.
    canvases.push_back(g.canvas);

    // 8. Canvas buttons: normal, hovered, pressed, disabled.
    int buttons[4];
    for (int i = 0; i < 4; ++i)
        buttons[i] = CreateCanvasButton(tk::AnyNumber, parent, 340 + i * 40, 330, 28, 28, blue);
    Move(buttons[1], 10, 10);
    // Button 1 hears the move twice: once delivered through the canvas and once handed straight to
    // its input handler.
    HandleCanvasButtonInput(buttons[1], tk::CanvasMouseMove, tk::EventInput());
    {
        tk::InputSnapshot in;
        in.mouseX = 10;
        in.mouseY = 10;
        HandleCanvasButtonInput(buttons[1], tk::CanvasMouseMove, in);
        HandleCanvasButtonInput(buttons[2], tk::CanvasMouseMove, in);
        // Button 2 is moved over and then pressed with no release, so it is drawn pressed.
        HandleCanvasButtonInput(buttons[2], tk::CanvasLeftDown, in);
    }
    SetCanvasButtonOption(buttons[3], ButtonOptionDisabled, 1);
    // All four buttons are canvases and go to the sheet.
    for (int b : buttons) canvases.push_back(b);

    // 9. A path bar too narrow for its path.
    int path =
        CreatePathBar(tk::AnyNumber, parent, 340, 380, 230, 20, "/home/someone/projects/game/source/src");
    // The pause lets the path bar fit its text to 230 pixels and the canvases finish painting
    // before they are read.
    testing_gui::PumpFor(200);

    // The sheet: every canvas copied to where it sits, with captions.
    int sheetWindow =
        tk::OpenWindow(tk::AnyNumber, 0, 0, kSheetWidth, kSheetHeight, "Sheet", tk::WindowNormalFlags);
    int sheet = tk::CreateCanvas(tk::AnyNumber, tk::WidgetParent{sheetWindow, -1, -1},
                                 tk::Rect{0, 0, kSheetWidth, kSheetHeight});
    // A canvas that is not yet shown gives no painter, so the new sheet canvas gets time to appear
    // before BeginCanvasPaint.
    testing_gui::PumpFor(100);
    tk::Painter* p = tk::BeginCanvasPaint(sheet);
    ASSERT_NE(p, nullptr);
    tk::FillBox(*p, 0, 0, kSheetWidth, kSheetHeight, 0xFFF4F4F4, tk::PaintReplace);
    // Canvases are copied in the order they were created; where two overlap, the later one wins.
    for (int c : canvases) CopyCanvas(*p, c);
    const std::uint32_t caption = 0xFF303030;
    tk::DrawText(*p, 10, 6, "Tab bar: selected, close hovered, disabled, new-tab item", caption);
    tk::DrawText(*p, 10, 62, "Scrolled between arrows, new-tab button", caption);
    tk::DrawText(*p, 10, 118, "Multi-row, check boxes, centred", caption);
    tk::DrawText(*p, 590, 6, "Vertical", caption);
    tk::DrawText(*p, 390, 240, "Mirrored + reversed", caption);
    tk::DrawText(*p, 10, 240, "Editing a tab in place", caption);
    tk::DrawText(*p, 10, 302, "Tree list: hovered/pressed row, collapsed, colour", caption);
    tk::DrawText(*p, 340, 310, "Buttons: normal, hover, pressed, disabled", caption);
    tk::DrawText(*p, 340, 364, "Path bar (230 px):", caption);
    // The path bar is a toolkit label rather than a canvas, so its fitted text is drawn onto the
    // sheet instead of being copied.
    tk::DrawText(*p, 340, 382, tk::GetWidgetText(path), 0xFF000000);
    tk::EndPaint(p);
    const char* dir = std::getenv("VOSTREL_SCREENSHOT_DIR");
    // An unset or empty VOSTREL_SCREENSHOT_DIR falls back to the working folder.
    const std::string folder = dir && *dir ? dir : ".";
    const std::string file = folder + "/controls_demo.png";
    // On failure the message names the file that could not be written.
    EXPECT_TRUE(tk::SaveCanvasPng(sheet, file)) << file;
    // The sheet window covers the demo window at the same place and size, so it is closed and
    // events pumped before the window screenshot.
    tk::CloseWindow(sheetWindow);
    testing_gui::PumpFor(200);
    EXPECT_TRUE(tk::SaveWindowScreenshot(window, folder + "/controls_demo_window.png"));
    tk::CloseWindow(window);
}

}  // namespace

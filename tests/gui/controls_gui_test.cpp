// Canvas controls on real canvases under Xvfb: the toolkit's canvas contract, the
// painter, and the pixels that show hover, selection, disabled and editing states.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "controls/canvas_button.h"
#include "controls/control_support.h"
#include "controls/path_bar.h"
#include "controls/tab_bar.h"
#include "controls/tree_list.h"
#include "gui_helpers.h"
#include "toolkit/canvas.h"
#include "toolkit/events.h"
#include "toolkit/file_io.h"
#include "toolkit/fonts.h"
#include "toolkit/images.h"
#include "toolkit/painter.h"
#include "toolkit/simulate.h"
#include "toolkit/toolkit.h"
#include "toolkit/windows.h"

namespace {

using namespace controls;

// The face and tab colour that TabBarGui sets through its low 24 bits; pixels read back from the
// canvas are compared with this opaque form.
constexpr std::uint32_t kFace = 0xFF808080;

// Returns one 8-bit channel of a packed colour: shift 0 gives the low byte, 8 the next, 16 the one
// above; for example Channel(0xFF123456, 8) is 0x34.
std::uint32_t Channel(std::uint32_t c, int shift) {
    return (c >> shift) & 0xFF;
}

class ControlsGui : public ::testing::Test {
  protected:
    void SetUp() override {
        // Hooks are reset at both ends, so a test that replaces one, such as leftButtonHeld,
        // cannot leak it into the next test.
        ResetControlHooks();
        ResetTabBarsForTests();
        window = tk::OpenWindow(tk::AnyNumber, 0, 0, 700, 500, "Controls", tk::WindowNormalFlags);
        ASSERT_GE(window, 0);
        testing_gui::PumpFor(100);
    }
    // Every control registry is cleared before the window goes, so no control outlives the window
    // that holds its canvas.
    void TearDown() override {
        ResetTabBarsForTests();
        ResetTreeListsForTests();
        ResetCanvasButtonsForTests();
        ResetPathBarsForTests();
        tk::CloseWindow(window);
        ResetControlHooks();
    }
    // Delivers a canvas event the way the canvas does: bindings first, then the queue.
    void Deliver(int widget, int subtype, int x, int y, unsigned buttons = 0) {
        tk::InputSnapshot in;
        in.mouseX = x;
        in.mouseY = y;
        // Buttons default to 0, the value the tests pass for moves, leaves and releases.
        in.buttons = buttons;
        tk::DeliverEventWithInput(tk::ToolkitEvent{tk::WidgetEvent, window, widget, subtype, 0}, in);
    }
    // EventWait(0) returns at once, so the loop empties the queue and stops at the first NoEvent;
    // this keeps events from window setup out of a test's own waits.
    void Drain() {
        while (tk::EventWait(0).kind != tk::NoEvent) {
        }
    }
    int window = -1;
};

// ---- Toolkit contract ----

TEST_F(ControlsGui, EachEventKeepsItsOwnInputSnapshot) {
    int canvas = tk::CreateCanvas(tk::AnyNumber, tk::WidgetParent{window, -1, -1}, tk::Rect{0, 0, 50, 50});
    ASSERT_GE(canvas, 0);
    Drain();
    std::vector<int> seenInBinding;
    // The binding reads EventInput while the event is being delivered and returns false, so the
    // event still reaches the queue afterwards.
    int binding = tk::BindWidgetEvent(canvas, [&](const tk::ToolkitEvent& e) {
        if (e.subtype == tk::CanvasMouseMove) seenInBinding.push_back(tk::EventInput().mouseX);
        return false;
    });
    Deliver(canvas, tk::CanvasMouseMove, 5, 6);
    // A posted event lies in the queue between the two moves and was given no input snapshot.
    tk::EventPost(tk::ToolkitEvent{tk::WidgetEvent, window, canvas, tk::FirstControlSubtype, 1});
    Deliver(canvas, tk::CanvasMouseMove, 30, 31, tk::InputLeftButton);
    // The binding saw each move's own x at delivery, before anything was taken from the queue.
    EXPECT_EQ(seenInBinding, (std::vector<int>{5, 30}));
    // Taken from the queue in order (move, posted, move), each event brings back the snapshot it
    // was delivered with, not the latest one.
    tk::ToolkitEvent e = tk::EventWait(100);
    ASSERT_EQ(e.subtype, tk::CanvasMouseMove);
    EXPECT_EQ(tk::EventInput().mouseX, 5);
    EXPECT_EQ(tk::EventInput().mouseY, 6);
    e = tk::EventWait(100);
    ASSERT_EQ(e.subtype, tk::FirstControlSubtype);
    EXPECT_EQ(tk::EventInput().mouseX, 0);  // a posted event carries no snapshot
    e = tk::EventWait(100);
    ASSERT_EQ(e.subtype, tk::CanvasMouseMove);
    EXPECT_EQ(tk::EventInput().mouseX, 30);
    EXPECT_EQ(tk::EventInput().buttons, tk::InputLeftButton);
    tk::Unbind(binding);
}

TEST_F(ControlsGui, ARealClickArrivesAsPressAndReleaseInsideTheCanvas) {
    int canvas = tk::CreateCanvas(tk::AnyNumber, tk::WidgetParent{window, -1, -1}, tk::Rect{20, 20, 80, 60});
    testing_gui::PumpFor(200);
    Drain();
    // The simulated click lands on the middle of the 80 by 60 canvas, which in canvas coordinates
    // is (40, 30), within 2 pixels.
    ASSERT_TRUE(tk::SimulateClickWidget(canvas));
    std::vector<tk::ToolkitEvent> events;
    std::vector<tk::InputSnapshot> inputs;
    // The third argument sees each event as it is pumped; events for other objects are skipped and
    // the input is recorded at that moment, while it belongs to the event.
    testing_gui::PumpUntil([&] { return !events.empty() && events.back().subtype == tk::CanvasLeftUp; }, 3000,
                           [&](const tk::ToolkitEvent& e) {
                               if (e.object != canvas) return;
                               events.push_back(e);
                               inputs.push_back(tk::EventInput());
                           });
    bool pressed = false;
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (events[i].subtype == tk::CanvasLeftDown) {
            pressed = true;
            EXPECT_EQ(inputs[i].buttons, tk::InputLeftButton);
            EXPECT_NEAR(inputs[i].mouseX, 40, 2);
            EXPECT_NEAR(inputs[i].mouseY, 30, 2);
        }
    }
    EXPECT_TRUE(pressed);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().subtype, tk::CanvasLeftUp);
    // By the release the left button is no longer held in the snapshot.
    EXPECT_EQ(inputs.back().buttons, 0u);
}

TEST_F(ControlsGui, ARealDoubleClickIsAPressThenADoubleClick) {
    int canvas = tk::CreateCanvas(tk::AnyNumber, tk::WidgetParent{window, -1, -1}, tk::Rect{20, 20, 80, 60});
    testing_gui::PumpFor(200);
    Drain();
    std::vector<int> presses;
    int binding = tk::BindWidgetEvent(canvas, [&](const tk::ToolkitEvent& e) {
        if (e.subtype == tk::CanvasLeftDown || e.subtype == tk::CanvasLeftUp ||
            e.subtype == tk::CanvasLeftDoubleClick)
            presses.push_back(e.subtype);
        return false;
    });
    ASSERT_TRUE(tk::SimulateClickWidget(canvas));
    // Two simulated clicks in a row make the window system report the second press as a double
    // click.
    ASSERT_TRUE(tk::SimulateClickWidget(canvas));
    testing_gui::PumpUntil([&] { return presses.size() >= 5; }, 3000);
    // The extra pause lets any event beyond the five expected arrive, so the exact comparison
    // would catch it.
    testing_gui::PumpFor(100);
    EXPECT_EQ(presses, (std::vector<int>{tk::CanvasLeftDown, tk::CanvasLeftUp, tk::CanvasLeftDown,
                                         tk::CanvasLeftDoubleClick, tk::CanvasLeftUp}));
    tk::Unbind(binding);
}

// The canvas turns the window system's input into the contract's events: the second press
// of a double click is a press and then a double click, smooth wheel turns add up to whole
// notches, a release without its press is dropped and a lost capture releases the button.
TEST_F(ControlsGui, NativeInputBecomesTheContractsCanvasEvents) {
    int canvas = tk::CreateCanvas(tk::AnyNumber, tk::WidgetParent{window, -1, -1}, tk::Rect{0, 0, 80, 60});
    testing_gui::PumpFor(100);
    Drain();
    struct Seen {
        int subtype;
        unsigned buttons;
        int wheel;
        std::int64_t payload;
    };
    std::vector<Seen> seen;
    int binding = tk::BindWidgetEvent(canvas, [&](const tk::ToolkitEvent& e) {
        switch (e.subtype) {
            case tk::CanvasLeftDown:
            case tk::CanvasLeftUp:
            case tk::CanvasLeftDoubleClick:
            case tk::CanvasWheel:
                // Only presses, releases, double clicks and wheel events are recorded, each with
                // the buttons and wheel of its snapshot and the event payload.
                seen.push_back({e.subtype, tk::EventInput().buttons, tk::EventInput().wheel, e.payload});
                break;
            default:
                break;
        }
        return false;
    });
    // Swaps out what was recorded so far, so each step sees only the events of its own inputs.
    auto take = [&] {
        std::vector<Seen> out;
        out.swap(seen);
        return out;
    };
    struct Step {
        const char* name;
        // The second number is only used with the wheel inputs; press and release entries pass 0.
        std::vector<std::pair<int, int>> inputs;  // native input, wheel rotation
        std::vector<int> subtypes;
        std::vector<unsigned> buttons;
        std::vector<int> wheel;
    };
    constexpr unsigned L = tk::InputLeftButton;
    // Wheel rotation adds up by 120 per notch: 40 + 40 + 40 gives one notch, -360 gives -3, and
    // 100 - 40 - 40 leaves 20, too little for an event and carried into later steps.
    const Step steps[] = {
        {"double click",
         {{tk::NativeLeftDown, 0},
          {tk::NativeLeftUp, 0},
          {tk::NativeLeftDoubleClick, 0},
          {tk::NativeLeftUp, 0}},
         {tk::CanvasLeftDown, tk::CanvasLeftUp, tk::CanvasLeftDown, tk::CanvasLeftDoubleClick,
          tk::CanvasLeftUp},
         {L, 0, L, L, 0},
         {0, 0, 0, 0, 0}},
        {"smooth turns add up",
         {{tk::NativeWheel, 40}, {tk::NativeWheel, 40}, {tk::NativeWheel, 40}},
         {tk::CanvasWheel},
         {0},
         {1}},
        {"whole notches at once", {{tk::NativeWheel, -360}}, {tk::CanvasWheel}, {0}, {-3}},
        {"a remainder is kept",
         {{tk::NativeWheel, 100}, {tk::NativeWheel, -40}, {tk::NativeWheel, -40}},
         {},
         {},
         {}},
        {"sideways turns are not the wheel", {{tk::NativeHorizontalWheel, 240}}, {}, {}, {}},
        {"a release without its press", {{tk::NativeLeftUp, 0}}, {}, {}, {}},
        {"a lost capture releases",
         {{tk::NativeLeftDown, 0}, {tk::NativeCaptureLost, 0}, {tk::NativeLeftUp, 0}},
         {tk::CanvasLeftDown, tk::CanvasLeftUp},
         {L, 0},
         {0, 0}},
    };
    // Every input of every step lands at (10, 12); a refused injection stops the test.
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        for (const auto& [input, rotation] : step.inputs)
            ASSERT_TRUE(tk::InjectCanvasInput(canvas, input, 10, 12, rotation));
        const auto got = take();
        ASSERT_EQ(got.size(), step.subtypes.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].subtype, step.subtypes[i]) << i;
            EXPECT_EQ(got[i].buttons, step.buttons[i]) << i;
            EXPECT_EQ(got[i].wheel, step.wheel[i]) << i;
            if (got[i].subtype == tk::CanvasWheel) {
                // For a wheel event the payload carries the same notch count as the snapshot.
                EXPECT_EQ(got[i].payload, step.wheel[i]);
            }
        }
    }
    // The window handler reads the same snapshots later, from the queue.
    ASSERT_TRUE(tk::InjectCanvasInput(canvas, tk::NativeWheel, 33, 44, 120));
    take();
    tk::ToolkitEvent e;
    // Events left in the queue by earlier steps are skipped until the wheel event at x 33 appears,
    // or the queue runs dry and the assertion below fails.
    do {
        e = tk::EventWait(100);
    } while (e.kind != tk::NoEvent &&
             !(e.object == canvas && e.subtype == tk::CanvasWheel && tk::EventInput().mouseX == 33));
    ASSERT_EQ(e.subtype, tk::CanvasWheel);
    EXPECT_EQ(tk::EventInput().mouseY, 44);
    EXPECT_EQ(tk::EventInput().wheel, 1);
    tk::Unbind(binding);
}

// ---- Painter ----

TEST_F(ControlsGui, APaintRightAfterAResizeCoversTheNewSize) {
    // A list resized and redrawn at once (a panel grown by full screen) must paint its new
    // size, not the size the window system had not yet confirmed.
    const int canvas = tk::CreateCanvas(tk::AnyNumber, tk::WidgetParent{window}, {0, 0, 100, 100}, 0);
    ASSERT_GE(canvas, 0);
    testing_gui::PumpFor(50);
    // The resize is followed by painting right away, with no pump in between, so the window system
    // has not answered yet.
    tk::ResizeWidget(canvas, 0, 0, 120, 200);
    tk::Painter* p = tk::BeginCanvasPaint(canvas);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(tk::PaintWidth(*p), 120);
    EXPECT_EQ(tk::PaintHeight(*p), 200);
    tk::FillBox(*p, 0, 0, 120, 200, 0xFF00FF00, tk::PaintReplace);
    tk::EndPaint(p);
    // Pumping lets the window system's own size report arrive before the corner pixel is read
    // back.
    testing_gui::PumpFor(50);
    // The window system's later size report keeps the picture.
    EXPECT_EQ(tk::CanvasPixel(canvas, 110, 190) & 0xFFFFFF, 0x00FF00u);
}

// A canvas off the screen holds no picture and gives no painter; back on it, its
// binding hears CanvasShown with pixels of its size ready (also of a size it took while
// away), and what it paints then is what it keeps.
TEST_F(ControlsGui, ACanvasHoldsPixelsOnlyWhileItIsShown) {
    // One way of taking the canvas off the screen, run against a fresh canvas on each loop turn.
    struct Way {
        const char* name;
        std::function<void(int canvas, bool hide)> hide;
    };
    const Way ways[] = {
        {"the canvas hidden", [](int canvas, bool hide) { tk::HideWidget(canvas, hide); }},
        {"its window hidden", [this](int, bool hide) { tk::HideWindow(window, hide); }},
    };
    constexpr std::uint32_t kBefore = 0xFF00FF00, kAfter = 0xFFFF0000;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const int canvas = tk::CreateCanvas(tk::AnyNumber, tk::WidgetParent{window}, {0, 0, 80, 60}, 0);
        ASSERT_GE(canvas, 0);
        tk::Painter* p = tk::BeginCanvasPaint(canvas);
        ASSERT_NE(p, nullptr);
        tk::FillBox(*p, 0, 0, 80, 60, kBefore, tk::PaintReplace);
        tk::EndPaint(p);
        testing_gui::PumpFor(50);
        EXPECT_EQ(tk::CanvasPixel(canvas, 70, 50), kBefore);
        std::vector<std::pair<int, int>> shownSizes;
        const int binding = tk::BindWidgetEvent(canvas, [&](const tk::ToolkitEvent& e) {
            // Only CanvasShown is handled; the binding repaints the whole canvas at the size its
            // painter reports and keeps that size.
            if (e.subtype != tk::CanvasShown) return false;
            tk::Painter* again = tk::BeginCanvasPaint(canvas);
            // Without a painter nothing is recorded, so a CanvasShown that comes too early would
            // leave shownSizes empty.
            if (!again) return true;
            shownSizes.emplace_back(tk::PaintWidth(*again), tk::PaintHeight(*again));
            tk::FillBox(*again, 0, 0, tk::PaintWidth(*again), tk::PaintHeight(*again), kAfter,
                        tk::PaintReplace);
            tk::EndPaint(again);
            return true;
        });

        way.hide(canvas, true);
        testing_gui::PumpFor(50);
        tk::Painter* hidden = tk::BeginCanvasPaint(canvas);
        EXPECT_EQ(hidden, nullptr);
        tk::EndPaint(hidden);
        // A hidden canvas reads 0 at every pixel.
        EXPECT_EQ(tk::CanvasPixel(canvas, 10, 10), 0u);
        // The resize happens while the canvas is away, so the size reported when it comes back
        // must be the new 100 by 70.
        tk::ResizeWidget(canvas, 0, 0, 100, 70);
        testing_gui::PumpFor(50);
        EXPECT_TRUE(shownSizes.empty());

        way.hide(canvas, false);
        ASSERT_TRUE(testing_gui::PumpUntil([&] { return !shownSizes.empty(); }));
        // Exactly one CanvasShown arrives, already carrying the new size.
        EXPECT_EQ(shownSizes, (std::vector<std::pair<int, int>>{{100, 70}}));
        testing_gui::PumpFor(50);
        EXPECT_EQ(tk::CanvasPixel(canvas, 0, 0), kAfter);
        // Both corners of the new size hold the colour painted in the binding, so the pixels kept
        // match the new size.
        EXPECT_EQ(tk::CanvasPixel(canvas, 99, 69), kAfter);
        tk::Unbind(binding);
        // The canvas is freed each turn, so the second way starts from a new canvas.
        tk::FreeWidget(canvas);
    }
}

TEST_F(ControlsGui, PainterShapesGradientsAndImages) {
    // Paints into a 40 by 40 bitmap filled with white, with no widget behind it.
    tk::Painter* p = tk::BeginBitmapPaint(40, 40, 0xFFFFFFFF);
    ASSERT_NE(p, nullptr);
    tk::FillRoundBox(*p, 0, 0, 20, 20, 5, 0xFF0000FF);
    // A corner radius of 5 leaves pixel (0, 0) outside the rounded box.
    EXPECT_EQ(tk::GetPixel(*p, 0, 0), 0xFFFFFFFFu);  // the corner is rounded away
    EXPECT_EQ(tk::GetPixel(*p, 10, 10), 0xFF0000FFu);
    // Without a paint mode the fill blends: alpha 0x80 over white leaves about 255 × (1 − 128/255)
    // ≈ 127 in each channel.
    tk::FillBox(*p, 20, 0, 20, 20, 0x80000000);  // half black over white
    EXPECT_NEAR(static_cast<int>(Channel(tk::GetPixel(*p, 25, 5), 0)), 127, 1);
    tk::LinearGradient g{0, 20, 0, 30, {{0.0, 0xFF000000}, {0.5, 0xFFFF0000}, {1.0, 0xFFFFFFFF}}};
    // The gradient runs from y 20 to y 30 and the box is 11 rows high, so rows 20, 25 and 30 land
    // exactly on the three stops.
    tk::FillGradientBox(*p, 0, 20, 10, 11, g);
    EXPECT_EQ(tk::GetPixel(*p, 3, 20), 0xFF000000u);
    EXPECT_EQ(tk::GetPixel(*p, 3, 25), 0xFFFF0000u);
    EXPECT_EQ(tk::GetPixel(*p, 3, 30), 0xFFFFFFFFu);
    // Inverting the first stop's pixel turns it into the all-ones colour.
    tk::InvertBox(*p, 0, 20, 1, 1);
    EXPECT_EQ(tk::GetPixel(*p, 0, 20), 0xFFFFFFFFu);
    int image = tk::CreateImage(tk::AnyNumber, 2, 2, 0xFF00FF00);
    // The 2 by 2 image is stretched over 10 by 10 at alpha 128 over white: its full channel stays
    // at 255 and its empty one drops to about 127.
    tk::DrawImage(*p, image, 30, 30, 10, 10, 128);
    EXPECT_NEAR(static_cast<int>(Channel(tk::GetPixel(*p, 35, 35), 8)), 255, 1);
    EXPECT_NEAR(static_cast<int>(Channel(tk::GetPixel(*p, 35, 35), 0)), 127, 1);
    tk::FreeImage(image);
    tk::EndPaint(p);
}

TEST_F(ControlsGui, TextAndRotatedTextLeaveInkWhereExpected) {
    tk::Painter* p = tk::BeginBitmapPaint(120, 120, 0xFFFFFFFF);
    const int w = tk::TextWidth(*p, "Hello"), h = tk::TextHeight(*p, "Hello");
    ASSERT_GT(w, 10);
    ASSERT_GT(h, 5);
    // Counts non-white pixels in the half-open box from (x0, y0) to (x1, y1).
    auto inkIn = [&](int x0, int y0, int x1, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (tk::GetPixel(*p, x, y) != 0xFFFFFFFFu) ++n;
        return n;
    };
    tk::DrawText(*p, 2, 2, "Hello", 0xFF000000);
    EXPECT_GT(inkIn(2, 2, 2 + w, 2 + h), 5);
    // Nothing is drawn more than one pixel past the measured width.
    EXPECT_EQ(inkIn(2 + w + 1, 0, 120, 120), 0);
    tk::FillBox(*p, 0, 0, 120, 120, 0xFFFFFFFF, tk::PaintReplace);
    tk::DrawRotatedText(*p, 50, 100, "Hello", 90.0, 0xFF000000);  // reads upwards from (50, 100)
    // Rotated by 90 degrees, the text fills the width h to the right of x 50 and the height w
    // above y 100.
    EXPECT_GT(inkIn(50, 100 - w, 50 + h, 100), 5);
    // Columns 0 to 48 and every row from 101 down stay white.
    EXPECT_EQ(inkIn(0, 0, 49, 120) + inkIn(0, 101, 120, 120), 0);
    tk::EndPaint(p);
}

TEST_F(ControlsGui, PngBytesRoundTripThroughImages) {
    int canvas = tk::CreateCanvas(tk::AnyNumber, tk::WidgetParent{window, -1, -1}, tk::Rect{0, 0, 6, 4});
    testing_gui::PumpFor(50);
    tk::Painter* p = tk::BeginCanvasPaint(canvas);
    ASSERT_NE(p, nullptr);
    tk::FillBox(*p, 0, 0, 6, 4, 0xFF123456, tk::PaintReplace);
    tk::SetPixel(*p, 1, 1, 0xFF00FF00);
    tk::EndPaint(p);
    // The PNG is written under HOME and read back as raw bytes.
    const std::string path = std::string(std::getenv("HOME")) + "/canvas.png";
    ASSERT_TRUE(tk::SaveCanvasPng(canvas, path));
    auto bytes = tk::ReadWholeFile(path);
    ASSERT_TRUE(bytes.has_value());
    // CatchImage decodes the bytes in memory; the size and two pixels must survive the trip.
    int image = tk::CatchImage(tk::AnyNumber, bytes->data(), bytes->size());
    ASSERT_GE(image, 0);
    EXPECT_EQ(tk::ImageWidth(image), 6);
    EXPECT_EQ(tk::ImageHeight(image), 4);
    tk::Painter* read = tk::BeginImagePaint(image);
    EXPECT_EQ(tk::GetPixel(*read, 1, 1), 0xFF00FF00u);
    EXPECT_EQ(tk::GetPixel(*read, 0, 0), 0xFF123456u);
    tk::EndPaint(read);
    const std::uint8_t garbage[] = {1, 2, 3, 4};
    // Bytes that are not a PNG, and a file that does not exist, both give -1.
    EXPECT_EQ(tk::CatchImage(tk::AnyNumber, garbage, sizeof garbage), -1);
    EXPECT_EQ(tk::LoadImageFile(tk::AnyNumber, path + ".missing"), -1);
    tk::FreeImage(image);
    EXPECT_FALSE(tk::IsImage(image));
}

// ---- Tab bar ----

class TabBarGui : public ControlsGui {
  protected:
    void SetUp() override {
        ControlsGui::SetUp();
        // Face and tab colour are both kFace, so an unhovered tab shows exactly kFace at its
        // middle; the border colour is checked later as 0xFF404040.
        SetTabBarDefault(TabDefaultFaceColor, kFace & 0xFFFFFF);
        SetTabBarDefault(TabDefaultTabColor, kFace & 0xFFFFFF);
        SetTabBarDefault(TabDefaultTextColor, 0x000000);
        SetTabBarDefault(TabDefaultBorderColor, 0x404040);
    }
    // A 400 by 28 bar with three tabs, the second selected and the third disabled; pumping before
    // the inserts lets the canvas come up and give a painter, and the closing redraw lays out the
    // tab rectangles the tests read.
    int MakeBar(std::uint32_t attributes) {
        int bar = CreateTabBar(tk::AnyNumber, 10, 10, 400, 28, attributes, window);
        EXPECT_GE(bar, 0);
        testing_gui::PumpFor(50);
        for (const char* t : {"First", "Second", "Third"}) InsertTab(bar, -1, t, -1, 0);
        SetCurrentTab(bar, 1);
        SetTabDisabled(bar, 2, true);
        RedrawTabBar(bar);
        return bar;
    }
    // Samples 4 pixels inside the tab's left edge on its middle row; (height − 1) / 2 takes the
    // upper middle row, so a 24 pixel tab gives row 11.
    std::uint32_t MidPixel(int bar, int tab) {
        const TabItem* t = GetTabItem(bar, tab);
        return tk::CanvasPixel(bar, t->rect.x + 4, t->rect.y + (t->rect.height - 1) / 2);
    }
};

TEST_F(TabBarGui, StatesShowInTheTabColours) {
    int bar = MakeBar(TabBarCloseButtons | TabBarBottomLine);
    const std::uint32_t shaded = 0xFF909090;
    EXPECT_EQ(MidPixel(bar, 0), kFace);   // normal: the tab colour at the middle
    EXPECT_EQ(MidPixel(bar, 1), shaded);  // selected: tab colour + selected shade
    // Hover follows the mouse of the event, delivered through the canvas binding.
    const TabItem* first = GetTabItem(bar, 0);
    // Hover follows the x and y of the delivered event, so moving over the first tab shades it
    // like the selected one.
    Deliver(bar, tk::CanvasMouseMove, first->rect.x + 8, first->rect.y + 8);
    EXPECT_EQ(MidPixel(bar, 0), shaded);
    Deliver(bar, tk::CanvasMouseLeave, -1, -1);
    EXPECT_EQ(MidPixel(bar, 0), kFace);
    // Disabled: the light top of the gradient at half opacity.
    const TabItem* third = GetTabItem(bar, 2);
    const TabItem* normal = GetTabItem(bar, 0);
    const std::uint32_t disabledTop = tk::CanvasPixel(bar, third->rect.x + 4, third->rect.y + 2);
    const std::uint32_t normalTop = tk::CanvasPixel(bar, normal->rect.x + 4, normal->rect.y + 2);
    // Measured in the low channel, the disabled tab's top lies between the normal top and the flat
    // face.
    EXPECT_GT(Channel(normalTop, 0), Channel(disabledTop, 0));
    EXPECT_GT(Channel(disabledTop, 0), Channel(kFace, 0));
    // The bottom line shows beside the selected tab, in the border colour.
    EXPECT_EQ(tk::CanvasPixel(bar, 398, 27), 0xFF404040u);
    // Text is drawn in each tab.
    int ink = 0;
    const TabRect& text = GetTabItem(bar, 0)->textBox;
    for (int y = text.y; y < text.y + text.height; ++y)
        for (int x = text.x; x < text.x + text.width; ++x)
            if (Channel(tk::CanvasPixel(bar, x, y), 0) < 0x60) ++ink;
    EXPECT_GT(ink, 10);
}

TEST_F(TabBarGui, HoveredCloseButtonIsRaised) {
    int bar = MakeBar(TabBarCloseButtons);
    const TabRect close = GetTabItem(bar, 0)->closeBox;
    // Sampled 1 pixel in and 2 down from the close box's top left corner, on the lit part of the
    // button.
    const std::uint32_t before = tk::CanvasPixel(bar, close.x + 1, close.y + 2);
    Deliver(bar, tk::CanvasMouseMove, close.x + 6, close.y + 6);
    const std::uint32_t raised = tk::CanvasPixel(bar, close.x + 1, close.y + 2);
    EXPECT_NE(raised, before);
    EXPECT_GT(Channel(raised, 0), Channel(before, 0));  // lit from the top
    Deliver(bar, tk::CanvasLeftDown, close.x + 6, close.y + 6, tk::InputLeftButton);
    const std::uint32_t pressed = tk::CanvasPixel(bar, close.x + 1, close.y + 2);
    // Pressing darkens the sample below its raised look.
    EXPECT_LT(Channel(pressed, 0), Channel(raised, 0));
    // The release over the close box posts TabEventClose; payload 0 and the event tab index 0 must
    // both name the first tab.
    Deliver(bar, tk::CanvasLeftUp, close.x + 6, close.y + 6);
    bool closed = false;
    testing_gui::PumpUntil([&] { return closed; }, 2000,
                           [&](const tk::ToolkitEvent& e) {
                               if (e.object == bar && e.subtype == TabEventClose) {
                                   closed = e.payload == 0 && GetTabIndex(bar, kEventTab) == 0;
                               }
                           });
    EXPECT_TRUE(closed);
}

TEST_F(TabBarGui, TheEditedTextShowsItsSelectionInverted) {
    int bar = MakeBar(TabBarEditTexts);
    const TabRect text = GetTabItem(bar, 0)->textBox;
    const int x = text.x + text.width - 1, y = text.y + 1;
    const std::uint32_t before = tk::CanvasPixel(bar, x, y);
    const TabRect r = GetTabItem(bar, 0)->rect;
    Deliver(bar, tk::CanvasLeftDoubleClick, r.x + 8, r.y + 8);
    // The double click starts in-place editing on the first tab.
    ASSERT_NE(FindTabBar(bar)->edited, 0);
    // The text box is read again after editing starts, not taken from the earlier reading.
    const TabRect editedText = GetTabItem(bar, 0)->textBox;
    const std::uint32_t after = tk::CanvasPixel(bar, editedText.x + editedText.width - 1, editedText.y + 1);
    // The selected tab is shaded, then inverted: compare with the shaded look.
    const std::uint32_t shaded = tk::CanvasPixel(bar, r.x + 4, editedText.y + 1);
    // The sample in the last text column must be the exact inverse of the shaded tab colour on the
    // same row.
    EXPECT_EQ(after & 0xFFFFFF, ~shaded & 0xFFFFFF);
    (void)before;
}

TEST_F(TabBarGui, ScrollArrowsAreFaintAtTheEnds) {
    // Eight tabs in 200 pixels overflow, and the layout turns on the forward arrow attribute.
    int bar = CreateTabBar(tk::AnyNumber, 10, 10, 200, 28, 0, window);
    testing_gui::PumpFor(50);
    for (int i = 0; i < 8; ++i) InsertTab(bar, -1, "Tab " + std::to_string(i), -1, 0);
    RedrawTabBar(bar);
    TabBarGadget& b = *FindTabBar(bar);
    ASSERT_TRUE(b.attributes & TabBarForwardArrow);
    // The darkest glyph pixel of each arrow: faint (alpha 0x20) at the start, 0x80 ahead.
    auto darkest = [&](int cx, int cy) {
        unsigned low = 255;
        for (int y = cy - 6; y <= cy + 6; ++y)
            for (int x = cx - 4; x <= cx + 4; ++x)
                low = std::min(low, Channel(tk::CanvasPixel(bar, x, y), 0));
        return low;
    };
    // Unscrolled, the back arrow is the fainter one, so its darkest pixel is lighter than the
    // forward arrow's.
    EXPECT_GT(darkest(b.backX, b.backY), darkest(b.forwardX, b.forwardY));
    // At scrollMaximum the two arrows swap their looks.
    SetTabBarOption(bar, TabOptionScrollPosition, b.scrollMaximum, false);
    RedrawTabBar(bar);
    EXPECT_LT(darkest(b.backX, b.backY), darkest(b.forwardX, b.forwardY));
}

TEST_F(TabBarGui, RepeatEventsFromTheThreadScrollTheBar) {
    int bar = CreateTabBar(tk::AnyNumber, 10, 10, 200, 28, 0, window);
    testing_gui::PumpFor(50);
    for (int i = 0; i < 8; ++i) InsertTab(bar, -1, "Tab " + std::to_string(i), -1, 0);
    RedrawTabBar(bar);
    // Makes the repeat thread believe the left button is down, so the repeats go on as long as the
    // test waits.
    Hooks().leftButtonHeld = [] { return true; };  // the press is synthetic
    TabBarGadget& b = *FindTabBar(bar);
    StartTabBarAutoRepeat();
    Deliver(bar, tk::CanvasLeftDown, b.forwardX, b.forwardY, tk::InputLeftButton);
    // The delivered press on the forward arrow starts the repeats; the test waits until they have
    // scrolled the bar by at least two places.
    const bool scrolled = testing_gui::PumpUntil([&] { return b.scrollPosition >= 2; }, 3000);
    Deliver(bar, tk::CanvasLeftUp, b.forwardX, b.forwardY);
    StopTabBarAutoRepeat();
    EXPECT_TRUE(scrolled);
    // Once the button is released and the repeat stopped, no canvas remains the repeat's target.
    EXPECT_EQ(GetTabBarRepeatState().targetCanvas.load(), -1);
}

// Tabs scrolled out at the start lie under an opaque strip and then a fade towards the
// first shown tab.
TEST_F(TabBarGui, AScrolledBarFadesItsStartEdge) {
    int bar = CreateTabBar(tk::AnyNumber, 10, 10, 200, 28, 0, window);
    testing_gui::PumpFor(50);
    for (int i = 0; i < 8; ++i) InsertTab(bar, -1, "Tab " + std::to_string(i), -1, 0);
    RedrawTabBar(bar);  // the scroll range comes with the layout
    SetTabBarOption(bar, TabOptionScrollPosition, 2, false);
    RedrawTabBar(bar);
    TabBarGadget& b = *FindTabBar(bar);
    ASSERT_EQ(b.scrollPosition, 2);
    const TabItem* under = GetTabItem(bar, 1);  // ends under the fade, at 48
    ASSERT_TRUE(under->visible);
    // Tab 1 starts left of x 14, so it runs under both the opaque strip and the fade.
    ASSERT_LT(under->rect.x, 14);
    const int y = under->rect.y + 4;
    // How far the low channel at x is from 0x80, the face's low byte; larger means more of the tab
    // shows through.
    auto offFace = [&](int x) {
        return std::abs(static_cast<int>(Channel(tk::CanvasPixel(bar, x, y), 0)) - 0x80);
    };
    EXPECT_EQ(tk::CanvasPixel(bar, 14, y), kFace);  // opaque up to 16
    EXPECT_LT(offFace(18), offFace(44));            // fading out towards the tabs
    // At x 44 the tab still shows through by more than 4 levels.
    EXPECT_GT(offFace(44), 4);
    // Unscrolled, the same place shows the first tab itself.
    SetTabBarOption(bar, TabOptionScrollPosition, 0, false);
    RedrawTabBar(bar);
    // With no scroll the first tab itself sits at x 18, so the pixel there is not the plain face.
    EXPECT_NE(tk::CanvasPixel(bar, 18, y), kFace);
}

TEST_F(TabBarGui, CheckBoxesShowTheirState) {
    int bar = MakeBar(TabBarCheckBoxes);
    SetTabChecked(bar, 0, true);
    RedrawTabBar(bar);
    const TabRect on = GetTabItem(bar, 0)->checkBox;
    const TabRect off = GetTabItem(bar, 1)->checkBox;
    // The left edge of a check box, at its middle row, is outlined in the border colour.
    EXPECT_EQ(tk::CanvasPixel(bar, on.x, on.y + on.height / 2),
              0xFF404040u);  // outlined in the border colour
    const unsigned checked = Channel(tk::CanvasPixel(bar, on.x + 5, on.y + 5), 0);
    const unsigned unchecked = Channel(tk::CanvasPixel(bar, off.x + 5, off.y + 5), 0);
    // Inside the box at (5, 5), the checked box is at least 0x30 darker in the low channel than
    // the unchecked one.
    EXPECT_LT(checked + 0x30, unchecked);
    // Hovering the box outlines it in the text colour.
    Deliver(bar, tk::CanvasMouseMove, off.x + 5, off.y + 5);
    // Hovering the unchecked box changes its outline to the text colour.
    EXPECT_EQ(tk::CanvasPixel(bar, off.x, off.y + off.height / 2), 0xFF000000u);
}

TEST_F(TabBarGui, VerticalAndMirroredBarsDrawAlongTheirOwnEdges) {
    int vertical = CreateTabBar(tk::AnyNumber, 10, 60, 28, 200, TabBarVertical | TabBarBottomLine, window);
    int mirrored = CreateTabBar(tk::AnyNumber, 60, 10, 400, 28, TabBarMirrored | TabBarBottomLine, window);
    testing_gui::PumpFor(50);
    for (int bar : {vertical, mirrored}) {
        for (const char* t : {"First", "Second"}) InsertTab(bar, -1, t, -1, 0);
        SetCurrentTab(bar, 0);
        RedrawTabBar(bar);
    }
    // Text reads upwards inside the upright tab's text box.
    const TabRect text = GetTabItem(vertical, 1)->textBox;
    // An upright tab's text box is taller than it is wide.
    ASSERT_GT(text.height, text.width);
    int ink = 0;
    for (int y = text.y; y < text.y + text.height; ++y)
        for (int x = text.x; x < text.x + text.width; ++x)
            if (Channel(tk::CanvasPixel(vertical, x, y), 0) < 0x60) ++ink;
    EXPECT_GT(ink, 10);
    // The content edge is the right one for the vertical bar, the top one when mirrored.
    EXPECT_EQ(tk::CanvasPixel(vertical, 27, 2), 0xFF404040u);
    EXPECT_EQ(tk::CanvasPixel(mirrored, 398, 0), 0xFF404040u);
    EXPECT_EQ(tk::CanvasPixel(mirrored, 398, 27), kFace);
    // The selected tab covers the line beside it and grows towards the far side.
    const TabRect sel = GetTabItem(mirrored, 0)->rect;
    // The selected tab breaks the line above itself.
    EXPECT_NE(tk::CanvasPixel(mirrored, sel.x + 8, 0), 0xFF404040u);
    // The selected tab reaches further from the line than the unselected one.
    EXPECT_GT(sel.y + sel.height, GetTabItem(mirrored, 1)->rect.y + GetTabItem(mirrored, 1)->rect.height);
}

// ---- Tree list ----

TEST_F(ControlsGui, TreeListShadesTheHoveredAndPressedRows) {
    TreeListId list = CreateTreeList(tk::WidgetParent{window, -1, -1}, 10, 10, 200, 150, 0);
    // A tree list id of 0 means the list was not created.
    ASSERT_NE(list, 0);
    SetTreeListOption(list, TreeOptionBackColor, 0xFFFFFF);
    SetTreeListOption(list, TreeOptionHighlightColor, 0xFF0000);
    // The event window is set so the list's own press event reaches the queue the test pumps.
    SetTreeListOption(list, TreeOptionEventWindow, window);
    for (int i = 0; i < 4; ++i) InsertTreeListRow(list, -1, "Row " + std::to_string(i), -1, 0);
    testing_gui::PumpFor(50);
    TreeListGadget& g = *FindTreeList(list);
    const int rowH = g.rowHeight;
    // Column 3, halfway down row 1.
    const int x = 3, y = rowH + rowH / 2;
    EXPECT_EQ(tk::CanvasPixel(g.canvas, x, y), 0xFFFFFFFFu);
    Deliver(g.canvas, tk::CanvasMouseMove, x, y);
    EXPECT_EQ(GetTreeListHoveredRow(list), 1);
    EXPECT_EQ(tk::CanvasPixel(g.canvas, x, y), Opaque(g.hoverShade));
    // The hovered row gets a frame in the highlight colour, seen at its top left pixel.
    EXPECT_EQ(tk::CanvasPixel(g.canvas, 0, rowH), Opaque(g.highlightColor));  // the frame
    Deliver(g.canvas, tk::CanvasLeftDown, x, y, tk::InputLeftButton);
    EXPECT_EQ(tk::CanvasPixel(g.canvas, x, y), Opaque(g.selectionShade));
    Deliver(g.canvas, tk::CanvasLeftUp, x, y);
    // Releasing the button returns the row from the pressed shade to the hovered one.
    EXPECT_EQ(tk::CanvasPixel(g.canvas, x, y), Opaque(g.hoverShade));
    Deliver(g.canvas, tk::CanvasMouseLeave, -1, -1);
    EXPECT_EQ(tk::CanvasPixel(g.canvas, x, y), 0xFFFFFFFFu);
    bool pressed = false;
    testing_gui::PumpUntil([&] { return pressed; }, 2000,
                           [&](const tk::ToolkitEvent& e) {
                               // The press is posted as TreeListLeftPress with the row index, 1,
                               // as payload.
                               if (e.object == list && e.subtype == TreeListLeftPress && e.payload == 1)
                                   pressed = true;
                           });
    EXPECT_TRUE(pressed);
    FreeTreeList(list);
    EXPECT_EQ(FindTreeList(list), nullptr);
}

TEST_F(ControlsGui, TreeListShowsItsVerticalBarWhenRowsOverflow) {
    TreeListId list = CreateTreeList(tk::WidgetParent{window, -1, -1}, 10, 10, 150, 80, TreeListBorder);
    // Thirty rows overflow the 80 pixel list, so the vertical bar shows with maxFirstRow as its
    // maximum.
    for (int i = 0; i < 30; ++i) InsertTreeListRow(list, -1, "Row " + std::to_string(i), -1, 0);
    testing_gui::PumpFor(50);
    TreeListGadget& g = *FindTreeList(list);
    EXPECT_FALSE(tk::IsWidgetHidden(g.vbar));
    EXPECT_EQ(tk::GetScrollBarMaximum(g.vbar), g.maxFirstRow);
    ScrollTreeListRows(g, 5);
    // Scrolling by rows moves the bar's value along with the first row shown.
    EXPECT_EQ(tk::GetScrollBarValue(g.vbar), 5);
}

TEST_F(ControlsGui, TreeListDrawsTheMarksOfParentRows) {
    TreeListId list = CreateTreeList(tk::WidgetParent{window, -1, -1}, 10, 10, 200, 150, 0);
    const int expanded = tk::CreateImage(tk::AnyNumber, 9, 9, 0xFFFF0000);
    const int collapsed = tk::CreateImage(tk::AnyNumber, 9, 9, 0xFF00C000);
    SetTreeListOption(list, TreeOptionBackColor, 0xFFFFFF);
    SetTreeListOption(list, TreeOptionExpandedImage, expanded);
    SetTreeListOption(list, TreeOptionCollapsedImage, collapsed);
    const int levels[] = {0, 1, 0, 1};
    for (int i = 0; i < 4; ++i) {
        InsertTreeListRow(list, -1, "Row " + std::to_string(i), -1, 0);
        SetTreeListRowAttribute(list, i, TreeRowLevel, levels[i]);
    }
    SetTreeListRowAttribute(list, 2, TreeRowCollapsedState, 1);
    testing_gui::PumpFor(50);
    const TreeListGadget& g = *FindTreeList(list);
    const int step = g.indentStep, rowH = g.rowHeight;
    // Centre pixel of a 9 by 9 mark centred in the indent step of its level, in the given visible
    // row; with step 16 and level 1 the x is 16 + 3 + 4 = 23.
    auto markCentre = [&](int level, int visible) {
        return tk::CanvasPixel(g.canvas, step * level + (step - 9) / 2 + 4,
                               visible * rowH + (rowH - 9) / 2 + 4);
    };
    EXPECT_EQ(markCentre(0, 0), 0xFFFF0000u);  // expanded parent
    // Row 1 has no deeper row after it, so it has no children and shows no mark.
    EXPECT_EQ(markCentre(1, 1), 0xFFFFFFFFu);  // no children: no mark
    EXPECT_EQ(markCentre(0, 2), 0xFF00C000u);  // collapsed parent
    // Collapsing row 2 hides row 3, so the fourth visible row is background.
    EXPECT_EQ(markCentre(1, 3), 0xFFFFFFFFu);  // its child is hidden
    FreeTreeList(list);
    tk::FreeImage(expanded);
    tk::FreeImage(collapsed);
}

// Only what changed is drawn: after each change the canvas shows what a drawing of
// the whole list shows, with no row left where it was nor a stale one below the last.
TEST_F(ControlsGui, TreeListDrawsChangesAsAWholeDrawingWould) {
    const int expanded = tk::CreateImage(tk::AnyNumber, 9, 9, 0xFFFF0000);
    const int collapsed = tk::CreateImage(tk::AnyNumber, 9, 9, 0xFF00C000);
    struct Case {
        const char* what;
        std::function<void(TreeListId)> change;
    };
    const Case cases[] = {
        {"a row inserted", [](TreeListId id) { InsertTreeListRow(id, 1, "Inserted", -1, 0); }},
        {"a row removed", [](TreeListId id) { RemoveTreeListRow(id, 2, false); }},
        {"rows trimmed", [](TreeListId id) { TrimTreeListRowsTo(id, 3); }},
        {"a parent collapsed",
         [](TreeListId id) { SetTreeListRowAttribute(id, 0, TreeRowCollapsedState, 1); }},
        {"a row moved a level in", [](TreeListId id) { SetTreeListRowAttribute(id, 4, TreeRowLevel, 1); }},
        {"a text made shorter", [](TreeListId id) { SetTreeListRowText(id, 3, TreeRowText, "R"); }},
        {"a locked refill with fewer rows",
         [](TreeListId id) {
             SetTreeListOption(id, TreeOptionRedrawLocked, 1);
             BeginTreeListRefill(id);
             for (const char* text : {"Row 0", "Other", "Row 2"}) PutTreeListRow(id, text, -1);
             TrimTreeListRows(id);
             SetTreeListOption(id, TreeOptionRedrawLocked, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TreeListId list = CreateTreeList(tk::WidgetParent{window, -1, -1}, 10, 10, 200, 150, 0);
        SetTreeListOption(list, TreeOptionBackColor, 0xFFFFFF);
        SetTreeListOption(list, TreeOptionExpandedImage, expanded);
        SetTreeListOption(list, TreeOptionCollapsedImage, collapsed);
        // Rows 1 and 2 sit one level under row 0, which makes row 0 a parent.
        const int levels[] = {0, 1, 1, 0, 0, 0};
        for (int i = 0; i < 6; ++i) {
            InsertTreeListRow(list, -1, "Row " + std::to_string(i), -1, 0);
            SetTreeListRowAttribute(list, i, TreeRowLevel, levels[i]);
        }
        TreeListGadget& g = *FindTreeList(list);
        // Reads the whole inner area of the canvas in row order, so two readings compare pixel for
        // pixel.
        const auto pixels = [&] {
            std::vector<std::uint32_t> out;
            for (int y = 0; y < g.innerHeight; ++y)
                for (int x = 0; x < g.innerWidth; ++x) out.push_back(tk::CanvasPixel(g.canvas, x, y));
            return out;
        };
        c.change(list);
        // Passes are counted after the change, so the assertion below shows the forced redraw
        // painted exactly once.
        const std::int64_t passes = g.paintPasses;
        const auto drawn = pixels();
        // Forcing a full redraw gives the reference picture that the drawing after the change must
        // match.
        g.flags |= TreeListRedrawAll;
        DrawTreeList(g);
        ASSERT_EQ(g.paintPasses, passes + 1);
        EXPECT_TRUE(drawn == pixels());
        FreeTreeList(list);
    }
    tk::FreeImage(expanded);
    tk::FreeImage(collapsed);
}

// ---- Canvas button ----

TEST_F(ControlsGui, CanvasButtonLooksFollowItsState) {
    int image = tk::CreateImage(tk::AnyNumber, 8, 8, 0xFF0000FF);
    int button = CreateCanvasButton(tk::AnyNumber, tk::WidgetParent{window, -1, -1}, 10, 10, 24, 24, image);
    ASSERT_GE(button, 0);
    testing_gui::PumpFor(50);
    DrawCanvasButton(button);
    // The centre pixel shows the button's image.
    EXPECT_EQ(tk::CanvasPixel(button, 12, 12), 0xFF0000FFu);
    Deliver(button, tk::CanvasMouseMove, 5, 5);
    // Taking the move from the queue makes it the current event that HandleCanvasButtonEvent
    // reads; a hover gives no result.
    tk::EventWait(100);
    EXPECT_EQ(HandleCanvasButtonEvent(button), ButtonResultNone);
    // Hovered, the button shows a hover face at (1, 1) inside a frame at (0, 0).
    EXPECT_EQ(tk::CanvasPixel(button, 1, 1), 0xFFF0C0C0u);
    EXPECT_EQ(tk::CanvasPixel(button, 0, 0), 0xFF000000u);
    SetCanvasButtonOption(button, ButtonOptionNormalColor, 0x808080);
    SetCanvasButtonOption(button, ButtonOptionDisabled, 1);
    const std::uint32_t grey = tk::CanvasPixel(button, 12, 12);
    // Disabled, with a normal colour whose three channels are equal, the centre comes out with all
    // three channels equal.
    EXPECT_EQ(Channel(grey, 0), Channel(grey, 8));
    EXPECT_EQ(Channel(grey, 8), Channel(grey, 16));
    FreeCanvasButton(button);
    // Freeing the button leaves its image in place, so the caller frees it.
    EXPECT_TRUE(tk::IsImage(image));
    tk::FreeImage(image);
}

TEST_F(ControlsGui, PathBarFitsItsLabel) {
    const std::string path = "/home/someone/projects/game/source/src";
    int bar = CreatePathBar(tk::AnyNumber, tk::WidgetParent{window, -1, -1}, 10, 10, 120, 20, path);
    ASSERT_GE(bar, 0);
    testing_gui::PumpFor(50);
    const std::string shown = tk::GetWidgetText(bar);
    EXPECT_NE(shown, path);
    // The fitted text is shorter than the path and contains this byte sequence.
    EXPECT_NE(shown.find("\xE2\x80\xA6"), std::string::npos);
    // Measured with the default GUI font, the shown text fits the 120 pixel width.
    EXPECT_LE(tk::MeasureTextWidth(tk::DefaultGuiFont(), shown), 120);
    // Once the bar is 600 pixels wide, the full path fits and is shown unchanged.
    ResizePathBar(bar, 600, 20, 10, 10);
    EXPECT_EQ(tk::GetWidgetText(bar), path);
}

}  // namespace

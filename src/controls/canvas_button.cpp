/*
 * Keeps one table of image buttons keyed by widget number, each record holding its colours, its
 * images and its canvas event binding. Creating a button registers a record, first releasing any
 * earlier record under the same number, and draws it. Input handling turns canvas mouse subtypes
 * into hover and pressed bits plus a result code, and redraws only when those bits change. Drawing
 * picks a look from the disabled, hovered and pressed states. Detached buttons have no widget:
 * their size comes from creation or from the painter, and DrawCanvasButton never paints them.
 */
#include "controls/canvas_button.h"

#include <map>
#include <memory>

#include "controls/control_support.h"
#include "toolkit/canvas.h"
#include "toolkit/images.h"
#include "toolkit/system_colors.h"
#include "toolkit/toolkit.h"

namespace controls {
namespace {

// Opacity on the 0 to 255 scale for the grey image of a disabled button; the other looks draw at
// 255.
constexpr int kGreyOpacity = 128;

struct CanvasButtonTable {
    std::map<int, std::unique_ptr<CanvasButton>> buttons;
};

// A single table made on first use; each record sits behind a unique_ptr, so the pointers that
// Register and FindCanvasButton return stay valid until that entry is erased or replaced.
CanvasButtonTable& State() {
    static CanvasButtonTable state;
    return state;
}

// Drops the top byte so the colour has the 0x00BBGGRR form the colour fields hold.
std::uint32_t ButtonFace() {
    return tk::SystemColor(tk::ColorButtonFace) & 0xFFFFFFu;
}

// Only non-negative numbers are freed, and the field is then set to -1, so a second call does
// nothing.
void FreeOwned(int& image) {
    if (image >= 0) tk::FreeImage(image);
    image = -1;
}

// What a button holds besides its record: its images and its canvas binding.
void ReleaseButton(CanvasButton& b) {
    // The main image is freed only when the button made it; the image given at creation is left to
    // its owner. The grey, hover and pressed images are always the button's own copies.
    if (b.imageOwned) FreeOwned(b.image);
    b.image = -1;
    b.imageOwned = false;
    FreeOwned(b.greyImage);
    FreeOwned(b.hoverImage);
    FreeOwned(b.pressedImage);
    if (b.binding) tk::Unbind(b.binding);
    b.binding = 0;
}

CanvasButton* Register(int widget, int width, int height, int image, bool detached) {
    auto b = std::make_unique<CanvasButton>();
    b->widget = widget;
    b->normalColor = ButtonFace();
    b->image = image;
    b->detached = detached;
    b->width = width;
    b->height = height;
    auto& buttons = State().buttons;
    // Replacing the map entry destroys the old record, so any pointer to it becomes dangling.
    if (auto old = buttons.find(widget); old != buttons.end()) ReleaseButton(*old->second);
    CanvasButton* raw = b.get();
    buttons[widget] = std::move(b);
    return raw;
}

// Non-detached buttons read the widget's current size at each input, so hit tests follow resizing.
void SyncSize(CanvasButton& b) {
    if (b.detached) return;
    b.width = tk::WidgetWidth(b.widget);
    b.height = tk::WidgetHeight(b.widget);
}

// Coordinates are relative to the button: with width 20, x from 0 to 19 is inside and 20 is
// outside.
bool Inside(const CanvasButton& b, const tk::InputSnapshot& in) {
    return in.mouseX >= 0 && in.mouseX < b.width && in.mouseY >= 0 && in.mouseY < b.height;
}

// Made once and kept until a new main image drops it. Each pixel's three colour bytes become their
// integer mean and the alpha byte is kept: 0x00FF0000 gives 255/3 = 85, so 0x00555555.
void MakeGrey(CanvasButton& b) {
    if (b.greyImage >= 0 || !tk::IsImage(b.image)) return;
    b.greyImage = tk::CopyImage(tk::AnyNumber, b.image);
    tk::Painter* p = tk::BeginImagePaint(b.greyImage);
    if (!p) return;
    for (int y = 0; y < tk::PaintHeight(*p); ++y) {
        for (int x = 0; x < tk::PaintWidth(*p); ++x) {
            const std::uint32_t c = tk::GetPixel(*p, x, y);
            const std::uint32_t avg = ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)) / 3;
            tk::SetPixel(*p, x, y, (c & 0xFF000000u) | avg | (avg << 8) | (avg << 16), tk::PaintReplace);
        }
    }
    tk::EndPaint(p);
}

// Returns a new image the caller owns, or -1 when the value names no image.
int CopyOf(std::int64_t image) {
    return tk::IsImage(static_cast<int>(image)) ? tk::CopyImage(tk::AnyNumber, static_cast<int>(image)) : -1;
}

// Integer halving centres the image: a 24-pixel button and a 16-pixel image give an offset of 4; a
// larger image gets a negative offset.
void DrawCentred(tk::Painter& p, const CanvasButton& b, int image, int opacity) {
    if (!tk::IsImage(image)) return;
    tk::DrawImage(p, image, (b.width - tk::ImageWidth(image)) / 2, (b.height - tk::ImageHeight(image)) / 2,
                  -1, -1, opacity);
}

}  // namespace

CanvasButton* FindCanvasButton(int widget) {
    auto& buttons = State().buttons;
    auto it = buttons.find(widget);
    if (it == buttons.end()) return nullptr;
    // A non-detached entry whose widget no longer exists counts as absent, though its record stays
    // until FreeCanvasButton.
    if (!it->second->detached && !tk::IsWidget(widget)) return nullptr;
    return it->second.get();
}

int CreateCanvasButton(int number, const tk::WidgetParent& parent, int x, int y, int width, int height,
                       int image) {
    // A negative result from the toolkit is passed back and no record is made.
    int canvas = tk::CreateCanvas(number, parent, tk::Rect{x, y, width, height}, 0);
    if (canvas < 0) return canvas;
    CanvasButton* b = Register(canvas, width, height, image, false);
    // Drawn again whenever it comes back on the screen, before it is seen.
    b->binding = tk::BindWidgetEvent(canvas, [canvas](const tk::ToolkitEvent& e) {
        if (e.kind != tk::WidgetEvent || e.subtype != tk::CanvasShown) return false;
        DrawCanvasButton(canvas);
        return true;
    });
    // The first draw happens at once, before any shown event.
    DrawCanvasButton(canvas);
    return canvas;
}

int CreateDetachedCanvasButton(int number, int width, int height, int image) {
    // The number itself is the key; a negative number is refused with -1.
    if (number < 0) return -1;
    Register(number, width, height, image, true);
    return number;
}

void FreeCanvasButton(int widget) {
    auto& buttons = State().buttons;
    auto it = buttons.find(widget);
    if (it == buttons.end()) return;
    ReleaseButton(*it->second);
    // Read before the erase, which destroys the record.
    const bool detached = it->second->detached;
    buttons.erase(it);
    if (!detached && tk::IsWidget(widget)) tk::FreeWidget(widget);
}

void ResetCanvasButtonsForTests() {
    std::vector<int> widgets;
    // The keys are copied first because FreeCanvasButton erases from the map being walked.
    for (auto& [w, b] : State().buttons) widgets.push_back(w);
    for (int w : widgets) FreeCanvasButton(w);
}

int SetCanvasButtonOption(int widget, int option, std::int64_t value) {
    CanvasButton* b = FindCanvasButton(widget);
    if (!b) return 0;
    auto color = [&](std::uint32_t& field) {
        // -1 selects the current system button face; any other value keeps its low 24 bits.
        field = value == -1 ? ButtonFace() : static_cast<std::uint32_t>(value) & 0xFFFFFFu;
    };
    switch (option) {
        case ButtonOptionNormalColor:
            color(b->normalColor);
            break;
        case ButtonOptionHoverColor:
            color(b->hoverColor);
            break;
        case ButtonOptionPressedColor:
            color(b->pressedColor);
            break;
        case ButtonOptionBorderColor:
            color(b->borderColor);
            break;
        case ButtonOptionValue:
            b->value = value;
            break;
        case ButtonOptionImage: {
            // The copy is made before the old image is freed, so passing the button's own current
            // image still works; dropping the grey image makes the next disabled draw derive it
            // from the new one.
            const int copy = CopyOf(value);
            if (b->imageOwned) FreeOwned(b->image);
            b->image = copy;
            b->imageOwned = copy >= 0;
            FreeOwned(b->greyImage);
            break;
        }
        case ButtonOptionDisabled:
            b->disabled = value != 0;
            // Clearing the state drops hover and press, so a re-enabled button starts in its
            // normal look.
            b->state = 0;
            if (!b->detached) {
                tk::DisableWidget(widget, b->disabled);
                tk::SetCanvasCursor(widget, b->disabled ? tk::CursorDefault : b->cursor);
            }
            break;
        case ButtonOptionHoverImage:
            FreeOwned(b->hoverImage);
            b->hoverImage = CopyOf(value);
            break;
        case ButtonOptionPressedImage:
            FreeOwned(b->pressedImage);
            b->pressedImage = CopyOf(value);
            break;
        case ButtonOptionCursor:
            b->cursor = static_cast<int>(value);
            if (!b->disabled && !b->detached) tk::SetCanvasCursor(widget, b->cursor);
            break;
        default:
            // An unknown option returns 0 without a redraw; every known option redraws and returns
            // 1.
            return 0;
    }
    DrawCanvasButton(widget);
    return 1;
}

int SetCanvasButtonMenu(int widget, int menu, int window) {
    CanvasButton* b = FindCanvasButton(widget);
    // Only the menu is checked; the window number is stored as given.
    if (!b || !IsPopupMenu(menu)) return 0;
    b->menu = menu;
    b->menuWindow = window;
    return 1;
}

int HandleCanvasButtonEvent(int widget, int subtype) {
    return HandleCanvasButtonInput(widget, subtype < 0 ? tk::EventSubtype() : subtype, tk::EventInput());
}

int HandleCanvasButtonInput(int widget, int subtype, const tk::InputSnapshot& in) {
    CanvasButton* b = FindCanvasButton(widget);
    // A disabled button ignores all input.
    if (!b || b->disabled) return ButtonResultNone;
    SyncSize(*b);
    const unsigned before = b->state;
    int result = ButtonResultNone;
    switch (subtype) {
        case tk::CanvasMouseEnter:
        case tk::CanvasMouseMove:
            if (Inside(*b, in))
                b->state |= ButtonHovered;
            else
                b->state &= ~ButtonHovered;
            break;
        case tk::CanvasMouseLeave:
            b->state &= ~ButtonHovered;
            break;
        case tk::CanvasLeftDown: {
            // A second left-down while already pressed is ignored; a press outside the button sets
            // the pressed bit but reports nothing.
            if (b->state & ButtonPressed) break;
            b->state |= ButtonPressed;
            if (Inside(*b, in)) b->state |= ButtonHovered;
            if (!(b->state & ButtonHovered)) break;
            const std::int64_t now = tk::ElapsedMs();
            // Two presses within the double-click time give DoublePressed: with a 400 ms limit,
            // presses at 1000 and 1300 ms do, and since each press updates lastPress, a third at
            // 1600 ms does again.
            const bool again =
                b->hasPressed && now - b->lastPress < tk::SystemMetric(tk::MetricDoubleClickTime);
            result = again ? ButtonResultDoublePressed : ButtonResultPressed;
            b->lastPress = now;
            b->hasPressed = true;
            break;
        }
        case tk::CanvasLeftUp:
            if (!(b->state & ButtonPressed)) break;
            b->state &= ~ButtonPressed;
            if (Inside(*b, in))
                b->state |= ButtonHovered;
            else
                b->state &= ~ButtonHovered;
            // A click is reported only when the release happens inside the button after a press
            // began on it.
            if (b->state & ButtonHovered) result = ButtonResultClicked;
            break;
        case kCanvasButtonClickSubtype:
            b->state &= ~ButtonHovered;
            // Drawn here even when the hover bit was already clear, so the normal look always
            // comes back.
            DrawCanvasButton(widget);
            break;
        case tk::CanvasRightUp:
            // The right-click is reported only while hovered; the menu, when set, is shown before
            // returning.
            if (!(b->state & ButtonHovered)) break;
            if (b->menu >= 0) ShowControlPopupMenu(b->menu, b->menuWindow);
            result = ButtonResultRightClick;
            break;
        default:
            break;
    }
    if (b->state != before) DrawCanvasButton(widget);
    return result;
}

void DrawCanvasButtonInto(CanvasButton& b, tk::Painter& p) {
    // The painter's size overrides the stored one, which is how detached buttons get a size when
    // painted.
    const int w = tk::PaintWidth(p), h = tk::PaintHeight(p);
    b.width = w;
    b.height = h;
    if (b.disabled) {
        MakeGrey(b);
        tk::FillBox(p, 0, 0, w, h, Opaque(b.normalColor), tk::PaintReplace);
        DrawCentred(p, b, b.greyImage, kGreyOpacity);
    } else if (b.state & ButtonHovered) {
        // Pressed without hover shows the normal look; when hovered, a one-pixel border frames the
        // fill, and the hover image is used even while pressed if no pressed image is set.
        const bool pressed = (b.state & ButtonPressed) != 0;
        tk::FillBox(p, 0, 0, w, h, Opaque(b.borderColor), tk::PaintReplace);
        tk::FillBox(p, 1, 1, w - 2, h - 2, Opaque(pressed ? b.pressedColor : b.hoverColor), tk::PaintReplace);
        int image = b.image;
        if (pressed && b.pressedImage >= 0)
            image = b.pressedImage;
        else if (b.hoverImage >= 0)
            image = b.hoverImage;
        DrawCentred(p, b, image, 255);
    } else {
        tk::FillBox(p, 0, 0, w, h, Opaque(b.normalColor), tk::PaintReplace);
        DrawCentred(p, b, b.image, 255);
    }
}

void DrawCanvasButton(int widget) {
    CanvasButton* b = FindCanvasButton(widget);
    // Detached buttons are painted only through DrawCanvasButtonInto.
    if (!b || b->detached) return;
    if (tk::Painter* p = tk::BeginCanvasPaint(widget)) {
        DrawCanvasButtonInto(*b, *p);
        tk::EndPaint(p);
    }
}

}  // namespace controls

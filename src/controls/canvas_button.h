// The program's own image button on a canvas: normal, hover, pressed and disabled
// looks, optional hover and pressed images, its own double-press detection and an
// optional right-click popup menu. It posts nothing: the window handler passes each
// canvas event to HandleCanvasButtonEvent and acts on the result.
#pragma once

#include <cstdint>

#include "toolkit/events.h"
#include "toolkit/painter.h"
#include "toolkit/widgets.h"

namespace controls {

enum CanvasButtonState : unsigned { ButtonHovered = 1, ButtonPressed = 2 };

enum CanvasButtonResult : int {
    ButtonResultNone = 0,
    ButtonResultPressed = 1,
    ButtonResultClicked = 2,
    ButtonResultDoublePressed = 5,
    ButtonResultRightClick = 8,
};

enum CanvasButtonOption : int {
    ButtonOptionNormalColor = 1,
    ButtonOptionHoverColor = 2,
    ButtonOptionPressedColor = 4,
    ButtonOptionBorderColor = 8,
    ButtonOptionValue = 16,
    ButtonOptionImage = 32,
    ButtonOptionDisabled = 64,
    ButtonOptionHoverImage = 128,
    ButtonOptionPressedImage = 256,
    ButtonOptionCursor = 512,
};

// The toolkit's click that follows a handled command: the button looks normal again.
inline constexpr int kCanvasButtonClickSubtype = 0;

struct CanvasButton {
    int widget = -1;
    unsigned state = 0;
    std::int64_t lastPress = 0;
    bool hasPressed = false;
    bool disabled = false;
    std::uint32_t normalColor = 0;  // 0x00BBGGRR
    std::uint32_t hoverColor = 0xF0C0C0;
    std::uint32_t pressedColor = 0xF08080;
    std::uint32_t borderColor = 0;
    std::int64_t value = 1;
    int cursor = 0;
    // The image given at creation is borrowed (one image may serve several buttons);
    // images made by the button itself are its own and freed with it.
    int image = -1;
    bool imageOwned = false;
    int greyImage = -1;
    int hoverImage = -1;
    int pressedImage = -1;
    int menu = -1;
    int menuWindow = -1;
    bool detached = false;
    int width = 0, height = 0;
    int binding = 0;  // the canvas's own binding (0: none)
};

int CreateCanvasButton(int number, const tk::WidgetParent& parent, int x, int y, int width, int height,
                       int image);
// A button without a canvas (tests): every operation works, nothing is shown.
int CreateDetachedCanvasButton(int number, int width, int height, int image);
void FreeCanvasButton(int widget);
CanvasButton* FindCanvasButton(int widget);
int SetCanvasButtonOption(int widget, int option, std::int64_t value);
int SetCanvasButtonMenu(int widget, int menu, int window);
// `subtype` -1 takes the current event's subtype; the mouse position is the event's own.
int HandleCanvasButtonEvent(int widget, int subtype = -1);
int HandleCanvasButtonInput(int widget, int subtype, const tk::InputSnapshot& input);
void DrawCanvasButton(int widget);
void DrawCanvasButtonInto(CanvasButton& button, tk::Painter& p);
void ResetCanvasButtonsForTests();

}  // namespace controls

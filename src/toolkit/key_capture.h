// A key-capture field: it takes every key pressed while it has the focus (Return,
// Escape and Tab included) and holds the pressed key with its modifiers as a shortcut
// code (toolkit/shortcuts.h). Each captured key reports WidgetChanged with the code.
#pragma once

#include <functional>
#include <string>

#include "toolkit/widgets.h"

namespace tk {

inline constexpr int KeyCaptureWidget = 66;  // widget kind

// How a code is shown in the field; without one the field shows the number.
using KeyCaptureFormatter = std::function<std::string(int code)>;
int CreateKeyCapture(int number, const WidgetParent& parent, const Rect& rect, int code,
                     KeyCaptureFormatter formatter = {});
void SetKeyCaptureValue(int widget, int code);
int GetKeyCaptureValue(int widget);
// Captures a key as if it was pressed in the field (tests and scripted input).
void FeedKeyCapture(int widget, int code);

}  // namespace tk

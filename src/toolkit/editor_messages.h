// The editing component's own messages, sent by number (toolkit/scintilla_ids.h). Only
// the toolkit and the typed layer over it (editor/editor_text.cpp) are given this header
// and the numbers: the rest of the program speaks to the component through that layer.
#pragma once

#include <cstdint>
#include <string>

namespace tk {

// Sends a message; 0 when the widget is not an editor.
std::intptr_t SendEditorMessage(int widget, unsigned message, std::uintptr_t wParam = 0,
                                std::intptr_t lParam = 0);
// Convenience for messages that take a string in lParam.
std::intptr_t SendEditorMessageText(int widget, unsigned message, std::uintptr_t wParam,
                                    const std::string& text);

}  // namespace tk

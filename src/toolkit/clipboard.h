#pragma once

#include <string>

namespace tk {

// UTF-8 text; an empty text clears the clipboard.
bool SetClipboardText(const std::string& text);
std::string GetClipboardText();

}  // namespace tk

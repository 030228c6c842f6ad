// One status bar per window, with fixed fields.
#pragma once

#include <string>
#include <vector>

namespace tk {

// Field widths in pixels; -1 takes the remaining width.
bool CreateStatusBar(int window, const std::vector<int>& widths);
void FreeStatusBar(int window);
bool HasStatusBar(int window);
void SetStatusText(int window, int field, const std::string& text, bool centred = false);
std::string GetStatusText(int window, int field);
int StatusBarHeight(int window);

}  // namespace tk

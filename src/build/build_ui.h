// Small pieces the build's windows share: message boxes titled as the program's, the
// status bar, image numbers, filling an image combo box, the active editor's focus.
#pragma once

#include <string>
#include <vector>

#include "build/build_rules.h"

namespace build {

inline constexpr const char* kMessageTitle = "Vostrel";
inline constexpr int kMainWindow = 0;
inline constexpr int kStatusField = 0;
// The toolbar's build buttons.
inline constexpr int kBuildButton = 44;
inline constexpr int kLaunchButton = 45;

// The toolkit image of an image id; -1 for none.
int ImageOf(int imageId);
// Status field 0 of the main window, when it has a status bar.
void ShowStatus(const std::string& text);
// Yes/No question; true for Yes.
bool AskYesNo(const std::string& text);
void ShowWarning(const std::string& text);
void ShowInformation(const std::string& text);
// Replaces the box's items with the rows and selects one (-1: none).
void FillImageBox(int widget, const std::vector<BoxRow>& rows, int selectRow);
// A toolbar button's image (the large or small one by the LargeIcons setting) and tooltip.
void SetBuildButtonLook(int widget, int largeImage, int smallImage, const std::string& tooltip);
// The keyboard focus to the active document's editor (nothing without one).
void FocusActiveEditor();
// The translation with one placeholder set, e.g. ("NAME", "main.monkey", "Build.Building").
std::string TranslateWith(const char* key, const char* name, const std::string& value);


}  // namespace build

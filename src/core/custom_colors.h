// The 16 custom colour slots of the colour dialog (RecentColorList) and the small file
// they can be kept in when a colour dialog caller asks for it.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace core {

inline constexpr int kRecentColorCount = 16;
using RecentColors = std::array<int, kRecentColorCount>;

// 0x00BBGGRR; a negative value is an empty slot and ends the list.
const RecentColors& RecentColorList();
// Only this part (the settings reader, the colours file) and a test setting up a case
// write the list here; the colour dialog's callers use the two procedures below.
RecentColors& EditableRecentColors();
// Slot 0 empty, the others black (the state at program start).
void ResetCustomColors();
// The list as the colour dialog starts from it: a list never filled becomes the grey
// ramp (EnsureRecentColors).
void FillEmptyRecentColors();
// A colour chosen in the colour dialog enters the list (RememberRecentColor).
void RememberChosenColor(int color, bool keepPlace);

// folder (with separator added when missing) + program file name + ".colors".
std::string CustomColorsPathFor(const std::string& folder, const std::string& programFileName);
// The file in the private runtime folder; "" when there is no such folder.
std::string GetCustomColorsPath();

// 16 lines "$BBGGRR" with CR LF.
std::string FormatCustomColors(const RecentColors& list);
// Fills slots from the text until a line is not "$" and six hexadecimal digits.
void ParseCustomColors(std::string_view text, RecentColors& list);

void ReadCustomColors();
bool WriteCustomColors();

}  // namespace core

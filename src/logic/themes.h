// The colour theme: 47 rows of colour and style for the editor, sidebar lists, log views
// and toolbar highlight, and their key schemes in settings and theme files, as values.
// The table the program uses is core/theme_state; theme file export and import and the
// switch between light and dark are core/themes_files.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "logic/ini_text.h"

namespace core {

inline constexpr int kThemeRowCount = 47;
inline constexpr int kThemeFileVersion = 2;
inline constexpr int kStylesNone = 0;
inline constexpr int kStylesBoldItalic = 0x300;
inline constexpr int kStylesBoldItalicUnderline = 0x304;

// Rows named where code refers to them.
enum ThemeRow : int {
    ThemeEditorBackground = 0,
    ThemeEditorPlainText = 1,
    ThemeEditorTextFiles = 2,
    ThemeCodeNormal = 3,
    ThemeCodeKeyword = 4,
    ThemeCodeIdentifier = 6,
    ThemeIdentifierConst = 12,
    ThemeIdentifierClass = 16,
    ThemeEditorCaret = 17,
    ThemeEditorCurrentLine = 18,
    ThemeEditorSelection = 19,
    ThemeEditorHighlight = 20,
    ThemeEditorMargin = 21,
    ThemeEditorLineNumbers = 22,
    ThemeEditorEdgeLines = 23,
    ThemeFoldingLines = 24,
    ThemeFoldingOpened = 25,
    ThemeFoldingClosed = 26,
    ThemeOutlineBackground = 27,
    ThemeOutlineText = 28,
    ThemeOutlineClasses = 29,
    ThemeOutlineMethods = 30,
    ThemeOutlineFunctions = 31,
    ThemeOutlineInterfaces = 32,
    ThemeOutlineComments = 33,
    ThemeOutlineHighlight = 34,
    ThemeProjectsBackground = 35,
    ThemeProjectsText = 36,
    ThemeExplorerBackground = 37,
    ThemeExplorerText = 38,
    ThemeLogBackground = 39,
    ThemeLogText = 40,
    ThemeLogResult = 43,
    ThemeOutputBackground = 44,
    ThemeOutputText = 45,
    ThemeToolbarHighlight = 46,
};

// The built-in part of a row. Display names write a double quote as "~".
struct ThemeRowDefinition {
    const char* displayName;
    const char* translationKey;
    int defaultRgb;  // as written in files: 0xRRGGBB
    int allowedStyles;
    int defaultStyle;
};

struct ThemeEntry {
    std::string displayName;
    std::string translationKey;
    int color = 0;  // 0x00BBGGRR
    int style = 0;
    int defaultColor = 0;  // 0x00BBGGRR
    int allowedStyles = 0;
    int defaultStyle = 0;
};

using ThemeTable = std::array<ThemeEntry, kThemeRowCount>;

// The built-in rows.
const std::array<ThemeRowDefinition, kThemeRowCount>& ThemeRowDefinitions();
// Lexer style 0..15 to theme row.
inline constexpr std::array<int, 16> kStyleThemeMap = {3,  4,  5, 6,  7,  8,  9,  10,
                                                       11, 22, 1, 12, 13, 14, 15, 16};

// A row's colour (0x00BBGGRR) and style as a file or the settings window gives them.
struct ThemeRowValue {
    int color = 0;
    int style = 0;
};
using ThemeValues = std::array<ThemeRowValue, kThemeRowCount>;

// Every row with its built-in fields; colours and styles are the defaults.
ThemeTable BuiltinThemeTable();

// File key of a row: ":" becomes "-", other characters but ASCII letters, digits, "_"
// and "-" are dropped ("Editor: Background" gives "Editor-Background").
std::string GetThemeKey(std::string_view displayName);
// Old-scheme key stem of lexer style 0..15 ("" for 11..15).
std::string GetLegacyThemeKey(int lexerStyle);
// Blanks removed; an empty or missing value keeps the fallback.
int ReadLegacyStyle(const IniReader& reader, std::string_view key, int fallback);

// The table's colours and styles.
ThemeValues ThemeTableValues(const ThemeTable& table);
// Writes "Version" and one key per row of `values` into the current group.
void WriteThemeEntries(IniWriter& writer, const ThemeValues& values);
// The rows of the reader's current group (either scheme); a row it leaves out has its
// defaults.
ThemeValues ReadThemeValues(const IniReader& reader);
// The flag of colours not saved as a theme yet, which the settings file keeps after the
// rows ("UnsavedColors").
void WriteThemeUnsavedFlag(IniWriter& writer, bool unsaved);
bool ReadThemeUnsavedFlag(const IniReader& reader);

}  // namespace core

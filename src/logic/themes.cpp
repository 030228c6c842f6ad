// The theme table and its two key schemes.
#include "logic/themes.h"

#include <optional>

#include "logic/colors.h"
#include "logic/text_helpers.h"

namespace core {
namespace {

// clang-format off
constexpr std::array<ThemeRowDefinition, kThemeRowCount> kThemeRows = {{
    {"Editor: Background", "Styles.Background", 0xFFFFFF, kStylesNone, 0},
    {"Editor: Plain Text", "Styles.PlainText", 0x000000, kStylesBoldItalicUnderline, 0},
    {"Editor: Text Files", "Styles.TextFiles", 0xFFFFFF, kStylesNone, 0},
    {"Code: Normal", "Styles.Normal", 0x000000, kStylesBoldItalicUnderline, 0},
    {"Code: Keyword", "Styles.Keyword", 0x0000FF, kStylesBoldItalicUnderline, kStyleBold},
    {"Code: Type", "Styles.Type", 0x0040FF, kStylesBoldItalicUnderline, 0},
    {"Code: Identifier", "Styles.Identifier", 0x000000, kStylesBoldItalicUnderline, 0},
    {"Code: ' Comment", "Styles.Comment", 0x008000, kStylesBoldItalicUnderline, 0},
    {"Code: #Remark", "Styles.Remark", 0x008080, kStylesBoldItalicUnderline, 0},
    {"Code: ~String~", "Styles.String", 0xA000A0, kStylesBoldItalicUnderline, 0},
    {"Code: Number", "Styles.Number", 0xE04000, kStylesBoldItalicUnderline, 0},
    {"Code: #Preprocessor", "Styles.Preprocessor", 0x600000, kStylesBoldItalicUnderline, kStyleBold},
    {"Identifier: Const", "Styles.Constant", 0x000000, kStylesBoldItalicUnderline, 0},
    {"Identifier: Global", "Styles.Global", 0x000000, kStylesBoldItalicUnderline, 0},
    {"Identifier: Local", "Styles.Local", 0x000000, kStylesBoldItalicUnderline, 0},
    {"Identifier: Field", "Styles.Field", 0x000000, kStylesBoldItalicUnderline, 0},
    {"Identifier: Class", "Styles.Class", 0x000000, kStylesBoldItalicUnderline, 0},
    {"Editor: Caret", "Styles.Caret", 0x202020, kStylesNone, 0},
    {"Editor: Current Line", "Styles.CurrentLine", 0xF4F4F4, kStylesNone, 0},
    {"Editor: Selection", "Styles.Selection", 0xCCCCFF, kStylesNone, 0},
    {"Editor: Highlight", "Styles.Highlight", 0x0000FF, kStylesNone, 0},
    {"Editor: Margin", "Styles.Margin", 0xF0F0F0, kStylesNone, 0},
    {"Editor: Line Numbers", "Styles.LineNumbers", 0x808080, kStylesBoldItalic, 0},
    {"Editor: Edge Lines", "Styles.EdgeLines", 0xC0C0C0, kStylesNone, 0},
    {"Folding: Lines", "Styles.FoldingLines", 0x808080, kStylesNone, 0},
    {"Folding: Opened", "Styles.FoldingOpen", 0xF0F0F0, kStylesNone, 0},
    {"Folding: Closed", "Styles.FoldingClose", 0xE0E0E0, kStylesNone, 0},
    {"Outline: Background", "Styles.OlBackground", 0xFFFFFF, kStylesNone, 0},
    {"Outline: Text", "Styles.OlText", 0x000000, kStylesBoldItalic, 0},
    {"Outline: Classes", "Styles.OlClasses", 0x000000, kStylesNone, 0},
    {"Outline: Methods", "Styles.OlMethods", 0x000000, kStylesNone, 0},
    {"Outline: Functions", "Styles.OlFunctions", 0x000000, kStylesNone, 0},
    {"Outline: Interfaces", "Styles.OlInterfaces", 0x000000, kStylesNone, 0},
    {"Outline: Comments", "Styles.OlComments", 0x000000, kStylesNone, 0},
    {"Outline: Highlight", "Styles.OlHighlight", 0x3399FF, kStylesNone, 0},
    {"Projects: Background", "Styles.PrBackground", 0xFFFFFF, kStylesNone, 0},
    {"Projects: Text", "Styles.PrText", 0x000000, kStylesBoldItalic, 0},
    {"Explorer: Background", "Styles.ExBackground", 0xFFFFFF, kStylesNone, 0},
    {"Explorer: Text", "Styles.ExText", 0x000000, kStylesBoldItalic, 0},
    {"Log: Background", "Styles.LgBackground", 0xFFFFE0, kStylesNone, 0},
    {"Log: Text", "Styles.LgText", 0x000000, kStylesBoldItalic, 0},
    {"Log: Error", "Styles.LgError", 0xFF0000, kStylesBoldItalicUnderline, kStyleBold},
    {"Log: Warning", "Styles.LgWarning", 0x800000, kStylesBoldItalicUnderline, 0},
    {"Log: Result", "Styles.LgResult", 0x000000, kStylesBoldItalicUnderline, kStyleBold},
    {"Output: Background", "Styles.OuBackground", 0xFFFFE0, kStylesNone, 0},
    {"Output: Text", "Styles.OuText", 0x000000, kStylesBoldItalic, 0},
    {"Toolbar: Highlight", "Styles.TbHighlight", 0x0000AA, kStylesNone, 0},
}};
// clang-format on
static_assert(kThemeRows.size() == 47, "the theme table has exactly 47 rows");
// ReadLegacy walks lexer styles 0 to 15 and indexes both this map and kLegacyStems with them, so
// the map must hold exactly 16 rows.
static_assert(kStyleThemeMap.size() == 16, "one theme row per lexer style");

// Old scheme: the stem of each lexer style's keys.
constexpr const char* kLegacyStems[16] = {
    "NormalText", "Keyword",     "Type",       "Identifier", "Comment", "Remark", "String", "Number",
    "Directive",  "LineNumbers", "NormalText", "",           "",        "",       "",       ""};

// Written by WriteThemeUnsavedFlag and read by ReadThemeUnsavedFlag, which gives false when the
// key is absent.
constexpr const char* kUnsavedKey = "UnsavedColors";
// ReadThemeValues compares this key's value with kThemeFileVersion; a missing key reads as 0 and
// so selects the old scheme.
constexpr const char* kVersionKey = "Version";
// Blend weights passed to BlendColors when the old scheme derives the current-line colour
// (background with normal text) and the default selection colour (background with keyword).
constexpr double kCurrentLineBlend = 0.05;
constexpr double kSelectionBlend = 0.2;

// Builds each row's default value from the table, turning the 0xRRGGBB written in the table into
// the 0x00BBGGRR order used in values through SwapRedBlue, e.g. Code: Number's 0xE04000 becomes
// 0x0040E0.
ThemeValues DefaultValues() {
    ThemeValues v{};
    for (int i = 0; i < kThemeRowCount; ++i)
        v[static_cast<std::size_t>(i)] = {SwapRedBlue(kThemeRows[static_cast<std::size_t>(i)].defaultRgb),
                                          kThemeRows[static_cast<std::size_t>(i)].defaultStyle};
    return v;
}

// Has no range check, so row must lie in 0..46; ReadLegacy uses it as the fallback when an old key
// is absent.
int DefaultColor(int row) {
    return SwapRedBlue(kThemeRows[static_cast<std::size_t>(row)].defaultRgb);
}

// The text between ";name:" and the next ";" of a value framed by ";".
std::optional<std::string> Field(const std::string& framed, const char* name) {
    // The leading ";" means a name only matches at the start of a field, so "color" cannot match
    // inside a longer field name.
    const std::string marker = std::string(";") + name + ":";
    const std::size_t at = framed.find(marker);
    // An absent field gives nothing, and the caller then keeps the row's default.
    if (at == std::string::npos) return std::nullopt;
    const std::size_t start = at + marker.size();
    const std::size_t end = framed.find(';', start);
    // ReadVersion2 always ends the framed text with ";", so end is found there; npos would still
    // take the rest of the text. Example: ";color:#ff0000;style:bold;" with "style" gives "bold".
    return framed.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Reads each row under GetThemeKey of its table name, so "Code: ~String~" is read as "Code-String"
// because "~" and blanks are dropped.
void ReadVersion2(const IniReader& reader, ThemeValues& v) {
    // Records rows whose value was empty, so the followers below copy their source only into rows
    // the file left out.
    bool missing[kThemeRowCount] = {};
    for (int i = 0; i < kThemeRowCount; ++i) {
        const std::string value(TrimBlanks(
            ReadIniText(reader, GetThemeKey(kThemeRows[static_cast<std::size_t>(i)].displayName))));
        // An empty value leaves the row's defaults in place.
        if (value.empty()) {
            missing[i] = true;
            continue;
        }
        // Lower-casing and removing blanks and tabs inside the frame means "Color: #FF0000; Style:
        // Bold" becomes ";color:#ff0000;style:bold;", so field names match in any case and
        // spacing.
        std::string framed = ";";
        for (char c : ToLowerText(value))
            if (c != ' ' && c != '\t') framed += c;
        framed += ";";
        ThemeRowValue& row = v[static_cast<std::size_t>(i)];
        if (auto color = Field(framed, "color")) {
            const int parsed = ParseColor(*color);
            // A colour ParseColor rejects (kNoColor) leaves the default colour, while the style
            // field is still read.
            if (parsed != kNoColor) row.color = parsed;
        }
        if (auto style = Field(framed, "style")) row.style = ParseStyleWords(*style);
    }
    // Text files follow the editor background; the projects panel follows the explorer.
    constexpr std::pair<int, int> kFollowers[] = {{ThemeEditorTextFiles, ThemeEditorBackground},
                                                  {ThemeProjectsBackground, ThemeExplorerBackground},
                                                  {ThemeProjectsText, ThemeExplorerText}};
    // Runs after the loop, so each source row already holds its value from the file; the follower
    // receives both colour and style. Example: a file without "Projects-Background" gets the value
    // of "Explorer-Background".
    for (auto [row, source] : kFollowers)
        if (missing[row]) v[static_cast<std::size_t>(row)] = v[static_cast<std::size_t>(source)];
}

// The old scheme stores a colour and style per lexer style plus a few single keys; every other row
// is derived from those values, so the order of the assignments below matters.
void ReadLegacy(const IniReader& reader, ThemeValues& v) {
    auto at = [&v](int row) -> ThemeRowValue& { return v[static_cast<std::size_t>(row)]; };
    // Styles 0 and 10 share the stem "NormalText", so rows 3 and 1 read the same keys; styles 11
    // to 15 have an empty stem and read the bare keys "Color" and "Style". Example: style 9 maps
    // to row 22 and reads "LineNumbersColor".
    for (int s = 0; s < 16; ++s) {
        const int row = kStyleThemeMap[static_cast<std::size_t>(s)];
        const std::string stem = GetLegacyThemeKey(s);
        at(row).color = ReadIniColor(reader, stem + "Color", DefaultColor(row));
        const int allowed = kThemeRows[static_cast<std::size_t>(row)].allowedStyles;
        // The style read is masked by the row's allowed styles, e.g. 0x304 on Line Numbers
        // (allowed 0x300) keeps 0x300.
        at(row).style = ReadLegacyStyle(reader, stem + "Style", at(row).style) & allowed;
    }
    // Overwrites the colours the loop read for styles 11 to 15 (rows 12 to 16) with the identifier
    // colour.
    for (int row = ThemeIdentifierConst; row <= ThemeIdentifierClass; ++row)
        at(row).color = at(ThemeCodeIdentifier).color;
    const int background = ReadIniColor(reader, "Background", DefaultColor(ThemeEditorBackground));
    // Taken after the loop, so this is the file's NormalText colour or its default.
    const int normal = at(ThemeCodeNormal).color;
    at(ThemeEditorBackground).color = at(ThemeEditorTextFiles).color = background;
    at(ThemeEditorPlainText).color = at(ThemeEditorCaret).color = normal;
    at(ThemeEditorCurrentLine).color = BlendColors(background, normal, kCurrentLineBlend);
    at(ThemeEditorSelection).color = ReadIniColor(
        reader, "SelectionColor", BlendColors(background, at(ThemeCodeKeyword).color, kSelectionBlend));
    at(ThemeEditorHighlight).color = at(ThemeCodeKeyword).color;
    at(ThemeEditorMargin).color = ReadIniColor(reader, "LineNumbersBG", DefaultColor(ThemeEditorMargin));
    at(ThemeEditorEdgeLines).color = ReadIniColor(reader, "EdgeColor", DefaultColor(ThemeEditorEdgeLines));
    // Depends on row 22, read through lexer style 9 in the loop above.
    at(ThemeFoldingLines).color = at(ThemeEditorLineNumbers).color;
    // Must follow the margin read just above.
    at(ThemeFoldingOpened).color = at(ThemeEditorMargin).color;
    at(ThemeFoldingClosed).color = background;
    at(ThemeOutlineBackground).color = background;
    for (int row = ThemeOutlineText; row <= ThemeOutlineComments; ++row) at(row).color = normal;
    at(ThemeProjectsBackground).color = at(ThemeExplorerBackground).color = background;
    at(ThemeProjectsText).color = at(ThemeExplorerText).color = normal;
    at(ThemeLogBackground).color = ReadIniColor(reader, "ConsoleColor", DefaultColor(ThemeLogBackground));
    // Rows 40 to 43 include Log Error and Log Warning, so these get the normal colour too.
    for (int row = ThemeLogText; row <= ThemeLogResult; ++row) at(row).color = normal;
    // Copies the log background read just above, so this line must stay after it.
    at(ThemeOutputBackground).color = at(ThemeLogBackground).color;
    at(ThemeOutputText).color = normal;
}

}  // namespace

// Returns the static constexpr table, which lives as long as the program.
const std::array<ThemeRowDefinition, kThemeRowCount>& ThemeRowDefinitions() {
    return kThemeRows;
}

// Each entry starts with its current colour and style equal to its defaults.
ThemeTable BuiltinThemeTable() {
    ThemeTable table{};
    for (int i = 0; i < kThemeRowCount; ++i) {
        const ThemeRowDefinition& def = kThemeRows[static_cast<std::size_t>(i)];
        ThemeEntry& e = table[static_cast<std::size_t>(i)];
        e.displayName = def.displayName;
        // Turns the "~" of the table names into a double quote for display, e.g. "Code: ~String~"
        // becomes Code: "String".
        for (char& c : e.displayName)
            if (c == '~') c = '"';
        e.translationKey = def.translationKey;
        e.defaultColor = SwapRedBlue(def.defaultRgb);
        e.allowedStyles = def.allowedStyles;
        e.defaultStyle = def.defaultStyle;
        e.color = e.defaultColor;
        e.style = e.defaultStyle;
    }
    return table;
}

// ":" is changed before the keep test, so it survives as "-"; bytes outside ASCII fail every range
// test and are dropped. Example: "Code: ' Comment" gives "Code-Comment".
std::string GetThemeKey(std::string_view displayName) {
    std::string key;
    for (char c : displayName) {
        if (c == ':') c = '-';
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '_' || c == '-';
        if (keep) key += c;
    }
    return key;
}

std::string GetLegacyThemeKey(int lexerStyle) {
    // Out-of-range styles give an empty stem, like styles 11 to 15 do.
    if (lexerStyle < 0 || lexerStyle >= 16) return {};
    return kLegacyStems[lexerStyle];
}

int ReadLegacyStyle(const IniReader& reader, std::string_view key, int fallback) {
    std::string words;
    // Only blanks and tabs are removed before the words are parsed.
    for (char c : ReadIniText(reader, key))
        if (c != ' ' && c != '\t') words += c;
    return words.empty() ? fallback : ParseStyleWords(words);
}

// Copies only colour and style from each entry.
ThemeValues ThemeTableValues(const ThemeTable& table) {
    ThemeValues values{};
    for (std::size_t i = 0; i < values.size(); ++i) values[i] = {table[i].color, table[i].style};
    return values;
}

// Writes the version first, then one key per row as "color:X;", adding " style:Y;" only for rows
// that allow styles; rows with kStylesNone therefore keep their default style on reading.
void WriteThemeEntries(IniWriter& writer, const ThemeValues& values) {
    WriteIniInt(writer, kVersionKey, kThemeFileVersion);
    for (int i = 0; i < kThemeRowCount; ++i) {
        const ThemeRowDefinition& def = kThemeRows[static_cast<std::size_t>(i)];
        const ThemeRowValue& v = values[static_cast<std::size_t>(i)];
        std::string value = "color:" + FormatColor(v.color) + ";";
        if (def.allowedStyles != 0) value += " style:" + FormatStyleWords(v.style) + ";";
        WriteIniText(writer, GetThemeKey(def.displayName), value);
    }
}

ThemeValues ReadThemeValues(const IniReader& reader) {
    // Starts from defaults so any row or field the file lacks keeps its built-in value; only a
    // version exactly equal to kThemeFileVersion uses the new scheme.
    ThemeValues values = DefaultValues();
    if (ReadIniInt(reader, kVersionKey, 0) == kThemeFileVersion)
        ReadVersion2(reader, values);
    else
        ReadLegacy(reader, values);
    return values;
}

void WriteThemeUnsavedFlag(IniWriter& writer, bool unsaved) {
    WriteIniBool(writer, kUnsavedKey, unsaved);
}

bool ReadThemeUnsavedFlag(const IniReader& reader) {
    return ReadIniBool(reader, kUnsavedKey, false);
}

}  // namespace core

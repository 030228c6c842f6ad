/*
 * Keeps numbered fonts in one process-wide map, each entry holding the wxFont and the name, size
 * and style it was made from. LoadFont and DefaultGuiFont add entries, taking numbers from a
 * shared counter when none is given, and FreeFont removes any entry but the default one. FontOf
 * turns a number into a font, using the system interface font for numbers with no entry. Extent
 * measures text through one memory device context made on first use once the toolkit has started;
 * before that, a fixed size per code point is used.
 */
#include "toolkit/fonts.h"

#include <wx/dcmemory.h>

#include <map>

#include "toolkit/internal.h"
#include "toolkit/toolkit.h"

namespace tk {
namespace {

// Without a display text is measured as a fixed-pitch font of this size.
constexpr int kFallbackCharWidth = 7;
constexpr int kFallbackTextHeight = 13;

// Fonts loaded with AnyNumber and the default interface font take numbers counting up from here.
constexpr int kFirstDynamicFontNumber = 0x100000;

struct FontEntry {
    FontRecord record;
    wxFont font;
};

struct FontState {
    std::map<int, FontEntry> fonts;
    int nextDynamic = kFirstDynamicFontNumber;
    int defaultFont = -1;
    // Measuring needs a device context; one is kept for the life of the process.
    wxMemoryDC* measure = nullptr;
    wxBitmap* measureBitmap = nullptr;
};

FontState& State() {
    // Never destroyed (internal.h).
    static auto* state = new FontState;
    return *state;
}

// Counts every byte that is not a UTF-8 continuation byte (10xxxxxx): "é!" is the bytes C3 A9 21,
// and A9 is skipped, so it counts 2.
int CountCodePoints(const std::string& text) {
    int n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

wxMemoryDC* MeasuringContext() {
    auto& s = State();
    if (!IsToolkitStarted()) return nullptr;
    if (!s.measure) {
        s.measureBitmap = new wxBitmap(1, 1, 32);
        s.measure = new wxMemoryDC(*s.measureBitmap);
    }
    return s.measure;
}

wxSize Extent(int font, const std::string& text) {
    wxMemoryDC* dc = MeasuringContext();
    if (!dc) return wxSize(kFallbackCharWidth * CountCodePoints(text), kFallbackTextHeight);
    dc->SetFont(internal::FontOf(font));
    wxCoord w = 0, h = 0;
    // Empty text is measured as one space so the height is still the font's line height; the width
    // is then set to 0.
    dc->GetTextExtent(internal::ToWx(text.empty() ? std::string(" ") : text), &w, &h);
    if (text.empty()) w = 0;
    return wxSize(w, h);
}

}  // namespace

namespace internal {
wxFont FontOf(int font) {
    auto& fonts = State().fonts;
    auto it = fonts.find(font);
    if (it != fonts.end()) return it->second.font;
    return wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
}
}  // namespace internal

int LoadFont(int number, const std::string& name, int size, unsigned style) {
    auto& s = State();
    if (!IsToolkitStarted() || size <= 0) return -1;
    // A number of 0 or below is refused here, whether the caller gave it or the counter wrapped.
    if (number == AnyNumber) number = s.nextDynamic++;
    if (number <= 0) return -1;
    wxFontInfo info(size);
    info.FaceName(internal::ToWx(name));
    if (style & FontBold) info.Bold();
    if (style & FontItalic) info.Italic();
    if (style & FontUnderline) info.Underlined();
    if (style & FontStrikeOut) info.Strikethrough();
    wxFont font(info);
    if (!font.IsOk()) return -1;
    // Loading over a number already in use replaces that entry.
    s.fonts[number] = FontEntry{FontRecord{name, size, style}, font};
    return number;
}

void FreeFont(int font) {
    auto& s = State();
    if (font == s.defaultFont) return;  // shared by every control
    s.fonts.erase(font);
}

bool IsFont(int font) {
    return State().fonts.count(font) != 0;
}

FontRecord DescribeFont(int font) {
    auto& fonts = State().fonts;
    auto it = fonts.find(font);
    return it == fonts.end() ? FontRecord{} : it->second.record;
}

int DefaultGuiFont() {
    auto& s = State();
    // Before the toolkit starts this returns -1 and loads nothing, so a later call can still load
    // the default font.
    if (s.defaultFont > 0 || !IsToolkitStarted()) return s.defaultFont;
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    int number = s.nextDynamic++;
    // Only bold and italic are read from the system font; underline and strike-out are never set.
    unsigned style = (font.GetWeight() >= wxFONTWEIGHT_BOLD ? FontBold : 0u) |
                     (font.GetStyle() == wxFONTSTYLE_ITALIC ? FontItalic : 0u);
    s.fonts[number] =
        FontEntry{FontRecord{internal::FromWx(font.GetFaceName()), font.GetPointSize(), style}, font};
    s.defaultFont = number;
    return number;
}

int MeasureTextWidth(int font, const std::string& text) {
    return Extent(font, text).x;
}
int MeasureTextHeight(int font, const std::string& text) {
    return Extent(font, text).y;
}

}  // namespace tk

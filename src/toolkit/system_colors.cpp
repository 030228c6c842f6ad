/*
 * Answers the owner-drawn controls' questions about system colours, metrics and dark window
 * chrome. SystemColor looks first in an override map filled by SetSystemColorForTests, then asks
 * wx once the toolkit is started, and otherwise uses fixed light-theme values. SystemMetric
 * likewise falls back to fixed sizes. SetDarkWindowChrome records the desktop's own dark
 * preference at its first effective call and never asks for less than that.
 */
#include "toolkit/system_colors.h"

#include <gtk/gtk.h>
#include <wx/settings.h>

#include <map>
#include <optional>

#include "toolkit/internal.h"
#include "toolkit/toolkit.h"

namespace tk {
namespace {

constexpr const char* kPreferDarkSetting = "gtk-application-prefer-dark-theme";

struct SystemValueState {
    std::map<int, std::uint32_t> colorOverrides;
    // The desktop's own wish for dark chrome, kept when the program first changes it.
    std::optional<bool> desktopPrefersDark;
};

// Heap-allocated and never deleted, so it stays usable during static destruction.
SystemValueState& State() {
    // Never destroyed (internal.h).
    static auto* state = new SystemValueState;
    return *state;
}

// Stand-ins without a display: a light theme.
std::uint32_t FallbackColor(int kind) {
    // Used before StartToolkit and when wx returns an invalid colour; an unknown kind gets the
    // same value as the text kinds.
    switch (kind) {
        case ColorButtonFace:
            return 0xFFD0D0D0;
        case ColorButtonShadow:
            return 0xFF808080;
        case ColorButtonText:
            return 0xFF000000;
        case ColorWindowText:
            return 0xFF000000;
        case ColorWindowBackground:
            return 0xFFFFFFFF;
        case ColorHighlight:
            return 0xFFD77800;
        case ColorHighlightText:
            return 0xFFFFFFFF;
        default:
            return 0xFF000000;
    }
}

// Unknown kinds ask for window text, matching FallbackColor's default.
wxSystemColour NativeKind(int kind) {
    switch (kind) {
        case ColorButtonFace:
            return wxSYS_COLOUR_BTNFACE;
        case ColorButtonShadow:
            return wxSYS_COLOUR_BTNSHADOW;
        case ColorButtonText:
            return wxSYS_COLOUR_BTNTEXT;
        case ColorWindowText:
            return wxSYS_COLOUR_WINDOWTEXT;
        case ColorWindowBackground:
            return wxSYS_COLOUR_WINDOW;
        case ColorHighlight:
            return wxSYS_COLOUR_HIGHLIGHT;
        case ColorHighlightText:
            return wxSYS_COLOUR_HIGHLIGHTTEXT;
        default:
            return wxSYS_COLOUR_WINDOWTEXT;
    }
}

constexpr int kFallbackScrollBarWidth = 15;
constexpr int kFallbackEdgeWidth = 2;
constexpr int kFallbackDoubleClickMs = 500;

}  // namespace

// An override wins even while the toolkit runs.
std::uint32_t SystemColor(int kind) {
    auto& overrides = State().colorOverrides;
    if (auto it = overrides.find(kind); it != overrides.end()) return it->second;
    if (!IsToolkitStarted()) return FallbackColor(kind);
    wxColour c = wxSystemSettings::GetColour(NativeKind(kind));
    if (!c.IsOk()) return FallbackColor(kind);
    // Red goes in the low byte: red 0x10, green 0x20, blue 0x30 gives 0xFF302010.
    return 0xFF000000u | static_cast<std::uint32_t>(c.Red()) | (static_cast<std::uint32_t>(c.Green()) << 8) |
           (static_cast<std::uint32_t>(c.Blue()) << 16);
}

void SetDarkWindowChrome(bool dark) {
    if (!IsToolkitStarted()) return;
    GtkSettings* settings = gtk_settings_get_default();
    if (!settings) return;
    gboolean current = FALSE;
    g_object_get(settings, kPreferDarkSetting, &current, nullptr);
    auto& desktop = State().desktopPrefersDark;
    // Recorded once, from the setting as it stands at the first call that gets this far; an early
    // return above leaves it unset.
    if (!desktop) desktop = current != FALSE;
    // A dark desktop stays dark: there SetDarkWindowChrome(false) wants TRUE and changes nothing,
    // while on a light desktop true and then false turn dark on and back off.
    const gboolean wanted = dark || *desktop;
    if (wanted == current) return;
    g_object_set(settings, kPreferDarkSetting, wanted, nullptr);
    // wx keeps the system colours it read until the theme's name changes: tell it (and,
    // through it, every window) that the theme did.
    g_object_notify(G_OBJECT(settings), "gtk-theme-name");
}

bool IsDarkWindowChrome() {
    // Reports the GTK setting as it stands, whoever set it; false before the toolkit starts.
    GtkSettings* settings = IsToolkitStarted() ? gtk_settings_get_default() : nullptr;
    gboolean dark = FALSE;
    if (settings) g_object_get(settings, kPreferDarkSetting, &dark, nullptr);
    return dark != FALSE;
}

int SystemMetric(int kind) {
    const bool native = IsToolkitStarted();
    // Each metric asks wx only with the toolkit started and keeps wx's answer only when positive;
    // an unknown kind returns 0 with no fallback.
    int value = -1;
    switch (kind) {
        case MetricScrollBarWidth:
            value = native ? wxSystemSettings::GetMetric(wxSYS_VSCROLL_X) : -1;
            return value > 0 ? value : kFallbackScrollBarWidth;
        case MetricEdgeWidth:
            value = native ? wxSystemSettings::GetMetric(wxSYS_EDGE_X) : -1;
            return value > 0 ? value : kFallbackEdgeWidth;
        case MetricDoubleClickTime:
            value = native ? wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC) : -1;
            return value > 0 ? value : kFallbackDoubleClickMs;
        default:
            return 0;
    }
}

void SetSystemColorForTests(int kind, std::int64_t colour) {
    auto& overrides = State().colorOverrides;
    // Any negative value removes the override, not only -1.
    if (colour < 0)
        overrides.erase(kind);
    else
        overrides[kind] = static_cast<std::uint32_t>(colour);
}

}  // namespace tk

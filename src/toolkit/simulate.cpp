#include "toolkit/simulate.h"

#include <wx/uiaction.h>

#include "toolkit/internal.h"
#include "toolkit/shortcuts.h"

namespace tk {
namespace {

struct KeyPair {
    int code;
    int native;
};

constexpr KeyPair kKeys[] = {
    {KeyBack, WXK_BACK},         {KeyTab, WXK_TAB},       {KeyReturn, WXK_RETURN},
    {KeyEscape, WXK_ESCAPE},     {KeySpace, WXK_SPACE},   {KeyPageUp, WXK_PAGEUP},
    {KeyPageDown, WXK_PAGEDOWN}, {KeyEnd, WXK_END},       {KeyHome, WXK_HOME},
    {KeyLeft, WXK_LEFT},         {KeyUp, WXK_UP},         {KeyRight, WXK_RIGHT},
    {KeyDown, WXK_DOWN},         {KeyInsert, WXK_INSERT}, {KeyDelete, WXK_DELETE},
};

int NativeKeyOf(int code) {
    if (code >= 'A' && code <= 'Z') return code - 'A' + 'a';
    if (code >= '0' && code <= '9') return code;
    if (code >= KeyF1 && code <= KeyF12) return WXK_F1 + (code - KeyF1);
    for (const auto& k : kKeys)
        if (k.code == code) return k.native;
    return 0;
}

// Lets the window system deliver what was sent.
void Settle() {
    wxYield();
}

}  // namespace

bool SimulateShortcut(int shortcut) {
    int native = NativeKeyOf(shortcut & kShortcutKeyMask);
    if (native == 0) return false;
    int modifiers = ((shortcut & kShortcutShift) ? wxMOD_SHIFT : 0) |
                    ((shortcut & kShortcutCtrl) ? wxMOD_CONTROL : 0) |
                    ((shortcut & kShortcutAlt) ? wxMOD_ALT : 0);
    wxUIActionSimulator sim;
    bool ok = sim.Char(native, modifiers);
    Settle();
    return ok;
}

bool SimulateText(const std::string& text) {
    wxUIActionSimulator sim;
    bool ok = sim.Text(text.c_str());
    Settle();
    return ok;
}

bool SimulateMouseOverWidget(int widget) {
    auto* w = internal::FindWidgetRecord(widget);
    if (!w) return false;
    wxRect r = w->control->GetScreenRect();
    wxUIActionSimulator sim;
    bool ok = sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
    Settle();
    return ok;
}

bool GetWidgetScreenRect(int widget, int& x, int& y, int& width, int& height) {
    auto* w = internal::FindWidgetRecord(widget);
    if (!w) return false;
    const wxRect r = w->control->GetScreenRect();
    x = r.x;
    y = r.y;
    width = r.width;
    height = r.height;
    return true;
}

bool SimulateClickAt(int screenX, int screenY, SimulatedButton button, int modifiers) {
    wxUIActionSimulator sim;
    const int native = button == SimulateRightButton    ? wxMOUSE_BTN_RIGHT
                       : button == SimulateMiddleButton ? wxMOUSE_BTN_MIDDLE
                                                        : wxMOUSE_BTN_LEFT;
    struct HeldKey {
        int bit;
        int key;
    };
    constexpr HeldKey kHeld[] = {
        {kShortcutShift, WXK_SHIFT}, {kShortcutCtrl, WXK_CONTROL}, {kShortcutAlt, WXK_ALT}};
    bool ok = sim.MouseMove(screenX, screenY);
    Settle();
    for (const auto& held : kHeld)
        if (modifiers & held.bit) ok = sim.KeyDown(held.key) && ok;
    Settle();
    ok = sim.MouseDown(native) && ok;
    Settle();
    ok = sim.MouseUp(native) && ok;
    Settle();
    for (const auto& held : kHeld)
        if (modifiers & held.bit) ok = sim.KeyUp(held.key) && ok;
    Settle();
    return ok;
}

bool SimulateClickWidget(int widget) {
    if (!SimulateMouseOverWidget(widget)) return false;
    wxUIActionSimulator sim;
    bool ok = sim.MouseClick();
    Settle();
    return ok;
}

bool SimulateClickWidgetAt(int widget, int x, int y, bool doubleClick) {
    auto* w = internal::FindWidgetRecord(widget);
    if (!w) return false;
    const wxPoint at = w->control->ClientToScreen(wxPoint(x, y));
    wxUIActionSimulator sim;
    bool ok = sim.MouseMove(at);
    Settle();
    ok = ok && (doubleClick ? sim.MouseDblClick() : sim.MouseClick());
    Settle();
    return ok;
}

bool SimulateSystemColorsChanged(int window) {
    auto* record = internal::FindWindowRecord(window);
    if (!record || !record->frame) return false;
    wxSysColourChangedEvent event;
    event.SetEventObject(record->frame);
    record->frame->GetEventHandler()->ProcessEvent(event);
    return true;
}

}  // namespace tk

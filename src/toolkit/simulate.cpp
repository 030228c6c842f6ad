/*
 * Drives the program's windows the way a user would, for display tests: key presses, typed text,
 * mouse moves, clicks, drags and wheel turns go through wxUIActionSimulator, with XTest used for
 * the wheel, and each action is followed by Settle. Widget and window numbers are looked up in
 * internal's records to reach their wx controls, and the controls' screen rectangles give the
 * points the mouse goes to. ListShownControls walks a window's shown child windows into a flat
 * list, where matching parent numbers mark siblings. Other calls change the default GtkSettings,
 * send a colour-change event, freeze a window's drawing, or count its frame clock's paint signals
 * in a map kept for the program's life.
 */
#include "toolkit/simulate.h"

#include <gtk/gtk.h>
#include <wx/notebook.h>
#include <wx/statbox.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "toolkit/internal.h"
#include "toolkit/shortcuts.h"

// Last: Xlib's macros (None, True, Status) must not reach the headers above.
#ifdef GDK_WINDOWING_X11
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#endif

namespace tk {
namespace {

// Pairs one of our key codes with the wx key code that the simulator is given for it.
struct KeyPair {
    int code;
    int native;
};

// Holds only keys that are not letters, digits or F1..F12, and NativeKeyOf searches it linearly.
// Any other code, such as keypad or punctuation keys, gets 0, and SimulateShortcut then refuses
// it.
constexpr KeyPair kKeys[] = {
    {KeyBack, WXK_BACK},         {KeyTab, WXK_TAB},       {KeyReturn, WXK_RETURN},
    {KeyEscape, WXK_ESCAPE},     {KeySpace, WXK_SPACE},   {KeyPageUp, WXK_PAGEUP},
    {KeyPageDown, WXK_PAGEDOWN}, {KeyEnd, WXK_END},       {KeyHome, WXK_HOME},
    {KeyLeft, WXK_LEFT},         {KeyUp, WXK_UP},         {KeyRight, WXK_RIGHT},
    {KeyDown, WXK_DOWN},         {KeyInsert, WXK_INSERT}, {KeyDelete, WXK_DELETE},
};

// Letters are sent in lower case: 'Q' (81) becomes 'q' (113), so Shift is sent only when the
// shortcut's Shift bit asks for it. Digits pass through unchanged, and function keys map by
// offset, so KeyF5 (116) gives WXK_F1 + 4.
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

// The key is the low 16 bits and the modifiers are the high bits. For example, kShortcutCtrl | 'S'
// (0x20053) sends 's' with wxMOD_CONTROL. A key with no native code returns false before anything
// is sent.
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

// Aims at the centre of the control's screen rectangle, halving with integer division: x 100 and
// width 51 give 125. An unknown widget returns false without moving the mouse.
bool SimulateMouseOverWidget(int widget) {
    auto* w = internal::FindWidgetRecord(widget);
    if (!w) return false;
    wxRect r = w->control->GetScreenRect();
    wxUIActionSimulator sim;
    bool ok = sim.MouseMove(r.x + r.width / 2, r.y + r.height / 2);
    Settle();
    return ok;
}

bool SimulateMouseOverWidgetAt(int widget, int x, int y) {
    auto* w = internal::FindWidgetRecord(widget);
    if (!w) return false;
    wxUIActionSimulator sim;
    // The point is in the control's client coordinates and is turned into screen coordinates here.
    bool ok = sim.MouseMove(w->control->ClientToScreen(wxPoint(x, y)));
    Settle();
    return ok;
}

bool SimulateWheelOverWidget(int widget, int notches) {
    // The mouse moves first, so the fake wheel buttons land on the widget. An unknown widget stops
    // the call before any button is faked, but without an X11 display the mouse has still moved
    // when false comes back.
    if (!SimulateMouseOverWidget(widget)) return false;
#ifdef GDK_WINDOWING_X11
    // X reports the wheel as buttons 4 (away from the user) and 5 (towards).
    constexpr unsigned kWheelAway = 4;
    constexpr unsigned kWheelTowards = 5;
    GdkDisplay* display = gdk_display_get_default();
    if (!display || !GDK_IS_X11_DISPLAY(display)) return false;
    Display* x = gdk_x11_display_get_xdisplay(display);
    // Each notch is one press and release. For example, -3 sends three pairs of button 5. With 0
    // notches the loop sends nothing and the call still returns true.
    const unsigned button = notches > 0 ? kWheelAway : kWheelTowards;
    for (int i = 0; i < std::abs(notches); ++i) {
        XTestFakeButtonEvent(x, button, True, CurrentTime);
        XTestFakeButtonEvent(x, button, False, CurrentTime);
    }
    // Pushes the queued fake events out of Xlib's buffer to the server before Settle yields.
    XFlush(x);
    Settle();
    return true;
#else
    return false;
#endif
}

// Leaves all four outputs untouched when the widget is not found.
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

namespace {

// Room a button's frame takes around its text.
constexpr int kButtonTextMargin = 8;

// The text a control shows (mnemonic marks taken out).
wxString LabelOf(const wxWindow* w) {
    const auto* control = dynamic_cast<const wxControl*>(w);
    return control ? control->GetLabelText() : w->GetLabel();
}

// A label's text may have been changed since its best size was kept: its lines are
// measured as they stand.
int WidestLine(const wxWindow* w, const wxString& text) {
    // Splits on newlines only, since '\0' means no escape character, and takes the widest extent.
    // For "OK\nCancel" that is the width of "Cancel".
    int widest = 0;
    for (const wxString& line : wxSplit(text, '\n', '\0'))
        widest = std::max(widest, w->GetTextExtent(line).x);
    return widest;
}

// The kinds of control whose label is text shown on the screen, and so what ShownControl reports
// text for.
bool HasText(const wxWindow* w) {
    return dynamic_cast<const wxStaticText*>(w) || dynamic_cast<const wxCheckBox*>(w) ||
           dynamic_cast<const wxRadioButton*>(w) || dynamic_cast<const wxAnyButton*>(w) ||
           dynamic_cast<const wxStaticBox*>(w);
}

// Top-level windows and hidden ones are skipped. A child is a leaf when it shows text or has no
// children. A container is recorded as a frame only when it is a static box or a registered
// widget, and its children are then listed under a fresh number taken by ++nextId. An unrecorded
// container still has its children listed under a new number of their own. parentId is a copy and
// nextId is shared, so every container across the whole walk gets a distinct number.
void ListShownChildren(const wxWindow* parent, int parentId, int& nextId, std::vector<ShownControl>& out) {
    for (const wxWindow* child : parent->GetChildren()) {
        if (child->IsTopLevel() || !child->IsShownOnScreen()) continue;
        const bool leaf = HasText(child) || child->GetChildren().empty();
        if (!leaf || dynamic_cast<const wxStaticBox*>(child)) {
            if (dynamic_cast<const wxStaticBox*>(child) || internal::WidgetNumberOf(child) >= 0) {
                ShownControl c;
                c.parent = parentId;
                const wxRect r = child->GetScreenRect();
                c.x = r.x, c.y = r.y, c.width = r.width, c.height = r.height;
                c.frame = true;
                if (dynamic_cast<const wxStaticBox*>(child)) {
                    c.text = LabelOf(child).utf8_string();
                    // A frame's needed width is its label's extent, or 0 when it has no label.
                    c.neededWidth = c.text.empty() ? 0 : child->GetTextExtent(LabelOf(child)).x;
                }
                out.push_back(std::move(c));
            }
            if (!child->GetChildren().empty()) ListShownChildren(child, ++nextId, nextId, out);
            continue;
        }
        ShownControl c;
        c.parent = parentId;
        const wxRect r = child->GetScreenRect();
        c.x = r.x, c.y = r.y, c.width = r.width, c.height = r.height;
        if (HasText(child)) {
            c.text = LabelOf(child).utf8_string();
            if (!c.text.empty()) {
                // Buttons need their label's extent plus the frame margin, static texts need their
                // widest line, and check boxes and option buttons need their best width.
                if (dynamic_cast<const wxAnyButton*>(child))
                    c.neededWidth = child->GetTextExtent(LabelOf(child)).x + kButtonTextMargin;
                else if (dynamic_cast<const wxStaticText*>(child))
                    c.neededWidth = WidestLine(child, LabelOf(child));
                else
                    c.neededWidth = child->GetBestSize().x;
            }
        }
        // Leaves without text, such as entry fields, are still listed, with empty text and a
        // needed width of 0.
        out.push_back(std::move(c));
    }
}

}  // namespace

std::vector<ShownControl> ListShownControls(int window) {
    std::vector<ShownControl> out;
    const internal::WindowRecord* record = internal::FindWindowRecord(window);
    if (!record) return out;
    // Starts from the frame when the window has one and otherwise from its content. Controls
    // directly inside it get parent 0, and an unknown window gives an empty list.
    const wxWindow* top = record->frame ? static_cast<const wxWindow*>(record->frame) : record->content;
    if (!top) return out;
    int nextId = 0;
    ListShownChildren(top, nextId, nextId, out);
    return out;
}

// Every step runs even after an earlier one fails, because each call comes before `&& ok`. So the
// modifiers pressed are also released. They go down after the move, in the order Shift, Ctrl, Alt,
// and come up after the button, with Settle between the phases.
bool SimulateClickAt(int screenX, int screenY, SimulatedButton button, int modifiers) {
    wxUIActionSimulator sim;
    // Any button value other than right or middle clicks the left button.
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
    if (!SimulateMouseOverWidgetAt(widget, x, y)) return false;
    wxUIActionSimulator sim;
    const bool ok = doubleClick ? sim.MouseDblClick() : sim.MouseClick();
    Settle();
    return ok;
}

bool SimulateClickPanelTab(int panel, int page) {
    auto* w = internal::FindWidgetRecord(panel);
    auto* book = w ? dynamic_cast<wxNotebook*>(w->control) : nullptr;
    // Refuses a control that is not a notebook, and a page outside 0..count-1.
    if (!book || page < 0 || page >= static_cast<int>(book->GetPageCount())) return false;
    // The middle of the tab's label, where the window system shows it.
    GtkWidget* label = gtk_notebook_get_tab_label(GTK_NOTEBOOK(book->GetHandle()),
                                                  book->GetPage(static_cast<size_t>(page))->GetHandle());
    GdkWindow* drawnIn = label ? gtk_widget_get_window(label) : nullptr;
    if (!drawnIn || !gtk_widget_get_mapped(label)) return false;  // not on the screen yet
    GtkAllocation box;
    // The label may have no window of its own, so its allocation is relative to the window it is
    // drawn in. Origin (200, 150) with box {10, 4, 60, 20} gives a click at (240, 164).
    gtk_widget_get_allocation(label, &box);
    if (box.width <= 1 || box.height <= 1) return false;  // not laid out yet
    int x = 0, y = 0;
    gdk_window_get_origin(drawnIn, &x, &y);
    return SimulateClickAt(x + box.x + box.width / 2, y + box.y + box.height / 2, SimulateLeftButton);
}

// Presses the default (left) button. The moves multiply before dividing, so the last step lands
// exactly on the target: from (10, 10) to (50, 30) passes (20, 15), (30, 20), (40, 25) and (50,
// 30).
bool SimulateDragWidget(int widget, int fromX, int fromY, int toX, int toY) {
    auto* w = internal::FindWidgetRecord(widget);
    if (!w) return false;
    // The mouse travels in a few steps, as a hand moves it, so the widget sees motion
    // with the button held.
    constexpr int kDragSteps = 4;
    const wxPoint from = w->control->ClientToScreen(wxPoint(fromX, fromY));
    const wxPoint to = w->control->ClientToScreen(wxPoint(toX, toY));
    wxUIActionSimulator sim;
    bool ok = sim.MouseMove(from);
    Settle();
    ok = sim.MouseDown() && ok;
    Settle();
    for (int step = 1; step <= kDragSteps; ++step) {
        ok = sim.MouseMove(from + (to - from) * step / kDragSteps) && ok;
        Settle();
    }
    ok = sim.MouseUp() && ok;
    Settle();
    return ok;
}

// The event is processed at once by the frame's own handler. A window without a frame returns
// false.
bool SimulateSystemColorsChanged(int window) {
    auto* record = internal::FindWindowRecord(window);
    if (!record || !record->frame) return false;
    wxSysColourChangedEvent event;
    event.SetEventObject(record->frame);
    record->frame->GetEventHandler()->ProcessEvent(event);
    return true;
}

void SimulateFilesHandedOver(const std::vector<std::string>& paths) {
    internal::HandOverFiles(paths);
}

// Changes the default GtkSettings for the whole process, which affects every widget. When there is
// no default settings object, nothing happens. The nullptr ends g_object_set's list of properties.
void SimulateDesktopCaretSettings(bool blink, int cycleMs, int timeoutSeconds) {
    if (GtkSettings* settings = gtk_settings_get_default())
        g_object_set(settings, "gtk-cursor-blink", blink ? TRUE : FALSE, "gtk-cursor-blink-time", cycleMs,
                     "gtk-cursor-blink-timeout", timeoutSeconds, nullptr);
}

void SimulateDesktopDoubleClickTime(int ms) {
    if (GtkSettings* settings = gtk_settings_get_default())
        g_object_set(settings, "gtk-double-click-time", ms, nullptr);
}

void HoldWindowPaints(int window, bool hold) {
    auto* record = internal::FindWindowRecord(window);
    GdkWindow* gdkWindow =
        record && record->frame ? gtk_widget_get_window(record->frame->GetHandle()) : nullptr;
    // GDK counts freezes, so each hold needs its own release before the window draws again.
    if (!gdkWindow) return;
    if (hold)
        gdk_window_freeze_updates(gdkWindow);
    else
        gdk_window_thaw_updates(gdkWindow);
}

namespace {

// How many times each watched window's frame clock painted.
std::map<int, long>& PaintPasses() {
    // Never destroyed (internal.h).
    static auto* passes = new std::map<int, long>;
    return *passes;
}

}  // namespace

// The first call for a window adds a 0 entry and connects to its frame clock's paint signal. The
// window's number is packed into the signal's user-data pointer. Later calls only read the count,
// and a window without a frame gives 0 with no entry.
long CountWindowPaintPasses(int window) {
    auto& passes = PaintPasses();
    auto* record = internal::FindWindowRecord(window);
    if (!record || !record->frame) return 0;
    if (passes.emplace(window, 0).second) {
        GdkWindow* gdkWindow = gtk_widget_get_window(record->frame->GetHandle());
        GdkFrameClock* clock = gdkWindow ? gdk_window_get_frame_clock(gdkWindow) : nullptr;
        if (!clock) return 0;
        // The unary + turns the captureless lambda into a plain function pointer for G_CALLBACK.
        // It reaches the map through PaintPasses and adds one for the window.
        g_signal_connect(clock, "paint", G_CALLBACK(+[](GdkFrameClock*, gpointer number) {
                             ++PaintPasses()[static_cast<int>(reinterpret_cast<std::intptr_t>(number))];
                         }),
                         reinterpret_cast<gpointer>(static_cast<std::intptr_t>(window)));
    }
    return passes[window];
}

}  // namespace tk

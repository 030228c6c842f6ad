#include "toolkit/canvas.h"

#include <gtk/gtk.h>
#include <wx/scrolbar.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "toolkit/events.h"
#include "toolkit/internal.h"
#include "toolkit/shortcuts.h"
#include "toolkit/system_colors.h"
#include "toolkit/toolkit.h"

namespace tk {
namespace {

// The mouse relative to the window now. A top-level window that the window system has
// not placed yet (widgets get sizes, focus and events while the program builds its
// windows hidden) has no place on the screen to measure from: false.
bool MouseInWindow(const wxWindow& window, wxPoint& at) {
    const wxWindow* top = wxGetTopLevelParent(const_cast<wxWindow*>(&window));
    if (!top || !top->IsShown()) return false;
    GtkWidget* area = top->m_wxwindow ? top->m_wxwindow : top->m_widget;
    if (!area || !gtk_widget_get_window(area)) return false;
    at = window.ScreenToClient(wxGetMousePosition());
    return true;
}

// A paint converts its box into the screen's pixel order a band of rows at a time,
// through one small buffer that every paint reuses (paints come one at a time, on the
// main thread). A buffer for the whole box, allocated and freed per paint, would be as
// large as a list and mapped and faulted in afresh each time; kept, it would hold that
// much for good. The buffer holds nothing from one paint to the next, so it stays here
// beside its one user rather than in the toolkit's record.
constexpr std::size_t kPaintBandBytes = 64 * 1024;

std::vector<std::uint32_t>& PaintBandPixels() {
    static std::vector<std::uint32_t> pixels;
    return pixels;
}

// Shows one box of canvas pixels (0xAABBGGRR, shown opaque) at its place in the window.
void PaintBufferBox(cairo_t* cr, const internal::ImagePixels& buffer, const wxRect& box) {
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, box.width);
    if (stride <= 0) return;
    const std::size_t rowPixels = static_cast<std::size_t>(stride) / sizeof(std::uint32_t);
    const int bandRows =
        static_cast<int>(std::max<std::size_t>(1, kPaintBandBytes / static_cast<std::size_t>(stride)));
    std::vector<std::uint32_t>& pixels = PaintBandPixels();
    const std::size_t needed = rowPixels * static_cast<std::size_t>(std::min(bandRows, box.height));
    if (pixels.size() < needed) pixels.resize(needed);
    for (int top = 0; top < box.height; top += bandRows) {
        const int rows = std::min(bandRows, box.height - top);
        for (int y = 0; y < rows; ++y) {
            const std::uint32_t* from =
                buffer.pixels.data() +
                static_cast<std::size_t>(box.y + top + y) * static_cast<std::size_t>(buffer.width) +
                static_cast<std::size_t>(box.x);
            std::uint32_t* to = pixels.data() + static_cast<std::size_t>(y) * rowPixels;
            // The screen's order is 0x__RRGGBB; its top byte is not read.
            for (int x = 0; x < box.width; ++x) {
                const std::uint32_t c = from[x];
                to[x] = (c & 0x00FF00u) | ((c & 0xFFu) << 16) | ((c >> 16) & 0xFFu);
            }
        }
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_RGB24, box.width, rows, stride);
        if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
            cairo_save(cr);
            cairo_set_source_surface(cr, surface, box.x, box.y + top);
            cairo_rectangle(cr, box.x, box.y + top, box.width, rows);
            cairo_fill(cr);
            cairo_restore(cr);
            // Done with before the next band rewrites the pixels it shows.
            cairo_surface_finish(surface);
        }
        cairo_surface_destroy(surface);
    }
}

class CanvasWindow : public wxWindow {
  public:
    CanvasWindow(wxWindow* parent, const Rect& rect, unsigned flags)
        : wxWindow(parent, wxID_ANY, wxPoint(rect.x, rect.y), wxSize(rect.width, rect.height),
                   wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE |
                       ((flags & CanvasBorder) ? wxBORDER_SUNKEN : wxBORDER_NONE)),
          flags_(flags) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &CanvasWindow::OnPaint, this);
        Bind(wxEVT_SIZE, &CanvasWindow::OnSize, this);
        Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent& e) {
            Cross(true, SnapshotOf(e));
            e.Skip();
        });
        Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& e) {
            Cross(false, SnapshotOf(e));
            e.Skip();
        });
        Bind(wxEVT_MOTION, [this](wxMouseEvent& e) {
            pointerOver_ = GetClientRect().Contains(e.GetPosition());
            Mouse(e, CanvasMouseMove);
        });
        Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& e) {
            Press(e, InputLeftButton, CanvasLeftDown, PairsWithLonePress(e, InputLeftButton));
        });
        Bind(wxEVT_LEFT_DCLICK, [this](wxMouseEvent& e) {
            lonePress_ = LonePress{};
            Press(e, InputLeftButton, CanvasLeftDown, true);
        });
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& e) { Release(e, InputLeftButton, CanvasLeftUp); });
        Bind(wxEVT_RIGHT_DOWN, [this](wxMouseEvent& e) {
            Press(e, InputRightButton, CanvasRightDown, PairsWithLonePress(e, InputRightButton));
        });
        Bind(wxEVT_RIGHT_DCLICK, [this](wxMouseEvent& e) {
            lonePress_ = LonePress{};
            Press(e, InputRightButton, CanvasRightDown, true);
        });
        Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent& e) { Release(e, InputRightButton, CanvasRightUp); });
        // The middle button has no double click: each press is a press.
        Bind(wxEVT_MIDDLE_DOWN, [this](wxMouseEvent& e) {
            lonePress_ = LonePress{};
            Press(e, InputMiddleButton, CanvasMiddleDown, false);
        });
        Bind(wxEVT_MIDDLE_DCLICK, [this](wxMouseEvent& e) {
            lonePress_ = LonePress{};
            Press(e, InputMiddleButton, CanvasMiddleDown, false);
        });
        Bind(wxEVT_MIDDLE_UP, [this](wxMouseEvent& e) { Release(e, InputMiddleButton, CanvasMiddleUp); });
        Bind(wxEVT_MOUSEWHEEL, &CanvasWindow::OnWheel, this);
        Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { OnCaptureLost(); });
        Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) { Key(e, CanvasKeyDown); });
        Bind(wxEVT_KEY_UP, [this](wxKeyEvent& e) { Key(e, CanvasKeyUp); });
        Bind(wxEVT_CHAR, &CanvasWindow::OnChar, this);
        Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& e) {
            Deliver(CanvasFocus, 0, CurrentSnapshot());
            e.Skip();
        });
        Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& e) {
            Deliver(CanvasLostFocus, 0, CurrentSnapshot());
            e.Skip();
        });
        GtkWidget* widget = GetHandle();
        g_signal_connect_after(widget, "map", G_CALLBACK(OnMapped), this);
        g_signal_connect(widget, "unmap", G_CALLBACK(OnUnmapped), this);
        g_signal_connect(widget, "enter-notify-event", G_CALLBACK(OnNativeCrossing), this);
        g_signal_connect(widget, "leave-notify-event", G_CALLBACK(OnNativeCrossing), this);
        if (OnScreen()) ResizeBuffer();
    }
    ~CanvasWindow() override { g_signal_handlers_disconnect_by_data(GetHandle(), this); }

    int number = -1;
    internal::ImagePixels buffer;

    void Present() { Refresh(false); }
    bool PointerOver() const { return pointerOver_; }

    void SetShape(int shape) {
        static const wxStockCursor kShapes[] = {wxCURSOR_ARROW, wxCURSOR_IBEAM,  wxCURSOR_HAND,
                                                wxCURSOR_CROSS, wxCURSOR_SIZEWE, wxCURSOR_SIZENS};
        if (shape < 0 || shape >= static_cast<int>(std::size(kShapes))) shape = CursorDefault;
        SetCursor(shape == CursorDefault ? wxNullCursor : wxCursor(kShapes[shape]));
    }

  private:
    // The last plain press that no double click took yet.
    struct LonePress {
        unsigned button = 0;
        std::uint32_t time = 0;
        int screenX = 0, screenY = 0;
    };

    unsigned flags_;
    unsigned buttons_ = 0;
    // Whether the pointer is over the canvas, as its last crossing or move told.
    bool pointerOver_ = false;
    int wheelRemainder_ = 0;
    LonePress lonePress_;

    unsigned Modifiers(const wxKeyboardState& k) const {
        return (k.ShiftDown() ? InputShift : 0u) | (k.AltDown() ? InputAlt : 0u) |
               (k.RawControlDown() ? InputControl : 0u) | (k.MetaDown() ? InputCommand : 0u);
    }

    InputSnapshot SnapshotOf(const wxMouseEvent& e) const {
        InputSnapshot s;
        s.mouseX = e.GetX();
        s.mouseY = e.GetY();
        s.buttons = buttons_;
        s.modifiers = Modifiers(e);
        return s;
    }

    InputSnapshot CurrentSnapshot() const {
        InputSnapshot s;
        wxPoint p(0, 0);
        MouseInWindow(*this, p);
        s.mouseX = p.x;
        s.mouseY = p.y;
        s.buttons = buttons_;
        s.modifiers = Modifiers(wxGetMouseState());
        return s;
    }

    void Deliver(int subtype, std::int64_t payload, const InputSnapshot& input) {
        DeliverEventWithInput(ToolkitEvent{WidgetEvent, GetWidgetWindow(number), number, subtype, payload},
                              input);
    }

    void Mouse(wxMouseEvent& e, int subtype) {
        Deliver(subtype, 0, SnapshotOf(e));
        e.Skip();
    }

    void Cross(bool enter, const InputSnapshot& s) {
        pointerOver_ = enter;
        Deliver(enter ? CanvasMouseEnter : CanvasMouseLeave, 0, s);
    }

    // wx passes on only the crossings of a pointer that moved. The pointer leaves the
    // canvas also when a menu or a modal box takes it (a grab) or when the canvas's
    // window is disabled (a requester over it), and comes back when that ends; GTK tells
    // the canvas nothing meanwhile, wherever the pointer goes, so without these the canvas
    // would go on believing the pointer is where it was (a row or a button left lit).
    static gboolean OnNativeCrossing(GtkWidget*, GdkEventCrossing* e, gpointer self) {
        if (e->mode == GDK_CROSSING_NORMAL) return FALSE;  // wx's own
        auto* canvas = static_cast<CanvasWindow*>(self);
        InputSnapshot s = canvas->CurrentSnapshot();
        s.mouseX = static_cast<int>(e->x);
        s.mouseY = static_cast<int>(e->y);
        canvas->Cross(e->type == GDK_ENTER_NOTIFY, s);
        return FALSE;
    }

    void Press(wxMouseEvent& e, unsigned button, int subtype, bool doubleClick) {
        if ((flags_ & CanvasKeyboard) && FindFocus() != this) SetFocus();
        buttons_ |= button;
        if (!HasCapture()) CaptureMouse();
        const InputSnapshot s = SnapshotOf(e);
        Deliver(subtype, 0, s);
        if (!doubleClick) return;
        if (button == InputLeftButton) Deliver(CanvasLeftDoubleClick, 0, s);
        if (button == InputRightButton) Deliver(CanvasRightDoubleClick, 0, s);
    }

    // GTK counts a press that comes soon after a double click, at the same place, as the
    // third of a triple click, which wx reports as a plain press, and the press after it
    // as a first press again: a user who double-clicks the same place twice in a row (the
    // explorer's ".." row, which stays under the pointer as the folders change) would see
    // the second double click do nothing. Here presses pair up: a plain press that
    // follows a lone press as closely as the desktop's double-click time and distance ask
    // is its double click; if not, it is the lone press now. (A press made by the program,
    // without a time, pairs with none.)
    bool PairsWithLonePress(const wxMouseEvent& e, unsigned button) {
        const LonePress lone = std::exchange(lonePress_, LonePress{});
        const std::uint32_t time = static_cast<std::uint32_t>(e.GetTimestamp());
        const wxPoint at = ClientToScreen(e.GetPosition());
        gint limit = 0, distance = 0;
        g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &limit, "gtk-double-click-distance",
                     &distance, nullptr);
        if (time == 0) return false;
        if (lone.button == button && time - lone.time <= static_cast<std::uint32_t>(limit) &&
            std::abs(at.x - lone.screenX) <= distance && std::abs(at.y - lone.screenY) <= distance)
            return true;
        lonePress_ = {button, time, at.x, at.y};
        return false;
    }

    void Release(wxMouseEvent& e, unsigned button, int subtype) {
        if (!(buttons_ & button)) return;  // a release whose press went elsewhere
        buttons_ &= ~button;
        if (buttons_ == 0 && HasCapture()) ReleaseMouse();
        const InputSnapshot s = SnapshotOf(e);
        Deliver(subtype, 0, s);
        // A right button pressed and released over the canvas is a right click, the
        // moment to open a context menu (one opened on the press would close on the
        // release).
        if (button == InputRightButton && GetClientRect().Contains(e.GetPosition()))
            Deliver(WidgetRightClick, 0, s);
    }

    // A capture taken away (a popup, another program) ends every held button, so the
    // owner never waits for a release that will not come.
    void OnCaptureLost() {
        InputSnapshot s = CurrentSnapshot();
        const unsigned held = buttons_;
        buttons_ = 0;
        s.buttons = 0;
        if (held & InputLeftButton) Deliver(CanvasLeftUp, 0, s);
        if (held & InputRightButton) Deliver(CanvasRightUp, 0, s);
        if (held & InputMiddleButton) Deliver(CanvasMiddleUp, 0, s);
    }

    void OnWheel(wxMouseEvent& e) {
        if (e.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) return;
        const int delta = e.GetWheelDelta() > 0 ? e.GetWheelDelta() : 120;
        wheelRemainder_ += e.GetWheelRotation();
        const int notches = wheelRemainder_ / delta;
        if (notches == 0) return;
        wheelRemainder_ -= notches * delta;
        InputSnapshot s = SnapshotOf(e);
        s.wheel = notches;
        Deliver(CanvasWheel, notches, s);
    }

    void Key(wxKeyEvent& e, int subtype) {
        InputSnapshot s = CurrentSnapshot();
        s.modifiers = Modifiers(e);
        s.key = ShortcutFromNativeKey(e.GetKeyCode(), false, false, false) & kShortcutKeyMask;
        Deliver(subtype, s.key, s);
        e.Skip();  // lets the character event follow
    }

    void OnChar(wxKeyEvent& e) {
        const wxChar c = e.GetUnicodeKey();
        if (c == WXK_NONE || c < 32 || c == 127 || e.RawControlDown() || e.AltDown()) return;
        InputSnapshot s = CurrentSnapshot();
        s.modifiers = Modifiers(e);
        s.key = static_cast<int>(c);
        Deliver(CanvasInput, s.key, s);
    }

    // A canvas holds pixels only while it is on the screen: one hidden (itself, its page
    // or its window) lets them go, and when it comes back its owner draws it afresh
    // (CanvasShown) before the window system paints it.
    bool OnScreen() const { return gtk_widget_get_mapped(GetHandle()); }

    static void OnMapped(GtkWidget*, gpointer self) { static_cast<CanvasWindow*>(self)->ComeOnScreen(); }
    static void OnUnmapped(GtkWidget*, gpointer self) { static_cast<CanvasWindow*>(self)->buffer = {}; }

    void ComeOnScreen() {
        ResizeBuffer();
        if (number >= 0) Deliver(CanvasShown, 0, CurrentSnapshot());
    }

    void ResizeBuffer() {
        wxSize size = GetClientSize();
        const int w = std::max(0, size.x), h = std::max(0, size.y);
        if (w == buffer.width && h == buffer.height) return;
        internal::ImagePixels next;
        next.width = w;
        next.height = h;
        next.pixels.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h),
                           SystemColor(ColorButtonFace));
        for (int y = 0; y < std::min(h, buffer.height); ++y)
            for (int x = 0; x < std::min(w, buffer.width); ++x)
                next.pixels[static_cast<std::size_t>(y * w + x)] =
                    buffer.pixels[static_cast<std::size_t>(y * buffer.width + x)];
        buffer = std::move(next);
    }

    void OnSize(wxSizeEvent& e) {
        if (OnScreen()) ResizeBuffer();
        if (number >= 0) Deliver(CanvasResize, 0, CurrentSnapshot());
        e.Skip();
    }

    // The pixels go to the screen straight from the buffer, a damaged box at a time:
    // a bitmap kept beside the buffer would hold every canvas's pixels twice (the list
    // panels' canvases are the size of the sidebar).
    void OnPaint(wxPaintEvent&) {
        wxPaintDC dc(this);
        const wxRect box = GetUpdateRegion().GetBox().Intersect(wxRect(0, 0, buffer.width, buffer.height));
        auto* cr = static_cast<cairo_t*>(dc.GetImpl()->GetCairoContext());
        if (!cr || box.IsEmpty()) return;
        PaintBufferBox(cr, buffer, box);
    }
};

CanvasWindow* FindCanvas(int canvas) {
    auto* record = internal::FindWidgetRecord(canvas);
    if (!record || record->kind != CanvasWidget) return nullptr;
    return dynamic_cast<CanvasWindow*>(record->control);
}

wxScrollBar* FindScrollBar(int bar) {
    auto* record = internal::FindWidgetRecord(bar);
    if (!record || record->kind != ScrollBarWidget) return nullptr;
    return dynamic_cast<wxScrollBar*>(record->control);
}

}  // namespace

namespace internal {
ImagePixels* CanvasBuffer(int canvas) {
    CanvasWindow* c = FindCanvas(canvas);
    return c ? &c->buffer : nullptr;
}
void PresentCanvas(int canvas) {
    if (CanvasWindow* c = FindCanvas(canvas)) c->Present();
}
}  // namespace internal

int CreateCanvas(int number, const WidgetParent& parent, const Rect& rect, unsigned flags) {
    int window = -1;
    wxWindow* host = internal::ResolveParent(parent, &window);
    if (!host) return -1;
    auto* canvas = new CanvasWindow(host, rect, flags);
    int n = internal::RegisterWidget(number, canvas, CanvasWidget, window);
    if (n >= 0) canvas->number = n;
    return n;
}

void RedrawCanvas(int canvas) {
    if (CanvasWindow* c = FindCanvas(canvas)) c->Present();
}

void SetCanvasCursor(int canvas, int shape) {
    if (CanvasWindow* c = FindCanvas(canvas)) c->SetShape(shape);
}

bool GetCanvasMousePosition(int canvas, int* x, int* y) {
    CanvasWindow* c = FindCanvas(canvas);
    wxPoint p;
    if (!c || !c->PointerOver() || !MouseInWindow(*c, p)) return false;
    if (x) *x = p.x;
    if (y) *y = p.y;
    return true;
}

bool IsLeftButtonHeld() {
    return IsToolkitStarted() && wxGetMouseState().LeftIsDown();
}

bool InjectCanvasInput(int canvas, int input, int x, int y, int wheelRotation) {
    constexpr int kNotch = 120;
    CanvasWindow* c = FindCanvas(canvas);
    if (!c) return false;
    if (input == NativeCaptureLost) {
        if (c->HasCapture()) c->ReleaseMouse();
        wxMouseCaptureLostEvent lost(c->GetId());
        lost.SetEventObject(c);
        c->GetEventHandler()->ProcessEvent(lost);
        return true;
    }
    wxEventType type = wxEVT_NULL;
    switch (input) {
        case NativeLeftDown:
            type = wxEVT_LEFT_DOWN;
            break;
        case NativeLeftUp:
            type = wxEVT_LEFT_UP;
            break;
        case NativeLeftDoubleClick:
            type = wxEVT_LEFT_DCLICK;
            break;
        case NativeWheel:
        case NativeHorizontalWheel:
            type = wxEVT_MOUSEWHEEL;
            break;
        default:
            return false;
    }
    wxMouseEvent e(type);
    e.SetEventObject(c);
    e.SetId(c->GetId());
    e.SetPosition(wxPoint(x, y));
    e.SetLeftDown(input == NativeLeftDown || input == NativeLeftDoubleClick);
    e.m_wheelRotation = wheelRotation;
    e.m_wheelDelta = kNotch;
    e.m_wheelAxis = input == NativeHorizontalWheel ? wxMOUSE_WHEEL_HORIZONTAL : wxMOUSE_WHEEL_VERTICAL;
    c->GetEventHandler()->ProcessEvent(e);
    return true;
}

int CreateScrollBar(int number, const WidgetParent& parent, const Rect& rect, bool vertical, int maximum,
                    int page) {
    int window = -1;
    wxWindow* host = internal::ResolveParent(parent, &window);
    if (!host) return -1;
    auto* bar = new wxScrollBar(host, wxID_ANY, wxPoint(rect.x, rect.y), wxSize(rect.width, rect.height),
                                vertical ? wxSB_VERTICAL : wxSB_HORIZONTAL);
    int n = internal::RegisterWidget(number, bar, ScrollBarWidget, window);
    if (n < 0) return n;
    SetScrollBarRange(n, maximum, page);
    auto changed = [n](wxScrollEvent& e) {
        internal::DeliverWidgetEvent(n, WidgetChanged, e.GetPosition());
        e.Skip();
    };
    for (auto type : {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,
                      wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK})
        bar->Bind(type, changed);
    return n;
}

int ScrollBarMinimumLength(int bar) {
    wxScrollBar* b = FindScrollBar(bar);
    if (!b) return 0;
    GtkWidget* native = b->GetHandle();
    if (!native) return 0;
    // A hidden widget asks for no room at all: the bar is made visible for the question
    // only (nothing is drawn before the loop runs again).
    const bool hidden = !gtk_widget_get_visible(native);
    if (hidden) gtk_widget_set_visible(native, TRUE);
    int minimum = 0, natural = 0;
    if (b->IsVertical())
        gtk_widget_get_preferred_height(native, &minimum, &natural);
    else
        gtk_widget_get_preferred_width(native, &minimum, &natural);
    if (hidden) gtk_widget_set_visible(native, FALSE);
    return minimum;
}

void SetScrollBarRange(int bar, int maximum, int page) {
    wxScrollBar* b = FindScrollBar(bar);
    if (!b) return;
    page = std::max(1, page);
    maximum = std::max(0, maximum);
    const int position = std::min(b->GetThumbPosition(), maximum);
    b->SetScrollbar(position, page, maximum + page, page);
}

void SetScrollBarValue(int bar, int value) {
    if (wxScrollBar* b = FindScrollBar(bar)) b->SetThumbPosition(value);
}

int GetScrollBarValue(int bar) {
    wxScrollBar* b = FindScrollBar(bar);
    return b ? b->GetThumbPosition() : 0;
}

int GetScrollBarMaximum(int bar) {
    wxScrollBar* b = FindScrollBar(bar);
    return b ? b->GetRange() - b->GetThumbSize() : 0;
}

}  // namespace tk
